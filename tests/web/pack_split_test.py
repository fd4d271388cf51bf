#!/usr/bin/python3
"""Each scene played with only the packs the page gives it: the desktop build's scene tests run with
an asset directory that holds just those packs' files (and the next activity's, where a test goes
on through the next button), with strict assets, so a file the scene asks for in another pack fails
the test. What the page shows a child is then never a placeholder.

  tests/web/pack_split_test.py --build build --packs build-web/site/packs/index.json --split build-web/pack-dirs
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

# Each scene, the tests that play it, and the scene its next button leads to.
SCENES = [
    ("DaycareView", "Daycare*", "EatingView"), ("EatingView", "Feeding*", "BathView"),
    ("BathView", "Bath*", "DoctorView"), ("DoctorView", "Doctor*", "SleepingView"),
    ("SleepingView", "Sleeping*:Bedtime*", "DressupView"), ("DressupView", "Dressup*", "BabyPlay_View"),
    ("BabyPlay_View", "Toys*", "MiniLevelScreen"), ("MemoryMatchView", "MemoryMatch*", "MiniLevelScreen"),
    ("PikabooView", "Peekaboo*", "MiniLevelScreen"), ("BaloonPopView", "Balloon*", "MiniLevelScreen"),
    ("MainScreen", "ShellLaunch*:MainScreenPokes*", "LevelScreen"),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--packs", required=True)
    ap.add_argument("--split", required=True)
    ap.add_argument("-j", type=int, default=4)
    a = ap.parse_args()
    index = json.load(open(a.packs))
    tests = os.path.join(a.build, "tests", "pn_tests")
    failed = []
    work = tempfile.mkdtemp(prefix="pn-packs-")
    procs = []
    for scene, pattern, after in SCENES:
        packs = sorted(set(index["scenes"][scene]) | set(index["scenes"][after]))
        d = os.path.join(work, scene)
        os.makedirs(d)
        for p in packs:
            src = os.path.join(a.split, p)
            for f in os.listdir(src):
                os.symlink(os.path.abspath(os.path.join(src, f)), os.path.join(d, f))
        env = dict(os.environ, PN_STRICT_ASSETS="1", PN_DRIVER_ASSETS=d)
        procs.append((scene, packs, subprocess.Popen([tests, "--gtest_filter=" + pattern, "--gtest_brief=1"], env=env,
                                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)))
        while len([p for p in procs if p[2].poll() is None]) >= a.j:
            procs[0][2].wait(timeout=600) if procs[0][2].poll() is None else None
            break
    for scene, packs, p in procs:
        out, _ = p.communicate(timeout=900)
        ok = p.returncode == 0
        print(("ok   " if ok else "FAIL ") + "%s with the packs %s" % (scene, ", ".join(packs)), flush=True)
        if not ok:
            failed.append(scene)
            print("\n".join(l for l in out.splitlines() if "missing" in l or "FAILED" in l)[:4000])
    shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (len(SCENES) - len(failed), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
