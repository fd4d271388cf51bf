"""Sound recipes: sox and espeak-ng layers mixed, levelled, encoded with lame.

Recipe format (a .sound file, or text given to a generator), one directive a line,
'#' starts a comment:

    rate 22050                 sample rate of the result (default 22050)
    level -20                  loudness: RMS in dBFS of the sound's audible part (default -20)
    peak -1                    the peak never goes above this, in dBFS (default -1)
    bitrate 48                 MP3 bit rate in kbit/s, mono (default 48)
    loop 0.3                   a loop: the last 0.3 s are cross-faded into the start, so
                               the end runs on into the beginning (the result is 0.3 s shorter)
    layer [at T] [gain DB] [repeat N every S] | SOURCE | EFFECT ...
    post EFFECT ...            sox effects applied to the mix

A SOURCE is `synth ARGS` (sox's synth), `speak "TEXT" [voice=V] [pitch=P]
[speed=S]` (espeak-ng) or `silence SECONDS`. EFFECTs are sox effects, each `|`
segment appended to the chain. Every layer starts at time T (default 0).
"""

import array
import concurrent.futures
import math
import operator
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 22050


def _tool(name, env):
    return os.environ.get(env) or shutil.which(name) or name


SOX = _tool("sox", "PN_SOX")
LAME = _tool("lame", "PN_LAME")
ESPEAK = _tool("espeak-ng", "PN_ESPEAK")


class RecipeError(SystemExit):
    pass


def _run(cmd, where):
    r = subprocess.run(cmd, capture_output=True)
    if r.returncode != 0:
        raise RecipeError("%s: %s failed: %s" % (where, os.path.basename(cmd[0]),
                                                 r.stderr.decode(errors="replace").strip()))
    return r


class Recipe:
    def __init__(self):
        self.rate = RATE
        self.level = -20.0
        self.peak = -1.0
        self.bitrate = 48
        self.loop = None
        self.layers = []  # (at, gain, repeat, every, source tokens, effects tokens)
        self.post = []


def parse(text, where="recipe"):
    r = Recipe()
    for no, raw in enumerate(text.splitlines(), 1):
        line = _strip_comment(raw)
        if not line:
            continue
        here = "%s:%d" % (where, no)
        word, _, rest = line.partition(" ")
        rest = rest.strip()
        try:
            if word == "rate":
                r.rate = int(rest)
            elif word == "level":
                r.level = float(rest)
            elif word == "peak":
                r.peak = float(rest)
            elif word == "bitrate":
                r.bitrate = int(rest)
            elif word == "loop":
                r.loop = float(rest) if rest else 0.25
            elif word == "post":
                r.post += shlex.split(rest)
            elif word == "layer":
                parts = [p.strip() for p in rest.split("|")]
                head = shlex.split(parts[0]) if parts[0] else []
                at, gain, repeat, every = 0.0, 0.0, 1, 0.0
                i = 0
                while i < len(head):
                    k = head[i]
                    if k == "at":
                        at = float(head[i + 1])
                    elif k == "gain":
                        gain = float(head[i + 1])
                    elif k == "repeat":
                        repeat = int(head[i + 1])
                        if head[i + 2] != "every":
                            raise ValueError("repeat N every S")
                        every = float(head[i + 3])
                        i += 2
                    else:
                        raise ValueError("unknown layer option '%s'" % k)
                    i += 2
                if len(parts) < 2:
                    raise ValueError("a layer needs a source after '|'")
                src = shlex.split(parts[1])
                if not src or src[0] not in ("synth", "speak", "silence"):
                    raise ValueError("a source is synth, speak or silence")
                fx = []
                for p in parts[2:]:
                    fx += shlex.split(p)
                r.layers.append((at, gain, repeat, every, src, fx))
            else:
                raise ValueError("unknown directive '%s'" % word)
        except (ValueError, IndexError) as e:
            raise RecipeError("%s: %s" % (here, e))
    if not r.layers:
        raise RecipeError("%s: no layer" % where)
    return r


def _strip_comment(raw):
    out, q = [], False
    for ch in raw:
        if ch == '"':
            q = not q
        if ch == "#" and not q:
            break
        out.append(ch)
    return "".join(out).strip()


def _fmt_int32(rate):
    return ["-r", str(rate), "-c", "1", "-e", "signed-integer", "-b", "32"]


def _render_layer(layer, rate, tmp, idx, where):
    at, gain, repeat, every, src, fx = layer
    base = os.path.join(tmp, "l%d.wav" % idx)
    if src[0] == "synth":
        cmd = [SOX, "-R", "-n"] + _fmt_int32(rate) + [base, "synth"] + src[1:] + fx
        _run(cmd, where)
    elif src[0] == "silence":
        cmd = [SOX, "-R", "-n"] + _fmt_int32(rate) + [base, "trim", "0", src[1]]
        _run(cmd, where)
    else:
        text, opts = None, {"voice": "en-us+f4", "pitch": "70", "speed": "150", "amp": "120", "gap": "4"}
        for t in src[1:]:
            if "=" in t and t.split("=", 1)[0] in opts:
                k, v = t.split("=", 1)
                opts[k] = v
            elif text is None:
                text = t
            else:
                raise RecipeError("%s: speak takes one quoted text" % where)
        raw = os.path.join(tmp, "s%d.wav" % idx)
        _run([ESPEAK, "-v", opts["voice"], "-p", opts["pitch"], "-s", opts["speed"], "-a", opts["amp"],
              "-g", opts["gap"], "-w", raw, text or ""], where)
        cmd = [SOX, "-R", raw] + _fmt_int32(rate) + [base] + fx
        _run(cmd, where)
    out = os.path.join(tmp, "p%d.wav" % idx)
    if repeat > 1:
        copies = []
        for k in range(repeat):
            c = os.path.join(tmp, "r%d_%d.wav" % (idx, k))
            _run([SOX, "-R", base, c, "pad", "%.4f" % (at + k * every)], where)
            copies.append(c)
        _mix(copies, out, rate, where, gain)
    else:
        _run([SOX, "-R", base, out, "pad", "%.4f" % at, "gain", "%.3f" % gain], where)
    return out


def _mix(files, out, rate, where, gain=0.0):
    if len(files) == 1:
        _run([SOX, "-R", files[0], out, "gain", "%.3f" % gain], where)
        return
    cmd = [SOX, "-R", "-m"]
    for f in files:
        cmd += ["-v", "1", f]
    # Intermediate mixes may exceed full scale; keep them in range, level later.
    cmd += _fmt_int32(rate) + [out, "gain", "%.3f" % (gain - 20 * math.log10(len(files)))]
    _run(cmd, where)


def read_wav(path):
    """Mono samples as floats in [-1, 1] and the rate."""
    with wave.open(path, "rb") as w:
        ch, width, rate, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        data = w.readframes(n)
    if width == 2:
        a = array.array("h")
        scale = 32768.0
    elif width == 4:
        a = array.array("i")
        scale = 2147483648.0
    else:
        raise RecipeError("%s: unsupported sample width %d" % (path, width))
    a.frombytes(data)
    if sys.byteorder == "big":
        a.byteswap()
    s = [v / scale for v in a]
    if ch > 1:
        s = [sum(s[i : i + ch]) / ch for i in range(0, len(s), ch)]
    return s, rate


def read_raw32(path):
    a = array.array("i")
    with open(path, "rb") as f:
        a.frombytes(f.read())
    if sys.byteorder == "big":
        a.byteswap()
    return [v / 2147483648.0 for v in a]


def write_wav(path, samples, rate):
    # Rounded, then clamped to +-32767 where a sample is beyond full scale (rare: look first).
    q = list(map(round, map((32767.0).__mul__, samples)))
    if q and (min(q) < -32767 or max(q) > 32767):
        q = [max(-32767, min(32767, v)) for v in q]
    a = array.array("h", q)
    if sys.byteorder == "big":
        a.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(a.tobytes())


def active_rms(s):
    """RMS over the audible part: blocks of 20 ms whose level is within 30 dB
    of the loudest block."""
    if not s:
        return 0.0
    blk = 441
    rms = []
    for i in range(0, len(s), blk):
        b = s[i : i + blk]
        rms.append(math.sqrt(sum(map(operator.mul, b, b)) / len(b)))
    top = max(rms)
    if top <= 0:
        return 0.0
    keep = [r for r in rms if r >= top * 0.0316]
    return math.sqrt(sum(r * r for r in keep) / len(keep))


# Constant bit rates lame knows, in kbit/s (the valid ones depend on the sample rate).
_BITRATES = (8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320)

# The rate the game's mixer plays at (engine/sdl/sdl_audio.cpp opens 44100 Hz). Every sound is
# written at it, so that nothing is resampled as it loads: SDL_mixer drops the last 1024 frames of
# some resampled MP3 chunks (a one-shot loses its fade-out, a loop gets a step at its seam), and a
# resampler edge would touch a loop's seam too.
PLAY_RATE = 44100

SILENCE_DB = -50.0   # leading samples quieter than this (after levelling) are trimmed
FADE_IN_S = 0.003    # no click at the start...
FADE_OUT_S = 0.02    # ...and a short fade at the end (raised cosine), so nothing stops dead


def lame_tag(path):
    """(encoder delay, padding) from the LAME tag in an MP3's first frame, or None.
    Decoders that read it (mpg123, so SDL_mixer) cut both and play the file gapless."""
    with open(path, "rb") as f:
        head = f.read(4096)
    if head[:3] == b"ID3":
        size = ((head[6] & 0x7F) << 21) | ((head[7] & 0x7F) << 14) | ((head[8] & 0x7F) << 7) | (head[9] & 0x7F)
        with open(path, "rb") as f:
            f.seek(10 + size)
            head = f.read(4096)
    for key in (b"Xing", b"Info"):
        i = head.find(key, 0, 200)
        if i >= 0:
            j = head.find(b"LAME", i, i + 160)
            x = head[j + 21 : j + 24] if j >= 0 else b""
            if len(x) < 3:
                return None
            return (x[0] << 4) | (x[1] >> 4), ((x[1] & 0x0F) << 8) | x[2]
    return None


def encode_mp3(wav, out, bitrate, where="sound"):
    """Encodes a WAV into a file with lame, at the WAV's rate, and makes sure the LAME tag is in
    it. lame leaves the tag out when it does not fit in one frame (48 kbit/s at 44100 Hz is too
    small), so the bit rate goes up one step at a time until it fits. Returns the bit rate."""
    with wave.open(wav, "rb") as w:
        khz = "%g" % (w.getframerate() / 1000.0)
    for br in [bitrate] + [b for b in _BITRATES if b > bitrate]:
        # --resample keeps the input's rate: lame would pick a lower one for a low bit rate.
        r = subprocess.run([LAME, "--quiet", "--nohist", "-m", "m", "-b", str(br), "--resample", khz, "--noreplaygain",
                            wav, out], capture_output=True)
        if r.returncode == 0 and lame_tag(out) is not None:
            return br
    raise RecipeError("%s: lame wrote no LAME tag at any bit rate from %d kbit/s" % (where, bitrate))


def finish(samples, rate, out, level=-20.0, peak=-1.0, bitrate=48, loop=None, where="sound"):
    """Levels the samples, makes loops seamless, and writes MP3 or WAV.
    loop: None, a cross-fade length in seconds, or True for samples that are
    already seamless. A sound that is not a loop loses its leading silence and
    gets short edge fades; a loop is left whole, so that it runs on from its end
    into its start (the MP3's LAME tag lets the player cut the encoder's delay)."""
    s = list(samples)
    # loop=True: the samples already run on from their end into their start.
    if loop and loop is not True:
        x = int(loop * rate)
        if x <= 0 or 2 * x >= len(s):
            raise RecipeError("%s: loop cross-fade of %.2f s is too long for %.2f s" % (where, loop, len(s) / rate))
        n = len(s) - x
        body = s[:n]
        for i in range(x):
            f = math.sin(0.5 * math.pi * i / x)
            g = math.cos(0.5 * math.pi * i / x)
            body[i] = s[i] * f + s[n + i] * g
        s = body
    if loop:
        # A loop runs on from its end into its start, so it may start anywhere in its cycle:
        # start it at a zero crossing in its first 5 ms, so that its very first play does not
        # start with a step from silence.
        i = next((i for i in range(1, min(len(s), int(0.005 * rate))) if (s[i - 1] <= 0) != (s[i] <= 0)), 0)
        if i and abs(s[i - 1]) < abs(s[i]):
            i -= 1
        s = s[i:] + s[:i]
    rms = active_rms(s)
    pk = max(map(abs, s), default=0.0)
    if rms <= 0 or pk <= 0:
        raise RecipeError("%s: the sound is silent" % where)
    g = 10 ** (level / 20.0) / rms
    g = min(g, 10 ** (peak / 20.0) / pk)
    s = [v * g for v in s]
    if not loop:
        # A tap answers at once: no silence before the sound.
        floor = 10 ** (SILENCE_DB / 20.0)
        start = next((i for i, v in enumerate(s) if abs(v) >= floor), 0)
        s = s[start:]
        fin = int(FADE_IN_S * rate)
        fout = int(FADE_OUT_S * rate)
        for i in range(min(fin, len(s))):
            s[i] *= i / fin
        for i in range(min(fout, len(s))):
            s[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fout)
    tmp = tempfile.mkdtemp(prefix="pnsound-", dir=os.path.dirname(os.path.abspath(out)))
    try:
        wav = write_play_rate(s, rate, bool(loop), tmp, where)
        tmp_out = out + ".part"
        if out.endswith(".mp3"):
            encode_mp3(wav, tmp_out, bitrate, where)
        else:
            os.replace(wav, tmp_out)
        os.replace(tmp_out, out)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def write_play_rate(s, rate, loop, tmp, where="sound"):
    """Writes the samples as a 16-bit WAV at PLAY_RATE into `tmp` (sox's very high quality rate)
    and returns its path. A loop is resampled as three copies end to end and the middle one kept,
    so that its seam runs on as before."""
    src = os.path.join(tmp, "final.wav")
    write_wav(src, s * 3 if loop and rate != PLAY_RATE else s, rate)
    if rate == PLAY_RATE:
        return src
    dst = os.path.join(tmp, "play.wav")
    effects = ["rate", "-v", PLAY_RATE]
    if loop:
        n = round(len(s) * PLAY_RATE / rate)
        effects += ["trim", "%ds" % n, "%ds" % n]
    sox(src, "-b", "16", dst, *effects, where=where)
    return dst


def render_recipe(text, out, where="recipe"):
    r = parse(text, where)
    tmp = tempfile.mkdtemp(prefix="pnsound-", dir=os.path.dirname(os.path.abspath(out)))
    try:
        # Layers are separate sox and espeak-ng runs: side by side.
        with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, len(r.layers))) as pool:
            files = list(pool.map(lambda il: _render_layer(il[1], r.rate, tmp, il[0], where), enumerate(r.layers)))
        mixed = os.path.join(tmp, "mix.wav")
        _mix(files, mixed, r.rate, where)
        final = os.path.join(tmp, "final.raw")
        _run([SOX, "-R", mixed, "-t", "raw"] + _fmt_int32(r.rate) + [final] + r.post + ["gain", "-n", "-3"], where)
        samples, rate = read_raw32(final), r.rate
        finish(samples, rate, out, r.level, r.peak, r.bitrate, r.loop, where)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def sox(*args, where="sox"):
    """Runs sox (repeatable mode) with the given arguments."""
    _run([SOX, "-R"] + [str(a) for a in args], where)


def render_synth(fn, out, where="synth"):
    """fn(wav_path) writes a WAV and may return options for finish()."""
    tmp = tempfile.mkdtemp(prefix="pnsound-", dir=os.path.dirname(os.path.abspath(out)))
    try:
        wav = os.path.join(tmp, "in.wav")
        opts = fn(wav) or {}
        samples, rate = read_wav(wav)
        finish(samples, rate, out, where=where, **opts)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
