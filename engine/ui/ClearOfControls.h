#pragma once
// What the game draws over the UI on its own (a notice, a pointer at the screen's edge) must
// never hide what a player presses. These find the controls of a frame's layout (buttons and
// joysticks shown) and a place for a box that covers none of them.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiLayout.h"

namespace sky {

bool overlap(const UiRect& a, const UiRect& b);
// The rectangles of the active and enabled buttons and joysticks of a layout, in its order.
void controlRects(const std::vector<UiElement>& layout, std::vector<UiRect>& out);
// The first of the candidate boxes that overlaps no control; when each overlaps one, the one
// that covers the least of them. The candidates must not be empty.
UiRect leastCovering(const std::vector<UiRect>& candidates, const std::vector<UiRect>& controls);
// Where a short notice of that size goes on the screen: at the bottom's middle (`gap` from the
// edge, else closer under a row of buttons), else the top's, else a quarter of the way along
// the bottom or the top, else the screen's middle: the first that covers no control (the
// least covering, when all do).
UiRect noticeSpot(const std::vector<UiRect>& controls, glm::vec2 screen, glm::vec2 size, float gap);
// A pointer on the screen's edge inset by `margin` (at: a point on that inset edge), whose
// drawing covers `footprint` (relative to it): slid along the inset edge, in steps of `step`
// pixels either way, to the nearest place where it covers no control. Where none is clear
// (or the screen is smaller than twice the margin), it stays where it was.
glm::vec2 slideClear(glm::vec2 at, glm::vec2 screen, float margin, const UiRect& footprint,
                     const std::vector<UiRect>& controls, float step);

}  // namespace sky
