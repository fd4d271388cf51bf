"""Runs a playthrough under strace and lists what the game reached outside itself.

The playthrough goes from launch through the main screen into the level screen, then starts every
scene the driver knows and plays each with seeded random events (tools/monkey's), opens the
settings popup and flips its switches (settings writes), and takes a screenshot into the data
directory. Findings: any socket, any process started (threads are fine), any file written outside
the data directory, any file read outside the data and asset directories other than the system's
libraries and configuration the C library and SDL read at start.

With --window the same playthrough runs in the window build (under Xvfb when there is no display),
without a session bus named (DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR unset, as for a game
started outside a desktop session, where libdbus would autolaunch one): then only a process started
or a program run is a finding; the window's own sockets (the display, the sound server) and the
files the windowing libraries read are expected.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

from . import common, monkey

# What the dynamic loader, the C library, the C++ runtime, SDL and the sanitizer runtimes read.
SYSTEM = re.compile(r'^(/etc/ld\.so\.|/lib|/usr/lib|/usr/share/(zoneinfo|locale|X11|alsa|fonts|fontconfig)|'
                    r'/etc/(localtime|fonts|nsswitch\.conf|passwd|group|host\.conf|resolv\.conf|gai\.conf|'
                    r'locale\.alias|alsa)|/proc/|/sys/|/dev/(null|urandom|random|tty|shm)|/tmp/?$|/var/tmp/?$)')
OPEN = re.compile(r'^(\d+) +(open|openat|creat|stat|lstat|newfstatat|access|faccessat2?|readlink|statx|'
                  r'mkdir|unlink|rename|renameat2?|execve)\((?:AT_FDCWD, |\d+, )?"([^"]*)"(.*)$')
NETWORK = re.compile(r'^\d+ +(socket|connect|bind|listen|accept4?|sendto|recvfrom)\(')
SPAWN = re.compile(r'^\d+ +(fork|vfork|clone3?)\((.*)$')


def playthrough(scenes, seed):
    rng = random.Random(seed)
    lines = ['wait 3.6', 'tap 138 259', 'wait 2.5', 'tap 210 1027', 'wait 2',
             'scene MainScreen', 'wait 0.8', 'tap 68 940', 'wait 0.8', 'tap 470 438', 'tap 470 342',
             'tap 470 438', 'tap 470 342', 'wait 0.6', 'shot DATA/shot.png']
    # The main screen's exit dialog ends the program: no random play there.
    for s in [s for s in scenes if s != 'MainScreen']:
        lines += ['scene %s' % s, 'wait 1']
        gen = monkey.Generator(rng, s, scenes)
        for _ in range(60):
            lines += [l for l in gen.event() if not l.startswith('scene ')]
    return '\n'.join(lines) + '\n'


def main(argv=None):
    p = common.arguments('tools/strace-check', __doc__)
    p.add_argument('--seed', type=int, default=1)
    p.add_argument('--keep', help='keep the strace log in this file')
    p.add_argument('--window', action='store_true', help='trace the window build (under Xvfb without a display)')
    a = p.parse_args(argv)
    if not shutil.which('strace'):
        raise SystemExit('strace-check: strace is not installed (apt-get install strace)')
    binary, assets = common.game(a)
    assets = os.path.realpath(assets)
    scenes = common.list_scenes(binary)
    work = tempfile.mkdtemp(prefix='pn-strace-')
    try:
        data = os.path.join(work, 'data')
        script = os.path.join(work, 'script.txt')
        with open(script, 'w') as f:
            f.write(playthrough(scenes, a.seed).replace('DATA', data))
        log = os.path.join(work, 'strace.log')
        command = ['strace', '-f', '-qq', '-o', log, '-e', 'trace=%file,%network,%process', binary,
                   '--script', script, '--assets', assets, '--data-dir', data]
        env = common.sanitizer_env()
        if a.window:
            env.pop('SDL_VIDEODRIVER', None)
            for name in ('DBUS_SESSION_BUS_ADDRESS', 'XDG_RUNTIME_DIR'):
                env.pop(name, None)
            env['XDG_CONFIG_HOME'] = os.path.join(work, 'config')
            if not env.get('DISPLAY'):
                if not shutil.which('xvfb-run'):
                    raise SystemExit('strace-check: --window needs a display or xvfb-run (apt-get install xvfb)')
                command = ['xvfb-run', '-a', '-s', '-screen 0 720x1280x24'] + command
        else:
            command.insert(command.index('--script'), '--headless')
        r = subprocess.run(command, env=env, capture_output=True, text=True, timeout=3600)
        if a.keep:
            shutil.copy(log, a.keep)
        findings, outside_reads, calls = [], set(), 0
        main_pid, execs = None, 0
        with open(log) as f:
            for line in f:
                calls += 1
                if NETWORK.match(line) and not a.window:
                    findings.append('network: ' + line.strip())
                m = SPAWN.match(line)
                if m and 'CLONE_THREAD' not in m.group(2):
                    findings.append('process started: ' + line.strip())
                m = OPEN.match(line)
                if not m:
                    continue
                pid, call, path, rest = m.groups()
                if call == 'execve':
                    execs += 1
                    if execs > 1:
                        findings.append('program run: ' + line.strip())
                    continue
                if not path:
                    continue  # a call on an open file (AT_EMPTY_PATH)
                path = os.path.normpath(path)
                # The data directory, what is in it and the directories above it (made on first use).
                inside = (path.startswith(data) or data.startswith(path + '/') or path.startswith(assets) or
                          path in (script, binary))
                writes = call in ('creat', 'mkdir', 'unlink', 'rename', 'renameat', 'renameat2') or \
                    re.search(r'O_(WRONLY|RDWR|CREAT|TRUNC)', rest)
                if a.window:
                    continue  # the windowing libraries read and write what they need
                if writes and not path.startswith(data):
                    findings.append('written outside the data directory: ' + line.strip())
                elif not inside and not SYSTEM.match(path) and not rest.startswith(', "') and '= -1' not in rest:
                    outside_reads.add(path)
        for path in sorted(outside_reads):
            findings.append('read outside the data and asset directories: ' + path)
        print('strace-check: %d system calls traced; game exit status %d' % (calls, r.returncode))
        for f in findings[:40]:
            print('  ' + f)
        print('strace-check: %d findings (sockets, processes, files outside the data and asset directories)'
              % len(findings))
        return 1 if findings or r.returncode != 0 else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
