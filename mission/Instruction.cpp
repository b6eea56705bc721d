/*
 * Leads from a level's cut-scene into play by way of the briefing. Level_Manager::SkipScene calls
 * Instruction_Conform through the shared instance, which shows the panel and hands over the text
 * for the level that update last read from the store. InstructionOk then hides panel and canvas,
 * calls back into Level_Manager::LevelsCheck and raises TimeTrue, the flag Level_Manager::update
 * tests before it counts down. Both components' start must have run before these calls, since that
 * is where each instance is set.
 */
#include "mission/Instruction.h"

#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/store/StoredSettings.h"
#include "mission/Dialough.h"
#include "mission/Level_Manager.h"
#include "progress/StoredKeys.h"

namespace sky {

ClassWide<Ref<Instruction>> Instruction::instance;
ClassWide<bool> Instruction::TimeTrue{false};

SKY_DESCRIBE(Instruction, d) {
  SKY_FIELD(d, Inst);
  SKY_FIELD(d, a);
  SKY_FIELD(d, isntructionCanvas);
  SKY_FIELD(d, isntruction_penal);
  d.handler("Instruction_Conform", &Instruction::Instruction_Conform)
      .handler("InstructionOk", &Instruction::InstructionOk)
      .handler("buttonClicked", &Instruction::buttonClicked);
}

const std::string& Instruction::briefing(std::int32_t level) {
  // The texts as the game has always shown them, their slips included.
  static const std::array<std::string, 10> texts{
      "A Man is injured in a road accident. And she is lying on the road and crying with a pain. We need to rescue "
      "her band take her to the hospital before she die.",
      "A Office Building is surrounded with a heavy fire. and some people on the hospital roof are crying for "
      "help.We as superhero need to rescue them one by one. ",
      "An enemy with his 2 goons has hijacked a bus. And there is hostage situation On gun point passenger are "
      "sitting on their knees and appealing for make them release.",
      "A Oil tanker has been crash in the mid of the road, traffic has been stuck, we need to rescue the 2 "
      "pedestrians over there. ",
      "Some robbers are trying to escape after bank robbery. we as s super speed hero need to catch them and need "
      "to fight until unless the knock out. ",
      "A plane has been crashed , and falling down, we as a flying hero need to rescue the plane and passengers, as "
      "a powerful hero.",
      "2 enemies are beating badly a man in the narrow street. 1st we need to rescue him and take him to the safe "
      "place. After that we need to eradicate the both thugs. ",
      "A Girl is drowning in the ocean nearby beach. We as speed hero need to rescue him and take him to the safe "
      "place. ",
      "3 goons are running after a girl to rob her. the girl is running and crying for help. We as a super speed "
      "hero need to rescue her from goons and also need to eliminate al the goons.",
      "Super speed hero is walking on the road side and some thugs attack on him. We need to fight them and "
      "knockout all the enemies and their boss.",
  };
  // Levels count from 1 and the array from 0, so level 3 reads texts[2]. The cast turns level 0's
  // -1 into a huge index, so at() throws std::out_of_range for it as it does for 11.
  return texts.at(static_cast<std::size_t>(level - 1));
}

void Instruction::start() {
  log().line("a = " + std::to_string(store().getInt(keys::Levels)));
  instance = refAs<Instruction>();
}

void Instruction::update() { a = store().getInt(keys::Levels); }

void Instruction::Instruction_Conform() {
  isntruction_penal->setActive(true);
  // Outside 1 to 10 the panel still opens but no text is sent; the check also keeps briefing from
  // throwing.
  if (a >= 1 && a <= 10) Inst->ShowDlgBar(briefing(a));
}

void Instruction::InstructionOk() {
  buttonClicked();
  isntruction_penal->setActive(false);
  isntructionCanvas->setActive(false);
  // The level is set up before the countdown is let go. On a later visit TimeTrue is already
  // raised, so the countdown can be running before this call.
  Level_Manager::instance->LevelsCheck();
  TimeTrue = true;
}

void Instruction::buttonClicked() { AudioSource::playOwn(*this); }

}  // namespace sky
