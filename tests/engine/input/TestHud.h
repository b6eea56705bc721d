#pragma once
// The input tests' HUD, scene "Test" on the headless 1920 x 1080 screen: the camera's turn pad
// "Turn" under all of it (axes CameraX and CameraY), a button "Go" (200 x 200 around 480,540,
// bound to Space and to the controller's "a") that logs its calls, a joystick "Stick" (300 x 300
// around 1440,540, reach 150, axes H and V, the controller's left stick) and a panel (400 x 200
// around 960,972) in front of two buttons, "Hidden" with no key and "Keyed" bound to K.
#include "tests/engine/scene/ContentFiles.h"

namespace sky::test {

inline void writeTestHud(const ContentFiles& files) {
  files.write("scenes/Test.json", R"({"objects": [
      {"name": "Log", "components": [{"type": "FieldSample"}]},
      {"name": "HUD", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1920, 1080]}}], "children": [
        {"name": "Turn", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
          {"type": "TurnPad"}]},
        {"name": "Go", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [0.25, 0.5], "anchorMax": [0.25, 0.5], "size": [200, 200]}},
          {"type": "Image"},
          {"type": "Button", "fields": {
            "onPress": [{"target": "/Log", "component": "FieldSample", "handler": "say", "arg": "press"}],
            "onRelease": [{"target": "/Log", "component": "FieldSample", "handler": "say", "arg": "release"}],
            "onClick": [{"target": "/Log", "component": "FieldSample", "handler": "say", "arg": "click"}]}},
          {"type": "KeyBinding", "fields": {"key": "Space", "padButton": "a"}}]},
        {"name": "Stick", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [0.75, 0.5], "anchorMax": [0.75, 0.5], "size": [300, 300]}},
          {"type": "Joystick", "fields": {"horizontalAxis": "H", "verticalAxis": "V", "deadZone": 0.2}}]},
        {"name": "Hidden", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [0.5, 0.1], "anchorMax": [0.5, 0.1], "size": [200, 100]}},
          {"type": "Button", "fields": {
            "onClick": [{"target": "/Log", "component": "FieldSample", "handler": "say", "arg": "hidden click"}]}}]},
        {"name": "Keyed", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [0.45, 0.1], "anchorMax": [0.45, 0.1], "size": [50, 50]}},
          {"type": "Button", "fields": {
            "onClick": [{"target": "/Log", "component": "FieldSample", "handler": "say", "arg": "keyed click"}]}},
          {"type": "KeyBinding", "fields": {"key": "K"}}]},
        {"name": "Panel", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [0.5, 0.1], "anchorMax": [0.5, 0.1], "size": [400, 200]}},
          {"type": "Image", "fields": {"colour": [0, 0, 0, 0.8]}}]}
      ]}
    ]})");
}

}  // namespace sky::test
