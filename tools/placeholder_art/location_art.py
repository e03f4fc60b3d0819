#!/usr/bin/env python3
"""Writes the placeholder art of the location scene and the ten stages:
assets/art/location.json and assets/art/stages.json (see docs/art-format.md).

Run from the repository root after changing a shape here:
    python3 tools/placeholder_art/location_art.py
"""
import json
import math
import os

NIGHT = "#0b0b12"
BONE = "#d8d0c0"
PAPER = "#e8e0d0"
BLOOD = "#5a0f1a"
BLOOD2 = "#6b1020"
GOLD = "#d8b860"
STONE = "#4a4440"
WOOD = "#8a8070"
UNCANNY = "#9ad0ff"


def fill(c, a=1.0):
    return {"fill": c, "alpha": a}


def stroke(c, w=2, a=1.0):
    return {"stroke": c, "width": w, "alpha": a}


NOSTROKE = {"stroke": None}


def rect(x, y, w, h):
    return {"rect": [x, y, w, h]}


def rrect(x, y, w, h, r):
    return {"roundRect": [x, y, w, h, r]}


def circle(x, y, r):
    return {"circle": [x, y, r]}


def ellipse(x, y, w, h):
    return {"ellipse": [x, y, w, h]}


def poly(*pts):
    return {"polygon": list(pts)}


def path(p):
    return {"path": p}


def text(w, h, s, size=20, color=BONE, font="_ゴシック", align="center", bold=False):
    return {"width": w, "height": h, "font": font, "size": size, "color": color, "align": align, "bold": bold, "text": s}


def clip(layers, frames=None, labels=None):
    c = {"kind": "clip", "layers": layers}
    if frames:
        c["frames"] = frames
    if labels:
        c["labels"] = labels
    return c


def shape(draw):
    return {"kind": "shape", "draw": draw}


SYMS_LOC = {}
SYMS_STAGE = {}

# --- shared field symbols -------------------------------------------------------------

SYMS_LOC["EmptyHolder"] = clip([])

# A pulsing ring of pale light over an object that can be tapped.
SYMS_LOC["EnableMarker"] = clip([
    {"layer": "ring", "keyframes": [
        {"frame": 1, "shape": [stroke(GOLD, 2, 0.7), circle(0, 0, 34), NOSTROKE, fill(GOLD, 0.08), circle(0, 0, 34)],
         "name": "ring", "scale": 0.8, "alpha": 0.25, "tween": True},
        {"frame": 12, "scale": 1.15, "alpha": 0.75, "tween": True},
        {"frame": 24, "scale": 0.8, "alpha": 0.25}]},
], frames=24)

# The shadow's mask: a filled rectangle whose registration point is at its top centre.
SYMS_LOC["ShadowMask"] = shape([fill("#ffffff"), rect(-50, 0, 100, 100)])

# --- the location scene ----------------------------------------------------------------

# The field always sits in the night: a vignette darker towards the edges, under the darkness.
SYMS_LOC["LocVignette"] = shape([
    fill("#000000", 0.35), rect(-100, -100, 840, 1160),
    fill("#000000", 0.35), rect(-100, -100, 840, 260), rect(-100, 760, 840, 300),
    fill("#000000", 0.3), rect(-100, -100, 140, 1160), rect(600, -100, 140, 1160),
])
SYMS_LOC["LocVignetteClip"] = clip([{"symbol": "LocVignette", "name": "shade"}])
SYMS_LOC["LocDarkness"] = shape([
    fill("#020204", 0.97), rect(-100, -100, 840, 1160),
    fill(BLOOD, 0.05), ellipse(60, 200, 520, 520),
])

# Fog: eight steps, each a soft band thicker than the last; each segment rests at its end.
fog_layers = []
for band in range(4):
    def level(step):
        return round(min(0.55, 0.06 * step) * (1.0 - band * 0.18), 3)
    x0, y0 = -200 + band * 40, 760 - band * 190
    kf = [{"frame": 1, "shape": [fill("#c8c8d8", 1), ellipse(-300, -80, 1240, 260)], "name": "fog%d" % band,
           "x": x0, "y": y0, "alpha": 0.0, "tween": True}]
    for step in range(1, 9):
        first, last = (step - 1) * 6 + 1, step * 6
        if step > 1:
            kf.append({"frame": first, "alpha": level(step - 1), "x": x0, "tween": True})
        kf.append({"frame": last, "alpha": level(step), "x": x0 + 24})
    fog_layers.append({"layer": "fog%d" % band, "keyframes": kf})
SYMS_LOC["LocFog"] = clip(fog_layers, frames=48, labels={"stepFrame%d" % s: (s - 1) * 6 + 1 for s in range(1, 9)})

# Buttons.
SYMS_LOC["LocBackButton"] = clip([
    {"shape": [fill("#140e12", 0.9), stroke(BLOOD, 2), rrect(-60, -30, 120, 60, 14), NOSTROKE,
               fill(BONE), poly(-34, 0, -14, -14, -14, 14)]},
    {"x": -12, "y": -14, "text": text(66, 30, "もどる", 18, BONE, "_明朝")},
])
SYMS_LOC["LocBagButton"] = clip([
    {"shape": [fill("#140e12", 0.9), stroke(BLOOD, 2), rrect(-60, -30, 120, 60, 14), NOSTROKE,
               fill("#6a5036"), rrect(-40, -14, 30, 26, 6), fill("#3a2a1a"), path("M -36 -14 Q -25 -28 -14 -14 Z")]},
    {"x": -8, "y": -14, "text": text(62, 30, "袋", 20, BONE, "_明朝")},
])
SYMS_LOC["LocSettingButton"] = clip([
    {"shape": [fill("#140e12", 0.9), stroke(STONE, 2), circle(0, 0, 26), NOSTROKE, fill(WOOD), circle(0, 0, 12),
               fill("#140e12"), circle(0, 0, 5)]},
])
SYMS_LOC["LocJishaButton"] = clip([
    {"shape": [fill("#140e12", 0.9), stroke(STONE, 2), rrect(-30, -22, 60, 44, 8)]},
    {"x": -30, "y": -12, "text": text(60, 26, "ほか", 15, WOOD)},
])
# The flashlight: a torch, with its beam `in_Light` shown while it is on.
SYMS_LOC["LocFlashBeam"] = shape([fill("#f0e0a0", 0.18), poly(-16, -40, 16, -40, 70, -150, -70, -150),
                                  fill("#fff4c0", 0.5), circle(0, -42, 10)])
# The beam is a clip of its own, so the scene can let touches through it to the items lying in it.
SYMS_LOC["LocFlashBeamClip"] = clip([{"symbol": "LocFlashBeam", "name": "beam"}])
SYMS_LOC["LocFlashLight"] = clip([
    {"shape": [fill("#140e12", 0.85), stroke(GOLD, 2, 0.6), circle(0, 0, 42), NOSTROKE,
               fill("#3a3530"), rrect(-12, -30, 24, 56, 6), fill("#6a6050"), rrect(-16, -36, 32, 12, 4)]},
    {"symbol": "LocFlashBeamClip", "name": "in_Light", "visible": False},
])
SYMS_LOC["LocPushLight"] = clip([
    {"layer": "t", "keyframes": [
        {"frame": 1, "text": text(300, 34, "ライトを点けてみよう", 20, GOLD, "_明朝"), "name": "t", "x": -150, "y": -17, "alpha": 0.3, "tween": True},
        {"frame": 14, "alpha": 1, "tween": True},
        {"frame": 28, "alpha": 0.3}]},
], frames=28)

# The hourglass: its own timeline is the tap's shake; `_in._in` is the sand level and
# `_in._in._in` the falling sand.
SYMS_LOC["SandFalling"] = clip([
    {"layer": "s", "keyframes": [
        {"frame": 1, "shape": [fill(GOLD, 0.9), rect(-1.5, 0, 3, 10)], "name": "s", "y": -4, "tween": True},
        {"frame": 8, "y": 10}]},
], frames=8)
level_layers = [{"layer": "sand", "keyframes": []}]
for k in range(1, 6):
    top = 12 + (k - 1) * 5  # the top bulb empties, the bottom fills
    level_layers[0]["keyframes"].append({"frame": k, "shape": [
        fill(GOLD, 0.85), poly(-22 + (k - 1) * 4, -34 + (k - 1) * 6, 22 - (k - 1) * 4, -34 + (k - 1) * 6, 0, -4),
        poly(-22, 34, 22, 34, 22 - 2 * (5 - k), 34 - 5 * k, -22 + 2 * (5 - k), 34 - 5 * k)]})
level_layers.append({"symbol": "SandFalling", "name": "_in"})
SYMS_LOC["SandLevel"] = clip(level_layers, frames=5)
SYMS_LOC["SandGlass"] = clip([
    {"shape": [fill("#1a1620", 0.9), stroke(WOOD, 3), rect(-34, -46, 68, 6), rect(-34, 40, 68, 6), NOSTROKE,
               fill("#c0d0e0", 0.12), stroke("#c0d0e0", 1.5, 0.5), path("M -26 -40 Q -26 -6 0 0 Q -26 6 -26 40 L 26 40 Q 26 6 0 0 Q 26 -6 26 -40 Z"),
               NOSTROKE]},
    {"symbol": "SandLevel", "name": "_in"},
])
SYMS_LOC["LocSandClock"] = clip([
    {"layer": "glass", "keyframes": [
        {"frame": 1, "symbol": "SandGlass", "name": "_in", "tween": True},
        {"frame": 4, "scale": 1.12, "tween": True},
        {"frame": 8, "scale": 1}]},
], frames=8)
SYMS_LOC["LocSandDet"] = clip([
    {"layer": "t", "keyframes": [
        {"frame": 1, "text": text(360, 30, "砂時計に触れると、時が少し進む", 17, "#b8b0a0", "_明朝"), "name": "t", "x": -180, "y": -15, "alpha": 0.5, "tween": True},
        {"frame": 24, "alpha": 0.9, "tween": True},
        {"frame": 48, "alpha": 0.5}]},
], frames=48)

# The count balloon: `_in` opens (hold) and closes (to the end); `_in._in` holds the texts.
SYMS_LOC["FukidashiBody"] = clip([
    {"shape": [fill("#0e0a0e", 0.92), stroke(BONE, 1.5, 0.7), rrect(-110, -34, 220, 68, 14),
               NOSTROKE, fill("#0e0a0e", 0.92), poly(-10, -34, 10, -34, 0, -48)]},
    {"symbol": "EmptyHolder", "name": "icon_container", "x": -80, "y": 0},
    {"name": "name_txt", "x": -46, "y": -30, "text": text(150, 28, "", 17, BONE, "_明朝", "left")},
    {"name": "num_txt", "x": -46, "y": 0, "text": text(150, 28, "RRR／GGG", 18, GOLD, "_ゴシック", "left")},
])
SYMS_LOC["FukidashiIn"] = clip([
    {"layer": "b", "keyframes": [
        {"frame": 1, "symbol": "FukidashiBody", "name": "_in", "scale": 0.3, "alpha": 0, "tween": True},
        {"frame": 5, "scale": 1, "alpha": 1},
        {"frame": 8, "scale": 1, "alpha": 1, "tween": True},
        {"frame": 14, "scale": 0.9, "alpha": 0}]},
], frames=14, labels={"openFrame": 1, "closeFrame": 8})
SYMS_LOC["LocFukidashi"] = clip([{"symbol": "FukidashiIn", "name": "_in"}])

# The level overlay: a red veil and a line, opening (hold) and closing (to the end).
SYMS_LOC["SeeingVeil"] = shape([fill("#000000", 0.55), rect(-100, -100, 840, 1160),
                                fill(BLOOD2, 0.35), ellipse(-200, 120, 1040, 720)])
SYMS_LOC["LocSeeingPop"] = clip([
    {"layer": "veil", "keyframes": [
        {"frame": 1, "symbol": "SeeingVeil", "name": "veil", "alpha": 0, "tween": True},
        {"frame": 12, "alpha": 1},
        {"frame": 13, "alpha": 1, "tween": True},
        {"frame": 24, "alpha": 0}]},
    {"layer": "line", "keyframes": [
        {"frame": 1, "text": text(640, 50, "……何かが、変わった", 30, BONE, "_明朝"), "name": "line", "y": 420, "alpha": 0, "tween": True},
        {"frame": 12, "alpha": 1},
        {"frame": 13, "alpha": 1, "tween": True},
        {"frame": 24, "alpha": 0}]},
], frames=24, labels={"startFrame": 1, "closeFrame": 13})

# The mask of phenomenon 14: a pale hannya face whose eyes follow the finger.
SYMS_LOC["LocHannyaEye"] = shape([fill("#f0e0a0"), ellipse(-14, -8, 28, 16), fill("#1a0000"), circle(6, 0, 5)])
SYMS_LOC["LocHannyaEyeMask"] = shape([fill("#2a0a0e", 0.9), poly(-18, -10, 18, -14, 16, -4, -16, -2)])
SYMS_LOC["LocHannyaFace"] = shape([
    fill("#e8e0d0", 0.92), path("M -110 -60 Q -100 -150 0 -150 Q 100 -150 110 -60 Q 120 60 60 130 Q 0 170 -60 130 Q -120 60 -110 -60 Z"),
    fill("#d8d0c0"), poly(-100, -120, -130, -210, -70, -140), poly(100, -120, 130, -210, 70, -140),
    fill(BLOOD2), path("M -60 70 Q 0 40 60 70 Q 40 120 0 125 Q -40 120 -60 70 Z"),
    fill("#f0f0e8"), poly(-40, 74, -30, 100, -22, 72), poly(40, 74, 30, 100, 22, 72),
    fill("#3a2a2a", 0.7), path("M -70 -20 Q -40 -50 -10 -24 L -10 -14 Q -40 -36 -70 -10 Z"),
    path("M 70 -20 Q 40 -50 10 -24 L 10 -14 Q 40 -36 70 -10 Z"),
])
SYMS_LOC["Hannya"] = clip([
    {"symbol": "LocHannyaFace", "name": "face"},
    {"symbol": "LocHannyaEye", "name": "eye1", "x": -40, "y": 4},
    {"symbol": "LocHannyaEye", "name": "eye2", "x": 40, "y": 4},
    {"symbol": "LocHannyaEyeMask", "name": "eye_mask1", "x": -40, "y": -12},
    {"symbol": "LocHannyaEyeMask", "name": "eye_mask2", "x": 40, "y": -12, "scaleX": -1},
    {"layer": "breath", "keyframes": [
        {"frame": 1, "shape": [fill("#000000", 0.4), ellipse(-30, 76, 60, 24)], "name": "breath", "alpha": 0.2, "tween": True},
        {"frame": 20, "alpha": 0.8, "tween": True},
        {"frame": 40, "alpha": 0.2}]},
], frames=40)

SYMS_LOC["LocationScene"] = clip([
    {"symbol": "EmptyHolder", "name": "_bg", "x": 320, "y": 480},
    {"symbol": "LocVignetteClip", "name": "vignette"},
    {"symbol": "LocDarkness", "name": "darknessMC"},
    {"symbol": "LocFog", "name": "fogMC"},
    {"symbol": "MustItemList", "name": "listMC", "x": 140, "y": 6},
    {"symbol": "LocJishaButton", "name": "jisha_btn", "x": 50, "y": 40},
    {"symbol": "LocSettingButton", "name": "setting_btn", "x": 592, "y": 40},
    {"symbol": "LocFukidashi", "name": "item_fukidashiMC", "x": 320, "y": 250},
    # The lower controls stay above the bottom 100 points, where the footer ad lies over the stage.
    {"symbol": "LocSandDet", "name": "sand_det", "x": 320, "y": 712},
    {"symbol": "LocSandClock", "name": "sand_clock", "x": 320, "y": 796},
    {"symbol": "HourglassLight", "name": "sand_wisp1", "x": 300, "y": 770},
    {"symbol": "HourglassLight", "name": "sand_wisp2", "x": 340, "y": 770},
    {"symbol": "LocPushLight", "name": "push_lightMC", "x": 320, "y": 722},
    {"symbol": "LocFlashLight", "name": "flashLight", "x": 320, "y": 800},
    {"symbol": "LocBackButton", "name": "back_btn", "x": 80, "y": 812},
    {"symbol": "LocBagButton", "name": "bag_btn", "x": 560, "y": 812},
    {"symbol": "LocSeeingPop", "name": "seeing_pop", "x": 3000, "visible": False},
    {"symbol": "Hannya", "name": "hannyaMC", "x": 320, "y": 420},
])

# --- stages --------------------------------------------------------------------------------

def damage_clip(name, base, frames=5, tilt=3.0, crack=BLOOD, extra_layers=None, damaged=None):
    """Damage frames: the intact object at frame 1, then tilting, cracked, stained (damaged: the body from frame 2)."""
    layers = [{"layer": "body", "keyframes": []}, {"layer": "crack", "keyframes": []}]
    for k in range(1, frames + 1):
        d = (k - 1) / max(1, frames - 1)
        layers[0]["keyframes"].append({"frame": k, "symbol": damaged if damaged and k > 1 else base, "name": "body", "rotation": round(-tilt * (k - 1), 2),
                                       "y": round(6 * d, 2)})
        if k == 1:
            layers[1]["keyframes"].append({"frame": 1, "empty": True})
        else:
            cracks = [stroke("#050305", 2.5, 0.9)]
            for c in range(k - 1):
                x0 = -30 + c * 18
                cracks.append(path("M %d %d L %d %d L %d %d" % (x0, -40 + c * 10, x0 + 12, -10 + c * 6, x0 - 4, 20 + c * 8)))
            cracks += [NOSTROKE, fill(crack, 0.25 + 0.12 * k), ellipse(-30, 40 - 4 * k, 30 + 12 * k, 10 + 3 * k)]
            layers[1]["keyframes"].append({"frame": k, "shape": cracks})
    if extra_layers:
        layers += extra_layers
    SYMS_STAGE[name] = clip(layers, frames=frames)


def wobble_in(name, inner, frames=10, kind="shake"):
    """`_in` that plays a tap animation on its own timeline around the damage clip."""
    kf = [{"frame": 1, "symbol": inner, "name": "_in", "tween": True}]
    if kind == "shake":
        kf += [{"frame": 3, "x": -6, "rotation": -4, "tween": True}, {"frame": 5, "x": 6, "rotation": 4, "tween": True},
               {"frame": 7, "x": -3, "rotation": -2, "tween": True}, {"frame": frames, "x": 0, "rotation": 0}]
    elif kind == "hop":
        kf += [{"frame": 4, "y": -16, "scaleY": 1.05, "tween": True}, {"frame": 7, "y": 2, "scaleY": 0.94, "tween": True},
               {"frame": frames, "y": 0, "scaleY": 1}]
    elif kind == "sway":
        kf += [{"frame": 4, "rotation": 8, "tween": True}, {"frame": 8, "rotation": -6, "tween": True}, {"frame": frames, "rotation": 0}]
    SYMS_STAGE[name] = clip([{"layer": "in", "keyframes": kf}], frames=frames)


def still_in(name, inner):
    SYMS_STAGE[name] = clip([{"symbol": inner, "name": "_in"}])


def third_anim(name, draw, frames=10):
    """A tap animation inside the damage clip (`_in._in._in`): a flutter drawn over the body."""
    SYMS_STAGE[name] = clip([{"layer": "f", "keyframes": [
        {"frame": 1, "shape": draw, "name": "f", "alpha": 1, "tween": True},
        {"frame": 4, "y": -6, "rotation": -6, "tween": True},
        {"frame": 7, "y": 3, "rotation": 5, "tween": True},
        {"frame": frames, "y": 0, "rotation": 0}]}], frames=frames)


# An unseen backing for objects drawn as thin strokes or apart, so a finger on
# the object (between the rings of a shackle, the tines of a tool) touches it.
TOUCH_BACKING = [fill("#000000", 0.0), rect(-60, -40, 120, 96), NOSTROKE]


def field_object(stage, inst, body, label, anim="_in", kind="shake", third=None, tilt=3.0, damaged_body=None):
    """Builds <inst>: object > _in > _in._in (damage) [> _in._in._in]."""
    base = "%s_%s_Body" % (stage, inst)
    # Every object takes a touch near its middle, however thin its strokes.
    if body[:len(TOUCH_BACKING)] != TOUCH_BACKING:
        body = TOUCH_BACKING + body
    SYMS_STAGE[base] = shape(body)
    damaged = None
    if damaged_body:
        damaged = base + "Damaged"
        SYMS_STAGE[damaged] = shape(damaged_body)
    dmg = "%s_%s_Damage" % (stage, inst)
    extra = None
    if anim == "_in._in._in":
        t = "%s_%s_Anim" % (stage, inst)
        third_anim(t, third or [fill("#ffffff", 0.0), circle(0, 0, 1)])
        extra = [{"symbol": t, "name": "_in"}]
    damage_clip(dmg, base, tilt=tilt, extra_layers=extra, damaged=damaged)
    inn = "%s_%s_In" % (stage, inst)
    if anim == "_in":
        wobble_in(inn, dmg, kind=kind)
    else:
        still_in(inn, dmg)
    SYMS_STAGE["%s_%s" % (stage, inst)] = clip([
        {"symbol": inn, "name": "_in"},
        {"x": -70, "y": 58, "text": text(140, 24, label, 15, "#a89c88", "_明朝")},
    ])
    return "%s_%s" % (stage, inst)


def break_effect(name, color, n=8, frames=14):
    layers = []
    for i in range(n):
        ang = 2 * math.pi * i / n + 0.3
        dx, dy = math.cos(ang) * 70, math.sin(ang) * 60 - 20
        layers.append({"layer": "p%d" % i, "keyframes": [
            {"frame": 1, "shape": [fill(color, 0.9), poly(-4, -2, 5, -3, 3, 4)], "name": "p%d" % i, "alpha": 1, "tween": True},
            {"frame": frames, "x": round(dx, 1), "y": round(dy + 40, 1), "rotation": 120 + i * 20, "alpha": 0}]})
    SYMS_STAGE[name] = clip(layers, frames=frames)


def countdown(name):
    SYMS_STAGE[name] = clip([
        {"shape": [fill("#000000", 0.6), rrect(-62, -15, 124, 30, 10)]},
        {"name": "in_txt", "x": -62, "y": -13, "text": text(124, 26, "HH:MM:SS", 17, "#c8a878", "_ゴシック")},
    ])


countdown("NokoriLabel")
SYMS_STAGE["VillagerSilhouette"] = shape([
    fill("#000000", 0.85), circle(0, -92, 16), path("M -14 -76 L 14 -76 L 26 10 L 16 70 L -16 70 L -26 10 Z"),
    fill("#000000", 0.85), poly(-40, -104, 40, -104, 0, -124),
    fill("#d8b860", 0.5), circle(-5, -94, 2), circle(5, -94, 2),
])
SYMS_STAGE["Silhouette"] = clip([{"symbol": "VillagerSilhouette", "name": "figure"}])


def kaiki_clip(name, draw, frames=24, backing=None, writhe=False):
    """A stage's phenomenon clip: the figure sways (or writhes); an unseen backing
    (x, y, w, h) over its whole height takes the touch, so thin parts need no aim."""
    if backing:
        draw = [fill("#000000", 0.0), rect(*backing), NOSTROKE] + draw
    if writhe:
        keys = [{"frame": 1, "shape": draw, "name": "figure", "rotation": -5, "tween": True}]
        for k, (rot, sx) in enumerate([(6, 0.82), (-4, 1.12), (5, 0.88), (-5, 1.0)], 1):
            keys.append({"frame": 1 + k * (frames - 1) // 4, "rotation": rot, "scaleX": sx, "tween": k < 4})
    else:
        keys = [{"frame": 1, "shape": draw, "name": "figure", "tween": True},
                {"frame": frames // 2, "x": 3, "scaleX": 1.04, "tween": True},
                {"frame": frames, "x": 0, "scaleX": 1}]
    SYMS_STAGE[name] = clip([{"layer": "k", "keyframes": keys}], frames=frames)


for c, col in [("Wood", "#a08060"), ("Paper", PAPER), ("Glass", "#c8d8e0"), ("Metal", "#9090a0"),
               ("Cloth", "#a07080"), ("Dust", "#8a8070"), ("Blood", BLOOD2)]:
    break_effect("BreakFx" + c, col)


def stage_clip(name, objects, extras=(), silhouette_at=(230, -170)):
    """objects: [(instance, symbol, x, y)]; extras: extra layers (effects, phenomenon clips)."""
    layers = [{"symbol": "EmptyHolder", "name": "_bg"},
              {"symbol": "Silhouette", "name": "silhouette", "x": silhouette_at[0], "y": silhouette_at[1]}]
    for inst, sym, x, y in objects:
        layers.append({"symbol": sym, "name": inst, "x": x, "y": y})
    layers += list(extras)
    for i, (inst, sym, x, y) in enumerate(objects, 1):
        layers.append({"symbol": "NokoriLabel", "name": "nokoriMC%d" % i, "x": x, "y": y + 88})
    SYMS_STAGE[name] = clip(layers)


def fx(inst, sym, visible=True):
    d = {"symbol": sym, "name": inst}
    if not visible:
        d["visible"] = False
    return d


# Paddy: the scarecrow, farm tools on a straw bale, a stack of straw.
SCARECROW_BODY = [
    fill("#5a4630"), rect(-5, -70, 10, 140), rect(-70, -50, 140, 9),
    fill("#6a5a3a"), poly(-34, -44, 34, -44, 26, 30, -26, 30),
    fill("#3a2e20"), poly(-70, -46, -82, -30, -70, -36), poly(70, -46, 82, -30, 70, -36),
]
SCARECROW_HEAD = [
    fill("#c8b890"), circle(0, -86, 18), fill("#2a2018"), circle(-6, -88, 2.5), circle(6, -88, 2.5),
    fill("#4a3a20"), ellipse(-34, -112, 68, 16), poly(-18, -106, 18, -106, 10, -124, -10, -124),
]
# From its second damage frame the scarecrow stands headless: its head `_head` has fallen.
kakashi = field_object("Paddy", "kakashiMC", SCARECROW_BODY + SCARECROW_HEAD, "案山子", kind="sway",
                       damaged_body=SCARECROW_BODY + [fill("#2a2018"), rect(-6, -76, 12, 8)])
nougu = field_object("Paddy", "nouguMC", [
    *TOUCH_BACKING,
    fill("#6a5a3a"), rrect(-60, 10, 120, 44, 8),
    fill("#5a4630"), rect(-40, -80, 7, 100), fill("#9090a0"), poly(-50, -80, -22, -80, -30, -66, -44, -66),
    fill("#5a4630"), rect(22, -70, 7, 90), fill("#9090a0"), path("M 26 -70 Q 60 -80 62 -50 Q 44 -66 26 -62 Z"),
], "農具", anim="_in._in._in", third=[fill("#c8b890", 0.8), poly(-8, -20, 8, -22, 4, -8), poly(10, 0, 22, -4, 16, 8)])
straw = field_object("Paddy", "strawMC", [
    fill("#8a7440"), path("M -60 40 Q -50 -30 0 -60 Q 50 -30 60 40 Z"),
    stroke("#c8a860", 2, 0.6), path("M -40 30 L -20 -30"), path("M 0 34 L 4 -44"), path("M 40 30 L 20 -30"), NOSTROKE,
    fill("#5a4630"), rect(-62, 12, 124, 8),
], "藁束", kind="hop")
SYMS_STAGE["PaddyHeadBody"] = shape([fill("#c8b890"), circle(0, 0, 18), fill("#2a2018"), circle(-6, -2, 2.5), circle(6, -2, 2.5),
                                     fill(BLOOD, 0.7), path("M -6 8 Q 0 4 6 8"), fill("#4a3a20"), ellipse(-34, -26, 68, 16)])
SYMS_STAGE["PaddyHead"] = clip([{"layer": "h", "keyframes": [
    {"frame": 1, "symbol": "PaddyHeadBody", "name": "h", "tween": True},
    {"frame": 8, "x": 24, "y": 80, "rotation": 120, "tween": True},
    {"frame": 12, "x": 30, "y": 150, "rotation": 200, "tween": True},
    {"frame": 16, "x": 36, "y": 142, "rotation": 210}]}], frames=16)
kaiki_clip("PaddyKunekune", [
    fill("#e8f0e8", 0.04), ellipse(-70, -150, 140, 260),
    fill("#ecece4", 0.9),
    path("M -9 -84 Q -30 -52 -6 -22 Q 18 8 -8 38 Q -28 64 -10 92 L 10 92 Q -6 64 12 38 Q 36 8 10 -22 Q -12 -52 9 -84 Z"),
    path("M -6 -76 Q -32 -84 -44 -108 Q -50 -124 -38 -136 Q -38 -118 -28 -104 Q -16 -88 0 -82 Z"),
    path("M 6 -72 Q 32 -66 46 -88 Q 54 -104 46 -120 Q 42 -102 32 -90 Q 20 -78 4 -80 Z"),
    circle(2, -98, 12), fill("#ecece4", 0.5), ellipse(-16, 86, 32, 10),
], frames=28, backing=(-56, -140, 112, 240), writhe=True)
stage_clip("Paddy", [("kakashiMC", kakashi, -170, -40), ("nouguMC", nougu, 10, -150), ("strawMC", straw, 180, 20)], extras=[
    {"symbol": "PaddyHead", "name": "_head", "x": -170, "y": -126},
    fx("nouguBreakMC", "BreakFxWood"), fx("strawBreakMC", "StrawEffect"),
    {"symbol": "PaddyKunekune", "name": "kunekuneMC", "x": 200, "y": -220},
])

# Hospital: a clipboard chart, a medicine cabinet, a white coat on a hook.
karte = field_object("Hospital", "karteMC", [
    fill("#5a4630"), rrect(-40, -60, 80, 110, 6), fill(PAPER), rect(-32, -48, 64, 92),
    fill("#9090a0"), rrect(-14, -66, 28, 12, 3), stroke("#404048", 2, 0.8), path("M -24 -30 L 22 -30"), path("M -24 -16 L 16 -16"),
    path("M -24 -2 L 22 -2"), NOSTROKE, fill(BLOOD2, 0.7), rect(-24, 12, 30, 6),
], "カルテ", anim="_in._in._in", third=[fill(PAPER, 0.9), poly(-32, -48, 32, -48, 28, -30, -30, -34)])
medicine = field_object("Hospital", "medicineMC", [
    fill("#3a3a40"), rect(-50, -90, 100, 150), fill("#c8d8e0", 0.3), rect(-42, -82, 40, 134), rect(2, -82, 40, 134),
    fill("#a0c0a0", 0.8), rect(-36, -60, 10, 20), rect(-20, -62, 10, 22), fill(BLOOD2, 0.7), rect(10, -20, 10, 22), rect(26, -22, 8, 24),
    fill(WOOD), rect(-50, -30, 100, 4), rect(-50, 20, 100, 4),
], "薬品棚", kind="shake")
coat = field_object("Hospital", "coatMC", [
    fill("#5a4630"), rect(-3, -96, 6, 16), fill(PAPER, 0.9), path("M -20 -80 L 20 -80 L 46 -50 L 40 60 L -40 60 L -46 -50 Z"),
    fill("#b8b0a0"), poly(-8, -80, 8, -80, 0, -40), fill(BLOOD2, 0.6), ellipse(10, 10, 18, 26),
], "白衣", kind="sway")
kaiki_clip("HospitalBabySign", [
    fill("#9ad0ff", 0.07), ellipse(-80, -80, 160, 160), fill("#9ad0ff", 0.06), ellipse(-56, -62, 112, 120),
    fill("#cfc6b4", 0.9), path("M -30 -8 Q -40 34 -18 62 Q 0 72 18 62 Q 40 34 30 -8 Q 0 -22 -30 -8 Z"),
    stroke("#8a8070", 2, 0.7), path("M -26 10 Q 0 24 28 4"), path("M -22 34 Q 0 46 24 28"), NOSTROKE,
    fill("#e8e0d0", 0.95), circle(0, -30, 22),
    fill("#050505", 0.95), ellipse(-12, -38, 8, 6), ellipse(4, -38, 8, 6), ellipse(-6, -24, 12, 11),
    fill("#e8e0d0", 0.95), circle(-26, -6, 7), circle(27, -10, 7),
], backing=(-50, -56, 100, 124))
stage_clip("Hospital", [("karteMC", karte, -180, -30), ("medicineMC", medicine, 10, -170), ("coatMC", coat, 180, 10)], extras=[
    fx("karteBreakMC", "BreakFxPaper"), fx("medicineBreakMC", "BreakFxGlass"), fx("coatBreakMC", "BreakFxCloth"),
    {"symbol": "HospitalBabySign", "name": "babySignMC", "x": -40, "y": -300},
])

# Mansion: a doll in a red kimono, a folded memo, a kimono cloth on a stand.
doll = field_object("Mansion", "dollMC", [
    fill(BLOOD2), poly(-30, -20, 30, -20, 40, 60, -40, 60), fill("#e8e0d0"), circle(0, -40, 22),
    fill("#101010"), path("M -24 -46 Q 0 -76 24 -46 L 24 -30 L 18 -44 Q 0 -58 -18 -44 L -24 -30 Z"),
    fill("#101010"), circle(-8, -38, 2.5), circle(8, -38, 2.5), fill(BLOOD, 0.9), rect(-3, -28, 6, 3),
    fill(GOLD, 0.7), rect(-30, 4, 60, 8),
], "日本人形", anim="_in._in._in", third=[fill("#101010", 0.0), circle(0, 0, 1), fill("#000000", 0.5), rect(-10, -40, 20, 4)])
memo = field_object("Mansion", "memoMC", [
    fill("#3a2a1a"), rect(-60, 10, 120, 40), fill(PAPER), poly(-34, -40, 30, -46, 36, 10, -30, 14),
    stroke("#202020", 2, 0.8), path("M -20 -30 L -20 4"), path("M -4 -32 L -4 2"), path("M 12 -34 L 12 0"), NOSTROKE,
], "書き付け", anim="_in._in._in", third=[fill(PAPER, 0.8), poly(-34, -40, 30, -46, 24, -60, -28, -56)])
cloth = field_object("Mansion", "clothMC", [
    fill("#3a2a1a"), rect(-60, -90, 120, 8), rect(-56, -90, 6, 150), rect(50, -90, 6, 150),
    fill("#3a2050"), path("M -46 -82 L 46 -82 L 40 40 L -40 40 Z"), fill(GOLD, 0.5), circle(-14, -40, 8), circle(16, -10, 6),
], "着物", kind="sway")
stage_clip("Mansion", [("dollMC", doll, -170, -20), ("memoMC", memo, 10, -160), ("clothMC", cloth, 180, 10)], extras=[
    fx("memoBreakMC", "BreakFxPaper"), fx("clothBreakMC", "BreakFxCloth"),
])

# Shelter: a steel helmet, a candy tin, a box of bullets.
helm = field_object("Shelter", "helmMC", [
    fill("#4a5040"), path("M -50 10 Q -50 -50 0 -54 Q 50 -50 50 10 Z"), fill("#3a4030"), rect(-58, 6, 116, 10),
    fill("#6a7060", 0.7), ellipse(-30, -40, 30, 14),
], "鉄兜", kind="hop")
candy = field_object("Shelter", "candyMC", [
    fill("#8a2020"), rrect(-36, -50, 72, 90, 8), fill(GOLD, 0.8), rect(-36, -30, 72, 8), rect(-36, 18, 72, 8),
    fill(PAPER), circle(0, -4, 14), fill("#8a2020"), circle(0, -4, 6),
], "ドロップ缶", kind="shake")
bullet = field_object("Shelter", "bulletMC", [
    fill("#4a3a20"), rect(-54, -10, 108, 50), fill(GOLD), rrect(-40, -46, 12, 40, 5), rrect(-20, -50, 12, 44, 5),
    rrect(0, -46, 12, 40, 5), rrect(20, -48, 12, 42, 5), fill("#2a2010"), rect(-54, -10, 108, 6),
], "弾丸", kind="shake")
stage_clip("Shelter", [("helmMC", helm, -170, -10), ("candyMC", candy, 10, -170), ("bulletMC", bullet, 180, 20)], extras=[
    fx("helmBrokeMC", "BreakFxMetal"), fx("bulletBrokeMC", "BreakFxDust"),
])

# Tunnel: a rusted name plate, a bone, a pair of socks.
label = field_object("Tunnel", "labelMC", [
    fill("#5a4030"), rect(-4, -10, 8, 80), fill("#7a6a5a"), rrect(-56, -60, 112, 56, 4),
    fill("#3a2010", 0.8), ellipse(-40, -50, 30, 20), fill("#202020"), rect(-40, -40, 80, 4), rect(-40, -26, 60, 4),
], "銘板", kind="shake")
bone = field_object("Tunnel", "boneMC", [
    *TOUCH_BACKING,
    fill(PAPER), rrect(-40, -8, 80, 16, 8), circle(-42, -10, 10), circle(-42, 8, 10), circle(42, -10, 10), circle(42, 8, 10),
    fill("#b8b0a0", 0.6), rect(-30, 2, 60, 4),
], "骨", kind="hop")
socks = field_object("Tunnel", "socksMC", [
    *TOUCH_BACKING,
    fill("#d8d0c0"), path("M -34 -50 L -14 -50 L -14 20 Q -14 40 -40 40 L -50 40 Q -56 30 -44 24 L -34 20 Z"),
    path("M 14 -46 L 34 -46 L 34 24 Q 34 44 8 44 L -2 44 Q -8 34 4 28 L 14 24 Z"),
    fill(BLOOD2, 0.7), rect(-34, -50, 20, 8), rect(14, -46, 20, 8),
], "靴下", kind="sway")
stage_clip("Tunnel", [("labelMC", label, -170, -30), ("boneMC", bone, 10, -150), ("socksMC", socks, 180, 20)], extras=[
    fx("labelBreakMC", "BreakFxMetal"), fx("boneBreakMC", "BreakFxPaper"),
])

# School: a desk, a shelf, a wall clock; the ghost is the school's own clip.
desk = field_object("School", "deskMC", [
    fill("#6a5036"), rect(-56, -30, 112, 14), fill("#4a3a26"), rect(-50, -16, 8, 70), rect(42, -16, 8, 70), rect(-46, 10, 92, 24),
    stroke("#201810", 1.5, 0.8), path("M -30 -24 L 10 -24"), NOSTROKE,
], "机", kind="shake")
tana = field_object("School", "tanaMC", [
    fill("#5a4630"), rect(-50, -90, 100, 150), fill("#2a2018"), rect(-42, -82, 84, 40), rect(-42, -34, 84, 40), rect(-42, 14, 84, 40),
    fill(PAPER, 0.8), rect(-36, -74, 10, 32), rect(-22, -70, 8, 28), fill("#3a5a3a", 0.8), rect(10, -28, 22, 34),
], "棚", kind="shake")
clock = field_object("School", "clockMC", [
    fill("#5a4630"), path("M -36 -60 L 36 -60 L 36 40 L 0 60 L -36 40 Z"), fill(PAPER), circle(0, -16, 28),
    stroke("#202020", 3), path("M 0 -16 L 0 -36"), path("M 0 -16 L 14 -8"), NOSTROKE, fill(GOLD), circle(0, 40, 6),
], "柱時計", kind="sway")
stage_clip("School", [("deskMC", desk, -170, 0), ("tanaMC", tana, 10, -170), ("clockMC", clock, 180, -20)], extras=[
    fx("deskBreakMC", "BreakFxWood"), fx("tanaBreakMC", "BreakFxWood"),
    {"symbol": "SchoolGhost", "name": "ghostMC", "x": -60, "y": -260, "visible": False},
])

# Mountain: fallen leaves, an abandoned bicycle, forget-me-nots; the crow and the jizō.
leaf = field_object("Mountain", "leafMC", [
    fill("#6a3020"), path("M -50 30 Q -30 -20 0 -30 Q 30 -20 50 30 Z"), fill("#8a4a20"), ellipse(-40, -10, 30, 16),
    ellipse(0, -20, 34, 18), ellipse(10, 6, 30, 14), fill("#4a2a10"), ellipse(-20, 10, 30, 14),
], "落ち葉", kind="hop")
bike = field_object("Mountain", "bikeMC", [
    stroke("#606070", 4), circle(-40, 20, 26), circle(40, 20, 26), path("M -40 20 L -6 -20 L 30 -20 L 40 20"), path("M -6 -20 L 6 20 L -40 20"),
    path("M 30 -20 L 26 -36 L 40 -36"), NOSTROKE, fill("#3a3030"), rect(-16, -28, 22, 6),
], "自転車", kind="shake")
wasurena = field_object("Mountain", "wasurenaMC", [
    fill("#2a4030"), path("M -40 40 L -30 -10 L -20 40 Z"), path("M -6 40 L 0 -20 L 8 40 Z"), path("M 24 40 L 32 -6 L 40 40 Z"),
    fill("#7090d0"), circle(-30, -14, 8), circle(0, -26, 9), circle(32, -10, 8), circle(-14, -2, 6), circle(16, -20, 6),
    fill(GOLD), circle(-30, -14, 2), circle(0, -26, 2), circle(32, -10, 2),
], "勿忘草", kind="sway")
SYMS_STAGE["MountainCrow"] = clip([{"layer": "c", "keyframes": [
    {"frame": 1, "shape": [fill("#050505"), path("M -64 0 Q -24 -40 0 -8 Q 24 -40 64 0 Q 22 -16 0 8 Q -22 -16 -64 0 Z"), circle(0, -2, 7), fill("#1a1210"), poly(6, -4, 16, 0, 6, 2)], "name": "c", "x": -400, "y": -40, "tween": True},
    {"frame": 80, "x": 0, "y": 0, "tween": True},
    {"frame": 120, "x": 420, "y": -60}]}], frames=120)
kaiki_clip("MountainZizou", [
    fill("#3a3834"), rrect(-42, 56, 84, 16, 4),
    fill("#6e6a64"), path("M -30 60 Q -38 0 -24 -22 L 24 -22 Q 38 0 30 60 Z"),
    fill("#7a766e"), circle(0, -44, 24),
    fill(BLOOD2), path("M -28 -22 Q 0 -10 28 -22 L 22 12 Q 0 22 -22 12 Z"),
    fill("#5a5650"), path("M -8 14 L 0 -2 L 8 14 L 4 34 L -4 34 Z"),
    fill("#4a6a3a", 0.7), ellipse(-30, 40, 16, 10), ellipse(-10, -66, 14, 6),
    fill("#1a1a1a"), ellipse(-12, -46, 8, 4), ellipse(4, -46, 8, 4),
    stroke("#3a3834", 1.5, 0.8), path("M 8 -60 L 14 -48 L 10 -40"), NOSTROKE,
], backing=(-44, -72, 88, 146))
stage_clip("Mountain", [("leafMC", leaf, -170, 20), ("bikeMC", bike, 10, -150), ("wasurenaMC", wasurena, 180, 30)], extras=[
    {"symbol": "MountainCrow", "name": "crowMC", "x": 0, "y": -300, "visible": False},
    {"symbol": "MountainZizou", "name": "zizouMC", "x": -230, "y": -250},
])

# Execution ground: a seed in the earth, iron shackles, a stained stone; the white flower.
seed = field_object("Execution", "seedMC", [
    fill("#2a2018"), ellipse(-50, 10, 100, 36), fill("#6a5a30"), ellipse(-10, 4, 20, 14), fill("#3a5a30"), path("M 0 6 Q -6 -20 4 -34 Q 8 -16 2 6 Z"),
], "種", kind="hop")
iron = field_object("Execution", "ironMC", [
    *TOUCH_BACKING,
    stroke("#707080", 5), circle(-26, 0, 18), circle(26, 0, 18), path("M -8 0 L 8 0"), NOSTROKE, fill("#3a2010", 0.7), ellipse(-40, 10, 20, 10),
], "鉄枷", anim="_in._in._in", third=[stroke("#9090a0", 3), path("M -40 -30 L -20 -18"), path("M 40 -30 L 20 -18"), NOSTROKE])
stone = field_object("Execution", "stoneMC", [
    fill("#4a4440"), path("M -50 30 Q -56 -20 -20 -40 Q 30 -50 50 -10 Q 60 30 40 36 Z"), fill(BLOOD2, 0.8), ellipse(-20, -20, 40, 20),
    ellipse(10, 0, 20, 12),
], "血の石", anim="_in._in._in", third=[fill(BLOOD, 0.6), path("M -10 -10 Q 0 10 -4 30 Q 6 10 4 -10 Z")])
SYMS_STAGE["ExecutionFlower"] = clip([{"layer": "f", "keyframes": [
    {"frame": 1, "shape": [fill("#3a5a30"), rect(-2, -40, 4, 40), fill("#f0f0e8"), circle(-8, -44, 7), circle(8, -44, 7), circle(0, -52, 7), circle(0, -36, 7),
                           fill(GOLD), circle(0, -44, 4)], "name": "f", "scale": 0.1, "tween": True},
    {"frame": 20, "scale": 1}]}], frames=20)
stage_clip("Execution", [("seedMC", seed, -170, 40), ("ironMC", iron, 10, -150), ("stoneMC", stone, 180, 20)], extras=[
    fx("ironBreakMC", "BreakFxMetal"), fx("stoneBreakMC", "BreakFxBlood"),
    {"symbol": "ExecutionFlower", "name": "_flower", "x": -170, "y": 40, "visible": False},
])

# Cemetery: a torn umbrella, a photograph, a pottery vase; the woman in red.
umbrella = field_object("Cemetary", "umbrellaMC", [
    fill("#3a3a50"), path("M -60 0 Q -50 -60 0 -64 Q 50 -60 60 0 Q 40 -10 30 0 Q 15 -10 0 0 Q -15 -10 -30 0 Q -40 -10 -60 0 Z"),
    fill("#5a4630"), rect(-2, -64, 4, 100), path("M -2 36 Q -2 48 -14 46"),
], "破れ傘", kind="sway")
photo = field_object("Cemetary", "photoMC", [
    fill("#2a2018"), rect(-36, -50, 72, 90), fill("#b8b0a0"), rect(-28, -42, 56, 74), fill("#404040"), circle(0, -16, 12),
    path("M -18 24 Q 0 -2 18 24 Z"), fill(BLOOD2, 0.5), poly(-28, -42, -10, -42, -28, -20),
], "遺影", kind="shake")
pottary = field_object("Cemetary", "pottaryMC", [
    fill("#6a5a4a"), path("M -20 -50 L 20 -50 L 16 -40 Q 40 -10 30 30 L -30 30 Q -40 -10 -16 -40 Z"), fill("#4a3a2a"), rect(-22, -54, 44, 6),
    fill("#3a5a30"), path("M -4 -50 Q -20 -80 -10 -90 Q 0 -70 0 -50 Z"),
], "花瓶", anim="_in._in._in", third=[fill("#8a7a6a", 0.8), poly(-30, 10, -20, 0, -16, 14)])
kaiki_clip("CemetaryRedWoman", [
    fill("#8a1420", 0.92), path("M -18 -44 Q -30 10 -40 84 Q 0 92 40 84 Q 30 10 18 -44 Z"),
    fill("#6b1020", 0.95), path("M -18 -40 Q -44 -20 -48 30 L -30 34 Q -28 0 -16 -20 Z"), path("M 18 -40 Q 44 -20 48 30 L 30 34 Q 28 0 16 -20 Z"),
    fill("#1a0408"), rect(-28, 0, 56, 8),
    fill("#d8d0c0", 0.9), circle(0, -58, 15), ellipse(-46, 26, 12, 10), ellipse(34, 26, 12, 10),
    fill("#050505"), path("M -20 -60 Q -18 -82 0 -80 Q 18 -82 20 -60 L 24 -4 L 14 -8 L 8 -54 L 2 -30 L -4 -54 L -12 -10 L -24 -4 Z"),
    fill("#f0f0f0"), circle(3, -50, 1.6),
], backing=(-50, -84, 100, 172))
stage_clip("Cemetary", [("umbrellaMC", umbrella, -170, 0), ("photoMC", photo, 10, -160), ("pottaryMC", pottary, 180, 20)], extras=[
    fx("umbrellaBreakMC", "BreakFxCloth"), fx("pottaryBreakMC", "BreakFxDust"),
    {"symbol": "CemetaryRedWoman", "name": "redWoman", "x": 220, "y": -270},
])

# Shrine: a guardian dog, a bell with its rope, a rock; the girl's ghost.
INU_BODY = [
    fill("#5a5650"), rect(-44, 30, 88, 20), fill("#6a6660"), path("M -30 30 L -34 -20 Q -30 -56 0 -60 Q 30 -56 34 -20 L 30 30 Z"),
    fill("#4a4640"), circle(-14, -34, 8), circle(14, -34, 8), fill("#202020"), circle(-14, -34, 3), circle(14, -34, 3),
    fill("#3a3630"), path("M -16 -14 Q 0 -4 16 -14"),
]


def shrine_dog(inst, draw, label, frames=10):
    """The dog: its `_in` is both the tap animation and the damage frames (a shake that cracks it further frame by frame)."""
    base = "Shrine_%s_Body" % inst
    SYMS_STAGE[base] = shape(TOUCH_BACKING + draw) # the rope alone is too thin to aim at
    SYMS_STAGE[base + "Clip"] = clip([{"symbol": base, "name": "b"}])
    body_kf, crack_kf = [], []
    for k in range(1, frames + 1):
        d = (k - 1) / (frames - 1)
        body_kf.append({"frame": k, "symbol": base + "Clip", "name": "_in", "x": [0, -5, 5, -3, 3][k % 5] if k > 1 else 0,
                        "rotation": round(-4 * d, 2), "y": round(5 * d, 2)})
        if k == 1:
            crack_kf.append({"frame": 1, "empty": True})
        else:
            n = (k - 1) // 2 + 1
            cr = [stroke("#050305", 2.5, 0.9)]
            for c in range(n):
                x0 = -24 + c * 12
                cr.append(path("M %d %d L %d %d L %d %d" % (x0, -50 + c * 8, x0 + 10, -20 + c * 6, x0 - 4, 18 + c * 4)))
            cr += [NOSTROKE, fill("#202020", 0.15 + 0.06 * k), ellipse(-30, 34, 60, 12)]
            crack_kf.append({"frame": k, "shape": cr})
    inn = "Shrine_%s_In" % inst
    SYMS_STAGE[inn] = clip([{"layer": "body", "keyframes": body_kf}, {"layer": "crack", "keyframes": crack_kf}], frames=frames)
    SYMS_STAGE["Shrine_%s" % inst] = clip([
        {"symbol": inn, "name": "_in"},
        {"x": -70, "y": 58, "text": text(140, 24, label, 15, "#a89c88", "_明朝")},
    ])
    return "Shrine_%s" % inst


def shrine_bell(inst, draw, label):
    """The bell: a one-frame `_in` around the swing `_in._in` that a tap plays; no damage frames."""
    base = "Shrine_%s_Body" % inst
    SYMS_STAGE[base] = shape(TOUCH_BACKING + draw) # the rope alone is too thin to aim at
    SYMS_STAGE[base + "Clip"] = clip([{"symbol": base, "name": "b"}])
    swing = "Shrine_%s_Swing" % inst
    SYMS_STAGE[swing] = clip([{"layer": "s", "keyframes": [
        {"frame": 1, "symbol": base + "Clip", "name": "_in", "tween": True},
        {"frame": 4, "rotation": 9, "tween": True}, {"frame": 8, "rotation": -7, "tween": True},
        {"frame": 12, "rotation": 4, "tween": True}, {"frame": 16, "rotation": 0}]}], frames=16)
    inn = "Shrine_%s_In" % inst
    SYMS_STAGE[inn] = clip([{"symbol": swing, "name": "_in"}])
    SYMS_STAGE["Shrine_%s" % inst] = clip([
        {"symbol": inn, "name": "_in"},
        {"x": -70, "y": 58, "text": text(140, 24, label, 15, "#a89c88", "_明朝")},
    ])
    return "Shrine_%s" % inst


inu = shrine_dog("inuMC", INU_BODY, "狛犬")
bell = shrine_bell("bellMC", [
    fill("#a08040"), path("M -26 -20 Q -26 -54 0 -56 Q 26 -54 26 -20 L 32 10 L -32 10 Z"), fill("#6a5020"), rect(-32, 6, 64, 6),
    fill(BLOOD2), rect(-4, 12, 8, 70), fill(PAPER), rect(-6, 80, 12, 10),
], "鈴")
rock = field_object("Shrine", "rockMC", [
    fill("#4a4440"), path("M -56 36 Q -60 -14 -24 -36 Q 20 -50 50 -16 Q 64 20 48 36 Z"), stroke(PAPER, 3, 0.8), path("M -50 -4 Q 0 -20 54 -8"),
    NOSTROKE, fill(PAPER), poly(-14, -12, -6, -12, -10, 6), poly(10, -14, 18, -14, 14, 4),
], "要石", kind="shake")
SYMS_STAGE["ShrineBellBroke"] = clip([{"layer": "b", "keyframes": [
    {"frame": 1, "shape": [fill("#a08040"), path("M -26 -20 Q -26 -54 0 -56 Q 26 -54 26 -20 L 32 10 L -32 10 Z")], "name": "b", "tween": True},
    {"frame": 16, "y": 90, "rotation": 40, "alpha": 0}]}], frames=16)
kaiki_clip("ShrineGhost", [
    fill("#d8d0c8", 0.8), path("M -16 -36 Q -30 20 -30 62 L 30 62 Q 30 20 16 -36 Z"),
    fill("#8a1420", 0.85), rect(-24, 0, 48, 10), path("M -16 -36 L 0 -10 L 16 -36 L 10 -36 L 0 -20 L -10 -36 Z"),
    fill("#e8e0d8", 0.95), circle(0, -52, 15),
    fill("#050505"), path("M -18 -48 Q -20 -72 0 -72 Q 20 -72 18 -48 L 18 -40 L 12 -40 L 12 -54 L -12 -54 L -12 -40 L -18 -40 Z"),
    fill("#050505"), circle(-6, -46, 2), circle(6, -46, 2),
    fill("#d8d0c8", 0.9), circle(-24, 24, 6),
    fill("#c83040"), circle(-30, 40, 13), stroke(GOLD, 1.5, 0.9), path("M -42 36 Q -30 46 -18 36"), path("M -36 28 L -24 52"), NOSTROKE,
], backing=(-46, -76, 92, 142))
stage_clip("Shrine", [("inuMC", inu, -170, 10), ("bellMC", bell, 10, -170), ("rockMC", rock, 180, 30)], extras=[
    fx("inu_tapMC1", "BreakFxDust", False), fx("inu_tapMC2", "BreakFxDust", False), fx("bell_brokeMC", "ShrineBellBroke", False),
    {"symbol": "ShrineGhost", "name": "ghost", "x": 230, "y": -250},
])


def write(name, syms, comment):
    out = {"format": 1, "symbols": syms}
    p = os.path.join("assets", "art", name)
    with open(p, "w", encoding="utf-8") as f:
        f.write("// " + comment + "\n")
        f.write("// Written by tools/placeholder_art/location_art.py; change the shapes there.\n")
        f.write(json.dumps(out, ensure_ascii=False, indent=None, separators=(", ", ": ")).replace('}, "', '},\n  "'))
        f.write("\n")


write("location.json", SYMS_LOC, "Placeholder art of the location scene: the field's marker and shadow mask, darkness, fog, hourglass, balloon, overlay and mask.")
write("stages.json", SYMS_STAGE, "Placeholder art of the ten stages: three field objects each, with damage frames, tap animations, effects and phenomenon clips.")
