#pragma once
// CarSelection: the car shop. Sits on its own panel object and sets itself up each time the
// panel opens: car 0 on show, the balance reloaded from "Coins". The arrows browse the cars,
// Buy spends the balance on the car on show and marks it bought ("Car" + index), Select stores
// it under "SelectedCar" and goes on to the level selection. Select and Back both close the
// panel, so the next opening starts afresh.
//
// The price and balance texts get a leading space on some paths and none on others (the
// price after nextCar has one, after the arrows none; the balance after opening has one,
// after a purchase none): that is how the shop has always looked, kept as it is.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sky {

class Button;

class CarSelection : public Component {
  SKY_COMPONENT(CarSelection)
 public:
  ObjectRef _animatingHand;   // hint, hidden 1.2 s after each opening
  ObjectRef _rotatingCamera;  // not used
  ObjectRef _leftButton;
  ObjectRef _rightButton;
  ObjectRef _liveMenu;
  ObjectRef _mainMenuPanel;
  ObjectRef _levelSelectionPanel;
  ObjectRef _notEnoughPanel;
  std::vector<ObjectRef> _vehicles;  // car 0 first
  ObjectRef _select;
  ObjectRef _buy;
  Ref<Button> _priceButton;  // shows the price in its first child's text
  ObjectRef _carSelection;   // the car display
  Ref<Button> _coins;        // shows the balance in its first child's text
  std::int32_t _current = 0;
  std::int32_t _prev = 0;
  std::vector<std::int32_t> _prices{0, 1250, 1800};
  std::int32_t _coinsCash = 0;
  std::vector<ObjectRef> _carsTranforms;  // not used

  void onEnable() override;

  void right();
  void left();
  void nextCar();
  void buy();
  void exitNotEnough();
  void select();
  void back();
  void buttonClicked();

  TimedSequence animateHand();

 private:
  void selectState();
  void buyState(const std::string& priceText);
  bool purchased(std::int32_t car) const;
  std::int32_t priceOf(std::int32_t car) const;
  SceneObject& car(std::int32_t index) const;
  std::int32_t lastIndex() const { return static_cast<std::int32_t>(_vehicles.size()) - 1; }
  void logCurrent();
  // From the car on show to the one beside it: the car left is raised one unit on the way.
  void step(std::int32_t by);
};

}  // namespace sky
