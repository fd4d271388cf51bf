"""Seeded random play against a build of the game, for every scene and from launch.

Each run is one driver script: it starts a scene (or plays from launch), sends random events
(taps, drags, rubs, unpaired touch phases, back keys, other keys, trips to the background,
host changes, jumps back into the scene, waits), then checks the end state through real input:

- crash: the game died, or ended with an internal failure;
- sanitizer: an address, leak or undefined-behaviour report;
- missing asset: the game asked for a file that is not there;
- stuck: an overlay flag with no overlay on screen (or the reverse), the back key no longer
  answering, a loading screen that never leaves, a settings button that no longer opens its
  popup, a scene whose own touches stay off for good.

A failing script is shrunk to a short reproducer (written beside the report). Runs go in
parallel; the same seed gives the same runs.
"""
import concurrent.futures
import json
import os
import random
import re
import sys
import time

from . import common

# Places worth touching more often than chance would: the shell's buttons and the settings
# popup's parts (design points; see tests/shell/shell_support.h).
HOT = [(138, 259), (68, 940), (68, 1042), (480, 1040), (145, 990), (245, 990), (50, 1086), (60, 1086),
       (60, 990), (165, 707), (484, 707), (313, 332), (210, 1027), (490, 1027), (210, 757), (490, 757),
       (210, 487), (490, 487), (210, 217), (490, 217), (320, 568), (470, 600), (470, 530), (210, 400),
       (430, 400), (560, 840), (230, 360), (380, 360)]

WAIT_AFTER = 3.0  # seconds of quiet before the end state is read: every animation has ended
LATE = 5.0  # and again this much later, for what must not stay
# Where the settings button of a panel is (activities and the main screen; mini-games; the toy
# workshop). A scene whose button is elsewhere gets no verdict on it.
SETTING_BUTTONS = [(68, 940), (145, 990), (59, 1082)]


def fmt(v):
    return ('%.2f' % v).rstrip('0').rstrip('.')


class Generator:
    def __init__(self, rng, target, scenes):
        self.rng = rng
        self.target = target
        self.scenes = scenes

    def point(self):
        r = self.rng
        if r.random() < 0.3:
            x, y = r.choice(HOT)
            return x + r.uniform(-25, 25), y + r.uniform(-25, 25)
        # Now and then just off the window: the driver passes it on like any touch.
        if r.random() < 0.03:
            return r.uniform(-40, 680), r.uniform(-40, 1176)
        return r.uniform(0, 640), r.uniform(0, 1136)

    def event(self):
        """One event: a list of script lines."""
        r = self.rng
        k = r.random()
        if k < 0.33:
            x, y = self.point()
            return ['tap %s %s' % (fmt(x), fmt(y))]
        if k < 0.50:
            (x1, y1), (x2, y2) = self.point(), self.point()
            return ['drag %s %s %s %s %s' % (fmt(x1), fmt(y1), fmt(x2), fmt(y2), fmt(r.uniform(0.02, 0.8)))]
        if k < 0.57:
            # A rub: back and forth around a point.
            x, y = self.point()
            lines = ['down %s %s' % (fmt(x), fmt(y))]
            for i in range(r.randint(4, 30)):
                lines.append('move %s %s' % (fmt(x + r.uniform(-60, 60)), fmt(y + r.uniform(-60, 60))))
            lines.append('up %s %s' % (fmt(x), fmt(y)))
            return lines
        if k < 0.65:
            x, y = self.point()
            return ['%s %s %s' % (r.choice(['down', 'move', 'up']), fmt(x), fmt(y))]
        if k < 0.72:
            return ['key back']
        if k < 0.73:
            return ['key %d' % r.choice([0, 1, 27, 59, 66, 140, 164])]
        if k < 0.76:
            lines = ['background']
            if r.random() < 0.5:
                lines.append('wait %s' % fmt(r.uniform(0.05, 1)))
            if r.random() < 0.3:
                x, y = self.point()
                lines.append('tap %s %s' % (fmt(x), fmt(y)))
            if r.random() < 0.9:
                lines.append('foreground')
            return lines
        if k < 0.80:
            return [self.host()]
        if k < 0.82:
            scene = self.target if self.target else r.choice(self.scenes)
            return ['scene %s' % scene]
        if k < 0.985:
            return ['wait %s' % fmt(r.uniform(0.02, 0.8))]
        return ['wait %s' % fmt(r.uniform(3, 10))]

    def host(self):
        r = self.rng
        k = r.randrange(7)
        if k == 0:
            return 'host online %d' % r.randint(0, 1)
        if k == 1:
            return 'host banner %d' % r.choice([0, 20, 21, 50, 90, 150, 400, 1136, 2000])
        if k == 2:
            return 'host icon %s' % r.choice(['YES', 'NO', 'yes', 'maybe'])
        if k == 3:
            return 'host overlay %s' % r.choice(['YES', 'NO'])
        if k == 4:
            return 'host text bannerHeight %s' % r.choice(['90px', 'px', '0', '1e9', '-5', '4000'])
        if k == 5:
            return 'host text isIconLoaded %s' % r.choice(['YES', 'NO', 'maybe'])
        return 'host missing %s' % r.choice(['isIconLoaded', 'isConnectedToInternet', 'showIconAd',
                                              'interstitialAd', 'isAlertLoaded'])


def prelude(target):
    # From launch: the loading screen, then the main screen. A scene: start it as `scene` does.
    if target is None:
        return ['wait 3.5']
    return ['scene %s' % target, 'wait 1']


def ending():
    # Release any finger, give the host its normal answers back, and let everything settle; then
    # the back key twice (the exit dialog opens and closes), and a tap on each place a settings
    # button can be.
    probe = ['key back', 'wait 0.6']
    for x, y in SETTING_BUTTONS:
        probe += ['tap %d %d' % (x, y), 'wait 0.1']
    return ['foreground', 'up 1 1', 'host banner 0', 'host text bannerHeight 0', 'wait %s' % fmt(WAIT_AFTER), 'dump end',
            'wait %s' % fmt(LATE), 'dump late', 'key back', 'wait 0.6', 'dump back'] + probe + ['wait 0.7',
                                                                                            'dump probe']


def script_of(target, events, tail):
    lines = prelude(target)
    for e in events:
        lines.extend(e)
    return '\n'.join(lines + tail) + '\n'


# ---- judging a run ----

def gate_open(dump):
    """Whether the grown-ups' gate (kiosk mode) is up."""
    gate = common.node(dump, 'Gate')
    return bool(gate) and gate.get('visible') is True


def panel_state(dump):
    """(has panel, exit dialog shown, settings popup shown) from the panel's nodes. The gate in
    front of the settings (kiosk mode) counts as their popup: the overlay flag is set behind it."""
    exit_popup, setting_popup = common.node(dump, 'Exit_Popup'), common.node(dump, 'Setting_Popup')
    if not exit_popup or not setting_popup:
        return False, False, False
    exit_shown = exit_popup['scale'][0] != 0
    setting_shown = setting_popup['scale'][0] != 0 or (gate_open(dump) and not exit_shown)
    return True, exit_shown, setting_shown


def listener_off(dump):
    state = dump.get('state', {}).get('Touch_Listener')
    return isinstance(state, dict) and state.get('enabled') is False


def next_shown(dump):
    n = common.node(dump, 'Next_Button')
    return bool(n) and n.get('opacity') == 255


def judge_end(run, quit_by_game):
    """The first finding of a run, as (kind, detail), or None."""
    if run.status is None:
        return 'hang', 'no end after the time limit'
    rep = run.sanitizer_report
    if rep:
        return 'sanitizer', rep
    if run.crashed:
        return 'crash', 'exit status %s' % run.status
    if run.status != 0:
        return 'bad script', run.output.strip().splitlines()[-1:] or ['status %s' % run.status]
    if run.missing_assets:
        return 'missing asset', ', '.join(run.missing_assets)
    end, late, back = run.dumps.get('end'), run.dumps.get('late'), run.dumps.get('back')
    if end is None or late is None or back is None:
        # The game ended itself (the exit dialog's yes on the main screen): nothing to judge.
        return None if quit_by_game(run) else ('crash', 'the run stopped before its end')
    if end.get('transition') and late.get('transition'):
        return 'stuck', 'a transition still runs %gs after the last event (%s)' % (WAIT_AFTER + LATE, late['scene'])
    for d, when in ((end, 'end'), (late, 'later')):
        g = d['globals']
        has, exit_shown, setting_shown = panel_state(d)
        if d.get('transition'):
            continue  # a timer of the scene (a game's end) may be replacing it just now
        if not has and (g['IS_OPEN_EXIT'] or g['IS_OPEN_SETTING']):
            return 'stuck', '%s: overlay flag set with no panel (IS_OPEN_EXIT=%s IS_OPEN_SETTING=%s) at %s' % (
                d['scene'], g['IS_OPEN_EXIT'], g['IS_OPEN_SETTING'], when)
        if has and (bool(g['IS_OPEN_EXIT']) != exit_shown or bool(g['IS_OPEN_SETTING']) != setting_shown):
            return 'stuck', '%s: overlay flags IS_OPEN_EXIT=%s IS_OPEN_SETTING=%s but exit shown %s, settings shown %s' % (
                d['scene'], g['IS_OPEN_EXIT'], g['IS_OPEN_SETTING'], exit_shown, setting_shown)
    if late['scene'] == 'LoadingScreen' and end['scene'] == 'LoadingScreen':
        return 'stuck', 'the loading screen does not leave'
    if late['scene'] == end['scene'] and listener_off(end) and listener_off(late) and not next_shown(late):
        return 'stuck', '%s: its touch listener stays off and no next button shows' % late['scene']
    # The back key: in a scene with a panel it opens or closes the exit dialog (not while the
    # settings popup is open); on the selection screens it leaves; the loading screen ignores it.
    has, exit_shown, setting_shown = panel_state(late)
    if gate_open(late):
        pass  # the back key steps out of the gate first
    elif has and not setting_shown:
        b_has, b_exit, _ = panel_state(back)
        if back['scene'] == late['scene'] and b_has and b_exit == exit_shown:
            return 'stuck', '%s: the back key does not %s the exit dialog' % (
                late['scene'], 'close' if exit_shown else 'open')
    elif not has and late['scene'] in ('LevelScreen', 'MiniLevelScreen') and back['scene'] == late['scene']:
        return 'stuck', '%s: the back key does not leave' % late['scene']
    # The panel's touches: with nothing open and the layer unsqueezed, a tap on the settings
    # button opens the popup (unless the scene was left on the way, by a timer or the game's end).
    probe = run.dumps.get('probe')
    layer = common.scene_layer(late) or {}
    button = common.node(late, 'Setting_Button')
    box = button and button.get('layer_box')
    probed = box and any(box[0] <= x <= box[0] + box[2] and box[1] <= y <= box[1] + box[3]
                         for x, y in SETTING_BUTTONS)
    if (probe and has and probed and not exit_shown and not setting_shown and layer.get('scale') == [1.0, 1.0]
            and probe['scene'] == late['scene'] and not probe['globals']['IS_OPEN_SETTING']):
        return 'stuck', '%s: the settings button does not open its popup' % late['scene']
    return None


class Monkey:
    def __init__(self, args):
        self.args = args
        self.binary, self.assets = common.game(args)
        self.scenes = args.scenes.split(',') if args.scenes else common.list_scenes(self.binary)
        self.targets = [None] + self.scenes if not args.scenes else self.scenes

    @staticmethod
    def quit_by_game(run):
        # A run that stopped early with status 0: the game ended itself (the exit dialog's yes).
        return run.status == 0

    def events_for(self, seed, target, n):
        gen = Generator(random.Random(seed), target, self.scenes)
        return [gen.event() for _ in range(n)]

    def check(self, seed, target, events):
        """Runs the events and the checks; (finding or None, the script)."""
        script = script_of(target, events, ending())
        run = common.run_script(self.binary, self.assets, script, seed=seed, timeout=self.args.timeout)
        return judge_end(run, self.quit_by_game), script

    def one(self, index):
        seed = self.args.seed * 1000003 + index
        target = self.targets[index % len(self.targets)]
        events = self.events_for(seed, target, self.args.per_run)
        started = time.time()
        finding, script = self.check(seed, target, events)
        return {'index': index, 'seed': seed, 'target': target or 'launch', 'events': len(events),
                'seconds': time.time() - started, 'finding': finding, 'script': script,
                'event_list': events if finding else None}

    def shrink(self, result):
        """Removes events while the same kind of finding remains (delta debugging, bounded)."""
        target = None if result['target'] == 'launch' else result['target']
        # The same finding: its kind and its words, numbers aside.
        signature = lambda f: (f[0], re.sub(r'[0-9.]+', '#', str(f[1])))
        wanted = signature(result['finding'])
        events = result['event_list']
        runs = 0

        def fails(candidate):
            nonlocal runs
            runs += 1
            f, _ = self.check(result['seed'], target, candidate)
            return f is not None and signature(f) == wanted

        n = 2
        while len(events) >= 2 and runs < self.args.shrink_runs:
            size = max(1, len(events) // n)
            chunks = [events[i:i + size] for i in range(0, len(events), size)]
            reduced = False
            for i in range(len(chunks)):
                rest = [e for j, c in enumerate(chunks) if j != i for e in c]
                if runs >= self.args.shrink_runs:
                    break
                if fails(rest):
                    events, n, reduced = rest, max(n - 1, 2), True
                    break
            if not reduced:
                if size == 1:
                    break
                n = min(len(events), n * 2)
        finding, script = self.check(result['seed'], target, events)
        return events, finding, script, runs

    def main(self):
        a = self.args
        os.makedirs(a.out, exist_ok=True)
        runs = max(1, (a.events + a.per_run - 1) // a.per_run)
        started = time.time()
        print('monkey: %d runs of %d events on %d targets with %s (%d at once)' % (
            runs, a.per_run, len(self.targets), self.binary, a.jobs), flush=True)
        results = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
            for r in pool.map(self.one, range(runs)):
                results.append(r)
                if r['finding']:
                    print('  run %d (%s, seed %d): %s: %s' % (r['index'], r['target'], r['seed'], *r['finding']),
                          flush=True)
                elif len(results) % max(1, runs // 20) == 0:
                    print('  %d/%d runs, %d events, %.0f s' % (len(results), runs,
                                                              sum(x['events'] for x in results),
                                                              time.time() - started), flush=True)
        failures = [r for r in results if r['finding']]
        kinds = {}
        for r in failures:
            kinds[r['finding'][0]] = kinds.get(r['finding'][0], 0) + 1
        summary = {
            'binary': self.binary, 'seed': a.seed, 'runs': len(results),
            'events': sum(r['events'] for r in results), 'targets': [t or 'launch' for t in self.targets],
            'seconds': round(time.time() - started, 1),
            'crashes': kinds.get('crash', 0) + kinds.get('hang', 0),
            'sanitizer_reports': kinds.get('sanitizer', 0), 'missing_assets': kinds.get('missing asset', 0),
            'stuck': kinds.get('stuck', 0), 'bad_scripts': kinds.get('bad script', 0),
            'failures': [],
        }
        # Findings of the game before the monkey's own mistakes.
        failures.sort(key=lambda r: (r['finding'][0] == 'bad script', r['index']))
        for r in failures[:a.max_shrink]:
            name = 'failure-%d' % r['index']
            with open(os.path.join(a.out, name + '.txt'), 'w') as f:
                f.write(r['script'])
            entry = {'run': r['index'], 'target': r['target'], 'seed': r['seed'], 'kind': r['finding'][0],
                     'detail': r['finding'][1], 'script': os.path.join(a.out, name + '.txt')}
            if not a.no_shrink:
                events, finding, script, tries = self.shrink(r)
                if finding:
                    with open(os.path.join(a.out, name + '-short.txt'), 'w') as f:
                        f.write(script)
                    entry['short'] = os.path.join(a.out, name + '-short.txt')
                    entry['short_events'] = len(events)
                print('  shrunk run %d to %d events in %d runs: %s' % (r['index'], len(events), tries,
                                                                     entry.get('short', 'not reproduced')), flush=True)
            summary['failures'].append(entry)
        with open(os.path.join(a.out, 'report.json'), 'w') as f:
            json.dump(summary, f, indent=1)
        print('monkey: %(events)d events in %(runs)d runs, %(seconds)s s: %(crashes)d crashes, '
              '%(sanitizer_reports)d sanitizer reports, %(missing_assets)d runs with missing assets, '
              '%(stuck)d stuck end states' % summary)
        print('monkey: report in %s' % os.path.join(a.out, 'report.json'))
        return 1 if failures else 0


def main(argv=None):
    p = common.arguments('tools/monkey', __doc__)
    p.add_argument('--events', type=int, default=20000, help='events in all (default 20000)')
    p.add_argument('--per-run', type=int, default=400, help='events in one run (default 400)')
    p.add_argument('--jobs', '-j', type=int, default=min(8, os.cpu_count() or 1), help='runs at once')
    p.add_argument('--seed', type=int, default=1, help='seed of the whole sweep (default 1)')
    p.add_argument('--scenes', help='comma-separated scene names instead of every scene and launch')
    p.add_argument('--timeout', type=float, default=900, help='seconds one run may take')
    p.add_argument('--out', default=os.path.join(common.ROOT, 'build', 'monkey'), help='where the report goes')
    p.add_argument('--no-shrink', action='store_true', help='keep failing scripts as they are')
    p.add_argument('--shrink-runs', type=int, default=150, help='runs one shrink may take (default 150)')
    p.add_argument('--max-shrink', type=int, default=5, help='failures to keep and shrink (default 5)')
    return Monkey(p.parse_args(argv)).main()


if __name__ == '__main__':
    sys.exit(main())
