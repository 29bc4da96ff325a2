#!/usr/bin/env python3
"""Generates the art of the outside services: the house ad, the share notice and the
games-service views.

Run from anywhere: python3 tools/art/gen_services_art.py
Writes assets/art/_services.json, then checks the whole art folder as gen_art.py does.

All three are laid out on the design canvas (864 x 486, origin at the centre) and are
shown above every screen.

HouseAdMC: a full-screen ad for one of the game's own modes. `panel` (HouseAdPanelMC)
shows the mode by frame label ("tournament", "flappy", "pen", "versus"); code fills
`title`, `tagline`, `adTag`, `hint` and the countdown `countdown` (inside `timer`), and
listens to `closeBT`.
ShareNoticeMC: a banner near the bottom edge; `icon` shows "saved" or "failed", code
fills `message`.
GamesViewMC: a list panel; `icon` shows "achievements" or "leaderboard"; code fills
`title`, `hint`, `emptyText` and the rows `row1` .. `row10` (GamesRowMC: `mark` with
"locked", "unlocked" or "rank", texts `rank`, `name`, `value`).
"""

import math
import sys

from artlib import (ART, LOOPS, INK, WHITE, circle, clip, ellipse, generate, inked, key, line, path, poly, rrect, shape,
                    smooth, star_pts, text)

GOLD, GOLD_D, GOLD_L = "#ffd23f", "#e08a10", "#fff1a6"
CREAM, CREAM_D = "#fff3dc", "#edd6ad"
PLUM, PLUM_D = "#3b2a4a", "#24182e"
GREEN, GREEN_D = "#3fc46a", "#1f8a43"
TUBE, TUBE_D = "#e05fc0", "#8a2a78"  # the flapping game's candy tubes
RED, RED_D = "#ee3b2e", "#a51f16"
SKIN, SKIN_D = "#f6c59a", "#d98f5f"
ORANGE, BLUE = "#ff7a1f", "#2f8fff"

# The promoted modes: frame label, header colours.
MODES = [("tournament", "#ffb347", "#ee5a24"), ("flappy", "#8af09a", GREEN_D), ("pen", "#b58cff", "#6b3fc0"),
         ("versus", "#72d2ff", "#2356d4")]
PANEL_W, PANEL_H, PANEL_Y = 600, 340, 12
HEAD_H = 78


def lin(x1, y1, x2, y2, *stops):
    return {"linear": [x1, y1, x2, y2], "stops": [[t, c] for t, c in stops]}


def rad(cx, cy, r, *stops):
    return {"radial": [cx, cy, r], "stops": [[t, c] for t, c in stops]}


def rect(x, y, w, h):
    return poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])


def label(tid, s, size, width, height, color=WHITE, align="center", outline_width=None, multiline=False):
    t = text(tid, s, size, color, INK, outline_width if outline_width is not None else max(4, size * 0.18), width,
             height, align)
    t["multiline"] = multiline
    return t


def boxed(tid, width, height, name, cx, cy):
    """Places a text box so that its centre lands on (cx, cy)."""
    return key(1, tid, name, x=cx - width / 2, y=cy - height / 2)


def close_button(sid):
    d = "M -11 -11 L 11 11 M 11 -11 L -11 11"
    return shape(sid, [
        path(circle(0, 5, 30), "#00000066"),
        inked(circle(0, 0, 30), lin(0, -30, 0, 30, (0, "#ff8a7a"), (1, RED_D)), 5),
        path(ellipse(-6, -16, 14, 6), "#ffffff66"),
        line(d, 12), line(d, 6, WHITE),
    ])


# ---------------------------------------------------------------- house ad

def backdrop():
    # A sunburst of warm rays over a radial glow, wide enough for any screen shape.
    paths = [path(rect(-1000, -700, 2000, 1400), rad(0, 0, 700, (0, "#ffb347"), (0.6, "#ee5a24"), (1, "#8a2a10")))]
    n = 18
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians(i * 360 / n + 360 / n / 2)
        paths.append(path(poly([(0, 0), (1200 * math.cos(a0), 1200 * math.sin(a0)),
                                (1200 * math.cos(a1), 1200 * math.sin(a1))]), "#ffffff1c"))
    return shape("sv_backdrop", paths)


def panel_frame(sid, top, bottom):
    x, y = -PANEL_W / 2, PANEL_Y - PANEL_H / 2
    return shape(sid, [
        path(rrect(x + 8, y + 16, PANEL_W, PANEL_H, 34), "#00000066"),
        inked(rrect(x, y, PANEL_W, PANEL_H, 34), CREAM, 7),
        path(rrect(x + 3.5, y + 3.5, PANEL_W - 7, HEAD_H, 30), lin(0, y, 0, y + HEAD_H, (0, top), (1, bottom))),
        path(rect(x + 3.5, y + HEAD_H - 26, PANEL_W - 7, 26), bottom),
        path(rrect(x + 30, y + 12, PANEL_W - 60, 14, 7), "#ffffff55"),
        line("M %g %g L %g %g" % (x + 3, y + HEAD_H + 3.5, x + PANEL_W - 3, y + HEAD_H + 3.5), 5),
        path(rrect(x + 22, y + HEAD_H + 20, 264, PANEL_H - HEAD_H - 40, 22), "#ffffff", CREAM_D, 3),
        line(rrect(x, y, PANEL_W, PANEL_H, 34), 7),
    ])


def art_centre():
    # The picture box on the panel's left.
    x, y = -PANEL_W / 2 + 22 + 132, PANEL_Y - PANEL_H / 2 + HEAD_H + 20 + (PANEL_H - HEAD_H - 40) / 2
    return x, y


def thumb(cx, cy, s, facing, band):
    """A small thumb: rounded body, nail, eye, grin and a headband."""
    def p(x, y):
        return (cx + facing * x * s, cy + y * s)
    body = [p(-26, 60), p(-30, 0), p(-22, -38), p(0, -54), p(24, -42), p(30, -6), p(28, 60)]
    out = [inked(smooth(body), lin(0, cy - 54 * s, 0, cy + 60 * s, (0, SKIN), (1, SKIN_D)), 5)]
    nail = [p(4, -46), p(22, -36), p(24, -14), p(10, -18), p(2, -32)]
    out.append(inked(smooth(nail), "#ffe6d2", 3))
    out.append(inked(rrect(min(p(-31, -24)[0], p(31, -24)[0]), cy - 24 * s, 62 * s, 14 * s, 5 * s), band, 4))
    ex, ey = p(-6, -2)
    out.append(inked(ellipse(ex, ey, 7 * s, 9 * s), WHITE, 3))
    out.append(path(circle(ex + facing * 2 * s, ey + 1 * s, 3.5 * s), INK))
    g0, g1, g2 = p(-16, 20), p(-2, 30), p(10, 18)
    out.append(line("M %g %g Q %g %g %g %g" % (g0[0], g0[1], g1[0], g1[1], g2[0], g2[1]), 4))
    return out


def trophy(cx, cy):
    return [
        path(ellipse(cx, cy + 92, 80, 12), "#00000033"),
        inked(rrect(cx - 56, cy + 60, 112, 30, 8), PLUM, 5),
        inked(rect(cx - 16, cy + 24, 32, 38), GOLD_D, 5),
        inked("M %g %g Q %g %g %g %g Q %g %g %g %g Z" % (cx - 60, cy - 76, cx - 64, cy + 24, cx, cy + 30,
                                                          cx + 64, cy + 24, cx + 60, cy - 76),
              lin(cx - 60, 0, cx + 60, 0, (0, GOLD_L), (0.5, GOLD), (1, GOLD_D)), 6),
        line("M %g %g Q %g %g %g %g" % (cx - 60, cy - 56, cx - 104, cy - 50, cx - 56, cy - 6), 9),
        line("M %g %g Q %g %g %g %g" % (cx + 60, cy - 56, cx + 104, cy - 50, cx + 56, cy - 6), 9),
        inked(poly(star_pts(cx, cy - 28, 26, 11)), WHITE, 4),
        path(ellipse(cx - 30, cy - 56, 10, 18), "#ffffff88"),
    ]


def flappy_art(cx, cy):
    out = [path(rrect(cx - 120, cy - 100, 240, 200, 18), lin(0, cy - 100, 0, cy + 100, (0, "#9fe3ff"), (1, "#e4f7ff")))]
    for px, top, gap in ((cx - 70, -100, 30), (cx + 70, -100, -20)):
        out.append(inked(rect(px - 22, cy + top, 44, 100 + gap - 60), TUBE, 4))
        out.append(inked(rect(px - 28, cy + gap - 62, 56, 20), TUBE_D, 4))
        out.append(inked(rect(px - 22, cy + gap + 60, 44, 100 - gap - 60), TUBE, 4))
        out.append(inked(rect(px - 28, cy + gap + 50, 56, 20), TUBE_D, 4))
    out.append(inked("M %g %g Q %g %g %g %g Q %g %g %g %g Z" % (cx - 30, cy - 10, cx - 70, cy - 50, cx - 56, cy + 4,
                                                                 cx - 50, cy + 10, cx - 30, cy + 10), WHITE, 4))
    out += thumb(cx, cy, 0.62, 1, ORANGE)
    return out


def pen_art(cx, cy):
    out = []
    for i, r in enumerate((70, 52, 34)):
        out.append(line("M %g %g Q %g %g %g %g" % (cx + 60, cy - r, cx + 60 + r * 0.6, cy, cx + 60, cy + r), 5,
                        ["#b58cff", "#8a5cf0", "#6b3fc0"][i]))
    body = poly([(cx - 80, cy + 70), (cx + 36, cy - 46), (cx + 58, cy - 24), (cx - 58, cy + 92)])
    out += [
        path(ellipse(cx - 10, cy + 96, 90, 10), "#00000033"),
        inked(body, lin(cx - 80, 0, cx + 58, 0, (0, "#6b3fc0"), (1, "#b58cff")), 5),
        inked(poly([(cx + 36, cy - 46), (cx + 58, cy - 68), (cx + 80, cy - 46), (cx + 58, cy - 24)]), GOLD, 5),
        inked(poly([(cx - 80, cy + 70), (cx - 96, cy + 106), (cx - 58, cy + 92)]), CREAM, 4),
        path(poly([(cx - 88, cy + 88), (cx - 96, cy + 106), (cx - 78, cy + 99)]), INK),
        line("M %g %g L %g %g" % (cx - 40, cy + 40, cx + 20, cy - 20), 4, "#ffffff88"),
    ]
    return out


def versus_art(cx, cy):
    out = thumb(cx - 62, cy + 10, 0.95, 1, ORANGE) + thumb(cx + 62, cy + 10, 0.95, -1, BLUE)
    burst = []
    for i in range(16):
        a = math.radians(i * 360 / 16)
        r = 40 if i % 2 == 0 else 26
        burst.append((cx + r * math.cos(a), cy - 66 + r * math.sin(a)))
    out.append(inked(poly(burst), GOLD, 4))
    return out


def house_ad_symbols():
    syms = [backdrop()]
    cx, cy = art_centre()
    pictures = {"tournament": trophy(cx, cy), "flappy": flappy_art(cx, cy), "pen": pen_art(cx, cy),
                "versus": versus_art(cx, cy)}
    keys, labels = [], {}
    for i, (mode, top, bottom) in enumerate(MODES):
        sid = "sv_panel_%s" % mode
        syms.append(panel_frame(sid + "_frame", top, bottom))
        syms.append(shape(sid + "_art", pictures[mode]))
        syms.append(clip(sid, 1, [("frame", [key(1, sid + "_frame")]), ("art", [key(1, sid + "_art")])],
                         kind="sprite"))
        keys.append(key(i + 1, sid))
        labels[mode] = i + 1
    syms.append(clip("HouseAdPanelMC", len(MODES), [("panel", keys)], labels=labels,
                     stops=list(range(1, len(MODES) + 1))))
    syms.append(label("sv_title", "TOURNAMENT", 44, 540, 64))
    syms.append(label("sv_tagline", "Eight thumbs enter. One leaves a champion.", 32, 270, 220, PLUM, "center", 0,
                      True))
    # Wide enough for the longest word of the three tables ("ANÚNCIO").
    syms.append(shape("sv_tag", [path(rrect(-76, -20, 152, 44, 22), "#00000055"),
                                 inked(rrect(-76, -24, 152, 44, 22), GOLD, 4)]))
    syms.append(label("sv_tagText", "AD", 24, 140, 40, INK, outline_width=0))
    syms.append(clip("sv_adTag", 1, [("pill", [key(1, "sv_tag")]), ("adTag", [boxed("sv_tagText", 140, 40, "adTag", 0, -2)])],
                     kind="sprite"))
    syms.append(shape("sv_timerBadge", [
        path(circle(0, 5, 34), "#00000066"),
        inked(circle(0, 0, 34), lin(0, -34, 0, 34, (0, "#6a4c92"), (1, PLUM_D)), 5),
        path(circle(0, 0, 26), None, GOLD, 4),
    ]))
    syms.append(label("sv_countdown", "5", 34, 60, 50))
    syms.append(clip("sv_timer", 1, [("badge", [key(1, "sv_timerBadge")]),
                                     ("countdown", [boxed("sv_countdown", 60, 50, "countdown", 0, -1)])], kind="sprite"))
    syms.append(close_button("sv_closeBT"))
    syms.append(label("sv_hint", "Watch to the end to earn your reward", 26, 640, 40))
    syms.append(clip("HouseAdMC", 1, [
        ("backdrop", [key(1, "sv_backdrop", "backdrop")]),
        ("panel", [key(1, "HouseAdPanelMC", "panel")]),
        ("title", [boxed("sv_title", 540, 64, "title", 0, PANEL_Y - PANEL_H / 2 + HEAD_H / 2 + 2)]),
        ("tagline", [boxed("sv_tagline", 270, 220, "tagline", 138, PANEL_Y + HEAD_H / 2)]),
        ("adTag", [key(1, "sv_adTag", "tag", x=-346, y=-204)]),
        ("timer", [key(1, "sv_timer", "timer", x=300, y=-200)]),
        ("closeBT", [key(1, "sv_closeBT", "closeBT", x=384, y=-200)]),
        ("hint", [boxed("sv_hint", 640, 40, "hint", 0, 212)]),
    ], kind="sprite"))
    return syms


# ---------------------------------------------------------------- share notice

def share_notice_symbols():
    w, h, y = 680, 104, 150
    syms = [shape("sv_noticeBg", [
        path(rrect(-w / 2 + 6, y - h / 2 + 10, w, h, h / 2), "#00000066"),
        inked(rrect(-w / 2, y - h / 2, w, h, h / 2), lin(0, y - h / 2, 0, y + h / 2, (0, "#6a4c92"), (1, PLUM_D)), 6),
        path(rrect(-w / 2 + 60, y - h / 2 + 9, w - 120, 12, 6), "#ffffff33"),
    ])]
    ix = -w / 2 + h / 2 + 4
    camera = [
        inked(circle(ix, y, 40), lin(0, y - 40, 0, y + 40, (0, "#8af09a"), (1, GREEN_D)), 5),
        inked(rrect(ix - 24, y - 14, 48, 32, 7), CREAM, 4),
        inked(rect(ix - 10, y - 21, 20, 8), CREAM, 3),
        inked(circle(ix, y + 2, 10), "#72d2ff", 3),
    ]
    failed = [
        inked(circle(ix, y, 40), lin(0, y - 40, 0, y + 40, (0, "#ff8a7a"), (1, RED_D)), 5),
        line("M %g %g L %g %g M %g %g L %g %g" % (ix - 14, y - 14, ix + 14, y + 14, ix + 14, y - 14, ix - 14, y + 14), 12),
        line("M %g %g L %g %g M %g %g L %g %g" % (ix - 14, y - 14, ix + 14, y + 14, ix + 14, y - 14, ix - 14, y + 14), 6,
             WHITE),
    ]
    syms += [shape("sv_noticeSaved", camera), shape("sv_noticeFailed", failed)]
    syms.append(clip("sv_noticeIcon", 2, [("icon", [key(1, "sv_noticeSaved"), key(2, "sv_noticeFailed")])],
                     labels={"saved": 1, "failed": 2}, stops=[1, 2]))
    syms.append(label("sv_noticeText", "Picture saved: Shared/wrendle.png", 24, 540, 88, WHITE, "left", 5, True))
    syms.append(clip("ShareNoticeMC", 1, [
        ("bg", [key(1, "sv_noticeBg", "bg")]),
        ("icon", [key(1, "sv_noticeIcon", "icon")]),
        ("message", [key(1, "sv_noticeText", "message", x=-w / 2 + h + 12, y=y - 44)]),
    ], kind="sprite"))
    return syms


# ---------------------------------------------------------------- games-service views

# Ten rows: a board keeps its ten best scores.
ROWS = 10
ROW_W, ROW_H, ROW_GAP, ROW_TOP = 540, 28, 31, -117


def games_view_symbols():
    w, h = 620, 450
    x, y = -w / 2, -h / 2 + 4
    syms = [shape("sv_viewPanel", [
        path(rrect(x + 8, y + 16, w, h, 34), "#00000066"),
        inked(rrect(x, y, w, h, 34), CREAM, 7),
        path(rrect(x + 3.5, y + 3.5, w - 7, 80, 30), lin(0, y, 0, y + 80, (0, "#72d2ff"), (1, "#2356d4"))),
        path(rect(x + 3.5, y + 57, w - 7, 26), "#2356d4"),
        path(rrect(x + 30, y + 12, w - 60, 14, 7), "#ffffff55"),
        line("M %g %g L %g %g" % (x + 3, y + 84, x + w - 3, y + 84), 5),
        line(rrect(x, y, w, h, 34), 7),
    ])]
    medal = [
        inked(poly([(-14, -40), (-2, -14), (-22, -14)]), RED, 3),
        inked(poly([(14, -40), (2, -14), (22, -14)]), BLUE, 3),
        inked(circle(0, 4, 22), lin(0, -18, 0, 26, (0, GOLD_L), (1, GOLD_D)), 4),
        inked(poly(star_pts(0, 4, 12, 5)), WHITE, 2.5),
    ]
    podium = [
        inked(rect(-28, -6, 18, 30), "#c9d3dc", 3.5),
        inked(rect(-10, -26, 20, 50), GOLD, 3.5),
        inked(rect(10, 2, 18, 22), "#e0a070", 3.5),
    ]
    syms += [shape("sv_iconAchievements", medal), shape("sv_iconLeaderboard", podium)]
    syms.append(clip("sv_viewIcon", 2, [("icon", [key(1, "sv_iconAchievements"), key(2, "sv_iconLeaderboard")])],
                     labels={"achievements": 1, "leaderboard": 2}, stops=[1, 2]))
    syms.append(label("sv_viewTitle", "ACHIEVEMENTS", 40, 420, 60))
    syms.append(label("sv_viewHint", "Tap to close", 22, 400, 34, PLUM, outline_width=0))
    syms.append(label("sv_viewEmpty", "Nothing here yet", 30, 480, 50, PLUM_D, outline_width=0))

    syms.append(shape("sv_rowBg", [path(rrect(-ROW_W / 2, -ROW_H / 2, ROW_W, ROW_H, ROW_H / 2), "#ffffff", CREAM_D,
                                        3)]))
    lock = [inked(circle(0, 0, 13), "#c9c0b4", 3), line("M -4.5 -1.5 L -4.5 -6 Q 0 -11 4.5 -6 L 4.5 -1.5", 3),
            inked(rrect(-7, -2, 14, 10, 2.5), "#8a8074", 2.5)]
    star = [inked(circle(0, 0, 13), lin(0, -13, 0, 13, (0, GOLD_L), (1, GOLD_D)), 3),
            inked(poly(star_pts(0, 1, 8, 3.5)), WHITE, 2)]
    rank = [inked(circle(0, 0, 13), lin(0, -13, 0, 13, (0, "#72d2ff"), (1, "#2356d4")), 3)]
    syms += [shape("sv_markLocked", lock), shape("sv_markUnlocked", star), shape("sv_markRank", rank)]
    syms.append(clip("sv_rowMark", 3, [("mark", [key(1, "sv_markLocked"), key(2, "sv_markUnlocked"),
                                                 key(3, "sv_markRank")])],
                     labels={"locked": 1, "unlocked": 2, "rank": 3}, stops=[1, 2, 3]))
    syms.append(label("sv_rowRank", "1", 15, 26, 24, WHITE, outline_width=3.5))
    syms.append(label("sv_rowName", "First victory", 20, 300, 28, PLUM_D, "left", 0))
    syms.append(label("sv_rowValue", "2026-12-24", 20, 170, 28, PLUM_D, "right", 0))
    mark_x = -ROW_W / 2 + 22
    syms.append(clip("GamesRowMC", 1, [
        ("bg", [key(1, "sv_rowBg", "bg")]),
        ("mark", [key(1, "sv_rowMark", "mark", x=mark_x)]),
        ("rank", [key(1, "sv_rowRank", "rank", x=mark_x - 13, y=-12)]),
        ("name", [key(1, "sv_rowName", "name", x=mark_x + 24, y=-14)]),
        ("value", [key(1, "sv_rowValue", "value", x=ROW_W / 2 - 18 - 170, y=-14)]),
    ], kind="sprite"))
    syms.append(close_button("sv_viewClose"))
    layers = [
        ("panel", [key(1, "sv_viewPanel", "panel")]),
        ("icon", [key(1, "sv_viewIcon", "icon", x=x + 56, y=y + 44)]),
        ("title", [boxed("sv_viewTitle", 420, 60, "title", 0, y + 42)]),
        ("closeBT", [key(1, "sv_viewClose", "closeBT", x=-x - 16, y=y + 14)]),
        ("emptyText", [boxed("sv_viewEmpty", 480, 50, "emptyText", 0, ROW_TOP + ROW_GAP * 2)]),
    ]
    for i in range(ROWS):
        layers.append(("row%d" % (i + 1), [key(1, "GamesRowMC", "row%d" % (i + 1), y=ROW_TOP + ROW_GAP * i)]))
    layers.append(("hint", [boxed("sv_viewHint", 400, 34, "hint", 0, y + h - 24)]))
    syms.append(clip("GamesViewMC", 1, layers, kind="sprite"))
    return syms


def symbols():
    return house_ad_symbols() + share_notice_symbols() + games_view_symbols()


def main():
    return generate("gen_services_art", ART, LOOPS, {"_services.json": symbols()})


if __name__ == "__main__":
    sys.exit(main())
