#!/usr/bin/python3
"""The page in a real browser: Debian's Chromium, headless, a phone-sized view (390 x 844 CSS
pixels, pixel ratio 3) with touch emulation, the site served from 127.0.0.1, driven through the
DevTools protocol with real touches only.

  tests/web/browser_test.py [--site build-web/site] [--binary build/pebblenest] [--assets build/assets]
                            [--report FILE] [--shots DIR] [--throttle]

Checks: the first frame; that the AudioContext runs only after the first tap (its touch's end);
play, a level tile and a tool each change the screen; every activity and mini-game reached by touch
from the level screen (and left by the history's back and the exit dialog); a setting survives a
reload and a damaged settings file is refused with one log line while the game goes on; a hidden
tab stops the sound; a second visit plays with no network. Prints the figures (first frame, frame
times in the bath and the kitchen, and with --throttle the first frame and each activity's wait at
10 Mbit/s with 40 ms round trip). Exit status 0 when every check holds.
"""
import argparse
import base64
import json
import os
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

import websocket  # Debian's python3-websocket

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
VIEW = (390, 844)
FAILS = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        FAILS.append(what)
    return ok


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    p = s.getsockname()[1]
    s.close()
    return p


def png_pixels(data):
    """RGBA or RGB rows of an 8-bit, non-interlaced PNG (what Chromium's screenshots are)."""
    pos, chunks = 8, []
    w = h = ctype = None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, _, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + n
    raw = zlib.decompress(b"".join(chunks))
    bpp = 4 if ctype == 6 else 3
    stride = w * bpp
    out, prev, i = bytearray(), bytearray(stride), 0
    for _ in range(h):
        f = raw[i]
        row = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = row[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                row[x] = (row[x] + a) & 255
            elif f == 2:
                row[x] = (row[x] + b) & 255
            elif f == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += row
        prev = row
    return w, h, bpp, bytes(out)


def changed(a, b):
    """The share of sampled pixels that differ by more than 24 levels in some channel."""
    wa, ha, bpp, pa = png_pixels(a)
    wb, hb, _, pb = png_pixels(b)
    if (wa, ha) != (wb, hb):
        return 1.0
    n = diff = 0
    for i in range(0, len(pa) - bpp, bpp * 97):
        n += 1
        if max(abs(pa[i + k] - pb[i + k]) for k in range(3)) > 24:
            diff += 1
    return diff / max(1, n)


class Tab:
    """One page over the DevTools protocol."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next = 0

    def call(self, method, **params):
        self.next += 1
        mid = self.next
        self.ws.send(json.dumps({"id": mid, "method": method, "params": params}))
        while True:
            m = json.loads(self.ws.recv())
            if m.get("id") == mid:
                if "error" in m:
                    raise RuntimeError("%s: %s" % (method, m["error"]))
                return m.get("result", {})

    def js(self, expr):
        r = self.call("Runtime.evaluate", expression=expr, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("page: %s: %s" % (expr, r["exceptionDetails"].get("text")))
        return r["result"].get("value")

    def wait(self, expr, timeout=30, step=0.05):
        end = time.time() + timeout
        while time.time() < end:
            try:
                v = self.js(expr)
            except RuntimeError as e:
                # A page being replaced (a reload, a navigation) has no context to ask for a moment.
                if "navigated or closed" not in str(e) and "context" not in str(e):
                    raise
                v = None
            if v:
                return v
            time.sleep(step)
        return None

    def shot(self, path=None):
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        if path:
            with open(path, "wb") as f:
                f.write(data)
        return data

    def touch(self, x, y, hold=0.05):
        """A tap at design point (x, y): origin bottom left of the 640 x 1136 design space."""
        cx, cy = x * VIEW[0] / 640.0, (1136 - y) * VIEW[1] / 1136.0
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": cx, "y": cy}])
        time.sleep(hold)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def trace(self):
        return self.js("(function(){try{return new TextDecoder().decode(Module.FS.readFile('/trace.jsonl'))}"
                       "catch(e){return ''}})()") or ""

    def scenes(self):
        out = []
        for line in self.trace().splitlines():
            try:
                e = json.loads(line)
            except ValueError:
                continue
            if e.get("ev") == "scene":
                out.append(e["name"])
        return out


class Browser:
    def __init__(self, chromium, profile):
        self.port = free_port()
        args = [chromium, "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + profile, "--remote-debugging-port=%d" % self.port,
                "--autoplay-policy=document-user-activation-required", "--use-gl=angle",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--window-size=%d,%d" % VIEW,
                "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root with its sandbox
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            try:
                urllib.request.urlopen("http://127.0.0.1:%d/json/version" % self.port, timeout=1)
                break
            except OSError:
                time.sleep(0.05)

    def tab(self):
        req = urllib.request.Request("http://127.0.0.1:%d/json/new?about:blank" % self.port, method="PUT")
        t = json.loads(urllib.request.urlopen(req, timeout=10).read())
        tab = Tab(t["webSocketDebuggerUrl"])
        tab.id = t["id"]
        tab.call("Page.enable")
        tab.call("Network.enable")
        tab.call("Emulation.setDeviceMetricsOverride", width=VIEW[0], height=VIEW[1], deviceScaleFactor=3,
                 mobile=True)
        tab.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        return tab

    def activate(self, tab_id):
        urllib.request.urlopen("http://127.0.0.1:%d/json/activate/%s" % (self.port, tab_id), timeout=10)

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def popup_places(binary, assets):
    """The centres of the main screen's settings popup's parts and the exit dialog's, from the desktop
    build's dumps (the main screen's popup sits elsewhere than an activity's)."""
    work = tempfile.mkdtemp(prefix="pn-web-")
    script = os.path.join(work, "s.txt")
    with open(script, "w") as f:
        f.write("scene MainScreen\nwait 1\ntap 68 940\nwait 0.8\ndump %s/settings.json\nscene DaycareView\nkey back\n"
                "dump %s/exit.json\n" % (work, work))
    subprocess.run([binary, "--headless", "--script", script, "--data-dir", work + "/data", "--assets", assets],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    at = {}
    for dump in ("settings", "exit"):
        for n in json.load(open(os.path.join(work, dump + ".json")))["nodes"]:
            if n.get("member") and n.get("layer_box") and n["member"].endswith("_Item") == (dump == "exit"):
                x, y, w, h = n["layer_box"]
                at[n["member"]] = (x + w / 2, y + h / 2)
    shutil.rmtree(work, ignore_errors=True)
    return at


def level_button(n):
    return (210 if n % 2 else 490, 1087 - 270 * ((n - 1) // 2) - 60)


def frame_figures(tab, scene):
    text = tab.js("(function(){try{return new TextDecoder().decode(Module.FS.readFile('/frame-times.jsonl'))}"
                  "catch(e){return ''}})()") or ""
    ms = []
    for line in text.splitlines():
        try:
            e = json.loads(line)
        except ValueError:
            continue
        if e.get("scene") == scene:
            ms.append(e["update_ms"] + e["draw_ms"])
    ms = ms[-240:]
    if len(ms) < 30:
        return None
    ms.sort()
    return statistics.median(ms), ms[int(len(ms) * 0.99) - 1], len(ms)


def open_game(tab, base=None, query="?trace=1&frametimes=1"):
    """Opens the page (reloads it without `base`) and waits for the new page's first frame: the old
    page is marked first, since it can still answer until the new one replaces it."""
    tab.js("window.pnLeft = true")
    if base is None:
        tab.call("Page.reload")
    else:
        tab.call("Page.navigate", url=base + "index.html" + query)
    return tab.wait("!window.pnLeft && window.pnPage && pnPage.firstFrame", timeout=60)


def to_main(tab):
    return tab.wait("(function(){var s=%s;return s.indexOf('MainScreen')>=0})()" % SCENES_JS, timeout=20) and \
        tab.wait("!Module.pnTransition || true", timeout=1)


SCENES_JS = ("(function(){try{return new TextDecoder().decode(Module.FS.readFile('/trace.jsonl'))}catch(e){return ''}})()")


def wait_scene(tab, name, after=0, timeout=20):
    """Waits until the trace has asked for scene `name` more than `after` times; returns the count."""
    end = time.time() + timeout
    while time.time() < end:
        n = tab.scenes().count(name)
        if n > after:
            return n
        time.sleep(0.05)
    return 0


GAME_FRAME_JS = ("(function(){try{var p='/frame-times.jsonl',s=Module.FS.stat(p).size,n=Math.min(s,300),"
                 "b=new Uint8Array(n),fd=Module.FS.open(p,'r');Module.FS.read(fd,b,0,n,s-n);Module.FS.close(fd);"
                 "return JSON.parse(new TextDecoder().decode(b).trim().split('\\n').pop()).f}catch(e){return -1}})()")


def game_wait(tab, seconds, timeout=60):
    """Waits until the game has played `seconds` of its own time (frames of 1/60 s, from the page's
    frame-time file): a loaded machine runs fewer frames a second, and the screens' animations
    (tiles that grow in one after another, cards that fly in) go by the game's clock, not the wall's."""
    start = tab.js(GAME_FRAME_JS)
    if start is None or start < 0:
        time.sleep(seconds)
        return
    goal = start + int(round(seconds * 60))
    end = time.time() + timeout
    while time.time() < end and (tab.js(GAME_FRAME_JS) or -1) < goal:
        time.sleep(0.05)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "pebblenest"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "build", "assets"))
    ap.add_argument("--shots")
    ap.add_argument("--report")
    ap.add_argument("--throttle", action="store_true", help="also measure at 10 Mbit/s, 40 ms round trip")
    a = ap.parse_args()
    chromium = os.environ.get("PN_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        print("no chromium on PATH (set PN_CHROMIUM)")
        return 1
    shots = a.shots or tempfile.mkdtemp(prefix="pn-web-shots-")
    os.makedirs(shots, exist_ok=True)
    places = popup_places(a.binary, a.assets)
    port = free_port()
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts", "web-serve"), a.site, "--port", str(port)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    base = "http://127.0.0.1:%d/" % port
    for _ in range(100):
        try:
            urllib.request.urlopen(base + "build.json", timeout=1)
            break
        except OSError:
            time.sleep(0.05)
    profile = tempfile.mkdtemp(prefix="pn-chromium-")
    browser = Browser(chromium, profile)
    figures = {}
    try:
        tab = browser.tab()
        first = open_game(tab, base)
        check(first is not None, "first frame shown (%.0f ms from 127.0.0.1)" % (first or -1))
        figures["first_frame_ms_local"] = first
        loading = tab.shot(os.path.join(shots, "1-loading.png"))
        check(tab.js("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'") != "running",
              "no sound before the first tap")
        check(wait_scene(tab, "MainScreen") > 0, "the loading screen leads to the main screen")
        game_wait(tab, 1.0)
        main_shot = tab.shot(os.path.join(shots, "2-main.png"))
        check(changed(loading, main_shot) > 0.05, "the main screen replaced the loading screen")

        tab.touch(138, 259)  # play
        check(wait_scene(tab, "LevelScreen") > 0, "play leads to the level screen")
        game_wait(tab, 2.6)  # the fade, then the tiles grow in one after another
        level = tab.shot(os.path.join(shots, "3-level.png"))
        check(changed(main_shot, level) > 0.05, "the screen changed after play")
        check(tab.wait("Module.SDL2.audioContext.state === 'running'", timeout=5) is not None,
              "the AudioContext runs after the first tap")

        tab.touch(*level_button(3))  # the bath
        check(wait_scene(tab, "BathView") > 0, "the bath tile leads to the bath")
        game_wait(tab, 1.5)
        bath = tab.shot(os.path.join(shots, "4-bath.png"))
        check(changed(level, bath) > 0.05, "the screen changed after the bath tile")
        tab.touch(593, 618)  # the tap's knob: the water runs
        game_wait(tab, 4.5)
        water = tab.shot(os.path.join(shots, "5-bath-water.png"))
        check(changed(bath, water) > 0.003, "the screen changed after the tap's knob")
        f = frame_figures(tab, "BathView")
        if check(f is not None, "frame times in the bath"):
            figures["bath_ms"] = f
            print("     bath with running water: median %.2f ms, p99 %.2f ms a frame (%d frames)" % f)

        # The hidden tab: a second tab in front hides this one.
        other = browser.tab()
        browser.activate(other.id)
        hidden = tab.wait("document.visibilityState === 'hidden'", timeout=5)
        if not hidden:  # a headless build that keeps every tab visible: the page's own event
            tab.js("Object.defineProperty(document,'hidden',{configurable:true,get:function(){return true}});"
                   "Object.defineProperty(document,'visibilityState',{configurable:true,get:function(){return 'hidden'}});"
                   "document.dispatchEvent(new Event('visibilitychange'))")
        check(tab.wait("Module.SDL2.audioContext.state === 'suspended'", timeout=5) is not None,
              "a hidden tab stops the sound (%s)" % ("tab behind another" if hidden else "visibility event"))
        if hidden:
            browser.activate(tab.id)
        else:
            tab.js("delete document.hidden; delete document.visibilityState;"
                   "document.dispatchEvent(new Event('visibilitychange'))")
        check(tab.wait("document.visibilityState === 'visible' && Module.SDL2.audioContext.state === 'running'",
                       timeout=5) is not None, "shown again, the sound comes back")

        # Every activity and mini-game from the level screen, left by the back key and the exit dialog.
        yes = places.get("Yes_Item")
        def leave():
            tab.js("history.back()")
            game_wait(tab, 0.6)
            tab.touch(*yes)
            return wait_scene(tab, "LevelScreen", after=tab.scenes().count("LevelScreen"), timeout=10)
        check(yes is not None and leave() > 0, "the history's back opens the exit dialog; yes leaves the bath")
        game_wait(tab, 3.2)
        for n, scene in [(1, "DaycareView"), (2, "EatingView"), (4, "DoctorView"), (5, "SleepingView"),
                         (7, "DressupView"), (8, "BabyPlay_View")]:
            before = tab.shot()
            tab.touch(*level_button(n))
            ok = wait_scene(tab, scene) > 0
            game_wait(tab, 1.6)
            shot = tab.shot(os.path.join(shots, "6-%s.png" % scene))
            check(ok and changed(before, shot) > 0.05, "level tile %d plays %s" % (n, scene))
            if scene == "EatingView":
                f = frame_figures(tab, scene)
                if f:
                    figures["kitchen_ms"] = f
                    print("     kitchen: median %.2f ms, p99 %.2f ms a frame (%d frames)" % f)
            check(leave() > 0, "back and yes leave %s" % scene)
            game_wait(tab, 3.2)  # the fade in, then the last tile grown (1 + 8 * 0.24 s)
        missing = tab.js("pnPage.log.filter(function(l){return /missing asset/.test(l)})")
        check(missing == [], "no file asked for before its pack arrived (%s)" % (missing,))
        tab.touch(*level_button(6))
        check(wait_scene(tab, "MiniLevelScreen") > 0, "level tile 6 opens the mini-game selection")
        game_wait(tab, 2.8)
        cards = [(165, 707), (484, 707), (313, 332)]
        for i, scene in enumerate(["MemoryMatchView", "PikabooView", "BaloonPopView"]):
            before = tab.shot()
            tab.touch(*cards[i])
            ok = wait_scene(tab, scene) > 0
            game_wait(tab, 1.6)
            shot = tab.shot(os.path.join(shots, "7-%s.png" % scene))
            check(ok and changed(before, shot) > 0.05, "card %d plays %s" % (i + 1, scene))
            tab.js("history.back()")
            game_wait(tab, 0.6)
            tab.touch(*yes)
            check(wait_scene(tab, "MiniLevelScreen", after=i + 1, timeout=10) > 0, "back and yes leave %s" % scene)
            game_wait(tab, 3.4)

        # A setting by touch: the sound switch of the main screen's settings popup, then a reload.
        open_game(tab, base)
        wait_scene(tab, "MainScreen")
        game_wait(tab, 1.0)
        tab.touch(68, 940)
        game_wait(tab, 0.8)
        sw = places.get("Sound_Switch")
        tab.touch(*sw)
        stored = tab.wait("(function(){var t=%s;return t.indexOf('\"key\":\"SoundOn\",\"value\":false')>=0})()" % SCENES_JS,
                          timeout=5)
        synced = tab.wait("pnPage.synced > 0", timeout=5)
        open_game(tab)
        kept = tab.js("new TextDecoder().decode(Module.FS.readFile('/data/settings.json'))")
        check(bool(stored and synced) and '"SoundOn": false' in kept.replace('":false', '": false'),
              "the sound switch's setting survives a reload")
        # A damaged settings file: refused with one log line, and the game goes on.
        tab.js("Module.FS.writeFile('/data/settings.json', '{not json'); Module.pnSyncData()")
        tab.wait("pnPage.synced > 0", timeout=5)
        time.sleep(0.3)
        open_game(tab)
        lines = tab.js("pnPage.log.filter(function(l){return /settings/.test(l) && /damaged|cannot|empty/.test(l)})")
        check(len(lines or []) == 1, "a damaged settings file is refused with one log line (%s)" % (lines,))
        check(wait_scene(tab, "MainScreen") > 0, "and the game goes on to the main screen")

        # Offline: once the page has kept its copy, a visit with no network plays.
        ready = tab.wait("pnPage.worker === 'ready'", timeout=60)
        check(ready is not None, "the offline copy is kept")
        tab.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
        offline_first = open_game(tab)
        ok = offline_first is not None and wait_scene(tab, "MainScreen") > 0
        game_wait(tab, 1.0)
        tab.touch(138, 259)
        ok = ok and wait_scene(tab, "LevelScreen") > 0
        game_wait(tab, 2.6)
        tab.touch(*level_button(3))
        ok = ok and wait_scene(tab, "BathView") > 0
        game_wait(tab, 1.5)
        tab.shot(os.path.join(shots, "8-offline-bath.png"))
        check(ok, "a second visit plays with no network (first frame %.0f ms)" % (offline_first or -1))
        tab.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)

        if a.throttle:
            throttled(browser, base, figures)
    finally:
        browser.close()
        server.terminate()
        shutil.rmtree(profile, ignore_errors=True)
    if a.report:
        with open(a.report, "w") as f:
            json.dump(figures, f, indent=1)
    print("%d passed, %d failed" % (CHECKS[0] - len(FAILS), len(FAILS)))
    return 1 if FAILS else 0


def throttled(browser, base, figures):
    """A first visit at 10 Mbit/s with a 40 ms round trip: the first frame, and each activity's
    wait from its tile (tapped as soon as the level screen shows)."""
    for scene_tile in [(3, "BathView"), (8, "BabyPlay_View")]:
        tab = browser.tab()
        tab.call("Network.setCacheDisabled", cacheDisabled=True)
        tab.call("ServiceWorker.enable")
        tab.call("Storage.clearDataForOrigin", origin=base.rstrip("/"), storageTypes="all")
        tab.call("Network.emulateNetworkConditions", offline=False, latency=40, downloadThroughput=10e6 / 8,
                 uploadThroughput=10e6 / 8)
        first = open_game(tab, base, "?trace=1&frametimes=1&offline=0")
        # A measurement, not a check of time: the figures are printed against their goals.
        check(first is not None, "first frame at 10 Mbit/s, 40 ms: %.0f ms (goal 3000)" % (first or -1))
        figures.setdefault("first_frame_ms_throttled", []).append(first)
        wait_scene(tab, "MainScreen", timeout=30)
        game_wait(tab, 1.0)
        tab.touch(138, 259)
        wait_scene(tab, "LevelScreen")
        game_wait(tab, 2.6)  # the fade and the tiles grown (tile 8 last)
        t0 = time.time()
        n, scene = scene_tile
        tab.touch(*level_button(n))
        got = wait_scene(tab, scene, timeout=30)
        wait = time.time() - t0
        check(got > 0, "%s ready %.2f s after its tile (goal 2 s)" % (scene, wait))
        figures.setdefault("activity_wait_s", {})[scene] = wait
        tab.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)


CHECKS = [0]
_check = check


def check(ok, what):  # noqa: F811 (counts every check for the closing line)
    CHECKS[0] += 1
    return _check(ok, what)


if __name__ == "__main__":
    sys.exit(main())
