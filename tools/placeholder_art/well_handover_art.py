#!/usr/bin/env python3
"""Writes the backdrop of the well's hand-over (the symbol QualifiedBackdrop)
into assets/art/well.json, leaving every other symbol of the file as it is.

The hand-over delivers an icon once its centre is above y = 600 and then lets
it fall to (320, 650). So the well's dark mouth, what a player reads as "into
the well", lies wholly above that line, the near rim's stones straddle it, and
below them the well's front wall sinks into shadow, where a falling icon fades
out. A faint breath rises from the mouth over the dark above it.

Run from the repository root after changing a shape here:
    python3 tools/placeholder_art/well_handover_art.py
"""
import json
import os

WELL_JSON = os.path.join("assets", "art", "well.json")

NIGHT = "#050507"
STONE = "#4a4440"
STONE_DARK = "#2a2733"
SHADOW = "#0d0b10"
RIM_SHADE = "#24212a"
UNCANNY = "#9ad0ff"
WATER = "#6fa8a8"

LINE_Y = 600  # Qualified_pop::DELIVERY_LINE_Y

# The mouth: an ellipse (x, y, width, height) whose lowest point stays above the line.
MOUTH = (112, 350, 416, 226)
assert MOUTH[1] + MOUTH[3] < LINE_Y - 16, "the mouth must lie above the delivery line"


def fill(c, a=None):
    return {"fill": c} if a is None else {"fill": c, "alpha": a}


def stroke(c, w, a):
    return {"stroke": c, "width": w, "alpha": a}


def ellipse(x, y, w, h):
    return {"ellipse": [x, y, w, h]}


def dim():
    return [fill(NIGHT, 0.9), {"rect": [-100, -100, 840, 1160]}]


def breath():
    # The well's breath over the mouth: barely there, the dark above the rim.
    return [fill(UNCANNY, 0.035), ellipse(150, 200, 340, 260),
            fill(UNCANNY, 0.03), ellipse(200, 150, 240, 220)]


def front_wall():
    # Below the rim the well's body goes down into shadow; its joints barely show.
    return [fill(SHADOW), {"path": "M 64 470 L 64 690 Q 320 800 576 690 L 576 470 Z"},
            stroke(STONE_DARK, 2, 0.5),
            {"path": "M 64 560 Q 320 650 576 560"},
            {"path": "M 64 640 Q 320 730 576 640"},
            {"path": "M 190 600 L 190 680"}, {"path": "M 320 620 L 320 700"}, {"path": "M 450 600 L 450 680"},
            {"path": "M 250 690 L 250 740"}, {"path": "M 390 690 L 390 740"},
            {"stroke": None}]


def rim():
    # The stone ring round the mouth; its near side lies across the line, in
    # the shadow of the moon behind the well, so what falls over it goes dark.
    return [fill(STONE_DARK), ellipse(52, 322, 536, 306),
            fill(RIM_SHADE), ellipse(62, 330, 516, 288),
            fill(STONE), ellipse(62, 330, 516, 236),
            stroke(STONE_DARK, 2, 0.8),
            {"path": "M 90 430 L 118 452"}, {"path": "M 548 430 L 520 452"},
            {"path": "M 150 560 L 170 590"}, {"path": "M 490 560 L 470 590"},
            {"path": "M 250 586 L 256 614"}, {"path": "M 390 586 L 384 614"},
            {"path": "M 200 344 L 206 358"}, {"path": "M 440 344 L 434 358"},
            {"stroke": None}]


def mouth():
    # The dark opening: the far inner wall a shade lighter, then nothing; deep
    # down a faint pale water that should not be there.
    x, y, w, h = MOUTH
    return [fill("#15111a"), ellipse(x, y, w, h),
            fill("#000000"), ellipse(x + 10, y + 34, w - 20, h - 34),
            fill(WATER, 0.10), ellipse(240, 470, 160, 40),
            fill(WATER, 0.16), ellipse(288, 482, 64, 14)]


def backdrop():
    return {
        "kind": "clip",
        "layers": [
            {"shape": dim() + breath(), "name": "dimMC"},
            {"shape": front_wall() + rim(), "name": "wellMC"},
            {"shape": mouth(), "name": "mouthMC"},
            {"shape": [fill("#0e0c12", 0.8), {"roundRect": [40, 760, 560, 150, 16]}], "name": "trayMC"},
        ],
    }


def main():
    with open(WELL_JSON, encoding="utf-8") as f:
        lines = f.read().split("\n")
    header = [l for l in lines if l.startswith("//")]
    art = json.loads("\n".join(l for l in lines if not l.startswith("//")))
    art["symbols"]["QualifiedBackdrop"] = backdrop()
    with open(WELL_JSON, "w", encoding="utf-8") as f:
        f.write("\n".join(header) + "\n" + json.dumps(art, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
