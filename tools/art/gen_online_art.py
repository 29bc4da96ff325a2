#!/usr/bin/env python3
"""Generates the online mode's art: the character and name screen, and the wait screen.

Run from anywhere: python3 tools/art/gen_online_art.py
Writes assets/art/_online.json, then checks the whole art folder as gen_art.py does.

Canvas 864 x 486, origin at the screen centre.

OnlineCharacterMC: a title, the preview thumbnail `preview` (an OnlineThumbnailMC), the
group button `btSet` with its text `label`, the arrows `btPrev` and `btNext` either side
of the preview, `btStart` bottom right and `btHome` bottom left, and the name plate
`namePlate` behind the editable name field the screen places 150 units above the centre.

OnlineLookingMC: a "VS" between the two thumbnails `left` and `right` (the right one
mirrored), a ready mark over each (`readyLeft`, `readyRight`) and the waiting text.

OnlineMessageMC: what the online screens tell the player when something went wrong: a
dimming cover, a card with the text `message`, and its buttons. Label "choice" (frame 1):
`btRetry` and `btBack`; label "ok" (frame 2): `btBack` alone, centred. Each button holds
its text `caption`.

OnlineThumbnailMC: a portrait card. Labels "normal" (frame 1) and "normalLabeled"
(frame 2, with the name plate `label` holding the text `text`). Parts: `dedo` (DedoMC,
one frame per hand colour), `caras` (CarasMC, the face), `sombrero` (SombreroMC, the
costume), `cable` (CableMC).
"""

import math
import sys

from artlib import ART, LOOPS, INK, WHITE, circle, clip, generate, inked, key, line, path, poly, rrect, shape, text

W, H = 864, 486
SKY_T, SKY_B = "#ffcf5a", "#ff7a3d"
CARD_T, CARD_B = "#fff4d6", "#ffd9a0"


# The thumb's size on its card.
THUMB_SCALE = 0.55

def lin(x1, y1, x2, y2, *stops):
    return {"linear": [x1, y1, x2, y2], "stops": [[t, c] for t, c in stops]}


def background(sid, top, bottom):
    rays = []
    for i in range(12):
        a = i * 30
        rays.append(path("M 0 0 L %g %g L %g %g Z" % (900 * cos(a), 900 * sin(a), 900 * cos(a + 12),
                                                         900 * sin(a + 12)), "#ffffff22"))
    return shape(sid, [path(rrect(-W / 2 - 20, -H / 2 - 20, W + 40, H + 40, 0), lin(0, -H / 2, 0, H / 2, (0, top),
                                                                                         (1, bottom)))] + rays)


def cos(deg):
    return math.cos(math.radians(deg))


def sin(deg):
    return math.sin(math.radians(deg))


def button(sid, w, h, top, bottom, icon_paths):
    x, y = -w / 2, -h / 2
    return shape(sid, [
        path(rrect(x, y + 6, w, h, h / 2.6), "#00000055"),
        inked(rrect(x, y, w, h, h / 2.6), lin(0, y, 0, y + h, (0, top), (1, bottom)), 5),
        path(rrect(x + 14, y + 6, w - 28, h * 0.22, h * 0.11), "#ffffff55"),
    ] + icon_paths)


def arrow(sid, left):
    s = -1 if left else 1
    tri = poly([(-12 * s, -20), (16 * s, 0), (-12 * s, 20)])
    return button(sid, 70, 70, "#8be36b", "#2f9a3a", [inked(tri, WHITE, 4)])


def home_icon():
    roof = poly([(-22, 2), (0, -20), (22, 2)])
    body = rrect(-15, 0, 30, 20, 3)
    return [inked(body, WHITE, 4), inked(roof, WHITE, 4)]


def thumbnail_symbols():
    card_w, card_h = 150, 190
    card = shape("on_card", [
        path(rrect(-card_w / 2, -card_h / 2 + 8, card_w, card_h, 22), "#00000055"),
        inked(rrect(-card_w / 2, -card_h / 2, card_w, card_h, 22), lin(0, -card_h / 2, 0, card_h / 2, (0, CARD_T),
                                                                        (1, CARD_B)), 6),
        path(circle(0, -6, 58), "#ffffff88"),
    ])
    plate = shape("on_plate", [
        path(rrect(-92, -20 + 5, 184, 40, 18), "#00000055"),
        inked(rrect(-92, -20, 184, 40, 18), lin(0, -20, 0, 20, (0, "#6a4c92"), (1, "#3a2752")), 5),
    ])
    name = text("on_plateText", "Guest", 22, WHITE, INK, 6, width=176, height=34)
    label = clip("OnlineNamePlateMC", 1, [
        ("plate", [key(1, "on_plate")]),
        ("text", [key(1, "on_plateText", "text", x=-88, y=-17)]),
    ], kind="sprite")
    # The thumb's parts sit at scale 1, since the costume's jump comes to rest at 1; the
    # card around them is drawn larger instead, and the card's users scale it down.
    k = 1 / THUMB_SCALE
    thumb = clip("OnlineThumbnailMC", 2, [
        ("card", [key(1, "on_card", sx=k, sy=k)]),
        ("dedo", [key(1, "DedoMC", "dedo", y=55 * k)]),
        ("caras", [key(1, "CarasMC", "caras", y=55 * k)]),
        ("sombrero", [key(1, "SombreroMC", "sombrero", y=55 * k)]),
        ("cable", [key(1, "CableMC", "cable", x=40 * k, y=70 * k, sx=0.5 * k, sy=0.5 * k)]),
        ("label", [key(1), key(2, "OnlineNamePlateMC", "label", y=118 * k, sx=k, sy=k)]),
    ], labels={"normal": 1, "normalLabeled": 2}, stops=[1, 2])
    return [card, plate, name, label, thumb]


def character_symbols():
    title = text("on_title", "ONLINE", 54, "#ffe066", INK, 10, width=420, height=70)
    pick = text("on_pickText", "ALL", 26, WHITE, INK, 7, width=220, height=38)
    start = text("on_startText", "START", 30, WHITE, INK, 7, width=170, height=44)
    name_plate = shape("on_namePlate", [
        path(rrect(-10, -8 + 6, 340, 70, 24), "#00000055"),
        inked(rrect(-10, -8, 340, 70, 24), "#fffaf0", 5),
        line("M 14 50 L 306 50", 3, "#d9b98a"),
    ])
    pencil = shape("on_pencil", [inked(poly([(-8, 14), (10, -12), (18, -6), (0, 20), (-10, 22)]), "#ffb347", 4)])
    syms = [background("on_bg", SKY_T, SKY_B), title, pick, start, name_plate, pencil,
            button("on_btSetShape", 240, 58, "#72d2ff", "#2356d4", []),
            button("on_btStartShape", 190, 70, "#ffb347", "#e8501f", []),
            button("on_btHomeShape", 78, 70, "#72d2ff", "#2356d4", home_icon()),
            arrow("on_btPrevShape", True), arrow("on_btNextShape", False)]
    syms.append(clip("OnlineSetButtonMC", 1, [
        ("bg", [key(1, "on_btSetShape")]),
        ("label", [key(1, "on_pickText", "label", x=-110, y=-20)]),
    ], kind="sprite"))
    syms.append(clip("OnlineStartButtonMC", 1, [
        ("bg", [key(1, "on_btStartShape")]),
        ("caption", [key(1, "on_startText", "caption", x=-85, y=-23)]),
    ], kind="sprite"))
    syms.append(clip("OnlineCharacterMC", 1, [
        ("bg", [key(1, "on_bg")]),
        ("title", [key(1, "on_title", "title", x=-210, y=-235)]),
        ("namePlate", [key(1, "on_namePlate", "namePlate", x=0, y=-150)]),
        ("pencil", [key(1, "on_pencil", "pencil", x=348, y=-122)]),
        ("preview", [key(1, "OnlineThumbnailMC", "preview", x=-210, y=10, sx=1.2 * THUMB_SCALE, sy=1.2 * THUMB_SCALE)]),
        ("btPrev", [key(1, "on_btPrevShape", "btPrev", x=-345, y=10)]),
        ("btNext", [key(1, "on_btNextShape", "btNext", x=-75, y=10)]),
        ("btSet", [key(1, "OnlineSetButtonMC", "btSet", x=-210, y=165)]),
        ("btStart", [key(1, "OnlineStartButtonMC", "btStart", x=300, y=185)]),
        ("btHome", [key(1, "on_btHomeShape", "btHome", x=-385, y=-205)]),
    ], kind="sprite"))
    return syms


def looking_symbols():
    vs = text("on_vs", "VS", 80, "#ffe066", INK, 12, width=200, height=100)
    waiting = text("on_waiting", "LOOKING FOR AN OPPONENT...", 30, WHITE, INK, 7, width=700, height=44)
    ready = shape("on_ready", [
        inked(circle(0, 0, 26), "#5ed35b", 5),
        line("M -12 0 L -3 10 L 14 -10", 7, WHITE),
    ])
    return [vs, waiting, ready, background("on_bgLooking", "#7fd3ff", "#3f6fe0"), clip("OnlineLookingMC", 1, [
        ("bg", [key(1, "on_bgLooking")]),
        ("left", [key(1, "OnlineThumbnailMC", "left", x=-220, y=-20, sx=1.3 * THUMB_SCALE, sy=1.3 * THUMB_SCALE)]),
        ("right", [key(1, "OnlineThumbnailMC", "right", x=220, y=-20, sx=-1.3 * THUMB_SCALE, sy=1.3 * THUMB_SCALE)]),
        ("vs", [key(1, "on_vs", "vs", x=-100, y=-70)]),
        ("readyLeft", [key(1, "on_ready", "readyLeft", x=-140, y=-130)]),
        ("readyRight", [key(1, "on_ready", "readyRight", x=300, y=-130)]),
        ("waiting", [key(1, "on_waiting", "waiting", x=-350, y=190)]),
    ], kind="sprite")]


def message_symbols():
    pw, ph = 540, 270
    dim = shape("on_dim", [path(rrect(-W / 2 - 20, -H / 2 - 20, W + 40, H + 40, 0), "#1a103080")])
    card = shape("on_msgCard", [
        path(rrect(-pw / 2, -ph / 2 + 10, pw, ph, 30), "#00000055"),
        inked(rrect(-pw / 2, -ph / 2, pw, ph, 30), lin(0, -ph / 2, 0, ph / 2, (0, CARD_T), (1, CARD_B)), 6),
        path(rrect(-pw / 2 + 24, -ph / 2 + 10, pw - 48, 26, 13), "#ffffff77"),
    ])
    message = text("on_msgText", "Can't reach the game service", 34, "#3a2752", WHITE, 5, width=480, height=130)
    message["multiline"] = True
    retry = text("on_retryText", "RETRY", 28, WHITE, INK, 7, width=180, height=42)
    back = text("on_backText", "BACK", 28, WHITE, INK, 7, width=180, height=42)
    syms = [dim, card, message, retry, back,
            button("on_btRetryShape", 200, 66, "#ffb347", "#e8501f", []),
            button("on_btBackShape", 200, 66, "#72d2ff", "#2356d4", [])]
    syms.append(clip("OnlineRetryButtonMC", 1, [
        ("bg", [key(1, "on_btRetryShape")]),
        ("caption", [key(1, "on_retryText", "caption", x=-90, y=-22)]),
    ], kind="sprite"))
    syms.append(clip("OnlineBackButtonMC", 1, [
        ("bg", [key(1, "on_btBackShape")]),
        ("caption", [key(1, "on_backText", "caption", x=-90, y=-22)]),
    ], kind="sprite"))
    syms.append(clip("OnlineMessageMC", 2, [
        ("dim", [key(1, "on_dim")]),
        ("card", [key(1, "on_msgCard")]),
        ("message", [key(1, "on_msgText", "message", x=-240, y=-120)]),
        ("btRetry", [key(1, "OnlineRetryButtonMC", "btRetry", x=120, y=70), key(2)]),
        ("btBack", [key(1, "OnlineBackButtonMC", "btBack", x=-120, y=70),
                    key(2, "OnlineBackButtonMC", "btBack", x=0, y=70)]),
    ], labels={"choice": 1, "ok": 2}, stops=[1, 2]))
    return syms


def main():
    return generate("gen_online_art", ART, LOOPS, {"_online.json": thumbnail_symbols() + character_symbols() +
                                                   looking_symbols() + message_symbols()})


if __name__ == "__main__":
    sys.exit(main())
