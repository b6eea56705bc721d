/*
 * Offers two handlers that bindings can name to switch the object's active flag.
 */
#include "engine/ui/ShowHide.h"

#include "engine/core/SceneObject.h"

namespace sky {

SKY_DESCRIBE(ShowHide, d) { d.handler("show", &ShowHide::show).handler("hide", &ShowHide::hide); }

void ShowHide::show() { object().setActive(true); }
void ShowHide::hide() { object().setActive(false); }

}  // namespace sky
