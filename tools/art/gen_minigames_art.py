#!/usr/bin/env python3
"""Generates the art of the two mini-games: the flapping game on a phone and the pen challenge.

Run from anywhere: python3 tools/art/gen_minigames_art.py
Writes assets/art/_minigames.json, then checks the whole art folder as gen_art.py does.

Flapping game. FlappyLevelMC holds the backdrop `fondo`, two touch halves, the hand `mano`
(arm `brazoIzq`, phone `phone` with its game area `phone.pantalla`, thumb `dedoIzq`) and
the buttons `btHome`, `btRestart`, `btScores`. The hand's origin is at its bottom edge.
The mini screen (MiniFlappyMC) is MINI_W x MINI_H units around its centre, y down; its
`fondo` measures exactly that, and it carries the score text `score`, the ring counter
`ringsCounter`, the signs `gameOver` and `newBest`. The ground line of the bird is y 155.
PipesMC is one tube pair: halves `left` and `right`, each with tubes `tubeTop` (drawn up
from its origin) and `tubeBottom` (drawn down), 100 units long at scale 1, and caps
`capTop`, `capBottom`. The sizes keep a pipe gone from the left edge before the next one
reaches the bird: 240 >= pipe width + MINI_W / 4 + half the bird's width.

Pen challenge. FastTappingMC holds `fondo`, two touch halves, the hand `mano` (pen click
clip `click`, arm `brazoIzq`, thumb `dedoIzq`), the table `mesa` (texts `labelBest`,
`labelYour`, values `bestTime`, `yourTime`, and the pen rack `lapiceros` with pens
`pen1`..`pen5`), the HUD `hud` (pen `hud.pen`, the bar widget `hud.barra` of the match),
the hit counter `HitCount` of the match, the new-record clip `newRecord` (text `label`)
and the three buttons. Pen bodies (PenBodyMC) have one frame per pen.
"""

import math
import sys

from artlib import (ART, LOOPS, INK, WHITE, circle, clip, ellipse, generate, inked, key, lin, line, mix, path, poly,
                    rad, rect, rrect, shape, smooth, star_pts, text)

MINI_W, MINI_H = 560, 410
GROUND = 166          # top of the grass; the bird rests on its ground line above it
TUBE_W, CAP_W, CAP_H = 60, 74, 28
GAP = 65              # half the gap between the caps
TUBE_LEN = 100

GOLD, GOLD_D, GOLD_L = "#ffd23f", "#e08a10", "#fff1a6"
CREAM = "#fff3dc"
GREEN, GREEN_D, GREEN_L = "#5cc24a", "#2f8a32", "#a6ec6a"
# The tubes are glossy candy-pink glass, the bird a sky-blue chick: the game's own look.
TUBE, TUBE_D, TUBE_L = "#e05fc0", "#8a2a78", "#ffb3ea"
PLUM, PLUM_D = "#3b2a4a", "#24182e"
RED, RED_D = "#ee3b2e", "#a51f16"
SKY_T, SKY_B = "#5ec4ff", "#cdf1ff"
PENS = [("#2f8fff", "#1a4aa8"), ("#ee3b2e", "#a51f16"), ("#3fc46a", "#1f8a43"), ("#a47ad6", "#5b3fa6"),
        (GOLD, GOLD_D)]


def label(tid, s, size, color=WHITE, width=None, height=None, align="center", outline=INK):
    w = width if width is not None else max(40, len(s) * size * 0.62 + size)
    h = height if height is not None else size * 1.45
    return text(tid, s, size, color, outline, max(4, size * 0.16), w, h, align)


def cloud(cx, cy, s):
    bumps = [(-30, 6, 22), (-8, -8, 28), (20, -2, 24), (38, 8, 16), (4, 10, 22)]
    return [path(circle(cx + dx * s, cy + dy * s, r * s), "#ffffffd0") for dx, dy, r in bumps]


# ---------------------------------------------------------------- buttons

def button_symbols():
    syms = []
    icons = {
        "Home": [inked(poly([(-18, 0), (0, -17), (18, 0)]), RED, 3.5), inked(rect(-12, -1, 24, 17), CREAM, 3.5),
                 path(rect(-4, 6, 8, 10), INK)],
        "Restart": [line(smooth([(12 * math.cos(math.radians(a)), 12 * math.sin(math.radians(a)))
                                 for a in range(-60, 235, 15)], closed=False), 6),
                    path(poly([(6, -20), (19, -11), (5, -4)]), INK)],
        "Scores": [inked("M -14 -16 L 14 -16 L 12 0 Q 0 10 -12 0 Z", GOLD, 3.5),
                   inked(rect(-4, 5, 8, 8), GOLD_D, 3), inked(rrect(-12, 12, 24, 7, 2), GOLD_D, 3),
                   line("M -14 -12 Q -24 -10 -12 -1", 3), line("M 14 -12 Q 24 -10 12 -1", 3)],
    }
    for name, icon in icons.items():
        syms.append(shape("mg_bt%s" % name, [
            path(circle(0, 5, 34), "#00000055"),
            inked(circle(0, 0, 33), lin(0, -33, 0, 33, (0, "#ffb347"), (1, "#e8501f")), 5),
            path(ellipse(-6, -18, 18, 7), "#ffffff55"),
            path(circle(0, 0, 23), CREAM),
        ] + icon))
    return syms


def button_layers(x, ys):
    return [("bt%s" % n, [key(1, "mg_bt%s" % n, "bt%s" % n, x=x, y=y)]) for n, y in zip(("Home", "Restart", "Scores"), ys)]


def touch_symbols():
    return [shape("mg_touchLeft", [path(rect(-1400, -700, 1400, 1400), "#ff7a1f")]),
            shape("mg_touchRight", [path(rect(0, -700, 1400, 1400), "#2f8fff")])]


TOUCH_LAYERS = [("touchLeftA", [key(1, "mg_touchLeft", "touchLeftA", alpha=0)]),
                ("touchRightA", [key(1, "mg_touchRight", "touchRightA", alpha=0)])]


# ---------------------------------------------------------------- the mini screen

def mini_symbols():
    x0, y0 = -MINI_W / 2, -MINI_H / 2
    # Rolling hills as arcs whose control points stay inside the screen, so that the
    # background measures exactly MINI_W x MINI_H.
    tops = [GROUND - 40 - 26 * math.sin(i * 1.3) ** 2 for i in range(9)]
    hills = "M %g %g L %g %g" % (x0, GROUND, x0, tops[0])
    for i in range(8):
        xa = x0 + i * MINI_W / 8
        hills += " Q %g %g %g %g" % (xa + MINI_W / 16, min(tops[i], tops[i + 1]) - 30, xa + MINI_W / 8, tops[i + 1])
    hills += " L %g %g Z" % (-x0, GROUND)
    bushes = [path(circle(x, GROUND + 2, r), "#47a83c") for x, r in ((-240, 22), (-200, 16), (-60, 26), (-28, 18),
                                                                       (110, 20), (150, 28), (240, 18))]
    bg = shape("mg_miniBg", [
        path(rect(x0, y0, MINI_W, MINI_H), lin(0, y0, 0, GROUND, (0, SKY_T), (1, SKY_B))),
        path(circle(170, -130, 34), "#fff6b0"),
        path(circle(170, -130, 48), "#fff6b040"),
    ] + cloud(-170, -120, 1.0) + cloud(60, -60, 0.7) + cloud(-30, -160, 0.55) + [
        path(hills, "#9be07a"),
    ] + bushes + [
        path(rect(x0, GROUND, MINI_W, y0 + MINI_H - GROUND), lin(0, GROUND, 0, -y0, (0, "#d9a05b"), (1, "#a8683a"))),
        path(rect(x0, GROUND, MINI_W, 12), GREEN),
        path(rect(x0, GROUND + 12, MINI_W, 3), INK),
        path(rect(x0, GROUND - 2, MINI_W, 3), INK),
    ] + [path(poly([(x, GROUND + 22), (x + 14, GROUND + 22), (x + 6, GROUND + 30), (x - 8, GROUND + 30)]), "#00000022")
         for x in range(int(x0) + 10, int(-x0) - 20, 44)])
    score = label("mg_score", "0", 64, width=220, height=84)
    over_sign = shape("mg_overSign", [
        path(rrect(-150, -34, 300, 80, 18), "#00000055"),
        inked(rrect(-150, -42, 300, 80, 18), lin(0, -42, 0, 38, (0, "#ff9a52"), (1, "#d8431c")), 5),
        path(rrect(-136, -34, 272, 14, 7), "#ffffff45"),
    ])
    over_text = label("mg_overText", "GAME OVER", 38, width=290, height=64)
    best_sign = shape("mg_bestSign", [
        inked(poly([(-150, -20), (-118, -20), (-118, 22), (-150, 22), (-138, 1)]), "#b8860b", 4),
        inked(poly([(150, -20), (118, -20), (118, 22), (150, 22), (138, 1)]), "#b8860b", 4),
        inked("M -126 -26 Q 0 -34 126 -26 L 126 18 Q 0 10 -126 18 Z", lin(0, -30, 0, 18, (0, GOLD_L), (1, GOLD)), 4.5),
    ] + [inked(poly(star_pts(x, -2, 10, 4.5)), WHITE, 2.5) for x in (-104, 104)])
    best_text = label("mg_bestText", "NEW BEST!", 26, color="#ff5a1f", width=230, height=40, outline=WHITE)
    syms = [bg, score, over_sign, over_text, best_sign, best_text]
    syms.append(clip("FlappyGameOverMC", 1, [("sign", [key(1, "mg_overSign")]),
                                             ("caption", [key(1, "mg_overText", "label", x=-145, y=-34)])], kind="sprite"))
    syms.append(clip("FlappyNewBestMC", 1, [("sign", [key(1, "mg_bestSign")]),
                                            ("caption", [key(1, "mg_bestText", "label", x=-115, y=-28)])], kind="sprite"))
    syms.append(clip("MiniFlappyMC", 1, [
        ("fondo", [key(1, "mg_miniBg", "fondo")]),
        ("score", [key(1, "mg_score", "score", x=-110, y=y0 + 8)]),
        ("ringsCounter", [key(1, "RingsCounterMC", "ringsCounter", y=88, sx=0.85, sy=0.85)]),
        ("gameOver", [key(1, "FlappyGameOverMC", "gameOver", y=0)]),
        ("newBest", [key(1, "FlappyNewBestMC", "newBest", y=-74)]),
    ], kind="sprite"))
    return syms


# ---------------------------------------------------------------- the bird

def bird_symbols():
    body = "M 16 -2 C 16 -12 6 -16 -3 -16 C -13 -16 -19 -8 -19 1 C -19 10 -11 15 -1 15 C 9 15 16 8 16 -2 Z"
    syms = [
        shape("mg_birdBody", [
            inked(body, lin(0, -16, 0, 15, (0, "#9fe4ff"), (1, "#2f8fff")), 3),
            path("M -14 6 C -10 12 0 14 8 10 C 2 12 -8 10 -14 6 Z", "#ffd6ec"),
            inked("M 10 1 L 19 3 L 10 8 Z", "#ff6a1f", 2.5),
        ]),
        shape("mg_birdEye", [inked(circle(7, -6, 5.5), WHITE, 2), path(circle(8.5, -6, 2.4), INK),
                             path(circle(9.2, -7, 0.9), WHITE)]),
        shape("mg_birdEyeOut", [inked(circle(7, -6, 5.5), WHITE, 2), line("M 4.5 -8.5 L 9.5 -3.5", 2),
                                line("M 9.5 -8.5 L 4.5 -3.5", 2)]),
        shape("mg_birdWing", [inked("M 0 0 C -4 -2 -14 -1 -15 4 C -14 9 -5 9 0 5 Z", "#ffd6ec", 2.5)]),
    ]
    # 1 rests; "flap" 2-9 beats the wing once and comes back to rest; 10 "gameover".
    wing = [key(1, "mg_birdWing", "wing", x=-3, y=1),
            key(2, "mg_birdWing", "wing", x=-3, y=0, rot=60, sy=-1, tween=True, ease="out"),
            key(4, "mg_birdWing", "wing", x=-3, y=1, rot=-25, tween=True, ease="inout"),
            key(6, "mg_birdWing", "wing", x=-3, y=0, rot=40, sy=-1, tween=True, ease="inout"),
            key(8, "mg_birdWing", "wing", x=-3, y=1, rot=-10, tween=True),
            key(9, "mg_birdWing", "wing", x=-3, y=1),
            key(10, "mg_birdWing", "wing", x=-3, y=2, rot=-40)]
    syms.append(clip("BirdMC", 10, [
        ("body", [key(1, "mg_birdBody", "body")]),
        ("eye", [key(1, "mg_birdEye", "eye"), key(10, "mg_birdEyeOut", "eye")]),
        ("wing", wing),
    ], labels={"flap": 2, "gameover": 10}, stops=[1, 9, 10]))
    return syms


# ---------------------------------------------------------------- the tubes

def pipe_symbols():
    syms = []
    for side, sgn in (("Left", -1), ("Right", 1)):
        # Each half runs one unit past the middle, so no seam shows where they meet.
        a, b = (-TUBE_W / 2, 1) if sgn < 0 else (-1, TUBE_W / 2)
        ca, cb = (-CAP_W / 2, 1) if sgn < 0 else (-1, CAP_W / 2)
        edge = -TUBE_W / 2 if sgn < 0 else TUBE_W / 2 - 4
        for end, y0 in (("Top", -TUBE_LEN), ("Bottom", 0)):
            paths = [path(rect(a, y0, b - a, TUBE_LEN), lin(-TUBE_W / 2, 0, TUBE_W / 2, 0, (0, TUBE_L), (0.45, TUBE),
                                                            (1, TUBE_D)))]
            paths += [path(rect(p_x, y0, w, TUBE_LEN), c) for p_x, w, c in (
                (-TUBE_W / 2 + 8, 9, "#ffffff55"), (TUBE_W / 2 - 16, 7, "#00000026")) if (p_x < 0) == (sgn < 0)]
            paths.append(path(rect(edge, y0, 4, TUBE_LEN), INK))
            syms.append(shape("mg_tube%s%s" % (end, side), paths))
        for end, y0 in (("Top", -CAP_H), ("Bottom", 0)):
            body = rect(ca, y0, cb - ca, CAP_H)
            paths = [path(body, lin(-CAP_W / 2, 0, CAP_W / 2, 0, (0, TUBE_L), (0.45, TUBE), (1, TUBE_D)))]
            paths += [path(rect(p_x, y0 + 4, w, CAP_H - 8), c) for p_x, w, c in (
                (-CAP_W / 2 + 9, 10, "#ffffff66"), (CAP_W / 2 - 18, 8, "#00000026")) if (p_x < 0) == (sgn < 0)]
            outer = -CAP_W / 2 if sgn < 0 else CAP_W / 2 - 4
            paths += [path(rect(ca, y0, cb - ca, 4), INK), path(rect(ca, y0 + CAP_H - 4, cb - ca, 4), INK),
                      path(rect(outer, y0, 4, CAP_H), INK)]
            syms.append(shape("mg_cap%s%s" % (end, side), paths))
        syms.append(clip("PipeHalf%sMC" % side, 1, [
            ("tubeTop", [key(1, "mg_tubeTop%s" % side, "tubeTop", y=-GAP - CAP_H)]),
            ("tubeBottom", [key(1, "mg_tubeBottom%s" % side, "tubeBottom", y=GAP + CAP_H)]),
            ("capTop", [key(1, "mg_capTop%s" % side, "capTop", y=-GAP)]),
            ("capBottom", [key(1, "mg_capBottom%s" % side, "capBottom", y=GAP)]),
        ], kind="sprite"))
    syms.append(clip("PipesMC", 1, [("left", [key(1, "PipeHalfLeftMC", "left")]),
                                    ("right", [key(1, "PipeHalfRightMC", "right")])], kind="sprite"))
    return syms


# ---------------------------------------------------------------- the hand and the phone

PHONE_W, PHONE_H = 580, 396
SCREEN_S = 0.8        # the mini screen in the phone


def phone_symbols():
    sw, sh = MINI_W * SCREEN_S, MINI_H * SCREEN_S
    w, h = PHONE_W, PHONE_H
    body = shape("mg_phoneBody", [
        path(rrect(-w / 2 + 8, -h / 2 + 14, w, h, 46), "#00000040"),
        inked(rrect(-w / 2, -h / 2, w, h, 46), lin(0, -h / 2, 0, h / 2, (0, "#4b4f63"), (1, "#23252f")), 6),
        path(rrect(-w / 2 + 10, -h / 2 + 8, w - 20, 16, 8), "#ffffff22"),
        path(rect(-sw / 2, -sh / 2, sw, sh), "#0d0f16"),
    ])
    # The front bezel hides the tube halves that stand over the screen's edges.
    ring = (rrect(-w / 2, -h / 2, w, h, 46) + " " + rect(-sw / 2, -sh / 2, sw, sh))
    bezel = shape("mg_phoneBezel", [
        {"d": ring, "fill": lin(0, -h / 2, 0, h / 2, (0, "#5a5f78"), (1, "#2b2d39")), "evenOdd": True},
        path(rrect(-w / 2, -h / 2, w, h, 46), None, INK, 6),
        path(rect(-sw / 2 - 3, -sh / 2 - 3, sw + 6, sh + 6), None, "#101218", 6),
        path(circle(w / 2 - 32, 0, 9), "#16171f"),
        path(circle(w / 2 - 34, -2, 3), "#5c8cff"),
        path(rrect(-w / 2 + 22, -40, 8, 80, 4), "#16171f"),
        path(rrect(-w / 2 + 14, -h / 2 + 6, w - 60, 10, 5), "#ffffff26"),
    ])
    area = clip("PhoneAreaMC", 1, [], kind="sprite")
    # 1 rests; "toca" 2-8: the phone dips under the thumb's press and comes back.
    press = dict(y=7, rot=-1.2, sx=0.99, sy=0.99)
    layers = []
    for name, sym, extra in (("body", "mg_phoneBody", {}), ("pantalla", "PhoneAreaMC", dict(sx=SCREEN_S, sy=SCREEN_S)),
                             ("bezel", "mg_phoneBezel", {})):
        nm = name if name != "body" else None
        def tf(p, e=extra):
            out = dict(p)
            for k, v in e.items():
                out[k] = out.get(k, 1) * v
            return out
        layers.append((name, [key(1, sym, nm, **tf({})),
                              key(2, sym, nm, tween=True, ease="out", **tf({})),
                              key(4, sym, nm, tween=True, ease="inout", **tf(press)),
                              key(8, sym, nm, **tf({}))]))
    return [body, bezel, area, clip("PhoneMC", 8, layers, labels={"toca": 2}, stops=[1, 8])]


def flappy_level_symbols():
    bg = shape("mg_flappyBg", [
        path(rect(-600, -340, 1200, 680), rad(0, -60, 620, (0, "#ffe3a8"), (0.55, "#ffb56b"), (1, "#e0673a"))),
    ] + [path(circle(x, y, r), c) for x, y, r, c in (
        (-330, -170, 70, "#ffffff1c"), (300, -190, 46, "#ffffff22"), (360, 120, 90, "#ffffff14"),
        (-380, 160, 54, "#ffffff18"), (-120, -230, 34, "#ffffff20"), (160, 210, 40, "#ffffff1a"))] + [
        path(rect(-600, 200, 1200, 140), "#b8502a66"),
    ])
    hand = clip("FlappyHandMC", 1, [
        ("phone", [key(1, "PhoneMC", "phone", x=30, y=-262)]),
        ("dedoIzq", [key(1, "PersonajeMC", "dedoIzq", x=-300, y=-70, rot=12, sx=1.1, sy=1.1)]),
        ("brazoIzq", [key(1, "BrazoMC", "brazoIzq", x=-300, y=-70, rot=12, sx=1.1, sy=1.1)]),
    ], kind="sprite")
    level = clip("FlappyLevelMC", 1, [
        ("fondo", [key(1, "mg_flappyBg", "fondo")]),
    ] + TOUCH_LAYERS + [
        ("mano", [key(1, "FlappyHandMC", "mano", y=230, sx=0.9, sy=0.9)]),
    ] + button_layers(380, (-150, -60, 30)), kind="sprite")
    return [bg, hand, level]


# ---------------------------------------------------------------- the pen challenge

PEN_L = 300            # barrel length below the button, in click clip units
TABLE_Y = 122          # the table's top edge on the canvas
CARD = (262, 180)      # centre of the card of times


def pen_symbols():
    syms = []
    for i, (c, d) in enumerate(PENS, 1):
        syms.append(shape("mg_penBody%d" % i, [
            inked(rrect(-13, 0, 26, PEN_L, 10), lin(-13, 0, 13, 0, (0, mix(c, WHITE, 0.35)), (0.5, c), (1, d)), 4),
            inked(poly([(-13, PEN_L - 8), (13, PEN_L - 8), (4, PEN_L + 34), (-4, PEN_L + 34)]), "#d9dde6", 4),
            inked(rrect(-15, 60, 30, 16, 4), "#d9dde6", 3),
            inked("M 13 10 L 22 12 L 22 130 Q 22 138 16 138 L 13 138", d, 3),
            path(rect(-7, 90, 5, 180), "#ffffff55"),
        ] + [line("M -13 %d L 13 %d" % (y, y), 2.5) for y in (200, 210, 220)]))
    syms.append(clip("PenBodyMC", len(PENS), [("body", [key(i, "mg_penBody%d" % i) for i in range(1, len(PENS) + 1)])],
                     stops=list(range(1, len(PENS) + 1))))
    syms.append(shape("mg_penButton", [inked(rrect(-8, -34, 16, 36, 5), "#e8ebf2", 3.5),
                                       path(rect(-4, -30, 4, 26), "#ffffff88")]))
    syms.append(shape("mg_penTip", [inked(poly([(-3, 0), (3, 0), (1.5, 16), (-1.5, 16)]), "#3a3d48", 2.5)]))
    syms.append(shape("mg_spring", [line(smooth([(7 * (1 if i % 2 else -1), -4 * i) for i in range(9)], closed=False),
                                         3, "#9aa2b3")]))
    syms.append(shape("mg_boing", [inked(poly(star_pts(0, 0, 30, 14, 8)), "#fff27a", 3.5)]))
    # 1-5 "click1": the button pushed in then springing back; 6-10 "click2" the same with
    # the tip drawn in; 11-34 "clickRoto": the button shoots off on its spring; 35 rests.
    btn, tip, spring, boing = [], [], [], []
    for s, out in ((1, True), (6, False)):
        btn += [key(s, "mg_penButton", "button", y=12, tween=True, ease="out"), key(s + 3, "mg_penButton", "button")]
        tip += [key(s, "mg_penTip", "tip", y=PEN_L + 34 if out else PEN_L + 18)]
    btn += [key(11, "mg_penButton", "button", y=12, tween=True, ease="out"),
            key(14, "mg_penButton", "button", x=30, y=-150, rot=200, tween=True, ease="in"),
            key(24, "mg_penButton", "button", x=90, y=-40, rot=420, alpha=0), key(25),
            key(35, "mg_penButton", "button")]
    tip += [key(11, "mg_penTip", "tip", y=PEN_L + 18), key(35, "mg_penTip", "tip", y=PEN_L + 18)]
    spring += [key(1), key(11, "mg_spring", "spring", sy=0.3, tween=True, ease="out"),
               key(16, "mg_spring", "spring", sy=1.6, rot=-14, tween=True, ease="inout"),
               key(22, "mg_spring", "spring", sy=1.2, rot=10, tween=True, ease="inout"),
               key(28, "mg_spring", "spring", sy=1.35, rot=-4, tween=True),
               key(34, "mg_spring", "spring", sy=1.3)]
    boing += [key(1), key(12, "mg_boing", "boing", y=-40, sx=0.3, sy=0.3, tween=True, ease="out"),
              key(16, "mg_boing", "boing", y=-70, sx=1.3, sy=1.3, rot=20, tween=True),
              key(22, "mg_boing", "boing", y=-80, sx=0.5, sy=0.5, rot=40, alpha=0), key(23)]
    syms.append(clip("PenClickMC", 35, [
        ("spring", spring), ("button", btn), ("tip", tip),
        ("body", [key(1, "PenBodyMC", "body")]),
        ("boing", boing),
    ], labels={"click1": 1, "click2": 6, "clickRoto": 11}, stops=[5, 10, 34, 35]))
    # The HUD's pen lies across the top: 1 rests, "clickRoto" 2-20 loses its button.
    syms.append(clip("HudPenMC", 20, [
        ("button", [key(1, "mg_penButton", "button"), key(2, "mg_penButton", "button", tween=True, ease="out"),
                    key(6, "mg_penButton", "button", x=10, y=-60, rot=160, tween=True, ease="in"),
                    key(18, "mg_penButton", "button", x=30, y=20, rot=300, alpha=0), key(19)]),
        ("body", [key(1, "PenBodyMC", "body")]),
    ], labels={"clickRoto": 2}, stops=[1, 20]))
    return syms


def rack_symbols():
    cup = shape("mg_rackCup", [
        path(ellipse(0, 96, 78, 12), "#00000040"),
        inked("M -70 0 L 70 0 L 60 92 Q 0 104 -60 92 Z", lin(-70, 0, 70, 0, (0, "#ffb347"), (1, "#d8431c")), 5),
        path("M -56 14 L -46 86", None, "#ffffff66", 6),
        inked(ellipse(0, 0, 70, 12), "#7a3f0c", 5),
    ])
    pens = [("pen%d" % i, [key(1, "PenBodyMC", "pen%d" % i, x=-48 + 24 * (i - 1), y=-150 + (i % 2) * 14,
                               rot=-12 + 6 * (i - 1), sx=0.6, sy=0.6)]) for i in range(1, 6)]
    rim = shape("mg_rackRim", [inked("M -70 0 Q 0 14 70 0 L 68 18 Q 0 32 -68 18 Z", "#e8501f", 4.5)])
    # A clip of one frame: the game sets its pens from a script on that frame.
    return [cup, rim, clip("RackMC", 1, [("cup", [key(1, "mg_rackCup")])] + pens + [("rim", [key(1, "mg_rackRim")])])]


def pen_level_symbols():
    bg = shape("mg_penBg", [
        path(rect(-600, -340, 1200, 680), rad(60, -80, 640, (0, "#bfe6ff"), (0.6, "#6fb2f0"), (1, "#3a62b8"))),
    ] + [path(rect(x, -340, 36, 680), "#ffffff12") for x in range(-600, 600, 96)])
    table = shape("mg_table", [
        path(rect(-700, TABLE_Y, 1400, 260), lin(0, TABLE_Y, 0, TABLE_Y + 160, (0, "#c9844a"), (1, "#8a4d24"))),
        path(rect(-700, TABLE_Y, 1400, 16), "#e4a266"),
        path(rect(-700, TABLE_Y - 4, 1400, 5), INK),
    ] + [line("M %d %d Q %d %d %d %d" % (x, TABLE_Y + 40 + (x % 3) * 20, x + 80, TABLE_Y + 50, x + 170,
                                         TABLE_Y + 46 + (x % 2) * 18), 2, "#6e3a1a66")
         for x in range(-640, 640, 190)])
    card = shape("mg_timeCard", [
        path(rrect(-160, -44, 320, 100, 16), "#00000044"),
        inked(rrect(-160, -50, 320, 100, 16), CREAM, 5),
        line("M -142 0 L 142 0", 2.5, "#e0c8a8"),
    ])
    record = shape("mg_recordBurst", [
        path(poly(star_pts(0, 4, 150, 104, 14)), "#00000040"),
        inked(poly(star_pts(0, 0, 150, 104, 14)), rad(0, 0, 150, (0, GOLD_L), (1, GOLD)), 5),
    ])
    syms = [bg, table, card, record,
            label("mg_labelBest", "Best time", 24, color="#7a3f0c", width=150, height=40, align="left", outline=CREAM),
            label("mg_labelYour", "Your time", 24, color="#7a3f0c", width=150, height=40, align="left", outline=CREAM),
            label("mg_timeValue", "", 28, color="#ff6a1f", width=150, height=44, align="right"),
            label("mg_recordText", "NEW RECORD!", 42, color="#ff5a1f", width=280, height=56, outline=WHITE)]
    syms.append(clip("MesaMC", 1, [
        ("table", [key(1, "mg_table")]),
        ("card", [key(1, "mg_timeCard", x=CARD[0], y=CARD[1])]),
        ("labelBest", [key(1, "mg_labelBest", "labelBest", x=CARD[0] - 145, y=CARD[1] - 45)]),
        ("bestTime", [key(1, "mg_timeValue", "bestTime", x=CARD[0] - 5, y=CARD[1] - 47)]),
        ("labelYour", [key(1, "mg_labelYour", "labelYour", x=CARD[0] - 145, y=CARD[1] + 5)]),
        ("yourTime", [key(1, "mg_timeValue", "yourTime", x=CARD[0] - 5, y=CARD[1] + 3)]),
        ("lapiceros", [key(1, "RackMC", "lapiceros", x=-330, y=TABLE_Y + 26, sx=0.7, sy=0.7)]),
    ], kind="sprite"))
    # 1 rests unseen; playing pops the burst in and holds it on frame 16.
    pop = [key(1, "mg_recordBurst", "burst", sx=0.01, sy=0.01, alpha=0),
           key(2, "mg_recordBurst", "burst", sx=0.2, sy=0.2, tween=True, ease="out"),
           key(8, "mg_recordBurst", "burst", sx=1.15, sy=1.15, rot=10, tween=True, ease="inout"),
           key(12, "mg_recordBurst", "burst", sx=0.95, sy=0.95, rot=-3, tween=True), key(16, "mg_recordBurst", "burst")]
    txt = [key(1, "mg_recordText", "label", x=-140, y=-28, alpha=0),
           key(4, "mg_recordText", "label", x=-140, y=-28, alpha=0, tween=True),
           key(9, "mg_recordText", "label", x=-140, y=-28)]
    syms.append(clip("NewRecordMC", 16, [("burst", pop), ("label", txt)], stops=[1, 16]))
    syms.append(shape("mg_hudPlate", [inked(rrect(-104, -34, 472, 74, 26), "#24182ed9", 4)]))
    syms.append(clip("PenHudMC", 1, [
        ("plate", [key(1, "mg_hudPlate")]),
        ("barra", [key(1, "HealthWidgetLeftMC", "barra", x=18, y=-28)]),
        ("pen", [key(1, "HudPenMC", "pen", x=-82, y=0, rot=-90, sx=0.22, sy=0.22)]),
    ], kind="sprite"))
    hand = clip("PenHandMC", 1, [
        ("click", [key(1, "PenClickMC", "click", x=1110, y=-190, rot=40, sx=1.8, sy=1.8)]),
        ("dedoIzq", [key(1, "PersonajeMC", "dedoIzq", x=900, y=-140, rot=12, sx=1.7, sy=1.7)]),
        ("brazoIzq", [key(1, "BrazoMC", "brazoIzq", x=900, y=-140, rot=12, sx=1.7, sy=1.7)]),
    ], kind="sprite")
    syms.append(hand)
    syms.append(clip("FastTappingMC", 1, [
        ("fondo", [key(1, "mg_penBg", "fondo")]),
    ] + TOUCH_LAYERS + [
        ("mano", [key(1, "PenHandMC", "mano", x=-724, y=156, sx=0.68, sy=0.68)]),
        ("mesa", [key(1, "MesaMC", "mesa")]),
        ("hud", [key(1, "PenHudMC", "hud", x=-150, y=-196)]),
        ("HitCount", [key(1, "HitCountMC", "HitCount", x=150, y=-100, rot=8)]),
        ("newRecord", [key(1, "NewRecordMC", "newRecord", x=228, y=14, sx=0.72, sy=0.72)]),
    ] + button_layers(390, (-190, -100, -10)), kind="sprite"))
    return syms


def symbols():
    return (button_symbols() + touch_symbols() + mini_symbols() + bird_symbols() + pipe_symbols() + phone_symbols()
            + flappy_level_symbols() + pen_symbols() + rack_symbols() + pen_level_symbols())


def main():
    return generate("gen_minigames_art", ART, LOOPS, {"_minigames.json": symbols()})


if __name__ == "__main__":
    sys.exit(main())
