"""Kills the game with SIGKILL while it writes its settings, and checks what a restart finds.

Each round starts the game on a data directory of its own, opens the settings popup through real
taps and toggles the sound and music switches over and over (every toggle writes and flushes the
settings file), and kills the process at a random moment. Then it starts the game again on the same
directory and checks:

- no stray file: the directory holds the settings file and nothing else (a temporary file left by
  the killed write is gone after the restart);
- the file is whole: a JSON object whose "First_Time", "SoundOn" and "MusicOn" are booleans;
- old or new: the values are those of the last write the killed run began, or of the one before
  (the killed run's trace, written line by line, says which writes began).

With --window it does the same to the window's state instead: each round starts the window build
(SDL's dummy video driver) on a configuration directory of its own, asks it to close with SIGTERM
(it then writes window.json) and kills it a few milliseconds later, mid-write or not; the next
start must leave window.json whole and no other file beside it.
"""
import concurrent.futures
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from . import common

KEYS = ('First_Time', 'SoundOn', 'MusicOn')


def toggle_script(sound, music, toggles):
    lines = ['scene MainScreen', 'wait 0.8', 'tap 68 940', 'wait 0.8']
    for i in range(toggles):
        x, y = sound if i % 2 == 0 else music
        lines += ['tap %.1f %.1f' % (x, y)]
    return '\n'.join(lines) + '\n'


def switch_places(binary, assets):
    """Where the two switches are once the settings popup is open (read from a dump)."""
    r = common.run_script(binary, assets, 'scene MainScreen\nwait 0.8\ntap 68 940\nwait 0.8\ndump open\n')
    d = r.dumps.get('open')
    if not d or not d['globals']['IS_OPEN_SETTING']:
        raise SystemExit('kill-test: the settings popup did not open: %s' % r.output[-500:])
    return (common.window_point(d, 'Sound_Switch', under='Setting_Popup'),
            common.window_point(d, 'Music_Switch', under='Setting_Popup'))


def states_begun(trace_path, loaded):
    """The settings as each flush that the trace shows began would write them; `loaded` is what the
    run found in the file when it started."""
    values, states = dict(loaded or {}), []
    if not os.path.exists(trace_path):
        return states
    with open(trace_path) as f:
        for line in f:
            try:
                e = json.loads(line)
            except ValueError:
                break  # the line the kill cut
            if e.get('ev') == 'store':
                values[e['key']] = e['value']
            elif e.get('ev') == 'flush':
                states.append(dict(values))
    return states


def read_settings(path):
    try:
        with open(path) as f:
            j = json.load(f)
    except (OSError, ValueError) as e:
        return None, 'settings file unreadable: %s' % e
    # The first launch writes its three settings one at a time: a key may be absent, never damaged.
    if not isinstance(j, dict) or any(k in j and not isinstance(j[k], bool) for k in KEYS):
        return None, 'settings file damaged: %s' % json.dumps(j)
    return {k: j.get(k) for k in KEYS}, None


class KillTest:
    def __init__(self, args):
        self.args = args
        self.binary, self.assets = common.game(args)
        sound, music = switch_places(self.binary, self.assets)
        self.script = toggle_script(sound, music, args.toggles)
        # How long a whole run takes: kills land anywhere in it.
        work = tempfile.mkdtemp(prefix='pn-kill-')
        try:
            path = os.path.join(work, 'script.txt')
            with open(path, 'w') as f:
                f.write(self.script)
            times = []
            for i in range(3):
                started = time.time()
                subprocess.run(self.command(path, os.path.join(work, 'data%d' % i), os.path.join(work, 't.jsonl')),
                               env=common.sanitizer_env(), capture_output=True, timeout=600)
                times.append(time.time() - started)
            self.duration = min(times)
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def command(self, script, data, trace):
        return [self.binary, '--headless', '--script', script, '--assets', self.assets, '--data-dir', data,
                '--trace', trace]

    def lane(self, lane, wanted):
        """Rounds on one data directory, one after the other, until `wanted` of them were killed
        mid-run (a run that ends before its kill is checked all the same); returns the kills and the
        findings."""
        rng = random.Random(self.args.seed * 7919 + lane)
        work = tempfile.mkdtemp(prefix='pn-kill-')
        data = os.path.join(work, 'data')
        script = os.path.join(work, 'script.txt')
        with open(script, 'w') as f:
            f.write(self.script)
        findings, kills, n = [], 0, 0
        try:
            while kills < wanted and n < 3 * wanted:
                n += 1
                before, _ = read_settings(os.path.join(data, 'settings.json'))
                trace = os.path.join(work, 'trace.jsonl')
                p = subprocess.Popen(self.command(script, data, trace), env=common.sanitizer_env(),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(rng.uniform(0, self.duration))
                if p.poll() is None:
                    p.send_signal(signal.SIGKILL)
                    kills += 1
                p.wait()
                begun = states_begun(trace, before)
                where = 'lane %d round %d' % (lane, n)
                # Old or new, as the kill left the file: the last write that began, or the one
                # before it (or what the file held before the run).
                path = os.path.join(data, 'settings.json')
                allowed = ([before] + begun)[-2:]
                if os.path.exists(path) or allowed[0] is not None:
                    now, problem = read_settings(path)
                    allowed = [{k: s.get(k) for k in KEYS} for s in allowed if s]
                    if problem:
                        findings.append('%s: %s' % (where, problem))
                    elif now not in allowed:
                        findings.append('%s: settings %s are neither the old nor the new write (%s)' % (
                            where, json.dumps(now), json.dumps(allowed)))
                # The restart: a few frames are enough for the store to load (and, with no file yet,
                # to write the first-launch settings).
                restart = subprocess.run([self.binary, '--headless', '--run-for', '0.1', '--assets', self.assets,
                                          '--data-dir', data],
                                         env=common.sanitizer_env(), capture_output=True, timeout=300)
                if restart.returncode != 0:
                    findings.append('%s: the restart failed: %s' % (where, restart.stderr[-300:]))
                    continue
                stray = sorted(set(os.listdir(data)) - {'settings.json'})
                if stray:
                    findings.append('%s: stray files after the restart: %s' % (where, ', '.join(stray)))
                _, problem = read_settings(path)
                if problem:
                    findings.append('%s: after the restart, %s' % (where, problem))
        finally:
            shutil.rmtree(work, ignore_errors=True)
        return kills, findings

    def main(self):
        return run_lanes(self.args, self.lane, 'kill-test: %d rounds on %%d directories, runs of %.2f s, with %s' % (
            self.args.rounds, self.duration, self.binary), 'kill-test: %d kills mid-run, %d findings')


class WindowKillTest:
    """Kills the window build while it writes its window's state on the way out."""

    def __init__(self, args):
        self.args = args
        self.binary, self.assets = common.game(args)

    def env(self, config):
        env = common.sanitizer_env()
        env['XDG_CONFIG_HOME'] = config
        return env

    def start(self, work, config):
        """The window build, up once its first frame is on screen (its frame-times file has a line)."""
        times = os.path.join(work, 'times.jsonl')
        if os.path.exists(times):
            os.remove(times)
        p = subprocess.Popen([self.binary, '--assets', self.assets, '--data-dir', os.path.join(work, 'data'),
                              '--frame-times', times], env=self.env(config),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 60
        while time.time() < deadline and p.poll() is None:
            try:
                with open(times) as f:
                    if '\n' in f.read():
                        return p
            except OSError:
                pass
            time.sleep(0.005)
        p.kill()
        p.wait()
        raise SystemExit('kill-test: the window build did not start')

    def lane(self, lane, rounds):
        rng = random.Random(self.args.seed * 7919 + lane)
        work = tempfile.mkdtemp(prefix='pn-kill-window-')
        config = os.path.join(work, 'config')
        state = os.path.join(config, 'pebblenest')
        findings, kills = [], 0
        try:
            for n in range(1, rounds + 1):
                where = 'lane %d round %d' % (lane, n)
                p = self.start(work, config)
                # The next start is what must clean up: what this one found is checked first.
                stray = sorted(set(os.listdir(state)) - {'window.json'}) if os.path.isdir(state) else []
                if stray:
                    findings.append('%s: stray files after a start: %s' % (where, ', '.join(stray)))
                p.send_signal(signal.SIGTERM)
                time.sleep(rng.uniform(self.args.kill_from, self.args.kill_within))
                if p.poll() is None:
                    p.send_signal(signal.SIGKILL)
                    kills += 1
                p.wait()
                path = os.path.join(state, 'window.json')
                if os.path.exists(path):
                    try:
                        with open(path) as f:
                            j = json.load(f)
                        if not isinstance(j, dict) or not all(isinstance(j.get(k), int) for k in ('width', 'height')):
                            findings.append('%s: window.json damaged: %s' % (where, json.dumps(j)))
                    except (OSError, ValueError) as e:
                        findings.append('%s: window.json unreadable: %s' % (where, e))
            p = self.start(work, config)
            stray = sorted(set(os.listdir(state)) - {'window.json'}) if os.path.isdir(state) else []
            if stray:
                findings.append('lane %d, last start: stray files: %s' % (lane, ', '.join(stray)))
            p.send_signal(signal.SIGTERM)
            p.wait()
        finally:
            shutil.rmtree(work, ignore_errors=True)
        return kills, findings

    def main(self):
        a = self.args
        return run_lanes(a, self.lane, 'kill-test --window: %d rounds on %%d directories, killed %.0f to %.0f ms '
                         'after SIGTERM, with %s' % (a.rounds, a.kill_from * 1000, a.kill_within * 1000, self.binary),
                         'kill-test --window: %d killed before they ended, %d findings')


def run_lanes(args, lane, title, summary):
    """Shares the rounds out among --jobs lanes (one directory each) run side by side; prints the title
    (with the number of lanes), the first findings and the summary (kills, findings)."""
    lanes = max(1, min(args.jobs, args.rounds))
    per = [args.rounds // lanes + (1 if i < args.rounds % lanes else 0) for i in range(lanes)]
    print(title % lanes, flush=True)
    kills, findings = 0, []
    with concurrent.futures.ThreadPoolExecutor(max_workers=lanes) as pool:
        for k, f in pool.map(lambda i: lane(i, per[i]), range(lanes)):
            kills += k
            findings += f
    for f in findings[:20]:
        print('  ' + f)
    print(summary % (kills, len(findings)))
    return 1 if findings else 0


def main(argv=None):
    p = common.arguments('tools/kill-test', __doc__)
    p.add_argument('--rounds', type=int, default=30, help='kills mid-run in all (default 30)')
    p.add_argument('--toggles', type=int, default=200, help='switch taps in one run (default 200)')
    p.add_argument('--jobs', '-j', type=int, default=4, help='data directories at once (default 4)')
    p.add_argument('--seed', type=int, default=1)
    p.add_argument('--window', action='store_true', help="kill the window build as it saves its window's state")
    p.add_argument('--kill-within', type=float, default=0.1,
                   help='--window: seconds after SIGTERM within which the kill comes (default 0.1; a clean close takes about 0.07)')
    p.add_argument('--kill-from', type=float, default=0.0,
                   help='--window: the earliest the kill comes after SIGTERM, in seconds (default 0)')
    args = p.parse_args(argv)
    return (WindowKillTest(args) if args.window else KillTest(args)).main()


if __name__ == '__main__':
    sys.exit(main())
