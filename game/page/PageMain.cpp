// The browser page's program (build/web/page): the game as the desktop plays it, from the
// splash on, in the page's canvas, one frame on each of the browser's animation frames.
// What it tells the page (web/page/page.js): the first frame drawn (window.skyguard.ready) and
// the first drawn in each scene (window.skyguard.shown),
// whether the game wants a landscape screen (the turn-sideways hint), a failure to start, the
// game's own Quit; and window.skyguard.status() reads skyguard_status().
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include <emscripten.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "game/GameSetup.h"
#include "game/PageStatus.h"
#include "game/Player.h"

namespace {

EM_JS(void, sky_page_first_frame, (), { Module["skyguardFirstFrame"](); });
EM_JS(void, sky_page_failed, (const char* why), { Module["skyguardFailed"](UTF8ToString(why)); });
EM_JS(void, sky_page_ended, (), { Module["skyguardEnded"](); });
EM_JS(void, sky_page_shown, (const char* scene), { Module["skyguardShown"](UTF8ToString(scene)); });
EM_JS(void, sky_page_wants_landscape, (int landscape), { Module["skyguardWantsLandscape"](!!landscape); });

struct Page {
  sky::Runtime runtime;
  std::unique_ptr<sky::Player> player;
  std::string playing;
  std::string drawn;   // the scene of the last frame drawn
  bool first = true;   // no frame yet
  bool sound = false;  // the sound device is open
  int landscape = -1;  // not said yet
  std::string status;
};

// Lives as long as the page: the browser calls back into it every frame after main returns.
Page* page = nullptr;

void say(const std::string& line) { std::cout << line << std::endl; }

// The screen the game wants, from its canvases' reference resolution (wider than tall: landscape).
void tellOrientation(Page& p) {
  for (sky::Component* c : p.runtime.scene().componentsInOrder()) {
    const auto* canvas = dynamic_cast<sky::Canvas*>(c);
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    const int landscape = canvas->referenceResolution.x > canvas->referenceResolution.y ? 1 : 0;
    if (landscape != p.landscape) sky_page_wants_landscape(p.landscape = landscape);
    return;
  }
}

void frame() {
  Page& p = *page;
  // A frame draws the scene it starts in; a load it asks for comes at its end.
  const std::string drawing = p.runtime.scene().name();
  if (!p.player->playFrame()) {
    emscripten_cancel_main_loop();
    say("skyguard: ran " + std::to_string(p.runtime.frameCount()) + " frames, ending in \"" + p.runtime.scene().name() +
        "\", the game quit");
    sky_page_ended();
    return;
  }
  if (p.runtime.scene().name() != p.playing) {
    p.playing = p.runtime.scene().name();
    say(sky::nowPlayingLine(p.runtime));
    tellOrientation(p);
  }
  if (drawing != p.drawn) {
    p.drawn = drawing;
    sky_page_shown(drawing.c_str());
  }
  if (p.first) {
    p.first = false;
    sky_page_first_frame();
  } else if (!p.sound) {
    // Opened after the first frame, which it would hold back: the splash plays no sound.
    p.sound = true;
    p.runtime.audio().setOutput(p.player->window().openAudio(p.runtime.log()));
  }
}

void fail(const std::string& why) {
  std::cerr << why << std::endl;
  sky_page_failed(why.c_str());
}

}  // namespace

// The page's status for a browser test (game/PageStatus.h); valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skyguard_status() {
  if (!page || !page->player) return "{\"scene\":\"\",\"frame\":0,\"texts\":[],\"buttons\":[]}";
  sky::Player& player = *page->player;
  const glm::vec2 ratio = glm::vec2(player.window().drawableSize()) / player.window().windowSize();
  page->status = sky::pageStatus(page->runtime, player.input(), ratio);
  return page->status.c_str();
}

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  page = new Page;
  sky::GameOptions game;
  game.contentDir = sky::defaultContentDir();
  // The desktop's default, which the page's saves (web/page/saves.js) point into their
  // IndexedDB folder before main runs.
  game.dataDir = sky::StoredSettings::defaultDir();
  sky::setUpGame(page->runtime, game);
  try {
    sky::Player::Settings settings;
    settings.sound = false;  // opened after the first frame
    page->player = std::make_unique<sky::Player>(page->runtime, settings);
  } catch (const std::exception& e) {
    fail(std::string("skyguard: ") + e.what());
    return 1;
  }
  const std::string& first = sky::gameBuildList().front();
  if (!page->runtime.loadNow(first)) {
    fail("skyguard: cannot start, scene \"" + first + "\" did not load (see the error above)");
    return 1;
  }
  say("skyguard: playing \"" + first + "\" in the page, until it is closed");
  page->playing = page->runtime.scene().name();
  tellOrientation(*page);
  // The browser's animation frame paces the game; main returns into the browser at once.
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
