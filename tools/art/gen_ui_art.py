#!/usr/bin/env python3
"""Generates the shared interface art: pieces that several screens place.

Run from anywhere: python3 tools/art/gen_ui_art.py
Writes assets/art/_ui.json, then checks the whole art folder as gen_art.py does.

RingsCounterMC: the ring balance. A gold ring badge on the left, the balance in
`ringsAmount` to its right, over `background`, a pill that glints while the count runs
(it plays from frame 1 and stops back on its resting frame 1 after one glint).
The counter's origin is the centre of the pill, 220 x 64 units.
"""

import sys

from artlib import (ART, LOOPS, INK, WHITE, circle, clip, ellipse, generate, inked, key, lin, line, path, rrect, shape,
                    text)

GOLD, GOLD_D, GOLD_L = "#ffd23f", "#e08a10", "#fff1a6"
PILL_W, PILL_H = 220, 64


def ring_badge():
    # A thick gold ring with a highlight, the currency's one icon.
    return shape("ui_ringBadge", [
        path(circle(0, 4, 34), "#00000055"),
        inked(circle(0, 0, 34), lin(0, -34, 0, 34, (0, GOLD_L), (0.5, GOLD), (1, GOLD_D)), 5),
        inked(circle(0, 0, 17), "#7a3f0c", 4),
        path(ellipse(-12, -20, 12, 6), "#ffffffaa"),
        line("M 18 -14 Q 26 -2 20 12", 3, "#fff7cc"),
    ])


def pill(sid, top, bottom, glint=None):
    x, y = -PILL_W / 2, -PILL_H / 2
    paths = [
        path(rrect(x, y + 6, PILL_W, PILL_H, PILL_H / 2), "#00000066"),
        inked(rrect(x, y, PILL_W, PILL_H, PILL_H / 2), lin(0, y, 0, y + PILL_H, (0, top), (1, bottom)), 5),
        path(rrect(x + 40, y + 7, PILL_W - 70, 12, 6), "#ffffff40"),
    ]
    if glint is not None:
        gx = x + 40 + glint * (PILL_W - 60)
        paths.append(path("M %g %g L %g %g L %g %g L %g %g Z" % (gx - 14, y + 6, gx + 2, y + 6, gx - 10, y + PILL_H - 6,
                                                                gx - 26, y + PILL_H - 6), "#ffffff66"))
    return shape(sid, paths)


def symbols():
    syms = [ring_badge(), pill("ui_ringPill", "#4a3566", "#24182e")]
    glints = []
    for i, t in enumerate((0.0, 0.25, 0.5, 0.75, 1.0)):
        glints.append(pill("ui_ringPillGlint%d" % i, "#6a4c92", "#3a2752", t))
    syms += glints
    # Frame 1 rests; frames 2..11 glint across once and return to rest.
    keys = [key(1, "ui_ringPill")]
    for i, g in enumerate(glints):
        keys.append(key(2 + 2 * i, g["id"]))
    keys.append(key(12, "ui_ringPill"))
    syms.append(clip("RingsCounterBgMC", 12, [("pill", keys)], stops=[1]))
    syms.append(text("ui_ringsAmount", "3500", 34, WHITE, INK, 7, width=140, height=52, align="right"))
    syms.append(clip("RingsCounterMC", 1, [
        ("background", [key(1, "RingsCounterBgMC", "background")]),
        ("amount", [key(1, "ui_ringsAmount", "ringsAmount", x=-62, y=-26)]),
        ("badge", [key(1, "ui_ringBadge", "badge", x=-PILL_W / 2 + 4, y=0)]),
    ], kind="sprite"))
    return syms


def main():
    return generate("gen_ui_art", ART, LOOPS, {"_ui.json": symbols()})


if __name__ == "__main__":
    sys.exit(main())
