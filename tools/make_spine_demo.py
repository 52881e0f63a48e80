#!/usr/bin/env python3
"""Writes the demo skeleton resources/spine/demo_rig.{json,atlas,png}: a small figure with a body, a waving
arm stored turned in the atlas, blinking eyes (a trimmed region) and a gold skin.

Run from the repository root: tools/make_spine_demo.py. Needs only the Python standard library.
"""
import json
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "spine")
W = H = 64


def png(pixels, width, height):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


page = [0] * (W * H * 4)


def put(x, y, rgba):
    i = (y * W + x) * 4
    page[i:i + 4] = rgba


def picture(w, h, paint):
    """paint(x, y) -> rgba for each pixel of a w x h picture (y down)."""
    return [[paint(x, y) for x in range(w)] for y in range(h)]


def blit(pic, px, py, turned=False):
    h = len(pic)
    w = len(pic[0])
    for y in range(h):
        for x in range(w):
            if turned:
                # Stored turned 90 degrees counter-clockwise: (x, y) -> (y, w - 1 - x).
                put(px + y, py + (w - 1 - x), pic[y][x])
            else:
                put(px + x, py + y, pic[y][x])


def bordered(fill, edge):
    return lambda w, h: lambda x, y: edge if x < 2 or y < 2 or x >= w - 2 or y >= h - 2 else fill


body = picture(24, 24, bordered((240, 140, 40, 255), (150, 70, 20, 255))(24, 24))
gold = picture(24, 24, bordered((250, 210, 60, 255), (170, 120, 10, 255))(24, 24))
# The arm is lighter towards its tip (the top of the picture), so a wrong turn shows.
arm = picture(8, 24, lambda x, y: (60, 120, 230, 255) if y >= 6 else (170, 210, 255, 255))
eye_open = picture(6, 6, lambda x, y: (20, 20, 20, 255) if 2 <= x <= 3 and 2 <= y <= 3 else (255, 255, 255, 255))
eye_closed = picture(6, 2, lambda x, y: (20, 20, 20, 255))

blit(body, 0, 0)
blit(arm, 24, 0, turned=True)
blit(eye_open, 0, 26)
blit(eye_closed, 8, 26)
blit(gold, 32, 10)

atlas = """
demo_rig.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 24, 24
  orig: 24, 24
  offset: 0, 0
  index: -1
arm
  rotate: true
  xy: 24, 0
  size: 8, 24
  orig: 8, 24
  offset: 0, 0
  index: -1
eye_open
  rotate: false
  xy: 0, 26
  size: 6, 6
  orig: 6, 6
  offset: 0, 0
  index: -1
eye_closed
  rotate: false
  xy: 8, 26
  size: 6, 2
  orig: 6, 6
  offset: 0, 2
  index: -1
body_gold
  rotate: false
  xy: 32, 10
  size: 24, 24
  orig: 24, 24
  offset: 0, 0
  index: -1
"""

skeleton = {
    "skeleton": {"spine": "3.8.99", "width": 48, "height": 64, "images": "./"},
    "bones": [
        {"name": "root"},
        {"name": "body", "parent": "root", "y": 16},
        {"name": "arm", "parent": "body", "length": 24, "x": 10, "y": 4, "rotation": 20},
        {"name": "eye", "parent": "body", "x": -4, "y": 4},
    ],
    "slots": [
        {"name": "arm", "bone": "arm", "attachment": "arm"},
        {"name": "body", "bone": "body", "attachment": "body"},
        {"name": "eye", "bone": "eye", "attachment": "eye"},
    ],
    "skins": [
        {"name": "default", "attachments": {
            "arm": {"arm": {"x": 12, "rotation": -90, "width": 8, "height": 24}},
            "body": {"body": {"width": 24, "height": 24}},
            "eye": {"eye": {"path": "eye_open", "width": 6, "height": 6},
                    "eye_closed": {"width": 6, "height": 6}},
        }},
        {"name": "gold", "attachments": {
            "body": {"body": {"path": "body_gold", "width": 24, "height": 24}},
        }},
    ],
    "animations": {
        "idle": {"bones": {"body": {"scale": [
            {"time": 0, "curve": [0.25, 0, 0.75, 1]},
            {"time": 0.5, "x": 1.06, "y": 0.94, "curve": [0.25, 0, 0.75, 1]},
            {"time": 1},
        ]}}},
        "wave": {"bones": {"arm": {"rotate": [
            {"time": 0, "angle": 0}, {"time": 0.25, "angle": 40}, {"time": 0.5, "angle": 0},
            {"time": 0.75, "angle": 40}, {"time": 1, "angle": 0},
        ]}}},
        "blink": {"slots": {"eye": {"attachment": [
            {"time": 0, "name": "eye"}, {"time": 0.1, "name": "eye_closed"}, {"time": 0.2, "name": "eye"},
            {"time": 1, "name": "eye"},
        ]}}},
        "animation": {
            "bones": {"body": {"translate": [
                {"time": 0}, {"time": 0.3, "y": 20, "curve": "stepped"}, {"time": 0.45, "y": 20}, {"time": 0.6},
            ]}},
            "slots": {"body": {"color": [
                {"time": 0, "color": "ffffffff"}, {"time": 0.3, "color": "ffe0a0ff"}, {"time": 0.6, "color": "ffffffff"},
            ]}},
        },
    },
}

os.makedirs(OUT, exist_ok=True)
with open(os.path.join(OUT, "demo_rig.png"), "wb") as f:
    f.write(png(page, W, H))
with open(os.path.join(OUT, "demo_rig.atlas"), "w") as f:
    f.write(atlas)
with open(os.path.join(OUT, "demo_rig.json"), "w") as f:
    json.dump(skeleton, f, indent=1)
    f.write("\n")
