#!/usr/bin/env python3
"""Generates the art of the tournament's three screens.

Run from anywhere: python3 tools/art/gen_tournament_art.py
Writes assets/art/_tournament.json, then checks the whole art folder as gen_art.py does.

The portraits are ThumbnailMC (tools/art/gen_gallery_art.py); the home and back buttons
HomeBTMC from there too; the bracket's `nextBT` is the menu's SmallBTMC.

CreateTournamentMC: the set-up. The slots `p1` to `p8` (playerInfo: a portrait
`thumbnail`, the name `playerName` and the focus mark `playerFocused`) stand in two rows
of four on the right; the editor `preview` on the left at x -222 holds the portrait
`thumb`, the arrows `dedoLeftNext` and `dedoLeftPrev`, the editable name field
`playerName` (at most 12 characters), the group button `skinSet` (one frame per group,
text `labelLeft`) and the computer toggle `toggleAI` (frame 1 person, frame 2
computer). The buttons `startBT` and `addOther` carry a text `label`; `removeBT` removes
the selected participant; `homeBT`; the text `title`.

TableTournamentMC: the bracket as a pyramid. `posN` shows position N - 1: the entrants
`pos1` to `pos8` on the bottom row (pairs side by side, the second of each pair
mirrored), the first-round winners `pos9` to `pos12` above them, the finalists `pos13`
and `pos14`, and the champion `winnerThumb` on top. Between the
finalists the text `labelVS` and the `logo`. Buttons `menuBT`, `nextBT` and
`bt_share`; the store badge `GooglePlayBadge`. The intro pops the portraits in one
after another and holds at frame 131; the label "TableTournament" (132) plays a short
flourish that holds at 192.

NextMatchMC: the next pairing. The portraits `thumbLeft` and `thumbRight`, the name
plates `leftPlayer` and `rightPlayer` (text `playerName`), the buttons `readyLeft`,
`readyRight` (text `label`), `shareBT` and `homeBT`, the store badge `googlePlayBadge`
and the logo `ThumbLogo`. Frame 1 stands still; from frame 2 the sides slide in and the
"VS" slams down, holding at the last frame.
"""

import sys

from artlib import (ART, LOOPS, INK, WHITE, circle, clip, generate, inked, key, line, path, poly, rrect, shape,
                    star_pts, text)
from gen_gallery_art import full_rect, lin, pill_button, rad, round_button

GOLD, GOLD_D, GOLD_L = "#ffd23f", "#e08a10", "#fff1a6"
RED, RED_D = "#f25f4a", "#b8260f"
GREEN, GREEN_D = "#8ee04a", "#3d9a1c"
BLUE, BLUE_D = "#5fd0ff", "#1f7fd1"
PLUM, PLUM_D = "#4a3566", "#24182e"
GROUP_COLOURS = ["#ff8a3d", "#e8382d", "#3fa9f5", "#f25f8a", "#2fbf71", "#9b59d0", "#ffb300", "#ff6fb5",
                 "#7a7a8c", "#d63031"]
NAME_MAX = 12


def centred_text(sid, s, size, w, h, color=WHITE, outline_width=6):
    return text(sid, s, size, color, INK, outline_width, width=w, height=h)


def backdrop(sid, top, mid, bottom, extra=()):
    paths = [path(full_rect(), lin(0, -320, 0, 320, (0, top), (0.55, mid), (1, bottom)))]
    # Soft rays from the top centre, baked into the one opaque layer.
    for i in range(-6, 7):
        x = i * 120
        paths.append(path(poly([(0, -420), (x - 30, 330), (x + 30, 330)]), "#ffffff12"))
    paths += list(extra)
    return shape(sid, paths)


def share_icon():
    return [inked(circle(-10, 0, 7), WHITE, 3), inked(circle(12, -12, 7), WHITE, 3), inked(circle(12, 12, 7), WHITE, 3),
            line("M -4 -3 L 6 -9 M -4 3 L 6 9", 4, WHITE)]


def store_badge():
    return [shape("trn_storeBadge", [
        path(rrect(-110, -26, 220, 60, 14), "#00000066"),
        inked(rrect(-110, -30, 220, 60, 14), lin(0, -30, 0, 30, (0, "#3b2a4f"), (1, "#140d1c")), 4),
        inked(poly([(-92, -16), (-92, 16), (-66, 0)]), GREEN, 3)]),
        centred_text("trn_storeText", "FREE ON YOUR STORE", 16, 170, 40, WHITE, 4),
        clip("trn_storeBadgeMC", 1, [("badge", [key(1, "trn_storeBadge")]),
                                     ("label", [key(1, "trn_storeText", "label", x=-60, y=-20)])], kind="sprite")]


def common_symbols():
    syms = [pill_button("trn_pillGreen", 200, 60, GREEN, GREEN_D), pill_button("trn_pillOrange", 210, 56, "#ffb347",
                                                                                 "#e0601c"),
            pill_button("trn_pillReady", 190, 62, GOLD, GOLD_D),
            round_button("trn_shareDisc", share_icon(), "#ff8ac0", "#d6337a"),
            centred_text("trn_startText", "START", 30, 180, 46, WHITE, 7),
            centred_text("trn_addText", "ADD ANOTHER", 22, 190, 40, WHITE, 6),
            centred_text("trn_readyText", "READY!", 30, 170, 46, WHITE, 7)]
    syms.append(clip("trn_startBTMC", 1, [("pill", [key(1, "trn_pillGreen")]),
                                          ("label", [key(1, "trn_startText", "label", x=-90, y=-26)])], kind="sprite"))
    syms.append(clip("trn_addBTMC", 1, [("pill", [key(1, "trn_pillOrange")]),
                                        ("label", [key(1, "trn_addText", "label", x=-95, y=-23)])], kind="sprite"))
    syms.append(clip("trn_readyBTMC", 1, [("pill", [key(1, "trn_pillReady")]),
                                          ("label", [key(1, "trn_readyText", "label", x=-85, y=-26)])], kind="sprite"))
    syms.append(clip("trn_shareBTMC", 1, [("disc", [key(1, "trn_shareDisc")])], kind="sprite"))
    syms += store_badge()
    return syms


def held_logo(frame, name, **tf):
    k = key(frame, "LogoTessalMC", name, **tf)
    k["childFrame"] = 60
    return k


# ---------------------------------------------------------------- the set-up (CreateTournamentMC)

SLOT_X = [10, 118, 226, 334]
SLOT_Y = [-112, 48]
SLOT_SCALE = 0.9
EDITOR_X = -222


def setup_symbols():
    syms = [backdrop("trn_setupBg", "#ff9a3c", "#f2643a", "#b8350f"),
            shape("trn_slotFocus", [path(circle(0, 0, 62), rad(0, 0, 62, (0.7, "#fff3a0cc"), (1, "#fff3a000"))),
                                    inked(poly([(-14, -78), (14, -78), (0, -62)]), GOLD, 3)]),
            # Narrower than the slots' pitch: neighbouring names keep apart.
            centred_text("trn_slotName", "RANDOM CPU", 16, 96, 26, WHITE, 4)]
    syms.append(clip("playerInfo", 1, [
        ("focus", [key(1, "trn_slotFocus", "playerFocused", sx=SLOT_SCALE, sy=SLOT_SCALE)]),
        ("thumbnail", [key(1, "ThumbnailMC", "thumbnail", sx=SLOT_SCALE, sy=SLOT_SCALE)]),
        ("playerName", [key(1, "trn_slotName", "playerName", x=-48, y=50)]),
    ], kind="sprite"))

    # The editor: a board with the big portrait, the arrows, the name, the group and the toggle.
    syms.append(shape("trn_editorBoard", [
        path(rrect(-150, -178, 300, 410, 34), "#00000055"),
        inked(rrect(-150, -186, 300, 410, 34), lin(0, -186, 0, 224, (0, "#5b3a86"), (1, PLUM_D)), 6),
        path(rrect(-128, -170, 256, 18, 9), "#ffffff22")]))
    syms.append(shape("trn_arrow", [path(circle(0, 5, 28), "#00000066"),
                                    inked(circle(0, 0, 28), lin(0, -28, 0, 28, (0, GOLD_L), (1, GOLD_D)), 4.5),
                                    inked(poly([(-8, -14), (12, 0), (-8, 14)]), WHITE, 3.5)]))
    syms.append(clip("trn_arrowMC", 1, [("disc", [key(1, "trn_arrow")])], kind="sprite"))
    name_field = text("trn_nameField", "", 24, INK, INK, 0, width=230, height=40)
    name_field.update({"editable": True, "maxChars": NAME_MAX, "background": "#fff8e8", "border": INK})
    syms.append(name_field)
    group_pills, group_frames = [], []
    for g, colour in enumerate(GROUP_COLOURS):
        sid = "trn_groupPill%d" % g
        group_pills.append(pill_button(sid, 230, 50, colour, INK if g == 8 else "#2b1b1299"))
        group_frames.append(key(g + 1, sid, duration=1))
    syms += group_pills
    syms.append(centred_text("trn_groupText", "ALL", 22, 210, 38, WHITE, 6))
    syms.append(clip("trn_groupBTMC", len(GROUP_COLOURS), [
        ("pill", group_frames),
        ("labelLeft", [key(1, "trn_groupText", "labelLeft", x=-105, y=-22)]),
    ], stops=list(range(1, len(GROUP_COLOURS) + 1))))
    person = [inked(circle(0, -8, 10), WHITE, 3), inked("M -16 16 C -16 2 16 2 16 16 Z", WHITE, 3)]
    robot = [inked(rrect(-14, -16, 28, 24, 6), "#d8f3ff", 3), path(circle(-6, -5, 3.5), BLUE_D),
             path(circle(6, -5, 3.5), BLUE_D), line("M 0 -16 L 0 -24", 3), inked(circle(0, -25, 3), RED, 2),
             inked(rrect(-10, 10, 20, 8, 3), "#d8f3ff", 3)]
    syms.append(shape("trn_togglePerson", [path(rrect(-70, -24, 140, 54, 27), "#00000055"),
                                           inked(rrect(-70, -30, 140, 54, 27), lin(0, -30, 0, 24, (0, GREEN), (1, GREEN_D)), 4.5),
                                           inked(circle(-40, -3, 22), "#ffffff55", 3),
                                           inked(circle(38, -3, 20), GREEN_D, 3)]))
    syms.append(shape("trn_toggleComputer", [path(rrect(-70, -24, 140, 54, 27), "#00000055"),
                                             inked(rrect(-70, -30, 140, 54, 27), lin(0, -30, 0, 24, (0, BLUE), (1, BLUE_D)), 4.5),
                                             inked(circle(40, -3, 22), "#ffffff55", 3), inked(circle(-38, -3, 20), BLUE_D, 3)]))
    syms.append(shape("trn_iconPerson", person))
    syms.append(shape("trn_iconRobot", robot))
    syms.append(clip("trn_toggleAIMC", 2, [
        ("back", [key(1, "trn_togglePerson", duration=1), key(2, "trn_toggleComputer")]),
        ("icon", [key(1, "trn_iconPerson", x=-40, y=-2, duration=1), key(2, "trn_iconRobot", x=40, y=-1)]),
    ], stops=[1, 2]))
    syms.append(clip("trn_previewMC", 1, [
        ("board", [key(1, "trn_editorBoard")]),
        ("thumb", [key(1, "ThumbnailMC", "thumb", y=-78, sx=1.45, sy=1.45)]),
        ("dedoLeftPrev", [key(1, "trn_arrowMC", "dedoLeftPrev", x=-112, y=-78, sx=-1)]),
        ("dedoLeftNext", [key(1, "trn_arrowMC", "dedoLeftNext", x=112, y=-78)]),
        ("playerName", [key(1, "trn_nameField", "playerName", x=-115, y=20)]),
        ("skinSet", [key(1, "trn_groupBTMC", "skinSet", y=98)]),
        ("toggleAI", [key(1, "trn_toggleAIMC", "toggleAI", y=168)]),
    ], kind="sprite"))
    syms.append(shape("trn_removeDisc", [path(circle(0, 5, 30), "#00000066"),
                                         inked(circle(0, 0, 30), lin(0, -30, 0, 30, (0, "#ff8a7a"), (1, RED_D)), 4.5),
                                         inked(rrect(-15, -5, 30, 10, 4), WHITE, 3)]))
    syms.append(clip("trn_removeBTMC", 1, [("disc", [key(1, "trn_removeDisc")])], kind="sprite"))
    syms.append(centred_text("trn_setupTitle", "TOURNAMENT", 40, 420, 56, GOLD, 9))

    layers = [("background", [key(1, "trn_setupBg")]),
              ("title", [key(1, "trn_setupTitle", "title", x=172 - 210, y=-236)]),
              ("preview", [key(1, "trn_previewMC", "preview", x=EDITOR_X, y=0)])]
    for k in range(8):
        layers.append(("p%d" % (k + 1), [key(1, "playerInfo", "p%d" % (k + 1), x=SLOT_X[k % 4], y=SLOT_Y[k // 4])]))
    layers += [("addOther", [key(1, "trn_addBTMC", "addOther", x=62, y=176)]),
               ("removeBT", [key(1, "trn_removeBTMC", "removeBT", x=214, y=176)]),
               ("startBT", [key(1, "trn_startBTMC", "startBT", x=336, y=176, sx=0.8, sy=0.8)]),
               ("homeBT", [key(1, "HomeBTMC", "homeBT", x=-398, y=-206, sx=0.8, sy=0.8)])]
    syms.append(clip("CreateTournamentMC", 1, layers, kind="sprite"))
    return syms


# ---------------------------------------------------------------- the bracket (TableTournamentMC)

INTRO_HOLD, AGAIN, AGAIN_HOLD = 131, 132, 192
# The champion sits low enough for its crown to stay on screen, even as it bounces.
ROW_A, ROW_B, ROW_C, ROW_W = 160, 45, -70, -132
PAIR_X = [-324, -108, 108, 324]
ENTRANT_X = [cx + d for cx in PAIR_X for d in (-52, 52)]
FINAL_X = [-216, 216]
SCALE_A, SCALE_B, SCALE_C, SCALE_W = 0.82, 0.8, 0.86, 0.92


def bracket_lines():
    paths = []

    def link(x1, y1, x2, y2):
        mid = (y1 + y2) / 2
        d = "M %g %g L %g %g L %g %g L %g %g" % (x1, y1, x1, mid, x2, mid, x2, y2)
        paths.append(line(d, 12, INK))
        paths.append(line(d, 6, GOLD_L))

    for i, x in enumerate(ENTRANT_X):
        link(x, ROW_A - 30, PAIR_X[i // 2], ROW_B + 20)
    for i, x in enumerate(PAIR_X):
        link(x, ROW_B - 30, FINAL_X[i // 2], ROW_C + 20)
    for x in FINAL_X:
        link(x, ROW_C - 20, 0, ROW_W + 20)
    return paths


def pop_keys(symbol, name, start, x, y, s, mirrored=False):
    """Placed from frame 1 but unseen until `start`, so code can dress it at once; then
    pops in to scale s and stays to the clip's end."""
    m = -1 if mirrored else 1
    hidden = dict(x=x, y=y + 30, sx=0.2 * s * m, sy=0.2 * s, alpha=0)
    keys = [key(1, symbol, name, duration=start - 1, **hidden)] if start > 1 else []
    keys += [key(start, symbol, name, tween=True, ease="out", **hidden),
             key(start + 7, symbol, name, x=x, y=y - 6, sx=1.15 * s * m, sy=1.15 * s, tween=True, ease="inout"),
             key(start + 11, symbol, name, x=x, y=y, sx=s * m, sy=s)]
    return keys


def table_symbols():
    lines = bracket_lines()
    syms = [backdrop("trn_tableBg", "#5b2a86", "#8e3a8c", "#c4506e", lines),
            centred_text("trn_vsText", "VS", 56, 120, 76, GOLD, 10),
            shape("trn_flash", [path(circle(0, 0, 120), rad(0, 0, 120, (0, "#fffbe0cc"), (1, "#ffe27a00")))])]
    layers = [("background", [key(1, "trn_tableBg")])]
    for i in range(8):
        layers.append(("pos%d" % (i + 1), pop_keys("ThumbnailMC", "pos%d" % (i + 1), 6 + 6 * i, ENTRANT_X[i], ROW_A,
                                                   SCALE_A, mirrored=i % 2 == 1)))
    for i in range(4):
        layers.append(("pos%d" % (i + 9), pop_keys("ThumbnailMC", "pos%d" % (i + 9), 58 + 6 * i, PAIR_X[i], ROW_B,
                                                   SCALE_B)))
    for i in range(2):
        layers.append(("pos%d" % (i + 13), pop_keys("ThumbnailMC", "pos%d" % (i + 13), 86 + 6 * i, FINAL_X[i], ROW_C,
                                                    SCALE_C)))
    # The flourish of every later showing: a flash behind the champion's seat.
    layers.append(("flash", [key(1, duration=AGAIN - 1),
                             key(AGAIN, "trn_flash", x=0, y=ROW_W, sx=0.2, sy=0.2, alpha=0, tween=True, ease="out"),
                             key(AGAIN + 14, "trn_flash", x=0, y=ROW_W, sx=1.3, sy=1.3, tween=True, ease="in"),
                             key(AGAIN + 34, "trn_flash", x=0, y=ROW_W, sx=1.5, sy=1.5, alpha=0),
                             key(AGAIN + 35)]))
    w = pop_keys("ThumbnailMC", "winnerThumb", 100, 0, ROW_W, SCALE_W)
    # Later showings give the champion's seat a bounce.
    w[-1] = dict(w[-1], duration=AGAIN - w[-1]["frame"])
    w += [key(AGAIN, "ThumbnailMC", "winnerThumb", x=0, y=ROW_W, sx=SCALE_W, sy=SCALE_W, tween=True, ease="out"),
          key(AGAIN + 10, "ThumbnailMC", "winnerThumb", x=0, y=ROW_W - 8, sx=SCALE_W * 1.12, sy=SCALE_W * 1.12,
              tween=True, ease="inout"),
          key(AGAIN + 20, "ThumbnailMC", "winnerThumb", x=0, y=ROW_W, sx=SCALE_W, sy=SCALE_W)]
    layers.append(("winnerThumb", w))
    layers.append(("labelVS", pop_keys("trn_vsText", "labelVS", 112, -60, ROW_C - 38, 1)))
    layers.append(("logo", [held_logo(1, "logo", x=0, y=ROW_C + 30, sx=0.32, sy=0.32)]))
    layers += [("menuBT", [key(1, "HomeBTMC", "menuBT", x=-398, y=-206, sx=0.8, sy=0.8)]),
               ("bt_share", [key(1, "trn_shareBTMC", "bt_share", x=398, y=-206, sx=0.8, sy=0.8)]),
               ("nextBT", pop_keys("SmallBTMC", "nextBT", 118, 352, -140, 0.9)),
               ("GooglePlayBadge", [key(1, "trn_storeBadgeMC", "GooglePlayBadge", x=-300, y=-206)])]
    syms.append(clip("TableTournamentMC", AGAIN_HOLD, layers, labels={"TableTournament": AGAIN},
                     stops=[INTRO_HOLD, AGAIN_HOLD]))
    return syms


# ---------------------------------------------------------------- the next match (NextMatchMC)

NM_END = 40


def next_match_symbols():
    syms = [backdrop("trn_nextBg", "#3fa9f5", "#2d6fd1", "#24182e"),
            shape("trn_namePlate", [path(rrect(-150, -18, 300, 50, 18), "#00000055"),
                                    inked(rrect(-150, -24, 300, 50, 18), lin(0, -24, 0, 26, (0, PLUM), (1, PLUM_D)), 5)]),
            centred_text("trn_playerText", "", 28, 280, 44, WHITE, 6),
            centred_text("trn_bigVS", "VS", 96, 200, 120, GOLD, 14),
            shape("trn_vsBurst", [inked(poly(star_pts(0, 0, 100, 62, 12)), lin(0, -100, 0, 100, (0, "#ff8a3d"), (1, RED_D)), 6)])]
    syms.append(clip("trn_playerPlateMC", 1, [("plate", [key(1, "trn_namePlate")]),
                                              ("playerName", [key(1, "trn_playerText", "playerName", x=-140, y=-22)])],
                     kind="sprite"))
    L, R, Y = -240, 240, -30

    def slide(symbol, name, x, y, s=1.0, mirrored=False, dx=-500):
        m = -1 if mirrored else 1
        return [key(1, symbol, name, x=x + dx, y=y, sx=s * m, sy=s, duration=1),
                key(2, symbol, name, x=x + dx, y=y, sx=s * m, sy=s, tween=True, ease="out"),
                key(16, symbol, name, x=x, y=y, sx=s * m, sy=s)]

    layers = [("background", [key(1, "trn_nextBg")]),
              ("burst", [key(1, duration=15), key(16, "trn_vsBurst", x=0, y=Y, sx=0.1, sy=0.1, rot=-30, tween=True, ease="out"),
                         key(24, "trn_vsBurst", x=0, y=Y, sx=1, sy=1)]),
              ("thumbLeft", slide("ThumbnailMC", "thumbLeft", L, Y, 1.9)),
              ("thumbRight", slide("ThumbnailMC", "thumbRight", R, Y, 1.9, mirrored=True, dx=500)),
              ("leftPlayer", slide("trn_playerPlateMC", "leftPlayer", L, 100, dx=-500)),
              ("rightPlayer", slide("trn_playerPlateMC", "rightPlayer", R, 100, dx=500)),
              ("vs", [key(1, duration=17), key(18, "trn_bigVS", x=-100, y=Y - 60 - 120, alpha=0, tween=True, ease="in"),
                      key(24, "trn_bigVS", x=-100, y=Y - 60)]),
              ("readyLeft", [key(1, "trn_readyBTMC", "readyLeft", x=L, y=186)]),
              ("readyRight", [key(1, "trn_readyBTMC", "readyRight", x=R, y=186)]),
              ("homeBT", [key(1, "HomeBTMC", "homeBT", x=-398, y=-206, sx=0.8, sy=0.8)]),
              ("shareBT", [key(1, "trn_shareBTMC", "shareBT", x=398, y=-206, sx=0.8, sy=0.8)]),
              ("googlePlayBadge", [key(1, "trn_storeBadgeMC", "googlePlayBadge", x=0, y=186)]),
              ("ThumbLogo", [held_logo(1, "ThumbLogo", x=0, y=-196, sx=0.36, sy=0.36)])]
    syms.append(clip("NextMatchMC", NM_END, layers, stops=[1, NM_END]))
    return syms


def symbols():
    return common_symbols() + setup_symbols() + table_symbols() + next_match_symbols()


def main():
    return generate("gen_tournament_art", ART, LOOPS, {"_tournament.json": symbols()})


if __name__ == "__main__":
    sys.exit(main())
