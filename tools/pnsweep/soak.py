"""A child who switches scenes every few seconds: one process, random play, a jump to another scene
every few seconds of play, and the process's resident memory watched the whole time.

    tools/soak --binary build/pebblenest --minutes 30 [--every 4] [--seed 1] [--draw-every-frame]

The script is the monkey's random play (tools/pnsweep/monkey.py) with a `scene` jump to a scene
chosen at random every `--every` seconds of simulated time (and the routes the taps take besides),
fed to the game through a pipe while it runs, so memory is sampled at every moment of the soak.
Prints the peak resident memory (the kernel's ru_maxrss), the resident memory sampled every second
of real time (first, highest, last) and the number of scene jumps; exits 1 when the game fails or
the peak passes --limit MiB.
"""
import os
import random
import subprocess
import sys
import tempfile
import threading
import time

from . import common
from .monkey import Generator


def rss_kib(pid):
    try:
        with open('/proc/%d/status' % pid) as f:
            for line in f:
                if line.startswith('VmRSS:'):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def lines_of(rng, scenes, minutes, every):
    gen = Generator(rng, None, scenes)
    yield 'wait 3.5'
    played, next_jump = 0.0, 0.0
    while played < minutes * 60:
        if played >= next_jump:
            yield 'scene %s' % rng.choice(scenes)
            next_jump = played + every * rng.uniform(0.5, 1.5)
        for line in gen.event():
            # The monkey's long quiet waits and trips to the background are not this soak's point.
            w = line.split()
            if w[0] == 'wait':
                line = 'wait %s' % min(float(w[1]), 1.0)
            yield line
            if w[0] == 'wait':
                played += min(float(w[1]), 1.0)
            elif w[0] == 'drag':
                played += float(w[5])
            else:
                played += 1 / 60


def main(argv=None):
    p = common.arguments('soak', __doc__)
    p.add_argument('--minutes', type=float, default=30, help='simulated minutes of play (default 30)')
    p.add_argument('--every', type=float, default=4, help='seconds between scene jumps, about (default 4)')
    p.add_argument('--seed', type=int, default=1)
    p.add_argument('--limit', type=float, default=100, help='the peak allowed, MiB (default 100)')
    p.add_argument('--draw-every-frame', action='store_true', help='draw every frame, as a window does')
    a = p.parse_args(argv)
    binary, assets = common.game(a)
    scenes = common.list_scenes(binary)
    rng = random.Random(a.seed)
    env = dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy')
    with tempfile.TemporaryDirectory(prefix='pn-soak-') as work:
        cmd = [binary, '--headless', '--script', '-', '--data-dir', os.path.join(work, 'data'), '--assets', assets]
        if a.draw_every_frame:
            cmd.append('--draw-every-frame')
        script = [l for l in lines_of(rng, scenes, a.minutes, a.every)]
        with open(os.path.join(work, 'soak.txt'), 'w') as f:
            f.write('\n'.join(script) + '\n')
        with open(os.path.join(work, 'soak.txt')) as f:
            proc = subprocess.Popen(cmd, cwd=work, env=env, stdin=f, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            samples = []
            done = threading.Event()

            def watch():
                while not done.is_set():
                    r = rss_kib(proc.pid)
                    if r:
                        samples.append(r)
                    time.sleep(1)

            t = threading.Thread(target=watch, daemon=True)
            t.start()
            start = time.monotonic()
            _, status, usage = os.wait4(proc.pid, 0)
            done.set()
            code = os.waitstatus_to_exitcode(status)
    jumps = sum(1 for l in script if l.startswith('scene '))
    peak = usage.ru_maxrss / 1024
    print('soak: %.0f simulated minutes, %d scene jumps, %.0f s of real time, exit %d' %
          (a.minutes, jumps, time.monotonic() - start, code))
    if samples:
        print('resident memory every second: first %.0f MiB, highest %.0f MiB, last %.0f MiB (%d samples)' %
              (samples[0] / 1024, max(samples) / 1024, samples[-1] / 1024, len(samples)))
    print('peak resident memory: %.0f MiB (limit %.0f MiB)' % (peak, a.limit))
    return 0 if code == 0 and peak <= a.limit else 1
