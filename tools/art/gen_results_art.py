#!/usr/bin/env python3
"""Generates the art of a match's results and of the statistics screen.

Run from anywhere: python3 tools/art/gen_results_art.py
Writes assets/art/_results.json, then checks the whole art folder as gen_art.py does,
plus the parts the game reaches by name.

FightResultsMC: the results panel of a won match, held on its frame 1. Its origin is its
horizontal centre; it spans y -175..103 around it, so that placed at y 35 it stays
clear of the HUD above and of the revenge and menu buttons below. Parts: the title
`resultsTitle` (text `label`), four lines of a label and its value (`resultsMaxCombo`,
`resultsFirstHit`, `resultsPerfect`, `resultsFinalScore`, each with `...Value`), the
ring counter `ringsCounter` (RingsCounterMC) and the video button `rewardedVideo`.

PlayerStatsMC: the statistics screen. An opaque backdrop, the left thumb `dedoIzq`
(PersonajeMC) on its arm `brazoIzq` (BrazoMC), dressed by the game, beside a phone
`phone` whose screen clip `phone.game` shows a splash on frame 1, the stats page on
frame 2, with its eight fields `txt_*`, and the replays page on frame 3; the home button
`homeBT`, the share button `bt_share` and in its place on the replays page the open button
`bt_open` (a replay file of the player's own), and the page button `bt_replays` (frames
"replays": it opens the replays, "stats": back to the numbers) at the phone's top right
corner.

The replays page: the title `pageTitle` (on both pages), REPLAY_ROWS rows `row0`.. of
ReplayRowMC (texts `date`, `players`, `result`), each with its round buttons `watch0`..
(play it) and `keep0`.. (frames "off" and "on"); the arrows `upBT` and `downBT` and the
text `pageText` between them at the right edge to turn the list's pages; the text
`replaysEmpty` over the list for an empty one.
"""

import sys

from artlib import (ART, LOOPS, INK, WHITE, circle, clip, ellipse, generate, inked, key, line, path, poly, rrect, shape,
                    star_pts, text)
from gen_match_art import (CREAM, GOLD, GOLD_D, GOLD_L, GREEN_D, PLUM_D, centred, children, find_part,
                           label_text, lin, panel_shape, rad)

BROWN = "#5a3a22"
ORANGE = "#e8501f"

# ---------------------------------------------------------------- the results panel

# Short enough to leave air above the revenge and menu buttons.
PANEL_W, PANEL_H, PANEL_Y = 380, 278, -36
ROW_X, ROW_W = -170, 340


def row_text(tid, s, size, color, align, width, outline=CREAM, outline_width=3):
    return text(tid, s, size, color, outline, outline_width, width, size * 1.45, align)


def video_button():
    play = [inked(circle(-44, 0, 19), WHITE, 4), path(poly([(-51, -10), (-51, 10), (-34, 0)]), GREEN_D)]
    return [
        shape("rs_videoButton", [
            path(rrect(-78, -22, 156, 52, 26), "#00000055"),
            inked(rrect(-78, -28, 156, 52, 26), lin(0, -28, 0, 24, (0, "#8af09a"), (1, GREEN_D)), 5),
            path(rrect(-62, -23, 124, 11, 5), "#ffffff55"),
        ] + play),
        label_text("rs_videoText", "x2", 30, width=70, height=44),
        clip("RewardedVideoMC", 1, [("button", [key(1, "rs_videoButton")]),
                                    ("caption", [centred("rs_videoText", 70, 44, dx=18, dy=-3)])], kind="sprite"),
    ]


def results_symbols():
    syms = [panel_shape("rs_panel", PANEL_W, PANEL_H, GOLD_L, "#ff9a3c")]
    # A few sparkles on the header, the panel's own: it is a win.
    sparkles = [path(poly(star_pts(x, y, r, r * 0.42, 4)), WHITE) for x, y, r in ((-150, -150, 9), (148, -132, 7),
                                                                                  (126, -160, 5))]
    syms.append(shape("rs_sparkles", sparkles))
    syms.append(shape("rs_rule", [line("M -160 0 L 160 0", 4, "#e3c79a")]))
    syms.append(label_text("rs_title", "YOU WON!", 44, outline_width=9, width=330, height=62))
    syms.append(clip("ResultsTitleMC", 1, [("label", [centred("rs_title", 330, 62, name="label")])], kind="sprite"))
    syms.append(row_text("rs_rowLabel", "Max Combo x0", 24, BROWN, "left", 230))
    syms.append(row_text("rs_rowValue", "0", 28, WHITE, "right", 110, INK, 6))
    syms.append(row_text("rs_finalLabel", "Final Score", 28, BROWN, "left", 230))
    syms.append(row_text("rs_finalValue", "100", 38, GOLD, "right", 130, INK, 8))
    syms += video_button()

    def row(name, label_sym, value_sym, y, lh, vh, vw):
        return [(name, [key(1, label_sym, name, x=ROW_X, y=y - lh / 2)]),
                (name + "Value", [key(1, value_sym, name + "Value", x=ROW_X + ROW_W - vw, y=y - vh / 2)])]

    small_h, value_h = 24 * 1.45, 28 * 1.45
    layers = [("panel", [key(1, "rs_panel", y=PANEL_Y)]),
              ("sparkles", [key(1, "rs_sparkles")]),
              ("resultsTitle", [key(1, "ResultsTitleMC", "resultsTitle", y=-136)])]
    layers += row("resultsMaxCombo", "rs_rowLabel", "rs_rowValue", -74, small_h, value_h, 110)
    layers += row("resultsFirstHit", "rs_rowLabel", "rs_rowValue", -46, small_h, value_h, 110)
    layers += row("resultsPerfect", "rs_rowLabel", "rs_rowValue", -18, small_h, value_h, 110)
    layers.append(("rule", [key(1, "rs_rule", y=4)]))
    layers += row("resultsFinalScore", "rs_finalLabel", "rs_finalValue", 28, 28 * 1.45, 38 * 1.45, 130)
    layers += [("ringsCounter", [key(1, "RingsCounterMC", "ringsCounter", x=-82, y=72, sx=0.72, sy=0.72)]),
               ("rewardedVideo", [key(1, "RewardedVideoMC", "rewardedVideo", x=96, y=72)])]
    syms.append(clip("FightResultsMC", 1, layers, stops=[1]))
    return syms


# ---------------------------------------------------------------- the statistics screen

PHONE_X, PHONE_Y, PHONE_W, PHONE_H = 92, 0, 520, 340
SCREEN_W, SCREEN_H = 440, 290
STATS = [  # field, caption, icon colour
    ("txt_days", "Days played", "#ffb347"),
    ("txt_useless", "Useless presses", "#b58cff"),
    ("txt_vswon", "Matches won", "#3fc46a"),
    ("txt_vs", "Matches played", "#2f8fff"),
    ("txt_vsperfect", "Perfect rounds", "#ee3b2e"),
    ("txt_ringsearned", "Rings earned", GOLD),
    ("txt_characters", "Thumbs unlocked", "#ff7a1f"),
    ("txt_flaps", "Best flaps", "#72d2ff"),
]


def backdrop():
    # One opaque layer with its decoration baked in: the frame costs a single fill.
    w, h = 560, 330
    paths = [path(poly([(-w, -h), (w, -h), (w, h), (-w, h)]), lin(0, -h, 0, h, (0, "#6a4c92"), (1, PLUM_D)))]
    for i in range(9):
        x = -w + i * 150
        paths.append(path(poly([(x, h), (x + 70, h), (x + 330, -h), (x + 260, -h)]), "#ffffff0d"))
    paths.append(path(ellipse(-210, 250, 300, 60), "#00000033"))
    paths.append(path(ellipse(PHONE_X, 12, 380, 240), rad(PHONE_X, 12, 380, (0, "#ffd05a44"), (1, "#ffd05a00"))))
    return shape("st_backdrop", paths)


def phone_symbols():
    x, y = -PHONE_W / 2, -PHONE_H / 2
    sx, sy = -SCREEN_W / 2 + 18, -SCREEN_H / 2
    body = shape("st_phoneBody", [
        path(rrect(x + 8, y + 14, PHONE_W, PHONE_H, 44), "#00000066"),
        inked(rrect(x, y, PHONE_W, PHONE_H, 44), lin(0, y, 0, y + PHONE_H, (0, "#4a4f63"), (1, "#23252f")), 7),
        path(rrect(x + 10, y + 8, PHONE_W - 20, 16, 8), "#ffffff22"),
        inked(circle(x + PHONE_W - 34, 0, 13), "#15161c", 3),
        path(rrect(x + 20, -36, 8, 72, 4), "#15161c"),
        inked(rrect(sx, sy, SCREEN_W, SCREEN_H, 14), "#1b1030", 4),
    ])
    splash = shape("st_splash", [
        path(rrect(sx + 4, sy + 4, SCREEN_W - 8, SCREEN_H - 8, 11), lin(0, sy, 0, sy + SCREEN_H, (0, "#72d2ff"),
                                                                         (1, "#2356d4"))),
        inked(circle(18, 0, 44), GOLD, 5), inked(circle(18, 0, 22), GOLD_D, 4),
    ])
    page = shape("st_page", [
        path(rrect(sx + 4, sy + 4, SCREEN_W - 8, SCREEN_H - 8, 11), CREAM),
        path(rrect(sx + 4, sy + 4, SCREEN_W - 8, 50, 11), lin(0, sy, 0, sy + 54, (0, "#ffb347"), (1, "#ee5a24"))),
        line("M %d %d L %d %d" % (sx + 4, sy + 54, sx + SCREEN_W - 4, sy + 54), 4),
        line("M 18 %d L 18 %d" % (sy + 66, sy + SCREEN_H - 14), 3, "#e3c79a"),
    ] + [inked(circle(sx + 26 + (SCREEN_W / 2) * (i // 4), sy + 80 + 56 * (i % 4), 9), c, 3)
         for i, (_, _, c) in enumerate(STATS)])
    syms = [body, splash, page,
            label_text("st_pageTitle", "MY THUMB RECORD", 30, outline_width=7, width=400, height=44),
            row_text("st_caption", "Days played", 17, BROWN, "left", 170, CREAM, 2),
            row_text("st_value", "0", 26, ORANGE, "left", 170, WHITE, 4)]
    page_layers = [("page", [key(1, "st_splash"), key(2, "st_page"), key(3, "st_replaysPage")]),
                   ("title", [key(1), centred("st_pageTitle", 400, 44, 2, "pageTitle", dx=18, dy=sy + 29)])]
    for i, (field, caption, _) in enumerate(STATS):
        cx = sx + 42 + (SCREEN_W / 2) * (i // 4)
        cy = sy + 80 + 56 * (i % 4)
        caption_id = "st_caption_%s" % field[4:]
        syms.append(row_text(caption_id, caption, 17, BROWN, "left", 170, CREAM, 2))
        page_layers.append(("caption_" + field, [key(1), key(2, caption_id, "caption_" + field[4:], x=cx, y=cy - 28),
                                                 key(3)]))
        page_layers.append((field, [key(1), key(2, "st_value", field, x=cx, y=cy - 12), key(3)]))
    syms = [s for s in syms if s["id"] != "st_caption"]
    replay_syms, replay_layers = replays_symbols(sx, sy)
    syms += replay_syms
    syms.append(clip("PhoneGameMC", 3, page_layers + replay_layers, stops=[1, 2, 3]))
    syms.append(clip("StatsPhoneMC", 1, [("body", [key(1, "st_phoneBody")]),
                                         ("game", [key(1, "PhoneGameMC", "game", x=18)])], kind="sprite"))
    return syms


# ---------------------------------------------------------------- the replays page

REPLAY_ROWS = 4
ROW_W, ROW_H, ROW_STEP = 330, 50, 54
ARROW_X = 214


def small_button(sid, top, bottom, icon, r=19):
    return shape(sid, [path(circle(0, 3, r), "#00000044"),
                       inked(circle(0, 0, r), lin(0, -r, 0, r, (0, top), (1, bottom)), 3.5),
                       path(ellipse(-4, -r * 0.55, r * 0.5, r * 0.2), "#ffffff55")] + icon)


def star(r, fill, width=2.5):
    return inked(poly(star_pts(0, 1, r, r * 0.45, 5)), fill, width)


def replays_symbols(sx, sy):
    """The symbols of the replays page and its layers on PhoneGameMC (frame 3)."""
    syms = [shape("st_replaysPage", [
        path(rrect(sx + 4, sy + 4, SCREEN_W - 8, SCREEN_H - 8, 11), CREAM),
        path(rrect(sx + 4, sy + 4, SCREEN_W - 8, 50, 11), lin(0, sy, 0, sy + 54, (0, "#ffb347"), (1, "#ee5a24"))),
        line("M %d %d L %d %d" % (sx + 4, sy + 54, sx + SCREEN_W - 4, sy + 54), 4),
        line("M %d %d L %d %d" % (ARROW_X - 22, sy + 66, ARROW_X - 22, sy + SCREEN_H - 14), 3, "#e3c79a"),
    ])]
    syms.append(shape("st_rowBg", [inked(rrect(0, 0, ROW_W, ROW_H, 10), "#f7e4c2", 2.5)]))
    syms.append(row_text("st_rowDate", "2027-01-02 15:04", 14, BROWN, "left", 130, CREAM, 2))
    syms.append(row_text("st_rowResult", "ANNA won 2-1", 14, ORANGE, "right", 150, CREAM, 2))
    syms.append(row_text("st_rowPlayers", "ANNA (Ringo) vs CPU (Tex)", 17, INK, "left", ROW_W - 60, CREAM, 2))
    syms.append(clip("ReplayRowMC", 1, [("bg", [key(1, "st_rowBg")]),
                                        ("date", [key(1, "st_rowDate", "date", x=8, y=1)]),
                                        ("result", [key(1, "st_rowResult", "result", x=ROW_W - 200, y=1)]),
                                        ("players", [key(1, "st_rowPlayers", "players", x=8, y=20)])],
                     kind="sprite"))
    syms.append(small_button("st_btWatch", "#8af09a", GREEN_D, [
        inked(poly([(-6, -10), (-6, 10), (11, 0)]), WHITE, 2.5)]))
    syms.append(small_button("st_keepOff", "#e8e2da", "#a89c8c", [star(11, "#fff8ec")]))
    syms.append(small_button("st_keepOn", GOLD_L, "#ff9a3c", [star(11, WHITE)]))
    syms.append(clip("st_btKeep", 2, [("face", [key(1, "st_keepOff"), key(2, "st_keepOn")])],
                     labels={"off": 1, "on": 2}, stops=[1, 2]))
    syms.append(small_button("st_btUp", "#72d2ff", "#2356d4", [inked(poly([(-9, 5), (0, -7), (9, 5)]), WHITE, 2.5)],
                             r=17))
    syms.append(small_button("st_btDown", "#72d2ff", "#2356d4", [inked(poly([(-9, -5), (0, 7), (9, -5)]), WHITE, 2.5)],
                             r=17))
    syms.append(row_text("st_pageText", "1/5", 16, BROWN, "center", 44, CREAM, 2))
    syms.append(row_text("st_replaysEmpty", "No replays yet", 20, BROWN, "center", 360, CREAM, 2))
    syms[-1]["height"] = 120
    syms[-1]["multiline"] = True
    top = sy + 62
    layers = [("replaysEmpty", [key(1), centred("st_replaysEmpty", 360, 120, 3, "replaysEmpty", dx=-5, dy=top + 108)])]
    for i in range(REPLAY_ROWS):
        y = top + i * ROW_STEP
        layers.append(("row%d" % i, [key(1), key(3, "ReplayRowMC", "row%d" % i, x=sx + 10, y=y)]))
        layers.append(("watch%d" % i, [key(1), key(3, "st_btWatch", "watch%d" % i, x=sx + 10 + ROW_W + 22, y=y + 25)]))
        layers.append(("keep%d" % i, [key(1), key(3, "st_btKeep", "keep%d" % i, x=sx + 10 + ROW_W - 24, y=y + 25)]))
    layers += [("upBT", [key(1), key(3, "st_btUp", "upBT", x=ARROW_X, y=top + 22)]),
               ("pageText", [key(1), centred("st_pageText", 44, 16 * 1.45, 3, "pageText", dx=ARROW_X, dy=top + 105)]),
               ("downBT", [key(1), key(3, "st_btDown", "downBT", x=ARROW_X, y=top + 190)])]
    return syms, layers


def round_button(sid, top, bottom, icon):
    return shape(sid, [
        path(circle(0, 6, 40), "#00000055"),
        inked(circle(0, 0, 40), lin(0, -40, 0, 40, (0, top), (1, bottom)), 5),
        path(ellipse(-8, -23, 19, 8), "#ffffff55"),
    ] + icon)


def stats_symbols():
    syms = [backdrop()] + phone_symbols()
    syms.append(round_button("st_btHome", "#72d2ff", "#2356d4", [
        inked(poly([(-23, 2), (0, -20), (23, 2)]), "#ee3b2e", 4), inked(poly([(-15, 0), (15, 0), (15, 21), (-15, 21)]),
                                                                        WHITE, 4),
        path(poly([(-5, 8), (5, 8), (5, 21), (-5, 21)]), INK)]))
    # Three linked dots: the share sign.
    dots = [(-12, 0), (12, -14), (12, 14)]
    syms.append(round_button("st_btShare", "#8af09a", GREEN_D, [
        line("M -12 0 L 12 -14 M -12 0 L 12 14", 5, WHITE)] + [inked(circle(px, py, 8), WHITE, 3) for px, py in dots]))
    # A film frame with a play sign, and back to the numbers: three bars.
    film = [inked(rrect(-22, -16, 44, 32, 5), "#2b1b12", 3)] + [
        path(rrect(x, y, 5, 5, 1), WHITE) for x in (-18, -9, 0, 9) for y in (-13, 9)] + [
        path(poly([(-5, -6), (-5, 6), (7, 0)]), GOLD_L)]
    bars = [inked(rrect(x, 18 - h, 10, h, 2), WHITE, 3) for x, h in ((-19, 20), (-5, 34), (9, 26))]
    syms.append(round_button("st_btReplaysFace", "#ffd23f", "#e08a10", film))
    syms.append(round_button("st_btStatsFace", "#ffd23f", "#e08a10", bars))
    # An open folder: a replay of the player's own, where the platform can pick one.
    folder = [inked(poly([(-22, -14), (-8, -14), (-4, -9), (18, -9), (18, 16), (-22, 16)]), "#ffd23f", 3.5),
              inked(poly([(-18, -2), (24, -2), (18, 16), (-22, 16)]), "#ffe98a", 3.5)]
    syms.append(round_button("st_btOpen", "#72d2ff", "#2356d4", folder))
    syms.append(clip("st_btReplays", 2, [("face", [key(1, "st_btReplaysFace"), key(2, "st_btStatsFace")])],
                     labels={"replays": 1, "stats": 2}, stops=[1, 2]))
    layers = [
        ("backdrop", [key(1, "st_backdrop")]),
        ("phone", [key(1, "StatsPhoneMC", "phone", x=PHONE_X, y=PHONE_Y, rot=-2)]),
        ("dedoIzq", [key(1, "PersonajeMC", "dedoIzq", x=-214, y=70)]),
        ("brazoIzq", [key(1, "BrazoMC", "brazoIzq", x=-214, y=70)]),
        ("homeBT", [key(1, "st_btHome", "homeBT", x=-382, y=-194)]),
        ("bt_share", [key(1, "st_btShare", "bt_share", x=PHONE_X + PHONE_W / 2 - 10, y=PHONE_H / 2 - 6)]),
        ("bt_open", [key(1, "st_btOpen", "bt_open", x=PHONE_X + PHONE_W / 2 - 10, y=PHONE_H / 2 - 6)]),
        ("bt_replays", [key(1, "st_btReplays", "bt_replays", x=PHONE_X + PHONE_W / 2 - 10, y=-PHONE_H / 2 + 6)]),
    ]
    syms.append(clip("PlayerStatsMC", 1, layers, kind="sprite"))
    return syms


# ---------------------------------------------------------------- checks

PARTS = {
    "FightResultsMC": ["resultsTitle.label", "resultsMaxCombo", "resultsMaxComboValue", "resultsFirstHit",
                       "resultsFirstHitValue", "resultsPerfect", "resultsPerfectValue", "resultsFinalScore",
                       "resultsFinalScoreValue", "ringsCounter.ringsAmount", "ringsCounter.background",
                       "rewardedVideo"],
    "PlayerStatsMC": ["dedoIzq", "brazoIzq", "phone.game", "homeBT", "bt_share", "bt_open", "bt_replays"],
}
REPLAY_PARTS = (["replaysEmpty", "upBT", "downBT", "pageText"] +
                ["%s%d" % (part, i) for i in range(REPLAY_ROWS) for part in ("row", "watch", "keep")])


def check_results_art(by_id):
    errors = []
    for cls, parts in PARTS.items():
        for part in parts:
            if not find_part(by_id, cls, part):
                errors.append("%s: no part %s" % (cls, part))
    page = [n for n, _, _ in children(by_id, "PhoneGameMC", 2)]
    for field, _, _ in STATS:
        if field not in page:
            errors.append("PhoneGameMC: no field %s on frame 2" % field)
    replays = [n for n, _, _ in children(by_id, "PhoneGameMC", 3)]
    for part in REPLAY_PARTS:
        if part not in replays:
            errors.append("PhoneGameMC: no part %s on frame 3" % part)
    for field, _, _ in STATS:
        if field in replays:
            errors.append("PhoneGameMC: the field %s stays on the replays page" % field)
    return errors


def main():
    return generate("gen_results_art", ART, LOOPS, {"_results.json": results_symbols() + stats_symbols()},
                    check_results_art)


if __name__ == "__main__":
    sys.exit(main())
