#!/usr/bin/env python3
"""Generates the art of the main menu, the versus screen, the daily gift, the floating
notice and the new-characters promotion.

Run from anywhere: python3 tools/art/gen_menu_art.py
Writes assets/art/_menu.json, then checks the whole art folder as gen_art.py does.

Layout (canvas 864 x 486, origin at the screen centre): everything a player must reach
stays inside x -420..420 and y -235..235, so 4:3 and 16:9 screens both show it. The
two-thumb rig (CharactersMC) and the thumbs (PersonajeMC) come from gen_art.py; the
logo is its LogoTessalMC held on its last frame; the ring counter is RingsCounterMC.
The left side of the versus screen is warm (orange), the right side cool (blue).
"""

import math
import sys

from artlib import (ART, LOOPS, INK, WHITE, circle, clip, ellipse, generate, inked, key, line, path, poly, rrect, shape,
                    star_pts, text)
from gen_match_art import CREAM, GOLD, GOLD_D, GOLD_L, GREEN_D, RED, RED_D, SIDES, centred, check_icon, label_text, \
    lin, pill, rad, rect

MENU_FRAMES = 40
LOGO_LAST = 60          # LogoTessalMC's last (resting) frame
GIFT_FRAMES = 205 + 7 * 5  # the card turns once more after the tap, back to the tapped prize
FLOAT_FRAMES = 150
BLUE, BLUE_D = "#72d2ff", "#2356d4"
PURPLE, PURPLE_D = "#b58cff", "#6b3fc0"
GREY, GREY_D = "#c9c2b8", "#7c756c"


# ---------------------------------------------------------------- shared pieces

def backdrop(sid, top, mid, bottom, ray="#fff4c833"):
    rays = []
    n = 16
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians(i * 360 / n + 360 / n / 2)
        rays.append(path(poly([(0, 0), (900 * math.cos(a0), 900 * math.sin(a0)),
                               (900 * math.cos(a1), 900 * math.sin(a1))]), ray))
    return shape(sid, [path(rect(-720, -420, 1440, 840), lin(0, -243, 0, 243, (0, top), (0.55, mid), (1, bottom)))]
                 + rays + [path(circle(0, 0, 320), rad(0, 0, 320, (0, "#fff6d888"), (1, "#fff6d800")))])


def round_button(sid, r, top, bottom, icon):
    return shape(sid, [
        path(circle(0, 6, r), "#00000055"),
        inked(circle(0, 0, r), lin(0, -r, 0, r, (0, top), (1, bottom)), 5),
        path(ellipse(-r * 0.2, -r * 0.56, r * 0.48, r * 0.18), "#ffffff55"),
    ] + icon)


def arrow_shape(sid, right, top=GOLD_L, bottom=GOLD_D, s=1.0):
    k = 1 if right else -1
    pts = [(-18 * k * s, -30 * s), (26 * k * s, 0), (-18 * k * s, 30 * s), (-10 * k * s, 0)]
    return shape(sid, [
        path(poly([(x, y + 5) for x, y in pts]), "#00000055"),
        inked(poly(pts), lin(0, -30 * s, 0, 30 * s, (0, top), (1, bottom)), 5),
    ])


def gear_icon(c=WHITE):
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        teeth.append((16 * math.cos(a - 0.2), 16 * math.sin(a - 0.2)))
        teeth.append((24 * math.cos(a - 0.14), 24 * math.sin(a - 0.14)))
        teeth.append((24 * math.cos(a + 0.14), 24 * math.sin(a + 0.14)))
        teeth.append((16 * math.cos(a + 0.2), 16 * math.sin(a + 0.2)))
    return [inked(poly(teeth), c, 3.5), inked(circle(0, 0, 8), BLUE_D, 3)]


def trophy_icon(c=GOLD):
    cup = "M -16 -18 L 16 -18 L 14 0 C 12 10 -12 10 -14 0 Z"
    return [line("M -16 -12 Q -28 -12 -24 -2 Q -20 6 -10 4", 4), line("M 16 -12 Q 28 -12 24 -2 Q 20 6 10 4", 4),
            inked(cup, c, 3.5), inked(rect(-4, 8, 8, 8), c, 3), inked(rrect(-13, 15, 26, 7, 3), c, 3)]


def podium_icon():
    return [inked(rect(-24, -2, 16, 20), "#ff9f1c", 3), inked(rect(-8, -16, 16, 34), GOLD, 3),
            inked(rect(8, 4, 16, 14), "#f2ede6", 3)]


def chart_icon():
    return [inked(rect(-20, 2, 10, 16), "#ff9f1c", 3), inked(rect(-5, -10, 10, 28), GOLD, 3),
            inked(rect(10, -20, 10, 38), "#7fe08f", 3), line("M -24 19 L 24 19", 4)]


def house_icon():
    return [inked(poly([(-24, 2), (0, -20), (24, 2)]), RED, 4), inked(rect(-16, 0, 32, 22), WHITE, 4),
            path(rect(-5, 8, 10, 14), INK)]


def padlock(x, y, s=1.0):
    return [line("M %g %g L %g %g C %g %g %g %g %g %g L %g %g" % (x - 10 * s, y, x - 10 * s, y - 10 * s, x - 10 * s,
                                                               y - 24 * s, x + 10 * s, y - 24 * s, x + 10 * s,
                                                               y - 10 * s, x + 10 * s, y), 6 * s),
            inked(rrect(x - 16 * s, y - 2 * s, 32 * s, 26 * s, 5 * s), GOLD, 3.5),
            path(circle(x, y + 10 * s, 4 * s), INK)]


def glow_rays(sid, r, color, n=12):
    rays = []
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians(i * 360 / n + 360 / n * 0.45)
        rays.append(path(poly([(0, 0), (r * math.cos(a0), r * math.sin(a0)), (r * math.cos(a1), r * math.sin(a1))]),
                         color))
    return shape(sid, rays + [path(circle(0, 0, r * 0.5), rad(0, 0, r * 0.5, (0, "#ffffffaa"), (1, "#ffffff00")))])


def held_logo(name, frame=1, **tf):
    k = key(frame, "LogoTessalMC", name, **tf)
    k["childFrame"] = LOGO_LAST
    return k


# ---------------------------------------------------------------- buttons (BotonMC, botonIntermedio, SmallBTMC)

def button_symbols():
    syms = []
    w, h = 300, 80
    syms.append(shape("mn_btMain", [
        path(rrect(-w / 2, -h / 2 + 8, w, h, h / 2), "#00000066"),
        inked(rrect(-w / 2, -h / 2, w, h, h / 2), lin(0, -h / 2, 0, h / 2, (0, "#ffb347"), (1, "#e8501f")), 6),
        path(rrect(-w / 2 + 26, -h / 2 + 8, w - 52, 16, 8), "#ffffff55"),
    ]))
    syms.append(shape("mn_btMainLocked", [
        path(rrect(-w / 2, -h / 2 + 8, w, h, h / 2), "#00000066"),
        inked(rrect(-w / 2, -h / 2, w, h, h / 2), lin(0, -h / 2, 0, h / 2, (0, GREY), (1, GREY_D)), 6),
        path(rrect(-w / 2 + 26, -h / 2 + 8, w - 52, 16, 8), "#ffffff40"),
    ] + padlock(-w / 2 + 42, -6, 1.0)))
    # The labels' boxes keep clear of the rounded ends: a long label is drawn smaller.
    syms.append(label_text("mn_btMainLabel", "P1 VS P2", 38, outline_width=9, width=250, height=60))
    syms.append(label_text("mn_btMainLabelLocked", "TOURNAMENT", 24, outline_width=6, width=200, height=44))
    syms.append(label_text("mn_btMainLabel2", "Unlock 3 more thumbs", 19, GOLD_L, outline_width=5, width=200,
                           height=30))
    # Frame 1 plain; frame 2 the locked look with the missing count in label2.
    syms.append(clip("BotonMC", 2, [
        ("button", [key(1, "mn_btMain"), key(2, "mn_btMainLocked")]),
        ("label", [centred("mn_btMainLabel", 250, 60, 1, "label", dy=-2),
                   centred("mn_btMainLabelLocked", 200, 44, 2, "label", dx=22, dy=-14)]),
        ("label2", [key(1), centred("mn_btMainLabel2", 200, 30, 2, "label2", dx=22, dy=18)]),
    ], stops=[1, 2]))
    iw, ih = 250, 70
    syms.append(shape("mn_btMid", [
        path(rrect(-iw / 2, -ih / 2 + 7, iw, ih, 24), "#00000055"),
        inked(rrect(-iw / 2, -ih / 2, iw, ih, 24), lin(0, -ih / 2, 0, ih / 2, (0, BLUE), (1, BLUE_D)), 5),
        path(rrect(-iw / 2 + 20, -ih / 2 + 7, iw - 40, 12, 6), "#ffffff55"),
    ]))
    syms.append(label_text("mn_btMidLabel", "OK", 30, outline_width=7, width=230, height=40))
    syms.append(label_text("mn_btMidLabel2", "", 16, GOLD_L, outline_width=4, width=230, height=22))
    syms.append(clip("botonIntermedio", 1, [
        ("button", [key(1, "mn_btMid")]),
        ("label", [centred("mn_btMidLabel", 230, 40, 1, "label", dy=-6)]),
        ("label2", [centred("mn_btMidLabel2", 230, 22, 1, "label2", dy=20)]),
    ], stops=[1]))
    sw, sh = 150, 52
    syms.append(shape("mn_btSmall", [
        path(rrect(-sw / 2, -sh / 2 + 6, sw, sh, sh / 2), "#00000055"),
        inked(rrect(-sw / 2, -sh / 2, sw, sh, sh / 2), lin(0, -sh / 2, 0, sh / 2, (0, "#8af09a"), (1, GREEN_D)), 5),
    ]))
    syms.append(label_text("mn_btSmallLabel", "NEXT", 26, outline_width=6, width=140, height=38))
    syms.append(clip("SmallBTMC", 1, [
        ("button", [key(1, "mn_btSmall")]),
        ("label", [centred("mn_btSmallLabel", 140, 38, 1, "label", dy=-2)]),
    ], stops=[1]))
    return syms


# ---------------------------------------------------------------- the promotion button

def promo_symbols():
    syms = []
    r = 44
    faces = {
        "ad": ("#ff8a7a", RED_D, [inked(rrect(-22, -16, 44, 32, 8), WHITE, 3.5),
                                  path(poly([(-6, -9), (-6, 9), (10, 0)]), RED)], "+100"),
        "facebook": (BLUE, BLUE_D, [inked("M -18 -2 L -8 -2 L -8 20 L -18 20 Z", WHITE, 3),
                                    inked("M -6 -2 L 2 -20 C 8 -22 10 -16 8 -8 L 18 -8 C 24 -8 24 -2 20 0 "
                                          "C 24 4 22 8 18 9 C 21 13 18 18 14 18 L -6 18 Z", WHITE, 3)], "+50"),
        "twitter": ("#8fe3ff", "#2a9fd8", [inked("M -22 -14 L 22 -14 L 22 10 L -2 10 L -12 20 L -10 10 L -22 10 Z",
                                                  WHITE, 3), line("M -14 -5 L 14 -5 M -14 2 L 6 2", 3, "#2a9fd8")],
                    "+50"),
        "tessal": ("#ffd23f", GOLD_D, [inked(poly(star_pts(0, -2, 22, 10)), WHITE, 3.5)], "MORE"),
        "rateus": (PURPLE, PURPLE_D, [inked(poly(star_pts(-12, 0, 12, 5)), GOLD, 2.5),
                                       inked(poly(star_pts(12, 0, 12, 5)), GOLD, 2.5),
                                       inked(poly(star_pts(0, -12, 12, 5)), GOLD, 2.5)], "RATE"),
    }
    layers_face, layers_text = [], []
    labels = {}
    for i, (label, (top, bottom, icon, caption)) in enumerate(faces.items()):
        f = i + 1
        labels[label] = f
        syms.append(round_button("mn_promo_" + label, r, top, bottom, icon))
        tid = "mn_promo_%s_text" % label
        syms.append(label_text(tid, caption, 22, GOLD_L if label == "ad" else WHITE, outline_width=6, width=100,
                               height=32))
        layers_face.append(key(f, "mn_promo_" + label))
        layers_text.append(centred(tid, 100, 32, f, "caption", dy=r + 6))
    syms.append(clip("PromoButtonMC", len(faces), [("face", layers_face), ("caption", layers_text)], labels=labels,
                     stops=list(range(1, len(faces) + 1))))
    return syms


# ---------------------------------------------------------------- the menu (MainMenuMC)

def laurel():
    # Two sprays of leaves rising from the ends of the button over its top edge.
    leaves = []
    for side in (-1, 1):
        for i in range(6):
            a = math.radians(180 + 12 * i) if side < 0 else math.radians(-12 * i)
            cx, cy = 205 * math.cos(a), 62 * math.sin(a) - 6
            rot = math.degrees(a) + 90 * side
            pts = [(0, -15), (8, 0), (0, 15), (-8, 0)]
            r = math.radians(rot)
            rp = [(cx + x * math.cos(r) - y * math.sin(r), cy + x * math.sin(r) + y * math.cos(r)) for x, y in pts]
            leaves.append(inked(poly(rp), "#7fc45a", 3))
    return shape("mn_laurel", leaves)


def menu_symbols():
    syms = [backdrop("mn_bg", "#ffd05a", "#ff9a3c", "#f2603a")]
    syms += button_symbols() + promo_symbols()
    syms.append(arrow_shape("mn_arrowLeft", False))
    syms.append(arrow_shape("mn_arrowRight", True))
    syms.append(laurel())
    syms.append(round_button("mn_btSettings", 36, BLUE, BLUE_D, gear_icon()))
    syms.append(round_button("mn_btAchievements", 36, PURPLE, PURPLE_D, trophy_icon()))
    syms.append(round_button("mn_btHighscores", 36, "#8af09a", GREEN_D, podium_icon()))
    syms.append(round_button("mn_btStats", 36, "#ffb347", "#e8501f", chart_icon()))
    # Empty: the gift brings its own shadow and takes it when it goes.
    syms.append(clip("mn_giftHolder", 1, [], kind="sprite"))
    syms.append(text("mn_version", "1.0.0", 16, "#fff3dc", INK, 4, width=140, height=24, align="right"))
    syms.append(clip("mn_versionMC", 1, [("label", [key(1, "mn_version", "label", x=-140, y=-12)])], kind="sprite"))
    syms.append(shape("mn_floor", [path(ellipse(0, 0, 330, 40), "#5a200a30")]))

    F = MENU_FRAMES

    # Every part exists from frame 1 (the menu drives them from its first frame on),
    # waiting unseen until its entrance.
    def slide(name, sym, x, y, start, dx=0, dy=0, sx=1.0, **extra):
        return [key(1, sym, name, x=x + dx, y=y + dy, sx=0.2 * sx, sy=0.2 * sx, alpha=0),
                key(start, sym, name, x=x + dx, y=y + dy, sx=0.2 * sx, sy=0.2 * sx, alpha=0, tween=True,
                    ease="out"),
                key(start + 6, sym, name, x=x, y=y, sx=1.15 * sx, sy=1.15 * sx, tween=True, ease="inout"),
                key(start + 10, sym, name, x=x, y=y, sx=sx, sy=sx, **extra)]

    layers = [
        ("background", [key(1, "mn_bg")]),
        ("floor", [key(1, "mn_floor", y=120)]),
        ("leafCrown", [key(1, "mn_laurel", "leafCrown", y=178)]),
        ("manos", [key(1, "CharactersMC", "manos", y=330, sx=0.95, sy=0.95, tween=True, ease="out"),
                   key(16, "CharactersMC", "manos", y=-14, sx=0.95, sy=0.95)]),
        ("ThumbLogo", [held_logo("ThumbLogo", y=-330, sx=0.62, sy=0.62, tween=True, ease="out"),
                       held_logo("ThumbLogo", 14, y=-190, sx=0.62, sy=0.62)]),
        # The carousel rests at the scales its bounces return to.
        ("mainButton", slide("mainButton", "BotonMC", 0, 178, 14, sx=1.11)),
        ("mainLeft", slide("mainLeft", "mn_arrowLeft", -228, 178, 18, sx=1.38)),
        ("mainRight", slide("mainRight", "mn_arrowRight", 228, 178, 18, sx=1.38)),
        ("settimgs", slide("settimgs", "mn_btSettings", -380, -80, 20, dx=-80)),
        ("achievements", slide("achievements", "mn_btAchievements", -380, 10, 22, dx=-80)),
        ("highscores", slide("highscores", "mn_btHighscores", -380, 100, 24, dx=-80)),
        ("statsBT", slide("statsBT", "mn_btStats", 380, -80, 22, dx=80)),
        ("giftHolder", [key(1, "mn_giftHolder", "giftHolder", x=350, y=40)]),
        ("PromoButton", slide("PromoButton", "PromoButtonMC", 362, -190, 26, dy=-60)),
        ("ringsCounter", slide("ringsCounter", "RingsCounterMC", -300, -205, 26, dy=-60, sx=0.8)),
        ("TXT_Version", [key(1, "mn_versionMC", "TXT_Version", x=420, y=228)]),
    ]
    syms.append(clip("MainMenuMC", F, layers, stops=[F]))
    return syms


# ---------------------------------------------------------------- the versus screen (VersusMC)

def person_icon(c=WHITE):
    return [inked(circle(0, -10, 9), c, 3), inked("M -16 18 C -16 2 16 2 16 18 Z", c, 3)]


def computer_icon(c=WHITE):
    return [inked(rrect(-18, -16, 36, 26, 4), c, 3), path(rrect(-13, -11, 26, 16, 2), "#3a2752"),
            path(circle(-5, -3, 2.5), "#7fe08f"), path(circle(5, -3, 2.5), "#7fe08f"),
            inked(rect(-10, 12, 20, 6), c, 3)]


def versus_symbols():
    syms = [backdrop("vs_bg", "#5a3d8a", "#3b2a6a", "#24182e", ray="#ffffff10")]
    # The turning glow (ResplandorMC) is the gallery art's.
    syms.append(shape("vs_logoGlow", [path(ellipse(0, 0, 250, 70), rad(0, 0, 250, (0, "#fff1a6"), (1, "#fff1a600")))]))
    syms.append(clip("vs_logoMC", 1, [("logoglow", [key(1, "vs_logoGlow", "logoglow", alpha=0.5)]),
                                      ("letters", [held_logo("letters", sx=0.5, sy=0.5)])], kind="sprite"))
    syms.append(shape("vs_tick", [
        path(circle(0, 6, 40), "#00000055"),
        inked(circle(0, 0, 40), lin(0, -40, 0, 40, (0, "#8af09a"), (1, GREEN_D)), 5),
        path(ellipse(-8, -22, 20, 8), "#ffffff55")] + check_icon(1.0)))
    syms.append(clip("tickBT", 1, [("tick", [key(1, "vs_tick")])], kind="sprite"))
    # Narrow enough to stand between the two arms.
    syms.append(pill("vs_double", 100, 58, "#ffb347", "#e8501f", []))
    syms.append(label_text("vs_doubleText", "FIGHT!", 24, outline_width=6, width=86, height=38))
    syms.append(clip("vs_doubleMC", 1, [("button", [key(1, "vs_double")]),
                                        ("caption", [centred("vs_doubleText", 86, 38, 1, "label", dy=-2)])], kind="sprite"))
    syms.append(round_button("vs_person", 30, "#f2ede6", GREY_D, person_icon(GOLD_L)))
    syms.append(round_button("vs_computer", 30, "#6a4c92", "#24182e", computer_icon()))
    syms.append(clip("vs_toggleMC", 2, [("look", [key(1, "vs_person"), key(2, "vs_computer")])], stops=[1, 2]))
    syms.append(round_button("vs_home", 34, BLUE, BLUE_D, house_icon()))
    gw, gh = 184, 50
    for side in ("Left", "Right"):
        c = SIDES[side]
        # Frame 1 warm, frame 2 cool: the right group button shows its frame 2.
        syms.append(shape("vs_group%s1" % side, [
            path(rrect(-gw / 2, -gh / 2 + 6, gw, gh, 22), "#00000055"),
            inked(rrect(-gw / 2, -gh / 2, gw, gh, 22), lin(0, -gh / 2, 0, gh / 2, (0, SIDES["Left"]["light"]),
                                                          (1, SIDES["Left"]["dark"])), 5)]))
        syms.append(shape("vs_group%s2" % side, [
            path(rrect(-gw / 2, -gh / 2 + 6, gw, gh, 22), "#00000055"),
            inked(rrect(-gw / 2, -gh / 2, gw, gh, 22), lin(0, -gh / 2, 0, gh / 2, (0, SIDES["Right"]["light"]),
                                                          (1, SIDES["Right"]["dark"])), 5)]))
        tid = "vs_groupText%s" % side
        syms.append(label_text(tid, "ALL", 24, outline_width=6, width=170, height=38))
        syms.append(clip("vs_group%sMC" % side, 2, [
            ("button", [key(1, "vs_group%s1" % side), key(2, "vs_group%s2" % side)]),
            ("label" + side, [centred(tid, 170, 38, 1, "label" + side, dy=-2)])], stops=[1, 2]))
        syms.append(arrow_shape("vs_arrowPrev%s" % side, False, c["light"], c["dark"], 0.8))
        syms.append(arrow_shape("vs_arrowNext%s" % side, True, c["light"], c["dark"], 0.8))
        syms.append(label_text("vs_name%s" % side, "THUMBO", 30, outline_width=7, width=240, height=44))
        # The "selected" animation: a burst and a READY stamp, resting blank on frame 1.
        burst = [inked(poly(star_pts(0, 0, 92, 62, 12)), c["light"], 5)]
        syms.append(shape("vs_burst%s" % side, burst))
        syms.append(label_text("vs_ready%s" % side, "READY!", 38, GOLD_L, outline_width=9, width=200, height=54))
        syms.append(clip("vs_selected%sMC" % side, 24, [
            ("burst", [key(1), key(2, "vs_burst%s" % side, sx=0.2, sy=0.2, alpha=0.9, tween=True, ease="out"),
                       key(10, "vs_burst%s" % side, sx=1.3, sy=1.3, rot=30, alpha=0, tween=False), key(11)]),
            # Present, unseen, from frame 1, so the screen can set its text before it plays.
            ("stamp", [centred("vs_ready%s" % side, 200, 54, 1, "label", alpha=0),
                       centred("vs_ready%s" % side, 200, 54, 6, "label", dy=0, sx=2.2, sy=2.2, alpha=0, tween=True,
                                       ease="out"),
                       centred("vs_ready%s" % side, 200, 54, 14, "label", dy=0, rot=-8)]),
        ], stops=[1, 24]))

    col = 300
    layers = [
        ("background", [key(1, "vs_bg")]),
        ("radialGlow", [key(1, "ResplandorMC", "radialGlow", y=10)]),
        ("logo", [key(1, "vs_logoMC", "logo", y=-200)]),
        ("manos", [key(1, "CharactersMC", "manos", y=-30, sx=0.92, sy=0.92)]),
        ("selectedLeft", [key(1, "vs_selectedLeftMC", "selectedLeft", x=-col, y=-10)]),
        ("selectedRight", [key(1, "vs_selectedRightMC", "selectedRight", x=col, y=-10)]),
        # Buttons rest at the scales the screen shows them to.
        ("setLeft", [key(1, "vs_groupLeftMC", "setLeft", x=-col, y=-120, sx=1.14, sy=1.14)]),
        ("setRight", [key(1, "vs_groupRightMC", "setRight", x=col, y=-120, sx=1.14, sy=1.14)]),
        ("dedoLeftPrev", [key(1, "vs_arrowPrevLeft", "dedoLeftPrev", x=-col - 80, y=-20, sx=1.34, sy=1.34)]),
        ("dedoLeftNext", [key(1, "vs_arrowNextLeft", "dedoLeftNext", x=-col + 80, y=-20, sx=1.34, sy=1.34)]),
        ("dedoRightPrev", [key(1, "vs_arrowPrevRight", "dedoRightPrev", x=col - 80, y=-20, sx=1.34, sy=1.34)]),
        ("dedoRightNext", [key(1, "vs_arrowNextRight", "dedoRightNext", x=col + 80, y=-20, sx=1.34, sy=1.34)]),
        ("nombre1p", [centred("vs_nameLeft", 240, 44, 1, "nombre1p", dx=-col, dy=70)]),
        ("nombre2p", [centred("vs_nameRight", 240, 44, 1, "nombre2p", dx=col, dy=70)]),
        ("confirmLeft", [key(1, "tickBT", "confirmLeft", x=-col + 40, y=160)]),
        ("confirmRight", [key(1, "tickBT", "confirmRight", x=col - 40, y=160)]),
        ("toggleAILeft", [key(1, "vs_toggleMC", "toggleAILeft", x=-col - 70, y=160)]),
        ("toggleAIRight", [key(1, "vs_toggleMC", "toggleAIRight", x=col + 70, y=160)]),
        ("confirmDouble", [key(1, "vs_doubleMC", "confirmDouble", y=200)]),
        ("homeBT", [key(1, "vs_home", "homeBT", x=-385, y=-200)]),
        ("ringsCounter", [key(1, "RingsCounterMC", "ringsCounter", x=320, y=-205, sx=0.8, sy=0.8)]),
    ]
    syms.append(clip("VersusMC", 1, layers, kind="sprite"))
    return syms


# ---------------------------------------------------------------- the daily gift (RegaloMC)

CARD_FACES = [("day1", "100"), ("day2", "200"), ("day3", "300"), ("day4", "400"), ("day5", "500"),
              ("earthquake", "!!!"), ("newCharacter", "?")]
CARD_STEP = 5
# Where the card stands when it is shown: the canvas centre, seen from the gift holder.
CARD_AT = (-350 / 1.15, -40 / 1.15)


def ring_icon(x, y, r):
    return [inked(circle(x, y, r), lin(0, y - r, 0, y + r, (0, GOLD_L), (0.5, GOLD), (1, GOLD_D)), 4),
            inked(circle(x, y, r * 0.5), "#7a3f0c", 3)]


def gift_symbols():
    syms = []
    box = [path(ellipse(0, 44, 50, 10), "#00000044"),
           inked(rrect(-40, -8, 80, 52, 6), lin(0, -8, 0, 44, (0, "#ff6b6b"), (1, "#c0282b")), 5),
           inked(rect(-8, -8, 16, 52), GOLD, 3.5)]
    lid = [inked(rrect(-46, -22, 92, 20, 6), lin(0, -22, 0, -2, (0, "#ff8a8a"), (1, "#d8383b")), 5),
           inked(rect(-9, -22, 18, 20), GOLD, 3.5),
           inked("M 0 -22 C -30 -50 -42 -26 -4 -24 Z", GOLD, 3.5),
           inked("M 0 -22 C 30 -50 42 -26 4 -24 Z", GOLD, 3.5)]
    syms.append(shape("gf_box", box))
    syms.append(shape("gf_lid", lid))
    syms.append(shape("gf_spark", [inked(poly(star_pts(0, 0, 14, 5, 4)), "#fffbe0", 2.5)]))
    cw, ch = 250, 300
    syms.append(shape("gf_card", [
        path(rrect(-cw / 2 + 6, -ch / 2 + 10, cw, ch, 24), "#00000066"),
        inked(rrect(-cw / 2, -ch / 2, cw, ch, 24), CREAM, 7),
        path(rrect(-cw / 2 + 6, -ch / 2 + 6, cw - 12, 66, 18), lin(0, -ch / 2, 0, -ch / 2 + 70, (0, "#ffb347"),
                                                                   (1, "#e8501f"))),
        line("M %g %g L %g %g" % (-cw / 2 + 3, -ch / 2 + 72, cw / 2 - 3, -ch / 2 + 72), 5),
    ]))
    for label, caption in CARD_FACES:
        if label.startswith("day"):
            icon = ring_icon(0, -10, 40)
        elif label == "earthquake":
            icon = [line("M -50 -30 L -20 -10 L -34 10 L 0 30 L -10 50", 8, INK),
                    line("M -50 -30 L -20 -10 L -34 10 L 0 30 L -10 50", 4, "#ff9f1c"),
                    inked(rect(10, -40, 40, 60), "#c9c2b8", 4)]
        else:
            icon = [inked("M -26 40 L -26 -30 C -26 -56 26 -56 26 -30 L 26 40 Z", "#ffcf9e", 5)]
        syms.append(shape("gf_face_" + label, icon))
        syms.append(label_text("gf_faceText_" + label, caption, 44, GOLD_L, outline_width=9, width=200, height=60))
    syms.append(label_text("gf_title", "DAILY REWARD", 26, outline_width=6, width=230, height=40))
    tap = label_text("gf_tap", "Tap to get your prize!", 17, "#6e1f08", outline_width=0, width=240, height=30)
    tap["outline"] = "#00000000"
    syms.append(tap)
    n = len(CARD_FACES) * CARD_STEP
    labels, face_keys, text_keys = {}, [], []
    for i, (label, _) in enumerate(CARD_FACES):
        f = 1 + i * CARD_STEP
        labels[label] = f
        face_keys.append(key(f, "gf_face_" + label, y=10))
        text_keys.append(centred("gf_faceText_" + label, 200, 60, f, dy=70))
    # A roulette of the prizes that turns until the gift has paid. The gift plays one
    # full turn of it after the tap, so the face shown at the tap is the prize.
    syms.append(clip("RegaloCardMC", n, [
        ("card", [key(1, "gf_card")]),
        ("face", face_keys), ("amount", text_keys),
        ("txtTitle", [centred("gf_title", 230, 40, 1, "txtTitle", dy=-ch / 2 + 36)]),
        ("txtTap", [centred("gf_tap", 240, 30, 1, "txtTap", dy=ch / 2 - 26)]),
    ], labels=labels))

    F = GIFT_FRAMES
    cx, cy = CARD_AT
    bob = []
    for f in range(25, 136, 10):
        up = (f // 10) % 2 == 0
        bob.append(key(f, "gf_box", y=0 if up else 3, sx=1.0 if up else 1.05, sy=1.0 if up else 0.95, tween=True,
                       ease="inout"))
    lid_bob = []
    for f in range(25, 136, 10):
        up = (f // 10) % 2 == 0
        lid_bob.append(key(f, "gf_lid", y=-6 if up else 3, rot=-4 if up else 3, tween=True, ease="inout"))
    layers = [
        ("box", [key(1, "gf_box", sx=0, sy=0), key(2, "gf_box", sx=0.1, sy=0.1, tween=True, ease="out"),
                 key(14, "gf_box", sx=1.2, sy=0.85, tween=True, ease="inout"),
                 key(20, "gf_box", sx=1, sy=1)] + bob + [key(136, "gf_box"), key(150, "gf_box", sx=1.1, sy=0.8,
                                                                                  tween=True, ease="out"),
                                                          key(160, "gf_box", alpha=0.0)]),
        ("lid", [key(1, "gf_lid", sx=0, sy=0), key(2, "gf_lid", y=-60, sx=0.1, sy=0.1, tween=True, ease="out"),
                 key(14, "gf_lid", y=-12, sx=1.2, sy=0.85, tween=True, ease="inout"),
                 key(20, "gf_lid", y=0)] + lid_bob + [key(136, "gf_lid", tween=True, ease="out"),
                                                       key(148, "gf_lid", x=60, y=-120, rot=70, alpha=0), key(149)]),
        ("sparks", [key(1), key(136, "gf_spark", y=-20, sx=0.2, sy=0.2, tween=True, ease="out"),
                    key(150, "gf_spark", y=-80, sx=3, sy=3, rot=90, alpha=0), key(151)]),
        ("card", [key(1), key(136, "RegaloCardMC", "card", y=0, sx=0.02, sy=0.02, tween=True, ease="out"),
                  key(170, "RegaloCardMC", "card", x=cx, y=cy, sx=1 / 1.15, sy=1 / 1.15, tween=True, ease="inout"),
                  key(205, "RegaloCardMC", "card", x=cx, y=cy, sx=1 / 1.15, sy=1 / 1.15, tween=True, ease="out"),
                  key(215, "RegaloCardMC", "card", x=cx, y=cy, sx=1.2 / 1.15, sy=1.2 / 1.15, tween=True, ease="in"),
                  key(F, "RegaloCardMC", "card", x=cx - 40, y=cy - 150, sx=0.15, sy=0.15, alpha=0)]),
    ]
    syms.append(clip("RegaloMC", F, layers, labels={"loop": 25, "openReward": 136}))
    return syms


# ---------------------------------------------------------------- the floating notice

def float_symbols():
    w, h = 620, 90
    syms = [shape("fn_banner", [
        path(rrect(-w / 2 + 6, -h / 2 + 10, w, h, 30), "#00000066"),
        inked(rrect(-w / 2, -h / 2, w, h, 30), lin(0, -h / 2, 0, h / 2, (0, "#8af09a"), (1, GREEN_D)), 6),
        path(rrect(-w / 2 + 30, -h / 2 + 8, w - 60, 14, 7), "#ffffff55"),
    ] + ring_icon(-w / 2 + 50, 0, 28))]
    syms.append(label_text("fn_text", "Yey! You received 1000 rings for free!", 28, outline_width=7, width=510,
                           height=44))
    syms.append(clip("fn_bannerMC", 1, [("banner", [key(1, "fn_banner")]),
                                        ("label", [centred("fn_text", 510, 44, 1, "label", dx=34)])], kind="sprite"))
    F = FLOAT_FRAMES
    # It rests below the top row, so that the ring counter it announces stays in view.
    rest = -100
    syms.append(clip("FloatingNotificationMC", F, [
        ("notice", [key(1, "fn_bannerMC", "notice", y=-330, tween=True, ease="out"),
                    key(18, "fn_bannerMC", "notice", y=rest + 6, sx=1.06, sy=0.94, tween=True, ease="inout"),
                    key(24, "fn_bannerMC", "notice", y=rest),
                    key(F - 20, "fn_bannerMC", "notice", y=rest, tween=True, ease="in"),
                    key(F, "fn_bannerMC", "notice", y=-330, alpha=0)]),
    ], stops=[F]))
    return syms


# ---------------------------------------------------------------- the new-characters promotion

THUMB_SCALE = 0.5
# Two rows of cards with some air between them.
THUMBS = [(-270 + 180 * (i % 4), -36 + 168 * (i // 4)) for i in range(8)]


def promo_set_symbols():
    # An opaque backdrop: the promotion covers the menu whole, and nothing under it is drawn.
    syms = [backdrop("pr_bg", "#5a3d8a", "#3b2a6a", "#24182e", ray="#ffffff10")]
    syms.append(glow_rays("pr_glow", 250, "#ffd23f30", 16))
    syms.append(shape("pr_thumbCard", [
        path(rrect(-62, -78, 124, 146, 22), "#00000055"),
        inked(rrect(-62, -84, 124, 146, 22), lin(0, -84, 0, 62, (0, "#fff3dc"), (1, "#ffd59a")), 5),
        path(ellipse(0, 50, 44, 8), "#5a200a33"),
    ]))
    # A thumbnail: the thumb of a character on a card. "normal" rests.
    syms.append(clip("PromoThumbMC", 1, [
        ("card", [key(1, "pr_thumbCard")]),
        ("personaje", [key(1, "PersonajeMC", "personaje", y=44, sx=THUMB_SCALE, sy=THUMB_SCALE)]),
    ], labels={"normal": 1}, stops=[1]))
    syms.append(label_text("pr_title", "NEW THUMBS!", 54, GOLD_L, outline_width=10, width=600, height=76))
    syms.append(label_text("pr_subtitle", "Pick one of them for free", 30, outline_width=7, width=600, height=46))
    layers = [("backdrop", [key(1, "pr_bg")]),
              # Turning glows stay small: their whole square is blended every frame.
              ("glow1", [key(1, "pr_glow", "glow1", y=40)]),
              ("glow2", [key(1, "pr_glow", "glow2", y=40, sx=0.6, sy=0.6, rot=11)]),
              ("title", [centred("pr_title", 600, 76, 1, "title", dy=-200)]),
              ("subtitle", [centred("pr_subtitle", 600, 46, 1, "subtitle", dy=-146)])]
    for i, (x, y) in enumerate(THUMBS):
        layers.append(("thumb%d" % (i + 1), [key(1, "PromoThumbMC", "thumb%d" % (i + 1), x=x, y=y)]))
    syms.append(clip("PromoSkinSetMC", 1, layers, kind="sprite"))
    return syms


def symbols():
    return menu_symbols() + versus_symbols() + gift_symbols() + float_symbols() + promo_set_symbols()


def main():
    return generate("gen_menu_art", ART, LOOPS, {"_menu.json": symbols()})


if __name__ == "__main__":
    sys.exit(main())
