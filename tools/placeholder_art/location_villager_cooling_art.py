#!/usr/bin/env python3
"""Writes the placeholder art of three notices of the location scene: the
cooling notice, the villager's hint and the villager notice, into
assets/art/location_villager_cooling.json (see docs/art-format.md).

Run from the repository root after changing a shape here:
    python3 tools/placeholder_art/location_villager_cooling_art.py
"""
import json
import os

NIGHT = "#0b0b12"
INK = "#14111a"
BONE = "#d8d0c0"
PAPER = "#e8e0d0"
DIM = "#6a6058"
BLOOD = "#5a0f1a"
GOLD = "#d8b860"
SAND = "#c8a878"
STONE = "#4a4440"
WOOD = "#8a8070"


def fill(c, a=1.0):
    return {"fill": c, "alpha": a}


def stroke(c, w=2, a=1.0):
    return {"stroke": c, "width": w, "alpha": a}


NOSTROKE = {"stroke": None}
ENDFILL = {"endFill": True}


def rect(x, y, w, h):
    return {"rect": [x, y, w, h]}


def rrect(x, y, w, h, r):
    return {"roundRect": [x, y, w, h, r]}


def circle(x, y, r):
    return {"circle": [x, y, r]}


def poly(*pts):
    return {"polygon": list(pts)}


def path(p):
    return {"path": p}


def text(w, h, s, size=20, color=BONE, font="_明朝", align="center", **more):
    t = {"width": w, "height": h, "font": font, "size": size, "color": color, "align": align, "text": s}
    t.update(more)
    return t


def label(x, y, w, h, s, **kw):
    return {"x": x, "y": y, "text": text(w, h, s, **kw)}


def clip(layers, frames=None):
    c = {"kind": "clip", "layers": layers}
    if frames:
        c["frames"] = frames
    return c


def shape(draw):
    return {"kind": "shape", "draw": draw}


def fade_in(symbol, name, x, y, frames, dy=14):
    """A child that comes in from a little lower and from nothing over the clip's frames."""
    return {"layer": name, "keyframes": [
        {"frame": 1, "symbol": symbol, "name": name, "x": x, "y": y + dy, "alpha": 0, "tween": True},
        {"frame": frames, "x": x, "y": y, "alpha": 1},
    ]}


def veil(name, alpha, frames):
    return {"layer": "veil", "keyframes": [
        {"frame": 1, "symbol": name, "name": "veil", "alpha": 0, "tween": True},
        {"frame": max(2, frames // 2), "alpha": alpha},
    ]}


# A villager half in the dark: a bowed head, narrow shoulders, two points of lamp light for eyes.
def villager(x, y, s=1.0, tone="#2a2430", eyes=GOLD):
    def p(px, py):
        return f"{x + px * s:.1f} {y + py * s:.1f}"
    return [
        fill(tone, 0.95), circle(x, y - 58 * s, 15 * s),
        path(f"M {p(-13, -44)} L {p(13, -44)} Q {p(28, -36)} {p(30, -4)} L {p(24, 56)} L {p(-24, 56)} L {p(-30, -4)} Q {p(-28, -36)} {p(-13, -44)} Z"),
        fill(eyes, 0.7), circle(x - 5 * s, y - 60 * s, 1.8 * s), circle(x + 5 * s, y - 60 * s, 1.8 * s),
    ]


SYMS = {}

# --- the cooling notice -------------------------------------------------------------------
SYMS["CoolingNoticeVeil"] = shape([fill("#05050a", 0.7), rect(-100, -100, 840, 1160)])
SYMS["CoolingNoticeHourglass"] = shape([
    fill(STONE), rect(-22, -34, 44, 5), rect(-22, 29, 44, 5),
    fill("#2a2632", 0.9), poly(-17, -29, 17, -29, 2, 0, 17, 29, -17, 29, -2, 0),
    fill(SAND, 0.55), poly(-7, -12, 7, -12, 1, -2, -1, -2), poly(-14, 29, 14, 29, 0, 16),
    fill(SAND, 0.4), rect(-0.6, -2, 1.2, 18),
])
SYMS["CoolingNoticeXButton"] = clip([
    {"name": "plate", "shape": [fill("#1a1216"), stroke(BLOOD, 2), circle(0, 0, 26)]},
    {"shape": [stroke(BONE, 3, 0.85), path("M -9 -9 L 9 9"), path("M 9 -9 L -9 9")]},
])
SYMS["CoolingNoticeXContainer"] = clip([{"symbol": "CoolingNoticeXButton", "name": "x_btn"}])
SYMS["CoolingNoticeDialog"] = clip([
    {"shape": [fill("#000000", 0.5), rrect(-246, -146, 500, 300, 12),
               fill(INK), stroke(BLOOD, 2), rrect(-250, -150, 500, 300, 10), NOSTROKE,
               fill(BLOOD, 0.35), rect(-180, -30, 360, 1)]},
    {"symbol": "CoolingNoticeHourglass", "name": "hourglass", "y": -100},
    label(-240, -66, 480, 36, "ここには、もう何もない……", size=26, color=PAPER),
    label(-240, -18, 480, 28, "次に何かが現れるまで", size=19, color=WOOD),
    {"name": "time_txt", "x": -220, "y": 14, "text": text(440, 60, "HH:MM:SS", size=46, color=SAND)},
    label(-240, 100, 480, 26, "また、あとで来るといい……", size=16, color=DIM),
    {"symbol": "CoolingNoticeXContainer", "name": "x_btn_container", "x": 214, "y": -114},
])
SYMS["Cooling_pop"] = clip([
    veil("CoolingNoticeVeil", 1.0, 18),
    fade_in("CoolingNoticeDialog", "_dialog", 320, 250, 12),
    {"symbol": "KaikiAdFrameWaku", "name": "_waku", "x": 320, "y": 440},
    {"symbol": "AdGuide420x350", "name": "rect_420", "x": 110, "y": 440},
], frames=18)

# --- the villager's hint ------------------------------------------------------------------
SYMS["HintNoticeVeil"] = shape([fill("#05050a", 0.6), rect(-100, -100, 840, 1160)])
SYMS["HintNoticeCard"] = clip([
    {"shape": [fill("#000000", 0.5), rrect(-266, -186, 540, 340, 12),
               fill("#15110f"), stroke("#3a2c26", 2), rrect(-270, -190, 540, 340, 10), NOSTROKE,
               fill("#d8b860", 0.04), circle(-205, -50, 62)]
              + villager(-205, -30, 1.1)
              + [fill(BLOOD, 0.6), rect(-150, -116, 390, 2)]},
    {"name": "name_txt", "x": -150, "y": -166, "text": text(390, 44, "村人", size=30, color="#c8a0a0", align="left")},
    {"name": "hint_txt", "x": -150, "y": -100, "text": text(395, 200, "", size=21, color=BONE, align="left",
                                                             multiline=True, wordWrap=True, leading=7)},
    label(-270, 116, 540, 24, "― 触れると閉じる ―", size=15, color=DIM),
])
SYMS["HintNoticeShareButton"] = clip([
    {"name": "plate", "shape": [fill("#1a1216"), stroke(WOOD, 2), rrect(-130, -28, 260, 56, 10)]},
    label(-130, -18, 260, 36, "この話を伝える", size=22, color=BONE),
])
SYMS["HintNoticeDialog"] = clip([
    {"symbol": "HintNoticeCard", "name": "_in"},
    {"symbol": "HintNoticeShareButton", "name": "tw_btn", "y": 214},
])
SYMS["Hint_pop"] = clip([
    veil("HintNoticeVeil", 1.0, 8),
    fade_in("HintNoticeDialog", "_dialog", 320, 440, 8, dy=10),
], frames=8)

# --- the villager notice ------------------------------------------------------------------
SYMS["VillagerNoticeVeil"] = shape([fill("#05050a", 0.72), rect(-100, -100, 840, 1160)])
SYMS["VillagerNoticeCloseButton"] = clip([
    {"name": "plate", "shape": [fill("#1a1216"), stroke(BLOOD, 3), rrect(-110, -30, 220, 60, 12)]},
    label(-110, -19, 220, 38, "わかった", size=26, color=BONE),
])
SYMS["VillagerNoticeIn"] = clip([
    {"shape": [fill("#000000", 0.5), rrect(-256, -236, 520, 470, 12),
               fill(INK), stroke("#3a2c26", 2), rrect(-260, -240, 520, 470, 10), NOSTROKE,
               fill(GOLD, 0.06), circle(0, -150, 64)]
              + villager(0, -128, 1.0)
              + [fill(BLOOD, 0.5), rect(-160, -30, 320, 1)]},
    label(-240, -78, 480, 40, "灯りの先の人影", size=28, color=PAPER),
    {"x": -230, "y": -14, "text": text(460, 150, "暗がりに、ときどき誰かが立っている。\n村に残った者の影だ。\n灯りを向けて触れれば、\nこの場所のことを少しだけ話してくれる。",
                                       size=20, color=BONE, multiline=True, wordWrap=True, leading=8)},
    {"symbol": "VillagerNoticeCloseButton", "name": "close_btn", "y": 176},
])
SYMS["MuraHint_pop"] = clip([
    veil("VillagerNoticeVeil", 1.0, 14),
    fade_in("VillagerNoticeIn", "_in", 320, 470, 14),
], frames=14)


out = {"format": 1, "symbols": SYMS}
p = os.path.join("assets", "art", "location_villager_cooling.json")
with open(p, "w", encoding="utf-8") as f:
    f.write("// Placeholder art of the location's cooling notice, villager hint and villager notice.\n")
    f.write("// Written by tools/placeholder_art/location_villager_cooling_art.py; change the shapes there.\n")
    f.write(json.dumps(out, ensure_ascii=False, indent=None, separators=(", ", ": ")).replace('}, "', '},\n  "'))
    f.write("\n")
