"""Frame cost, memory and start-up of the game, measured by playing every scene's walkthrough.

    cmake --build build --target bench_walkthroughs
    /usr/bin/python3 bench/walkthroughs.py --build build [--runs N] [--json out.json]

1. The walkthrough tests run once with PN_SAVE_SCRIPTS, which keeps each test's driver script.
2. One headless process plays every script, and the shell's look script, one after the other with
   every frame drawn (--draw-every-frame --frame-times): per scene (the running scene's class) the
   median and the 99th percentile of a frame's cost (update + draw), and the process's peak
   resident memory over a playthrough of every scene. --runs N adds N plays of each script in a
   process of its own (more frames, and each walkthrough's own peak memory).
4. Scene builds, cold and warm (the scene benchmark of pn_bench).
5. With a display (DISPLAY set, e.g. under xvfb-run): the window build's time from start to its
   first frame shown.
Prints a table; --json writes every figure.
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
import time

WALKTHROUGH_FILTER = "*Walkthrough*"
SHELL_SCRIPT = "tests/scripts/shell/look.txt"


def percentile(values, p):
    v = sorted(values)
    if not v:
        return 0.0
    k = (len(v) - 1) * p / 100.0
    lo = int(k)
    hi = min(lo + 1, len(v) - 1)
    return v[lo] + (v[hi] - v[lo]) * (k - lo)


def save_scripts(build, out_dir, env):
    e = dict(env, PN_SAVE_SCRIPTS=out_dir)
    subprocess.run([os.path.join(build, "tests", "pn_tests"), "--gtest_filter=" + WALKTHROUGH_FILTER,
                    "--gtest_brief=1"], env=e, check=True, stdout=subprocess.DEVNULL)


def read_script(path):
    """The script's text and the options it was run with (from its `# args:` line)."""
    with open(path) as f:
        text = f.read()
    args = []
    m = re.match(r"# args:(.*)\n", text)
    if m:
        args = m.group(1).split()
    return text, args


def play(build, script_text, args, work, frame_times, env):
    """Plays a script headless with every frame drawn; returns (exit code, peak RSS in KiB)."""
    script = os.path.join(work, "script.txt")
    with open(script, "w") as f:
        f.write(script_text)
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    cmd = [os.path.join(build, "pebblenest"), "--headless", "--script", script, "--data-dir", data,
           "--assets", os.path.join(build, "assets"), "--draw-every-frame", "--frame-times", frame_times] + args
    p = subprocess.Popen(cmd, cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    return os.waitstatus_to_exitcode(status), usage.ru_maxrss


def frame_costs(path, into):
    with open(path) as f:
        for line in f:
            j = json.loads(line)
            into.setdefault(j["scene"], []).append(j["update_ms"] + j["draw_ms"])


def host_lines(args):
    """`--host a=1,b=2` as script lines, so scripts with their own host answers can be chained."""
    lines, rest = [], []
    i = 0
    while i < len(args):
        if args[i] == "--host" and i + 1 < len(args):
            for item in args[i + 1].split(","):
                k, _, v = item.partition("=")
                lines.append("host %s %s" % (k, v))
            i += 2
        else:
            rest.append(args[i])
            i += 1
    return lines, rest


def scene_builds(build, env):
    out = subprocess.run([os.path.join(build, "bench", "pn_bench"), "--benchmark_filter=BM_Scene/",
                          "--benchmark_format=json", "--benchmark_min_time=0.2"],
                         env=env, check=True, capture_output=True, text=True).stdout
    builds = {}
    for b in json.loads(out)["benchmarks"]:
        name = b["name"].split("/", 1)[1]
        scene, kind = name.split("_Cold_") if "_Cold_" in name else name.split("_Warm_")
        key = ("cold " if "_Cold_" in name else "warm ") + kind
        builds.setdefault(scene, {})[key] = b["real_time"]
    return builds


def first_frame_ms(build, env, runs):
    """Window build: milliseconds from starting the program to its first frame shown."""
    if not os.environ.get("DISPLAY"):
        return None
    work = tempfile.mkdtemp(prefix="pn-start-")
    times = []
    try:
        script = os.path.join(work, "s.txt")
        with open(script, "w") as f:
            f.write("frames 2\nquit\n")
        for _ in range(runs):
            ft = os.path.join(work, "ft.jsonl")
            if os.path.exists(ft):
                os.remove(ft)
            e = {k: v for k, v in env.items() if k not in ("SDL_VIDEODRIVER", "SDL_AUDIODRIVER")}
            start = time.monotonic()
            p = subprocess.Popen([os.path.join(build, "pebblenest"), "--script", script, "--frame-times", ft,
                                  "--data-dir", os.path.join(work, "data"),
                                  "--assets", os.path.join(build, "assets")],
                                 env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shown = None
            while shown is None and p.poll() is None:
                if os.path.exists(ft) and os.path.getsize(ft) > 0:
                    shown = time.monotonic()
                else:
                    time.sleep(0.0005)
            p.wait()
            if shown is None and os.path.exists(ft) and os.path.getsize(ft) > 0:
                shown = time.monotonic()
            if shown is not None:
                times.append((shown - start) * 1000)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return statistics.median(times) if times else None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--runs", type=int, default=0, help="extra plays of each script on its own")
    ap.add_argument("--json", help="write every figure to this file")
    ap.add_argument("--no-builds", action="store_true", help="skip the scene build benchmark")
    a = ap.parse_args()

    build = os.path.abspath(a.build)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               PN_ASSET_DIR=os.path.join(build, "assets"))
    work = tempfile.mkdtemp(prefix="pn-walk-")
    try:
        scripts_dir = os.path.join(work, "scripts")
        os.makedirs(scripts_dir)
        save_scripts(build, scripts_dir, env)
        scripts = [os.path.join(scripts_dir, n) for n in sorted(os.listdir(scripts_dir))]
        # The shell's script first: it starts where the game starts, at the loading screen.
        shell = os.path.join(root, SHELL_SCRIPT)
        shutil.copy(shell, os.path.join(scripts_dir, "ShellLook.txt"))
        scripts.insert(0, os.path.join(scripts_dir, "ShellLook.txt"))

        costs, peaks, failures = {}, {}, []
        play_dir = os.path.join(work, "play")
        os.makedirs(play_dir)
        ft = os.path.join(work, "frames.jsonl")
        chained = []
        for path in scripts:
            text, args = read_script(path)
            name = os.path.basename(path)[:-4]
            for _ in range(a.runs):
                code, peak = play(build, text, args, play_dir, ft, env)
                if code != 0:
                    failures.append("%s exited %d" % (name, code))
                frame_costs(ft, costs)
                peaks[name] = max(peaks.get(name, 0), peak)
            lines, rest = host_lines(args)
            if not [x for x in rest if x == "--window"]:
                # A script that starts at launch: from the main screen (its waits cover the loading).
                first = next((l for l in text.splitlines() if l.strip() and not l.startswith("#")), "")
                if not first.startswith("scene "):
                    lines.append("scene MainScreen")
                chained.append("\n".join(lines + [text]))

        # One process, every scene.
        code, playthrough = play(build, "\n".join(chained), [], play_dir, ft, env)
        if code != 0:
            failures.append("the playthrough exited %d" % code)
        frame_costs(ft, costs)

        builds = {} if a.no_builds else scene_builds(build, env)
        start = first_frame_ms(build, env, 7)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    rows = []
    for scene in sorted(costs):
        v = costs[scene]
        rows.append({"scene": scene, "frames": len(v), "median_ms": statistics.median(v),
                     "p99_ms": percentile(v, 99), "max_ms": max(v)})
    print("cores: %d" % os.cpu_count())
    print("| scene | frames | median frame (ms) | p99 (ms) | cold build (ms) | cold build + first frame (ms) | warm build + first frame (ms) |")
    print("|---|---|---|---|---|---|---|")
    for r in rows:
        b = builds.get(r["scene"], {})
        fmt = lambda k: "%.1f" % b[k] if k in b else "-"
        print("| %s | %d | %.2f | %.2f | %s | %s | %s |" % (r["scene"], r["frames"], r["median_ms"], r["p99_ms"],
                                                         fmt("cold Build"), fmt("cold BuildAndFirstFrame"),
                                                         fmt("warm BuildAndFirstFrame")))
    print("peak resident memory, one process playing every scene: %.0f MiB" % (playthrough / 1024))
    if peaks:
        print("peak resident memory, largest single walkthrough: %.0f MiB (%s)" %
              (max(peaks.values()) / 1024, max(peaks, key=peaks.get)))
    if start is not None:
        print("window start to first frame: %.0f ms (median)" % start)
    for f in failures:
        print("FAILED: " + f)
    if a.json:
        with open(a.json, "w") as f:
            json.dump({"cores": os.cpu_count(), "scenes": rows, "builds": builds,
                       "playthrough_peak_kib": playthrough, "walkthrough_peak_kib": peaks,
                       "first_frame_ms": start, "failures": failures}, f, indent=1)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
