"""Random play at a parent's computer: the window build under Xvfb with a window manager (openbox),
driven by xdotool as a toddler would: taps anywhere, Escape now and then, and key mashing with
chords the window manager takes (Alt+F4, Alt+Tab, Alt+Space, Alt+Escape, Super, Ctrl+Alt+...).
Each run counts as left when the game quit, or its window was minimised, hidden or no longer
full screen in kiosk mode at any of the checks twice a second.

    tools/kiosk-mash --runs 20 --seconds 60 -j 4             # kiosk mode (--kiosk)
    tools/kiosk-mash --runs 20 --seconds 60 --no-kiosk       # a plain window, for comparison

It prints, for the runs: how many quit (with the median time), how many were left hidden or
minimised, how many stayed. Exit status 1 when a kiosk run was left.
"""
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

from . import common

# Chords a small child's fingers find, and what the window manager makes of some of them.
CHORDS = ["alt+F4", "alt+Tab", "alt+shift+Tab", "alt+space", "alt+Escape", "super", "super+d", "super+m",
          "ctrl+alt+Left", "ctrl+alt+Right", "ctrl+alt+BackSpace", "ctrl+w", "ctrl+q", "alt+F2", "alt+F7",
          "alt+F9", "alt+F10", "F11", "ctrl+Escape", "Return", "Up", "Down", "space", "Menu", "shift+F10"]
LETTERS = "asdfghjklqwertyuiopzxcvbnm1234567890"


def xdo(env, *args):
    return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True, timeout=10)


def window_state(env, wid, kiosk):
    """'ok', or why the child has left the game: 'minimised', 'hidden', 'windowed'."""
    p = subprocess.run(["xprop", "-id", wid, "WM_STATE", "_NET_WM_STATE"], env=env, capture_output=True,
                       text=True, timeout=10)
    out = p.stdout
    if p.returncode != 0:
        return "gone"
    if "Iconic" in out or "_NET_WM_STATE_HIDDEN" in out:
        return "minimised"
    if "Withdrawn" in out:
        return "hidden"
    if kiosk and "_NET_WM_STATE_FULLSCREEN" not in out:
        return "windowed"
    return "ok"


def one_run(index, args, binary, assets):
    rnd = random.Random(args.seed * 1000 + index)
    work = tempfile.mkdtemp(prefix="pn-mash-")
    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    env.update({"SDL_AUDIODRIVER": "dummy", "XDG_CONFIG_HOME": os.path.join(work, "config"),
                "HOME": work})
    procs = []
    try:
        # A display number of our own, well above those a desktop or another Xvfb takes.
        display = None
        for n in range(300 + (os.getpid() % 200) * 10 + index, 9000, 211):
            if os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
                continue
            xvfb = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "800x1280x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if os.path.exists("/tmp/.X11-unix/X%d" % n) or xvfb.poll() is not None:
                    break
                time.sleep(0.1)
            if xvfb.poll() is None:
                procs.append(xvfb)
                display = n
                break
        if display is None:
            return {"result": "no display", "at": 0}
        env["DISPLAY"] = ":%d" % display
        wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(wm)
        time.sleep(0.5)
        cmd = [binary, "--assets", assets, "--data-dir", os.path.join(work, "data"), "--seed", str(index + 1)]
        if args.kiosk:
            cmd.append("--kiosk")
        log = open(os.path.join(work, "game.log"), "w")
        game = subprocess.Popen(cmd, env=env, stdout=log, stderr=log)
        procs.append(game)
        wid = ""
        for _ in range(60):
            found = xdo(env, "search", "--onlyvisible", "--name", "^PebbleNest$")
            wid = (found.stdout.split() or [""])[0]
            if wid or game.poll() is not None:
                break
            time.sleep(0.25)
        if not wid:
            with open(os.path.join(work, "game.log")) as f:
                return {"result": "no window", "at": 0, "last": [env["DISPLAY"]] + f.read().splitlines()[-3:]}
        start = time.monotonic()
        next_check = start + 0.5
        done = []  # what was sent, for the report of a run that was left
        while True:
            now = time.monotonic()
            if game.poll() is not None:
                return {"result": "quit", "at": now - start, "last": done[-12:]}
            if now >= next_check:
                state = window_state(env, wid, args.kiosk)
                if state != "ok":
                    return {"result": state, "at": now - start, "last": done[-12:]}
                next_check = now + 0.5
            if now - start >= args.seconds:
                return {"result": "stayed", "at": args.seconds}
            roll = rnd.random()
            if roll < args.escape:
                action = ["key", "Escape"]
            elif roll < args.escape + 0.25:
                action = ["key", rnd.choice(CHORDS) if rnd.random() < 0.7 else rnd.choice(LETTERS)]
            else:
                action = ["mousemove", str(rnd.randrange(0, 800)), str(rnd.randrange(0, 1280)), "click", "1"]
            xdo(env, *action)
            done.append("%.1f %s" % (now - start, " ".join(action)))
            time.sleep(rnd.uniform(0.05, 0.3))
    finally:
        for p in reversed(procs):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = common.arguments("kiosk-mash", __doc__)
    p.add_argument("--runs", type=int, default=20)
    p.add_argument("--seconds", type=float, default=60, help="length of a run (default 60)")
    p.add_argument("--escape", type=float, default=0.05, help="share of Escape presses (default 0.05)")
    p.add_argument("--no-kiosk", dest="kiosk", action="store_false", help="a plain window instead")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("-j", type=int, default=4)
    p.add_argument("--verbose", action="store_true", help="the last actions before each run was left")
    args = p.parse_args()
    for tool in ("Xvfb", "openbox", "xdotool", "xprop"):
        if not shutil.which(tool):
            raise SystemExit("kiosk-mash needs %s (scripts/deps installs it)" % tool)
    binary, assets = common.game(args)
    with ThreadPoolExecutor(args.j) as pool:
        results = list(pool.map(lambda i: one_run(i, args, binary, assets), range(args.runs)))
    by = {}
    for r in results:
        by.setdefault(r["result"], []).append(r["at"])
    mode = "kiosk" if args.kiosk else "window"
    print("%s: %d runs of %g s, %.0f %% Escape presses" % (mode, args.runs, args.seconds, args.escape * 100))
    for result in sorted(by):
        times = by[result]
        extra = "" if result == "stayed" else ", median %.1f s" % statistics.median(times)
        print("  %-10s %3d (%.0f %%)%s" % (result, len(times), 100.0 * len(times) / args.runs, extra))
    if args.verbose:
        for i, r in enumerate(results):
            if r.get("last"):
                print("run %d: %s at %.1f s after: %s" % (i, r["result"], r["at"], "; ".join(r["last"])))
    left = args.runs - len(by.get("stayed", []))
    return 1 if args.kiosk and left else 0
