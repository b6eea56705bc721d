#include "engine/platform/web/WebWindow.h"

#include <algorithm>
#include <cmath>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/audio/openal/OpenAlOutput.h"
#include "engine/input/BrowserKeyName.h"

namespace sky {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMostPixelsPerCssPixel = 2.0;

// Browsers start an AudioContext suspended and let a page resume it only inside a gesture.
// touchstart is not one on phones (touchend is), so the contexts of emscripten's OpenAL are
// resumed on every touchend, click and key until they run.
EM_JS(void, sky_resume_sound_on_gestures, (), {
  var resume = function() {
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state === "suspended") c.audioCtx.resume();
    }
  };
  ["touchend", "click", "keydown"].forEach(function(name) {
    document.addEventListener(name, resume, true);
  });
});

// Where the canvas's top left is in the page's viewport, for events heard on the whole window.
EM_JS(double, sky_canvas_left, (), { return document.querySelector("#canvas").getBoundingClientRect().left; });
EM_JS(double, sky_canvas_top, (), { return document.querySelector("#canvas").getBoundingClientRect().top; });

// Where the page is not a secure context (plain http away from localhost) the clipboard API is
// missing; a selected text area and the copy command still work there.
EM_JS(void, sky_copy_text, (const char* utf8), {
  var text = UTF8ToString(utf8);
  var fallback = function() {
    var area = document.createElement("textarea");
    area.value = text;
    area.setAttribute("readonly", "");
    area.style.position = "fixed";
    area.style.opacity = "0";
    document.body.appendChild(area);
    area.select();
    try { document.execCommand("copy"); } catch (e) { console.warn("skyguard: cannot copy to the clipboard: " + e); }
    document.body.removeChild(area);
  };
  if (navigator.clipboard && navigator.clipboard.writeText)
    navigator.clipboard.writeText(text).catch(fallback);
  else
    fallback();
});

// A new tab with no way back to this page (no opener, no referrer).
EM_JS(void, sky_open_tab, (const char* utf8), { window.open(UTF8ToString(utf8), "_blank", "noopener,noreferrer"); });

// The share sheet; 0 when the browser has none. A share that fails for another reason than
// the player closing the sheet goes to the clipboard instead.
EM_JS(int, sky_share, (const char* subject, const char* text), {
  if (!navigator.share) return 0;
  var data = {title: UTF8ToString(subject), text: UTF8ToString(text)};
  navigator.share(data).catch(function(e) {
    if (e && e.name === "AbortError") return;
    console.warn("skyguard: the share sheet failed (" + e + "), copying to the clipboard");
    var both = data.title && data.text ? data.title + "\n" + data.text : data.title || data.text;
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(both);
  });
  return 1;
});

WebWindow& windowOf(void* user) { return *static_cast<WebWindow*>(user); }

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  WebWindow& w = windowOf(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    InputEvent out;
    out.kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? InputEvent::Kind::FingerDown
               : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? InputEvent::Kind::FingerMove
                                                    : InputEvent::Kind::FingerUp;
    out.finger = static_cast<std::int64_t>(t.identifier);
    out.position = w.toPixels(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    // A cancelled touch (the system took it over) lifts off the canvas: it clicks nothing.
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) out.position = {-1.0f, -1.0f};
    w.queue(std::move(out));
  }
  return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  WebWindow& w = windowOf(user);
  InputEvent out;
  // The left button is the mouse's finger; the right one turns the camera.
  const bool left = e->button == 0;
  out.finger = left ? InputEvent::kMouseFinger : InputEvent::kMouseTurnFinger;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (!left && e->button != 2) return EM_FALSE;
      (left ? w.mouseDown : w.turnDown) = true;
      out.kind = InputEvent::Kind::FingerDown;
      out.position = w.toPixels(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
      break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (!w.mouseDown && !w.turnDown) return EM_FALSE;
      out.kind = InputEvent::Kind::FingerMove;
      out.position = w.toPixels(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
      if (w.mouseDown && w.turnDown) {
        InputEvent turn = out;
        turn.finger = InputEvent::kMouseTurnFinger;
        w.queue(std::move(turn));
      }
      out.finger = w.mouseDown ? InputEvent::kMouseFinger : InputEvent::kMouseTurnFinger;
      break;
    default:  // the button lifted anywhere in the page
      if (!(left ? w.mouseDown : (e->button == 2 && w.turnDown))) return EM_FALSE;
      (left ? w.mouseDown : w.turnDown) = false;
      out.kind = InputEvent::Kind::FingerUp;
      out.position = w.toPixels(static_cast<double>(e->clientX) - sky_canvas_left(),
                                static_cast<double>(e->clientY) - sky_canvas_top());
      break;
  }
  w.queue(std::move(out));
  return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  const std::string name = browserKeyName(e->key, e->code, static_cast<int>(e->location));
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  // The browser keeps its own shortcuts: reload, full screen, developer tools, anything with
  // Ctrl or Cmd. A key let go always counts, so none stays held.
  if (down && (e->ctrlKey || e->metaKey || name == "F5" || name == "F11" || name == "F12")) return EM_FALSE;
  if (!e->repeat) windowOf(user).key(name, down);
  return EM_TRUE;  // no scrolling by Space or the arrows, no focus moved by Tab
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
  windowOf(user).letGoOfAll();
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  if (e->hidden) {
    InputEvent out;
    out.kind = InputEvent::Kind::FocusLost;
    windowOf(user).queue(std::move(out));
  }
  return EM_FALSE;
}

}  // namespace

std::unique_ptr<Window> openWindow(const WindowSettings&) { return std::make_unique<WebWindow>(); }

WebWindow::WebWindow() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_TRUE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  context_ = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context_ <= 0)
    throw WindowError("window: this browser gives the page no WebGL2 context (WebGL2 is off or not supported here)");
  emscripten_webgl_make_context_current(context_);
  fitCanvas();

  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onBlur);
}

WebWindow::~WebWindow() {
  emscripten_html5_remove_all_event_listeners();
  emscripten_webgl_destroy_context(context_);
}

bool WebWindow::fitCanvas() {
  double cssW = 0.0, cssH = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  // Drawn at two device pixels to a CSS pixel at most: a phone at three fills 2.25 times the
  // pixels for detail the eye hardly sees at arm's length, and every pixel pays for the sun's
  // shadow and the surfaces; the page scales the canvas up to its CSS size.
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMostPixelsPerCssPixel);
  const glm::vec2 css(static_cast<float>(std::max(cssW, 1.0)), static_cast<float>(std::max(cssH, 1.0)));
  const glm::ivec2 pixels(std::max(1, static_cast<int>(std::lround(cssW * ratio))),
                          std::max(1, static_cast<int>(std::lround(cssH * ratio))));
  if (pixels == size_ && css == cssSize_) return false;
  cssSize_ = css;
  if (pixels != size_) {
    size_ = pixels;
    emscripten_set_canvas_element_size(kCanvas, size_.x, size_.y);
  }
  return true;
}

void WebWindow::key(const std::string& name, bool down) {
  if (down ? !keysDown_.insert(name).second : keysDown_.erase(name) == 0) return;  // no change
  InputEvent out;
  out.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  out.name = name;
  queue(std::move(out));
}

void WebWindow::letGoOfAll() {
  const std::set<std::string> held = keysDown_;
  for (const std::string& name : held) key(name, false);
  for (auto [down, finger] : {std::pair{&mouseDown, InputEvent::kMouseFinger},
                               std::pair{&turnDown, InputEvent::kMouseTurnFinger}}) {
    if (!*down) continue;
    *down = false;
    InputEvent up;
    up.kind = InputEvent::Kind::FingerUp;
    up.finger = finger;
    up.position = {-1.0f, -1.0f};
    queue(std::move(up));
  }
}

glm::vec2 WebWindow::toPixels(double cssX, double cssY) const {
  return glm::vec2(static_cast<float>(cssX), static_cast<float>(cssY)) * glm::vec2(size_) / cssSize_;
}

void WebWindow::poll(std::vector<InputEvent>& events) {
  // The page's layout may have changed since the last frame (a resize, the phone turned, a zoom).
  if (fitCanvas()) {
    InputEvent resized;
    resized.kind = InputEvent::Kind::Resized;
    events.push_back(resized);
  }
  for (InputEvent& e : pending_) events.push_back(std::move(e));
  pending_.clear();
}

double WebWindow::seconds() const { return emscripten_get_now() / 1000.0; }

std::unique_ptr<AudioOutput> WebWindow::openAudio(Log& log) {
  auto out = OpenAlOutput::open(log);
  if (out) sky_resume_sound_on_gestures();
  return out;
}

void WebWindow::setClipboard(const std::string& text) { sky_copy_text(text.c_str()); }

void WebWindow::openAddress(const std::string& address) { sky_open_tab(address.c_str()); }

bool WebWindow::share(const std::string& subject, const std::string& text) {
  return sky_share(subject.c_str(), text.c_str()) != 0;
}

}  // namespace sky
