#pragma once

// Small skeletons shared by the skeleton tests. The atlas page is 64 x 64:
//   body  16 x 8 at (0, 0)
//   hand  8 x 16, stored turned (covers 16 x 8 at (16, 0))
//   glow  trimmed: 10 x 10 packed at (0, 16), 20 x 20 untrimmed, offset (4, 6)
namespace fixtures {

inline const char* kAtlas = R"(
rig.png
size: 64,64
format: RGBA8888
filter: Nearest,Nearest
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 16, 8
  orig: 16, 8
  offset: 0, 0
  index: -1
hand
  rotate: true
  xy: 16, 0
  size: 8, 16
  orig: 8, 16
  offset: 0, 0
  index: -1
glow
  rotate: false
  xy: 0, 16
  size: 10, 10
  orig: 20, 20
  offset: 4, 6
  index: -1
)";

// root at (100, 50); arm at (10, 0) turned 30; hand at the arm's tip turned -60.
// "swing" turns the arm by +60 over 1 s (linear); "blink" switches the hand slot's attachment;
// "fade" moves the body slot's colour.
inline const char* kSkeleton = R"({
  "skeleton": { "spine": "3.8.99", "width": 64, "height": 64 },
  "bones": [
    { "name": "root", "x": 100, "y": 50 },
    { "name": "arm", "parent": "root", "length": 50, "x": 10, "rotation": 30 },
    { "name": "hand", "parent": "arm", "x": 50, "rotation": -60 }
  ],
  "slots": [
    { "name": "body", "bone": "root", "attachment": "body" },
    { "name": "hand", "bone": "hand", "attachment": "hand", "color": "ff8000ff" },
    { "name": "glow", "bone": "root" }
  ],
  "skins": [
    { "name": "default", "attachments": {
      "body": { "body": { "width": 16, "height": 8 } },
      "hand": { "hand": { "x": 4, "width": 8, "height": 16 },
                "fist": { "path": "body", "width": 16, "height": 8 } },
      "glow": { "glow": { "width": 20, "height": 20 } }
    } },
    { "name": "gold", "attachments": {
      "body": { "body": { "path": "glow", "width": 20, "height": 20 } }
    } }
  ],
  "animations": {
    "swing": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 60 } ] } } },
    "blink": { "slots": { "hand": { "attachment": [
      { "time": 0, "name": "hand" }, { "time": 0.25, "name": "fist" }, { "time": 0.5, "name": null },
      { "time": 0.75, "name": "hand" } ] } } },
    "fade": { "slots": { "body": { "color": [
      { "time": 0, "color": "ffffffff" }, { "time": 2, "color": "00000000" } ] } } },
    "hop": { "bones": { "root": { "translate": [ { "time": 0 }, { "time": 0.4, "x": 0, "y": 20 } ] } } }
  }
})";

} // namespace fixtures
