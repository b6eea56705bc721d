#pragma once
// The menu's button click: every front-end component's buttonClicked plays the audio source on
// its own scene object. A component whose object has none is a scene fault, reported like a
// reference that is not set.
namespace sky {

class Component;

void playClickSound(const Component& on);

}  // namespace sky
