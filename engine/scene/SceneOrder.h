#pragma once
// Which of two components of one scene comes first in scene order (roots in order, each
// object's components before its children, children in order), found from where they sit in
// the tree. For choices among the few items of an EnabledList (the drawn camera, the canvases),
// which keep no order, without walking the scene.
namespace sky {

class Component;

bool comesBefore(const Component& a, const Component& b);

}  // namespace sky
