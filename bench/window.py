"""Frames as a child sees them: every walkthrough, and every route through the loading screen, played
in a real window at the window's own pace (needs a display: run it under xvfb-run).

    xvfb-run -a -s '-screen 0 720x1280x24' /usr/bin/python3 bench/window.py --build build [--json out.json]

1. The walkthrough tests run once with PN_SAVE_SCRIPTS, which keeps each test's driver script (of a
   test that plays longer and longer parts of one script, the longest part), without its `dump` and
   `shot` lines (the test's probes: each writes a file between two frames).
2. One window process plays them all one after the other, then the routes of
   bench/online_routes.txt online and again offline, with --frame-times: a script played in a
   window runs at 60 frames a second, and each frame's line carries its update, draw and present
   and the time since the frame before was shown.
3. One headless process plays the same with every frame drawn (--draw-every-frame), for the
   figures beside them.
Prints per scene (the running scene's class), leaving out the two frames of each of the
benchmark's own `scene` jumps (counted apart): frames, median and 99th percentile of a frame's
main-thread time (update + draw + present), the number of gaps between presents over 33 ms and the
longest, the headless median and p99, and each process's peak resident memory (ru_maxrss). --binary
plays another build of the game (say, an older one) with the same scripts and assets.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
from walkthroughs import host_lines, percentile, read_script, save_scripts  # noqa: E402

ROUTES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "online_routes.txt")
GAP_MS = 33.0


def longest_of_each_test(scripts):
    """Of Suite.Test.txt, Suite.Test-2.txt, ... (one test's runs) the one that plays longest."""
    groups = {}
    for path in scripts:
        key = re.sub(r"-\d+$", "", os.path.basename(path)[:-4])
        groups.setdefault(key, []).append(path)
    return [max(paths, key=os.path.getsize) for _, paths in sorted(groups.items())]


def chained(scripts):
    """One script that plays every walkthrough from its own start (a scene jump or the main screen),
    then the routes online and offline."""
    parts = []
    for path in scripts:
        text, args = read_script(path)
        lines, rest = host_lines(args)
        if "--window" in rest:
            continue
        # The tests' own probes go: a `dump` or `shot` writes a file (and waits for the disk)
        # between two frames, which no child's play does.
        text = "\n".join(l for l in text.splitlines() if l.split()[:1] not in (["dump"], ["shot"]))
        first = next((l for l in text.splitlines() if l.strip() and not l.startswith("#")), "")
        if not first.startswith("scene "):
            lines.append("scene MainScreen")
        parts.append("\n".join(["host online 0"] + lines + [text]))
    with open(ROUTES) as f:
        routes = f.read()
    # The routes start at launch: the loading screen, then the main screen.
    for online in ("1", "0"):
        parts.append("scene LoadingScreen\n" + routes.replace("host online 1", "host online " + online))
    return "\n".join(parts)


def jump_frames(script):
    """The frames that a `scene` jump of the script runs (frame numbers as --frame-times counts
    them): a jump builds its scene and shows it at once, which a child's play never does."""
    n, out = 0, set()
    for line in script.splitlines():
        w = line.split("#", 1)[0].split()
        if not w:
            continue
        if w[0] == "wait":
            n += round(float(w[1]) * 60)
        elif w[0] == "frames":
            n += int(w[1])
        elif w[0] in ("down", "move", "up", "key", "scene"):
            n += 1
            if w[0] == "scene":
                out.update((n, n + 1))
        elif w[0] == "tap":
            n += 2
        elif w[0] == "drag":
            n += max(1, round(float(w[5]) * 60)) + 2
    return out


def play(binary, assets, script, work, headless, env):
    """Plays the script; returns (exit code, peak RSS in KiB, the frames' lines)."""
    path = os.path.join(work, "script.txt")
    with open(path, "w") as f:
        f.write(script)
    frames = os.path.join(work, "frames.jsonl")
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    cmd = [binary, "--script", path, "--data-dir", data, "--assets", assets, "--frame-times", frames]
    if headless:
        cmd += ["--headless", "--draw-every-frame"]
    p = subprocess.Popen(cmd, cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    lines = []
    if os.path.exists(frames):
        with open(frames) as f:
            lines = [json.loads(l) for l in f if l.strip()]
    return os.waitstatus_to_exitcode(status), usage.ru_maxrss, lines


def by_scene(frames, jumps):
    out = {}
    for j in frames:
        if j["f"] in jumps:
            continue
        s = out.setdefault(j["scene"], {"cost": [], "gaps": []})
        s["cost"].append(j["update_ms"] + j["draw_ms"] + j.get("present_ms", 0))
        if "gap_ms" in j:
            s["gaps"].append(j["gap_ms"])
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build", help="the build whose tests and assets are used")
    ap.add_argument("--binary", help="the game to play (default: the build's)")
    ap.add_argument("--json", help="write every figure to this file")
    ap.add_argument("--no-headless", action="store_true", help="skip the headless play")
    a = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        print("window.py needs a display (run it under xvfb-run)", file=sys.stderr)
        return 2

    build = os.path.abspath(a.build)
    binary = os.path.abspath(a.binary or os.path.join(build, "pebblenest"))
    assets = os.path.join(build, "assets")
    base = {k: v for k, v in os.environ.items() if k != "SDL_VIDEODRIVER"}
    # No sound card under Xvfb: SDL's dummy driver takes the sound, which is decoded and mixed as on
    # a machine with one.
    window_env = dict(base, SDL_AUDIODRIVER="dummy")
    headless_env = dict(base, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    work = tempfile.mkdtemp(prefix="pn-window-")
    # A window of its first size (640 x 1136 on a 720 x 1280 screen), whatever another run left.
    window_env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    try:
        scripts_dir = os.path.join(work, "scripts")
        os.makedirs(scripts_dir)
        save_scripts(build, scripts_dir, dict(headless_env, PN_ASSET_DIR=assets))
        scripts = longest_of_each_test([os.path.join(scripts_dir, n) for n in os.listdir(scripts_dir)])
        script = chained(scripts)
        play_dir = os.path.join(work, "play")
        os.makedirs(play_dir)
        failures = []
        code, window_peak, window_frames = play(binary, assets, script, play_dir, False, window_env)
        if code != 0:
            failures.append("the window exited %d" % code)
        headless_peak, headless_frames = 0, []
        if not a.no_headless:
            code, headless_peak, headless_frames = play(binary, assets, script, play_dir, True, headless_env)
            if code != 0:
                failures.append("the headless run exited %d" % code)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    jumps = jump_frames(script)
    win, head = by_scene(window_frames, jumps), by_scene(headless_frames, jumps)
    rows = []
    for scene in sorted(win):
        w, h = win[scene], head.get(scene, {"cost": []})
        rows.append({"scene": scene, "frames": len(w["cost"]), "median_ms": statistics.median(w["cost"]),
                     "p99_ms": percentile(w["cost"], 99),
                     "gaps_over_33ms": sum(1 for g in w["gaps"] if g > GAP_MS),
                     "longest_gap_ms": max(w["gaps"], default=0),
                     "headless_median_ms": statistics.median(h["cost"]) if h["cost"] else None,
                     "headless_p99_ms": percentile(h["cost"], 99) if h["cost"] else None})
    gaps = [j["gap_ms"] for j in window_frames if "gap_ms" in j and j["f"] not in jumps]
    jump_gaps = [j["gap_ms"] for j in window_frames if "gap_ms" in j and j["f"] in jumps]
    print("cores: %d, window frames: %d" % (os.cpu_count(), len(window_frames)))
    print("| scene | frames | median (ms) | p99 (ms) | gaps over 33 ms | longest gap (ms) | headless median, p99 (ms) |")
    print("|---|---|---|---|---|---|---|")
    for r in rows:
        hl = ("%.2f, %.2f" % (r["headless_median_ms"], r["headless_p99_ms"])
              if r["headless_median_ms"] is not None else "-")
        print("| %s | %d | %.2f | %.2f | %d | %.1f | %s |" % (r["scene"], r["frames"], r["median_ms"], r["p99_ms"],
                                                         r["gaps_over_33ms"], r["longest_gap_ms"], hl))
    print("gaps between presents over 33 ms: %d of %d (over 50 ms: %d); longest %.1f ms" %
          (sum(1 for g in gaps if g > GAP_MS), len(gaps), sum(1 for g in gaps if g > 50), max(gaps, default=0)))
    print("at the benchmark's own scene jumps (no transition; not a route of the game): %d frames, longest "
          "gap %.1f ms" % (len(jump_gaps), max(jump_gaps, default=0)))
    print("peak resident memory: window %.0f MiB, headless %.0f MiB" % (window_peak / 1024, headless_peak / 1024))
    for f in failures:
        print("FAILED: " + f)
    if a.json:
        with open(a.json, "w") as f:
            json.dump({"cores": os.cpu_count(), "scenes": rows, "window_peak_kib": window_peak,
                       "headless_peak_kib": headless_peak, "gaps_ms": sorted(gaps)[-50:],
                       "failures": failures}, f, indent=1)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
