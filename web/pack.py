#!/usr/bin/env python3
"""Packs the built assets for the page: one download for each part of the game.

The pack of a file is the folder of assets/ that makes it (the asset build's owners list):
  shell   the loading, main and level screens, the mini-game selection, the fonts and the icon:
          all the first frame needs
  shell-sounds  their sounds and music, fetched first once the first frame shows
  common  what every activity shares: the kit's tools and praise, the baby, the particles
  NAME    one pack for each activity and mini-game folder
Pictures are palette-quantised with Debian's pngquant (kept as they were where that does not make
them smaller or cannot hold the quality). Writes OUT/index.json (the packs with their files, and
the packs each scene needs) and OUT/<pack>.<hash>.pack; with --split, DIR/<pack>/ holds each
pack's files (for the tests that play a scene with only its packs).
"""
import argparse
import hashlib
import json
import multiprocessing
import os
import shutil
import subprocess
import sys

SHELL = {"shell", "fonts", "icon"}
COMMON = {"kit", "baby", "particles"}
# The scenes (class names of their layers) and the folders of their own pictures and sounds.
SCENES = {
    "LoadingScreen": [], "MainScreen": [], "LevelScreen": [], "MiniLevelScreen": [],
    "DaycareView": ["daycare"], "EatingView": ["feeding"], "BathView": ["bath"],
    "DoctorView": ["doctor"], "SleepingView": ["sleeping"], "DressupView": ["dressup"],
    "BabyPlay_View": ["toys"], "MemoryMatchView": ["memory_match"], "PikabooView": ["peekaboo"],
    "BaloonPopView": ["balloon_pop"],
}
# Needed before the first frame whoever makes them: the pictures' sizes, and the file the game
# looks for to know it has found the assets.
# The two sounds the launch preloads (app/app.cpp) come too, so that no launch asks for a file that
# is not there yet.
# The sounds' lengths time the praise lines, one after the other, from the first one on.
# The level screens' star burst at a tap, held from their build, comes too.
SHELL_FILES = {"picture-sizes.txt", "sound-lengths.txt", "baby.json",  # baby.json: the mark of a build
               "ovan_running.mp3", "blendr_running.wav", "Inner_level.plist", "particle_star.png"}
# The order the packs download in the background once the first frame shows: the level screen's.
ORDER = ["shell-sounds", "common", "daycare", "feeding", "bath", "doctor", "sleeping", "memory_match", "peekaboo",
         "balloon_pop", "dressup", "toys"]


# Pictures one folder makes that other scenes show too (tests/web/pack_split_test.py finds them);
# everything a "shared" generator makes goes with them.
SHARED_FILES = {"ScorePanel.png", "Daycare_Use_Tool6.png", "panel_tool6.png"}


def pack_of(name, owner):
    if name in SHELL_FILES:
        return "shell"
    if name in SHARED_FILES or "shared" in os.path.basename(owner):
        return "common"
    top = owner.split("/")[0] if owner and not owner.startswith("..") else ""
    if top in SHELL or not top:
        # The shell's sounds come right after the first frame (the music starts on the main screen).
        return "shell-sounds" if name.endswith((".mp3", ".wav")) else "shell"
    if top in COMMON:
        return "common"
    return top


def quantise(job):
    src, cache = job
    data = open(src, "rb").read()
    key = hashlib.sha256(data).hexdigest()[:24]
    out = os.path.join(cache, key + ".png")
    if not os.path.exists(out):
        tmp = out + ".tmp%d" % os.getpid()
        r = subprocess.run(["pngquant", "--quality=70-95", "--speed", "3", "--skip-if-larger", "--strip",
                            "--force", "--output", tmp, "--", src], capture_output=True)
        if r.returncode == 0 and os.path.exists(tmp) and os.path.getsize(tmp) < len(data):
            os.replace(tmp, out)
        else:  # 98: not smaller, 99: the quality cannot be held; keep the picture as it is
            if os.path.exists(tmp):
                os.remove(tmp)
            with open(out + ".tmp", "wb") as f:
                f.write(data)
            os.replace(out + ".tmp", out)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--owners", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--split")
    ap.add_argument("--cache", required=True)
    ap.add_argument("--no-quantise", action="store_true")
    a = ap.parse_args()

    owners = {}
    for line in open(a.owners, encoding="utf-8"):
        if "\t" in line:
            name, owner = line.rstrip("\n").split("\t", 1)
            owners[name] = owner
    names = sorted(n for n in os.listdir(a.assets) if os.path.isfile(os.path.join(a.assets, n)))
    os.makedirs(a.cache, exist_ok=True)
    pngs = [n for n in names if n.endswith(".png")]
    quantised = {}
    if not a.no_quantise and shutil.which("pngquant"):
        with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
            for n, out in zip(pngs, pool.map(quantise, [(os.path.join(a.assets, n), a.cache) for n in pngs])):
                quantised[n] = out

    packs = {}
    for n in names:
        packs.setdefault(pack_of(n, owners.get(n, "")), []).append(n)

    shutil.rmtree(a.out, ignore_errors=True)
    os.makedirs(a.out)
    if a.split:
        shutil.rmtree(a.split, ignore_errors=True)
    index = {"packs": {}, "scenes": {}, "first": ["shell"],
             "background": [p for p in ORDER if p in packs] + sorted(p for p in packs if p not in ORDER + ["shell"])}
    before = after = 0
    for p, files in sorted(packs.items()):
        blob = bytearray()
        entries = []
        for n in files:
            src = quantised.get(n, os.path.join(a.assets, n))
            data = open(src, "rb").read()
            before += os.path.getsize(os.path.join(a.assets, n))
            after += len(data)
            entries.append([n, len(blob), len(data)])
            blob += data
            if a.split:
                os.makedirs(os.path.join(a.split, p), exist_ok=True)
                with open(os.path.join(a.split, p, n), "wb") as f:
                    f.write(data)
        digest = hashlib.sha256(blob).hexdigest()[:12]
        file = "%s.%s.pack" % (p, digest)
        with open(os.path.join(a.out, file), "wb") as f:
            f.write(blob)
        index["packs"][p] = {"file": file, "size": len(blob), "files": entries}
    for scene, own in SCENES.items():
        need = ["shell"] + (["common"] if own else []) + [p for p in own if p in packs]
        index["scenes"][scene] = need
    with open(os.path.join(a.out, "index.json"), "w") as f:
        json.dump(index, f, separators=(",", ":"))
    sizes = ", ".join("%s %.2f MB" % (p, v["size"] / 1e6) for p, v in sorted(index["packs"].items()))
    print("packs: %s; pictures and sounds %.2f MB as built, %.2f MB packed" % (sizes, before / 1e6, after / 1e6))


if __name__ == "__main__":
    sys.exit(main())
