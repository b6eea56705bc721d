#pragma once
// Instruction: the briefing panel. Instruction_Conform opens it and has the typing text box
// type the level's briefing; OK closes it, lets the level manager begin the level and starts
// the countdown, which from then on runs in every later visit of the scene too.
#include <cstdint>
#include <string>

#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"

namespace sky {

class Dialough;

class Instruction : public Component {
  SKY_COMPONENT(Instruction)
 public:
  Ref<Dialough> Inst;
  // Level number, read from "Levels" every frame.
  std::int32_t a = 0;
  // Active from the scene's start; hidden on OK.
  ObjectRef isntructionCanvas;
  ObjectRef isntruction_penal;

  static ClassWide<Ref<Instruction>> instance;
  // The countdown runs; never lowered once raised.
  static ClassWide<bool> TimeTrue;

  void start() override;
  void update() override;

  void Instruction_Conform();
  void InstructionOk();
  void buttonClicked();

  // Level 1..10's briefing, exactly as written (trailing blanks included).
  static const std::string& briefing(std::int32_t level);
};

}  // namespace sky
