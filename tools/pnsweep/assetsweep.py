"""Removes every built asset in turn and checks that the game still reaches every scene.

For each file of the asset directory, a copy of the directory made of symbolic links, without that
file, is handed to the game, which plays from launch to the main screen and then starts every scene
the driver knows. A run passes when it ends well (no crash, no sanitizer report) and every scene
it started is the one running a moment later.
"""
import concurrent.futures
import os
import shutil
import sys
import tempfile

from . import common


def sweep_script(scenes):
    lines = ['wait 3.6', 'dump launch']
    for s in scenes:
        lines += ['scene %s' % s, 'wait 1.2', 'dump %s' % s]
    return '\n'.join(lines) + '\n'


def check(binary, assets, scenes, removed):
    farm = tempfile.mkdtemp(prefix='pn-assets-')
    try:
        for name in os.listdir(assets):
            if name != removed:
                os.symlink(os.path.join(assets, name), os.path.join(farm, name))
        run = common.run_script(binary, farm, sweep_script(scenes), timeout=900)
    finally:
        shutil.rmtree(farm, ignore_errors=True)
    if run.status is None:
        return 'no end after the time limit'
    if run.sanitizer_report:
        return run.sanitizer_report
    if run.status != 0:
        return 'exit status %s: %s' % (run.status, run.output.strip()[-200:])
    launch = run.dumps.get('launch', {}).get('scene')
    if launch != 'MainScreen':
        return 'launch ended on %s, not the main screen' % launch
    missed = [s for s in scenes if run.dumps.get(s, {}).get('scene') != s]
    if missed:
        return 'scenes not reached: ' + ', '.join(missed)
    return None


def main(argv=None):
    p = common.arguments('tools/asset-sweep', __doc__)
    p.add_argument('--jobs', '-j', type=int, default=min(8, os.cpu_count() or 1))
    p.add_argument('--only', help='comma-separated file names instead of every file')
    a = p.parse_args(argv)
    binary, assets = common.game(a)
    scenes = common.list_scenes(binary)
    files = a.only.split(',') if a.only else sorted(os.listdir(assets))
    print('asset-sweep: %d files removed in turn, %d scenes each, with %s' % (len(files), len(scenes), binary),
          flush=True)
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        for name, problem in zip(files, pool.map(lambda f: check(binary, assets, scenes, f), files)):
            if problem:
                failures.append(name)
                print('  without %s: %s' % (name, problem), flush=True)
    print('asset-sweep: %d of %d files removed in turn, every scene reached in %d runs' % (
        len(files), len(files), len(files) - len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
