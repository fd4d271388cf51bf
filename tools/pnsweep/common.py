"""Running the built game headless and reading what it wrote, for the sweeps.

Every sweep drives the real binary with driver scripts (README: "Reproducing a bug with the
headless driver"), so it works against any build: the default one, the sanitizer one, an
installed one.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))

# What a sanitizer writes when it finds something (address, leak, undefined behaviour).
SANITIZER = re.compile(r'ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|'
                       r'SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer')
MISSING = re.compile(r'^missing asset: (.*)$', re.M)


def default_binary():
    for build in ('build-clang-sanitize', 'build-asan', 'build'):
        path = os.path.join(ROOT, build, 'pebblenest')
        if os.access(path, os.X_OK):
            return path
    return os.path.join(ROOT, 'build', 'pebblenest')


def default_assets(binary):
    here = os.path.join(os.path.dirname(os.path.abspath(binary)), 'assets')
    if os.path.isdir(here) and os.listdir(here):
        return here
    return os.path.join(ROOT, 'build', 'assets')


def arguments(prog, doc):
    """A parser with the options every sweep has: which game, which assets."""
    p = argparse.ArgumentParser(prog=prog, description=doc.split('\n')[0])
    p.add_argument('--binary', help='the game (default: build-clang-sanitize/pebblenest, else '
                                    'build-asan/pebblenest, else build/pebblenest)')
    p.add_argument('--assets', help='the built assets (default: beside the binary, else build/assets)')
    return p


def game(args):
    """(binary, assets) from the parsed options, as absolute paths."""
    binary = os.path.abspath(args.binary or default_binary())
    return binary, os.path.abspath(args.assets or default_assets(binary))


def sanitizer_env():
    env = dict(os.environ)
    env.setdefault('SDL_VIDEODRIVER', 'dummy')
    env.setdefault('SDL_AUDIODRIVER', 'dummy')
    # Report and stop at the first finding; leaks are findings too.
    env.setdefault('ASAN_OPTIONS', 'detect_leaks=1:abort_on_error=0')
    env.setdefault('UBSAN_OPTIONS', 'print_stacktrace=1')
    return env


def list_scenes(binary):
    out = subprocess.run([binary, '--list-scenes'], capture_output=True, text=True, env=sanitizer_env(),
                         timeout=120)
    names = [n.strip() for n in out.stdout.splitlines() if n.strip()]
    if out.returncode != 0 or not names:
        raise SystemExit('%s --list-scenes gave nothing (status %d): %s' % (binary, out.returncode, out.stderr))
    return names


class Run:
    """One headless run: exit status, what it wrote, the dumps it left (by name)."""

    def __init__(self, status, output, dumps, trace):
        self.status = status
        self.output = output
        self.dumps = dumps
        self.trace = trace

    @property
    def crashed(self):
        return self.status is None or self.status < 0 or self.status == 1 or self.status >= 128

    @property
    def sanitizer_report(self):
        m = SANITIZER.search(self.output)
        if not m:
            return None
        line_start = self.output.rfind('\n', 0, m.start()) + 1
        line_end = self.output.find('\n', m.end())
        return self.output[line_start:line_end if line_end >= 0 else None].strip()

    @property
    def missing_assets(self):
        return sorted(set(MISSING.findall(self.output)))


def run_script(binary, assets, script, seed=1, timeout=600, host=None, data_dir=None, trace=False,
               extra_args=(), env=None):
    """Runs `script` (text). `dump NAME` lines write NAME.json into a scratch directory that is read back
    into Run.dumps[NAME]. Returns a Run; a run that outlives `timeout` has status None."""
    work = tempfile.mkdtemp(prefix='pn-sweep-')
    try:
        lines = []
        for line in script.splitlines():
            words = line.split()
            if len(words) == 2 and words[0] == 'dump' and '/' not in words[1]:
                lines.append('dump %s' % os.path.join(work, words[1] + '.json'))
            else:
                lines.append(line)
        path = os.path.join(work, 'script.txt')
        with open(path, 'w') as f:
            f.write('\n'.join(lines) + '\n')
        args = [binary, '--headless', '--script', path, '--assets', assets, '--seed', str(seed),
                '--data-dir', data_dir or os.path.join(work, 'data')]
        if host:
            args += ['--host', host]
        if trace:
            args += ['--trace', os.path.join(work, 'trace.jsonl')]
        args += list(extra_args)
        try:
            p = subprocess.run(args, capture_output=True, env=env or sanitizer_env(), timeout=timeout)
            status, output = p.returncode, (p.stdout + p.stderr).decode('utf-8', 'replace')
        except subprocess.TimeoutExpired as e:
            status, output = None, ((e.stdout or b'') + (e.stderr or b'')).decode('utf-8', 'replace')
        dumps = {}
        for name in os.listdir(work):
            if name.endswith('.json'):
                try:
                    with open(os.path.join(work, name)) as f:
                        dumps[name[:-5]] = json.load(f)
                except ValueError:
                    pass
        events = []
        if trace and os.path.exists(os.path.join(work, 'trace.jsonl')):
            with open(os.path.join(work, 'trace.jsonl')) as f:
                for line in f:
                    try:
                        events.append(json.loads(line))
                    except ValueError:
                        break  # a line cut by a kill
        return Run(status, output, dumps, events)
    finally:
        shutil.rmtree(work, ignore_errors=True)


# ---- reading dumps ----

def node(dump, member, under=None):
    """The node the scene variable `member` holds; with `under`, the one inside the node of that
    member (two popups may both have a Close_Button)."""
    nodes = dump.get('nodes', [])
    by_id = {n['id']: n for n in nodes}
    top = node(dump, under) if under else None
    for n in nodes:
        if n.get('member') != member:
            continue
        if top is None:
            return n
        p = n.get('parent')
        while p is not None and p != top['id']:
            p = by_id.get(p, {}).get('parent')
        if p == top['id']:
            return n
    return None


def scene_layer(dump):
    for n in dump.get('nodes', []):
        if n.get('parent') == 0:
            return n
    return None


def window_point(dump, member, under=None):
    """Where to touch the middle of a node: its box centre in the scene layer's space, taken through
    the layer's own transform (the banner squeeze: anchor (0.5, 0), vertical scale) to window points."""
    n = node(dump, member, under)
    if not n or not n.get('layer_box'):
        return None
    x, y, w, h = n['layer_box']
    if w <= 0 or h <= 0:
        return None
    layer = scene_layer(dump) or {}
    sx, sy = (layer.get('scale') or [1, 1])[:2]
    cx, cy = x + w / 2, y + h / 2
    # A layer scales about its anchor point (in points of the 640 x 1136 window).
    ax, ay = (layer.get('anchor') or [0, 0])[:2]
    px, py = (layer.get('pos') or [0, 0])[:2]
    ox, oy = px + ax * 640, py + ay * 1136
    return (ox + (cx - ax * 640) * sx, oy + (cy - ay * 1136) * sy)
