#!/usr/bin/env python3
"""Generates the match art of the symbol library: the match screen, its knock-out and the popup.

Run from anywhere: python3 tools/art/gen_match_art.py
Writes assets/art/_level.json (LevelMC and its parts), _ko.json (KOAnimacionMC) and
_popup.json (PopupMC), then checks the whole art folder as gen_art.py does, plus the
fixed sizes and frames that the match code relies on.

Layout: the canvas is 864 x 486 with its origin at the screen centre. The top display
(`hud`) hangs from its origin on the screen's top edge and the bottom display
(`frontHud`) stands on its origin on the bottom edge; code moves both onto the device's
real edges. Everything of the displays stays inside x -420..420, so 4:3 and 16:9 screens
both show it. The left side is warm (orange), the right side cool (blue).
"""

import math
import os
import sys

from artlib import (ART, LOOPS, INK, OUTLINE, WHITE, circle, clip, clip_convex, ellipse, generate, inked, key, lin,
                    line, num, path, poly, rad, rect, ribbon, rotate, rrect, shape, smooth, star_pts, text)

# Sides: fills, frames and badges of the left side are warm, of the right side cool.
SIDES = {
    "Left": dict(main="#ff7a1f", dark="#b8360f", deep="#6e1f08", light="#ffc266", top="#ffc04d", bottom="#ee4522",
                 glow="#ffe0a8"),
    "Right": dict(main="#2f8fff", dark="#1a4aa8", deep="#0f2a66", light="#9ad8ff", top="#72d2ff", bottom="#2356d4",
                  glow="#cdeeff"),
}
GOLD, GOLD_D, GOLD_L = "#ffd23f", "#e08a10", "#fff1a6"
CREAM = "#fff3dc"
PLUM, PLUM_D = "#3b2a4a", "#24182e"
GREEN, GREEN_D = "#3fc46a", "#1f8a43"
RED, RED_D = "#ee3b2e", "#a51f16"
NONE = "#00000000"

# Fixed sizes read by the match code: the full health fill (and its recoil) and the full
# strength bar, in the art's units.
HEALTH_W = 301.55
STRENGTH_W = 279.8

# Health widget geometry, in the widget's own units: x grows outwards from the inner end
# (next to the pause button), so the fills shrink towards the centre of the screen.
BAR_Y, BAR_H = 10, 28
FZ_X, FZ_Y, FZ_H = 16, 51, 10
BADGE = (324, 27)
HUD_X = 58          # inner end of each widget from the screen centre
BEZEL = 7


def label_text(tid, s, size, color=WHITE, outline=INK, outline_width=None, width=None, height=None, align="center"):
    """A bold outlined text whose box is wide enough for `s` at `size`."""
    w = width if width is not None else max(40, len(s) * size * 0.62 + size)
    h = height if height is not None else size * 1.45
    ow = outline_width if outline_width is not None else max(4, size * 0.16)
    return text(tid, s, size, color, outline, ow, w, h, align)


def centred(symbol_id, size_w, size_h, frame=1, name=None, dx=0, dy=0, **kw):
    """A key placing a text box so that its centre lands on (dx, dy)."""
    return key(frame, symbol_id, name, x=dx - size_w / 2, y=dy - size_h / 2, **kw)


def burst(cx, cy, r_out, r_in, n, rot=0, jitter=0.0, seed=1):
    """A jagged comic burst outline."""
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        if jitter:
            r *= 1 + jitter * math.sin(seed * 12.9898 + i * 78.233)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def scaled(pts, sx, sy=None, about=(0, 0)):
    sy = sx if sy is None else sy
    return [(about[0] + (x - about[0]) * sx, about[1] + (y - about[1]) * sy) for x, y in pts]


# ---------------------------------------------------------------- backgrounds (FondosMC)

BG_X, BG_Y = 800, 480   # half size of every background: wider and taller than any screen, also zoomed out
FRAME = [(-BG_X, -BG_Y), (BG_X, -BG_Y), (BG_X, BG_Y), (-BG_X, BG_Y)]


def clip_segment(a, b, lo=-BG_X, hi=BG_X):
    """Cuts a segment to the background's width (its y stays inside by construction)."""
    (x0, y0), (x1, y1) = a, b
    t0, t1 = 0.0, 1.0
    dx = x1 - x0
    for bound, sign in ((lo, -1), (hi, 1)):
        # Inside means sign * (x - bound) <= 0.
        if dx == 0:
            if sign * (x0 - bound) > 0:
                return None
            continue
        t = (bound - x0) / dx
        if sign * dx > 0:
            t1 = min(t1, t)
        else:
            t0 = max(t0, t)
    if t0 >= t1:
        return None
    return (x0 + dx * t0, y0 + (y1 - y0) * t0), (x0 + dx * t1, y0 + (y1 - y0) * t1)


def floor_lines(y0, y1, xs, vp, color, width):
    """Floor seams running towards a vanishing point, from the floor's far edge down."""
    out = []
    for x in xs:
        # Where the ray from the vanishing point through (x, y1) crosses y0.
        t = (y0 - vp[1]) / (y1 - vp[1])
        xa = vp[0] + (x - vp[0]) * t
        seg = clip_segment((xa, y0), (x, y1))
        if seg:
            (ax, ay), (bx, by) = seg
            out.append(line("M %s %s L %s %s" % (num(ax), num(ay), num(bx), num(by)), width, color))
    return out


def cloud(cx, cy, s, fill, edge):
    bumps = [(-36, 6, 22), (-12, -10, 28), (18, -6, 24), (40, 8, 18), (0, 10, 24)]
    pts = []
    for bx, by, r in bumps:
        pts.append(path(circle(cx + bx * s, cy + by * s, r * s), fill, edge, 3.5))
    pts.append(path(rrect(cx - 52 * s, cy + 2 * s, 104 * s, 24 * s, 12 * s), fill))
    pts.append(line("M %s %s L %s %s" % (num(cx - 50 * s), num(cy + 26 * s), num(cx + 52 * s), num(cy + 26 * s)), 3.5, edge))
    return pts


def bg_gym():
    edge = "#3d5a52"
    p = [path(rect(-800, -480, 1600, 560), lin(0, -300, 0, 80, (0, "#74bca6"), (1, "#a9dcc9")))]
    # High windows, mostly behind the top display.
    for wx in (-520, -180, 180, 520):
        p.append(inked(rrect(wx - 110, -300, 220, 120, 10), "#d8f3ff", 4))
        p.append(path(poly([(wx - 100, -190), (wx - 40, -290), (wx + 10, -290), (wx - 50, -190)]), "#ffffffaa"))
        p.append(line("M %s -300 L %s -180" % (num(wx), num(wx)), 5, edge))
        p.append(line("M %s -240 L %s -240" % (num(wx - 110), num(wx + 110)), 5, edge))
    # Wainscot and skirting board.
    p.append(path(rect(-800, -40, 1600, 120), "#5d9f8b"))
    p.append(line("M -800 -40 L 800 -40", 4, edge))
    for x in range(-780, 800, 90):
        p.append(line("M %d -30 L %d 70" % (x, x), 2.5, "#4f8c79"))
    p.append(inked(rect(-820, 64, 1640, 16), "#3f6f62", 3.5))
    # Wall bars on the left.
    for px in (-560, -470, -380):
        p.append(inked(rect(px - 7, -230, 14, 300), "#e8c18a", 3))
    for ry in range(-210, 60, 30):
        p.append(inked(rect(-560, ry, 180, 8), "#f2d4a4", 2.5))
    # A basketball hoop on the right.
    p.append(inked(rrect(340, -230, 220, 140, 8), "#ffffff", 4.5))
    p.append(path(rect(410, -175, 80, 60), None, "#e2402f", 5))
    p.append(inked(rect(440, -92, 20, 16), "#9aa4ad", 3))
    p.append(path(ellipse(450, -70, 52, 12), None, INK, 9))
    p.append(path(ellipse(450, -70, 52, 12), None, "#ff7a1f", 5))
    for i in range(6):
        x0 = 402 + i * 19
        p.append(line("M %s -64 L %s -10" % (num(x0), num(450 + (x0 - 450) * 0.55)), 2.5, "#ffffffcc"))
    p.append(line("M 414 -42 Q 450 -30 486 -42", 2.5, "#ffffffcc"))
    p.append(line("M 420 -20 Q 450 -12 480 -20", 2.5, "#ffffffcc"))
    # Floor: varnished planks with court lines.
    p.append(path(rect(-800, 80, 1600, 400), lin(0, 80, 0, 480, (0, "#e8b46a"), (1, "#c98a40"))))
    p += floor_lines(80, 480, range(-1600, 1601, 160), (0, -320), "#b47a36", 3)
    for y in (130, 200, 300, 420):
        p.append(line("M -800 %d L 800 %d" % (y, y), 2, "#d09a52"))
    p.append(path(ellipse(0, 380, 460, 170), None, "#fff7e6cc", 7))
    p.append(line("M -800 150 L 800 150", 6, "#fff7e6aa"))
    # A medicine ball and a water bottle at the sides.
    p.append(inked(circle(-500, 170, 44), "#c2331f", 4.5))
    p.append(line("M -540 158 Q -500 140 -460 158", 3.5, "#7a1a10"))
    p.append(path(ellipse(-516, 150, 12, 7), "#ffffff55"))
    p.append(inked(rrect(520, 96, 34, 74, 10), "#5ec8f2", 4))
    p.append(inked(rect(528, 82, 18, 16), "#ffffff", 3))
    p.append(path(rect(526, 120, 22, 24), "#ffffff88"))
    return shape("fondo_gym", p)


def bg_rooftop():
    far, near = "#6b4a8f", "#3f2c62"
    win = "#ffd36b"
    p = [path(rect(-800, -480, 1600, 560),
              lin(0, -300, 0, 60, (0, "#35296a"), (0.4, "#8a4f9e"), (0.75, "#f2766a"), (1, "#ffc46b")))]
    # A low sun right behind the fight, so the thumbs stand out against it.
    p.append(path(circle(0, 30, 240), rad(0, 30, 240, (0, "#fff0b066"), (1, "#fff0b000"))))
    p.append(path(circle(0, 30, 120), lin(0, -90, 0, 150, (0, "#fff4c2"), (1, "#ffb347"))))
    for y, w in ((-20, 300), (0, 320), (18, 300)):
        p.append(path(rrect(-w / 2, y, w, 6, 3), "#f2766a88"))
    for cx, cy, s in ((-420, -150, 1.0), (360, -190, 0.8), (120, -120, 0.55)):
        p.append(path(rrect(cx - 90 * s, cy - 8 * s, 180 * s, 16 * s, 8 * s), "#ff9fb0aa"))
        p.append(path(rrect(cx - 40 * s, cy - 22 * s, 110 * s, 14 * s, 7 * s), "#ffb8c4aa"))
    # Far skyline, low in the middle.
    far_blocks = [(-800, -40), (-700, -90), (-610, -60), (-520, -130), (-440, -70), (-360, -30), (-260, 0),
                  (-170, -20), (-60, 10), (60, 0), (170, -30), (260, -10), (350, -80), (440, -50), (520, -120),
                  (610, -70), (700, -100), (800, -40)]
    pts = [(-800, 60)]
    for (x0, top), (x1, _) in zip(far_blocks, far_blocks[1:]):
        pts += [(x0, top), (x1, top)]
    pts.append((800, 60))
    p.append(path(poly(pts), far, "#4e3470", 3))
    # Near buildings at the sides, with lit windows.
    for x0, x1, top in ((-800, -560, -260), (-560, -380, -170), (380, 560, -200), (560, 800, -300)):
        p.append(inked(rect(x0, top, x1 - x0, 400), near, 4))
        for wy in range(top + 24, 40, 40):
            for wx in range(int(x0) + 22, int(x1) - 20, 36):
                lit = (wx * 7 + wy * 13) % 5 < 2
                p.append(path(rect(wx, wy, 16, 20), win if lit else "#2c1f48"))
    # A water tower on the right building.
    p.append(line("M 440 -200 L 430 -120 M 500 -200 L 510 -120 M 436 -160 L 506 -160", 5, INK))
    p.append(inked("M 420 -290 L 520 -290 L 520 -210 Q 470 -196 420 -210 Z", "#8a5a3a", 4.5))
    p.append(inked("M 410 -290 L 470 -330 L 530 -290 Z", "#6e4028", 4.5))
    for x in (440, 470, 500):
        p.append(line("M %d -286 L %d -208" % (x, x), 2.5, "#6e4028"))
    # Parapet and the roof itself.
    p.append(inked(rect(-820, 40, 1640, 44), "#a3858c", 4.5))
    p.append(path(rect(-820, 40, 1640, 10), "#c4a7ad"))
    for x in range(-800, 800, 70):
        p.append(line("M %d 52 L %d 84" % (x, x), 2.5, "#85666e"))
    p.append(path(rect(-800, 84, 1600, 396), lin(0, 84, 0, 480, (0, "#6e5a72"), (1, "#4a3a52"))))
    for y in (140, 220, 330):
        p.append(line("M -800 %d L 800 %d" % (y, y), 2.5, "#5f4c64"))
    # An air-conditioning box and a vent pipe at the sides.
    p.append(inked(rrect(-600, 90, 170, 110, 8), "#b9bfc8", 4.5))
    p.append(inked(circle(-515, 145, 38), "#8c939e", 3.5))
    for a in range(0, 360, 60):
        x, y = rotate((0, -32), a)
        p.append(line("M -515 145 L %s %s" % (num(-515 + x), num(145 + y)), 3, "#5e646e"))
    p.append(inked(rect(500, 40, 30, 110), "#9aa0a8", 4))
    p.append(inked("M 486 40 Q 515 14 544 40 Z", "#9aa0a8", 4))
    # String lights between the near buildings, clear of the fight.
    for x0, x1 in ((-800, -380), (380, 800)):
        mid = (x0 + x1) / 2
        p.append(line("M %s -150 Q %s -100 %s -150" % (num(x0), num(mid), num(x1)), 2.5, "#2c1f48"))
        for i in range(1, 8):
            t = i / 8
            bx = x0 + (x1 - x0) * t
            by = -150 + 100 * 2 * t * (1 - t)
            colour = ("#ffd36b", "#ff7a7a", "#8fe3ff")[i % 3]
            p.append(path(circle(bx, by + 8, 6), colour, "#2c1f48", 2))
    return shape("fondo_rooftop", p)


def palm(x, y):
    out = []
    trunk = [(x, y), (x + 30, y - 120), (x + 80, y - 260), (x + 130, y - 380)]
    widths = [46, 38, 30, 24]
    left, right = [], []
    for i, (px, py) in enumerate(trunk):
        left.append((px - widths[i] / 2, py))
        right.append((px + widths[i] / 2, py))
    out.append(inked(smooth(left + right[::-1]), "#b07a45", 4.5))
    for i in range(1, 8):
        t = i / 8
        px = x + 130 * t ** 1.4
        py = y - 380 * t
        out.append(line("M %s %s Q %s %s %s %s" % (num(px - 18), num(py), num(px), num(py + 8), num(px + 18), num(py)),
                        3, "#7a4f28"))
    top = trunk[-1]
    for ang, ln in ((-170, 200), (-140, 180), (-100, 150), (-40, 190), (-10, 200), (20, 170), (160, 160)):
        a = math.radians(ang)
        tip = (top[0] + math.cos(a) * ln, top[1] + math.sin(a) * ln * 0.7 + 40)
        mid = (top[0] + math.cos(a) * ln * 0.5, top[1] + math.sin(a) * ln * 0.5 - 30)
        nx, ny = -math.sin(a), math.cos(a)
        leaf = [top, (mid[0] + nx * 26, mid[1] + ny * 26), tip, (mid[0] - nx * 10, mid[1] - ny * 10)]
        out.append(inked(smooth(leaf), "#3fae4c", 4))
        out.append(line("M %s %s Q %s %s %s %s" % (num(top[0]), num(top[1]), num(mid[0]), num(mid[1]), num(tip[0]),
                                                   num(tip[1])), 2.5, "#1f7a38"))
    for dx, dy in ((-14, 10), (10, 14), (-2, 24)):
        out.append(inked(circle(top[0] + dx, top[1] + dy, 13), "#7a4b22", 3.5))
    return out


def bg_beach():
    edge = "#3a7fa8"
    p = [path(rect(-800, -480, 1600, 480), lin(0, -300, 0, 0, (0, "#4fbdf0"), (1, "#c4f0ff")))]
    p.append(path(circle(-360, -150, 110), rad(-360, -150, 110, (0, "#fff6b0aa"), (1, "#fff6b000"))))
    p.append(inked(circle(-360, -150, 52), "#ffe14d", 4.5))
    p.append(path(circle(-376, -166, 14), "#fff6b8"))
    p += cloud(260, -150, 1.3, WHITE, "#8cc7e6")
    p += cloud(-90, -200, 0.9, WHITE, "#8cc7e6")
    p += cloud(560, -90, 0.8, WHITE, "#8cc7e6")
    # The sea with an island and a little boat far out.
    p.append(inked("M 330 -10 Q 400 -70 470 -40 Q 520 -60 580 -10 Z", "#4fa857", 3.5))
    p.append(path(rect(-800, -10, 1600, 90), lin(0, -10, 0, 80, (0, "#1e94cc"), (1, "#4cc3e6"))))
    p.append(line("M -800 -10 L 800 -10", 3.5, edge))
    for x, y in ((-520, 12), (-200, 30), (140, 18), (420, 40), (620, 22), (-380, 52)):
        p.append(line("M %d %d Q %d %d %d %d Q %d %d %d %d" % (x - 20, y, x - 10, y - 6, x, y, x + 10, y - 6, x + 20, y),
                      3, "#bff0ff"))
    p.append(inked("M -270 -14 L -230 -14 L -238 -4 L -262 -4 Z", "#ffffff", 2.5))
    p.append(inked("M -252 -16 L -252 -54 L -232 -18 Z", "#ff7a5c", 2.5))
    # Foam and sand.
    foam = [(-800, 80)]
    for i in range(33):
        x = -800 + i * 50
        foam += [(x + 25, 92 if i % 2 else 88), (x + 50, 80)]
    foam += [(800, 104), (-800, 104)]
    p.append(path(rect(-800, 80, 1600, 400), lin(0, 80, 0, 480, (0, "#f8dca0"), (1, "#e9bd78"))))
    p.append(path(smooth(foam[:-2], closed=False) + " L 800 110 L -800 110 Z", "#ffffffdd"))
    for x, y in ((-300, 200), (-140, 320), (160, 260), (320, 360), (-460, 400), (40, 420), (560, 300)):
        p.append(path(ellipse(x, y, 5, 3), "#d9a35e"))
        p.append(path(ellipse(x + 14, y + 8, 3, 2), "#d9a35e"))
    p.append(inked(poly(star_pts(-380, 260, 26, 11, 5, -80)), "#ff8a5c", 3.5))
    p.append(inked("M 230 410 Q 250 380 270 410 Z", "#ffd9e6", 3))
    # A palm on the left, an umbrella, a towel and a ball on the right.
    p += palm(-620, 330)
    p.append(inked(poly([(330, 190), (560, 160), (640, 300), (390, 340)]), "#ffffff", 4))
    for i in range(1, 4):
        t = i / 4
        a = (330 + 230 * t, 190 - 30 * t)
        b = (390 + 250 * t, 340 - 40 * t)
        p.append(line("M %s %s L %s %s" % (num(a[0]), num(a[1]), num(b[0]), num(b[1])), 12, "#ff6b5c"))
    p.append(line("M 330 190 L 560 160 L 640 300 L 390 340 Z", 4, INK))
    p.append(line("M 500 250 L 470 -40", 9, INK))
    p.append(line("M 500 250 L 470 -40", 5, "#f2f2f2"))
    canopy = [(330, -30), (400, -110), (470, -130), (550, -110), (610, -40)]
    p.append(inked(smooth(canopy, closed=False) + " Q 470 -60 330 -30 Z", "#ff4b3e", 4.5))
    for a, b in (((400, -110), (420, -50)), ((550, -110), (520, -48))):
        p.append(path("M 470 -130 L %s %s L %s %s Z" % (num(a[0]), num(a[1]), num(b[0]), num(b[1])), "#ffffff"))
    p.append(line(smooth(canopy, closed=False) + " Q 470 -60 330 -30 Z", 4.5, INK))
    p.append(inked(circle(270, 200, 32), "#ffffff", 4))
    p.append(path("M 270 168 Q 300 190 290 226 Q 276 200 270 168 Z", "#2f8fff"))
    p.append(path("M 270 168 Q 240 186 246 224 Q 262 196 270 168 Z", "#ffd23f"))
    p.append(path("M 246 224 Q 270 238 290 226 Q 270 214 246 224 Z", "#ee3b2e"))
    p.append(line(circle(270, 200, 32), 4, INK))
    return shape("fondo_beach", p)


def bg_dojo():
    beam = "#6e3f22"
    p = [path(rect(-800, -480, 1600, 560), lin(0, -300, 0, 80, (0, "#c98a4f"), (1, "#e2ad6e")))]
    for x in range(-780, 800, 60):
        p.append(line("M %d -300 L %d 60" % (x, x), 2, "#c08148"))
    # Paper screens at the sides.
    for x0 in (-600, 300):
        p.append(inked(rect(x0, -250, 300, 310), "#fbf0d6", 5))
        for gx in range(x0 + 60, x0 + 300, 60):
            p.append(line("M %d -250 L %d 60" % (gx, gx), 4, beam))
        for gy in range(-190, 60, 62):
            p.append(line("M %d %d L %d %d" % (x0, gy, x0 + 300, gy), 4, beam))
        p.append(line(rect(x0, -250, 300, 310), 5, INK))
    # Posts and the top beam.
    for x in (-640, -300, 300, 640):
        p.append(inked(rect(x - 20, -480, 40, 560), beam, 4.5))
    p.append(inked(rect(-820, -300, 1640, 46), beam, 4.5))
    p.append(path(rect(-820, -296, 1640, 8), "#8a5630"))
    # A hanging scroll with a brush circle between the thumbs.
    p.append(line("M 0 -254 L -40 -200 M 0 -254 L 40 -200", 3, INK))
    p.append(inked(rect(-70, -206, 140, 14), beam, 3.5))
    p.append(inked(rect(-56, -192, 112, 210), "#fff7e4", 4))
    p.append(inked(rect(-70, 18, 140, 14), beam, 3.5))
    # A brush circle: a ribbon that swells and thins like one stroke of ink.
    arc = [(math.cos(math.radians(a)) * 36, -96 + math.sin(math.radians(a)) * 40) for a in range(-70, 246, 8)]
    widths = [3 + 11 * math.sin(math.pi * min(1, i / (len(arc) - 1) * 1.15)) ** 0.7 for i in range(len(arc))]
    p.append(path(smooth(ribbon(arc, widths)), INK))
    p.append(path(rect(26, -10, 14, 14), "#d3302a"))
    # Red paper lanterns over the screens.
    for lx in (-450, 450):
        p.append(line("M %d -254 L %d -200" % (lx, lx), 3, INK))
        p.append(inked(rect(lx - 16, -206, 32, 10), INK, 2))
        p.append(inked(ellipse(lx, -160, 34, 44), "#e2402f", 4.5))
        for dx in (-20, 0, 20):
            p.append(line("M %d -200 Q %d -160 %d -120" % (lx + dx // 2, lx + dx, lx + dx // 2), 2.5, "#a8261c"))
        p.append(inked(rect(lx - 14, -120, 28, 8), INK, 2))
    # Tatami floor.
    p.append(inked(rect(-820, 60, 1640, 20), beam, 4))
    p.append(path(rect(-800, 80, 1600, 400), lin(0, 80, 0, 480, (0, "#d9cf8e"), (1, "#b9ad68"))))
    for y in range(90, 480, 14):
        p.append(line("M -800 %d L 800 %d" % (y, y), 1.5, "#c6bb78"))
    p += floor_lines(80, 480, (-1500, -700, 0, 700, 1500), (0, -260), "#4f5a2c", 9)
    p.append(line("M -800 260 L 800 260", 9, "#4f5a2c"))
    return shape("fondo_dojo", p)


def bg_kitchen():
    """A kitchen table, where thumb wrestling really happens."""
    p = [path(rect(-800, -480, 1600, 500), lin(0, -300, 0, 20, (0, "#f6e3a8"), (1, "#fff1c8")))]
    # Wall tiles.
    for y in range(-470, 20, 60):
        p.append(line("M -800 %d L 800 %d" % (y, y), 2.5, "#e5cf8e"))
    for y in range(-470, 20, 60):
        off = 0 if (y // 60) % 2 == 0 else 30
        for x in range(-800 + off, 800, 60):
            p.append(line("M %d %d L %d %d" % (x, y, x, y + 60), 2.5, "#e5cf8e"))
    # A window with curtains on the left, a clock and a shelf with jars on the right.
    p.append(inked(rrect(-480, -240, 220, 170, 10), "#bfeaff", 5))
    p.append(path(poly([(-462, -86), (-392, -226), (-350, -226), (-420, -86)]), "#ffffffaa"))
    p.append(line("M -370 -240 L -370 -70 M -480 -155 L -260 -155", 6, "#8a5a3a"))
    for x0, sgn in ((-505, 1), (-235, -1)):
        p.append(inked("M %d -256 Q %d -160 %d -60 L %d -60 Q %d -160 %d -256 Z" % (
            x0, x0 + sgn * 40, x0 + sgn * 10, x0 + sgn * 56, x0 + sgn * 66, x0 + sgn * 48), "#ee5a4a", 4))
    p.append(inked(rect(-525, -270, 310, 16), "#8a5a3a", 3.5))
    p.append(inked(circle(400, -196, 40), WHITE, 5))
    p.append(line("M 400 -196 L 400 -222 M 400 -196 L 419 -185", 5, INK))
    p.append(inked(rect(250, -96, 230, 14), "#8a5a3a", 3.5))
    for x, h, c in ((280, 56, "#ffb13d"), (336, 42, "#7fc45a"), (388, 64, "#ee5a4a"), (442, 48, "#5ec8f2")):
        p.append(inked(rrect(x - 19, -96 - h, 38, h, 8), c, 3.5))
        p.append(inked(rect(x - 21, -104 - h, 42, 12), "#e8e0d0", 3))
    # The table: a checked cloth in perspective.
    p.append(path(rect(-800, 20, 1600, 460), "#fff6ee"))
    cols = [-1760 + i * 160 for i in range(23)]
    vp = (0, -500)
    rows = [20, 60, 110, 170, 245, 340, 480]
    for r in range(len(rows) - 1):
        for c in range(len(cols) - 1):
            if (r + c) % 2:
                continue
            y0, y1 = rows[r], rows[r + 1]

            def at(x, y):
                t = (y - vp[1]) / (480 - vp[1])
                return (vp[0] + (x - vp[0]) * t, y)
            quad = clip_convex([at(cols[c], y0), at(cols[c + 1], y0), at(cols[c + 1], y1), at(cols[c], y1)], FRAME)
            if len(quad) > 2:
                p.append(path(poly(quad), "#f5b3a6"))
    p.append(path(rect(-800, 20, 1600, 460), lin(0, 20, 0, 480, (0, "#ffffff00"), (1, "#5a200a33"))))
    p.append(line("M -820 20 L 820 20", 5, INK))
    # A mug and a plate of cookies at the sides, clear of the fists.
    mx, px = -420, 410
    p.append(inked(rrect(mx - 45, 60, 90, 100, 14), "#5ec8f2", 4.5))
    handle = "M %d 84 Q %d 84 %d 112 Q %d 140 %d 140" % (mx + 45, mx + 85, mx + 85, mx + 85, mx + 45)
    p.append(path(handle, None, INK, 10))
    p.append(path(handle, None, "#5ec8f2", 5))
    p.append(path(ellipse(mx, 64, 40, 8), "#6e3f22"))
    p.append(inked(ellipse(px, 130, 110, 34), WHITE, 4.5))
    for x, y in ((px - 40, 112), (px + 10, 104), (px + 40, 124), (px - 15, 130)):
        p.append(inked(circle(x, y, 22), "#d99a4e", 3.5))
        p.append(path(circle(x - 6, y - 4, 3.5), "#6e3f22"))
        p.append(path(circle(x + 7, y + 5, 3), "#6e3f22"))
    return shape("fondo_kitchen", p)


BACKGROUNDS = [bg_gym, bg_rooftop, bg_beach, bg_dojo, bg_kitchen]


def fondos_symbols():
    syms = [fn() for fn in BACKGROUNDS]
    # The light on the fight and the shade at the bottom are part of each background's one
    # raster: as layers of their own they would cost a screenful of blending every frame.
    for s in syms:
        s["paths"].append(path(circle(0, -30, 380), rad(0, -30, 380, (0, "#fff6d850"), (0.5, "#fff6d822"),
                                                           (1, "#fff6d800"))))
        s["paths"].append(path(rect(-BG_X, 120, 2 * BG_X, BG_Y - 120), lin(0, 120, 0, 400, (0, "#1a0a0400"),
                                                                             (1, "#1a0a0433"))))
    keys = [key(i + 1, s["id"]) for i, s in enumerate(syms)]
    syms.append(clip("FondosMC", len(syms), [("fondo", keys)], stops=list(range(1, len(syms) + 1))))
    return syms



# ---------------------------------------------------------------- small shared pieces

def rrect_pts(x, y, w, h, r, n=6):
    """Outline points of a rounded rectangle, clockwise on screen."""
    pts = []
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)]
    for cx, cy, a0 in corners:
        for i in range(n + 1):
            a = math.radians(a0 + 90 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def compound(*subpaths):
    return " ".join(subpaths)


def even_odd(d, fill, stroke=None, width=None):
    p = path(d, fill, stroke, width)
    p["evenOdd"] = True
    return p


def fingerprint(cx, cy, s, color, width=2.5):
    """A thumbprint whorl: the game's mark for a side's touch half."""
    out = []
    for i, r in enumerate((4, 8, 12, 16)):
        gap = 40 + i * 12
        a0, a1 = -90 + gap / 2 + i * 25, 270 - gap / 2 + i * 25
        pts = []
        for k in range(17):
            a = math.radians(a0 + (a1 - a0) * k / 16)
            pts.append((cx + r * s * math.cos(a), cy + r * s * 1.15 * math.sin(a)))
        out.append(line(smooth(pts, closed=False), width, color))
    return out


def spark_shape(sid, color, r=16):
    return shape(sid, [inked(poly(star_pts(0, 0, r, r * 0.38, 4)), color, 2.5), path(circle(0, 0, r * 0.2), WHITE)])


def pop_keys(layer, start, symbol, name, x, y, peak=1.4, end=1.0, length=10, rot=0, **extra):
    """A scale pop: small, overshoot, settle."""
    layer.append(key(start, symbol, name, x=x, y=y, sx=0.2, sy=0.2, rot=rot - 20, tween=True, ease="out", **extra))
    layer.append(key(start + length * 2 // 5, symbol, name, x=x, y=y, sx=peak, sy=peak, rot=rot + 6, tween=True,
                     ease="inout", **extra))
    layer.append(key(start + length * 7 // 10, symbol, name, x=x, y=y, sx=end * 0.92, sy=end * 0.92, rot=rot - 2,
                     tween=True, ease="inout", **extra))
    layer.append(key(start + length, symbol, name, x=x, y=y, sx=end, sy=end, rot=rot, **extra))


# ---------------------------------------------------------------- health widgets (hud.hpLeft, hud.hpRight)

# Bar colours beyond the first (stacked bars, only from online health above the start).
STACK = [("#ffe66b", "#f0a512"), ("#8af06a", "#2fa84a"), ("#e49cff", "#8a3fd0")]
CRACK_AT = (236, BAR_Y + 12)
NOTCH_Y = BAR_Y - BEZEL - CRACK_AT[1]   # the frame's top edge, seen from the crack


def bar_fill(sid, top, bottom):
    """A fill of exactly HEALTH_W x BAR_H and no stroke, so that its art width is its full width."""
    return shape(sid, [
        path(rect(0, 0, HEALTH_W, BAR_H), lin(0, 0, 0, BAR_H, (0, top), (1, bottom))),
        path(rect(0, 3, HEALTH_W, 6), "#ffffff55"),
        path(rect(0, BAR_H - 5, HEALTH_W, 5), "#00000026"),
    ])


def crack(points, heavy=False):
    d = poly(points, closed=False)
    return [line(d, 5 if heavy else 4, INK), line(d, 2.2, "#ffffffee")]


def widget_shared_symbols():
    syms = [
        shape("lv_barEmpty", [path(rect(0, 0, HEALTH_W, BAR_H), NONE)]),
        shape("lv_barTrough", [path(rect(0, 0, HEALTH_W, BAR_H), "#2a1a14"), path(rect(0, 0, HEALTH_W, 5), "#00000066")]),
        shape("lv_recoil", [path(rect(0, 0, HEALTH_W, BAR_H), "#fff2c8")]),
        shape("lv_fuerzaTrough", [path(rect(0, 0, STRENGTH_W, FZ_H), "#2a1a14")]),
        shape("lv_fuerza", [
            path(rect(0, 0, STRENGTH_W, FZ_H), lin(0, 0, 0, FZ_H, (0, "#fff58a"), (1, "#ffb31f"))),
            path(rect(0, 2, STRENGTH_W, 2.5), "#ffffff88"),
        ]),
        shape("lv_fuerzaFrame", [
            path(rrect(-3, -3, STRENGTH_W + 6, FZ_H + 6, 5), None, INK, 3.5),
            inked(poly([(-8, -6), (-15, 6), (-10, 6), (-13, 15), (-4, 1), (-9, 1)]), GOLD, 2.2),
        ]),
        shape("lv_barFlash", [path(rect(0, 0, HEALTH_W, BAR_H), WHITE)]),
        shape("lv_barFlashRed", [path(rect(0, 0, HEALTH_W, BAR_H), "#ff4a3a")]),
        spark_shape("lv_hitSpark", "#fff27a", 18),
        shape("lv_cracks", [p for pts in (
            [(0, 0), (-9, -5), (-16, -4), (-24, -11)], [(0, 0), (8, -6), (12, -14)], [(0, 0), (11, 3), (20, 1), (27, 9)],
            [(0, 0), (-4, 7), (-12, 10)], [(0, 0), (3, 9), (1, 14)]) for p in crack(pts)] + [
            # A chip knocked out of the frame's top edge.
            inked(poly([(-7, NOTCH_Y - 0.5), (8, NOTCH_Y - 0.5), (1, NOTCH_Y + 7)]), "#2a1a14", 3),
        ]),
        # Only on the part of the frame that stays: it breaks off at 186..205.
        shape("lv_cracksHeavy", [p for pts in (
            [(-210, -4), (-190, 6), (-170, -2), (-150, 8), (-128, 0)], [(-110, -10), (-100, 2), (-84, -4), (-66, 8)],
            [(-160, 8), (-156, 13)], [(-100, 2), (-104, 12)], [(-60, -11), (-52, -2), (-44, -6)]) for p in crack(pts, True)]),
        shape("lv_chip", [inked(poly([(-7, -4), (7, -5), (4, 5), (-5, 4)]), "#c9a15a", 2.5)]),
        shape("lv_shard", [inked(poly([(-6, -3), (7, -1), (-1, 6)]), "#dff4ff", 2)]),
    ]
    return syms


def health_frame_symbols(side):
    c = SIDES[side]
    outer = rrect_pts(-BEZEL, BAR_Y - BEZEL, HEALTH_W + 2 * BEZEL, BAR_H + 2 * BEZEL, 12)
    inner = rrect_pts(0, BAR_Y, HEALTH_W, BAR_H, 5)
    fill = lin(0, BAR_Y - BEZEL, 0, BAR_Y + BAR_H + BEZEL, (0, c["light"]), (0.5, c["main"]), (1, c["dark"]))
    def rivets(upto):
        xs = [x for x in range(30, int(HEALTH_W), 60) if x < upto]
        return ([path(circle(x, BAR_Y - BEZEL / 2, 1.7), c["glow"]) for x in xs] +
                [path(circle(x, BAR_Y + BAR_H + BEZEL / 2, 1.7), c["dark"]) for x in xs])
    gloss = path(rrect(3, BAR_Y + 2, HEALTH_W - 6, 8, 4), "#ffffff3a")

    def ring(window):
        o, i = clip_convex(outer, window), clip_convex(inner, window)
        return [even_odd(compound(poly(o), poly(i)), fill, INK, 4)]

    cut_left = [(-50, -50), (205, -50), (186, 120), (-50, 120)]
    cut_right = [(205, -50), (500, -50), (500, 120), (186, 120)]
    p = "lv_%s_" % side.lower()
    syms = [
        shape(p + "bezel", ring([(-50, -50), (500, -50), (500, 120), (-50, 120)]) + rivets(HEALTH_W) + [gloss]),
        shape(p + "bezelBroken", ring(cut_left) + rivets(180) + [
            line("M 205 %s L 186 %s" % (num(BAR_Y - BEZEL), num(BAR_Y + BAR_H + BEZEL)), 3, "#ffffffaa")]),
        shape(p + "bezelPiece", [even_odd(compound(poly([(x - 196, y - 24) for x, y in clip_convex(outer, cut_right)]),
                                                   poly([(x - 196, y - 24) for x, y in clip_convex(inner, cut_right)])),
                                          fill, INK, 4)]),
    ]
    # Timeline: 1 normal, 2 cracked, 3-20 cracking, 21-48 shattering; each held on its last frame.
    bezel = [key(1, p + "bezel", "bezel"), key(27, p + "bezelBroken", "bezel")]
    cracks = [key(1), key(2, "lv_cracks", "cracks", x=CRACK_AT[0], y=CRACK_AT[1]), key(3),
              key(4, "lv_cracks", "cracks", x=CRACK_AT[0], y=CRACK_AT[1], sx=0.2, sy=0.2, tween=True, ease="out"),
              key(8, "lv_cracks", "cracks", x=CRACK_AT[0], y=CRACK_AT[1], sx=1.15, sy=1.15, tween=True),
              key(11, "lv_cracks", "cracks", x=CRACK_AT[0], y=CRACK_AT[1]),
              key(23, "lv_cracksHeavy", "cracks", x=CRACK_AT[0], y=CRACK_AT[1], sx=0.6, sy=0.9, tween=True, ease="out"),
              key(27, "lv_cracksHeavy", "cracks", x=CRACK_AT[0], y=CRACK_AT[1])]
    chip = [key(1), key(5, "lv_chip", "chip", x=CRACK_AT[0], y=BAR_Y - 3, tween=True, ease="out"),
            key(10, "lv_chip", "chip", x=CRACK_AT[0] + 22, y=BAR_Y - 26, rot=120, tween=True, ease="in"),
            key(19, "lv_chip", "chip", x=CRACK_AT[0] + 40, y=BAR_Y + 70, rot=300, alpha=0), key(20)]
    piece = [key(1), key(27, p + "bezelPiece", "piece", x=196, y=24, tween=True, ease="in"),
             key(46, p + "bezelPiece", "piece", x=226, y=150, rot=38, alpha=0), key(47)]
    shards = []
    for i, (dx, dy, r) in enumerate(((-30, -40, 160), (10, -50, -200), (40, -30, 240))):
        lay = [key(1), key(27, "lv_shard", "shard%d" % i, x=CRACK_AT[0] - 30 + i * 20, y=CRACK_AT[1], tween=True,
                       ease="out"),
               key(33, "lv_shard", "shard%d" % i, x=CRACK_AT[0] - 30 + i * 20 + dx, y=CRACK_AT[1] + dy, rot=r / 2,
                   tween=True, ease="in"),
               key(42, "lv_shard", "shard%d" % i, x=CRACK_AT[0] - 30 + i * 20 + dx * 1.6, y=CRACK_AT[1] + 90, rot=r,
                   alpha=0), key(43)]
        shards.append(("shard%d" % i, lay))
    flash = [key(1), key(3, "lv_barFlash", "flash", y=BAR_Y, alpha=0.9, tween=True), key(9, "lv_barFlash", "flash",
                                                                                          y=BAR_Y, alpha=0), key(10),
             key(21, "lv_barFlashRed", "flash", y=BAR_Y, alpha=0.9, tween=True),
             key(25, "lv_barFlash", "flash", y=BAR_Y, alpha=0.7, tween=True),
             key(29, "lv_barFlash", "flash", y=BAR_Y, alpha=0), key(30)]
    labels = {"normal": 1, "round2roto": 2, "pierdefirst": 3, "pierde": 21}
    layers = [("flash", flash), ("bezel", bezel), ("cracks", cracks), ("chip", chip), ("piece", piece)] + shards
    syms.append(clip("HealthFrame%sMC" % side, 48, layers, labels=labels, stops=[1, 2, 20, 48]))
    return syms


def badge_shape(sid, c):
    return shape(sid, [
        path(circle(0, 3, 25), "#00000055"),
        inked(circle(0, 0, 24), lin(0, -24, 0, 24, (0, c["light"]), (0.55, c["main"]), (1, c["dark"])), 4.5),
        path(ellipse(-7, -11, 9, 5), "#ffffff55"),
    ] + fingerprint(0, 1, 1.05, WHITE, 2.6))


def health_widget_symbols(side):
    c = SIDES[side]
    p = "lv_%s_" % side.lower()
    syms = [bar_fill(p + "fill", c["top"], c["bottom"])]
    syms += [bar_fill("lv_fill%d" % (i + 2), a, b) for i, (a, b) in enumerate(STACK)] if side == "Left" else []
    fills = [p + "fill"] + ["lv_fill%d" % (i + 2) for i in range(len(STACK))]
    syms.append(clip("Energia%sMC" % side, 1 + len(fills),
                     [("fill", [key(1, "lv_barEmpty")] + [key(i + 2, f) for i, f in enumerate(fills)])],
                     stops=list(range(1, len(fills) + 2))))
    syms += health_frame_symbols(side)
    syms.append(badge_shape(p + "badge", c))
    bx, by = BADGE
    # Timeline: 1 rest ("normal"), 2-15 hit with a cracked frame, 16 rest ("round2roto"),
    # 17-30 hit; the last frame runs on into frame 1, so every hit ends at rest.
    hits = {"golpe2round": 2, "golpe": 17}
    badge = [key(1, p + "badge", x=bx, y=by)]
    flash = [key(1)]
    spark = [key(1)]
    spark2 = [key(1)]
    for label, s in sorted(hits.items(), key=lambda kv: kv[1]):
        hot = label == "golpe2round"
        red = [1, 1, 1, 1, 110 if hot else 80, 0, 0, 0]
        badge += [key(s, p + "badge", x=bx + 1, y=by + 2, sx=1.15, sy=1.15, rot=-10, color=red, tween=True, ease="out"),
                  key(s + 3, p + "badge", x=bx - 2, y=by, sx=1.08, sy=1.08, rot=8,
                      color=[1, 1, 1, 1, 50 if hot else 30, 0, 0, 0], tween=True, ease="inout"),
                  key(s + 7, p + "badge", x=bx, y=by, sx=1.03, sy=1.03, rot=-5, tween=True, ease="inout"),
                  key(s + 11, p + "badge", x=bx, y=by)]
        flash += [key(s, "lv_barFlashRed" if hot else "lv_barFlash", y=BAR_Y, alpha=0.8 if hot else 0.7, tween=True),
                  key(s + 5, "lv_barFlashRed" if hot else "lv_barFlash", y=BAR_Y, alpha=0), key(s + 6)]
        spark += [key(s, "lv_hitSpark", x=bx - 20, y=by - 6, sx=0.3, sy=0.3, tween=True, ease="out"),
                  key(s + 4, "lv_hitSpark", x=bx - 24, y=by - 10, sx=1.3, sy=1.3, rot=35, alpha=0.9, tween=True),
                  key(s + 8, "lv_hitSpark", x=bx - 26, y=by - 12, sx=0.4, sy=0.4, rot=70, alpha=0), key(s + 9)]
        if hot:
            spark2 += [key(s + 1, "lv_hitSpark", x=CRACK_AT[0], y=CRACK_AT[1] - 8, sx=0.2, sy=0.2, tween=True, ease="out"),
                       key(s + 5, "lv_hitSpark", x=CRACK_AT[0] + 4, y=CRACK_AT[1] - 16, sx=1, sy=1, rot=-30, tween=True),
                       key(s + 9, "lv_hitSpark", x=CRACK_AT[0] + 6, y=CRACK_AT[1] - 20, sx=0.2, sy=0.2, rot=-60,
                           alpha=0), key(s + 10)]
        rest = s + 14
        if rest <= 30:
            badge.append(key(rest, p + "badge", x=bx, y=by))
    layers = [
        ("trough", [key(1, "lv_barTrough", y=BAR_Y)]),
        ("recoil", [key(1, "lv_recoil", "recoil", y=BAR_Y)]),
        ("energia2", [key(1, "Energia%sMC" % side, "energia2", y=BAR_Y)]),
        ("energia", [key(1, "Energia%sMC" % side, "energia", y=BAR_Y)]),
        ("fuerzaTrough", [key(1, "lv_fuerzaTrough", x=FZ_X, y=FZ_Y)]),
        ("fuerza", [key(1, "lv_fuerza", "fuerza", x=FZ_X, y=FZ_Y)]),
        ("fuerzaFrame", [key(1, "lv_fuerzaFrame", x=FZ_X, y=FZ_Y)]),
        ("healthFrame", [key(1, "HealthFrame%sMC" % side, "healthFrame")]),
        ("flash", flash),
        ("badge", badge),
        ("spark", spark),
        ("spark2", spark2),
    ]
    labels = {"normal": 1, "golpe2round": 2, "round2roto": 16, "golpe": 17}
    syms.append(clip("HealthWidget%sMC" % side, 30, layers, labels=labels, stops=[1, 16]))
    return syms


# ---------------------------------------------------------------- the top display (hud)

def win_circle_symbols(side):
    c = SIDES[side]
    p = "lv_%s_" % side.lower()
    syms = [
        shape(p + "gem", [inked(circle(0, 0, 11), lin(0, -11, 0, 11, (0, c["light"]), (1, c["dark"])), 3.5),
                          inked(poly(star_pts(0, 0.5, 6.5, 2.8)), WHITE, 1.6)]),
    ]
    if side == "Left":
        syms += [
            shape("lv_socket", [inked(circle(0, 0, 11), "#120a1a", 3.5), path(circle(0, 0, 8.5), None, "#8a70a8", 2),
                                path(ellipse(0, 4, 5, 2.5), "#ffffff26")]),
            shape("lv_gemPerfect", [inked(circle(0, 0, 12), lin(0, -12, 0, 12, (0, GOLD_L), (0.5, GOLD), (1, GOLD_D)), 3.5),
                                    inked(poly(star_pts(0, 0.5, 7.5, 3.2)), WHITE, 1.8)]),
            shape("lv_ring", [path(circle(0, 0, 14), None, "#ffffff", 3)]),
            shape("lv_twinkle", [path(poly(star_pts(0, 0, 7, 1.6, 4)), "#fffbe0")]),
        ]
        tw = [key(1, "lv_twinkle", "tw", x=12, y=-10, sx=0.1, sy=0.1, tween=True, ease="out"),
              key(8, "lv_twinkle", "tw", x=12, y=-10, sx=1.1, sy=1.1, rot=45, tween=True, ease="in"),
              key(15, "lv_twinkle", "tw", x=12, y=-10, sx=0.1, sy=0.1, rot=90), key(16),
              key(40, "lv_twinkle", "tw", x=-11, y=9, sx=0.1, sy=0.1, tween=True, ease="out"),
              key(46, "lv_twinkle", "tw", x=-11, y=9, sx=0.9, sy=0.9, rot=-45, tween=True, ease="in"),
              key(52, "lv_twinkle", "tw", x=-11, y=9, sx=0.1, sy=0.1, rot=-90), key(53)]
        # Loops on its own (no stops): the twinkle of a perfect round.
        syms.append(clip("TwinkleLoopMC", 80, [("tw", tw)]))
    ring = [key(1)]
    gem = [key(1, "lv_socket", "socket")]
    glow = [key(1)]
    for label, s, g, peak in (("winner", 2, p + "gem", 1.5), ("perfect", 14, "lv_gemPerfect", 1.8)):
        gem.append(key(s, "lv_socket", "socket"))
        pop_keys(gem, s + 1, g, "gem", 0, 0, peak=peak, length=10)
        ring += [key(s + 1, "lv_ring", "ring", sx=0.6, sy=0.6, tween=True, ease="out"),
                 key(s + 9, "lv_ring", "ring", sx=2.2, sy=2.2, alpha=0), key(s + 10)]
        if label == "perfect":
            glow += [key(s + 6, "TwinkleLoopMC", "twinkle")]
    frames = 27
    layers = [("gem", gem), ("ring", ring), ("glow", glow)]
    syms.append(clip("WinCircle%sMC" % side, frames, layers, labels={"winner": 2, "perfect": 14}, stops=[1, 13, 27]))
    return syms


NAME_W, NAME_H, NAME_Y = 232, 30, 61


def hud_symbols():
    syms = widget_shared_symbols()
    for side in ("Left", "Right"):
        syms += health_widget_symbols(side)
        syms += win_circle_symbols(side)
    syms.append(shape("lv_medallion", [
        inked("M -68 -220 L 68 -220 L 68 64 Q 68 94 38 94 L -38 94 Q -68 94 -68 64 Z",
              lin(0, 0, 0, 94, (0, "#4a3560"), (1, PLUM_D)), 5),
        path("M -60 -220 L -60 62 Q -60 86 -36 86 L 36 86 Q 60 86 60 62 L 60 -220", None, "#6a5080", 2.5),
        path("M -60 4 L -8 4 L -22 22 L -60 22 Z", SIDES["Left"]["main"]),
        path("M 60 4 L 8 4 L 22 22 L 60 22 Z", SIDES["Right"]["main"]),
    ]))
    syms.append(shape("lv_btBack", [
        path(circle(0, 4, 25), "#00000066"),
        inked(circle(0, 0, 24), lin(0, -24, 0, 24, (0, WHITE), (1, "#ffdca0")), 4.5),
        path(rrect(-10, -11, 7, 22, 2.5), INK),
        path(rrect(3, -11, 7, 22, 2.5), INK),
    ]))
    tabs = []
    for sgn in (-1, 1):
        x0 = 86 if sgn > 0 else -86 - 250
        tabs.append(inked(rrect(x0, NAME_Y + 1, 250, NAME_H - 2, 9), "#24182ed9", 3.5))
    syms.append(shape("lv_nameTabs", tabs))
    syms.append(label_text("lv_nameLeft", "PLAYER 1", 21, width=NAME_W, height=NAME_H, align="left"))
    syms.append(label_text("lv_nameRight", "PLAYER 2", 21, width=NAME_W, height=NAME_H, align="right"))
    syms.append(clip("HudTopMC", 1, [
        ("medallion", [key(1, "lv_medallion")]),
        ("tabs", [key(1, "lv_nameTabs")]),
        ("hpLeft", [key(1, "HealthWidgetLeftMC", "hpLeft", x=-HUD_X, sx=-1)]),
        ("hpRight", [key(1, "HealthWidgetRightMC", "hpRight", x=HUD_X)]),
        ("nameLeft", [key(1, "lv_nameLeft", "nameLeft", x=-86 - 250 + 10, y=NAME_Y)]),
        ("nameRight", [key(1, "lv_nameRight", "nameRight", x=86 + 250 - 10 - NAME_W, y=NAME_Y)]),
        ("win2left", [key(1, "WinCircleLeftMC", "win2left", x=-54, y=74)]),
        ("win1left", [key(1, "WinCircleLeftMC", "win1left", x=-28, y=74)]),
        ("win1right", [key(1, "WinCircleRightMC", "win1right", x=28, y=74)]),
        ("win2right", [key(1, "WinCircleRightMC", "win2right", x=54, y=74)]),
        ("btBack", [key(1, "lv_btBack", "btBack", y=32)]),
    ], kind="sprite"))
    return syms


# ---------------------------------------------------------------- the bottom display (frontHud)

def front_hud_symbols():
    band = "#5b3fa6"
    syms = [shape("lv_ribbon", [
        path(rrect(-120, -16, 240, 42, 10), "#00000044"),
        inked(poly([(-150, -10), (-104, -10), (-104, 28), (-150, 28), (-138, 9)]), "#3d2873", 4),
        inked(poly([(150, -10), (104, -10), (104, 28), (150, 28), (138, 9)]), "#3d2873", 4),
        inked("M -118 -22 Q 0 -30 118 -22 L 118 20 Q 0 12 -118 20 Z", lin(0, -26, 0, 20, (0, "#7a5cc8"), (1, band)), 4.5),
        path("M -110 -17 Q 0 -24 110 -17 L 110 -11 Q 0 -18 -110 -11 Z", "#ffffff40"),
    ])]
    syms.append(label_text("lv_roundTXT", "1st round", 26, width=216, height=38))
    syms.append(clip("RoundsMC", 1, [("ribbon", [key(1, "lv_ribbon")]),
                                      ("roundTXT", [key(1, "lv_roundTXT", "roundTXT", x=-108, y=-24)])], kind="sprite"))
    for side in ("Left", "Right"):
        c = SIDES[side]
        syms.append(shape("lv_hint%s" % side, [
            path(circle(0, 0, 30), c["deep"] + "66"),
            path(circle(0, 0, 30), None, c["light"] + "aa", 3),
        ] + fingerprint(0, 0, 1.25, c["glow"] + "cc", 3)))
    syms.append(clip("FrontHudMC", 1, [
        ("hintLeft", [key(1, "lv_hintLeft", x=-386, y=-40)]),
        ("hintRight", [key(1, "lv_hintRight", x=386, y=-40)]),
        ("rounds", [key(1, "RoundsMC", "rounds", y=-36)]),
    ], kind="sprite"))
    return syms


# ---------------------------------------------------------------- hit counters (HitCountLeft, HitCountRight)

HIT_W, HIT_H = 150, 96


def hit_counter_symbols():
    syms = []
    for side in ("Left", "Right"):
        c = SIDES[side]
        p = "lv_%s_" % side.lower()
        syms.append(label_text(p + "hitNumber", "2", 84, color=c["light"], outline_width=11, width=HIT_W, height=HIT_H))
        syms.append(label_text(p + "hits", "HITS", 30, color=WHITE, outline=c["deep"], outline_width=8, width=120,
                               height=40))
        syms.append(shape(p + "firstBadge", [
            path(poly(scaled(burst(0, 4, 86, 62, 14, jitter=0.08, seed=3), 1, 0.72)), "#00000055"),
            inked(poly(scaled(burst(0, 0, 86, 62, 14, jitter=0.08, seed=3), 1, 0.72)),
                  rad(0, -10, 90, (0, c["light"]), (1, c["main"])), 5),
            path(poly(scaled(burst(0, 0, 62, 50, 14, jitter=0.05, seed=5), 1, 0.66)), "#ffffff33"),
        ]))
        syms.append(label_text(p + "first", "FIRST", 28, outline=c["deep"], outline_width=8, width=140, height=42))
        syms.append(label_text(p + "hit", "HIT!", 40, color=GOLD_L, outline=c["deep"], outline_width=9, width=140,
                               height=50))
    syms.append(shape("lv_hitBurst", [inked(poly(burst(0, 0, 70, 44, 12, jitter=0.1, seed=7)), "#fff6c2", 4)]))
    # The widget: 1 "left", 2 "right" show a count; 3 "FirstLeft", 4 "FirstRight" the first strike.
    number, hits, badge, first, hit = [], [], [], [], []
    for f, side in ((1, "Left"), (2, "Right")):
        p = "lv_%s_" % side.lower()
        number.append(centred(p + "hitNumber", HIT_W, HIT_H, f, "label", dy=-14))
        hits.append(centred(p + "hits", 120, 40, f, "hits", dy=38, rot=0))
        badge.append(key(f))
        first.append(key(f))
        hit.append(key(f))
    for f, side in ((3, "Left"), (4, "Right")):
        p = "lv_%s_" % side.lower()
        # The count field stays (code reaches it on every frame) but shows nothing here.
        number.append(centred(p + "hitNumber", HIT_W, HIT_H, f, "label", dy=-14, alpha=0))
        hits.append(key(f))
        badge.append(key(f, p + "firstBadge"))
        first.append(centred(p + "first", 140, 42, f, "first", dy=-16))
        hit.append(centred(p + "hit", 140, 50, f, "hit", dy=16))
    labels = {"left": 1, "right": 2, "FirstLeft": 3, "FirstRight": 4}
    syms.append(clip("HitWidgetMC", 4, [("badge", badge), ("number", number), ("hits", hits), ("first", first),
                                         ("hit", hit)], labels=labels, stops=[1, 2, 3, 4]))
    # The counter: frame 1 rests hidden; playing pops it up (2-4), frame 5 starts a bump that a
    # rising count replays, then it stays a while and fades, running on into frame 1 again.
    total = 84
    w = [key(1, "HitWidgetMC", "widget", sx=0.2, sy=0.2, alpha=0),
         key(2, "HitWidgetMC", "widget", sx=0.3, sy=0.3, rot=-12, tween=True, ease="out"),
         key(5, "HitWidgetMC", "widget", sx=1.35, sy=1.35, rot=4, tween=True, ease="inout"),
         key(8, "HitWidgetMC", "widget", sx=0.94, sy=0.94, rot=-1, tween=True, ease="inout"),
         key(11, "HitWidgetMC", "widget", tween=True),
         key(66, "HitWidgetMC", "widget", tween=True, ease="in"),
         key(80, "HitWidgetMC", "widget", y=-26, sx=0.9, sy=0.9, alpha=0),
         key(81, "HitWidgetMC", "widget", sx=0.2, sy=0.2, alpha=0)]
    b = [key(1), key(5, "lv_hitBurst", "burst", sx=0.5, sy=0.5, alpha=0.9, tween=True, ease="out"),
         key(12, "lv_hitBurst", "burst", sx=1.3, sy=1.3, rot=20, alpha=0), key(13)]
    syms.append(clip("HitCountMC", total, [("burst", b), ("widget", w)], stops=[1]))
    return syms


# ---------------------------------------------------------------- the message clip (carteles)

def message_symbols():
    syms = []

    def big(tid, s, size, face, shadow, outline_width):
        w, h = len(s) * size * 0.62 + size, size * 1.4
        syms.append(text(tid + "_shadow", s, size, shadow, INK, outline_width, w, h, "center"))
        syms.append(text(tid, s, size, face, INK, outline_width, w, h, "center"))
        return w, h

    def words(tid, frame, rows):
        """Keys of a stacked title: (text, size, face, shadow, y) per row."""
        out = []
        for i, (s, size, face, shadow, y) in enumerate(rows):
            rid = "%s_%d" % (tid, i)
            w, h = big(rid, s, size, face, shadow, size * 0.15)
            out.append((i, centred(rid + "_shadow", w, h, frame, "shadow%d" % i, dy=y + size * 0.09),
                        centred(rid, w, h, frame, "face%d" % i, dy=y)))
        return out

    def burst_shape(sid, r_out, r_in, n, jitter, seed, squash, inner, outer, core=None):
        pts = scaled(burst(0, 0, r_out, r_in, n, jitter=jitter, seed=seed), 1, squash)
        p = [path(poly([(x, y + 9) for x, y in pts]), "#00000044"), inked(poly(pts), rad(0, 0, r_out, (0, inner), (1, outer)), 7)]
        if core:
            p.append(inked(poly(scaled(burst(0, 0, r_out * 0.68, r_in * 0.72, n, jitter=jitter, seed=seed + 2), 1, squash)),
                           core, 4))
        syms.append(shape(sid, p))

    # Sized so that a message at scale 1 stays inside what every screen shows.
    burst_shape("lv_burstRound", 300, 226, 18, 0.06, 2, 0.5, "#ffe98a", "#ff9f1c")
    burst_shape("lv_burstFight", 340, 206, 16, 0.1, 4, 0.56, "#ff8a3d", "#e0281d")
    burst_shape("lv_burstKO", 300, 178, 20, 0.12, 9, 0.62, "#fff27a", "#ffb31f", WHITE)
    cream, cream_d = "#fff6dc", "#c2410c"
    frames = [
        ("firstRound", "lv_burstRound", [("ROUND 1", 92, cream, cream_d, 0)]),
        ("secondRound", "lv_burstRound", [("ROUND 2", 92, cream, cream_d, 0)]),
        ("finalRound", "lv_burstRound", [("FINAL", 70, cream, cream_d, -36), ("ROUND", 86, cream, cream_d, 34)]),
        ("fight", "lv_burstFight", [("FIGHT!", 128, "#ffe14d", "#b8360f", 0)]),
        ("KO", "lv_burstKO", [("K.O.!", 150, "#ff3b2e", "#6e1f08", 0)]),
    ]
    bg, rows = [], {}
    for f, (label, burst_id, title) in enumerate(frames, 1):
        bg.append(key(f, burst_id))
        for i, shadow_key, face_key in words("lv_msg_%s" % label.lower(), f, title):
            rows.setdefault(i, ([], []))
            rows[i][0].append(shadow_key)
            rows[i][1].append(face_key)
    layers = [("burst", bg)]
    for i in sorted(rows):
        shadows, faces = rows[i]
        for lst in (shadows, faces):
            # Rows missing on a frame are blank there.
            have = {k["frame"] for k in lst}
            lst += [key(f) for f in range(1, len(frames) + 1) if f not in have]
            lst.sort(key=lambda k: k["frame"])
        layers += [("shadow%d" % i, shadows), ("face%d" % i, faces)]
    labels = {label: f for f, (label, _, _) in enumerate(frames, 1)}
    syms.append(clip("CartelesMC", len(frames), layers, labels=labels, stops=list(range(1, len(frames) + 1))))
    return syms


# ---------------------------------------------------------------- end buttons (revenge, menu)

def button_symbols():
    syms = []
    for sid, caption, top, bottom, icon in (("ButtonRevengeMC", "REMATCH", "#ffb347", "#e8501f", "again"),
                                            ("ButtonMenuMC", "MENU", "#72d2ff", "#2356d4", "home")):
        p = [path(rrect(-104, -26, 208, 62, 30), "#00000055"),
             inked(rrect(-104, -32, 208, 62, 30), lin(0, -32, 0, 30, (0, top), (1, bottom)), 5),
             path(rrect(-92, -26, 184, 14, 7), "#ffffff55"),
             inked(circle(-70, -1, 22), CREAM, 4)]
        if icon == "again":
            arc = [(-70 + 12 * math.cos(math.radians(a)), -1 + 12 * math.sin(math.radians(a))) for a in range(-60, 230, 15)]
            p.append(line(smooth(arc, closed=False), 5.5))
            p.append(path(poly([(-64, -19), (-52, -12), (-64, -4)]), INK))
        else:
            p.append(inked(poly([(-84, 0), (-70, -14), (-56, 0)]), RED, 3))
            p.append(inked(rect(-80, -1, 20, 14), CREAM, 3))
            p.append(path(rect(-73, 5, 6, 8), INK))
        syms.append(shape("lv_bt_%s" % icon, p))
        tid = "lv_bt_%s_text" % icon
        syms.append(label_text(tid, caption, 28, width=140, height=40))
        syms.append(clip(sid, 1, [("button", [key(1, "lv_bt_%s" % icon)]),
                                  ("caption", [key(1, tid, "label", x=-48, y=-21)])], kind="sprite"))
    return syms


# ---------------------------------------------------------------- touch areas and the opening

def touch_symbols():
    """The four touch areas, placed with alpha 0: hit but never drawn.

    A covers its half of any screen except a notch around the pause button (down to
    y -176, the button's lowest point on any screen shape); B the far margin that only
    screens wider than 16:9 show.
    """
    left_a = [(-430, -700), (-430, 700), (0, 700), (0, -176), (-38, -176), (-38, -700)]
    right_a = [(-x, y) for x, y in left_a]
    return [
        shape("lv_touchLeftA", [path(poly(left_a), SIDES["Left"]["main"])]),
        shape("lv_touchRightA", [path(poly(right_a), SIDES["Right"]["main"])]),
        shape("lv_touchLeftB", [path(rect(-1400, -700, 970, 1400), SIDES["Left"]["main"])]),
        shape("lv_touchRightB", [path(rect(430, -700, 970, 1400), SIDES["Right"]["main"])]),
    ]


DOOR_H = 360


def door_symbols():
    """The opening's two doors, one per side, meeting on a zigzag seam."""
    syms = []
    n = 12
    seam = [(18 if i % 2 else -18, -DOOR_H + 2 * DOOR_H * i / n) for i in range(n + 1)]
    for side, sgn in (("Left", -1), ("Right", 1)):
        c = SIDES[side]
        p = [path(poly(seam + [(sgn * 620, DOOR_H), (sgn * 620, -DOOR_H)]),
                  lin(0, -DOOR_H, 0, DOOR_H, (0, c["main"]), (1, c["dark"])))]
        lo, hi = (-620, -20) if sgn < 0 else (20, 620)
        window = [(lo, -DOOR_H), (hi, -DOOR_H), (hi, DOOR_H), (lo, DOOR_H)]
        for k in range(-10, 11):
            x0 = k * 90
            stripe = clip_convex([(x0, -DOOR_H), (x0 + 40, -DOOR_H), (x0 - 260, DOOR_H), (x0 - 300, DOOR_H)], window)
            if len(stripe) > 2:
                p.append(path(poly(stripe), "#ffffff22"))
        p.append(line(poly(seam, closed=False), 10))
        p.append(line(poly(seam, closed=False), 4, c["glow"]))
        syms.append(shape("lv_door%s" % side, p))
    syms.append(shape("lv_vsBadge", [
        path(circle(0, 6, 72), "#00000055"),
        inked(circle(0, 0, 70), rad(0, -20, 80, (0, "#6a4a8c"), (1, PLUM_D)), 6),
        path(circle(0, 0, 58), None, GOLD, 4),
    ]))
    syms.append(label_text("lv_vsText", "VS", 72, color=GOLD, outline_width=11, width=150, height=100))
    syms.append(clip("VersusBadgeMC", 1, [("badge", [key(1, "lv_vsBadge")]),
                                          ("text", [centred("lv_vsText", 150, 100, dy=-2)])], kind="sprite"))
    return syms


# ---------------------------------------------------------------- the hands rig (manos)

# The start-up rig's spacing (thumb joints at x +-104), a little larger and a little higher,
# so that fists and sweatbands clear the round ribbon and the thumbs read from far.
RIG_SCALE = 1.12
RIG_X, RIG_Y = 104, 75


def bezier_x(p, y):
    """x of a cubic Bezier (control points p) at height y, by bisection on t."""
    def at(t):
        u = 1 - t
        return [u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d for a, b, c, d in zip(*p)]
    lo, hi = 0.0, 1.0
    for _ in range(40):
        mid = (lo + hi) / 2
        if at(mid)[1] < y:
            lo = mid
        else:
            hi = mid
    return at(lo)[0]


def wristband(sid, c):
    # The forearm's two edges as drawn by the arm art (BrazoMC), in arm coordinates.
    left_edge = [(-42, 50), (-52, 150), (-72, 260), (-96, 420)]
    right_edge = [(32, 50), (28, 150), (22, 260), (14, 420)]
    y0, y1 = 73, 99
    l0, l1 = bezier_x(left_edge, y0) - 4, bezier_x(left_edge, y1) - 4
    r0, r1 = bezier_x(right_edge, y0) + 4, bezier_x(right_edge, y1) + 4
    band = "M %s %s Q %s %s %s %s L %s %s Q %s %s %s %s Z" % (
        num(l0), num(y0), num((l0 + r0) / 2), num(y0 + 7), num(r0), num(y0),
        num(r1), num(y1), num((l1 + r1) / 2), num(y1 + 7), num(l1), num(y1))
    stripe = "M %s %s Q %s %s %s %s L %s %s Q %s %s %s %s Z" % (
        num(l0 + 1), num(y0 + 9), num((l0 + r0) / 2), num(y0 + 16), num(r0 - 1), num(y0 + 9),
        num(r1 - 1), num(y0 + 15), num((l1 + r1) / 2), num(y0 + 22), num(l1 + 1), num(y0 + 15))
    return shape(sid, [inked(band, lin(0, y0, 0, y1 + 7, (0, c["light"]), (0.5, c["main"]), (1, c["dark"]))),
                       path(stripe, "#ffffffaa"),
                       line(band, OUTLINE)])


def rig_symbols():
    syms = [wristband("lv_bandLeft", SIDES["Left"]), wristband("lv_bandRight", SIDES["Right"])]
    s = RIG_SCALE
    x, y = RIG_X * s, RIG_Y * s
    # The parts of the start-up rig, larger, plus a sweatband in its side's colour on each wrist.
    syms.append(clip("ManosMC", 1, [
        ("sombraMano", [key(1, "handShadow", "sombraMano", x=0, y=150 * s, sx=3.2 * s, sy=1.1 * s)]),
        ("dedoDer", [key(1, "PersonajeMC", "dedoDer", x=x, y=y, sx=-s, sy=s)]),
        ("dedoIzq", [key(1, "PersonajeMC", "dedoIzq", x=-x, y=y, sx=s, sy=s)]),
        ("brazoDer", [key(1, "BrazoMC", "brazoDer", x=x, y=y, sx=-s, sy=s)]),
        ("brazoIzq", [key(1, "BrazoMC", "brazoIzq", x=-x, y=y, sx=s, sy=s)]),
        ("bandDer", [key(1, "lv_bandRight", x=x, y=y, sx=-s, sy=s)]),
        ("bandIzq", [key(1, "lv_bandLeft", x=-x, y=y, sx=s, sy=s)]),
    ]))
    return syms


# ---------------------------------------------------------------- the match art (LevelMC)

def ambient_symbols():
    """Motes of light drifting up through the scene: a loop of its own (no stops)."""
    syms = [shape("lv_mote", [path(circle(0, 0, 7), rad(0, 0, 7, (0, "#ffffffcc"), (1, "#ffffff00")))])]
    frames = 240
    layers = []
    for i in range(8):
        x = -380 + i * 108 + (i * 37 % 40)
        y0 = 140 - (i * 53 % 120)
        start = 1 + (i * 29) % 120
        s = 0.7 + (i % 3) * 0.35
        rise = 160 + (i * 41 % 80)
        end = min(frames, start + 110)
        layers.append(("mote%d" % i, [key(1)] * (start > 1) + [
            key(start, "lv_mote", "mote%d" % i, x=x, y=y0, sx=s, sy=s, alpha=0, tween=True, ease="out"),
            key(start + 30, "lv_mote", "mote%d" % i, x=x + 12, y=y0 - rise * 0.3, sx=s, sy=s, alpha=0.8, tween=True),
            key(end, "lv_mote", "mote%d" % i, x=x + 24, y=y0 - rise, sx=s, sy=s, alpha=0)] + [key(end + 1)] * (end < frames)))
    syms.append(clip("AmbienteMC", frames, layers))
    return syms


OPENING = 44   # frames of the match art's own timeline; the round intro waits for the last one
TOP, BOTTOM = -243, 243


def level_symbols():
    syms = fondos_symbols() + hud_symbols() + front_hud_symbols() + hit_counter_symbols() + message_symbols()
    syms += button_symbols() + touch_symbols() + door_symbols() + rig_symbols()
    syms.append(shape("lv_sombra", [path(ellipse(0, 0, 280, 60), rad(0, 0, 280, (0, "#1a0a0455"), (0.6, "#1a0a0428"),
                                                                     (1, "#1a0a0400")))]))
    syms += ambient_symbols()
    touch = [(n, [key(1, "lv_" + n, n, alpha=0)]) for n in ("touchLeftA", "touchLeftB", "touchRightA", "touchRightB")]
    layers = [
        ("fondos", [key(1, "FondosMC", "fondos", sx=1.25, sy=1.25, rot=-3, tween=True, ease="out"),
                    key(OPENING - 4, "FondosMC", "fondos")]),
        ("ambiente", [key(1, "AmbienteMC")]),
        ("sombra", [key(1, "lv_sombra", y=205)]),
        ("manos", [key(1, "ManosMC", "manos")]),
        ("doorLeft", [key(1, "lv_doorLeft"), key(20, "lv_doorLeft", tween=True, ease="in"),
                      key(34, "lv_doorLeft", x=-700), key(35)]),
        ("doorRight", [key(1, "lv_doorRight"), key(20, "lv_doorRight", tween=True, ease="in"),
                       key(34, "lv_doorRight", x=700), key(35)]),
        ("versus", [key(1, "VersusBadgeMC", tween=True, ease="inout"),
                    key(10, "VersusBadgeMC", sx=1.12, sy=1.12, rot=-4, tween=True, ease="inout"),
                    key(20, "VersusBadgeMC", tween=True, ease="in"),
                    key(30, "VersusBadgeMC", sx=2.4, sy=2.4, rot=10, alpha=0), key(31)]),
        ("hud", [key(1, "HudTopMC", "hud", y=TOP)]),
        ("frontHud", [key(1, "FrontHudMC", "frontHud", y=BOTTOM)]),
        ("HitCountLeft", [key(1, "HitCountMC", "HitCountLeft", x=-280, y=-44, rot=-8)]),
        ("HitCountRight", [key(1, "HitCountMC", "HitCountRight", x=280, y=-44, rot=8)]),
        ("carteles", [key(1, "CartelesMC", "carteles", y=-24)]),
    ] + touch + [
        ("revenge", [key(1, "ButtonRevengeMC", "revenge", x=-110, y=198)]),
        ("menu", [key(1, "ButtonMenuMC", "menu", x=110, y=198)]),
    ]
    syms.append(clip("LevelMC", OPENING, layers, stops=[OPENING]))
    return syms



# ---------------------------------------------------------------- the knock-out (KOAnimacionMC)

KO_FRAMES = 50


def ko_symbols():
    """A burst behind the thumbs: flash, shock rings, spinning rays, speed lines and flying stars.

    It sits above the background and below the hands; it starts at once and ends empty, since
    the match removes it on its last frame and then shows the "KO" message.
    """
    syms = []
    # Rays of uneven lengths, so the burst ends in spikes rather than in a disc.
    rays = []
    n = 18
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians(i * 360 / n + 360 / n * 0.6)
        r = 330 + (i * 47 % 110)
        colour = ("#ffd23fdd", "#ff7a1fdd", "#ffe98add")[i % 3]
        rays.append(path(poly([(0, 0), (r * math.cos(a0), r * math.sin(a0)), (r * math.cos(a1), r * math.sin(a1))]),
                         colour))
    syms.append(shape("ko_rays", rays))
    syms.append(shape("ko_flash", [path(circle(0, 0, 200), rad(0, 0, 200, (0, "#ffffffff"), (0.7, "#ffffffcc"),
                                                                  (1, "#ffffff00")))]))
    syms.append(shape("ko_ring", [path(circle(0, 0, 100), None, INK, 18), path(circle(0, 0, 100), None, WHITE, 10)]))
    syms.append(shape("ko_impact", [inked(poly(burst(0, 0, 130, 60, 12, jitter=0.25, seed=13)), "#fff6c2", 6),
                                    path(poly(burst(0, 0, 70, 34, 12, jitter=0.2, seed=17)), WHITE)]))
    for v in range(2):
        lines = []
        for i in range(28):
            a = math.radians(i * 360 / 28 + v * 6 + (i * 37 % 11))
            r0 = 250 + (i * 53 % 70)
            r1 = r0 + 110 + (i * 29 % 90)
            lines.append(line("M %s %s L %s %s" % (num(r0 * math.cos(a)), num(r0 * math.sin(a)), num(r1 * math.cos(a)),
                                                   num(r1 * math.sin(a))), 5 if i % 3 else 8, "#ffffffdd"))
        syms.append(shape("ko_lines%d" % v, lines))
    syms.append(shape("ko_star", [inked(poly(star_pts(0, 0, 28, 12)), GOLD, 4), path(poly(star_pts(-2, -2, 12, 5)), GOLD_L)]))
    f = KO_FRAMES
    layers = [
        ("rays", [key(1, "ko_rays", "rays", sx=0.2, sy=0.2, tween=True, ease="out"),
                  key(8, "ko_rays", "rays", sx=1.1, sy=1.1, rot=12, tween=True),
                  key(36, "ko_rays", "rays", sx=1.2, sy=1.2, rot=40, tween=True, ease="in"),
                  key(f - 2, "ko_rays", "rays", sx=1.35, sy=1.35, rot=52, alpha=0), key(f - 1)]),
        ("lines", [key(i, "ko_lines%d" % (i // 2 % 2), "lines", alpha=1 - max(0, i - 20) / 16) for i in range(1, 36, 2)]
         + [key(37)]),
    ]
    for j, start in enumerate((1, 7)):
        layers.append(("ring%d" % j, [key(1)] * (start > 1) + [
            key(start, "ko_ring", "ring", sx=0.3, sy=0.3, tween=True, ease="out"),
            key(start + 16, "ko_ring", "ring", sx=4.2, sy=4.2, alpha=0), key(start + 17)]))
    layers.append(("flash", [key(1, "ko_flash", "flash", sx=0.4, sy=0.4, tween=True, ease="out"),
                             key(7, "ko_flash", "flash", sx=2.6, sy=2.6, alpha=0), key(8)]))
    layers.append(("impact", [key(1, "ko_impact", "impact", sx=0.3, sy=0.3, rot=-20, tween=True, ease="out"),
                              key(5, "ko_impact", "impact", sx=1.5, sy=1.5, rot=10, tween=True, ease="in"),
                              key(16, "ko_impact", "impact", sx=0.6, sy=0.6, rot=30, alpha=0), key(17)]))
    for i in range(8):
        a = math.radians(-100 + i * 45 + (i % 2) * 12)
        d = 300 + (i % 3) * 60
        start = 2 + i % 3
        layers.append(("star%d" % i, [key(1)] * (start > 1) + [
            key(start, "ko_star", "star%d" % i, x=math.cos(a) * 40, y=math.sin(a) * 40, sx=0.4, sy=0.4, tween=True,
                ease="out"),
            key(start + 20, "ko_star", "star%d" % i, x=math.cos(a) * d, y=math.sin(a) * d, sx=1.1, sy=1.1,
                rot=180 + i * 40, tween=True, ease="in"),
            key(start + 30, "ko_star", "star%d" % i, x=math.cos(a) * d * 1.1, y=math.sin(a) * d * 1.1 + 40,
                sx=0.5, sy=0.5, rot=260 + i * 40, alpha=0), key(start + 31)]))
    syms.append(clip("KOAnimacionMC", f, layers))
    return syms


# ---------------------------------------------------------------- the popup (PopupMC)

ICON_ON, ICON_OFF = WHITE, "#f2ede6"


def icon_paths(kind, c):
    """Toggle icons drawn around (0, 0) within a radius of about 26."""
    if kind == "vibration":
        return [path(rrect(-11, -21, 22, 42, 6), c, INK, 3), path(rrect(-7, -15, 14, 24, 2), "#6fb8e8"),
                path(circle(0, 14, 2.4), INK),
                line("M -18 -12 L -23 -6 L -18 0 L -23 6 L -18 12", 4, c),
                line("M 18 -12 L 23 -6 L 18 0 L 23 6 L 18 12", 4, c)]
    if kind == "sfx":
        return [inked(poly([(-22, -8), (-12, -8), (0, -19), (0, 19), (-12, 8), (-22, 8)]), c, 3),
                line("M 7 -9 Q 13 0 7 9", 4.5, c), line("M 13 -16 Q 24 0 13 16", 4.5, c)]
    if kind == "voice":
        return [inked(rrect(-8, -24, 16, 30, 8), c, 3),
                line("M -14 -2 Q -14 14 0 14 Q 14 14 14 -2", 4.5, c),
                line("M 0 14 L 0 22 M -9 23 L 9 23", 4.5, c)]
    return [inked(ellipse(-11, 14, 7.5, 6), c, 3), inked(ellipse(12, 9, 7.5, 6), c, 3),
            path(poly([(-5, 13), (-5, -17), (18, -23), (18, 8), (14, 8), (14, -13), (-1, -9), (-1, 13)]), c, INK, 2.5)]


def toggle_symbols():
    syms = []
    for kind, cls in (("vibration", "ToggleVibrationMC"), ("sfx", "ToggleSFXMC"), ("voice", "ToggleVoiceMC"),
                      ("music", "ToggleMusicMC")):
        on = shape("pp_%s_on" % kind, [
            path(circle(0, 5, 46), "#00000055"),
            inked(circle(0, 0, 46), lin(0, -46, 0, 46, (0, "#7fe08f"), (1, GREEN_D)), 5),
            path(ellipse(-10, -26, 22, 9), "#ffffff55"),
        ] + icon_paths(kind, ICON_ON))
        off = shape("pp_%s_off" % kind, [
            path(circle(0, 5, 46), "#00000055"),
            inked(circle(0, 0, 46), lin(0, -46, 0, 46, (0, "#c9c2b8"), (1, "#8a837a")), 5),
        ] + icon_paths(kind, ICON_OFF) + [
            line("M -28 -28 L 28 28", 11, INK), line("M -28 -28 L 28 28", 6, RED),
        ])
        syms += [on, off]
        # Frame 1: on (sounding), frame 2: off (muted).
        syms.append(clip(cls, 2, [("look", [key(1, on["id"]), key(2, off["id"])])], stops=[1, 2]))
    return syms


def panel_shape(sid, w, h, head_top, head_bottom):
    x, y = -w / 2, -h / 2
    head = clip_convex(rrect_pts(x, y, w, h, 30), [(x - 10, y - 10), (x + w + 10, y - 10), (x + w + 10, y + 80),
                                                     (x - 10, y + 80)])
    return shape(sid, [
        path(rrect(x + 6, y + 14, w, h, 30), "#00000066"),
        inked(rrect(x, y, w, h, 30), CREAM, 7),
        path(poly(head), lin(0, y, 0, y + 80, (0, head_top), (1, head_bottom))),
        path(rrect(x + 24, y + 10, w - 48, 16, 8), "#ffffff44"),
        line("M %s %s L %s %s" % (num(x + 3), num(y + 80), num(x + w - 3), num(y + 80)), 5),
        path(rrect(x + 14, y + 92, w - 28, h - 106, 20), None, "#edd6ad", 3),
        line(rrect(x, y, w, h, 30), 7),
    ])


def pill(sid, w, h, top, bottom, icon):
    return shape(sid, [
        path(rrect(-w / 2, -h / 2 + 6, w, h, h / 2), "#00000055"),
        inked(rrect(-w / 2, -h / 2, w, h, h / 2), lin(0, -h / 2, 0, h / 2, (0, top), (1, bottom)), 5),
        path(rrect(-w / 2 + 16, -h / 2 + 6, w - 32, h * 0.22, h * 0.11), "#ffffff55"),
    ] + icon)


def check_icon(s=1.0):
    d = "M %s %s L %s %s L %s %s" % (num(-18 * s), num(0), num(-5 * s), num(13 * s), num(20 * s), num(-14 * s))
    return [line(d, 13 * s), line(d, 7 * s, WHITE)]


def cross_icon(s=1.0):
    d = "M %s %s L %s %s M %s %s L %s %s" % (num(-14 * s), num(-14 * s), num(14 * s), num(14 * s), num(14 * s),
                                             num(-14 * s), num(-14 * s), num(14 * s))
    return [line(d, 13 * s), line(d, 7 * s, WHITE)]


def popup_symbols():
    syms = toggle_symbols()
    syms.append(shape("pp_area", [path(rect(-1200, -800, 2400, 1600), "#000000")]))
    syms.append(panel_shape("pp_panelPause", 620, 360, "#ffb347", "#ee5a24"))
    syms.append(panel_shape("pp_panelOptions", 620, 430, "#72d2ff", "#2f6fd6"))
    syms.append(panel_shape("pp_panelQuit", 560, 340, "#b58cff", "#6b3fc0"))
    syms.append(label_text("pp_titlePause", "PAUSE", 56, outline_width=10, width=360, height=76))
    syms.append(label_text("pp_titleOptions", "OPTIONS", 56, outline_width=10, width=420, height=76))
    syms.append(shape("pp_questionMark", [path(circle(0, 4, 34), "#00000044"), inked(circle(0, 0, 34), GOLD, 5)]))
    syms.append(label_text("pp_questionMarkText", "?", 54, outline_width=9, width=60, height=70))
    syms.append(clip("QuestionMarkMC", 1, [("badge", [key(1, "pp_questionMark")]),
                                           ("mark", [centred("pp_questionMarkText", 60, 70, dy=-2)])], kind="sprite"))
    syms.append(shape("pp_bubble", [path(rrect(-246, -66, 492, 140, 26), "#00000033"),
                                    inked(rrect(-250, -72, 500, 140, 26), "#5b3fa6", 5)]))
    q = label_text("pp_popupQuestion", "Exit the game?", 42, outline_width=9, width=470, height=124)
    q["multiline"] = True
    syms.append(q)
    syms.append(pill("pp_btResume", 220, 84, "#8af09a", GREEN_D, [inked(poly([(-14, -22), (-14, 22), (24, 0)]), WHITE, 5)]))
    syms.append(pill("pp_btOk", 220, 84, "#8af09a", GREEN_D, check_icon()))
    syms.append(pill("pp_btYes", 190, 84, "#8af09a", GREEN_D, check_icon()))
    syms.append(pill("pp_btNo", 190, 84, "#ff8a7a", RED_D, cross_icon()))
    syms.append(shape("pp_btHome", [
        path(circle(0, 6, 42), "#00000055"),
        inked(circle(0, 0, 42), lin(0, -42, 0, 42, (0, "#72d2ff"), (1, "#2356d4")), 5),
        path(ellipse(-8, -24, 20, 8), "#ffffff55"),
        inked(poly([(-24, 2), (0, -20), (24, 2)]), RED, 4),
        inked(rect(-16, 0, 32, 22), WHITE, 4),
        path(rect(-5, 8, 10, 14), INK),
    ]))
    globe = [inked(circle(-150, 0, 24), "#5ec8f2", 4),
             path("M -150 -24 Q -164 0 -150 24 Q -136 0 -150 -24 Z", "#7fc45a", INK, 3),
             line("M -174 0 L -126 0 M -170 -12 L -130 -12 M -170 12 L -130 12", 3)]
    syms.append(pill("pp_btLanguage", 400, 84, "#72d2ff", "#2356d4", globe + [
        inked(circle(158, 0, 28), GOLD, 4)]))
    syms.append(label_text("pp_selectedLanguage", "ENGLISH", 34, outline_width=8, width=230, height=52))
    syms.append(label_text("pp_languageCode", "EN", 24, outline_width=6, width=56, height=40))
    syms.append(clip("LanguageButtonMC", 1, [
        ("button", [key(1, "pp_btLanguage")]),
        ("txt_SelectedLanguage", [key(1, "pp_selectedLanguage", "txt_SelectedLanguage", x=-115, y=-28)]),
        ("label", [key(1, "pp_languageCode", "label", x=130, y=-21)]),
    ], kind="sprite"))

    xs = (-210, -70, 70, 210)
    toggles = [("vibration", "ToggleVibrationMC"), ("toggleSFX", "ToggleSFXMC"),
               ("toggleVoiceCommentaries", "ToggleVoiceMC"), ("toggleMusic", "ToggleMusicMC")]
    layers = [("ClosePopUpArea", [key(1, "pp_area", "ClosePopUpArea", alpha=0)]),
              ("panel", [key(1, "pp_panelPause"), key(2, "pp_panelOptions"), key(3, "pp_panelQuit")]),
              ("title", [centred("pp_titlePause", 360, 76, 1, "popupTitle", dy=-140),
                         centred("pp_titleOptions", 420, 76, 2, "popupTitle", dy=-175),
                         key(3, "QuestionMarkMC", y=-133)])]
    for i, (name, cls) in enumerate(toggles):
        # The options frame names its vibration switch differently.
        opt_name = "toggleVibration" if name == "vibration" else name
        layers.append((name, [key(1, cls, name, x=xs[i], y=-14), key(2, cls, opt_name, x=xs[i], y=58), key(3)]))
    layers += [
        ("language", [key(1), key(2, "LanguageButtonMC", "language", y=-64), key(3)]),
        ("bubble", [key(1), key(3, "pp_bubble", y=-10)]),
        ("popupQuestion", [key(1), centred("pp_popupQuestion", 470, 124, 3, "popupQuestion", dy=-12)]),
        ("yes", [key(1, "pp_btResume", "yes", x=90, y=106), key(2, "pp_btOk", "yes", y=160),
                 key(3, "pp_btYes", "yes", x=-120, y=108)]),
        ("homeBT", [key(1, "pp_btHome", "homeBT", x=-150, y=106), key(2)]),
        ("no", [key(1), key(3, "pp_btNo", "no", x=120, y=108)]),
    ]
    syms.append(clip("PopupMC", 3, layers, labels={"pause": 1, "options": 2, "quit": 3}, stops=[1, 2, 3]))
    return syms



# ---------------------------------------------------------------- checks

# Parts the match code reaches, by path from the class, on the frame where it reaches them.
LEVEL_PARTS = [
    "fondos", "manos", "manos.dedoIzq", "manos.dedoDer", "manos.brazoIzq", "manos.brazoDer", "manos.sombraMano",
    "manos.dedoIzq.caras", "manos.dedoIzq.dedo", "manos.dedoIzq.cable", "manos.dedoIzq.sombrero",
    "hud", "hud.nameLeft", "hud.nameRight", "hud.win1left", "hud.win2left", "hud.win1right", "hud.win2right",
    "hud.btBack", "frontHud", "frontHud.rounds", "frontHud.rounds.roundTXT", "carteles",
    "HitCountLeft", "HitCountLeft.widget", "HitCountLeft.widget.label",
    "HitCountRight", "HitCountRight.widget", "HitCountRight.widget.label",
    "revenge", "menu", "touchLeftA", "touchLeftB", "touchRightA", "touchRightB",
] + ["hud.%s.%s" % (w, p) for w in ("hpLeft", "hpRight") for p in ("energia", "energia2", "fuerza", "recoil",
                                                                     "healthFrame")]
POPUP_PARTS = {
    "pause": ["vibration", "toggleSFX", "toggleVoiceCommentaries", "toggleMusic", "yes", "ClosePopUpArea", "homeBT"],
    "options": ["language", "language.txt_SelectedLanguage", "language.label", "toggleSFX", "toggleVibration",
                "toggleVoiceCommentaries", "toggleMusic", "yes", "ClosePopUpArea"],
    "quit": ["popupQuestion", "yes", "no", "ClosePopUpArea"],
}
TEXT_PARTS = {"LevelMC": ["hud.nameLeft", "hud.nameRight", "frontHud.rounds.roundTXT", "HitCountLeft.widget.label"],
              "PopupMC": ["popupQuestion", "language.txt_SelectedLanguage", "language.label"]}
LABELS = {
    "HealthWidgetLeftMC": ["normal", "round2roto", "golpe", "golpe2round"],
    "HealthFrameLeftMC": ["normal", "round2roto", "pierdefirst", "pierde"],
    "WinCircleLeftMC": ["winner", "perfect"],
    "CartelesMC": ["firstRound", "secondRound", "finalRound", "fight", "KO"],
    "HitWidgetMC": ["FirstLeft", "FirstRight", "left", "right"],
    "PopupMC": ["pause", "options", "quit"],
}
for _k in list(LABELS):
    if "Left" in _k:
        LABELS[_k.replace("Left", "Right")] = LABELS[_k]
SAFE_X, SAFE_Y = 420, 235


def children(by_id, sid, frame=1):
    """(name, symbol, key) of what a clip shows on a frame; nested clips show their frame 1."""
    s = by_id[sid]
    out = []
    for layer in s.get("layers", []):
        shown = None
        for k in layer["keys"]:
            if k["frame"] <= frame and (frame < k["frame"] + k["duration"] if "duration" in k else True):
                shown = k
        if shown and "symbol" in shown:
            out.append((shown.get("name", ""), shown["symbol"], shown))
    return out


def find_part(by_id, sid, dotted, frame=1):
    """The symbol reached by an instance path, searched as the engine does (breadth first per name)."""
    current, f = sid, frame
    for name in dotted.split("."):
        queue, found = [(current, f)], None
        while queue and not found:
            c, cf = queue.pop(0)
            for n, child, k in children(by_id, c, cf):
                if n == name:
                    found = child
                    break
                if by_id[child]["type"] in ("clip", "sprite"):
                    queue.append((child, k.get("childFrame", 1)))
        if not found:
            return None
        current, f = found, 1
    return current


def shape_box(s):
    box = [1e18, 1e18, -1e18, -1e18]
    for p in s["paths"]:
        nums = [float(t) for t in p["d"].replace(",", " ").split() if t not in "MLCQZ"]
        m = p.get("width", 0) / 2 if "stroke" in p else 0
        for x, y in zip(nums[0::2], nums[1::2]):
            box = [min(box[0], x - m), min(box[1], y - m), max(box[2], x + m), max(box[3], y + m)]
    return box


def symbol_box(by_id, sid, skip=(), memo=None):
    """Bounds over every frame, in the symbol's own units; names in `skip` are left out."""
    memo = {} if memo is None else memo
    if sid in memo:
        return memo[sid]
    s = by_id[sid]
    if s["type"] == "shape":
        box = shape_box(s)
    elif s["type"] == "text":
        box = [0, 0, s["width"], s["height"]]
    else:
        box = [1e18, 1e18, -1e18, -1e18]
        for layer in s["layers"]:
            for k in layer["keys"]:
                if "symbol" not in k or k.get("name") in skip:
                    continue
                b = symbol_box(by_id, k["symbol"], skip, memo)
                if b[0] > b[2]:
                    continue
                a = math.radians(k.get("rot", 0))
                for cx, cy in ((b[0], b[1]), (b[2], b[1]), (b[2], b[3]), (b[0], b[3])):
                    x, y = cx * k.get("sx", 1), cy * k.get("sy", 1)
                    x, y = x * math.cos(a) - y * math.sin(a) + k.get("x", 0), x * math.sin(a) + y * math.cos(a) + k.get("y", 0)
                    box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    memo[sid] = box
    return box


def key_box(by_id, k, skip=()):
    b = symbol_box(by_id, k["symbol"], skip)
    x, y, sx, sy = k.get("x", 0), k.get("y", 0), k.get("sx", 1), k.get("sy", 1)
    xs = sorted((x + b[0] * sx, x + b[2] * sx))
    ys = sorted((y + b[1] * sy, y + b[3] * sy))
    return xs[0], ys[0], xs[1], ys[1]


def play_until_stop(s, label):
    """Where a clip played from a label comes to rest: (frame, label there)."""
    stops = set(s.get("stops", []))
    labels = sorted((f, l) for l, f in s.get("labels", {}).items())
    f = s["labels"][label]
    for _ in range(s["frames"] + 2):
        f = 1 if f >= s["frames"] else f + 1
        if f in stops:
            return f, [l for lf, l in labels if lf <= f][-1] if any(lf <= f for lf, _ in labels) else ""
    return None, None


def check_match_art(by_id):
    errors = []
    for cls in ("LevelMC", "KOAnimacionMC", "PopupMC"):
        if cls not in by_id:
            errors.append("%s is missing" % cls)
    if errors:
        return errors
    # Fixed widths: fills without strokes whose art spans exactly the full width.
    for sid, w in [("lv_barEmpty", HEALTH_W), ("lv_recoil", HEALTH_W), ("lv_left_fill", HEALTH_W),
                   ("lv_right_fill", HEALTH_W), ("lv_fuerza", STRENGTH_W)] + [("lv_fill%d" % (i + 2), HEALTH_W)
                                                                               for i in range(len(STACK))]:
        b = shape_box(by_id[sid])
        if abs(b[0]) > 1e-6 or abs(b[2] - w) > 1e-6:
            errors.append("%s spans %s..%s, not 0..%s" % (sid, b[0], b[2], w))
    for part in LEVEL_PARTS:
        if not find_part(by_id, "LevelMC", part):
            errors.append("LevelMC: no part %s on frame 1" % part)
    for label, parts in POPUP_PARTS.items():
        for part in parts:
            if not find_part(by_id, "PopupMC", part, by_id["PopupMC"]["labels"][label]):
                errors.append("PopupMC: no part %s on frame %s" % (part, label))
    for cls, parts in TEXT_PARTS.items():
        frame = by_id["PopupMC"]["labels"]["quit"] if cls == "PopupMC" else 1
        for part in parts:
            f = frame if part == "popupQuestion" else (by_id["PopupMC"]["labels"]["options"] if cls == "PopupMC" else 1)
            sym = find_part(by_id, cls, part, f)
            if not sym or by_id[sym]["type"] != "text":
                errors.append("%s: %s is not a text field" % (cls, part))
    for cls, labels in LABELS.items():
        for label in labels:
            if label not in by_id[cls].get("labels", {}):
                errors.append("%s: no label %s" % (cls, label))
    # Each hit of a health widget ends at rest, so that the next hit may play.
    for side in ("Left", "Right"):
        w = by_id["HealthWidget%sMC" % side]
        for label in ("golpe", "golpe2round"):
            f, at = play_until_stop(w, label)
            if at not in ("normal", "round2roto"):
                errors.append("HealthWidget%sMC: %s comes to rest on %s" % (side, label, at))
        for cls in ("WinCircle%sMC" % side, "HealthFrame%sMC" % side):
            s = by_id[cls]
            if 1 not in s.get("stops", []):
                errors.append("%s must rest on frame 1" % cls)
    hc = by_id["HitCountMC"]
    if hc["frames"] < 5 or hc.get("stops") != [1]:
        errors.append("HitCountMC: needs 5+ frames and to rest on frame 1 only")
    lv = by_id["LevelMC"]
    if lv.get("stops") != [lv["frames"]]:
        errors.append("LevelMC: its timeline must hold on its last frame, and only there")
    if len(lv["layers"]) < 3 or [l["name"] for l in lv["layers"][:3]][0] != "fondos":
        errors.append("LevelMC: the knock-out goes above three lowest layers, the background first")
    ko = by_id["KOAnimacionMC"]
    if ko.get("stops"):
        errors.append("KOAnimacionMC must play through to its last frame")
    if children(by_id, "KOAnimacionMC", ko["frames"]):
        errors.append("KOAnimacionMC must end empty: the match removes it on its last frame")
    for cls in ("ToggleVibrationMC", "ToggleSFXMC", "ToggleVoiceMC", "ToggleMusicMC"):
        if by_id[cls]["frames"] != 2:
            errors.append("%s: frame 1 on, frame 2 off" % cls)
    # Layout: the displays and everything that pops up stay where 4:3 and 16:9 both show them.
    level_keys = {k["name"]: k for layer in lv["layers"] for k in layer["keys"] if "name" in k}
    for name in ("hud", "frontHud"):
        b = symbol_box(by_id, level_keys[name]["symbol"])
        if b[0] < -SAFE_X or b[2] > SAFE_X:
            errors.append("%s spans x %d..%d, outside +-%d" % (name, b[0], b[2], SAFE_X))
    for name in ("HitCountLeft", "HitCountRight", "carteles", "revenge", "menu"):
        x0, y0, x1, y1 = key_box(by_id, level_keys[name])
        if x0 < -SAFE_X or x1 > SAFE_X or y0 < -SAFE_Y or y1 > SAFE_Y:
            errors.append("%s spans (%d, %d)..(%d, %d), outside +-%d x +-%d" % (name, x0, y0, x1, y1, SAFE_X, SAFE_Y))
    b = symbol_box(by_id, "PopupMC", skip=("ClosePopUpArea",))
    if b[0] < -SAFE_X or b[2] > SAFE_X or b[1] < -SAFE_Y or b[3] > SAFE_Y:
        errors.append("PopupMC spans (%d, %d)..(%d, %d)" % tuple(b))
    errors += check_touch_halves(by_id)
    return errors


def inside_poly(pt, pts):
    x, y = pt
    inside = False
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def check_touch_halves(by_id):
    """Every point of any screen shape belongs to exactly its own half, but the pause button's notch."""
    def pts_of(sid):
        d = by_id[sid]["paths"][0]["d"].replace("Z", "").split()
        nums = [float(t) for t in d if t not in "ML"]
        return list(zip(nums[0::2], nums[1::2]))
    halves = {True: [pts_of("lv_touchLeftA"), pts_of("lv_touchLeftB")],
              False: [pts_of("lv_touchRightA"), pts_of("lv_touchRightB")]}
    for gx in range(-540, 541, 12):
        for gy in range(-330, 331, 12):
            if gx == 0 or (abs(gx) < 40 and gy < -170):
                continue
            own = [inside_poly((gx, gy), p) for p in halves[gx < 0]]
            other = [inside_poly((gx, gy), p) for p in halves[gx >= 0]]
            if sum(own) != 1 or any(other):
                return ["touch areas: (%d, %d) is not covered by exactly its own half" % (gx, gy)]
    return []


def main():
    outputs = {"_level.json": level_symbols(), "_ko.json": ko_symbols(), "_popup.json": popup_symbols()}
    return generate("gen_match_art", ART, LOOPS, outputs, check_match_art)


if __name__ == "__main__":
    sys.exit(main())
