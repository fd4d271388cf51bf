#!/usr/bin/env python3
"""Builds the baby: part pictures for the atlas and the skeleton JSON.

    make_baby.py parts OUTDIR      draws every part (OUTDIR/<region>.svg and .png) and lists the
                                   PNGs in OUTDIR/parts.txt for atlas-pack
    make_baby.py skeleton OUT.json writes the skeleton (bones, slots, skin, animations)
    make_baby.py names             prints the slot and animation names (a check for humans)

The asset pipeline runs it from assets/baby/assets.cmake.
"""

import json
import os
import sys
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from baby_anims import animations  # noqa: E402
from pnassets.baby_body import body_parts  # noqa: E402
from pnassets.baby_clothes import clothes_parts  # noqa: E402
from baby_rig import BONE_POS, BONES, FAMILIES, SPINE_VERSION, _num, attachment_json, slot_table  # noqa: E402

# Names the game plays and sets; the build fails if one goes missing.
ANIMATIONS = ["idle_Normal_without_breathing", "idle_Normal", "idle_Happy", "idle_Happy_without_breathing",
              "idle_Happy_Left_up_Right", "idle_sad", "idle_sad_without_breathing", "idle_cry", "idle_Eating",
              "idle_Hair_dryer", "idle_Clapping_without_breathing"]
SLOTS = {"diaper_2": ["diaper_2", "0"], "diaper_3": ["diaper_3"], "diaper_4": ["diaper_4"], "diaper_5": ["diaper_5"],
         "oil": ["oil"], "Food_Cloth": ["Food_Cloth"], "Food_eat": ["Food_eat"], "Body": [], "Left_leg_1": [],
         "Left_leg_2": [], "Right_leg_1": [], "Right_leg_2": []}
for fam, n in FAMILIES.items():
    for i in range(1, n + 1):
        SLOTS["%s_%d" % (fam, i)] = ["%s_%d" % (fam, i)]


def all_parts():
    parts = body_parts() + clothes_parts()
    names = [p.name for p in parts]
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        raise SystemExit("make_baby: parts drawn twice: %s" % ", ".join(sorted(dup)))
    return {p.name: p for p in parts}


def skeleton():
    parts = all_parts()
    bones = []
    for name, parent, pos in BONES:
        b = {"name": name}
        if parent:
            b["parent"] = parent
            px, py = BONE_POS[parent]
            x, y = pos[0] - px, pos[1] - py
        else:
            x, y = pos
        if x:
            b["x"] = _num(x)
        if y:
            b["y"] = _num(y)
        bones.append(b)
    slots, skin = [], {}
    for name, bone, atts, setup in slot_table():
        s = {"name": name, "bone": bone}
        if setup:
            s["attachment"] = setup
        slots.append(s)
        entry = {}
        for att, region, mirrored in atts:
            if region is None:
                # Shows nothing: the standard outfit's diaper_2 step lands here.
                entry[att] = {"type": "point"}
                continue
            if region not in parts:
                raise SystemExit("make_baby: slot %s needs part %s" % (name, region))
            a = attachment_json(parts[region], bone, mirrored)
            if region != att:
                a = dict({"path": region}, **a)
            entry[att] = a
        skin[name] = entry
    anims = {a.name: a.json() for a in animations()}
    data = {
        "skeleton": {"spine": SPINE_VERSION, "x": -270, "y": -80, "width": 540, "height": 990, "images": "./parts/"},
        "bones": bones,
        "slots": slots,
        "skins": [{"name": "default", "attachments": skin}],
        "animations": anims,
    }
    check(data)
    return data


def check(data):
    slot_names = {s["name"] for s in data["slots"]}
    skin = data["skins"][0]["attachments"]
    missing = [a for a in ANIMATIONS if a not in data["animations"]]
    for slot, atts in SLOTS.items():
        if slot not in slot_names:
            missing.append("slot " + slot)
        for a in atts:
            if a not in skin.get(slot, {}):
                missing.append("attachment %s/%s" % (slot, a))
    if missing:
        raise SystemExit("make_baby: missing " + ", ".join(missing))


def build_parts(out_dir):
    from pnassets import svg2png

    os.makedirs(out_dir, exist_ok=True)
    parts = all_parts()

    def one(part):
        svg = part.svg()
        path = os.path.join(out_dir, part.name + ".svg")
        with open(path, "w", encoding="utf-8") as f:
            f.write(svg)
        png = os.path.join(out_dir, part.name + ".png")
        svg2png.render(svg, png, where="make_baby (%s)" % part.name)
        return png

    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        pngs = list(pool.map(one, parts.values()))
    with open(os.path.join(out_dir, "parts.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(sorted(pngs)) + "\n")


def main(argv):
    if len(argv) == 3 and argv[1] == "parts":
        build_parts(argv[2])
        return 0
    if len(argv) == 3 and argv[1] == "skeleton":
        text = json.dumps(skeleton(), indent=1)
        tmp = argv[2] + ".part"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text + "\n")
        os.replace(tmp, argv[2])
        return 0
    if len(argv) == 2 and argv[1] == "names":
        data = skeleton()
        print("animations:", ", ".join(data["animations"]))
        print("slots:", ", ".join(s["name"] for s in data["slots"]))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
