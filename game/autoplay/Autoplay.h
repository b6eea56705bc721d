#pragma once
// Autoplay: the game played by a program as a player plays it, for proof that every mission
// can be won with its own means. One run of the application from the splash screen: the main
// menu, the level selection, the hero selection, the cut-scene's Skip and the briefing's OK,
// then the mission, played by a Pilot through a player's hands (taps, held buttons, joystick
// drags, keys, all posted into the input router). After a win it goes on with Next when the
// next level is the one to play, else through Home and the menu again.
//
// Each level ends in a line: won or lost, the game time the countdown ran against its limit,
// the score paid, the hero's deaths, the time spent fighting, and for a loss where the hero
// was stuck and why. More than one level ends with a table and "N passed, N failed".
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "game/GameSetup.h"

namespace sky {

struct AutoplaySettings {
  std::vector<int> levels;  // played in this order
  GameOptions game;         // its dataDir is where the progress is kept (a fresh folder)
  double frameTime = 1.0 / 60.0;
  // Drawn in a window (offscreen when `screenshots` is set, and then drawn only for them).
  bool draw = false;
  WindowSettings window;
  // A PNG path: each level's pictures at its first goal and at its win (or loss) go beside
  // it, named after it ("shots/bot.png": shots/bot-level3-goal.png, shots/bot-level3-win.png,
  // shots/bot-level2-lost.png).
  std::string screenshots;
  // Where the run's recording goes (--record), with the command line it keeps; none: not kept.
  std::filesystem::path record;
  std::vector<std::string> commandLine;
};

struct AutoplayResult {
  int level = 0;
  bool won = false;
  double used = 0.0;   // countdown seconds used
  double limit = 0.0;  // the level's countdown
  int scorePaid = 0;
  int deaths = 0;
  double fightSeconds = 0.0;
  bool fought = false;
  int flights = 0;  // take-offs
  std::string why;  // a loss: what happened, where the hero was stuck and why
};

// "all", a level 1..10 or a list of them ("1,3,5"); nothing (with why) otherwise.
std::optional<std::vector<int>> autoplayLevels(const std::string& given, std::string& why);

// Plays, says a line per level (and the table for more than one); the results in order.
// Empty when the game could not be started (why said on out).
std::vector<AutoplayResult> runAutoplay(const AutoplaySettings& settings, std::ostream& out);

// The line said for a level.
std::string autoplayLine(const AutoplayResult& r);

}  // namespace sky
