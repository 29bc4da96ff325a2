#!/usr/bin/env python3
"""Generates the thumb, start-up and transition art of the symbol library.

Run from anywhere: python3 tools/art/gen_art.py
Writes assets/art/_thumbs.json, _loader.json, _transition.json and assets/loops.json, then
checks the whole art folder (ids, references, path syntax, key order, and that the
transition covers the screen on its middle frame).

Coordinates of every thumb part (DedoMC, CarasMC, SombreroMC and its sub-clips,
CableMC, BrazoMC) share one origin: the thumb's joint, hidden inside the fist. The
thumb rises from there to y -150, 72 units wide, facing +x; the fist top lies at
y -30. So PersonajeMC can move all its parts with the same key transforms and a rig
places a thumb and its arm at the same point. The costumes (SombreroMC) are built in
costumes.py.
"""

import json
import math
import sys

from artlib import (ART, LOOPS, library_with, write_texts, D, INK, OUTLINE, WHITE, Segments, check_library, circle,
                    clip, clip_below, clip_convex, ellipse, ellipse_pts, inked, key, line, mix, num, path, poly, rotate,
                    rrect, shape, smooth, star_pts, text)
from costumes import costume_symbols

# ---------------------------------------------------------------- skin tones

# Hand frames 1..14: human tones first, then fantasy colours.
TONES = [
    "#f7cba6",  # 1 fair peach
    "#e3a877",  # 2 light tan
    "#b9794b",  # 3 warm brown
    "#7c4a2b",  # 4 deep brown
    "#7fc45a",  # 5 green
    "#ffd34d",  # 6 cartoon yellow
    "#4cb3a4",  # 7 teal
    "#ffe1cf",  # 8 very fair
    "#c9955f",  # 9 olive
    "#9aa39a",  # 10 stone grey
    "#a47ad6",  # 11 purple
    "#57311c",  # 12 ebony
    "#d9895a",  # 13 copper
    "#6f7f8c",  # 14 slate
]


def tone_set(base):
    return {
        "base": base,
        "shade": mix(base, "#5a2a14", 0.28),
        "light": mix(base, "#ffffff", 0.42),
        "crease": mix(base, INK, 0.5),
        "nail": mix(base, "#fff1ec", 0.62),
    }


# ---------------------------------------------------------------- the thumb (DedoMC)

THUMB_OUTLINE = "M -35 44 L -36 -114 C -36 -134 -20 -150 1 -150 C 22 -150 37 -135 37 -114 C 38 -80 39 -40 36 44 Z"


def thumb_shape(i, base):
    t = tone_set(base)
    return shape("dedo_%02d" % i, [
        path(THUMB_OUTLINE, t["base"]),
        path("M -31 44 L -32 -112 C -32 -128 -25 -139 -14 -145 C -20 -132 -23 -120 -23 -106 L -22 44 Z", t["shade"]),
        path(ellipse(25, -116, 4.5, 12), t["light"]),
        path(circle(27, -97, 2.2), t["light"]),
        inked("M -36 -98 C -37 -122 -27 -141 -10 -148 C -13 -140 -18 -130 -22 -120 C -25 -112 -27 -104 -28 -98 "
              "Q -32 -95 -36 -98 Z", t["nail"], 3),
        line("M -30 -108 C -29 -122 -23 -134 -15 -141", 2.5, "#ffffff"),
        line("M 15 -47 Q 25 -51 35 -46", 2.5, t["crease"]),
        line(THUMB_OUTLINE, OUTLINE),
    ])


def arm_shape(i, base):
    t = tone_set(base)
    fist = ("M -50 -14 C -44 -32 -22 -40 6 -40 C 30 -40 50 -38 60 -28 Q 72 -17 63 -5 Q 71 7 62 19 "
            "Q 69 30 60 41 Q 65 55 52 63 L 30 70 L -34 68 C -50 56 -58 20 -50 -14 Z")
    forearm = "M -42 50 C -52 150 -72 260 -96 420 L 14 420 C 22 260 28 150 32 50 Z"
    return shape("brazo_%02d" % i, [
        inked(forearm, t["base"]),
        path("M -36 60 C -46 160 -62 260 -84 420 L -60 420 C -42 260 -30 160 -22 60 Z", t["shade"]),
        path(fist, t["base"]),
        path("M -46 10 C -48 36 -44 56 -32 66 L 10 68 C -14 56 -30 36 -30 8 Z", t["shade"]),
        path(ellipse(-22, -24, 13, 5), t["light"]),
        path(ellipse(50, -22, 5, 3), t["light"]),
        line("M 62 -5 Q 50 -3 38 -6", 3),
        line("M 62 19 Q 50 21 36 17", 3),
        line("M 60 41 Q 48 44 34 40", 3),
        line("M 2 -40 Q 8 -30 20 -28 Q 36 -27 52 -34", 2.5, t["crease"]),
        line(fist, OUTLINE),
    ])


def thumb_symbols():
    syms = []
    for i, base in enumerate(TONES, 1):
        syms.append(thumb_shape(i, base))
        syms.append(arm_shape(i, base))
    frames = len(TONES)
    syms.append(clip("DedoMC", frames, [("thumb", [key(i, "dedo_%02d" % i) for i in range(1, frames + 1)])],
                     stops=list(range(1, frames + 1))))
    syms.append(clip("BrazoMC", frames, [("arm", [key(i, "brazo_%02d" % i) for i in range(1, frames + 1)])],
                     stops=list(range(1, frames + 1))))
    return syms


# ---------------------------------------------------------------- the face (CarasMC)

EYE_L = (-8, -92)
EYE_R = (17, -92)
MOUTH = (7, -66)
FACE_DY = 6
EYE_RX, EYE_RY = 10.5, 13.5
PUPIL = "#1d1410"
MOUTH_IN = "#6e1b1b"
TONGUE = "#ef6f78"
BLUSH = "#ff5f5f55"
SWEAT = "#8fd8ff"


def eye_open(c, pdx=2, pdy=0, pr=5.5, lid=None, ry=EYE_RY, glints=1):
    """An open eye; `lid` cuts the top along a line (two x offsets' y values)."""
    cx, cy = c
    e = ellipse_pts(cx, cy, EYE_RX, ry, 44)
    if lid:
        a, b = (cx - EYE_RX - 2, cy + lid[0]), (cx + EYE_RX + 2, cy + lid[1])
        e = clip_below(e, a, b)
    out = [inked(poly(e), WHITE, 3)]
    pupil = clip_convex(ellipse_pts(cx + pdx, cy + pdy, pr, pr * 1.08, 28), e) if e else []
    if len(pupil) > 2:
        out.append(path(poly(pupil), PUPIL))
        g = (cx + pdx - pr * 0.35, cy + pdy - pr * 0.4)
        if inside(g, e):
            out.append(path(circle(g[0], g[1], max(1.4, pr * 0.3)), WHITE))
        if glints > 1:
            g2 = (cx + pdx + pr * 0.35, cy + pdy + pr * 0.35)
            out.append(path(circle(g2[0], g2[1], 1.1), WHITE))
    if lid:
        # The lid is the chord where the cut meets the eye's outline.
        a, b = (cx - EYE_RX - 2, cy + lid[0]), (cx + EYE_RX + 2, cy + lid[1])
        on = [q for q in e if abs((b[0] - a[0]) * (q[1] - a[1]) - (b[1] - a[1]) * (q[0] - a[0])) < 1e-6]
        if len(on) >= 2:
            on.sort()
            out.append(line(poly([on[0], on[-1]], False), 5))
    return out


def inside(p, polygon):
    n = len(polygon)
    sign = 0
    for i in range(n):
        a, b = polygon[i], polygon[(i + 1) % n]
        s = (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])
        if s != 0:
            if sign == 0:
                sign = 1 if s > 0 else -1
            elif (s > 0) != (sign > 0):
                return False
    return True


def eye_happy(c, thick=4.5):
    cx, cy = c
    return [line("M %s %s Q %s %s %s %s" % (num(cx - 9), num(cy + 3), num(cx), num(cy - 11), num(cx + 9), num(cy + 3)), thick)]


def eye_shut(c):
    cx, cy = c
    return [line("M %s %s Q %s %s %s %s" % (num(cx - 10), num(cy + 1), num(cx), num(cy + 5), num(cx + 10), num(cy + 1)), 4)]


def eye_squeeze(c, right):
    cx, cy = c
    s = -1 if right else 1
    return [line(poly([(cx - 8 * s, cy - 8), (cx + 7 * s, cy), (cx - 8 * s, cy + 8)], False), 4.5)]


def brow(c, tilt=0.0, dy=0.0, right=False, arch=0.0, width=5):
    """tilt > 0 lowers the inner end (angry); < 0 raises it (worried)."""
    cx, cy = c[0], -112 + dy
    inner = 1 if not right else -1
    x0, x1 = cx - 9 * inner, cx + 9 * inner
    y0, y1 = cy - tilt, cy + tilt
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2 - 3 - arch
    return [line("M %s %s Q %s %s %s %s" % (num(x0), num(y0), num(mx), num(my), num(x1), num(y1)), width)]


def brows(tilt=0.0, dy=0.0, arch_l=0.0, arch_r=0.0):
    return brow(EYE_L, tilt, dy, False, arch_l) + brow((EYE_R[0] + 1, EYE_R[1]), tilt, dy, True, arch_r)


def m_smile(w=10, h=5, dx=0, dy=0):
    x, y = MOUTH[0] + dx, MOUTH[1] + dy
    return [line("M %s %s Q %s %s %s %s" % (num(x - w), num(y), num(x), num(y + 2 * h), num(x + w), num(y)), 4.5)]


def m_frown(w=10, h=5, dx=0, dy=0):
    x, y = MOUTH[0] + dx, MOUTH[1] + dy + h
    return [line("M %s %s Q %s %s %s %s" % (num(x - w), num(y), num(x), num(y - 2 * h), num(x + w), num(y)), 4.5)]


def m_flat(w=9, tilt=0, dx=0, dy=0):
    x, y = MOUTH[0] + dx, MOUTH[1] + dy
    return [line(poly([(x - w, y - tilt), (x + w, y + tilt)], False), 4.5)]


def m_wavy(w=11, amp=2.5, dx=0, dy=0):
    x, y = MOUTH[0] + dx, MOUTH[1] + dy
    d = D().M(x - w, y)
    step = w / 2
    for i in range(4):
        s = -amp if i % 2 == 0 else amp
        d.Q(x - w + step * (i + 0.5), y + s, x - w + step * (i + 1), y)
    return [line(str(d), 4)]


def m_open(w=13, h=10, dx=0, dy=0, tongue=True, teeth=False, top=0.0):
    """An open mouth: a flat-topped D (top > 0 rounds the top too)."""
    x, y = MOUTH[0] + dx, MOUTH[1] + dy
    pts = []
    n = 26
    for i in range(n + 1):
        a = math.pi * i / n
        pts.append((x + w * math.cos(a), y + h * math.sin(a)))
    if top > 0:
        for i in range(1, n):
            a = math.pi + math.pi * i / n
            pts.append((x + w * math.cos(a), y + top * math.sin(a)))
    out = [inked(poly(pts), MOUTH_IN, 3.5)]
    if tongue:
        t = clip_convex(ellipse_pts(x + w * 0.15, y + h * 0.95, w * 0.55, h * 0.5, 28), pts)
        if len(t) > 2:
            out.append(path(poly(t), TONGUE))
    if teeth:
        band = clip_convex(pts, [(x - w - 2, y - top - 2), (x + w + 2, y - top - 2), (x + w + 2, y + h * 0.32), (x - w - 2, y + h * 0.32)])
        if len(band) > 2:
            out.append(path(poly(band), WHITE))
    out.append(line(poly(pts), 3.5))
    return out


def m_oval(rx=6, ry=7, dx=0, dy=0):
    x, y = MOUTH[0] + dx, MOUTH[1] + dy
    return [inked(ellipse(x, y, rx, ry), MOUTH_IN, 3.5)]


def m_teeth(w=24, h=12, dx=0, dy=0):
    x, y = MOUTH[0] + dx - w / 2, MOUTH[1] + dy - h / 2
    out = [inked(rrect(x, y, w, h, 4.5), WHITE, 3.5)]
    out.append(line("M %s %s L %s %s" % (num(x + 2), num(y + h / 2), num(x + w - 2), num(y + h / 2)), 2.5))
    for i in range(1, 4):
        xx = x + w * i / 4
        out.append(line("M %s %s L %s %s" % (num(xx), num(y + 1.5), num(xx), num(y + h - 1.5)), 2.5))
    return out


def m_smirk(dx=0, dy=0):
    x, y = MOUTH[0] + dx, MOUTH[1] + dy
    return [line("M %s %s Q %s %s %s %s" % (num(x - 11), num(y + 2), num(x + 3), num(y + 6), num(x + 13), num(y - 5)), 4.5),
            line("M %s %s Q %s %s %s %s" % (num(x + 11), num(y - 8), num(x + 14), num(y - 6), num(x + 14), num(y - 3)), 3)]


def blush():
    return [path(ellipse(-12, -72, 7, 4), BLUSH), path(ellipse(27, -72, 6, 4), BLUSH)]


def sweat(x, y, s=1.0):
    return [inked("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
        num(x), num(y - 9 * s), num(x + 6 * s), num(y + 1 * s), num(x), num(y + 3 * s),
        num(x - 6 * s), num(y + 1 * s), num(x), num(y - 9 * s)), SWEAT, 2.5)]


def face(sid, *parts):
    paths = []
    for p in parts:
        paths += p
    return shape(sid, paths)


def face_symbols():
    L, R = EYE_L, EYE_R
    syms = []
    add = syms.append

    def both(fn, **kw):
        return fn(L, **kw) + fn(R, **kw)

    # Neutral: the round intro and the exchange's resting face.
    add(face("face_neutral", both(eye_open), brows(), m_smile(8, 3)))
    add(face("face_blink", both(eye_shut), brows(), m_smile(8, 3)))
    add(face("face_idle", both(eye_open, pdx=3, pdy=1, lid=(-10, -10)), brows(dy=-1), m_smile(10, 4)))
    add(face("face_idle_blink", both(eye_shut), brows(dy=-1), m_smile(10, 4)))
    angry_l = dict(lid=(-9, -3))
    angry_r = dict(lid=(-3, -9))
    add(face("face_ataca_a", eye_open(L, pdx=4, pdy=1, pr=5, **angry_l), eye_open(R, pdx=4, pdy=1, pr=5, **angry_r),
             brows(tilt=4, dy=1), m_teeth(24, 12)))
    add(face("face_ataca_b", eye_open(L, pdx=4, pdy=2, pr=5, lid=(-7, -1)), eye_open(R, pdx=4, pdy=2, pr=5, lid=(-1, -7)),
             brows(tilt=5, dy=2.5), m_teeth(26, 11, dy=1)))
    add(face("face_ataca2_a", eye_open(L, pdx=4, pr=5, **angry_l), eye_open(R, pdx=4, pr=5, **angry_r),
             brows(tilt=5, dy=0), m_open(12, 13, dx=2, dy=-3, teeth=True, top=3)))
    add(face("face_ataca2_b", eye_open(L, pdx=4, pr=5, lid=(-8, -1)), eye_open(R, pdx=4, pr=5, lid=(-1, -8)),
             brows(tilt=6, dy=1.5), m_open(13, 15, dx=2, dy=-3, teeth=True, top=4)))
    add(face("face_golpeado_a", eye_squeeze(L, False), eye_squeeze(R, True), brows(tilt=-4, dy=2),
             m_open(13, 10, dy=-2, tongue=False, teeth=True, top=5)))
    add(face("face_golpeado_b", eye_squeeze(L, False), eye_squeeze(R, True), brows(tilt=-5, dy=3),
             m_open(14, 12, dy=-3, tongue=False, teeth=True, top=6)))
    add(face("face_canchero_a", eye_open(L, pdx=4, pdy=1, lid=(-3, -3)), eye_open(R, pdx=4, pdy=1, lid=(-4, -2)),
             brows(dy=2), m_smirk()))
    add(face("face_canchero_b", eye_open(L, pdx=4, pdy=1, lid=(-3, -3)), eye_open(R, pdx=4, pdy=1, lid=(-5, -4)),
             brow(L, 1, 2), brow((R[0] + 1, R[1]), -3, -5, True, arch=3), m_smirk()))
    add(face("face_gana1", both(eye_happy), brows(dy=-3, arch_l=1, arch_r=1), blush(), m_open(14, 11)))
    add(face("face_gana2_a", both(eye_open, pdx=1, pr=6.5, ry=14.5, glints=2), brows(dy=-4, arch_l=2, arch_r=2), blush(),
             m_open(15, 10, teeth=True)))
    add(face("face_gana2_b", both(eye_open, pdx=1, pdy=-1, pr=6.5, ry=14.5, glints=2), brows(dy=-5, arch_l=2, arch_r=2),
             blush(), m_open(15, 11, teeth=True)))
    add(face("face_gana3_a", both(eye_happy, thick=5.5), brows(dy=-4, tilt=-1), blush(), m_open(15, 14, dy=-2)))
    add(face("face_gana3_b", both(eye_happy, thick=5.5), brows(dy=-5, tilt=-1), blush(), m_open(13, 8, dy=-1)))
    sad_l = dict(lid=(-2, -9))
    sad_r = dict(lid=(-9, -2))
    add(face("face_pierde", eye_open(L, pdx=1, pdy=4, **sad_l), eye_open(R, pdx=1, pdy=4, **sad_r),
             brows(tilt=-5, dy=2), m_frown(10, 5, dy=2)))
    add(face("face_pierde_b", eye_open(L, pdx=1, pdy=5, lid=(-1, -8)), eye_open(R, pdx=1, pdy=5, lid=(-8, -1)),
             brows(tilt=-6, dy=3), m_frown(11, 5, dy=3)))
    add(face("face_adelante", both(eye_open, pdx=0, pdy=0), brows(), m_smile(9, 4, dx=-2)))
    add(face("face_adelante_blink", both(eye_shut), brows(), m_smile(9, 4, dx=-2)))
    add(face("face_adelante2", both(eye_open, pdx=0, pdy=0, pr=5, ry=14.5), brows(dy=-4, arch_l=2, arch_r=2),
             m_oval(5, 6, dx=-2)))
    add(face("face_adelante2_blink", both(eye_shut), brows(dy=-4, arch_l=2, arch_r=2), m_oval(5, 6, dx=-2)))
    add(face("face_abajo", both(eye_open, pdx=1, pdy=6, lid=(-5, -5)), brows(dy=2), m_flat(6, 1, dy=2)))
    add(face("face_abajo_blink", both(eye_shut), brows(dy=2), m_flat(6, 1, dy=2)))
    add(face("face_aburre", both(eye_open, pdx=2, pdy=4, lid=(0, 0)), brows(dy=3), m_flat(8, -1.5)))
    add(face("face_aburre_yawn", both(eye_shut), brows(dy=-2, tilt=-2), m_oval(8, 11, dy=1)))
    add(face("face_preocupa_a", both(eye_open, pdx=-2, pr=4, ry=14.5), brows(tilt=-6, dy=-1), m_wavy()))
    add(face("face_preocupa_b", both(eye_open, pdx=4, pr=4, ry=14.5), brows(tilt=-6, dy=-2), m_wavy(amp=3)))

    # Small pieces that move over the faces.
    add(shape("fx_sweat", sweat(0, 0)))
    add(shape("fx_tear", [inked("M 0 -7 Q 5 1 0 4 Q -5 1 0 -7 Z", SWEAT, 2.5)]))
    add(shape("fx_twinkle", [inked(poly(star_pts(0, 0, 8, 2.8, 4)), "#fff6b0", 2)]))
    add(shape("fx_sparkle", [inked(poly(star_pts(0, 0, 7, 3, 5)), "#ffd23f", 2)]))
    add(shape("fx_zz", [line("M -5 -5 L 5 -5 L -5 5 L 5 5", 3)]))

    seg = Segments(2)
    lay_face, lay_fx, lay_fx2 = [], [], []

    def fk(frame, sym, **kw):
        lay_face.append(key(frame, sym, "face", **kw))

    def blank(layer, frame):
        if layer and layer[-1]["frame"] < frame:
            layer.append(key(frame))

    def add_segment(label, length, mode):
        # Effects of the previous segment end where this one begins.
        start = seg.add(label, length, mode)
        blank(lay_fx, start)
        blank(lay_fx2, start)
        return start

    # Frame 1: neutral, held.
    fk(1, "face_neutral")

    s = add_segment("Idle", 40, "loop")
    fk(s, "face_idle", duration=28)
    fk(s + 28, "face_idle_blink", duration=3)
    fk(s + 31, "face_idle")

    s = add_segment("Ataca", 12, "loop")
    for i in range(0, 12, 3):
        fk(s + i, "face_ataca_a" if i % 6 == 0 else "face_ataca_b", duration=3, x=0.8 if i % 6 else 0)

    s = add_segment("Ataca2", 12, "loop")
    for i in range(0, 12, 3):
        fk(s + i, "face_ataca2_a" if i % 6 == 0 else "face_ataca2_b", duration=3)

    s = add_segment("EsGolpeado", 12, "loop")
    for i in range(0, 12, 2):
        fk(s + i, "face_golpeado_a" if i % 4 == 0 else "face_golpeado_b", duration=2, x=-0.8 if i % 4 else 0.8)
    lay_fx.append(key(s, "fx_sweat", "sweat", x=36, y=-114, tween=True, ease="in"))
    lay_fx.append(key(s + 11, "fx_sweat", "sweat", x=42, y=-96, alpha=0.2))
    lay_fx2.append(key(s, "fx_sweat", "sweat2", x=-30, y=-118, sx=-0.8, sy=0.8, tween=True, ease="in"))
    lay_fx2.append(key(s + 11, "fx_sweat", "sweat2", x=-38, y=-100, sx=-0.8, sy=0.8, alpha=0.2))

    s = add_segment("Canchero", 24, "hold")
    fk(s, "face_canchero_a", duration=6)
    fk(s + 6, "face_canchero_b")
    lay_fx.append(key(s + 6, "fx_twinkle", "twinkle", x=22, y=-72, sx=0.2, sy=0.2, tween=True, ease="out"))
    lay_fx.append(key(s + 11, "fx_twinkle", "twinkle", x=22, y=-72, sx=1.1, sy=1.1, rot=45, tween=True))
    lay_fx.append(key(s + 17, "fx_twinkle", "twinkle", x=22, y=-72, sx=0.1, sy=0.1, rot=90, alpha=0))
    lay_fx.append(key(s + 18))

    s = add_segment("Gana1", 24, "loop")
    fk(s, "face_gana1", tween=True, ease="inout")
    fk(s + 12, "face_gana1", y=-2.5, tween=True, ease="inout")
    fk(s + 23, "face_gana1")

    s = add_segment("Gana2", 24, "loop")
    fk(s, "face_gana2_a", duration=12)
    fk(s + 12, "face_gana2_b")
    lay_fx.append(key(s, "fx_sparkle", "sparkle", x=40, y=-112, sx=0.3, sy=0.3, tween=True, ease="out"))
    lay_fx.append(key(s + 8, "fx_sparkle", "sparkle", x=44, y=-118, sx=1.1, sy=1.1, rot=40, tween=True, ease="in"))
    lay_fx.append(key(s + 16, "fx_sparkle", "sparkle", x=46, y=-122, sx=0.2, sy=0.2, rot=80))
    lay_fx.append(key(s + 17))
    lay_fx2.append(key(s + 8, "fx_sparkle", "sparkle2", x=-28, y=-110, sx=0.3, sy=0.3, tween=True, ease="out"))
    lay_fx2.append(key(s + 16, "fx_sparkle", "sparkle2", x=-32, y=-116, sx=0.9, sy=0.9, rot=-40, tween=True, ease="in"))
    lay_fx2.append(key(s + 23, "fx_sparkle", "sparkle2", x=-34, y=-120, sx=0.2, sy=0.2, rot=-80))

    s = add_segment("Gana3", 16, "loop")
    for i in range(0, 16, 4):
        fk(s + i, "face_gana3_a" if i % 8 == 0 else "face_gana3_b", duration=4, y=-1.5 if i % 8 == 0 else 0)

    s = add_segment("Pierde", 36, "loop")
    fk(s, "face_pierde", duration=18)
    fk(s + 18, "face_pierde_b")
    lay_fx.append(key(s + 4, "fx_tear", "tear", x=-14, y=-82, sx=0.4, sy=0.4, tween=True, ease="out"))
    lay_fx.append(key(s + 10, "fx_tear", "tear", x=-15, y=-78, tween=True, ease="in"))
    lay_fx.append(key(s + 30, "fx_tear", "tear", x=-17, y=-50, alpha=0))
    lay_fx.append(key(s + 31))

    s = add_segment("MiraAdelante", 40, "loop")
    fk(s, "face_adelante", duration=30)
    fk(s + 30, "face_adelante_blink", duration=3)
    fk(s + 33, "face_adelante")

    s = add_segment("MiraAdelante2", 40, "loop")
    fk(s, "face_adelante2", duration=20)
    fk(s + 20, "face_adelante2_blink", duration=3)
    fk(s + 23, "face_adelante2")

    s = add_segment("MiraAbajo", 36, "loop")
    fk(s, "face_abajo", duration=26)
    fk(s + 26, "face_abajo_blink", duration=3)
    fk(s + 29, "face_abajo")

    s = add_segment("SeAburre", 60, "loop")
    fk(s, "face_aburre", duration=26)
    fk(s + 26, "face_aburre_yawn", duration=16)
    fk(s + 42, "face_aburre")
    lay_fx.append(key(s + 28, "fx_zz", "zz", x=36, y=-118, sx=0.4, sy=0.4, tween=True, ease="out"))
    lay_fx.append(key(s + 40, "fx_zz", "zz", x=48, y=-136, sx=1.1, sy=1.1, rot=-15, alpha=0))
    lay_fx.append(key(s + 41))

    s = add_segment("SePreocupa", 24, "loop")
    fk(s, "face_preocupa_a", duration=6)
    fk(s + 6, "face_preocupa_b", duration=6)
    fk(s + 12, "face_preocupa_a", duration=6)
    fk(s + 18, "face_preocupa_b")
    lay_fx.append(key(s, "fx_sweat", "sweat", x=36, y=-112, tween=True, ease="in"))
    lay_fx.append(key(s + 22, "fx_sweat", "sweat", x=40, y=-90, alpha=0))
    lay_fx.append(key(s + 23))

    for layer in (lay_fx, lay_fx2):
        layer[:] = [k for i, k in enumerate(layer) if i + 1 == len(layer) or layer[i + 1]["frame"] != k["frame"]]
    # The features sit a little lower than they are drawn, clear of the costumes' brims.
    for layer in (lay_face, lay_fx, lay_fx2):
        for k in layer:
            if "symbol" in k:
                k["y"] = round(k.get("y", 0) + FACE_DY, 3)
    total = seg.total
    syms.append(clip("CarasMC", total, [("face", lay_face), ("fx", lay_fx), ("fx2", lay_fx2)],
                     labels=seg.labels, stops=[1] + seg.holds()))
    return syms, seg.ends


# ---------------------------------------------------------------- the cable (CableMC)

PLUG_AT = (-46, -70)   # centre of the plug at rest
CABLE_END = (-36, 14)


def plug_shape(sid, lit):
    p = [
        inked(rrect(-13, -9, 20, 18, 4), "#4b515c", 3.5),
        path(rrect(-11, -7, 5, 14, 2), "#6b7380"),
        line("M -2 -6 L -2 6", 2.5, "#353a42"),
        line("M 2 -6 L 2 6", 2.5, "#353a42"),
        inked(rrect(7, -6, 6, 12, 2), "#c9ced6", 2.5),
        inked(circle(-8, -12, 3.2), "#6dff86" if lit else "#5e646e", 2),
    ]
    return shape(sid, p)


def cable_path(start, tail_dir):
    sx, sy = start
    ex, ey = CABLE_END
    c1 = (sx + tail_dir[0] * 30, sy + tail_dir[1] * 30)
    c2 = (ex - 44, ey - 6)
    d = "M %s %s C %s %s %s %s %s %s" % (num(sx), num(sy), num(c1[0]), num(c1[1]), num(c2[0]), num(c2[1]), num(ex), num(ey))
    return [line(d, 10, INK), line(d, 5, "#454b56")]


def cable_symbols():
    syms = [plug_shape("plug_on", True), plug_shape("plug_off", False)]
    syms.append(shape("spark_burst", [inked(poly(star_pts(0, 0, 15, 6, 7)), "#fff27a", 2.5),
                                      path(circle(0, 0, 4), WHITE)]))
    puff = [(-5, 2, 6), (4, 1, 7), (0, -5, 6)]
    syms.append(shape("smoke_puff", [path(circle(x, y, r), "#9c9c9c") for x, y, r in puff] +
                      [path(circle(x, y, r - 2), "#e6e6e6") for x, y, r in puff]))
    # Plug path after it pops out: (frame, dx, dy, rot).
    track = [(1, 0, 0, 0), (3, -8, -3, -12), (6, -26, -14, -40), (10, -40, 4, -95),
             (15, -44, 48, -160), (19, -40, 40, -175), (23, -42, 46, -166)]
    frames = 23
    plug_keys, cable_keys = [], []

    def at(f):
        for (f0, *a), (f1, *b) in zip(track, track[1:]):
            if f0 <= f <= f1:
                t = (f - f0) / (f1 - f0)
                t = t * t * (3 - 2 * t)
                return [x + (y - x) * t for x, y in zip(a, b)]
        return track[-1][1:]

    for f in range(1, frames + 1):
        dx, dy, rot = at(f)
        cx, cy = PLUG_AT[0] + dx, PLUG_AT[1] + dy
        rear = rotate((cx - 13, cy), rot, (cx, cy))
        tail = rotate((-1, 0), rot)
        sid = "cable_%02d" % f
        syms.append(shape(sid, cable_path(rear, tail)))
        cable_keys.append(key(f, sid, "wire"))
        plug_keys.append(key(f, "plug_on" if f == 1 else "plug_off", "plug", x=cx, y=cy, rot=rot))
    sparks = [key(1), key(3, "spark_burst", "spark", x=-36, y=-72, sx=0.4, sy=0.4, tween=True, ease="out"),
              key(6, "spark_burst", "spark", x=-40, y=-74, sx=1.3, sy=1.3, rot=25, tween=True),
              key(9, "spark_burst", "spark", x=-42, y=-76, sx=0.7, sy=0.7, rot=50, alpha=0.7, tween=True),
              key(11, "spark_burst", "spark", x=-42, y=-78, sx=0.2, sy=0.2, rot=70, alpha=0), key(12)]
    smoke = [key(1), key(7, "smoke_puff", "smoke", x=-38, y=-80, sx=0.5, sy=0.5, tween=True, ease="out"),
             key(22, "smoke_puff", "smoke", x=-52, y=-118, sx=1.6, sy=1.6, alpha=0), key(23)]
    syms.append(clip("CableMC", frames, [("wire", cable_keys), ("plug", plug_keys), ("spark", sparks), ("smoke", smoke)],
                     stops=[1, frames]))
    return syms


# ---------------------------------------------------------------- the thumb character (PersonajeMC)

PARTS = [("cable", "CableMC"), ("dedo", "DedoMC"), ("caras", "CarasMC"), ("sombrero", "SombreroMC")]


def personaje_symbol():
    seg = Segments(1)
    poses = []   # (frame, transform dict, tween, ease)

    def pose(frame, ease="inout", tween=True, **tf):
        poses.append((frame, tf, tween, ease))

    s = seg.add("Idle", 40, "loop")
    pose(s)
    pose(s + 20, sx=0.985, sy=1.035)
    pose(s + 39)

    s = seg.add("Ataca", 16, "hold")
    pose(s, ease="out")
    pose(s + 4, x=22, rot=38, sx=0.97, sy=1.07)
    pose(s + 8, x=18, rot=32, sy=1.02)
    pose(s + 12, x=20, rot=35, sy=1.04)
    pose(s + 15, x=20, rot=34, sy=1.04, tween=False)

    s = seg.add("Golpea", 20, "loop")
    press = dict(x=30, y=-8, rot=58, sx=1.02, sy=1.06)
    pump = dict(x=32, y=-4, rot=62, sx=1.05, sy=1.0)
    pose(s, **press)
    pose(s + 5, **pump)
    pose(s + 10, **press)
    pose(s + 15, **pump)
    pose(s + 19, **press)

    s = seg.add("EsGolpeado", 20, "loop")
    squash = dict(x=4, rot=14, sx=1.14, sy=0.7)
    flat = dict(x=4, rot=16, sx=1.2, sy=0.64)
    pose(s, **squash)
    pose(s + 5, **flat)
    pose(s + 10, **squash)
    pose(s + 15, **flat)
    pose(s + 19, **squash)

    s = seg.add("Esquiva", 12, "hold")
    pose(s, ease="out")
    pose(s + 4, x=-24, rot=-30, sx=1.02, sy=0.9)
    pose(s + 8, x=-20, rot=-25, sy=0.94)
    pose(s + 11, x=-21, rot=-26, sy=0.93, tween=False)

    s = seg.add("Gana", 30, "hold")
    pose(s, ease="out")
    pose(s + 3, sx=1.08, sy=0.86, ease="out")
    pose(s + 8, y=-44, sx=0.94, sy=1.1, ease="in")
    pose(s + 13, sx=1.1, sy=0.84, ease="out")
    pose(s + 17, y=-22, sx=0.97, sy=1.06, ease="in")
    pose(s + 21, sx=1.05, sy=0.93)
    pose(s + 25, sx=0.98, sy=1.06)
    pose(s + 29, sy=1.04, tween=False)

    s = seg.add("Pierde", 22, "hold")
    pose(s, ease="out")
    pose(s + 7, x=4, y=4, rot=20, sx=1.05, sy=0.86)
    pose(s + 13, x=5, y=6, rot=25, sx=1.06, sy=0.82)
    pose(s + 21, x=5, y=5, rot=23, sx=1.05, sy=0.84, tween=False)

    s = seg.add("LoopGana", 30, "loop")
    pose(s, ease="out")
    pose(s + 5, y=-30, rot=-8, sx=0.95, sy=1.08, ease="in")
    pose(s + 10, sx=1.08, sy=0.9, ease="out")
    pose(s + 15, y=-30, rot=8, sx=0.95, sy=1.08, ease="in")
    pose(s + 20, sx=1.08, sy=0.9)
    pose(s + 25, sx=1, sy=1)
    pose(s + 29)

    layers = []
    for name, sym in PARTS:
        ks = [key(f, sym, name, tween=tw, ease=ea, **tf) for f, tf, tw, ea in poses]
        layers.append((name, ks))
    ends = seg.ends
    return clip("PersonajeMC", seg.total, layers, labels=seg.labels, stops=seg.holds()), ends


# ---------------------------------------------------------------- the rig (CharactersMC)

RIG_X, RIG_Y = 104, 92


def rig_symbols():
    shadow = shape("handShadow", [path(circle(0, 0, 100), {"radial": [0, 0, 100], "stops": [[0, "#5a200a40"], [0.6, "#5a200a22"], [1, "#5a200a00"]]})])
    rig = clip("CharactersMC", 2, [
        ("sombraMano", [key(1, "handShadow", "sombraMano", x=0, y=150, sx=3.2, sy=1.1)]),
        ("dedoDer", [key(1, "PersonajeMC", "dedoDer", x=RIG_X, y=RIG_Y, sx=-1)]),
        ("dedoIzq", [key(1, "PersonajeMC", "dedoIzq", x=-RIG_X, y=RIG_Y)]),
        ("brazoDer", [key(1, "BrazoMC", "brazoDer", x=RIG_X, y=RIG_Y, sx=-1)]),
        ("brazoIzq", [key(1, "BrazoMC", "brazoIzq", x=-RIG_X, y=RIG_Y)]),
    ], stops=[1, 2])
    return [shadow, rig]


# ---------------------------------------------------------------- start-up (LoaderMC, LogoTessalMC)

LOGO = "WRENDLE"
LOGO_SIZE = 100
# Advance of each letter of the bold face, in ems (measured by eye on the glyphs).
ADVANCE = {"W": 0.92, "R": 0.62, "E": 0.56, "N": 0.68, "D": 0.66, "L": 0.52}
LETTER_FILL = "#fff6dc"


def logo_symbols():
    syms = []
    box_w, box_h = 110, 130
    widths = [ADVANCE[c] * LOGO_SIZE for c in LOGO]
    icon_w, gap = 96, 16
    total = icon_w + gap + sum(widths)
    x0 = -total / 2
    icon_x = x0 + icon_w / 2
    cx = x0 + icon_w + gap
    centres = []
    for w in widths:
        centres.append(cx + w / 2)
        cx += w
    for i, c in enumerate(LOGO):
        tid = "logoGlyph_%d" % i
        syms.append(text(tid + "_shadow", c, LOGO_SIZE, "#b8350f", INK, 10, box_w, box_h))
        syms.append(text(tid + "_face", c, LOGO_SIZE, LETTER_FILL, INK, 9, box_w, box_h))
        syms.append(clip("logoLetter_%d" % i, 1, [
            ("shadow", [key(1, tid + "_shadow", x=-box_w / 2, y=-box_h / 2 + 7)]),
            ("face", [key(1, tid + "_face", x=-box_w / 2, y=-box_h / 2)]),
        ], kind="sprite"))
    # A thumbs-up badge.
    t = tone_set(TONES[0])
    badge = [inked(circle(0, 0, 46), "#e2402f", 5), inked(circle(0, 0, 36), "#fff1c9", 3.5)]
    thumb = "M -6 -4 L -8 -28 C -8 -36 -2 -40 4 -40 C 10 -40 14 -35 13 -28 L 12 -4 Z"
    fist = ("M -22 -8 C -20 -14 -10 -16 6 -14 C 18 -14 24 -10 24 -4 Q 29 1 24 6 Q 28 11 23 15 Q 26 21 20 24 "
            "L -14 26 C -22 22 -26 4 -22 -8 Z")
    badge += [inked(thumb, t["base"], 3.5), path(ellipse(-1, -33, 4, 3), t["nail"]), inked(fist, t["base"], 3.5),
              line("M 24 6 L 12 6", 2.5), line("M 23 15 L 11 15", 2.5)]
    syms.append(shape("logoBadge", badge))
    syms.append(shape("logoSwoosh", [inked("M 0 0 C 120 -14 300 -16 460 -4 C 300 -2 140 4 6 14 Z", "#ffd23f", 4)]))
    syms.append(shape("logoSpark", [inked(poly(star_pts(0, 0, 12, 4, 4)), "#fffbe0", 2.5)]))

    frames = 60
    layers = []
    ly = 0
    badge_keys = [key(1), key(16, "logoBadge", "badge", x=icon_x, y=-220, rot=-40, tween=True, ease="in"),
                  key(24, "logoBadge", "badge", x=icon_x, y=ly, sx=1.15, sy=0.85, rot=8, tween=True, ease="out"),
                  key(28, "logoBadge", "badge", x=icon_x, y=ly - 14, sx=0.95, sy=1.06, rot=-4, tween=True, ease="in"),
                  key(32, "logoBadge", "badge", x=icon_x, y=ly, tween=True, ease="out"),
                  key(35, "logoBadge", "badge", x=icon_x, y=ly)]
    swoosh_x = centres[0] - widths[0] / 2 - 6
    swoosh = [key(1), key(30, "logoSwoosh", "swoosh", x=swoosh_x, y=ly + 50, sx=0.02, tween=True, ease="out"),
              key(40, "logoSwoosh", "swoosh", x=swoosh_x, y=ly + 50, sx=(sum(widths) + 12) / 460)]
    layers.append(("swoosh", swoosh))
    for i, c in enumerate(LOGO):
        f = 2 + i * 3
        layers.append(("letter%d" % i, [
            key(1),
            key(f, "logoLetter_%d" % i, x=centres[i], y=ly + 30, sx=0.1, sy=0.1, alpha=0, rot=-20, tween=True, ease="out"),
            key(f + 5, "logoLetter_%d" % i, x=centres[i], y=ly - 12, sx=1.22, sy=1.22, rot=6, tween=True, ease="inout"),
            key(f + 9, "logoLetter_%d" % i, x=centres[i], y=ly, sx=0.96, sy=0.96, tween=True, ease="inout"),
            key(f + 12, "logoLetter_%d" % i, x=centres[i], y=ly),
        ]))
    layers.append(("badge", badge_keys))
    for j, (sx, sy, f) in enumerate([(centres[1] + 10, ly - 58, 40), (centres[6] + 30, ly - 40, 44), (icon_x + 36, ly + 36, 48)]):
        layers.append(("spark%d" % j, [
            key(1), key(f, "logoSpark", "spark", x=sx, y=sy, sx=0.2, sy=0.2, tween=True, ease="out"),
            key(f + 5, "logoSpark", "spark", x=sx, y=sy, sx=1.2, sy=1.2, rot=45, tween=True, ease="in"),
            key(f + 10, "logoSpark", "spark", x=sx, y=sy, sx=0.1, sy=0.1, rot=90), key(f + 11)]))
    syms.append(clip("LogoTessalMC", frames, layers, stops=[1, frames]))
    return syms


def loader_symbols():
    syms = logo_symbols()
    # The glow never moves: it is baked into the backdrop, so that the busiest frame
    # fills the screen twice (backdrop and rays) rather than three times.
    backdrop = "M -720 -420 L 720 -420 L 720 420 L -720 420 Z"
    syms.append(shape("loaderBg", [
        path(backdrop, {"linear": [0, -243, 0, 243], "stops": [[0, "#ffd05a"], [0.55, "#ff9a3c"], [1, "#f2603a"]]}),
        path(backdrop, {"radial": [0, -40, 520], "stops": [[0, "#fff6d8aa"], [1, "#fff6d800"]]})]))
    rays = []
    n = 14
    # Long enough to reach the corners of the widest screens while turning.
    r = 660
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians(i * 360 / n + 360 / n / 2)
        rays.append(path(poly([(0, 0), (r * math.cos(a0), r * math.sin(a0)), (r * math.cos(a1), r * math.sin(a1))]), "#fff4c833"))
    syms.append(shape("loaderRays", rays))
    frames = 179
    big = 1.2
    rig = [key(1, "CharactersMC", "manos", y=440, sx=big, sy=big, tween=True, ease="out"),
           key(38, "CharactersMC", "manos", y=-18, sx=big * 0.98, sy=big * 1.03, tween=True, ease="inout"),
           key(48, "CharactersMC", "manos", y=-6, sx=big, sy=big),
           key(100, "CharactersMC", "manos", y=-6, sx=big, sy=big, tween=True, ease="inout"),
           key(106, "CharactersMC", "manos", y=-18, sx=big * 1.02, sy=big * 1.02, tween=True, ease="in"),
           key(124, "CharactersMC", "manos", y=150, sx=0.62, sy=0.62)]
    syms.append(clip("LoaderMC", frames, [
        ("background", [key(1, "loaderBg")]),
        ("rays", [key(1, "loaderRays", y=-40, tween=True), key(frames, "loaderRays", y=-40, rot=50)]),
        ("manos", rig),
        ("logoTessal", [key(1, "LogoTessalMC", "logoTessal", y=-46, sx=1.2, sy=1.2)]),
    ], stops=[frames]))
    return syms


# ---------------------------------------------------------------- the transition (TransitionMC)

T_FRAMES = 36
T_MIDDLE = 18
T_ANGLE = -20.0
T_LEN, T_THICK, T_GAP = 2900, 520, 440
T_TRAVEL = 3300
T_COLOURS = ["#ff6b35", "#ffd23f", "#e83f3f", "#ff9f1c", "#f25f8a"]


def transition_symbols():
    syms = []
    hl, ht = T_LEN / 2, T_THICK / 2
    for i, c in enumerate(T_COLOURS):
        syms.append(shape("transStripe_%d" % i, [
            inked(poly([(-hl, -ht), (hl, -ht), (hl, ht), (-hl, ht)]), c, 12),
            path(poly([(-hl, -ht + 40), (hl, -ht + 40), (hl, -ht + 64), (-hl, -ht + 64)]), mix(c, "#ffffff", 0.45)),
            path(poly([(-hl, ht - 70), (hl, ht - 70), (hl, ht - 30), (-hl, ht - 30)]), mix(c, "#5a1a0a", 0.25)),
        ]))
    # A giant thumbprint whorl.
    whorl = [inked(ellipse(0, 0, 190, 230), "#fff1c9", 14)]
    for k in range(7):
        rx, ry = 160 - k * 22, 200 - k * 27
        a0 = 0.5 + k * 0.9
        pts = [(rx * math.cos(a0 + t * 0.1), ry * math.sin(a0 + t * 0.1)) for t in range(0, 56)]
        whorl.append(line(smooth(pts, closed=False), 12))
    whorl.append(line("M -20 -20 Q 0 -40 20 -10", 12))
    syms.append(shape("transWhorl", whorl))

    u = (math.cos(math.radians(T_ANGLE)), math.sin(math.radians(T_ANGLE)))
    v = (-u[1], u[0])
    layers = []
    for i in range(len(T_COLOURS)):
        k = i - (len(T_COLOURS) - 1) / 2
        side = 1 if i % 2 == 0 else -1
        arrive = 11 + abs(k) * 2
        leave = 19 + (2 - abs(k)) * 2
        gone = leave + 11

        def at(s):
            return dict(x=k * T_GAP * v[0] + s * u[0], y=k * T_GAP * v[1] + s * u[1], rot=T_ANGLE)

        sym = "transStripe_%d" % i
        layers.append(("stripe%d" % i, [
            key(1, sym, "stripe%d" % i, tween=True, ease="out", **at(side * T_TRAVEL)),
            key(int(arrive), sym, "stripe%d" % i, **at(0)),
            key(int(leave), sym, "stripe%d" % i, tween=True, ease="in", **at(0)),
            key(int(gone), sym, "stripe%d" % i, **at(-side * T_TRAVEL)),
            key(int(gone) + 1),
        ]))
    layers.append(("whorl", [
        key(1), key(9, "transWhorl", "whorl", sx=0.1, sy=0.1, rot=-120, tween=True, ease="out"),
        key(16, "transWhorl", "whorl", sx=1.08, sy=1.08, rot=8, tween=True, ease="inout"),
        key(19, "transWhorl", "whorl", tween=True, ease="in"),
        key(27, "transWhorl", "whorl", sx=2.8, sy=2.8, rot=30, alpha=0),
        key(28),
    ]))
    syms.append(clip("TransitionMC", T_FRAMES, layers, labels={"transitionMiddle": T_MIDDLE}))
    return syms


def transition_covers(by_id):
    """Samples the screen of any device shape: every point lies inside a stripe."""
    tl = by_id["TransitionMC"]
    mid = tl["labels"]["transitionMiddle"]
    rects = []
    for layer in tl["layers"]:
        if not layer["name"].startswith("stripe"):
            continue
        ks = layer["keys"]
        cur = [k for k in ks if k["frame"] <= mid][-1]
        nxt = ks[ks.index(cur) + 1]
        if "symbol" not in cur:
            continue
        t = (mid - cur["frame"]) / (nxt["frame"] - cur["frame"]) if cur.get("tween") else 0
        x = cur.get("x", 0) + (nxt.get("x", 0) - cur.get("x", 0)) * t
        y = cur.get("y", 0) + (nxt.get("y", 0) - cur.get("y", 0)) * t
        rects.append((x, y, math.radians(cur.get("rot", 0))))
    hl, ht = T_LEN / 2, T_THICK / 2
    for gx in range(-1200, 1201, 40):
        for gy in range(-700, 701, 35):
            ok = False
            for x, y, a in rects:
                dx, dy = gx - x, gy - y
                lx = dx * math.cos(-a) - dy * math.sin(-a)
                ly = dx * math.sin(-a) + dy * math.cos(-a)
                if abs(lx) <= hl and abs(ly) <= ht:
                    ok = True
                    break
            if not ok:
                return "(%d, %d) is not covered on frame %d" % (gx, gy, mid)
    for layer in tl["layers"]:
        k = [k for k in layer["keys"] if k["frame"] <= tl["frames"]][-1]
        if "symbol" in k:
            return "layer %s still shows on the last frame" % layer["name"]
    return None


def main():
    thumbs = thumb_symbols()
    faces, face_ends = face_symbols()
    thumbs += faces
    thumbs += cable_symbols()
    costumes, costume_ends = costume_symbols()
    thumbs += costumes
    pers, pers_ends = personaje_symbol()
    thumbs.append(pers)
    thumbs += rig_symbols()
    outputs = {
        "_thumbs.json": thumbs,
        "_loader.json": loader_symbols(),
        "_transition.json": transition_symbols(),
    }
    loops = {"PersonajeMC": pers_ends, "CarasMC": face_ends}
    loops.update(costume_ends)

    docs, texts = library_with(ART, outputs)
    errors = check_library(docs, loops)
    by_id = {s["id"]: s for doc in docs.values() for s in doc.get("symbols", [])}
    cover = transition_covers(by_id)
    if cover:
        errors.append("TransitionMC: " + cover)
    if errors:
        for e in errors:
            print("gen_art: " + e, file=sys.stderr)
        return 1
    write_texts(ART, texts)
    loop_txt = "{\n" + ",\n".join(
        '  %s: {\n' % json.dumps(cls) + ",\n".join('    %s: %s' % (json.dumps(l), json.dumps(e)) for l, e in v.items()) + "}"
        for cls, v in loops.items()) + "\n}\n"
    with open(LOOPS, "w") as f:
        f.write(loop_txt)
    count = sum(len(s) for s in outputs.values())
    print("gen_art: wrote %d symbols in %s and assets/loops.json" % (count, ", ".join(sorted(outputs))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
