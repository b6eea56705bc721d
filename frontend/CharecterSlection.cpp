/*
 * Lets the player browse costumes and start the mission, with the place kept in activeobjectidx
 * and the lasting results in the store. start has to run first: it brings the stored index into
 * range and fills objects, whose length update compares against. The handlers switch the costume
 * and the Lock, Buy and Play controls, while update refreshes the texts, hides the arrows at the
 * ends and watches the loading slider. played_fn loads nothing itself: it opens the loading panel,
 * and update asks for the scene once the slider is nearly full.
 */
#include "frontend/CharecterSlection.h"

#include <stdexcept>
#include <string>

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/ClickSound.h"
#include "frontend/Main_Menu.h"
#include "progress/StoredKeys.h"

namespace sky {

ClassWide<Ref<CharecterSlection>> CharecterSlection::instance;

SKY_DESCRIBE(CharecterSlection, d) {
  SKY_FIELD(d, levelslection_Pnl);
  SKY_FIELD(d, Charecterslection_pnl);
  SKY_FIELD(d, loading_pnl);
  SKY_FIELD(d, loading_slider);
  SKY_FIELD(d, SelctButton);
  SKY_FIELD(d, Driveres);
  SKY_FIELD(d, stats);
  SKY_FIELD(d, Lock);
  SKY_FIELD(d, buybtn);
  SKY_FIELD(d, playbtn);
  SKY_FIELD(d, prices);
  SKY_FIELD(d, cointext);
  SKY_FIELD(d, pricetext);
  SKY_FIELD(d, buypnl);
  SKY_FIELD(d, activeobject);
  SKY_FIELD(d, next);
  SKY_FIELD(d, previous);
  d.handler("Next_fn", &CharecterSlection::Next_fn)
      .handler("previous_fn", &CharecterSlection::previous_fn)
      .handler("played_fn", &CharecterSlection::played_fn)
      .handler("buymethod_fn", &CharecterSlection::buymethod_fn)
      .handler("no", &CharecterSlection::no)
      .handler("back_fn", &CharecterSlection::back_fn)
      .handler("buttonClicked", &CharecterSlection::buttonClicked);
}

namespace {

// The lists run in step with Driveres; a shorter one is a fault of the scene, said plainly.
template <class T>
const T& entry(const std::vector<T>& list, std::size_t index, const char* name) {
  // With five costumes and four prices, index 4 throws, and the message names the list that is too
  // short.
  if (index >= list.size())
    throw std::out_of_range(std::string(name) + " has no entry " + std::to_string(index) + " (it has " +
                            std::to_string(list.size()) + ")");
  return list[index];
}

}  // namespace

void CharecterSlection::start() {
  if (!instance.get()) instance = refAs<CharecterSlection>();
  activeobjectidx = store().getInt(keys::CurrentDriver);
  // A stored costume this panel does not have (the list got shorter) would show nothing and
  // price nothing: the panel opens on costume 0 instead.
  if (activeobjectidx < 0 || static_cast<std::size_t>(activeobjectidx) >= Driveres.size()) {
    log().line(describe() + ": stored costume " + std::to_string(activeobjectidx) + " is not one of the " +
               std::to_string(Driveres.size()) + " costumes, showing costume 0");
    activeobjectidx = 0;
  }
  // This is a copy: update counts the costumes here, while the arrow handlers count Driveres
  // itself, so the two must stay the same length.
  objects = Driveres;
  // Written on every start, so that costume 0 is owned with a fresh store too.
  store().setInt(costumeKey(0), 1);
  // The stored costume is offered for play without asking its ownership key.
  offerPlay();
  runtime().screen().sleepTimeout = Screen::kNeverSleep;
  time().setTimeScale(1.0f);
  // Only the chosen costume is switched on. Nothing here hides the others, so the scene has to lay
  // them out hidden.
  showCostume(static_cast<std::size_t>(activeobjectidx), true);
}

// The ends are tested every frame because start leaves the arrows alone: with five costumes,
// opening on index 4 hides next and on index 0 hides previous. Arrows are only hidden here; the
// handlers bring them back.
void CharecterSlection::update() {
  const auto idx = static_cast<std::size_t>(activeobjectidx);
  if (idx + 1 == objects.size()) next->object().setActive(false);
  if (activeobjectidx == 0) {
    previous->object().setActive(false);
    // Clears a Lock and Buy left over from costume 1 when previous_fn returns early.
    offerPlay();
  }
  cointext->text = std::to_string(store().getInt(keys::Secore));
  pricetext->text = std::to_string(priceOf(idx));
  auto* slider = loading_slider->getComponent<Slider>();
  if (!slider) throw MissingReference(loading_slider->path() + " has no Slider");
  // Asked again every frame until the load happens at the frame's end.
  if (slider->value > 0.99f) runtime().scenes().load("Gameplay");
  // CompleteMethod raises this flag after a reward; lowering it here makes each raise count once.
  if (Main_Menu::RewardTrue) {
    cointext->text = std::to_string(store().getInt(keys::Secore));
    Main_Menu::RewardTrue = false;
  }
}

// An owned costume becomes the current driver as soon as it is reached, without Play. A locked one
// leaves the stored driver as it was.
void CharecterSlection::Next_fn() {
  buttonClicked();
  const auto i = static_cast<std::size_t>(activeobjectidx);
  if (i + 1 >= Driveres.size()) return;  // no further costume: the button is hidden there
  cointext->object().setActive(true);
  showCostume(i, false);
  activeobjectidx = static_cast<std::int32_t>(i + 1);
  showCostume(i + 1, true);
  previous->object().setActive(true);
  if (i + 1 == Driveres.size() - 1) next->object().setActive(false);
  if (store().getInt(costumeKey(activeobjectidx)) != 0) {
    store().setInt(keys::CurrentDriver, activeobjectidx);
    offerPlay();
  } else {
    Lock->setActive(true);
    buybtn->setActive(true);
    playbtn->setActive(false);
  }
}

// Unlike Next_fn, this compares the score with the price instead of asking the ownership key: a
// score of 500 grants a costume priced at 500. Below the price the stored driver stays as it was.
void CharecterSlection::previous_fn() {
  buttonClicked();
  const auto i = static_cast<std::size_t>(activeobjectidx);
  if (i == 0) return;  // no earlier costume: the button is hidden there
  showCostume(i, false);
  activeobjectidx = static_cast<std::int32_t>(i - 1);
  showCostume(i - 1, true);
  next->object().setActive(true);
  // Lock, Buy and Play keep what they showed for the costume just left.
  if (store().getInt(keys::Secore) < priceOf(i - 1)) return;
  // Reaching the price is enough: the costume is granted and the score stays as it is.
  store().setInt(costumeKey(activeobjectidx), 1);
  offerPlay();
  store().setInt(keys::CurrentDriver, activeobjectidx);
}

void CharecterSlection::played_fn() {
  buttonClicked();
  offerPlay();
  store().setInt(keys::CurrentDriver, activeobjectidx);
  loading_pnl->setActive(true);
}

// Only opens the purchase panel; no score or ownership key changes here.
void CharecterSlection::buymethod_fn() {
  buttonClicked();
  buypnl->setActive(true);
}

void CharecterSlection::no() {
  buttonClicked();
  buypnl->setActive(false);
}

void CharecterSlection::back_fn() {
  buttonClicked();
  Charecterslection_pnl->setActive(false);
  levelslection_Pnl->setActive(true);
  // With the proceed button hidden, a level has to be picked again before going on, as
  // SelelctLevel is what shows it.
  SelctButton->setActive(false);
}

void CharecterSlection::buttonClicked() { playClickSound(*this); }

// The costume is switched before stats is checked, so a stats list that is too short throws with
// the costume already changed.
void CharecterSlection::showCostume(std::size_t index, bool shown) {
  entry(Driveres, index, "Driveres")->setActive(shown);
  entry(stats, index, "stats")->setActive(shown);
}

// Next_fn sets the opposite of these three for a locked costume.
void CharecterSlection::offerPlay() {
  Lock->setActive(false);
  buybtn->setActive(false);
  playbtn->setActive(true);
}

// update calls this every frame, so a costume without a price throws as soon as it is on show.
std::int32_t CharecterSlection::priceOf(std::size_t index) const { return entry(prices, index, "prices"); }

}  // namespace sky
