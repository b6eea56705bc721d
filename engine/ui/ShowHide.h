#pragma once
// ShowHide: lets a button show or hide the object this sits on (open a panel, close another)
// without a game component of its own. Its handlers work while the object is hidden.
#include "engine/core/Component.h"

namespace sky {

class ShowHide : public Component {
  SKY_COMPONENT(ShowHide)
 public:
  void show();
  void hide();
};

}  // namespace sky
