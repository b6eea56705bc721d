/*
 * Plays the chosen levels one after another through the game's own menus and missions, and reports
 * how each ended. runAutoplay builds the runtime, the input router and, if asked, a player that
 * draws and a recorder, loads the first scene and hands over to Run. For each level, Run first
 * taps its way to the mission (reach) and then lets a Pilot act frame by frame until it ends
 * (playMission). The levels share one runtime, so each starts from whatever scene and panel the
 * last one left. A menu step that times out throws MenuStuck, which ends that level but not the
 * run.
 */
#include "game/autoplay/Autoplay.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "engine/core/ClassWide.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputRouter.h"
#include "engine/store/StoredSettings.h"
#include "game/LevelBench.h"
#include "game/RunRecorder.h"
#include "game/autoplay/Hands.h"
#include "game/autoplay/Pilot.h"
#include "mission/Level_Manager.h"
#include "packages/character/HeroController.h"
#if SKY_HAS_WINDOW
#include "game/Player.h"
#endif

namespace sky {

namespace {

const char* const kComplete = "/HUD/Complete_Penal";
const char* const kFail = "/HUD/failPenal";
const char* const kPause = "/HUD/Pause";
const char* const kResume = "/HUD/Pause_Penal/Resume";

std::string fixed(double v, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, v);
  return text;
}

#if SKY_HAS_WINDOW
// The stem's own extension is dropped: "out/run.png", level 3 and "win" give
// "out/run-level3-win.png".
std::string shotName(const std::string& stem, int level, const char* what) {
  const std::filesystem::path p(stem);
  const std::string name = p.stem().string() + "-level" + std::to_string(level) + "-" + what + ".png";
  return (p.parent_path() / name).string();
}
#endif

// Something the run could not get past in the menus.
struct MenuStuck {
  std::string why;
};

// Keeps references only, so the settings, runtime, hands and stream must outlive it.
class Run {
 public:
  Run(const AutoplaySettings& settings, Runtime& rt, Hands& hands, std::ostream& out)
      : settings_(settings), rt_(rt), hands_(hands), out_(out) {}

#if SKY_HAS_WINDOW
  Player* player = nullptr;
#endif

  std::vector<AutoplayResult> play() {
    std::vector<AutoplayResult> results;
    for (std::size_t i = 0; i < settings_.levels.size(); ++i) {
      const int level = settings_.levels[i];
      AutoplayResult r;
      r.level = level;
      r.limit = Level_Manager::timeLimit(level);
      try {
        // Next can only lead to the level one higher: with levels 1,2,5 it is considered for 2,
        // while 5 goes through the menu.
        reach(level, i > 0 && results.back().level + 1 == level);
        playMission(r);
      } catch (const MenuStuck& stuck) {
        // Caught per level, so the next level is still tried from wherever this one got stuck.
        // playMission can end here too, through its taps on Pause and Resume.
        r.why = stuck.why;
      }
      out_ << autoplayLine(r) << std::endl;
      results.push_back(r);
    }
    return results;
  }

 private:
  void frame() {
#if SKY_HAS_WINDOW
    // With screenshots asked for, the runtime is stepped directly even when there is a player, and
    // shot asks the player for a picture when one is due.
    if (player && settings_.screenshots.empty()) {
      player->runFrames(1, settings_.frameTime, [] { return false; });
      return;
    }
#endif
    rt_.frame(settings_.frameTime);
  }

  bool active(const std::string& path) {
    // A missing object counts as inactive, so waiting for !active also ends when a scene change
    // removes the object.
    SceneObject* o = rt_.scene().findPath(path);
    return o && o->activeInHierarchy();
  }

  // Frames until the condition holds, at most that many seconds of unscaled time.
  bool waitFor(const std::function<bool()>& done, double seconds) {
    // Unscaled, so the limit still runs out while the game's time scale is 0.
    const double until = rt_.time().unscaledTime() + seconds;
    while (!done()) {
      if (rt_.time().unscaledTime() > until) return false;
      frame();
    }
    return true;
  }

  // Taps the button once it is on screen and has stopped moving, again until `done` holds.
  void tapUntil(const std::string& path, const std::function<bool()>& done, double seconds = 20.0) {
    const double until = rt_.time().unscaledTime() + seconds;
    UiRect last{};
    int still = 0;
    while (!done()) {
      if (rt_.time().unscaledTime() > until) {
        std::string why = "in \"" + rt_.scene().name() + "\", " + path + " could not be pressed or did nothing";
        // A failed scene load is the likely reason for a button that never came, so its error
        // joins the message.
        if (const auto& load = rt_.lastLoad(); load && load->failed())
          why += " (\"" + load->scene + "\" did not load: " + load->error + ")";
        throw MenuStuck{why};
      }
      UiRect rect{};
      if (hands_.canPress(path) && hands_.onScreen(path, rect)) {
        // Counts frames in which the rectangle stayed put. A newly seen place gives 0 and three
        // more unchanged frames give 3, which taps; from -30 an unmoved button takes 33 frames to
        // be tapped again.
        still = (rect.min == last.min && rect.max == last.max) ? still + 1 : 0;
        last = rect;
        if (still >= 3) {
          hands_.tap(path);
          still = -30;  // half a second for it to take effect before tapping again
        }
      }
      frame();
    }
  }

  void inScene(const std::string& name, double seconds) {
    if (!waitFor([&] { return rt_.scene().name() == name; }, seconds))
      throw MenuStuck{"\"" + name + "\" never came; still in \"" + rt_.scene().name() + "\""};
  }

  // From wherever the run is to the level's briefing confirmed, as a player gets there.
  void reach(int level, bool byNext) {
    const std::string cut = "/LevelManager/CutScene" + std::to_string(level);
    hands_.letGoAll();
    // Next plays the following level, except from level 9, where it goes back to the menu.
    if (byNext && active(kComplete))
      tapUntil(std::string(kComplete) + "/Next", [&] { return active(cut) || rt_.scene().name() == "Main_Menu"; });
    // Still no cut-scene means going through the menu. From Gameplay, Home on the win or fail
    // panel leads there; from any other scene the run just waits for Main_Menu. Each tap below is
    // repeated until the panel or scene that the next one needs is up.
    if (!active(cut)) {
      if (rt_.scene().name() == "Gameplay")
        tapUntil(std::string(active(kComplete) ? kComplete : kFail) + "/Home",
                 [&] { return rt_.scene().name() == "Main_Menu"; });
      inScene("Main_Menu", 15.0);
      tapUntil("/Menu/Main_Penal/Play", [&] { return active("/Menu/Level_Selection"); });
      const std::string button = "/Menu/Level_Selection/Levels/Level" + std::to_string(level);
      tapUntil(button, [&] { return active("/Menu/Level_Selection/SelctButton"); });
      tapUntil("/Menu/Level_Selection/SelctButton", [&] { return active("/Menu/CharacterSelction"); });
      tapUntil("/Menu/CharacterSelction/Play", [&] { return rt_.scene().name() == "Gameplay"; });
    }
    // The cut-scene opens in the level's first frame.
    if (!waitFor([&] { return active(cut); }, 5.0)) throw MenuStuck{"the cut-scene " + cut + " never showed"};
    tapUntil(cut + "/SkipCanvas/Skip", [&] { return !active(cut); });
    // Gets 40 seconds instead of the usual 20, and returns only once the level is in play, which
    // playMission relies on for its starting time and score.
    tapUntil("/InstructionCanvas/isntruction_penal/OK", [&] { return levelInPlay(rt_); }, 40.0);
  }

  double remaining() {
    // Without a manager this gives 0, so the time used comes out as the whole limit.
    const Ref<Level_Manager>& manager = Level_Manager::instance.get();
    return manager ? static_cast<double>(manager.get()->time) : 0.0;
  }

  // Does nothing unless a player draws and a file stem was given. A picture that cannot be saved
  // is reported and the mission goes on.
  void shot(int level, const char* what) {
#if SKY_HAS_WINDOW
    if (!player || settings_.screenshots.empty()) return;
    const std::string file = shotName(settings_.screenshots, level, what);
    std::string why;
    if (player->screenshot(file, why))
      out_ << "autoplay: saved " << file << std::endl;
    else
      out_ << "autoplay: " << why << std::endl;
#else
    (void)level, (void)what;
#endif
  }

  // Each round lets the pilot act, runs one frame and then looks at the outcome, so the checks see
  // what the pilot's last action led to. Leaves through end on a win, a loss or a timeout; a stuck
  // Pause or Resume throws instead.
  void playMission(AutoplayResult& r) {
    Pilot pilot(rt_, hands_);
    const int scoreBefore = rt_.store().getInt("Secore");
    const double startedAt = rt_.time().time();
    // The hero whose death was already counted. A dead hero stays findable over many frames and
    // must count once, while another hero object dying counts again.
    const SceneObject* deadHero = nullptr;
    bool goalShot = false;
    double frozenSince = -1.0;
    bool thawed = false;
    // Reads the countdown and the score after one more frame, so whatever that frame still changes
    // is included. With a limit of 120 and 45 left, the time used is 75.
    const auto end = [&](bool won, const std::string& why) {
      pilot.stop();
      frame();
      r.won = won;
      r.used = r.limit - remaining();
      r.scorePaid = rt_.store().getInt("Secore") - scoreBefore;
      r.fought = pilot.fought();
      r.fightSeconds = pilot.fightSeconds();
      r.flights = pilot.flights();
      r.why = why;
    };
    for (;;) {
      pilot.act();
      frame();
      if (SceneObject* hero = rt_.scene().findWithTag("Player")) {
        const auto* hc = hero->getComponent<HeroController>();
        if (hc && hc->dead() && deadHero != hero) {
          ++r.deaths;
          deadHero = hero;
        }
      }
      if (!goalShot && (pilot.reachedFirstGoal() || pilot.fightSeconds() > 0.0)) {
        goalShot = true;
        shot(r.level, "goal");
      }
      // Looked at before the fail panel, so the win counts if both are showing.
      if (active(kComplete)) {
        shot(r.level, "win");
        // A win panel that needed Pause and Resume first is not reported as won.
        end(!thawed, thawed ? "the win froze the game with no panel; the panel came only after Pause and Resume" : "");
        return;
      }
      if (active(kFail)) {
        shot(r.level, "lost");
        // An expired countdown is named first, even if the hero also died on the way.
        const std::string cause = remaining() <= 0.0 ? "the countdown ran out"
                                  : r.deaths > 0     ? "the hero died"
                                                     : "the mission failed";
        end(false, cause + ", " + pilot.stuck());
        return;
      }
      // Time standing still with no panel: a player would try Pause and Resume.
      if (rt_.time().timeScale() == 0.0f && !active("/HUD/Pause_Penal")) {
        if (frozenSince < 0.0) frozenSince = rt_.time().unscaledTime();
        // Measured in unscaled time, as scaled time stands still here. Any frame with time moving
        // or the pause panel up starts the three seconds over, so a brief freeze is left alone.
        if (rt_.time().unscaledTime() - frozenSince > 3.0) {
          thawed = true;
          pilot.stop();
          tapUntil(kPause, [&] { return active("/HUD/Pause_Penal"); });
          tapUntil(kResume, [&] { return !active("/HUD/Pause_Penal"); });
          frozenSince = -1.0;
        }
      } else {
        frozenSince = -1.0;
      }
      // Counts game time, so a frozen stretch does not use it up. A level with a limit of 120 is
      // given up after 150 seconds.
      if (rt_.time().time() - startedAt > r.limit + 30.0) {
        shot(r.level, "lost");
        end(false, "still playing after the countdown, " + pilot.stuck());
        return;
      }
    }
  }

  const AutoplaySettings& settings_;
  Runtime& rt_;
  Hands& hands_;
  std::ostream& out_;
};

}  // namespace

// Takes "1,3,5" apart at the commas and keeps the order and any repeats. One bad word refuses the
// whole text: "3x" leaves characters over, "3," ends in an empty word, and a number too big for
// long is clamped by strtol and fails the range check.
std::optional<std::vector<int>> autoplayLevels(const std::string& given, std::string& why) {
  if (given == "all") return std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<int> levels;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = given.find(',', from);
    const std::string word = given.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    char* end = nullptr;
    const long n = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || end != word.c_str() + word.size() || n < 1 || n > 10) {
      why = "must be \"all\" or levels 1 to 10 (3, or 1,3,5), got \"" + given + "\"";
      return std::nullopt;
    }
    levels.push_back(static_cast<int>(n));
    if (comma == std::string::npos) return levels;
    from = comma + 1;
  }
}

// For example "level 3: won, 30.0 s of its 120 s countdown (25 %), score +200, 0 deaths". A limit
// of 0 shows 0 % instead of dividing by it.
std::string autoplayLine(const AutoplayResult& r) {
  std::string line = "level " + std::to_string(r.level) + ": " + (r.won ? "won" : "lost") + ", " +
                     fixed(r.used, 1) + " s of its " + fixed(r.limit, 0) + " s countdown (" +
                     fixed(r.limit > 0 ? 100.0 * r.used / r.limit : 0.0, 0) + " %)";
  if (r.fought) line += ", fought " + fixed(r.fightSeconds, 1) + " s";
  if (r.flights > 0) line += ", flew " + std::to_string(r.flights) + (r.flights == 1 ? " time" : " times");
  line += ", score +" + std::to_string(r.scorePaid) + ", " + std::to_string(r.deaths) +
          (r.deaths == 1 ? " death" : " deaths");
  if (!r.why.empty()) line += ": " + r.why;
  return line;
}

std::vector<AutoplayResult> runAutoplay(const AutoplaySettings& settings, std::ostream& out) {
  // Class-wide values are not tied to a Runtime, so what an earlier run in this process left must
  // go before this one is set up.
  resetClassWideState();
  Runtime rt;
  GameOptions game = settings.game;
  game.echoLog = false;
  setUpGame(rt, game);
  // This router, the player and the recorder are declared after the runtime they were given, so
  // they are destroyed before it.
  std::unique_ptr<InputRouter> headless;
  InputRouter* input = nullptr;
#if SKY_HAS_WINDOW
  std::unique_ptr<Player> player;
  if (settings.draw) {
    Player::Settings ps;
    ps.window = settings.window;
    // Asking for screenshots forces the window offscreen, whatever its own setting says.
    ps.window.offscreen = ps.window.offscreen || !settings.screenshots.empty();
    ps.sound = false;
    try {
      player = std::make_unique<Player>(rt, ps);
    } catch (const std::exception& e) {
      out << "autoplay: cannot draw: " << e.what() << std::endl;
      return {};
    }
    input = &player->input();
  }
#endif
  // A player brings its own router. The recorder and the hands must get the same one, or the taps
  // would not be recorded.
  if (!input) {
    headless = std::make_unique<InputRouter>(rt);
    input = headless.get();
  }
  std::unique_ptr<RunRecorder> recorder;
  if (!settings.record.empty()) {
    recorder = std::make_unique<RunRecorder>(rt, settings.commandLine, gameBuildList().front(), settings.game.contentDir);
    // Watching starts before the first scene loads, so input is covered from the start.
    recorder->watch(*input);
  }
  if (!rt.loadNow(gameBuildList().front()).loaded()) {
    out << "autoplay: the first scene did not load" << std::endl;
    return {};
  }
  Hands hands(rt, *input);
  Run run(settings, rt, hands, out);
#if SKY_HAS_WINDOW
  run.player = player.get();
#endif
  std::vector<AutoplayResult> results = run.play();
  if (recorder) {
    // A recording that cannot be saved is only reported; the results are still returned.
    try {
      recorder->save(settings.record);
      out << "autoplay: recorded the run in " << settings.record.string() << std::endl;
    } catch (const RecordingError& e) {
      out << "autoplay: " << e.what() << std::endl;
    }
  }
  resetClassWideState();
  return results;
}

}  // namespace sky
