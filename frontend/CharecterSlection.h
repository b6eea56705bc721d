#pragma once
// CharecterSlection: the hero-selection panel. Browses the costumes one at a time with the
// score ("Secore") and each costume's price on show; Play stores the costume under
// "CurrentDriver" and opens the loading panel, and the panel loads "Gameplay" once the loading
// slider passes 0.99. Browsing forward shows a costume as owned or locked by its ownership key
// ("0", "1", ...); browsing back onto a costume whose price the score reaches grants it
// without lowering the score. Costume 0 is always owned.
#include <cstdint>
#include <vector>

#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"

namespace sky {

class Button;
class Text;

class CharecterSlection : public Component {
  SKY_COMPONENT(CharecterSlection)
 public:
  ObjectRef levelslection_Pnl;
  ObjectRef Charecterslection_pnl;
  ObjectRef loading_pnl;
  ObjectRef loading_slider;  // carries the Slider that starts the mission when full
  ObjectRef SelctButton;     // the level selection's proceed button
  // One entry per costume, in index order.
  std::vector<ObjectRef> Driveres;
  std::vector<ObjectRef> stats;
  ObjectRef Lock;
  ObjectRef buybtn;
  ObjectRef playbtn;
  std::vector<std::int32_t> prices;
  Ref<Text> cointext;
  Ref<Text> pricetext;
  ObjectRef buypnl;
  // Built when the panel starts: the costumes of Driveres; its length is the costume count.
  std::vector<ObjectRef> objects;
  ObjectRef activeobject;  // not used
  std::int32_t activeobjectidx = 0;
  Ref<Button> next;
  Ref<Button> previous;
  // Set by the first panel to start in each scene; nothing else reads it.
  static ClassWide<Ref<CharecterSlection>> instance;

  void start() override;
  void update() override;

  void Next_fn();
  void previous_fn();
  void played_fn();
  void buymethod_fn();
  void no();
  void back_fn();
  void buttonClicked();

 private:
  void showCostume(std::size_t index, bool shown);
  void offerPlay();
  std::int32_t priceOf(std::size_t index) const;
};

}  // namespace sky
