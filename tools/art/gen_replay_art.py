#!/usr/bin/env python3
"""Generates the art of replays: the end-of-match button and the bar over a replay.

Run from anywhere: python3 tools/art/gen_replay_art.py
Writes assets/art/_replay.json, then checks the whole art folder as gen_art.py does.

ButtonReplayMC: the third end-of-match button, drawn as REMATCH and MENU are; code
fills its `label`.
ReplayBarMC: laid on the design canvas (864 x 486, origin at the centre) over a match
played again, under the names: `badge` (the REPLAY tag, code fills `badge.label`) and the
round button `shareBT` in the bottom left corner, and in the bottom right one the round
buttons `pauseBT` (frames "pause" and "play"), `speedBT` ("x1", "x2"), `skipBT` and
`backBT`; the text `message` over the middle for what the player must be told (a refused
file, the end of the recording). The bottom corners are the match's quiet parts: the
combo counters pop up beside the thumbs' heads and the pause button sits at the top,
and only the touch hints, of no use in a replay, lie under the bar; the round ribbon at
the bottom centre stays clear.
"""

import math
import re
import sys

from artlib import ART, LOOPS, INK, WHITE, circle, clip, generate, inked, key, lin, line, path, poly, rrect, shape, text

CREAM = "#fff3dc"
RED, RED_D = "#ee3b2e", "#a51f16"
PLUM_D = "#24182e"
BAR_Y = 196
BADGE_X = -338
BUTTON_R = 30
# Clear of the round ribbon (x -150 to 150) and within the canvas (x -432 to 432).
BUTTON_XS = {"shareBT": -208, "pauseBT": 198, "speedBT": 263, "skipBT": 328, "backBT": 393}


def caption(tid, s, size, width, height, color=WHITE, outline_width=None):
    ow = outline_width if outline_width is not None else max(4, size * 0.16)
    return text(tid, s, size, color, INK, ow, width, height, "center")


def end_button():
    p = [path(rrect(-104, -26, 208, 62, 30), "#00000055"),
         inked(rrect(-104, -32, 208, 62, 30), lin(0, -32, 0, 30, (0, "#ff8a7a"), (1, RED_D)), 5),
         path(rrect(-92, -26, 184, 14, 7), "#ffffff55"),
         inked(circle(-70, -1, 22), CREAM, 4),
         inked(poly([(-78, -13), (-78, 11), (-58, -1)]), RED, 3)]
    return [shape("rp_bt_replay", p), caption("rp_bt_replay_text", "REPLAY", 28, 140, 40),
            clip("ButtonReplayMC", 1, [("button", [key(1, "rp_bt_replay")]),
                                       ("caption", [key(1, "rp_bt_replay_text", "label", x=-48, y=-21)])],
                 kind="sprite")]


def round_face(sid, icon, top="#72d2ff", bottom="#2356d4"):
    # The icons are drawn for a face of 36 and scaled with it.
    k = BUTTON_R / 36
    scaled = [dict(p, d=scale_path(p["d"], k), **({"width": p["width"] * k} if "width" in p else {})) for p in icon]
    return shape(sid, [path(circle(0, 4, BUTTON_R), "#00000055"),
                       inked(circle(0, 0, BUTTON_R), lin(0, -BUTTON_R, 0, BUTTON_R, (0, top), (1, bottom)), 4.5),
                       path(rrect(-17, -25, 34, 8, 4), "#ffffff55")] + scaled)


def scale_path(d, k):
    return re.sub(r"-?\d+(?:\.\d+)?", lambda m: "%g" % round(float(m.group()) * k, 2), d)


def icon_pause():
    return [inked(rrect(-15, -16, 10, 32, 3), WHITE, 3), inked(rrect(5, -16, 10, 32, 3), WHITE, 3)]


def icon_play(dx=0):
    return [inked(poly([(-10 + dx, -17), (-10 + dx, 17), (17 + dx, 0)]), WHITE, 3.5)]


def icon_skip():
    return [inked(poly([(-19, -15), (-19, 15), (2, 0)]), WHITE, 3),
            inked(poly([(-3, -15), (-3, 15), (18, 0)]), WHITE, 3),
            inked(rrect(17, -15, 6, 30, 2), WHITE, 2.5)]


def icon_back():
    arc = [(4 + 13 * math.cos(math.radians(a)), 2 + 13 * math.sin(math.radians(a))) for a in range(-90, 135, 15)]
    d = "M " + " L ".join("%g %g" % p for p in arc)
    return [line(d, 9), line(d, 4.5, WHITE),
            inked(poly([(4, -22), (-12, -11), (4, 0)]), WHITE, 3)]


def icon_share():
    return [line("M -9 0 L 9 -10 M -9 0 L 9 10", 9), line("M -9 0 L 9 -10 M -9 0 L 9 10", 4, WHITE),
            inked(circle(-10, 0, 7), WHITE, 3), inked(circle(10, -11, 7), WHITE, 3), inked(circle(10, 11, 7), WHITE, 3)]


def speed_text(tid, s):
    return caption(tid, s, 22, 52, 32)


def bar_symbols():
    syms = []
    syms.append(round_face("rp_pauseFace", icon_pause()))
    syms.append(round_face("rp_playFace", icon_play(), "#8af09a", "#1f8a43"))
    syms.append(clip("rp_pauseBT", 2, [("face", [key(1, "rp_pauseFace"), key(2, "rp_playFace")])],
                     labels={"pause": 1, "play": 2}, stops=[1, 2]))
    syms.append(round_face("rp_speedFace", []))
    syms.append(round_face("rp_speedFaceOn", [], "#ffd23f", "#e08a10"))
    syms.append(speed_text("rp_x1", "x1"))
    syms.append(speed_text("rp_x2", "x2"))
    syms.append(clip("rp_speedBT", 2, [("face", [key(1, "rp_speedFace"), key(2, "rp_speedFaceOn")]),
                                       ("caption", [key(1, "rp_x1", x=-26, y=-16), key(2, "rp_x2", x=-26, y=-16)])],
                     labels={"x1": 1, "x2": 2}, stops=[1, 2]))
    syms.append(round_face("rp_skipBT", icon_skip()))
    syms.append(round_face("rp_shareBT", icon_share(), "#b58cff", "#6b3fc0"))
    syms.append(round_face("rp_backBT", icon_back(), "#ffb347", "#e8501f"))
    w, h = 156, 44
    syms.append(shape("rp_badgeBg", [
        path(rrect(-w / 2 + 4, -h / 2 + 5, w, h, h / 2), "#00000055"),
        inked(rrect(-w / 2, -h / 2, w, h, h / 2), lin(0, -h / 2, 0, h / 2, (0, "#ff6b5e"), (1, RED_D)), 4),
        inked(circle(-w / 2 + 22, 0, 9), WHITE, 3),
    ]))
    syms.append(caption("rp_badgeText", "REPLAY", 24, 110, 34))
    syms.append(clip("rp_badge", 1, [("bg", [key(1, "rp_badgeBg")]),
                                     ("label", [key(1, "rp_badgeText", "label", x=-42, y=-17)])], kind="sprite"))
    syms.append(caption("rp_message", "", 24, 640, 70, WHITE))
    syms[-1]["multiline"] = True
    layers = [("badge", [key(1, "rp_badge", "badge", x=BADGE_X, y=BAR_Y)]),
              ("message", [key(1, "rp_message", "message", x=-320, y=60)])]
    for name, x in BUTTON_XS.items():
        layers.append((name, [key(1, "rp_" + name, name, x=x, y=BAR_Y)]))
    syms.append(clip("ReplayBarMC", 1, layers, kind="sprite"))
    return syms


def symbols():
    return end_button() + bar_symbols()


def main():
    return generate("gen_replay_art", ART, LOOPS, {"_replay.json": symbols()})


if __name__ == "__main__":
    sys.exit(main())
