#!/usr/bin/env python3
"""Generates the art of the gallery and of the credits, with the shared portrait.

Run from anywhere: python3 tools/art/gen_gallery_art.py
Writes assets/art/_gallery.json, then checks the whole art folder as gen_art.py does.

ThumbnailMC: a thumb portrait. Its origin is the portrait's centre; the thumb parts
(`dedo`, `caras`, `sombrero`, `cable`) stand at 0.42 of their size with their joint at
y 34, so the thumb's top is near y -30 and a costume reaches to about y -50; on
"gallery" they stand larger (0.6, joint at y 40) in a pedestal. One stopped frame
per look: "normal", "seleccionado", "normalLabeled", "perdedor", "perdedorLabeled",
"podio", "ganador" (round badges; the labelled ones and the winner carry a name plate
with the text `label`) and "gallery" (the thumb alone on a hall-of-fame pedestal).

GalleryMC: the gallery screen. `strip` is the empty holder of the thumbnails at y 40
(thumbnails placed at y -96 stand on y -56); `title`, `label` (name or price, with
`priceIcon` beside it), `unlockBT` and `groupBT` (each a button with a text `label`),
`homeBT` and `ringsCounter` (RingsCounterMC).
MoreComingSoonMC: an empty pedestal with a question mark and the text `label`.
ResplandorMC: a radial glow with rays, radius 210, turned by code.

CreditsMC: the credits. The thumbs `thumbLeft` and `thumbRight` (PersonajeMC, the right
one mirrored) on their arms `armLeft` and `armRight`, the game's `logo`, the `backBT`
and the rolling list `roll` (CreditsRollMC): its `list` holds the headings `art`,
`code`, `voiceActing` and `design` with the names under them and climbs through a
window of the board; the frame around the window is drawn above the list.
"""

import math
import sys

from artlib import (ART, LOOPS, INK, WHITE, circle, clip, ellipse, generate, inked, key, line, path, poly, rrect, shape,
                    star_pts, text)

GOLD, GOLD_D, GOLD_L = "#ffd23f", "#e08a10", "#fff1a6"
PLUM, PLUM_D = "#4a3566", "#24182e"
SCREEN_W, SCREEN_H = 1100, 640  # drawn wider than the canvas for wider screens

THUMB_SCALE, THUMB_Y = 0.42, 34
GALLERY_SCALE, GALLERY_Y = 0.6, 40
STRIP_Y = 40


def lin(x1, y1, x2, y2, *stops):
    return {"linear": [x1, y1, x2, y2], "stops": [[t, c] for t, c in stops]}


def rad(cx, cy, r, *stops):
    return {"radial": [cx, cy, r], "stops": [[t, c] for t, c in stops]}


def full_rect():
    return "M %g %g L %g %g L %g %g L %g %g Z" % (-SCREEN_W / 2, -SCREEN_H / 2, SCREEN_W / 2, -SCREEN_H / 2,
                                                  SCREEN_W / 2, SCREEN_H / 2, -SCREEN_W / 2, SCREEN_H / 2)


# ---------------------------------------------------------------- the portrait (ThumbnailMC)

def badge(sid, rim, face, ring=None, glow=None):
    paths = [path(circle(0, 8, 54), "#00000044")]
    if glow:
        paths.append(path(circle(0, 0, 66), rad(0, 0, 66, (0.7, glow), (1, glow[:7] + "00"))))
    paths += [inked(circle(0, 0, 54), lin(0, -54, 0, 54, (0, rim[0]), (1, rim[1])), 5),
              inked(circle(0, 0, 44), rad(-10, -16, 60, (0, face[0]), (1, face[1])), 3.5)]
    if ring:
        paths.append(line(ellipse(0, 0, 49, 49), 3, ring))
    paths.append(path(ellipse(-22, -34, 14, 6), "#ffffff55"))
    return shape(sid, paths)


def badge_front(sid, rim):
    # The lower rim drawn over the thumb, hiding where it leaves the fist.
    d = ("M -50 18 C -40 44 -20 54 0 54 C 20 54 40 44 50 18 L 44 18 C 34 38 18 44 0 44 "
         "C -18 44 -34 38 -44 18 Z")
    return shape(sid, [inked(d, lin(0, 18, 0, 54, (0, rim[0]), (1, rim[1])), 3.5),
                       path("M -40 30 C -30 42 -16 46 0 46", None, "#ffffff66", 2.5)])


def name_plate(sid, colour):
    return shape(sid, [path(rrect(-62, 50, 124, 30, 12), "#00000044"),
                       inked(rrect(-62, 44, 124, 30, 12), lin(0, 44, 0, 74, (0, colour[0]), (1, colour[1])), 4)])


def pedestal():
    # The opening at the top, behind the thumb that rises out of it.
    return shape("gal_pedestal", [
        path(ellipse(0, 84, 56, 11), "#00000040"),
        inked(ellipse(0, 36, 40, 9), lin(0, 27, 0, 45, (0, "#5d4a78"), (1, "#8f7aad")), 3.5),
    ])


def pedestal_front():
    # The pedestal's body, in front of the thumb's foot.
    body = "M -40 36 C -40 42 -22 46 0 46 C 22 46 40 42 40 36 L 34 78 C 20 86 -20 86 -34 78 Z"
    return shape("gal_pedestalLip", [
        inked(body, lin(-40, 0, 40, 0, (0, "#d9c7ef"), (0.45, "#f6efff"), (1, "#a894c4")), 4),
        line("M -36 58 C -14 66 14 66 36 58", 2.5, "#8f7aad"),
        path("M -26 48 C -22 60 -22 68 -24 76", None, "#ffffffaa", 3),
    ])


def cross_mark():
    return shape("gal_loserCross", [
        inked(poly([(-40, -30), (-30, -40), (0, -10), (30, -40), (40, -30), (10, 0), (40, 30), (30, 40), (0, 10),
                    (-30, 40), (-40, 30), (-10, 0)]), "#e8382d", 4)])


def crown():
    pts = [(-30, 0), (-34, -30), (-16, -14), (0, -38), (16, -14), (34, -30), (30, 0)]
    return shape("gal_crown", [inked(poly(pts), lin(0, -38, 0, 0, (0, GOLD_L), (1, GOLD_D)), 4),
                               inked(rrect(-32, -4, 64, 12, 4), GOLD, 3.5),
                               path(circle(0, -38, 5), "#e8382d"), path(circle(-34, -30, 4), "#3fa9f5"),
                               path(circle(34, -30, 4), "#3fa9f5")])


def podium_mark():
    return shape("gal_podium", [inked(poly(star_pts(0, -64, 16, 7)), GOLD, 3)])


LOOKS = ["normal", "seleccionado", "normalLabeled", "perdedor", "perdedorLabeled", "podio", "ganador", "gallery"]


def thumbnail_symbols():
    plain = (("#ffb347", "#e0601c"), ("#fff6dc", "#ffd9a0"))
    chosen = (("#fff1a6", "#ffb300"), ("#ffffff", "#ffe8a8"))
    loser = (("#9a93a6", "#5d5769"), ("#d8d4de", "#a9a3b3"))
    gold = (("#fff1a6", "#e08a10"), ("#fff7d6", "#ffd86b"))
    syms = [badge("gal_badge", *plain), badge("gal_badgeChosen", *chosen, ring="#ffffff", glow="#fff3a0aa"),
            badge("gal_badgeLoser", *loser), badge("gal_badgeGold", *gold, ring="#fff1a6", glow="#ffe27aaa"),
            badge_front("gal_badgeFront", plain[0]), badge_front("gal_badgeFrontChosen", chosen[0]),
            badge_front("gal_badgeFrontLoser", loser[0]), badge_front("gal_badgeFrontGold", gold[0]),
            name_plate("gal_plate", (PLUM, PLUM_D)), name_plate("gal_plateLoser", ("#6f6879", "#45404d")),
            name_plate("gal_plateGold", ("#e08a10", "#a85a06")),
            pedestal(), pedestal_front(), cross_mark(), crown(), podium_mark(),
            text("gal_thumbLabel", "", 20, WHITE, INK, 5, width=120, height=30)]
    f = {name: i + 1 for i, name in enumerate(LOOKS)}
    n = len(LOOKS)
    backs = ["gal_badge", "gal_badgeChosen", "gal_badge", "gal_badgeLoser", "gal_badgeLoser", "gal_badgeGold",
             "gal_badgeGold", "gal_pedestal"]
    fronts = ["gal_badgeFront", "gal_badgeFrontChosen", "gal_badgeFront", "gal_badgeFrontLoser",
              "gal_badgeFrontLoser", "gal_badgeFrontGold", "gal_badgeFrontGold", "gal_pedestalLip"]
    thumb = dict(y=THUMB_Y, sx=THUMB_SCALE, sy=THUMB_SCALE)
    big = dict(y=GALLERY_Y, sx=GALLERY_SCALE, sy=GALLERY_SCALE)

    def part(sym, name):
        return [key(1, sym, name, duration=n - 1, **thumb), key(n, sym, name, **big)]

    plates = {f["normalLabeled"]: "gal_plate", f["perdedorLabeled"]: "gal_plateLoser", f["ganador"]: "gal_plateGold"}
    plate_keys, label_keys = [], []
    for i in range(1, n + 1):
        if i in plates:
            plate_keys.append(key(i, plates[i], duration=1))
            label_keys.append(key(i, "gal_thumbLabel", "label", duration=1, x=-60, y=44))
        else:
            plate_keys.append(key(i, duration=1))
            label_keys.append(key(i, duration=1))
    syms.append(clip("ThumbnailMC", n, [
        ("back", [key(i + 1, b, duration=1) for i, b in enumerate(backs)]),
        ("cable", [key(1, "CableMC", "cable", duration=n - 1, **thumb), key(n)]),
        ("dedo", part("DedoMC", "dedo")),
        ("caras", part("CarasMC", "caras")),
        ("sombrero", part("SombreroMC", "sombrero")),
        ("front", [key(i + 1, b, duration=1) for i, b in enumerate(fronts)]),
        ("mark", [key(1, duration=3), key(f["perdedor"], "gal_loserCross", duration=2, y=-6), key(f["podio"], "gal_podium", duration=1),
                  key(f["ganador"], "gal_crown", duration=1, y=-52), key(n)]),
        ("plate", plate_keys),
        ("label", label_keys),
    ], labels=f, stops=list(range(1, n + 1))))
    return syms


# ---------------------------------------------------------------- buttons

def pill_button(sid, w, h, top, bottom):
    x, y = -w / 2, -h / 2
    return shape(sid, [path(rrect(x, y + 6, w, h, h / 2), "#00000066"),
                       inked(rrect(x, y, w, h, h / 2), lin(0, y, 0, y + h, (0, top), (1, bottom)), 5),
                       path(rrect(x + h / 2, y + 6, w - h, h * 0.22, h * 0.11), "#ffffff55")])


def round_button(sid, icon_paths, top="#5fd0ff", bottom="#1f7fd1"):
    return shape(sid, [path(circle(0, 5, 34), "#00000066"),
                       inked(circle(0, 0, 34), lin(0, -34, 0, 34, (0, top), (1, bottom)), 5),
                       path(ellipse(-8, -20, 16, 6), "#ffffff55")] + icon_paths)


def button_symbols():
    house = [inked(poly([(-18, -2), (0, -20), (18, -2), (12, -2), (12, 16), (-12, 16), (-12, -2)]), WHITE, 4),
             inked(rrect(-5, 4, 10, 12, 2), "#1f7fd1", 3)]
    arrow = [inked(poly([(-20, 0), (0, -18), (0, -8), (18, -8), (18, 8), (0, 8), (0, 18)]), WHITE, 4)]
    syms = [pill_button("gal_unlockPill", 220, 62, "#8ee04a", "#3d9a1c"),
            pill_button("gal_groupPill", 190, 52, "#ffb347", "#e0601c"),
            round_button("gal_homeDisc", house), round_button("gal_backDisc", arrow),
            text("gal_unlockText", "UNLOCK", 30, WHITE, INK, 7, width=200, height=48),
            text("gal_groupText", "ALL", 24, WHITE, INK, 6, width=170, height=40)]
    syms.append(clip("GalleryUnlockBTMC", 1, [("pill", [key(1, "gal_unlockPill")]),
                                             ("label", [key(1, "gal_unlockText", "label", x=-100, y=-27)])],
                     kind="sprite"))
    syms.append(clip("GalleryGroupBTMC", 1, [("pill", [key(1, "gal_groupPill")]),
                                            ("label", [key(1, "gal_groupText", "label", x=-85, y=-23)])],
                     kind="sprite"))
    syms.append(clip("HomeBTMC", 1, [("disc", [key(1, "gal_homeDisc")])], kind="sprite"))
    syms.append(clip("BackBTMC", 1, [("disc", [key(1, "gal_backDisc")])], kind="sprite"))
    return syms


# ---------------------------------------------------------------- the gallery (GalleryMC)

def gallery_background():
    paths = [path(full_rect(), lin(0, -243, 0, 243, (0, "#5b2a86"), (0.6, "#8e3a8c"), (1, "#c4506e")))]
    # Spotlight beams from above, baked into the one opaque layer.
    for x, w in ((-330, 90), (0, 120), (330, 90)):
        paths.append(path(poly([(x - 20, -320), (x + 20, -320), (x + w, 120), (x - w, 120)]), "#ffe9b01c"))
    # The hall's floor and its skirting line.
    paths.append(path("M -550 60 L 550 60 L 550 320 L -550 320 Z", lin(0, 60, 0, 320, (0, "#4a2163"), (1, "#2c1340"))))
    paths.append(line("M -550 60 L 550 60", 5, "#2b1b12"))
    for i in range(-5, 6):
        paths.append(line("M %g 60 L %g 320" % (i * 60, i * 160), 2, "#ffffff14"))
    paths.append(path("M -560 -330 L 560 -330 L 560 -178 Q 0 -150 -560 -178 Z", "#3b1c55"))
    paths.append(line("M -560 -178 Q 0 -150 560 -178", 5, INK))
    for x in range(-500, 520, 70):
        paths.append(path(circle(x, -168 + 6 * (x / 560.0) ** 2, 5), GOLD))
    return shape("gal_background", paths)


def price_icon():
    return shape("gal_priceIcon", [inked(circle(0, 0, 15), lin(0, -15, 0, 15, (0, GOLD_L), (1, GOLD_D)), 3.5),
                                   inked(circle(0, 0, 7), "#7a3f0c", 2.5)])


def coming_soon_symbols():
    q = text("gal_questionText", "?", 70, "#4a3566", "#fbf7ff", 6, width=80, height=90)
    label = text("gal_comingSoonText", "COMING SOON", 20, WHITE, INK, 5, width=150, height=30)
    ghost = ("M -17 44 L -18 -26 C -18 -36 -10 -44 0 -44 C 10 -44 18 -36 18 -26 L 18 44 Z")
    syms = [q, label, shape("gal_ghostThumb", [path(ghost, "#ffffff22"), line(ghost, 3, "#ffffff66")])]
    syms.append(clip("MoreComingSoonMC", 1, [
        ("pedestal", [key(1, "gal_pedestal")]),
        ("ghost", [key(1, "gal_ghostThumb", y=-6)]),
        ("lip", [key(1, "gal_pedestalLip")]),
        ("question", [key(1, "gal_questionText", x=-40, y=-62)]),
        ("label", [key(1, "gal_comingSoonText", "label", x=-75, y=90)]),
    ], kind="sprite"))
    return syms


def glow_symbols():
    rays = []
    n = 16
    for i in range(n):
        a0 = math.radians(i * 360 / n - 4)
        a1 = math.radians(i * 360 / n + 4)
        rays.append(path(poly([(0, 0), (210 * math.cos(a0), 210 * math.sin(a0)), (210 * math.cos(a1), 210 * math.sin(a1))]),
                         "#fff4b866"))
    glow = shape("gal_glow", [path(circle(0, 0, 170), rad(0, 0, 170, (0, "#fffbe0ee"), (0.5, "#ffe27a88"), (1, "#ffd23f00")))]
                 + rays)
    return [glow, clip("ResplandorMC", 1, [("glow", [key(1, "gal_glow")])], kind="sprite")]


def gallery_symbols():
    syms = [gallery_background(), price_icon(),
            clip("GalleryStripMC", 1, [("thumbs", [key(1)])], kind="sprite"),
            text("gal_titleText", "HALL OF THUMBS", 34, GOLD, INK, 8, width=580, height=60),
            text("gal_nameText", "", 30, WHITE, INK, 7, width=360, height=44)]
    syms += button_symbols() + coming_soon_symbols() + glow_symbols()
    syms.append(clip("GalleryMC", 1, [
        ("background", [key(1, "gal_background")]),
        ("strip", [key(1, "GalleryStripMC", "strip", y=STRIP_Y)]),
        ("title", [key(1, "gal_titleText", "title", x=-320, y=-232)]),
        ("label", [key(1, "gal_nameText", "label", x=-180, y=96)]),
        ("priceIcon", [key(1, "gal_priceIcon", "priceIcon", x=-56, y=118)]),
        ("unlockBT", [key(1, "GalleryUnlockBTMC", "unlockBT", y=178)]),
        ("groupBT", [key(1, "GalleryGroupBTMC", "groupBT", x=-300, y=196)]),
        ("homeBT", [key(1, "HomeBTMC", "homeBT", x=-380, y=-200)]),
        ("ringsCounter", [key(1, "RingsCounterMC", "ringsCounter", x=300, y=-200, sx=0.8, sy=0.8)]),
    ], kind="sprite"))
    return syms


# ---------------------------------------------------------------- the credits (CreditsMC)

WIN_X, WIN_Y, WIN_W, WIN_H = -175, -120, 350, 300

SECTIONS = [
    ("art", "ART", ["Mara Quillfeather"]),
    ("code", "CODE", ["Teo Brandvold"]),
    ("voiceActing", "VOICE ACTING", ["Sol Ibarrondo", "Quin Halloway"]),
    ("design", "DESIGN", ["Mara Quillfeather", "Teo Brandvold"]),
]
ROLL_TRAVEL = 560
ROLL_FRAMES = 720


def credits_symbols():
    # The backdrop with the board's window cut out: the list shows only through it.
    hole = rrect(WIN_X, WIN_Y, WIN_W, WIN_H, 22)
    frame = [path(full_rect() + " " + hole, rad(0, -40, 620, (0, "#ffc45a"), (0.45, "#ff9a3c"), (1, "#d8452a")))]
    frame[0]["evenOdd"] = True
    # Confetti on the backdrop, clear of the window.
    colours = ["#ffd23f", "#ffffff", "#3fa9f5", "#8ee04a", "#f25f8a"]
    for i in range(70):
        x = -530 + (i * 0.618034 % 1) * 1060
        y = -310 + ((i * 0.7548777 + 0.3) % 1) * 620
        if WIN_X - 30 < x < WIN_X + WIN_W + 30 and WIN_Y - 30 < y < WIN_Y + WIN_H + 30:
            continue
        frame.append(path(poly(star_pts(x, y, 9, 4, 4, rot=i * 17)), colours[i % len(colours)] + "88"))
    frame.append(path(rrect(WIN_X - 14, WIN_Y - 14, WIN_W + 28, WIN_H + 28, 30) + " " + hole, "#7a3f0c", INK, 5))
    frame[-1]["evenOdd"] = True
    frame.append(line(rrect(WIN_X, WIN_Y, WIN_W, WIN_H, 22), 4, INK))
    for x, y in ((WIN_X - 2, WIN_Y - 2), (WIN_X + WIN_W + 2, WIN_Y - 2), (WIN_X - 2, WIN_Y + WIN_H + 2),
                 (WIN_X + WIN_W + 2, WIN_Y + WIN_H + 2)):
        frame.append(inked(circle(x, y, 7), GOLD, 3))
    syms = [shape("cred_frame", frame),
            shape("cred_board", [path(rrect(WIN_X, WIN_Y, WIN_W, WIN_H, 22),
                                      lin(0, WIN_Y, 0, WIN_Y + WIN_H, (0, "#3b1c55"), (1, "#24182e")))])]
    layers = []
    y = 0
    for name, heading, names in SECTIONS:
        tid = "cred_heading_" + name
        syms.append(text(tid, heading, 30, GOLD, INK, 7, width=320, height=44))
        layers.append((name, [key(1, tid, name, x=-160, y=y)]))
        y += 44
        for j, who in enumerate(names):
            nid = "cred_name_%s_%d" % (name, j)
            syms.append(text(nid, who, 24, WHITE, INK, 5, width=320, height=34))
            layers.append((nid, [key(1, nid, x=-160, y=y)]))
            y += 34
        y += 28
    syms.append(clip("CreditsListMC", 1, layers, kind="sprite"))
    top = WIN_Y + WIN_H + 10
    syms.append(clip("CreditsRollMC", ROLL_FRAMES, [
        ("list", [key(1, "CreditsListMC", "list", y=top, tween=True),
                  key(ROLL_FRAMES, "CreditsListMC", "list", y=top - ROLL_TRAVEL - WIN_H)]),
    ]))
    syms.append(clip("CreditsMC", 1, [
        ("board", [key(1, "cred_board")]),
        ("roll", [key(1, "CreditsRollMC", "roll")]),
        ("frame", [key(1, "cred_frame")]),
        ("logo", [dict(key(1, "LogoTessalMC", "logo", y=-190, sx=0.5, sy=0.5), childFrame=60)]),
        ("thumbLeft", [key(1, "PersonajeMC", "thumbLeft", x=-318, y=150)]),
        ("thumbRight", [key(1, "PersonajeMC", "thumbRight", x=318, y=150, sx=-1)]),
        ("armLeft", [key(1, "BrazoMC", "armLeft", x=-318, y=150)]),
        ("armRight", [key(1, "BrazoMC", "armRight", x=318, y=150, sx=-1)]),
        ("backBT", [key(1, "BackBTMC", "backBT", x=-380, y=-200)]),
    ], kind="sprite"))
    return syms


def symbols():
    return thumbnail_symbols() + gallery_symbols() + credits_symbols()


def main():
    return generate("gen_gallery_art", ART, LOOPS, {"_gallery.json": symbols()})


if __name__ == "__main__":
    sys.exit(main())
