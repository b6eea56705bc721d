/*
 * Plays the game with seeded random input and stops at the first broken rule, leaving a replay
 * that shows it. runMonkey drives the loop: MonkeyHand posts events to the router, the runtime
 * runs a frame, and RunInvariants compares the log and the stored settings with what it saw after
 * the frame before. On a break the recording is cut at that frame, and shorten tries smaller and
 * smaller versions through replayChecked, which builds a fresh runtime each time. A file-level
 * pointer to the live recorder lets a crash save the run as well, and must be cleared before that
 * recorder is destroyed.
 */
#include "game/Monkey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "engine/core/ClassWide.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/StoredSettings.h"
#include "game/RunRecorder.h"
#include "game/RunReplay.h"
#include "progress/StoredKeys.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace sky {

namespace {

// Keys the game binds (buttons and the joysticks' keys), and the menu's.
const char* const kKeys[] = {"W",     "A", "S", "D", "Up", "Down", "Left", "Right",      "Space", "E",
                             "F",     "G", "L", "Q", "R",  "Tab",  "Return", "Left Shift", "Escape"};

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Why a change of a stored key breaks the game's rules ("" when it does not).
std::string storedKeyProblem(const std::string& key, std::int32_t before, bool existed, std::int32_t after) {
  // A key seen for the first time cannot have fallen, whatever its value.
  const auto fell = [&] { return existed && after < before; };
  if (key == keys::Secore)
    return fell() ? "\"Secore\" fell from " + std::to_string(before) + " to " + std::to_string(after) : "";
  if (key == keys::UnlockStatus)
    return fell() ? "\"UnlockStatus\" fell from " + std::to_string(before) + " to " + std::to_string(after) : "";
  if (key == keys::Levels)
    return after < 1 || after > 11 ? "\"Levels\" set to " + std::to_string(after) + ", outside 1 to 11" : "";
  // Any change to these two is a fault, even their first appearance, so they are tested before the
  // list of written keys.
  if (key == keys::unlockMode1 || key == keys::Restart) return "\"" + key + "\" is never written by the game";
  if (std::find(std::begin(keys::written), std::end(keys::written), key) != std::end(keys::written)) return "";
  // Digits alone, such as "12", or "Car" with digits after it, such as "Car3", pass as something
  // bought. A bare "Car" does not, because allDigits refuses an empty string.
  const bool owned = allDigits(key) || (key.rfind("Car", 0) == 0 && allDigits(std::string_view(key).substr(3)));
  if (!owned) return "\"" + key + "\" is not a key the game writes";
  return fell() ? "\"" + key + "\" (something bought) went from " + std::to_string(before) + " to " +
                      std::to_string(after)
                : "";
}

// The recording being made, for the crash report: a sanitizer's report ends the process.
const RunRecorder* crashRecorder = nullptr;
std::filesystem::path crashFile;

// Clearing the pointer before saving makes this work at most once per recording: a further entry,
// say from an abort raised during the save, finds nothing to do. The catch keeps a failed save
// from throwing out of a signal handler or the sanitizer's callback.
extern "C" void saveOnCrash() {
  if (!crashRecorder) return;
  const RunRecorder* rec = crashRecorder;
  crashRecorder = nullptr;
  try {
    rec->recording().save(crashFile);
    std::fprintf(stderr, "monkey: the run so far is in %s (skyguard --replay %s)\n", crashFile.c_str(),
                 crashFile.c_str());
  } catch (...) {
  }
}

// The signal is raised again under its default action, so the process still ends by it and whoever
// started it sees a crash, not a normal exit.
extern "C" void onCrashSignal(int signal) {
  saveOnCrash();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// The process's resident memory in KiB (Linux), 0 where it cannot be read.
long residentKiB() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const bool read = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
  std::fclose(f);
  // The second field of statm counts pages, not bytes: 5000 pages of 4096 bytes are 5000 * 4 =
  // 20000 KiB.
  return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

std::string describe(const RunInvariants::Broken& b) { return b.kind + ": " + b.what; }

}  // namespace

// Every random choice draws from this one sequence, so the order and number of calls decide the
// run. Adding or removing a single draw changes all that follows for a given seed, and old seeds
// no longer lead to the same play.
std::uint64_t MonkeyHand::next() {
  // splitmix64: the same numbers from the same seed in every build.
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

void MonkeyHand::tap(std::uint64_t now, glm::vec2 point) {
  InputEvent e;
  e.kind = InputEvent::Kind::FingerDown;
  // About one tap in three comes from the mouse; the others each get a finger number not used
  // before, so overlapping touches stay apart.
  e.finger = below(3) == 0 ? InputEvent::kMouseFinger : nextFinger_++;
  e.position = point;
  later(now, e);
  e.kind = InputEvent::Kind::FingerUp;
  // The release comes 1 to 8 frames after the press, never in the same frame.
  later(now + 1 + below(8), e);
}

void MonkeyHand::drag(std::uint64_t now, glm::vec2 from, glm::vec2 size) {
  InputEvent e;
  e.kind = InputEvent::Kind::FingerDown;
  e.finger = nextFinger_++;
  e.position = from;
  later(now, e);
  // Between 10 and 89 moves, one a frame, at a steady step of at most 1% of the screen each way:
  // up to 10 pixels a frame on a screen 1000 wide. The finger lifts in the frame after the last
  // move.
  const auto frames = 10 + below(80);
  const glm::vec2 step = glm::vec2(unit() - 0.5f, unit() - 0.5f) * size * 0.02f;
  e.kind = InputEvent::Kind::FingerMove;
  for (std::uint64_t i = 1; i <= frames; ++i) {
    e.position = from + step * static_cast<float>(i);
    later(now + i, e);
  }
  e.kind = InputEvent::Kind::FingerUp;
  later(now + frames + 1, e);
}

void MonkeyHand::press(std::uint64_t now, const std::string& key) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.name = key;
  later(now, e);
  e.kind = InputEvent::Kind::KeyUp;
  // Held for 1 to 90 frames.
  later(now + 1 + below(90), e);
}

void MonkeyHand::act(Runtime& runtime, InputRouter& router) {
  const std::uint64_t now = runtime.frameCount() + 1;  // the frame that carries it out
  const glm::vec2 size(static_cast<float>(runtime.screen().width), static_cast<float>(runtime.screen().height));
  // With fewer than three fingers and keys down, about 12 frames in 100 start something new. The
  // second draw then picks it: 40% a button, 15% a random point, 20% a drag, 20% a key and 5% a
  // loss of focus. If no button can be pressed, that pick does nothing.
  if (held_ < 3 && below(100) < 12) {
    const auto what = below(100);
    if (what < 40) {
      const auto buttons = router.pressableButtons();
      if (!buttons.empty()) {
        const glm::vec2 c = buttons[below(buttons.size())].rect.centre();
        // On a screen 720 high, a centre at y 100 from the bottom is tapped at 620 from the top.
        tap(now, {c.x, size.y - c.y});  // the layout's origin is bottom left
      }
    } else if (what < 55) {
      tap(now, {unit() * size.x, unit() * size.y});
    } else if (what < 75) {
      // Joysticks sit low on the screen, mostly on the left.
      const bool low = below(3) != 0;
      drag(now, {unit() * size.x * (low ? 0.4f : 1.0f), size.y * (low ? 0.5f + 0.5f * unit() : unit())}, size);
    } else if (what < 95) {
      press(now, kKeys[below(std::size(kKeys))]);
    } else {
      InputEvent e;
      e.kind = InputEvent::Kind::FocusLost;
      later(now, e);
    }
  }
  // Due now, in the order they were planned.
  std::stable_sort(pending_.begin(), pending_.end(), [](const Later& a, const Later& b) { return a.frame < b.frame; });
  std::size_t due = 0;
  while (due < pending_.size() && pending_[due].frame <= now) {
    const InputEvent& e = pending_[due].event;
    // Counted when an event is posted, not when it is planned, so held_ matches what the router
    // has been told. Each press has its release planned with it, which brings the count back down.
    if (e.kind == InputEvent::Kind::FingerDown || e.kind == InputEvent::Kind::KeyDown) ++held_;
    if (e.kind == InputEvent::Kind::FingerUp || e.kind == InputEvent::Kind::KeyUp) --held_;
    router.post(e);
    ++due;
  }
  // Erased in one go after the loop, since the loop holds references into the vector and walks it
  // by index.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
}

// Lines already logged and values already stored are the starting point, so nothing from before
// this moment is reported as a fault.
RunInvariants::RunInvariants(Runtime& runtime, double frameLimit)
    : runtime_(runtime), frameLimit_(frameLimit), logSeen_(runtime.log().dropped() + runtime.log().lines().size()),
      store_(runtime.store().values()) {}

std::optional<RunInvariants::Broken> RunInvariants::check(double seconds) {
  const std::uint64_t frame = runtime_.frameCount();
  const Log& log = runtime_.log();
  // Dropped plus kept lines is the number ever logged, which keeps counting when the log discards
  // old ones. With 500 seen, 480 dropped and 100 kept, the total is 580, so 80 are fresh and the
  // scan starts at index 20. If more came than the log keeps, only the kept ones are scanned.
  const std::size_t total = log.dropped() + log.lines().size();
  const std::size_t fresh = std::min(total - logSeen_, log.lines().size());
  logSeen_ = total;
  for (std::size_t i = log.lines().size() - fresh; i < log.lines().size(); ++i)
    if (log.lines()[i].rfind("error", 0) == 0) return Broken{"error line", log.lines()[i], frame};
  auto now = runtime_.store().values();
  // Most of the work is skipped while the stored values are unchanged. The snapshot moves on only
  // when every change passed its rule.
  if (now != store_) {
    for (const auto& [key, value] : now) {
      const auto before = store_.find(key);
      const bool existed = before != store_.end();
      if (existed && before->second == value) continue;
      const std::string problem = storedKeyProblem(key, existed ? before->second : 0, existed, value);
      if (!problem.empty()) return Broken{key == keys::Secore ? "score fell" : "stored key", problem, frame};
    }
    store_ = std::move(now);
  }
  // Checked last, so an error line or a bad stored value in the same frame is reported ahead of
  // its slowness.
  if (frameLimit_ > 0.0 && seconds > frameLimit_)
    return Broken{"slow frame", "a frame took " + std::to_string(static_cast<int>(seconds * 1000.0)) + " ms", frame};
  return std::nullopt;
}

std::optional<RunInvariants::Broken> replayChecked(const RunRecording& recording,
                                                   const std::filesystem::path& contentDir) {
  // Many replays run in one process, so what an earlier runtime left in class-wide state must go
  // before the next is built.
  resetClassWideState();
  Runtime runtime;
  GameOptions game;
  game.contentDir = contentDir;
  game.echoLog = false;
  setUpReplay(runtime, recording, game);
  InputRouter router(runtime);
  if (!runtime.loadNow(recording.startScene)) return RunInvariants::Broken{"error line", "the start scene did not load", 0};
  // Made after the start scene has loaded, as in runMonkey, so both judge the same stretch of
  // play. The limit of 0 turns off the frame time check, since wall time differs from one replay
  // to the next.
  RunInvariants invariants(runtime, 0.0);
  RunReplay replay(runtime, recording, router);
  replay.begin();
  while (!replay.done()) {
    replay.playFrame([&runtime](double t) { runtime.frame(t); });
    if (auto broken = invariants.check(0.0)) return broken;
  }
  return std::nullopt;
}

namespace {

// Drops ever smaller runs of events, keeping each cut that still breaks the same invariant,
// and ends the run at the frame it breaks in.
RunRecording shorten(RunRecording rec, const RunInvariants::Broken& broken, const std::filesystem::path& contentDir,
                     double budget, std::ostream& out) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget));
  // The cut at the frame must break it by itself, or the run is kept as it is.
  const auto again = replayChecked(rec, contentDir);
  if (!again || again->kind != broken.kind) {
    out << "monkey: the replay does not break it again, so it is kept whole\n";
    return rec;
  }
  // Cuts at the frame where the replay broke, which is the one later cuts are measured against.
  rec = rec.cutAfter(again->frame);
  int tries = 1;
  // The run length halves each round: 100 events are tried in runs of 50, 25, 12, 6, 3 and 1. The
  // lower bound of 1 covers a recording with no events, where the inner loop has nothing to do.
  for (std::size_t chunk = std::max<std::size_t>(rec.events.size() / 2, 1); chunk >= 1; chunk /= 2) {
    for (std::size_t at = 0; at < rec.events.size() && Clock::now() < until;) {
      RunRecording cut = rec;
      const auto from = cut.events.begin() + static_cast<std::ptrdiff_t>(at);
      // The last run may be shorter: with 100 events and runs of 12, the one at 96 drops 4.
      cut.events.erase(from, from + static_cast<std::ptrdiff_t>(std::min(chunk, cut.events.size() - at)));
      ++tries;
      const auto b = replayChecked(cut, contentDir);
      // Only the kind has to match, so the shortened run may end with a different message or at a
      // different frame.
      if (b && b->kind == broken.kind)
        rec = cut.cutAfter(b->frame);  // try the same place again: the next run slid into it
      else
        at += chunk;
    }
    // The budget is looked at between replays, so one already under way plays to its end and may
    // overrun it.
    if (chunk == 1 || Clock::now() >= until) break;
  }
  out << "monkey: shortened in " << tries << " replays to " << rec.frameTimes.size() << " frames and "
      << rec.events.size() << " events\n";
  return rec;
}

}  // namespace

int runMonkey(const MonkeySettings& s, std::ostream& out, std::ostream& err) {
  resetClassWideState();
  Runtime runtime;
  GameOptions game;
  game.contentDir = s.contentDir;
  game.echoLog = false;
  setUpGame(runtime, game);
  MonkeyHand hand(s.seed);
  // Odd seeds start with progress of some kind, even ones from a fresh data folder.
  if (s.seed % 2) {
    // Drawn from the hand's own sequence, so the seed fixes the starting progress as well as the
    // input. Level 7, for example, is stored with 6 in both unlock keys.
    const auto level = static_cast<std::int32_t>(1 + hand.below(10));
    runtime.store().setInt(keys::Levels, level);
    runtime.store().setInt(keys::Unlock, level - 1);
    runtime.store().setInt(keys::UnlockStatus, level - 1);
    runtime.store().setInt(keys::Secore, static_cast<std::int32_t>(hand.below(20000)));
  }
  InputRouter router(runtime);
  const std::string start = gameBuildList().front();
  RunRecorder recorder(runtime, s.commandLine, start, s.contentDir);
  recorder.recording().seed = s.seed;
  // The loop below forgets a quit request and plays on, and the recording has to say so for a
  // replay to do the same.
  recorder.recording().playsOnAfterQuit = true;
  recorder.watch(router);
  const std::filesystem::path replayFile =
      s.replayFile.empty() ? std::filesystem::path("monkey-seed-" + std::to_string(s.seed) + ".skyrec") : s.replayFile;
  // Both are set before the handlers go in, because saveOnCrash reads them.
  crashRecorder = &recorder;
  crashFile = replayFile;
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer deals with such faults itself and calls back before it ends the process, so the
  // signal handlers are for builds without it.
  __sanitizer_set_death_callback(saveOnCrash);
#else
  std::signal(SIGSEGV, onCrashSignal);
  std::signal(SIGABRT, onCrashSignal);
  std::signal(SIGFPE, onCrashSignal);
#endif
  // Declared after the recorder and so destroyed before it: whichever way the function returns,
  // the pointer is cleared while the recorder still exists.
  struct Forget {
    ~Forget() { crashRecorder = nullptr; }
  } forget;

  if (!runtime.loadNow(start)) {
    err << "monkey: the first scene did not load\n";
    return 1;
  }
  RunInvariants invariants(runtime, s.frameLimit);
  // A part of a frame counts as a whole one: 1 s at 0.3 s a frame gives 4. The small subtraction
  // keeps a rounding error just above a whole number, such as 3600.0000000001, from adding a
  // frame.
  const auto frames = static_cast<std::uint64_t>(std::ceil(s.seconds / s.frameTime - 1e-9));
  std::map<std::string, int> scenes;
  double slowest = 0.0;
  std::size_t mostLines = 0;
  // Resident memory every 10 s of play: after the first minute it must stay flat.
  const auto sampleEvery = static_cast<std::uint64_t>(std::max(1.0, std::round(10.0 / s.frameTime)));
  long settledLow = 0, settledHigh = 0, first = 0;
  out << "monkey: seed " << s.seed << ", " << frames << " frames of random play\n";
  for (std::uint64_t i = 0; i < frames; ++i) {
    hand.act(runtime, router);
    const auto t0 = std::chrono::steady_clock::now();
    runtime.frame(s.frameTime);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    slowest = std::max(slowest, took);
    mostLines = std::max(mostLines, runtime.log().lines().size());
    if (runtime.platform().quitRequested()) runtime.platform().forgetQuit();  // as if started again
    ++scenes[runtime.scene().name()];
    if (runtime.frameCount() % sampleEvery == 0) {
      // Less the recording, which grows with the run by design (it is the replay of a fault).
      const RunRecording& held = recorder.recording();
      const long kib = residentKiB() - static_cast<long>((held.events.size() * sizeof(RecordedEvent) +
                                                          held.frameTimes.size() * sizeof(double)) /
                                                         1024);
      // Each sample of the first minute replaces the one before, so the last of them becomes the
      // baseline.
      if (runtime.frameCount() * s.frameTime <= 60.0) {
        first = kib;
      } else {
        // Zero means no sample yet, so the first one sets the low mark directly.
        settledLow = settledLow ? std::min(settledLow, kib) : kib;
        settledHigh = std::max(settledHigh, kib);
      }
    }
    if (auto broken = invariants.check(took)) {
      // The replays that follow run other games in this process, and a crash in one of them must
      // not be saved as this run.
      crashRecorder = nullptr;
      err << "monkey: seed " << s.seed << ", frame " << broken->frame << " in \"" << runtime.scene().name()
          << "\": " << describe(*broken) << "\n";
      RunRecording rec = recorder.recording().cutAfter(broken->frame);
      // Replays do not check the frame time, so a slow frame could not be found again; its
      // recording is only cut at the frame.
      if (broken->kind != "slow frame") rec = shorten(rec, *broken, s.contentDir, s.shortenFor, err);
      try {
        rec.save(replayFile);
        err << "monkey: replay in " << replayFile.string() << " (skyguard --replay " << replayFile.string() << ")\n";
      } catch (const RecordingError& e) {
        err << "monkey: " << e.what() << "\n";
      }
      return 1;
    }
  }
  if (!s.recordFile.empty()) recorder.save(s.recordFile);
  out << "monkey: seed " << s.seed << ", " << runtime.frameCount() << " frames, " << recorder.recording().events.size()
      << " input events, nothing broken; slowest frame " << static_cast<int>(slowest * 1000.0) << " ms, at most "
      << mostLines << " log lines kept; frames in";
  for (const auto& [name, n] : scenes) out << " \"" << name << "\" " << n;
  out << "\n";
  // Still zero when the run ended before any sample past the first minute, and then there is
  // nothing to compare.
  if (settledHigh)
    out << "monkey: resident memory less the recording " << first << " KiB at one minute, then " << settledLow
        << " to " << settledHigh << " KiB (sampled every 10 s of play)\n";
  return 0;
}

}  // namespace sky
