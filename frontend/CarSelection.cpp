/*
 * Runs the car shop from button handlers that share one index, _current, and one cached balance,
 * _coinsCash. Opening resets both; the arrows then move through step, while nextCar switches the
 * cars itself. After a move the panel is put into a select or a buy state, by the stored purchase
 * key except where car 0 is offered outright. buy and select write their results to the store, and
 * purchased reads the key back when a car is next reached. A car reached by browsing needs an
 * entry in both _vehicles and _prices, as the lookups throw without one.
 */
#include "frontend/CarSelection.h"

#include <stdexcept>

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/ClickSound.h"
#include "progress/StoredKeys.h"

namespace sky {

SKY_DESCRIBE(CarSelection, d) {
  SKY_FIELD(d, _animatingHand);
  SKY_FIELD(d, _rotatingCamera);
  SKY_FIELD(d, _leftButton);
  SKY_FIELD(d, _rightButton);
  SKY_FIELD(d, _liveMenu);
  SKY_FIELD(d, _mainMenuPanel);
  SKY_FIELD(d, _levelSelectionPanel);
  SKY_FIELD(d, _notEnoughPanel);
  SKY_FIELD(d, _vehicles);
  SKY_FIELD(d, _select);
  SKY_FIELD(d, _buy);
  SKY_FIELD(d, _priceButton);
  SKY_FIELD(d, _carSelection);
  SKY_FIELD(d, _coins);
  SKY_FIELD(d, _current);
  SKY_FIELD(d, _prev);
  SKY_FIELD(d, _prices);
  SKY_FIELD(d, _coinsCash);
  SKY_FIELD(d, _carsTranforms);
  d.handler("right", &CarSelection::right)
      .handler("left", &CarSelection::left)
      .handler("nextCar", &CarSelection::nextCar)
      .handler("buy", &CarSelection::buy)
      .handler("exitNotEnough", &CarSelection::exitNotEnough)
      .handler("select", &CarSelection::select)
      .handler("back", &CarSelection::back)
      .handler("buttonClicked", &CarSelection::buttonClicked);
}

namespace {

// The text of a button's first child: where the shop writes its price and balance.
Text& labelOf(const Ref<Button>& button) {
  // Only the first child is looked at, so a label placed second in the scene still ends in
  // MissingReference.
  const auto& children = button->object().children();
  Text* text = children.empty() ? nullptr : children.front()->getComponent<Text>();
  if (!text) throw MissingReference(button->object().path() + " has no first child with a Text");
  return *text;
}

}  // namespace

// The balance is copied from the store here, and buy then works on that copy without reading the
// store again.
void CarSelection::onEnable() {
  animateHand();
  log().line("-->> CarSelection enabled\n\n");
  _leftButton->setActive(false);
  _rightButton->setActive(true);
  _current = 0;
  _coinsCash = store().getInt(keys::Coins);
  labelOf(_coins).text = " " + std::to_string(_coinsCash);
  if (!_carSelection->activeSelf()) _carSelection->setActive(true);
  // With three cars lastIndex() is 2 and i runs 0, 1, 2. With none it is -1, the loop is skipped
  // and car(0) below throws.
  for (std::int32_t i = 0; i <= lastIndex(); ++i) car(i).setActive(false);
  car(0).setActive(true);
  selectState();  // car 0 is offered without asking its purchase key
  log().line("CurrentCarIndex-->>: " + std::to_string(_current) + " Price--->> 0");
}

TimedSequence CarSelection::animateHand() {
  co_await wait(1.2);  // game time: the hint stays while the time scale is 0
  _animatingHand->setActive(false);
}

// On the last car only the click and the log line happen. Otherwise step comes first, so the tests
// after it judge the new car.
void CarSelection::right() {
  buttonClicked();
  if (_current < lastIndex()) {
    step(+1);
    // Both arrows come on before the end is tested: with three cars, going from 1 to 2 then hides
    // the right one again.
    _leftButton->setActive(true);
    _rightButton->setActive(true);
    if (_current == lastIndex()) _rightButton->setActive(false);
    if (purchased(_current))
      selectState();
    else
      buyState(std::to_string(priceOf(_current)));
  }
  logCurrent();
}

void CarSelection::left() {
  buttonClicked();
  if (_current > 0) {
    step(-1);
    if (_current > 0) {
      _leftButton->setActive(true);
      _rightButton->setActive(true);
    }
    if (_current == 0) _leftButton->setActive(false);
    // Car 0 too is judged by its purchase key here, unlike on opening and after nextCar.
    if (purchased(_current))
      selectState();
    else
      buyState(std::to_string(priceOf(_current)));
  }
  logCurrent();
}

// Goes round: from the last car it returns to car 0, which it offers without reading a key. It
// plays no click itself and does not use step, so the car left is not raised.
void CarSelection::nextCar() {
  _prev = _current;
  if (_current == lastIndex()) {
    car(_current).setActive(false);
    _current = 0;
    car(0).setActive(true);
    selectState();
    logCurrent();
    return;
  }
  if (_current == 0) selectState();
  // _prev still holds the car to hide once _current has moved on.
  car(_prev).setActive(false);
  ++_current;
  logCurrent();
  car(_current).setActive(true);
  if (purchased(_current))
    selectState();
  else
    buyState(" " + std::to_string(priceOf(_current)));
}

// A balance equal to the price is enough: 1250 coins pay for a car at 1250 and leave 0. On a
// shortfall only the notice opens, and nothing is stored.
void CarSelection::buy() {
  const std::int32_t price = priceOf(_current);
  if (_coinsCash < price) {
    _notEnoughPanel->setActive(true);
    return;
  }
  _buy->setActive(false);
  _select->setActive(true);
  _priceButton->object().setActive(false);
  _coinsCash -= price;
  labelOf(_coins).text = std::to_string(_coinsCash);
  log().line("The Car Index: " + std::to_string(_current) + " Price: " + std::to_string(price) + "IsPurchased");
  store().setInt(keys::Coins, _coinsCash);
  log().line("TotalCash: " + std::to_string(store().getInt(keys::Coins)));
  // Belongs with the coin write above: without this key the coins would be spent and the car
  // offered for sale again when next browsed to.
  store().setInt(carKey(_current), 1);
}

void CarSelection::exitNotEnough() { _notEnoughPanel->setActive(false); }

// Does not ask whether the car is bought; it relies on buyState keeping the Select button hidden
// while a car is for sale.
void CarSelection::select() {
  buttonClicked();
  log().line("Car " + std::to_string(_current) + " Selected ");
  store().setInt(keys::SelectedCar, _current);
  log().line("SelectedCar Player pref value: " + std::to_string(_current));
  _levelSelectionPanel->setActive(true);
  object().setActive(false);
}

void CarSelection::back() {
  buttonClicked();
  // Read as the shop always has; the value decides nothing.
  [[maybe_unused]] const std::int32_t restart = store().getInt(keys::Restart, 0);
  _mainMenuPanel->setActive(true);
  _liveMenu->setActive(true);
  // Back hides the car display too, which select leaves as it is; onEnable turns it on again at
  // the next opening.
  _carSelection->setActive(false);
  object().setActive(false);
}

void CarSelection::buttonClicked() { playClickSound(*this); }

// The counterpart of buyState: between them Select and Buy are not shown together, and the price
// goes with Buy. buy makes the same three switches itself.
void CarSelection::selectState() {
  _select->setActive(true);
  _buy->setActive(false);
  _priceButton->object().setActive(false);
}

// Takes finished text rather than a number, because the callers differ over the leading space.
void CarSelection::buyState(const std::string& priceText) {
  _priceButton->object().setActive(true);
  labelOf(_priceButton).text = priceText;
  _select->setActive(false);
  _buy->setActive(true);
}

bool CarSelection::purchased(std::int32_t index) const { return store().getInt(carKey(index)) > 0; }

// The price list is separate from the car list: with the three default prices, a fourth car (index
// 3) throws here.
std::int32_t CarSelection::priceOf(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= _prices.size())
    throw std::out_of_range("_prices has no entry for car " + std::to_string(index) + " (it has " +
                            std::to_string(_prices.size()) + ")");
  return _prices[static_cast<std::size_t>(index)];
}

SceneObject& CarSelection::car(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= _vehicles.size())
    throw std::out_of_range("_vehicles has no car " + std::to_string(index) + " (it has " +
                            std::to_string(_vehicles.size()) + ")");
  return *_vehicles[static_cast<std::size_t>(index)];
}

// Looks up the price as well, so a car without a price entry throws here even when it is already
// bought.
void CarSelection::logCurrent() {
  log().line("CurrentCarIndex-->>: " + std::to_string(_current) + " Price--->> " + std::to_string(priceOf(_current)));
}

// _current + by must be a valid index, which right and left check before calling. _current changes
// last, so both lookups start from the car being left.
void CarSelection::step(std::int32_t by) {
  SceneObject& shown = car(_current);
  Transform& t = shown.transform();
  t.setPosition(t.position() + glm::vec3(0.0f, 1.0f, 0.0f));
  shown.setActive(false);
  car(_current + by).setActive(true);
  _current += by;
}

}  // namespace sky
