"""The costumes of the thumb (SombreroMC and its sub-clips), built from parametric pieces.

Every costume is one labelled frame of SombreroMC: a shape made of a few pieces (hats,
helmets, hair, masks, ears, visors, hoods, crowns, bandanas, antennae, capes ...) and,
for some, sub-clips: `animated` (the costume layer), `vincha` (a headband) or `casco`
(a helmet that opens at the fight), plus a few pieces with behaviour of their own whose
frame scripts the game registers (the meme faces, the screen faces, the dancing
headphones, the streaming headband).

Coordinates are the thumb's (see gen_art.py): joint at the origin, the head's top at
y -150, 72 units wide, facing +x. The face lies under the costume: eyes at (-8, -86) and
(17, -86), brows near y -106, mouth near (7, -60); a costume keeps its front edge above
y -108 unless it is a mask with holes for the eyes.
"""

import math

from artlib import (INK, OUTLINE, WHITE, Segments, circle, clip, ellipse, inked, key, line, mix, num, offset, path,
                    poly, ribbon, rotate, rrect, shape, smooth, star_pts)
from artlib import tf_path as _tf_path

EYES = ((-8, -86), (17, -86))
MOUTH = (7, -60)

RED, RED_D, RED_L = "#e23b2e", "#a8261c", "#ff7d6b"
BLUE, BLUE_D, BLUE_L = "#2f6fd6", "#1d4a9c", "#74a7ff"
GREEN, GREEN_D = "#34a853", "#1f7a38"
STEEL, STEEL_D, STEEL_L = "#a3aeba", "#66727f", "#e1e7ee"
PURPLE, PURPLE_D = "#6b3fc0", "#472a88"
GOLD, GOLD_D = "#ffd23f", "#e89a16"
BLACK, BLACK_L = "#2e2a33", "#4a4552"
BROWN, BROWN_D = "#8a5a32", "#5c3a1e"
HAIR_DARK = "#3b2417"
PINK, PINK_D = "#ff7eb6", "#d94f8e"
ORANGE, ORANGE_D = "#ff8a2a", "#d4601a"
CREAM = "#fff4dc"
SNOW = "#f4f8ff"


def dark(c, t=0.3):
    return mix(c, "#2b1208", t)


def light(c, t=0.4):
    return mix(c, "#ffffff", t)


def flat(d, fill):
    return path(d, fill)


def holed(outer, holes, fill, width=OUTLINE):
    p = inked(outer + " " + " ".join(holes), fill, width)
    p["evenOdd"] = True
    return p


def fmt(template, *vals):
    return template % tuple(num(v) for v in vals)


# ---------------------------------------------------------------- caps, domes and brims

def dome_d(le=-110, ty=-161, re=None, lx=-41, rx=41):
    re = le - 4 if re is None else re
    k = (le - ty) / 51.0
    return fmt("M %s %s C %s %s %s %s 2 %s C 28 %s %s %s %s %s Q 0 %s %s %s Z",
               lx, le, lx - 3, le - 30 * k, lx + 18, ty, ty, ty, rx + 3, re - 27 * k, rx, re,
               max(le, re) + 8, lx, le)


def dome(fill, le=-110, ty=-161, re=None, lx=-41, rx=41, shade=True, shine=False):
    d = dome_d(le, ty, re, lx, rx)
    out = [inked(d, fill)]
    if shade:
        out.append(flat(fmt("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z",
                            lx + 4, le - 2, lx + 1, (le + ty) / 2, lx + 14, ty + 9, lx + 31, ty + 3,
                            lx + 20, ty + 14, lx + 15, (le + ty) / 2, lx + 15, le + 1), dark(fill, 0.22)))
    if shine:
        out.append(flat(ellipse(16, ty + 13, 9, 4.5), light(fill, 0.45)))
    out.append(line(d))
    return out


def brim(fill, y=-118, w=58, h=9, dx=4, curl=6, band=None, band_h=9, crown_w=34):
    """A wide hat brim seen from the side, with an optional band above it."""
    d = fmt("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z",
            dx - w, y - curl, dx - w + 10, y + h, dx + w - 10, y + h, dx + w, y - curl,
            dx + w - 8, y - 2, dx + w * 0.5, y - h * 0.4, dx, y - h * 0.4,
            dx - w * 0.5, y - h * 0.4, dx - w + 8, y - 2, dx - w, y - curl)
    out = [inked(d, fill)]
    out.append(line(fmt("M %s %s C %s %s %s %s %s %s", dx - w + 8, y, dx - 20, y + h * 0.7, dx + 20, y + h * 0.7,
                        dx + w - 8, y), 2.5, light(fill, 0.3)))
    return out


def crown_block(fill, y=-118, h=46, wb=34, wt=30, dx=2, tilt=0, round_top=6, band=None, band_h=9, shade=True):
    """A tall hat body (top hat, fez, bearskin, shako...) standing on y."""
    t = y - h
    d = fmt("M %s %s L %s %s Q %s %s %s %s L %s %s Q %s %s %s %s L %s %s Z",
            dx - wb, y, dx - wt + tilt, t + round_top, dx - wt + tilt, t, dx - wt + tilt + round_top, t,
            dx + wt + tilt - round_top, t, dx + wt + tilt, t, dx + wt + tilt, t + round_top, dx + wb, y)
    out = [inked(d, fill)]
    if shade:
        out.append(flat(fmt("M %s %s L %s %s L %s %s L %s %s Z", dx - wb + 3, y - 1, dx - wt + tilt + 3, t + round_top,
                            dx - wt + tilt + 13, t + 3, dx - wb + 13, y - 1), dark(fill, 0.2)))
    if band:
        by = y - 2
        out.append(inked(fmt("M %s %s L %s %s L %s %s L %s %s Z", dx - wb, by, dx - wb + (wb - wt) * band_h / h + tilt * band_h / h,
                             by - band_h, dx + wb - (wb - wt) * band_h / h + tilt * band_h / h, by - band_h, dx + wb, by),
                         band, 3.5))
    out.append(line(d))
    return out


def cone(fill, base_y=-120, wb=40, tip=(0, -225), bend=0, dx=2, shade=True):
    """A cone hat whose tip may droop by `bend` (control point pushed sideways)."""
    tx, ty = tip
    mid_y = (base_y + ty) / 2
    d = fmt("M %s %s Q %s %s %s %s Q %s %s %s %s Z", dx - wb, base_y, dx - wb * 0.4 + bend, mid_y, tx, ty,
            dx + wb * 0.4 + bend, mid_y, dx + wb, base_y)
    out = [inked(d, fill)]
    if shade:
        out.append(flat(fmt("M %s %s Q %s %s %s %s Q %s %s %s %s Z", dx - wb + 4, base_y - 2, dx - wb * 0.45 + bend, mid_y,
                            tx, ty + 6, dx - wb * 0.2 + bend, mid_y, dx - wb * 0.35, base_y - 2), dark(fill, 0.2)))
    out.append(line(d))
    return out


def fur_band(fill, y=-118, w=44, h=16, dx=2, bumps=5):
    """A fluffy rim (fur, snow, cotton)."""
    pts = []
    for i in range(bumps + 1):
        x = dx - w + 2 * w * i / bumps
        pts.append((x, y - h / 2 - (3 if i % 2 else 0)))
    bottom = [(dx + w, y + h / 2), (dx + w * 0.3, y + h / 2 + 3), (dx - w * 0.3, y + h / 2 + 3), (dx - w, y + h / 2)]
    return [inked(smooth(pts + bottom), fill)]


def pompom(x, y, r=11, fill=WHITE):
    return [inked(circle(x, y, r), fill, 4), flat(circle(x - r * 0.3, y - r * 0.3, r * 0.35), light(fill, 0.6))]


# ---------------------------------------------------------------- helmets, masks, hoods

def head_d(bottom=-48, grow=3):
    """The thumb's own outline above `bottom`, grown by `grow` units."""
    g = grow
    return fmt("M %s %s L %s -114 C %s %s %s %s 1 %s C %s %s %s %s %s -114 L %s %s Z",
               -36 - g, bottom, -36 - g, -36 - g, -134 - g, -20 - g, -150 - g, -150 - g, 22 + g, -150 - g,
               37 + g, -135 - g, 37 + g, 37 + g, bottom)


def eye_holes(rx=14, ry=16, dy=0):
    return [ellipse(x, y + dy, rx, ry) for x, y in EYES]


def full_mask(fill, bottom=-46, mouth=True, trim=None):
    holes = eye_holes()
    if mouth:
        holes.append(ellipse(MOUTH[0], MOUTH[1] + 1, 15, 10))
    out = [holed(head_d(bottom), holes, fill)]
    if trim:
        for x, y in EYES:
            out.append(line(ellipse(x, y, 17.5, 19.5), 5, trim))
    return out


def domino(fill, y=-88, h=22, tilt=0):
    """A band mask across the eyes with holes for them."""
    d = fmt("M -42 %s C -20 %s 20 %s 44 %s L 46 %s C 22 %s -20 %s -42 %s Z", y - h / 2 + 2, y - h / 2 - 2, y - h / 2 - 2 - tilt,
            y - h / 2 - tilt, y + h / 2 - tilt, y + h / 2 + 4 - tilt, y + h / 2 + 4, y + h / 2)
    return [holed(d, eye_holes(12, 13), fill, 4)]


def hood(fill, rim=None, opening=(4, -80, 30, 36), back=(-58, 10), point=None):
    """A hood around the head with an oval opening for the face."""
    bx, by = back
    d = fmt("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z",
            44, -30, 52, -80, 52, -150, 2, -166,
            -30, -166, -50, -140, -52, -100,
            -54, -60, bx - 4, by - 20, bx, by,
            -20, 4, 20, -10, 44, -30)
    ox, oy, orx, ory = opening
    out = []
    if point:
        px, py = point
        out.append(inked(fmt("M -30 -150 Q %s %s %s %s Q %s %s -44 -110 Z", px + 20, py + 30, px, py, px + 10, py + 40), fill))
    out.append(holed(d, [ellipse(ox, oy, orx, ory)], fill))
    out.append(flat(fmt("M -46 -100 C -48 -70 %s %s %s %s L %s %s C -30 -40 -36 -70 -34 -104 Z", bx + 2, by - 24, bx + 4,
                        by - 4, bx + 16, by - 6), dark(fill, 0.2)))
    if rim:
        out.append(line(ellipse(ox, oy, orx + 3, ory + 3), 7, rim))
        out.append(line(ellipse(ox, oy, orx + 6.5, ory + 6.5), 2.5))
    return out


def side_guards(fill, x0=-40, top=-114, bottom=-66, width=16):
    """Cheek guards of a helmet, at the back edge."""
    return [inked(fmt("M %s %s L %s %s Q %s %s %s %s L %s %s Z", x0, top, x0, bottom, x0 + width / 2, bottom + 8,
                      x0 + width, bottom, x0 + width, top), fill)]


def visor(fill="#2a3140", y=-88, alpha="cc", shine=True):
    """A tinted band over the eyes (sunglasses, a racing visor)."""
    d = fmt("M -40 %s C -14 %s 24 %s 46 %s C 48 %s 46 %s 40 %s C 16 %s -14 %s -40 %s Z", y - 12, y - 15, y - 16, y - 12,
            y - 2, y + 8, y + 11, y + 14, y + 14, y + 9)
    out = [inked(d, fill + alpha, 4)]
    if shine:
        out.append(line(fmt("M -20 %s L -8 %s", y - 8, y - 10), 3, "#ffffffaa"))
        out.append(line(fmt("M 18 %s L 30 %s", y - 10, y - 11), 3, "#ffffffaa"))
    return out


def shades(fill=BLACK, y=-87, bridge=True, round_=False):
    """Two lenses with a bridge; they hide the eyes."""
    out = []
    for x, _ in EYES:
        if round_:
            out.append(inked(circle(x, y, 12), fill, 3.5))
        else:
            out.append(inked(fmt("M %s %s L %s %s Q %s %s %s %s Q %s %s %s %s Z", x - 14, y - 9, x + 14, y - 9, x + 14, y + 11,
                                 x, y + 11, x - 14, y + 11, x - 14, y - 9), fill, 3.5))
        out.append(line(fmt("M %s %s L %s %s", x - 7, y - 4, x - 2, y - 6), 2.5, "#ffffff99"))
    if bridge:
        out.append(line(fmt("M %s %s Q %s %s %s %s", EYES[0][0] + 12, y - 5, 4.5, y - 9, EYES[1][0] - 12, y - 5), 3.5))
        out.append(line(fmt("M -22 %s L -40 %s", y - 6, y - 9), 3.5))
    return out


def goggles(strap=BLACK_L, rim=STEEL_D, lens="#8fe3ff", y=-130, r=10):
    out = [inked(fmt("M -41 %s Q 0 %s 41 %s L 41 %s Q 0 %s -41 %s Z", y + 6, y - 6, y + 2, y - 7, y - 15, y - 3), strap, 3)]
    for x in (-4, 20):
        out.append(inked(circle(x, y - 2, r), rim, 3.5))
        out.append(inked(circle(x, y - 2, r * 0.66), lens, 2.5))
        out.append(flat(circle(x - r * 0.25, y - 2 - r * 0.25, r * 0.2), WHITE))
    return out


# ---------------------------------------------------------------- hair

def hair_swept(fill, y=-112, back=-64, lift=0, tuft=True):
    """Hair combed back: a smooth cap whose ends sweep past the back of the head."""
    d = fmt("M 38 %s C 40 %s 20 %s -4 %s C -30 %s -48 %s %s %s C -52 %s -44 %s -38 %s C -34 %s -10 %s 10 %s C 24 %s 32 %s 38 %s Z",
            y - 2, -150 - lift, -164 - lift, -162 - lift, -160 - lift, -146 - lift, back, -124 - lift,
            -116, -104, -96, -116, -122, -118, -118, y - 8, y - 2)
    out = [inked(d, fill)]
    if tuft:
        out.append(line(fmt("M 4 %s C -10 %s -26 %s -40 %s", -152 - lift, -150 - lift, -144 - lift, -134 - lift), 2.5,
                        light(fill, 0.25)))
    return out


def hair_long(fill, length=-40, y=-110, fringe=True):
    """Long hair falling down the back of the head, with a fringe at the front."""
    d = fmt("M 40 %s C 44 -140 24 -166 -2 -164 C -32 -162 -50 -140 -50 -110 C -52 -80 -56 %s -50 %s "
            "L -30 %s C -36 -70 -34 -100 -26 -118 C -6 -124 20 -124 40 %s Z", y, length + 20, length, length - 4, y)
    out = [inked(d, fill), flat(fmt("M -44 -110 C -46 -80 -48 %s -44 %s L -38 %s C -40 -80 -38 -104 -36 -120 Z",
                                    length + 16, length + 2, length), dark(fill, 0.2))]
    if fringe:
        out.append(inked(fmt("M -26 -118 Q -14 -104 -2 -116 Q 10 -104 22 -118 Q 32 -106 42 -114 L 40 -126 Q 8 -136 -26 -128 Z"),
                         fill, 3.5))
    return out


def bun(fill, x=-6, y=-166, r=15):
    return [inked(circle(x, y, r), fill), line(fmt("M %s %s Q %s %s %s %s", x - r * 0.6, y - r * 0.2, x, y - r * 0.7,
                                                    x + r * 0.6, y - r * 0.1), 2.5, light(fill, 0.25))]


def tails_pair(fill, left=(-46, -120), right=(48, -122), length=60, width=22, tie=None):
    """Twin tails hanging from both sides."""
    out = []
    for (x, y), s in ((left, -1), (right, 1)):
        d = fmt("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z", x, y - 8, x + s * 30, y, x + s * 26, y + length * 0.7,
                x + s * 12, y + length, x + s * 6, y + length * 0.6, x + s * 2, y + 18, x - s * 4, y + 4)
        out.append(inked(d, fill))
        if tie:
            out.append(inked(circle(x, y - 2, 6.5), tie, 3))
    return out


def locks(fill, xs=(-44, -32, 38), top=-120, length=44, width=10):
    out = []
    for i, x in enumerate(xs):
        out.append(inked(rrect(x - width / 2, top, width, length - (i % 2) * 10, width / 2), fill, 3.5))
    return out


def moustache(fill, y=-70, w=22, curl=6, droop=0):
    x = MOUTH[0] + 3
    d = fmt("M %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z",
            x, y - 4, x - w * 0.5, y - 9, x - w, y + curl + droop,
            x - w * 0.5, y + 2, x, y + 2, x + w * 0.5, y + 2, x + w, y + curl + droop,
            x + w * 0.5, y - 9, x, y - 4, x, y - 4, x, y - 4)
    return [inked(d, fill, 3.5)]


def beard(fill, top=-66, bottom=-18, w=40, pointed=False, mouth_hole=True):
    """A beard around the lower face; the mouth shows through."""
    tip = 8 if pointed else 0
    d = fmt("M %s %s L %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s L %s %s Z",
            -w + 2, top - 24, -w, top, -w, bottom + 10, -10, bottom, 8, bottom - tip * 0 + tip,
            26, bottom, w + 4, bottom + 10, w + 4, top, w + 3, top - 18)
    holes = [ellipse(MOUTH[0] + 2, MOUTH[1] - 2, 14, 9)] if mouth_hole else []
    return [holed(d, holes, fill)]


def brows_bushy(fill, y=-108):
    return [inked(fmt("M %s %s Q %s %s %s %s L %s %s Q %s %s %s %s Z", x - 13, y + 2, x, y - 8, x + 13, y + 1, x + 11, y + 5,
                      x, y - 1, x - 12, y + 6), fill, 3) for x, _ in EYES]


# ---------------------------------------------------------------- ears, horns, antennae

def ears_pointed(fill, inner=None, h=40, spread=0, x=(-30, 22), w=24, tilt=8, base=-136):
    out = []
    for i, cx in enumerate(x):
        s = -1 if i == 0 else 1
        tip = (cx + s * (spread + tilt) * 0.5, base - h)
        pts = [(cx - w / 2, base + 8), tip, (cx + w / 2, base + 6)]
        out.append(inked(smooth(pts + [(cx, base + 12)]), fill))
        if inner:
            ip = [(cx - w / 4, base + 4), (tip[0], tip[1] + h * 0.35), (cx + w / 4, base + 3)]
            out.append(flat(poly(ip), inner))
    return out


def ears_round(fill, inner=None, r=15, pos=((-32, -150), (28, -154))):
    out = []
    for x, y in pos:
        out.append(inked(circle(x, y, r), fill))
        if inner:
            out.append(flat(circle(x + 1, y + 1, r * 0.55), inner))
    return out


def side_ears(fill, inner=None):
    """Pointed ears sticking out at the back of the head (elves)."""
    return [inked("M -36 -96 C -52 -104 -64 -118 -70 -130 C -58 -124 -46 -118 -36 -112 Z", fill, 3.5)] + (
        [flat("M -40 -102 C -50 -108 -58 -116 -62 -124 C -54 -118 -46 -114 -40 -110 Z", inner)] if inner else [])


def horns_curved(fill, root=(-28, -138), tip=(-62, -190), mirror_at=4, width=14):
    out = []
    for s in (1, -1):
        rx, ry = root
        tx, ty = tip
        if s == -1:
            rx, tx = 2 * mirror_at - rx, 2 * mirror_at - tx
        ctrl = ((rx + tx) / 2 + (-20 if s == 1 else 20), (ry + ty) / 2 + 14)
        centre = [(rx, ry), ((rx + ctrl[0]) / 2, (ry + ctrl[1]) / 2), ctrl, ((ctrl[0] + tx) / 2, (ctrl[1] + ty) / 2), (tx, ty)]
        out.append(inked(smooth(ribbon(centre, [width, width * 0.9, width * 0.7, width * 0.45, 1])), fill, 4))
    return out


def antennae(stem=INK, tip=RED, pos=((-16, -148), (20, -148)), tips=((-30, -192), (36, -194)), r=8, feathery=None):
    out = []
    for (bx, by), (tx, ty) in zip(pos, tips):
        out.append(line(fmt("M %s %s Q %s %s %s %s", bx, by, (bx + tx) / 2 - 6, (by + ty) / 2, tx, ty), 4.5, stem))
        if feathery:
            barbs = []
            for k in range(4):
                t = 0.45 + k * 0.15
                px, py = bx + (tx - bx) * t, by + (ty - by) * t
                barbs.append(fmt("M %s %s L %s %s M %s %s L %s %s", px, py, px - 9, py + 4, px, py, px + 9, py + 3))
            out.append(line(" ".join(barbs), 3, feathery))
        else:
            out.append(inked(circle(tx, ty, r), tip, 3.5))
            out.append(flat(circle(tx - r * 0.3, ty - r * 0.3, r * 0.3), WHITE))
    return out


# ---------------------------------------------------------------- small ornaments

def emblem_star(x, y, r=8, fill=GOLD):
    return [inked(poly(star_pts(x, y, r, r * 0.45)), fill, 3)]


def emblem_bolt(x, y, s=1.0, fill=GOLD):
    pts = [(x - 3 * s, y - 11 * s), (x + 7 * s, y - 11 * s), (x + 2 * s, y - 2 * s), (x + 8 * s, y - 2 * s),
           (x - 5 * s, y + 13 * s), (x - 1 * s, y + 2 * s), (x - 7 * s, y + 2 * s)]
    return [inked(poly(pts), fill, 3)]


def emblem_heart(x, y, s=1.0, fill=RED):
    d = fmt("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z", x, y + 9 * s, x - 14 * s, y, x - 8 * s, y - 12 * s, x, y - 5 * s,
            x + 8 * s, y - 12 * s, x + 14 * s, y, x, y + 9 * s)
    return [inked(d, fill, 3)]


def gem(x, y, r=6, fill="#3fd2ff"):
    return [inked(poly([(x, y - r), (x + r * 0.8, y), (x, y + r), (x - r * 0.8, y)]), fill, 3),
            flat(poly([(x - r * 0.2, y - r * 0.55), (x + r * 0.3, y - r * 0.1), (x - r * 0.2, y)]), WHITE)]


def feather(fill, root=(-30, -130), tip=(-60, -196), w=14):
    rx, ry = root
    tx, ty = tip
    mx, my = (rx + tx) / 2, (ry + ty) / 2
    nx, ny = -(ty - ry), tx - rx
    ln = math.hypot(nx, ny) or 1
    nx, ny = nx / ln * w / 2, ny / ln * w / 2
    d = fmt("M %s %s Q %s %s %s %s Q %s %s %s %s Z", rx, ry, mx + nx, my + ny, tx, ty, mx - nx, my - ny, rx, ry)
    return [inked(d, fill, 3.5), line(fmt("M %s %s L %s %s", rx, ry, tx, ty), 2.5, dark(fill, 0.35))]


def flower(x, y, r=8, fill=RED, centre=GOLD):
    out = [inked(circle(x + r * 0.7 * math.cos(a), y + r * 0.7 * math.sin(a), r * 0.6), fill, 3)
           for a in [i * 2 * math.pi / 5 - 1.57 for i in range(5)]]
    return out + [inked(circle(x, y, r * 0.42), centre, 2.5)]


def bow(x, y, s=1.0, fill=PINK):
    d = fmt("M %s %s L %s %s Q %s %s %s %s Z M %s %s L %s %s Q %s %s %s %s Z", x, y, x - 16 * s, y - 11 * s, x - 20 * s, y,
            x - 16 * s, y + 11 * s, x, y, x + 16 * s, y - 11 * s, x + 20 * s, y, x + 16 * s, y + 11 * s)
    return [inked(d, fill, 3.5), inked(circle(x, y, 5 * s), dark(fill, 0.15), 3)]


def cape(fill, lining=None, top=-58):
    """A cape hanging behind the thumb's back (the -x side), with its collar."""
    out = [inked(fmt("M -34 %s C -56 %s -68 %s -82 40 L -38 40 C -42 10 -40 %s -36 %s Z", top, top + 20, top + 60, top + 40,
                     top + 10), fill)]
    if lining:
        out.append(flat(fmt("M -44 %s C -56 %s -62 10 -72 38 L -60 38 C -52 10 -46 %s -40 %s Z", top + 16, top + 36, top + 50,
                            top + 20), lining))
    out.append(inked(fmt("M -40 %s L -58 %s L -34 %s Z", top - 2, top - 26, top + 14), fill, 3.5))
    return out


def ribbon_band(fill, y=-122, h=10, lx=-41, rx=41, lift=4):
    return [inked(fmt("M %s %s Q 0 %s %s %s L %s %s Q 0 %s %s %s Z", lx, y + h / 2, y + h / 2 + lift, rx, y + h / 2 - lift,
                      rx, y - h / 2 - lift, y - h / 2 + lift, lx, y - h / 2), fill, 3.5)]


def knot_tails(fill, root=(-42, -120), angles=(196, 160), lengths=(36, 30), width=12, phase=0.6, amp=24):
    return tails(root, list(angles), list(lengths), width, phase, amp, fill, dark(fill, 0.25))


def tails(root, angles, lengths, width, phase, amp, color, darker):
    """Two cloth tails from a knot, waving with `phase` (radians)."""
    out = []
    for k, (a0, ln) in enumerate(zip(angles, lengths)):
        pts, ws = [], []
        n = 7
        for i in range(n + 1):
            t = i / n
            a = math.radians(a0 + amp * t * math.sin(phase + t * 3.2 + k * 1.3))
            p = root if i == 0 else (pts[-1][0] + math.cos(a) * ln / n, pts[-1][1] + math.sin(a) * ln / n)
            pts.append(p)
            ws.append(width * (1 - 0.55 * t))
        outline = ribbon(pts, ws)
        tip = pts[-1]
        half = len(outline) // 2
        notched = outline[:half] + [(tip[0] + (pts[-2][0] - tip[0]) * 0.35, tip[1] + (pts[-2][1] - tip[1]) * 0.35)] + outline[half:]
        out.append(inked(smooth(notched), color if k == 0 else darker, 3.5))
    return out


def crown(fill=GOLD, y=-140, w=34, h=30, points=5, gems=("#e8384f", "#3fd2ff", "#4fd16a")):
    pts = [(2 - w, y)]
    for i in range(points):
        x0 = 2 - w + 2 * w * i / points
        x1 = 2 - w + 2 * w * (i + 0.5) / points
        pts += [(x0, y - h * 0.45), (x1, y - h)]
    pts += [(2 + w, y - h * 0.45), (2 + w, y)]
    out = [inked(poly(pts), fill), flat(poly([(2 - w + 3, y - 3), (2 + w - 3, y - 3), (2 + w - 3, y - 9), (2 - w + 3, y - 9)]),
                                         dark(fill, 0.18))]
    for i, g in enumerate(gems):
        out += gem(2 - w * 0.55 + w * 0.55 * i, y - 13, 5, g)
    out.append(line(poly(pts)))
    return out


# ---------------------------------------------------------------- the first costumes, drawn by hand


def thumbo_shape():
    hair = "M -30 -128 L -40 -150 L -19 -148 L -12 -174 L 3 -153 L 19 -172 L 22 -149 L 42 -154 L 35 -126 Z"
    band = "M -39 -116 Q 0 -106 39 -118 L 34 -134 Q 0 -124 -34 -133 Z"
    p = [inked(hair, "#3b2417", 4)]
    p.append(line("M -20 -146 L -14 -160", 2.5, "#6a4a36"))
    p.append(line("M 8 -150 L 15 -160", 2.5, "#6a4a36"))
    p += tails((-38, -125), [196, 160], [38, 34], 13, 0.6, 26, RED, RED_D)
    p.append(inked(band, RED))
    p.append(path("M -38 -120 Q 0 -110 38 -122 L 38 -118 Q 0 -106 -38 -116 Z", RED_D))
    p.append(line("M -30 -129 Q 0 -121 30 -130", 2.5, RED_L))
    p.append(inked(ellipse(-38, -125, 7, 8), RED_D, 3.5))
    p.append(inked(poly(star_pts(16, -121, 7, 3, 5, -96)), WHITE, 2.5))
    p.append(line(band, OUTLINE))
    return shape("costume_thumbo", p)


def pollex_shape():
    crown_d = dome_d(-110, -161, -114, -40, 40)
    p = [inked(crown_d, BLUE)]
    p.append(path("M -36 -112 C -39 -134 -26 -152 -10 -158 C -20 -146 -26 -130 -26 -110 Z", BLUE_D))
    p.append(line("M 2 -161 Q -4 -136 -6 -107", 2.5, BLUE_D))
    p.append(inked(ellipse(2, -161, 6, 3.5), BLUE_L, 3))
    p.append(inked("M 26 -116 C 46 -125 68 -123 77 -112 C 66 -102 44 -105 24 -107 Z", BLUE_D))
    p.append(line("M 32 -113 C 48 -118 62 -117 70 -112", 2.5, BLUE_L))
    # Goggles pushed up on the crown.
    p.append(inked("M -41 -124 Q 0 -136 41 -128 L 41 -137 Q 0 -146 -41 -133 Z", "#3f434b", 3))
    for cx, cy in ((-4, -139), (20, -139)):
        p.append(inked(ellipse(cx, cy, 10.5, 9.5), "#8c949e", 3.5))
        p.append(inked(ellipse(cx, cy, 6.8, 6), "#ffb13d", 2.5))
        p.append(path(ellipse(cx - 2.5, cy - 2, 2.2, 1.6), WHITE))
    p.append(line("M 6 -140 L 10 -140", 3.5))
    p.append(line(crown_d))
    return shape("costume_pollex", p)


def bandana_shape():
    crown_d = dome_d(-110, -161, -114)
    p = [inked(crown_d, GREEN)]
    p.append(path("M -41 -110 Q 0 -101 40 -114 L 40 -123 Q 0 -110 -41 -120 Z", GREEN_D))
    for x, y, r in ((-20, -146, 4), (4, -152, 3.5), (24, -142, 4), (-28, -128, 3.5), (-4, -134, 4.5), (18, -127, 3.5),
                    (32, -130, 2.5), (-12, -156, 2.5)):
        p.append(path(circle(x, y, r), "#f4fff4"))
    p.append(line(crown_d))
    p.append(inked(ellipse(-42, -116, 7.5, 8.5), GREEN_D, 3.5))
    return shape("costume_bandana", p)


def bandana_tail_symbols():
    """The headband tails clip: a loop of flaps for each exchange label."""
    syms = []
    seg = Segments(1)
    keys = []
    moods = [("Idle", 192, 150, 30, 0.9, 4, 4), ("Ataca", 180, 168, 18, 2.2, 4, 3), ("Golpea", 214, 172, 36, 1.6, 4, 3)]
    for label, a0, a1, amp, speed, poses, hold in moods:
        s = seg.add(label, poses * hold + 1, "loop")
        for i in range(poses):
            sid = "vincha_%s_%d" % (label.lower(), i)
            syms.append(shape(sid, tails((0, 0), [a0, a1], [46, 40], 13, i * 2 * math.pi / poses * speed, amp, GREEN, GREEN_D)))
            keys.append(key(s + i * hold, sid, "tails"))
        keys.append(key(s + poses * hold, "vincha_%s_0" % label.lower(), "tails"))
    syms.append(clip("BandanaVinchaMC", seg.total, [("tails", keys)], labels=seg.labels))
    return syms, seg.ends


def opening_helmet(cid, prefix, shell_paths, visor_paths, hinge, open_rot=-104, open_dy=0, glint=(30, -150)):
    """A helmet whose visor (drawn in the thumb's coordinates) swings open about `hinge`
    by `open_rot` degrees and slides up by `open_dy` when the clip plays, overshooting a
    little, and rests open on its last frame."""
    tf = offset(*hinge)
    hx, hy = hinge
    syms = [shape(prefix + "_shell", shell_paths),
            shape(prefix + "_visor", [dict(p, d=_tf_path(p["d"], tf)) for p in visor_paths])]
    frames = 16
    visor_keys = [key(1, prefix + "_visor", "visor", x=hx, y=hy),
                  key(2, prefix + "_visor", "visor", x=hx, y=hy, tween=True, ease="out"),
                  key(11, prefix + "_visor", "visor", x=hx, y=hy - 2 + open_dy * 1.08, rot=open_rot * 1.077, tween=True,
                      ease="inout"),
                  key(14, prefix + "_visor", "visor", x=hx, y=hy + open_dy * 0.95, rot=open_rot * 0.942, tween=True,
                      ease="inout"),
                  key(16, prefix + "_visor", "visor", x=hx, y=hy + open_dy, rot=open_rot)]
    gx, gy = glint
    glints = [key(1), key(9, "helmet_glint", "glint", x=gx, y=gy, sx=0.2, sy=0.2, tween=True, ease="out"),
              key(12, "helmet_glint", "glint", x=gx, y=gy, sx=1.2, sy=1.2, rot=45, tween=True, ease="in"),
              key(15, "helmet_glint", "glint", x=gx, y=gy, sx=0.1, sy=0.1, rot=90), key(16)]
    syms.append(clip(cid, frames, [("shell", [key(1, prefix + "_shell", "shell")]), ("visor", visor_keys),
                                   ("glint", glints)], stops=[1, frames]))
    return syms


def helmet_symbols():
    """The two helmets that open at the fight: the knight's visor and the racer's."""
    hinge = (-25, -102)
    shell = ("M -42 -66 L -44 -112 C -44 -145 -22 -165 2 -165 C 28 -165 45 -147 45 -120 L 34 -116 "
             "L -21 -112 L -27 -66 Z")
    steel = [
        inked("M -32 -156 C -20 -190 22 -194 36 -160 C 20 -174 -8 -174 -32 -156 Z", RED),
        inked(shell, STEEL),
        path("M -38 -112 C -38 -138 -22 -156 -4 -160 C -18 -148 -26 -132 -26 -110 Z", STEEL_L),
        path("M -40 -70 L -40 -100 L -31 -100 L -33 -70 Z", STEEL_D),
        inked("M -44 -108 Q -14 -116 45 -122 L 45 -114 Q -14 -106 -44 -100 Z", STEEL_D, 3),
    ] + [inked(circle(x, y, 2.6), STEEL_L, 2) for x, y in ((-34, -105), (-16, -108), (4, -111), (24, -114))] + [
        line(shell, OUTLINE),
    ]
    steel_visor = [
        inked("M -24 -114 L 44 -120 C 50 -104 50 -84 41 -70 L -24 -68 Z", STEEL),
        path(rrect(-8, -102, 50, 9, 4), "#23282f"),
        path(circle(22, -97.5, 2.2), "#fff1a8"),
        path(circle(36, -97.5, 2.2), "#fff1a8"),
        path(poly([(-18, -88), (42, -90), (42, -86), (-18, -84)]), STEEL_L),
    ] + [path(circle(x, -78, 1.8), "#3b4249") for x in (4, 12, 20, 28)] + [
        inked(circle(hinge[0], hinge[1], 5), STEEL_D, 3),
    ]
    racer = [holed(head_d(-54, 6), [rrect(-22, -108, 72, 64, 20)], WHITE),
             flat("M -40 -60 L -40 -118 C -38 -140 -24 -154 -6 -156 C -18 -140 -26 -120 -26 -60 Z", "#d9e0e8"),
             inked("M -4 -158 C 20 -156 38 -144 44 -126 L 30 -122 C 24 -140 12 -150 -6 -152 Z", RED, 3.5),
             inked("M -34 -60 L -34 -104 L -24 -104 L -24 -60 Z", RED, 3.5)]
    racer_visor = [inked("M -24 -112 L 40 -112 Q 54 -112 54 -96 L 54 -74 Q 54 -60 40 -60 L -2 -60 Q -24 -60 -24 -80 Z",
                         "#24345acc", 4),
                   line("M -4 -102 L 24 -104", 4, "#ffffff99"), line("M 34 -103 L 44 -103", 4, "#ffffff99"),
                   inked(circle(-10, -104, 6), RED_D, 3)]
    syms = [shape("helmet_glint", [path(poly(star_pts(0, 0, 9, 2.5, 4)), "#ffffff")])]
    syms += opening_helmet("CascoMC", "helmet", steel, steel_visor, hinge)
    syms += opening_helmet("RacerHelmetMC", "racer", racer, racer_visor, (-10, -104), -10, -44, (40, -150))
    return syms


WIZ_PIVOT = (2, -122)
WIZ_STAR = (2, -166)


def wizard_symbols():
    tf = offset(*WIZ_PIVOT)
    brim = "M -54 -117 C -44 -132 46 -134 60 -121 C 64 -111 40 -107 2 -107 C -36 -107 -62 -109 -54 -117 Z"
    band = "M -31 -126 Q 2 -118 35 -128 L 32 -141 Q 2 -131 -28 -139 Z"

    def hat(sid, cone, shine, tip_dots):
        return shape(sid, [
            inked(_tf_path(brim, tf), PURPLE_D),
            inked(_tf_path(cone, tf), PURPLE),
            path(_tf_path(shine, tf), "#835ad6"),
        ] + [path(circle(x, y, r, tf), "#d9c8ff") for x, y, r in tip_dots] + [
            inked(_tf_path(band, tf), GOLD, 3.5),
            line(_tf_path(brim, tf), OUTLINE),
        ])

    straight = "M -32 -124 C -20 -158 -22 -192 -36 -218 C -8 -204 20 -168 36 -126 Z"
    droop = "M -32 -124 C -26 -160 -10 -186 18 -190 C 36 -192 50 -180 54 -160 C 42 -170 28 -168 22 -154 C 24 -144 30 -134 36 -126 Z"
    syms = [hat("wizard_hat", straight, "M -30 -126 C -22 -150 -20 -170 -24 -190 C -14 -170 -12 -150 -14 -128 Z",
                [(-16, -192, 2), (14, -150, 2.4), (-12, -152, 1.6)]),
            hat("wizard_hat_droop", droop, "M -28 -126 C -22 -150 -12 -172 4 -180 C -6 -166 -12 -148 -14 -128 Z",
                [(30, -178, 2), (10, -152, 2.4), (-14, -150, 1.6)])]
    syms.append(shape("wizard_star", [inked(poly(star_pts(0, 0, 13, 5.5)), GOLD, 3),
                                      path(poly(star_pts(-1, -1, 6, 2.6)), "#fff3a6")]))
    syms.append(shape("wizard_spark", [path(poly(star_pts(0, 0, 6, 1.8, 4)), "#fff7c2")]))

    seg = Segments(1)
    hat_keys, star_keys, spark_keys = [], [], []

    def place(frame, pose, tween=True, ease="inout", spark=None):
        h = dict(dx=0, dy=0, rot=0, sx=1, sy=1, shape="wizard_hat")
        h.update(pose.get("hat", {}))
        st = dict(rot=0, s=1, dx=0, dy=0, alpha=1, color=None)
        st.update(pose.get("star", {}))
        hx, hy = WIZ_PIVOT[0] + h["dx"], WIZ_PIVOT[1] + h["dy"]
        hat_keys.append(key(frame, h["shape"], "hat", x=hx, y=hy, rot=h["rot"], sx=h["sx"], sy=h["sy"], tween=tween, ease=ease))
        rest = (WIZ_STAR[0] - WIZ_PIVOT[0], WIZ_STAR[1] - WIZ_PIVOT[1])
        if h["shape"] == "wizard_hat_droop":
            rest = (rest[0] + 4, rest[1] + 8)
        p = (rest[0] * h["sx"], rest[1] * h["sy"])
        p = rotate(p, h["rot"])
        star_keys.append(key(frame, "wizard_star", "star", x=hx + p[0] + st["dx"], y=hy + p[1] + st["dy"],
                             rot=st["rot"] + h["rot"], sx=st["s"], sy=st["s"], alpha=st["alpha"], color=st["color"],
                             tween=tween, ease=ease))

    def anim(label, mode, poses):
        """poses: list of (frame offset, pose); the last offset is the length - 1."""
        length = poses[-1][0] + 1
        s = seg.add(label, length, mode)
        for i, (off, pose) in enumerate(poses):
            place(s + off, pose, tween=i + 1 < len(poses))
        return s

    dim = [0.55, 0.55, 0.65, 1, 0, 0, 20, 0]
    glow = [1, 1, 1, 1, 60, 50, 10, 0]
    s = anim("idle", "loop", [(0, {"star": {"rot": -10}}), (12, {"star": {"rot": 10}}), (24, {"star": {"rot": -10}})])
    s = anim("attack", "loop", [(0, {"hat": {"rot": 8}, "star": {"rot": 0}}), (5, {"hat": {"rot": 10}, "star": {"rot": 180}}),
                                (10, {"hat": {"rot": 8}, "star": {"rot": 360}})])
    s = anim("hit", "loop", [(0, {"hat": {"sy": 0.92, "rot": 4}, "star": {"s": 1}}),
                             (4, {"hat": {"sy": 0.88, "rot": 6}, "star": {"s": 1.45, "rot": 20}}),
                             (10, {"hat": {"sy": 0.92, "rot": 4}, "star": {"s": 1}})])
    s = anim("isHitted", "loop", [(0, {"hat": {"sy": 0.8, "rot": -12, "dy": 2}, "star": {"dx": -4, "dy": 0, "rot": -20}}),
                                  (4, {"hat": {"sy": 0.8, "rot": -10, "dy": 2}, "star": {"dx": 0, "dy": -5, "rot": 0}}),
                                  (8, {"hat": {"sy": 0.8, "rot": -12, "dy": 2}, "star": {"dx": 4, "dy": 0, "rot": 20}}),
                                  (12, {"hat": {"sy": 0.8, "rot": -10, "dy": 2}, "star": {"dx": 0, "dy": 5, "rot": 0}}),
                                  (16, {"hat": {"sy": 0.8, "rot": -12, "dy": 2}, "star": {"dx": -4, "dy": 0, "rot": -20}})])
    s = anim("avoid", "hold", [(0, {}), (5, {"hat": {"rot": -18, "dx": -3}, "star": {"rot": -30}}),
                               (9, {"hat": {"rot": -14, "dx": -2}, "star": {"rot": 8}}),
                               (11, {"hat": {"rot": -15, "dx": -2}, "star": {"rot": 0}})])
    s = anim("ready", "loop", [(0, {"star": {"s": 1}}), (10, {"star": {"s": 1.2, "color": glow, "rot": 12}}),
                               (20, {"star": {"s": 1}})])
    spark_keys.append(key(1))
    spark_keys.append(key(s + 6, "wizard_spark", "spark", x=WIZ_STAR[0] + 16, y=WIZ_STAR[1] - 12, sx=0.2, sy=0.2,
                          tween=True, ease="out"))
    spark_keys.append(key(s + 12, "wizard_spark", "spark", x=WIZ_STAR[0] + 20, y=WIZ_STAR[1] - 18, sx=1.2, sy=1.2, rot=45,
                          tween=True))
    spark_keys.append(key(s + 18, "wizard_spark", "spark", x=WIZ_STAR[0] + 22, y=WIZ_STAR[1] - 20, sx=0.1, sy=0.1, rot=90))
    spark_keys.append(key(s + 19))
    s = anim("win1", "loop", [(0, {"star": {"rot": 0}}), (6, {"hat": {"dy": -8}, "star": {"rot": 180, "s": 1.15}}),
                              (12, {"star": {"rot": 360}}), (20, {"star": {"rot": 360}})])
    s = anim("lose1", "hold", [(0, {}), (8, {"hat": {"shape": "wizard_hat_droop", "rot": -4}, "star": {"rot": 30, "color": dim}}),
                               (14, {"hat": {"shape": "wizard_hat_droop", "rot": -6}, "star": {"rot": 38, "color": dim}})])
    s = anim("win2", "loop", [(0, {"star": {"rot": 0}}), (7, {"star": {"dy": -34, "rot": 200, "s": 1.3}}),
                              (14, {"star": {"dy": 0, "rot": 360}}), (17, {"hat": {"sy": 0.9}, "star": {"rot": 360}}),
                              (22, {"star": {"rot": 360}})])
    spark_keys.append(key(s + 5, "wizard_spark", "spark", x=WIZ_STAR[0] - 18, y=WIZ_STAR[1] - 30, sx=0.2, sy=0.2,
                          tween=True, ease="out"))
    spark_keys.append(key(s + 10, "wizard_spark", "spark", x=WIZ_STAR[0] - 22, y=WIZ_STAR[1] - 36, sx=1.3, sy=1.3, rot=45,
                          tween=True))
    spark_keys.append(key(s + 15, "wizard_spark", "spark", x=WIZ_STAR[0] - 24, y=WIZ_STAR[1] - 38, sx=0.1, sy=0.1, rot=90))
    spark_keys.append(key(s + 16))
    s = anim("lose2", "hold", [(0, {}), (6, {"hat": {"shape": "wizard_hat_droop"}, "star": {"dx": 14, "dy": 10, "rot": 60}}),
                               (16, {"hat": {"shape": "wizard_hat_droop", "rot": -6}, "star": {"dx": 30, "dy": 70, "rot": 160, "alpha": 0}}),
                               (20, {"hat": {"shape": "wizard_hat_droop", "rot": -6}, "star": {"dx": 30, "dy": 70, "alpha": 0}})])
    syms.append(clip("WizardHatMC", seg.total, [("hat", hat_keys), ("star", star_keys), ("spark", spark_keys)],
                     labels=seg.labels, stops=seg.holds()))
    return syms, seg.ends




# ---------------------------------------------------------------- the roster's costumes, group by group

def classic():
    return [
        ("Thumbo", lambda: thumbo_shape()["paths"], {}),
        ("Pollex", lambda: pollex_shape()["paths"], {}),
        ("Ninja", lambda: knot_tails(BLACK_L, (-42, -118), (200, 168), (40, 34)) + [
            holed(head_d(-42), [rrect(-27, -101, 72, 30, 13)], BLACK)] + ribbon_band(RED, -120, 8, -40, 41, 3), {}),
        ("Samurai", lambda: [inked("M -40 -118 C -60 -112 -64 -96 -60 -80 L -40 -84 Z", "#6e171b"),
                             inked("M -40 -104 C -58 -98 -62 -82 -56 -66 L -38 -74 Z", "#8e1e22")]
         + dome("#8e1e22", -110, -160) + ribbon_band(GOLD, -114, 7, -41, 41, 4)
         + [inked("M 2 -120 C -22 -134 -28 -160 -20 -186 C -14 -162 -2 -146 4 -140 C 10 -146 22 -162 28 -186 "
                  "C 36 -160 30 -134 6 -120 Z", GOLD, 4)] + gem(4, -128, 5, RED), {}),
        ("Boxer", lambda: dome(RED, -104, -161) + side_guards(RED, -42, -112, -62, 20)
         + [inked(ellipse(-30, -92, 9, 12), RED_D, 3.5)] + ribbon_band(WHITE, -120, 7, -40, 41, 4)
         + [line("M -8 -150 L 14 -150", 3, WHITE)], {}),
        ("Luchador", lambda: full_mask("#d6336c", -44, True, GOLD)
         + [inked("M -14 -124 C -20 -136 -8 -146 4 -156 C 2 -146 12 -140 8 -130 C 16 -138 22 -136 26 -128 Q 10 -118 -14 -124 Z",
                  GOLD, 3.5), line("M -38 -70 L -30 -64 M -38 -80 L -30 -74 M -38 -90 L -30 -84", 3, WHITE)], {}),
        ("Viking", lambda: horns_curved(CREAM, (-30, -128), (-58, -178), 5, 15)
         + dome(STEEL, -110, -160, shine=True) + ribbon_band(STEEL_D, -116, 9, -41, 41, 4)
         + [inked(circle(x, -117, 2.4), STEEL_L, 2) for x in (-28, -10, 10, 28)]
         + beard("#d9742b", -62, -8, 40) + moustache("#c0601f", -68, 24, 6), {}),
        ("Pirate", lambda: ribbon_band(RED, -118, 12, -42, 42, 4)
         + [inked("M -56 -124 C -40 -132 -20 -150 2 -152 C 26 -150 44 -134 60 -126 C 40 -120 30 -116 2 -122 "
                  "C -24 -116 -40 -118 -56 -124 Z", BLACK), line("M -48 -126 C -24 -132 28 -132 52 -128", 2.5, GOLD)]
         + [inked(circle(2, -138, 7), WHITE, 3), line("M -8 -132 L 12 -122 M 12 -132 L -8 -122", 3.5, WHITE)]
         + [line("M -40 -104 L 36 -80", 3.5), inked(ellipse(17, -86, 12, 13), BLACK, 3.5)], {}),
        ("Golem", lambda: [inked("M -42 -108 L -36 -148 L -6 -162 L 20 -156 L 44 -132 L 42 -112 L 10 -118 L -20 -112 Z", "#7d8577"),
                           flat("M -38 -112 L -33 -144 L -10 -156 L -16 -130 L -20 -114 Z", "#656c60"),
                           line("M -6 -162 L -2 -140 L 20 -134 M -2 -140 L -14 -122", 3),
                           inked("M -30 -150 Q -20 -170 -6 -162 Q 0 -172 10 -160 Z", "#5fa83a", 3.5),
                           inked(poly([(4, -138), (12, -126), (4, -114), (-4, -126)]), "#5ff3ff", 3)], {}),
        ("Knight", lambda: [holed(head_d(-56, 4), [ellipse(5, -88, 32, 26)], "#8d98a5")]
         + [line("M -38 -%d L -18 -%d" % (y, y - 2), 2.5, "#5d6772") for y in (70, 80, 90)]
         + dome(STEEL, -108, -170, shine=True) + [inked("M 0 -112 L 10 -112 L 9 -74 L 1 -74 Z", STEEL_D, 3.5)]
         + feather(BLUE, (-10, -164), (-46, -206), 18), {}),
        ("Gladiator", lambda: [inked("M -40 -150 C -20 -196 40 -196 52 -150 C 40 -170 -20 -172 -40 -150 Z", RED)]
         + [line("M %d -%d L %d -%d" % (x, 160 - abs(x - 6) // 4, x, 178 - abs(x - 6) // 3), 2.5, RED_D) for x in (-20, -4, 12, 28)]
         + dome("#c98b3a", -108, -160, shine=True) + side_guards("#b07430", -42, -112, -60, 22)
         + ribbon_band("#8c5a1f", -114, 7, -41, 41, 4), {}),
        ("Karateka", lambda: bandana_shape()["paths"], {"behind": ("BandanaVinchaMC", "vincha", -46, -117)}),
        ("Sumo", lambda: dome(BLACK, -106, -156, shade=False)
         + [inked("M -18 -152 C -10 -168 24 -172 40 -166 C 44 -158 30 -150 10 -152 Z", BLACK),
            line("M -6 -158 C 8 -163 24 -165 34 -163", 2.5, BLACK_L), inked(ellipse(-20, -153, 6, 7), "#e8e0d8", 3)], {}),
        ("Cowboy", lambda: brim("#a8673a", -120, 62, 10, 4, 10)
         + crown_block("#a8673a", -122, 36, 34, 28, 2, 0, 10, "#5c3a1e", 7)
         + [line("M -14 -158 Q 2 -148 18 -158", 3)], {}),
        ("Barbarian", lambda: hair_long("#c0502a", -30) + [
            inked("M -42 -122 Q 2 -112 44 -124 L 44 -134 Q 2 -124 -42 -132 Z", "#8a6a4a", 4)]
         + [inked(poly([(x, -134), (x + 4, -150), (x + 8, -134)]), CREAM, 2.5) for x in (-24, -6, 12, 28)]
         + [line("M 26 -100 L 34 -80", 3.5, "#b24a3a")], {}),
    ]


def comics():
    return [
        ("CaptainKnuckle", lambda: [inked("M -36 -150 C -26 -176 30 -178 40 -150 L 30 -146 C 22 -164 -14 -166 -26 -146 Z", GOLD, 3.5)]
         + dome("#e8572a", -110, -160, shine=True) + ribbon_band(GOLD, -116, 8, -41, 41, 4) + domino("#2fa84a", -90)
         + [inked(circle(4, -138, 13), WHITE, 3.5), inked(rrect(-5, -145, 18, 14, 5), "#e8572a", 2.5),
            inked(rrect(-8, -139, 8, 7, 3), "#e8572a", 2.5), line("M 1 -145 L 1 -139 M 7 -145 L 7 -139", 2, INK)], {}),
        ("NightMoth", lambda: cape("#4a2f73", "#c9a0ff") + [inked(circle(-64, 0, 8), "#ffd98a", 3)]
         + antennae("#5a3b8c", None, ((-14, -150), (14, -152)), ((-40, -200), (30, -204)), feathery="#e8d3ff")
         + hood("#5a3b8c", None, (6, -82, 34, 38)) + domino("#2e1c4a", -89), {}),
        ("Sparkwire", lambda: [inked(poly([(-36, -120), (-52, -146), (-30, -142), (-34, -176), (-10, -150), (0, -188),
                                           (10, -152), (30, -180), (26, -146), (48, -150), (38, -118)]), "#8ff4ff")]
         + [line("M -16 -150 L -6 -140 M 14 -156 L 10 -140", 2.5, WHITE)] + goggles(BLACK_L, "#22b8d6", "#bff6ff", -124, 10)
         + emblem_bolt(-30, -150, 0.8), {}),
        ("ThunderMitt", lambda: ribbon_band("#3a4a6b", -122, 12, -42, 42, 4) + emblem_bolt(6, -122, 0.7, "#ffe94a"), {
            "parts": ("ThunderCloudMC", "animated", 2, -170)}),
        ("CrimsonCape", lambda: cape(RED, "#7a1410") + [inked(circle(-36, -56, 7), GOLD, 3)]
         + hair_swept(HAIR_DARK, -112, -62) + domino(RED, -89), {}),
        ("Boulderback", lambda: [inked("M -42 -108 L -40 -140 L -20 -156 L 4 -152 L 30 -160 L 44 -136 L 42 -106 "
                                       "Q 4 -114 -42 -108 Z", "#55616b"),
                                 inked("M -12 -150 L -4 -184 L 6 -150 Z", "#5ee0ff", 3.5),
                                 inked("M 12 -154 L 24 -180 L 28 -152 Z", "#8ff0ff", 3.5),
                                 inked("M -30 -144 L -32 -166 L -18 -150 Z", "#5ee0ff", 3.5),
                                 inked("M -40 -112 Q 4 -124 44 -112 L 44 -102 Q 4 -112 -40 -100 Z", "#46515a", 3.5),
                                 line("M -20 -140 L -10 -128 L 8 -134 M 30 -146 L 22 -128", 3)], {}),
        ("MaskedComet", lambda: [inked("M -36 -150 C -70 -160 -100 -150 -120 -128 C -96 -140 -74 -132 -60 -118 "
                                       "C -80 -124 -96 -110 -104 -96 C -80 -106 -60 -104 -40 -96 Z", "#5fb8ff"),
                                 flat("M -40 -140 C -64 -148 -84 -140 -98 -126 C -78 -132 -62 -124 -50 -114 Z", "#c4e8ff")]
         + dome(WHITE, -106, -162, shine=False) + side_guards("#dfe6ee", -42, -110, -64, 18)
         + visor("#1f8a5a", -88, "88") + emblem_star(10, -140, 9, "#5fb8ff"), {}),
        ("SteelVisor", lambda: [], {"parts": ("CascoMC", "casco", 0, 0)}),
    ]


def pixel_poly(cells, size, ox, oy):
    """The outline of a union of grid cells, as axis-aligned squares (one path each row run)."""
    out = []
    for r, row in enumerate(cells):
        c = 0
        while c < len(row):
            if row[c] == "#":
                start = c
                while c < len(row) and row[c] == "#":
                    c += 1
                x0, y0 = ox + start * size, oy + r * size
                out.append("M %s %s L %s %s L %s %s L %s %s Z" % tuple(num(v) for v in (
                    x0, y0, x0 + (c - start) * size, y0, x0 + (c - start) * size, y0 + size, x0, y0 + size)))
            else:
                c += 1
    return " ".join(out)


def games():
    heart = [".##.##.", "#######", "#######", ".#####.", "..###..", "...#..."]
    helmet = ["...######...", ".##########.", "############", "############", "###......###", "##........##"]
    return [
        ("PixelHero", lambda: [inked(pixel_poly(["..###", ".####", "####."], 8, -62, -150), "#c9ced6", 3),
                               inked(pixel_poly(helmet, 8, -45, -166), "#7a4fd6", 3.5),
                               flat(pixel_poly(["..####", ".#####"], 8, -45, -158), "#9c7af0"),
                               inked(pixel_poly(heart, 3.4, -8, -152), RED, 2)], {}),
        ("DungeonRogue", lambda: hood("#2f5e3a", None, (6, -84, 30, 34), (-60, 14), point=(-76, -150))
         + [inked(poly([(-2, -44), (6, -36), (-2, -28), (-10, -36)]), GOLD, 3)], {}),
        ("OrbitCadet", lambda: [inked("M -46 -40 Q 4 -28 52 -42 L 52 -26 Q 4 -12 -46 -24 Z", ORANGE, 4)]
         + antennae(STEEL_D, RED, ((-30, -170),), ((-40, -196),), 6)
         + [inked(ellipse(4, -106, 56, 72), "#bfeaff33", 5), line("M 28 -160 C 44 -150 52 -132 54 -112", 5, "#ffffffaa"),
            inked("M -50 -58 Q 4 -38 58 -58 L 58 -44 Q 4 -24 -50 -44 Z", WHITE, 4)], {}),
        ("ArcadeBot", lambda: [inked(rrect(-42, -166, 86, 54, 12), "#c7d2dc"), flat(rrect(-38, -162, 14, 46, 6), "#a7b3be"),
                               inked(circle(-42, -118, 7), STEEL_D, 3.5), inked(circle(44, -118, 7), STEEL_D, 3.5)]
         + antennae(INK, "#ff5a5a", ((8, -166),), ((14, -192),), 7), {"parts": ("ScreenFaceLoopMC", "pantalla", 4, -140)}),
        ("RacerAce", lambda: [], {"parts": ("RacerHelmetMC", "casco", 0, 0)}),
        ("TreasureHunter", lambda: brim("#d9c08a", -116, 54, 10, 4, 4) + dome("#d9c08a", -114, -164, shine=True)
         + ribbon_band("#3f7a3a", -122, 9, -39, 40, 3) + [inked(circle(-26, -124, 6), GOLD, 3)], {}),
        ("Spellslinger", lambda: [], {"parts": ("WizardHatMC", "animated", 0, 0)}),
        ("Speedrunner", lambda: hair_swept("#2f8fe0", -112, -70)
         + [line("M -60 -140 L -80 -140 M -58 -128 L -86 -128 M -56 -116 L -74 -116", 3.5, "#2f8fe0")],
         {"parts": ("StreamBandMC", "animated", 0, 0)}),
        ("FinalBoss", lambda: cape("#3a1a4a", RED_D, -62) + horns_curved("#2a1d2e", (-28, -136), (-60, -196), 4, 16)
         + crown("#5a3a6e", -132, 40, 26, 4, ("#ff3b3b", "#ff3b3b", "#ff3b3b")), {}),
        ("Glitch", lambda: [inked(pixel_poly(["..#####.", ".#######", "########", "##.##.##"], 10, -48, -170), "#ff3fb4", 3),
                            inked(pixel_poly(["..#####.", ".#######", "########", "##.##.##"], 10, -38, -166), "#3ff4ff", 3),
                            inked(pixel_poly(["..#####.", ".#######", "########", "##.##.##"], 10, -43, -168), "#2b1b3b", 3),
                            inked(rrect(46, -160, 8, 8, 0), "#3ff4ff", 2.5), inked(rrect(-58, -140, 8, 8, 0), "#ff3fb4", 2.5)], {}),
        ("LastLife", lambda: [inked("M -40 -110 C -70 -100 -70 -60 -90 -40 C -70 -44 -60 -60 -48 -70 Z", "#e8f4ff99", 3.5),
                              line(ellipse(4, -172, 32, 9), 10, GOLD), line(ellipse(4, -172, 32, 9), 3, "#fff3a6")]
         + emblem_heart(-20, -132, 0.9, "#ff5a7a") + [line("M 8 -140 L 8 -128 M 2 -134 L 14 -134", 3.5, "#3fd26a")], {}),
        ("Joypad", lambda: [line("M -40 -140 C -60 -120 -58 -80 -50 -40", 5, BLACK_L),
                            inked("M -44 -140 C -50 -168 -30 -176 -14 -168 L 22 -168 C 38 -176 58 -168 52 -140 "
                                  "C 46 -128 30 -132 22 -142 L -14 -142 C -22 -132 -38 -128 -44 -140 Z", "#5b5f6e"),
                            inked("M -30 -160 L -24 -160 L -24 -166 L -18 -166 L -18 -160 L -12 -160 L -12 -154 L -18 -154 "
                                  "L -18 -148 L -24 -148 L -24 -154 L -30 -154 Z", BLACK, 2.5)]
         + [inked(circle(x, y, 4), c, 2.5) for x, y, c in ((30, -162, RED), (38, -156, "#3fd26a"), (30, -150, BLUE),
                                                              (22, -156, GOLD))], {}),
        ("PotionBrewer", lambda: dome("#7a4a2a", -112, -158) + goggles("#5c3a1e", GOLD_D, "#7fff9a", -128, 9)
         + [inked("M -34 -150 L -30 -160 L -26 -160 L -22 -150 C -14 -140 -22 -128 -28 -128 C -36 -128 -42 -140 -34 -150 Z",
                  "#7fff9a", 3), flat(circle(-30, -140, 2.5), WHITE)], {}),
        ("HighScore", lambda: [inked(rrect(-44, -176, 90, 64, 8), "#5a2a8a"), inked(rrect(-44, -186, 90, 16, 6), GOLD, 3.5)]
         + [flat(circle(x, -178, 3), "#ff3b6b") for x in (-30, -14, 2, 18, 34)]
         + [inked(rrect(-44, -120, 90, 10, 4), "#3a1a5a", 3.5)], {"parts": ("ScreenFaceWaitMC", "pantalla", 2, -144)}),
    ]


def anime():
    return [
        ("MagicalGirl", lambda: tails_pair("#a98cff", (-46, -124), (48, -126), 84, 22, "#ff5fa8") + hair_long("#a98cff", -70)
         + emblem_star(-34, -140, 9, GOLD) + emblem_star(36, -142, 7, GOLD) + bow(4, -150, 0.8, "#ff5fa8"), {}),
        ("MechaPilot", lambda: dome(WHITE, -108, -160, shine=False) + [inked(rrect(-48, -128, 18, 36, 8), ORANGE, 4),
                                                                       inked(rrect(-22, -146, 62, 14, 6), "#9fe8ff99", 3.5),
                                                                       inked("M -40 -124 L -56 -170 L -34 -140 Z", ORANGE, 3.5)]
         + ribbon_band(ORANGE, -114, 7, -40, 41, 4), {}),
        ("SchoolHero", lambda: [inked(poly([(-38, -116), (-62, -140), (-40, -144), (-52, -172), (-20, -156), (-12, -184), (6, -160), (26, -178),
                        (26, -154), (50, -156), (40, -132), (54, -118), (30, -116), (14, -124), (20, -106), (-4, -122),
                        (-20, -112)]), "#2b3a6b")], {}),
        ("Ronin", lambda: cone("#e8c86a", -116, 66, (2, -162), 0, 2) + [line("M -40 -122 L -10 -152 M -14 -118 L 0 -158 M 18 -118 L 6 -158 "
                                                              "M 44 -122 L 14 -152", 2.5, "#b8963a")], {}),
        ("Kitsune", lambda: ears_pointed(ORANGE, WHITE, 42, 10, (-26, 22), 26, 10, -136)
         + hair_swept(ORANGE, -112, -58, tuft=False)
         + [inked("M -52 -150 C -40 -154 -26 -148 -24 -134 C -24 -122 -32 -112 -42 -110 C -52 -116 -56 -136 -52 -150 Z", WHITE, 3.5),
            line("M -48 -138 Q -42 -144 -34 -138 M -44 -124 L -34 -128", 3, RED),
            inked("M -50 -152 L -52 -166 L -42 -153 Z", WHITE, 2.5)], {}),
        ("Chibi", lambda: hood("#5cc24a", None, (6, -78, 34, 38)) + [flat(ellipse(-18, -58, 8, 4), "#ff8a9a"),
                                                                    flat(ellipse(32, -58, 8, 4), "#ff8a9a")]
         + [inked(circle(x, -160, 15), WHITE, 4) for x in (-18, 26)] + [flat(circle(x + 3, -160, 7), INK) for x in (-18, 26)]
         + [flat(circle(x + 5, -163, 2.2), WHITE) for x in (-18, 26)], {}),
        ("Rival", lambda: [line("M 24 -100 L 34 -80", 3.5, "#b24a3a")] + [inked(poly([(40, -116), (20, -122), (30, -106), (-10, -124), (-30, -112), (-80, -118), (-46, -134), (-90, -152),
                        (-40, -152), (-70, -184), (-20, -164), (-10, -190), (12, -160), (40, -168), (30, -146), (50, -140)]),
                  "#d8322a")], {}),
        ("Sensei", lambda: [inked("M -38 -112 C -52 -120 -56 -140 -40 -150 C -46 -136 -40 -124 -30 -118 Z", WHITE, 3.5),
                            inked(ellipse(-40, -152, 9, 8), WHITE, 3.5)]
         + brows_bushy(WHITE, -108) + [line("M 8 -70 C -10 -66 -20 -50 -24 -20 M 12 -70 C 28 -66 38 -50 40 -24", 4.5, "#f4f0e8")]
         + [inked("M -6 -48 Q 8 -40 22 -48 L 8 -8 Z", WHITE, 3.5)], {}),
    ]


def plaid(fill, lines, d_clip_box):
    x0, y0, x1, y1 = d_clip_box
    out = []
    for i, (col, w) in enumerate(lines):
        xs = x0 + (x1 - x0) * (i + 1) / (len(lines) + 1)
        out.append(line("M %s %s L %s %s" % (num(xs), num(y0), num(xs - 8), num(y1)), w, col))
    return out


def world():
    return [
        ("Mariachi", lambda: brim(BLACK, -122, 84, 12, 4, 16) + [line("M -70 -126 C -30 -110 40 -110 78 -126", 3.5, GOLD)]
         + crown_block(BLACK, -124, 46, 34, 22, 2, 0, 16, GOLD, 6) + [flat(circle(x, -150, 2.6), GOLD) for x in (-12, 2, 16)]
         + moustache(BLACK, -70, 26, 8, 4), {}),
        ("Gaucho", lambda: [line("M -36 -116 C -30 -80 -8 -54 8 -50", 2.5)] + brim(BLACK, -122, 58, 6, 4, 2) + crown_block(BLACK, -124, 24, 32, 30, 2, 0, 3, "#8a5a32", 6), {}),
        ("Bagpiper", lambda: ribbon_band("#1d4a2c", -116, 12, -42, 42, 4)
         + [inked("M -50 -122 C -56 -150 -10 -164 24 -160 C 54 -156 66 -140 46 -124 Q 0 -114 -50 -122 Z", "#c8282e")]
         + plaid("#c8282e", [("#1d4a2c", 5), (GOLD, 2), ("#1d4a2c", 5)], (-40, -158, 50, -124))
         + [line("M -50 -122 C -56 -150 -10 -164 24 -160 C 54 -156 66 -140 46 -124 Q 0 -114 -50 -122 Z", OUTLINE)]
         + pompom(8, -166, 9, RED) + feather("#f4f0e8", (-36, -120), (-58, -160), 10), {}),
        ("Flamenco", lambda: [inked("M -46 -140 C -50 -180 -20 -196 4 -190 C -2 -180 -10 -170 -14 -150 Z", "#c9873a", 3.5),
                              line("M -38 -154 C -36 -170 -22 -184 -6 -186", 2.5, "#e8b06a")]
         + hair_swept(BLACK, -112, -62) + bun(BLACK, -42, -126, 15) + flower(-26, -150, 10, "#e8243a", GOLD), {}),
        ("Yodeler", lambda: brim("#3d7a3a", -126, 52, 8, 6, 8) + crown_block("#3d7a3a", -128, 32, 30, 20, 4, -4, 10, WHITE, 5)
         + feather("#f4f0e8", (-22, -136), (-50, -186), 12) + [line("M -8 -158 Q 4 -150 14 -158", 3)], {}),
        ("Gondolier", lambda: [inked("M -38 -50 Q 4 -40 44 -52 L 44 -30 Q 4 -20 -38 -28 Z", WHITE, 4),
                               line("M -38 -44 Q 4 -34 44 -46", 5, RED), line("M -38 -34 Q 4 -24 44 -36", 5, RED)]
         + brim("#f0d27a", -124, 56, 6, 4, 0) + crown_block("#f0d27a", -126, 22, 32, 32, 4, 0, 2, RED, 9, False)
         + [line("M 36 -134 L 56 -120 M 36 -132 L 50 -110", 4, RED)], {}),
        ("RoyalGuard", lambda: [line("M -38 -118 C -46 -84 -30 -52 6 -44", 4, GOLD)]
         + crown_block(BLACK, -112, 96, 40, 36, 2, -2, 30, None, 9, True)
         + [line("M -24 -190 Q -10 -196 6 -190 M -30 -160 Q -16 -166 0 -160 M 10 -176 Q 22 -180 30 -172", 3, BLACK_L)], {}),
        ("Capoeirista", lambda: locks(BLACK, (-46, -34, -22), -120, 50, 11)
         + dome("#2fa84a", -110, -158) + ribbon_band(GOLD, -118, 9, -41, 41, 4)
         + [inked(circle(-44, -118, 7), GOLD_D, 3)], {}),
        ("Pharaoh", lambda: [inked("M -40 -114 L -60 -60 L -32 -56 L -30 -100 Z", "#2f5fc0")]
         + [line("M -44 -%d L -56 -%d" % (y, y - 28), 4, GOLD) for y in (96, 82)]
         + dome("#2f5fc0", -108, -162, shade=False)
         + [line("M %d -%d C %d -%d %d -%d %d -%d" % (x, 112, x - 2, 130, x + 2, 150, x + 6, 156), 5, GOLD) for x in (-26, -6, 14)]
         + ribbon_band(GOLD, -112, 9, -42, 42, 4)
         + [inked("M 2 -118 C -2 -134 10 -142 12 -132 C 14 -126 8 -124 8 -118 Z", GOLD, 3)] + gem(6, -112, 4, RED), {}),
        ("Maharaja", lambda: [inked("M -44 -112 C -52 -150 -20 -172 6 -170 C 36 -170 52 -150 44 -114 Q 0 -104 -44 -112 Z", "#ff9a2a")]
         + [line("M -40 -126 C -20 -146 20 -150 42 -128 M -38 -140 C -16 -160 20 -162 36 -148", 3.5, "#d46a10")]
         + [line("M -44 -112 C -52 -150 -20 -172 6 -170 C 36 -170 52 -150 44 -114 Q 0 -104 -44 -112 Z", OUTLINE)]
         + feather(WHITE, (8, -150), (-8, -200), 12) + gem(8, -140, 9, "#23c46a") + [inked(circle(8, -126, 3), WHITE, 2)], {}),
        ("Kabuki", lambda: full_mask(WHITE, -44, True)
         + [line("M -18 -72 C -32 -84 -36 -104 -26 -124 M 28 -72 C 42 -84 46 -104 36 -124", 5, "#d81e2a"),
            ]
         + hair_swept(BLACK, -114, -60, tuft=False) + bun(BLACK, -4, -170, 18) + [line("M -24 -170 L 16 -176", 4, RED)], {}),
        ("Cossack", lambda: [inked(rrect(-22, -176, 48, 14, 5), RED, 3.5),
                             inked(smooth([(-42, -114), (-46, -134), (-40, -150), (-44, -164), (-30, -170), (-14, -166), (2, -172),
                                           (18, -166), (34, -170), (46, -160), (42, -146), (48, -130), (44, -114), (2, -108)]),
                                   "#a9a9b3"),
                             line("M -34 -132 Q -28 -138 -22 -132 M -6 -150 Q 0 -156 6 -150 M 20 -130 Q 26 -136 32 -130 "
                                  "M -24 -156 Q -18 -160 -12 -156 M 14 -158 Q 20 -162 26 -158", 3, "#7d7d88")]
         + moustache(BLACK, -70, 28, 14, 10), {}),
        ("Musher", lambda: hood("#2f7ad6", "#f4f0e8", (6, -80, 30, 34)), {}),
        ("Lumberjack", lambda: [inked("M -42 -118 L -46 -80 Q -38 -72 -30 -80 L -28 -112 Z", "#c8282e")]
         + dome("#c8282e", -112, -158, shade=False)
         + [line("M -30 -112 L -26 -154 M -8 -114 L -6 -160 M 14 -116 L 16 -158 M -40 -132 L 40 -136", 4, "#3a1414")]
         + [line(dome_d(-112, -158))] + [inked("M -44 -114 Q 2 -100 44 -118 L 44 -124 Q 2 -110 -44 -122 Z", "#f4e8d0", 3)]
         + beard("#7a4a22", -64, -4, 42), {}),
    ]


def web():
    return [
        ("KeyboardWarrior", lambda: [inked(rrect(-38 + i * 16, -170 + abs(i - 2) * 4, 14, 14, 3), c, 3)
                                     for i, c in enumerate(["#e0e4ea", "#e0e4ea", RED, "#e0e4ea", "#e0e4ea"])]
         + dome("#3a3f4a", -116, -156) + [inked(ellipse(-36, -100, 11, 16), BLACK, 4),
                                           line("M -36 -90 C -30 -60 -10 -54 10 -56", 4, BLACK), inked(circle(12, -56, 4), "#3fd26a", 2.5)], {}),
        ("SelfieStick", lambda: [line("M -44 -60 L -66 -196", 6, STEEL_D), inked(rrect(-90, -236, 46, 36, 6), BLACK, 4),
                                 inked(rrect(-86, -232, 38, 28, 4), "#7fd6ff", 2.5), inked(circle(-67, -218, 5), WHITE, 2)]
         + hair_swept("#8a5a32", -112, -60) + shades("#ff4fa0", -134, True), {}),
        ("ViralDance", lambda: hair_swept("#7a3fd6", -112, -58, lift=14), {"parts": ("DanceMC", "animated", 0, 0)}),
        ("CatVideo", lambda: ears_pointed("#8a5a32", "#ffb3c6", 34, 6, (-28, 24), 26, 8, -140)
         + [line("M -18 -68 L -44 -72 M -18 -62 L -44 -60 M 32 -68 L 56 -72 M 32 -62 L 56 -60", 2.5, INK),
            inked("M 0 -76 L 10 -76 L 5 -70 Z", "#ff8aa8", 2.5),
            line("M -24 -146 L -18 -134 M 20 -148 L 16 -136", 3.5, "#5c3a1e")], {}),
        ("MemeFace", lambda: [line("M -34 -116 C -40 -112 -42 -104 -40 -96", 3.5)], {"parts": ("MemeFaceMC", "meme", 4, -94)}),
    ]


def movies():
    return [
        ("SecretAgent", lambda: hair_swept(BLACK, -114, -56)
         + shades(BLACK, -88) + [line("M -38 -96 C -50 -80 -44 -60 -36 -50", 2.5, "#c9d2dc")], {}),
        ("Zombie", lambda: [inked("M -40 -128 L -36 -150 L -20 -142 L -12 -164 L 2 -148 L 18 -166 L 22 -146 L 40 -150 L 38 -126 Z", "#3a5a2a")]
         + ribbon_band("#e8dcc0", -124, 11, -40, 41, 4) + [line("M -30 -126 L -22 -120", 2.5, "#b8ac90")]
         + [line("M 14 -108 L 34 -100", 3.5, "#6a2a2a"), line("M 18 -110 L 16 -100 M 24 -108 L 22 -98 M 30 -106 L 28 -96", 2.5, "#6a2a2a"),
            ], {}),
        ("Martian", lambda: antennae("#3f9a3a", "#5ff3ff", ((-14, -148), (18, -148)), ((-34, -196), (40, -198)), 9)
         + [inked(ellipse(4, -126, 12, 10), WHITE, 3.5), flat(circle(7, -125, 5), INK), flat(circle(5, -127, 1.6), WHITE)], {}),
        ("MobBoss", lambda: brim("#4a4a55", -122, 56, 8, 4, 2) + crown_block("#4a4a55", -124, 34, 32, 28, 2, 0, 12, BLACK, 8)
         + [line("M -12 -158 Q 2 -150 16 -158", 3)] + flower(-20, -132, 6, WHITE, "#e8e0d0")
         + moustache(BLACK, -70, 18, 2, 0), {}),
        ("ActionHero", lambda: [inked("M -40 -110 L -40 -148 L 42 -150 L 42 -112 Q 2 -122 -40 -110 Z", "#5c3a1e"),
                                line("M -30 -150 L -30 -142 M -14 -150 L -14 -142 M 2 -150 L 2 -142 M 18 -150 L 18 -142 M 34 -150 L 34 -142", 2.5, "#8a6a4a")]
         + [inked(fmt("M %s -98 L %s -98 Q %s -74 %s -74 Q %s -74 %s -98 Z", x - 14, x + 14, x + 12, x, x - 12, x - 14), "#3a4a2a", 3.5)
            for x, _ in EYES]
         + [line("M 4 -96 Q 4.5 -100 5 -96", 3, GOLD), line("M -22 -96 L -40 -100", 3, GOLD),
            line("M 20 -66 L 34 -58 M 22 -58 L 32 -66", 3, "#f4e8d0")], {}),
        ("Werewolf", lambda: ears_pointed("#6a4a32", "#c98a6a", 40, 14, (-30, 24), 26, 14, -136)
         + [inked(poly([(-42, -110), (-58, -126), (-44, -130), (-54, -150), (-34, -146), (-30, -166), (-12, -152), (2, -170),
                        (14, -152), (34, -162), (30, -142), (46, -136), (38, -118), (2, -124)]), "#6a4a32"),
            inked("M -38 -80 L -54 -84 L -44 -72 L -56 -66 L -38 -62 Z", "#6a4a32", 3.5),
            inked("M 42 -78 L 58 -82 L 50 -70 L 60 -62 L 42 -60 Z", "#6a4a32", 3.5)], {}),
        ("StuntDouble", lambda: [line("M -36 -112 C -40 -80 -24 -56 6 -48", 3)] + dome(WHITE, -108, -164, shine=False)
         + [inked("M -40 -116 C -30 -130 -28 -150 -16 -150 C -20 -140 -10 -136 -8 -124 C -2 -136 6 -140 10 -150 "
                  "C 14 -136 24 -132 24 -116 Q -8 -106 -40 -116 Z", ORANGE, 3.5)]
         + goggles(BLACK_L, STEEL_D, "#ffce5a", -140, 9), {}),
    ]


def cartoons():
    return [
        ("GummyBlob", lambda: [inked("M -42 -108 C -50 -140 -30 -170 2 -170 C 36 -170 52 -140 44 -108 L 40 -96 Q 34 -88 30 -100 "
                                     "L 24 -112 L 8 -112 L 2 -94 Q -4 -84 -8 -96 L -12 -112 L -30 -110 L -34 -100 Q -40 -92 -42 -108 Z",
                                     "#3fd46acc"),
                               flat(ellipse(18, -150, 10, 6), "#e8ffeeaa"), flat(circle(-16, -140, 4), "#e8ffeeaa"),
                               inked(circle(-10, -180, 6), "#3fd46acc", 3)], {}),
        ("Doodle", lambda: [line(smooth([(-38, -120), (-44, -144), (-26, -156), (-20, -138), (-6, -162), (6, -146), (18, -168),
                                         (26, -148), (40, -156), (44, -132), (38, -118)], closed=False), 5, "#2f5fd6"),
                            line("M -30 -130 Q -20 -146 -10 -132 Q 0 -150 10 -134 Q 22 -150 32 -132", 3, "#2f5fd6"),
                            inked(poly([(28, -150), (66, -196), (74, -190), (36, -144)]), GOLD, 3.5),
                            inked(poly([(28, -150), (36, -144), (24, -140)]), "#f4d0a0", 2.5),
                            inked(poly([(66, -196), (74, -190), (78, -198), (70, -204)]), PINK, 2.5)], {}),
        ("Rubberhose", lambda: [line(smooth([(-34, -140), (-48, -150), (-54, -136), (-44, -130), (-50, -118)], False), 4.5),
                                line(smooth([(36, -146), (50, -158), (58, -146), (50, -138), (58, -128)], False), 4.5),
                                inked("M -30 -144 C -36 -176 34 -184 34 -150 Z", BLACK),
                                                   inked("M -44 -138 C -30 -148 40 -156 52 -146 C 46 -136 -30 -130 -44 -138 Z", BLACK),
                                                   line("M -28 -146 C -10 -154 16 -158 34 -152", 4, RED)]
         + flower(-30, -162, 7, WHITE, GOLD), {}),
        ("NoodleBowl", lambda: [line("M -10 -160 L -26 -214 M 4 -160 L 0 -218", 5, "#a0622a"),
                                inked("M -48 -144 Q -50 -150 -40 -150 L 46 -152 Q 54 -150 52 -144 C 48 -116 -44 -114 -48 -144 Z", RED),
                                line("M -40 -134 C -20 -124 26 -124 44 -134", 3, "#ffd7c9"),
                                inked("M -40 -152 Q -30 -168 -20 -154 Q -10 -170 0 -154 Q 10 -170 20 -156 Q 30 -170 44 -154 Z", "#ffe38a", 3.5),
                                inked(circle(20, -160, 7), WHITE, 3), line("M 18 -160 Q 20 -164 22 -160", 2, PINK)], {}),
    ]


def christmas():
    return [
        ("Santa", lambda: beard(SNOW, -68, -2, 42) + moustache(SNOW, -70, 24, 6)
         + cone(RED, -124, 42, (-56, -176), -30, 2) + pompom(-58, -172, 11) + fur_band(SNOW, -122, 46, 16), {}),
        ("Elf", lambda: side_ears("#c9895a", "#b06a3a") + cone("#2fa84a", -124, 40, (50, -200), 30, 2)
         + [inked(circle(52, -200, 7), GOLD, 3)]
         + [inked("M -42 -118 Q 2 -108 44 -120 L 44 -132 Q 2 -120 -42 -130 Z", RED, 3.5),
            line("M -30 -124 L -26 -114 M -10 -122 L -6 -112 M 10 -122 L 14 -112 M 30 -124 L 34 -116", 4, WHITE)], {}),
        ("Snowman", lambda: [inked("M 4 -78 L 44 -72 L 4 -68 Z", ORANGE, 3.5)]
         + brim(BLACK, -124, 50, 6, 4, 2) + crown_block(BLACK, -126, 52, 30, 30, 4, 0, 4, RED, 8)
         + [inked(circle(-16, -134, 5), "#2fa84a", 2.5), inked(circle(-10, -136, 3), RED, 2)], {}),
        ("Reindeer", lambda: [line(smooth([(-20, -144), (-34, -172), (-56, -196)], False), 9, "#8a5a2a"),
                              line("M -34 -172 L -16 -196 M -46 -186 L -66 -180", 7, "#8a5a2a"),
                              line(smooth([(16, -146), (26, -176), (46, -198)], False), 9, "#8a5a2a"),
                              line("M 26 -176 L 8 -196 M 36 -188 L 56 -186", 7, "#8a5a2a")]
         + ears_round("#6a4022", "#d9a07a", 10, ((-38, -140), (42, -142)))
         + ribbon_band(RED, -124, 8, -40, 41, 4) + [inked(circle(-38, -118, 6), GOLD, 3)], {}),
        ("Gingerbread", lambda: [line("M -28 -136 L -34 -176 Q -36 -190 -24 -192 Q -14 -192 -14 -182", 10, INK),
                                 line("M -28 -136 L -34 -176 Q -36 -190 -24 -192 Q -14 -192 -14 -182", 6, WHITE),
                                 line("M -29 -146 L -30 -152 M -32 -162 L -33 -168 M -32 -186 L -27 -191 M -17 -190 L -14 -186",
                                      5, RED),
                                 line("M -36 -124 Q -26 -136 -16 -124 Q -6 -136 4 -124 Q 14 -136 24 -124 Q 34 -136 40 -126", 5, WHITE)]
         + [inked(circle(x, y, 6), c, 3) for x, y, c in ((-16, -146, RED), (6, -150, "#2fa84a"), (26, -142, RED))]
         + [line("M -38 -70 Q -32 -76 -26 -70 M 34 -70 Q 40 -76 46 -70", 4, WHITE)], {}),
        ("Nutcracker", lambda: beard(SNOW, -66, -6, 42) + [inked("M -42 -116 C -52 -100 -50 -70 -42 -60 L -34 -64 L -36 -112 Z", SNOW)]
         + crown_block("#c8282e", -114, 64, 38, 34, 2, 0, 4, GOLD, 10)
         + [line("M -34 -140 L 38 -140", 4, GOLD)] + emblem_star(4, -156, 8) + feather(WHITE, (2, -178), (10, -214), 14), {}),
        ("ChristmasTree", lambda: [inked("M -46 -124 L 2 -166 L 50 -124 Q 2 -114 -46 -124 Z", "#2f9a4a"),
                                   inked("M -36 -150 L 2 -196 L 40 -150 Q 2 -140 -36 -150 Z", "#2f9a4a"),
                                   inked("M -24 -178 L 2 -222 L 28 -178 Q 2 -170 -24 -178 Z", "#2f9a4a"),
                                   line("M -36 -132 Q 2 -146 40 -134 M -24 -160 Q 2 -172 30 -162", 3.5, GOLD)]
         + [inked(circle(x, y, 5), c, 2.5) for x, y, c in ((-26, -128, RED), (20, -130, BLUE), (-10, -158, GOLD), (16, -186, RED))]
         + emblem_star(2, -224, 12), {}),
        ("Krampus", lambda: horns_curved("#3a2a24", (-26, -140), (-70, -200), 4, 20)
         + [inked(poly([(-44, -108), (-60, -118), (-48, -128), (-58, -146), (-36, -146), (-30, -166), (-12, -150), (2, -168),
                        (14, -150), (34, -160), (32, -140), (48, -132), (40, -114), (2, -122)]), "#3b2a2a")]
         + [inked("M -36 -100 L -72 -108 L -40 -88 Z", "#5a5a64", 3.5)], {}),
    ]


def special():
    return [
        ("GoldenThumb", lambda: [inked("M -44 -110 C -60 -130 -56 -150 -44 -160 C -40 -140 -36 -126 -30 -118 Z", "#5aa83a", 3.5),
                                 inked("M 46 -112 C 62 -132 58 -152 46 -162 C 42 -142 38 -128 32 -120 Z", "#5aa83a", 3.5)]
         + crown(GOLD, -130, 38, 40, 5) + [inked(poly(star_pts(52, -178, 8, 3, 4)), "#fffbe0", 2.5),
                                           inked(poly(star_pts(-46, -168, 6, 2.5, 4)), "#fffbe0", 2.5)], {}),
    ]


def authors():
    """The two authors, shown by the credits."""
    return [
        ("AuthorLeft", lambda: [inked("M -44 -126 C -56 -150 -20 -166 16 -162 C 50 -160 60 -140 42 -124 Q 0 -114 -44 -126 Z", "#c8282e"),
                                inked(circle(2, -166, 5), "#c8282e", 3),
                                line("M 40 -120 L 66 -156", 5, "#a0622a"), inked("M 62 -160 L 72 -170 L 70 -152 Z", BLUE, 3),
                                flat(circle(-20, -140, 5), GOLD), flat(circle(-4, -150, 4), BLUE), flat(circle(16, -146, 4.5), "#3fd26a")], {}),
        ("AuthorRight", lambda: dome("#ff8a2a", -112, -164) + [line("M -40 -120 Q 2 -110 42 -122", 6, "#d4601a")]
         + pompom(2, -168, 8, "#ffd23f")
         + [line(circle(x, -86, 14), 4) for x, _ in EYES] + [line("M 1 -90 Q 4.5 -94 8 -90 M -22 -88 L -40 -92", 4)], {}),
    ]


def roster_costumes():
    return classic() + comics() + games() + anime() + world() + web() + movies() + cartoons() + special() + christmas() + authors()


# ---------------------------------------------------------------- pieces that move by themselves

CLOUD_PUFFS = ((-34, 4, 15), (-16, -10, 19), (8, -16, 22), (30, -4, 17), (0, 6, 18), (-20, 8, 14), (20, 8, 14))


def cloud(fill):
    """A puffy cloud: the puffs' outline drawn once under all their fills."""
    out = [line(circle(x, y, r), OUTLINE * 2) for x, y, r in CLOUD_PUFFS]
    out += [flat(circle(x, y, r), fill) for x, y, r in CLOUD_PUFFS]
    out.append(flat(ellipse(-6, -14, 14, 6), light(fill, 0.35)))
    return out


def thunder_cloud_symbols():
    """The costume layer of the storm cloud: a subset of the layer labels; the rest fall back."""
    syms = [shape("cloud_grey", cloud("#9aa5b8")), shape("cloud_dark", cloud("#5b6474")), shape("cloud_white", cloud(SNOW)),
            shape("cloud_bolt", emblem_bolt(0, 0, 1.6, "#ffe94a")),
            shape("cloud_rain", [line("M -20 0 L -24 10 M 0 2 L -4 12 M 20 0 L 16 10", 3.5, "#5fb8ff")]),
            shape("cloud_sun", [inked(circle(0, 0, 12), GOLD, 3.5)] +
                  [line("M %s %s L %s %s" % tuple(num(v) for v in (16 * math.cos(a), 16 * math.sin(a), 22 * math.cos(a),
                                                                   22 * math.sin(a))), 3.5, GOLD_D)
                   for a in [i * math.pi / 4 for i in range(8)]])]
    seg = Segments(1)
    body, fx = [], []

    def place(frame, sym, tween=True, **tf):
        body.append(key(frame, sym, "cloud", tween=tween, ease="inout", **tf))

    s = seg.add("idle", 24, "loop")
    place(s, "cloud_grey")
    place(s + 12, "cloud_grey", y=-4, sx=1.04)
    place(s + 23, "cloud_grey", tween=False)
    fx.append(key(s))
    s = seg.add("attack", 12, "loop")
    place(s, "cloud_dark", tween=False)
    place(s + 6, "cloud_dark", x=2, sx=1.06, sy=0.96, tween=False)
    fx.append(key(s, "cloud_bolt", "bolt", x=14, y=22, duration=4))
    fx.append(key(s + 4))
    fx.append(key(s + 6, "cloud_bolt", "bolt", x=-10, y=24, sx=-1, duration=4))
    fx.append(key(s + 10))
    s = seg.add("isHitted", 12, "loop")
    place(s, "cloud_dark", sy=0.85, y=4)
    place(s + 6, "cloud_dark", sy=0.8, y=6)
    place(s + 11, "cloud_dark", sy=0.85, y=4, tween=False)
    fx.append(key(s, "cloud_rain", "rain", y=14, tween=True))
    fx.append(key(s + 11, "cloud_rain", "rain", y=26, alpha=0.3))
    s = seg.add("win1", 24, "loop")
    place(s, "cloud_white")
    place(s + 12, "cloud_white", y=-8, rot=4)
    place(s + 23, "cloud_white", tween=False)
    fx.append(key(s, "cloud_sun", "sun", x=30, y=-20, rot=0, tween=True))
    fx.append(key(s + 23, "cloud_sun", "sun", x=30, y=-20, rot=90))
    s = seg.add("lose1", 12, "hold")
    place(s, "cloud_dark")
    place(s + 11, "cloud_dark", y=10, sx=1.1, sy=0.75, tween=False)
    fx.append(key(s, "cloud_rain", "rain", y=20))
    syms.append(clip("ThunderCloudMC", seg.total, [("cloud", body), ("fx", fx)], labels=seg.labels, stops=seg.holds()))
    return syms, seg.ends


def screen_face(sid, eyes="open", mouth="smile", look=0):
    """A face of the screen faces: pixel features on a small dark screen, 36 by 18."""
    g = "#6dff86"
    p = [inked(rrect(-20, -11, 40, 22, 4), "#12301c", 3)]
    for x in (-9, 9):
        x += look
        if eyes == "open":
            p.append(flat(rrect(x - 3, -7, 6, 7, 1), g))
        elif eyes == "shut":
            p.append(flat(rrect(x - 4, -3, 8, 2.5, 1), g))
        elif eyes == "happy":
            p.append(line("M %s -2 L %s -6 L %s -2" % (num(x - 4), num(x), num(x + 4)), 2.5, g))
    if mouth == "smile":
        p.append(line("M -6 3 Q 0 8 6 3", 2.5, g))
    elif mouth == "o":
        p.append(line(circle(look * 0.5, 5, 2.5), 2.2, g))
    elif mouth == "flat":
        p.append(line("M -5 5 L 5 5", 2.5, g))
    return shape(sid, p)


def screen_face_symbols():
    """Face set 1, the screen faces: a loop and a waiting face, with random jumps in code."""
    syms = [screen_face("sf_open"), screen_face("sf_blink", "shut"), screen_face("sf_left", look=-4),
            screen_face("sf_right", look=4), screen_face("sf_happy", "happy"), screen_face("sf_sleep", "shut", "flat"),
            screen_face("sf_yawn", "shut", "o"), screen_face("sf_whistle", "open", "o", 2),
            shape("sf_zz", [line("M -4 -4 L 4 -4 L -4 4 L 4 4", 2.5, "#6dff86")])]
    loop_keys = []
    for f, sid in ((1, "sf_open"), (18, "sf_blink"), (21, "sf_open"), (34, "sf_left"), (52, "sf_open"), (62, "sf_happy"),
                   (78, "sf_blink"), (81, "sf_open"), (90, "sf_right"), (106, "sf_open")):
        loop_keys.append(key(f, sid, "face"))
    syms.append(clip("ScreenFaceLoopMC", 115, [("face", loop_keys)]))
    wait, zz = [], [key(1)]
    # Four moods of a hundred frames each: dozing, looking about, whistling, yawning.
    for f, sid in ((1, "sf_sleep"), (101, "sf_open"), (120, "sf_left"), (140, "sf_open"), (160, "sf_right"), (180, "sf_blink"),
                   (183, "sf_open"), (200, "sf_whistle"), (230, "sf_open"), (250, "sf_whistle"), (280, "sf_blink"),
                   (283, "sf_open"), (300, "sf_yawn"), (320, "sf_blink"), (326, "sf_open")):
        wait.append(key(f, sid, "face"))
    zz += [key(10, "sf_zz", "zz", x=18, y=-10, sx=0.5, sy=0.5, tween=True), key(60, "sf_zz", "zz", x=26, y=-24, sx=1.2, sy=1.2, alpha=0),
           key(61)]
    syms.append(clip("ScreenFaceWaitMC", 340, [("face", wait), ("zz", zz)]))
    return syms


def stream_band_symbols():
    """Headband layer 1: a sweatband whose tails stream behind; `idle`, `attack`, `lose1` and `gana`."""
    syms = []
    keys = []

    def band(sid, phase, amp, angles=(188, 170), lengths=(56, 48)):
        syms.append(shape(sid, tails((-42, -122), list(angles), list(lengths), 13, phase, amp, "#ff4f3f", "#c8281e")
                          + ribbon_band("#ff4f3f", -122, 10, -42, 42, 4) + [line("M -30 -124 Q 2 -118 36 -126", 2.5, WHITE)]))

    for i in range(4):
        band("stream_idle_%d" % i, i * math.pi / 2, 18)
    for i in range(3):
        band("stream_fast_%d" % i, i * 2.1, 8, (182, 176), (66, 60))
    band("stream_down", 0.4, 6, (112, 100), (40, 36))
    for i in range(3):
        band("stream_up_%d" % i, i * 2.1, 20, (230, 206), (52, 46))
    keys.append(key(1, "stream_idle_0", "band"))
    for f in range(2, 16):
        keys.append(key(f, "stream_idle_%d" % (f // 3 % 4), "band"))
    for f in range(16, 22):
        keys.append(key(f, "stream_fast_%d" % (f % 3), "band"))
    keys.append(key(22, "stream_down", "band"))
    for f in range(41, 56, 3):
        keys.append(key(f, "stream_up_%d" % ((f // 3) % 3), "band"))
    keys = [k for i, k in enumerate(keys) if i == 0 or k["symbol"] != keys[i - 1]["symbol"]]
    syms.append(clip("StreamBandMC", 55, [("band", keys)], labels={"idle": 2, "attack": 16, "lose1": 22, "gana": 41}))
    return syms


def dance_symbols():
    """The costume of the dancer (roster id 50): headphones bobbing to a beat, with notes."""
    syms = [shape("dance_phones", [line("M -40 -118 C -44 -170 46 -174 44 -120", 7, BLACK_L),
                                   inked(rrect(-50, -126, 18, 30, 8), "#ff3fb4", 4), inked(rrect(36, -128, 16, 28, 8), "#ff3fb4", 4)]),
            shape("dance_note", [inked(ellipse(0, 0, 6, 4.5), "#3ff4ff", 3), line("M 5 -1 L 5 -20 L 13 -16", 3.5)])]
    phones, note = [], []
    for f, dy, rot in ((1, 0, 0), (2, 0, 0), (5, -5, -4), (9, 0, 0), (12, -5, 4), (15, 0, 0)):
        phones.append(key(f, "dance_phones", "phones", y=dy, rot=rot, tween=f < 15, ease="inout"))
    note += [key(1), key(2, "dance_note", "note", x=-56, y=-140, sx=0.5, sy=0.5, tween=True),
             key(15, "dance_note", "note", x=-70, y=-176, alpha=0), key(16)]
    phones.append(key(16, "dance_phones", "phones", tween=True, ease="out"))
    phones.append(key(34, "dance_phones", "phones", y=8, rot=-10))
    for i, f in enumerate(range(35, 59, 6)):
        phones.append(key(f, "dance_phones", "phones", y=-10 if i % 2 == 0 else 0, rot=8 if i % 2 else -8,
                          tween=f + 6 < 59, ease="inout"))
    note += [key(35, "dance_note", "note", x=60, y=-150, tween=True), key(58, "dance_note", "note", x=70, y=-196, rot=20)]
    syms.append(clip("DanceMC", 58, [("phones", phones), ("note", note)], labels={"Idle": 2, "Pierde": 16, "Gana": 35},
                     stops=[34]))
    return syms


MEME_INK = "#1d1410"


def meme_face(sid, parts):
    paper = smooth([(-36, -32), (0, -38), (36, -31), (40, 0), (34, 34), (0, 40), (-34, 34), (-40, 0)])
    return shape(sid, [inked(paper, "#fbfaf5", 4.5)] + parts)


def meme_symbols():
    """Six faces drawn on a paper mask; one is shown at random each time the costume appears."""
    k = MEME_INK
    faces = [
        [line("M -22 -14 L -8 -14 M 10 -14 L 24 -14", 4, k), line("M -24 8 Q 2 34 28 6 Z", 4, k), path("M -24 8 Q 2 34 28 6 Z", WHITE)],
        [inked(circle(-14, -12, 9), WHITE, 3.5), inked(circle(16, -12, 9), WHITE, 3.5), path(circle(-14, -12, 3), k),
         path(circle(16, -12, 3), k), inked(ellipse(2, 18, 8, 11), "#6e1b1b", 3.5)],
        [line("M -24 -8 Q -14 -20 -4 -8 M 8 -8 Q 18 -20 28 -8", 4, k), inked("M -22 6 Q 2 6 26 6 Q 18 30 2 30 Q -14 30 -22 6 Z", "#6e1b1b", 3.5),
         inked("M -30 -2 Q -34 8 -30 14 Q -26 8 -30 -2 Z", "#8fd8ff", 2.5)],
        [line("M -24 -10 L -6 -10 M 10 -10 L 28 -10", 4, k), line("M -22 -16 L -6 -16 M 10 -16 L 28 -16", 2, "#888888"),
         line("M -12 16 L 18 16", 4, k)],
        [line("M -22 -8 Q -14 -14 -6 -8 M 10 -8 Q 18 -14 26 -8", 3, k), path(circle(-10, -10, 3), k), path(circle(22, -10, 3), k),
         line("M -14 14 Q 8 22 26 6", 4, k), line("M -24 -20 L -6 -16 M 10 -18 L 28 -24", 3.5, k)],
        [inked(poly(star_pts(-14, -10, 10, 4)), GOLD, 2.5), inked(poly(star_pts(16, -10, 10, 4)), GOLD, 2.5),
         inked("M -14 10 Q 2 10 18 10 Q 14 26 2 26 Q -10 26 -14 10 Z", "#6e1b1b", 3.5)],
    ]
    syms = [meme_face("meme_%d" % (i + 1), p) for i, p in enumerate(faces)]
    syms.append(clip("MemeFaceMC", 6, [("face", [key(i + 1, "meme_%d" % (i + 1), "face") for i in range(6)])],
                     stops=list(range(1, 7))))
    return syms


# ---------------------------------------------------------------- the costume clip (SombreroMC)

def costume_symbols():
    """SombreroMC with one labelled frame per costume, and every piece it places."""
    helmets = helmet_symbols()
    tail_syms, tail_ends = bandana_tail_symbols()
    wiz_syms, wiz_ends = wizard_symbols()
    cloud_syms, cloud_ends = thunder_cloud_symbols()
    syms = helmets + tail_syms + wiz_syms + cloud_syms + screen_face_symbols() + stream_band_symbols() + dance_symbols() + meme_symbols()
    table = roster_costumes()
    labels, back, base, sub = {}, [], [], []
    for frame, (label, build, extra) in enumerate(table, 1):
        labels[label] = frame
        paths = build()
        if paths:
            sid = "costume_" + label
            syms.append(shape(sid, paths))
            base.append(key(frame, sid))
        else:
            base.append(key(frame))
        for layer, name in ((back, "behind"), (sub, "parts")):
            if name in extra:
                sym, inst, x, y = extra[name]
                layer.append(key(frame, sym, inst, x=x, y=y))
            elif not layer or "symbol" in layer[-1]:
                layer.append(key(frame))
    syms.append(clip("SombreroMC", len(table), [("behind", back), ("costume", base), ("parts", sub)],
                     labels=labels, stops=list(range(1, len(table) + 1))))
    return syms, {"BandanaVinchaMC": tail_ends, "WizardHatMC": wiz_ends, "ThunderCloudMC": cloud_ends}
