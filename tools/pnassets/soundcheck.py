"""Measures built sounds as a player hears them, and checks them against the
house rules for small ears and small speakers.

Effects are loaded as the game's mixer loads them: by SDL_mixer itself, opened
as engine/sdl/sdl_audio.cpp opens it (44100 Hz, 16 bit, stereo; the left
channel is measured), so a seam or an end that the mixer's loading spoils shows
here too. The music ("MainBgSound.mp3", streamed, not loaded) and every sound
when SDL_mixer cannot be opened are decoded with libmpg123, the decoder SDL_mixer
uses, honouring the encoder's delay and padding exactly as in play; WAVs are
read as they are. Energy shares by band come from sox's sinc filters.

    from pnassets import soundcheck
    m = soundcheck.measure("build/assets/spray.mp3")
    problems = soundcheck.check(m)      # a list of sentences, empty when all is well
"""

import array
import ctypes
import ctypes.util
import math
import operator
import os
import re
import subprocess
import sys

from . import sound

# Bands (Hz) reported for every sound: rumble, the small-speaker band, presence, hiss.
BANDS = (("low", "sinc -t 30 -300"), ("mid", "sinc -t 30 300-3000 -t 100"), ("high", "sinc -t 100 3000-6000 -t 100"),
         ("hiss", "sinc -t 100 6000"))

PRAISE = frozenset({"awesome1.mp3", "Excellent.mp3", "excellent.mp3", "fantastic.mp3", "good_job_01.mp3", "nice.mp3",
                    "perfect-04.mp3", "Superb.mp3", "well_done_01.mp3", "woow_01.mp3"})

# Sounds the scenes play with the loop flag (or as looping music). Add a sound here when a
# scene starts looping it; recipes with a `loop` directive are found on their own.
LOOPS = frozenset({"MainBgSound.mp3", "radio_lullaby.mp3", "shower_water.mp3", "snd_Soap_Rub.mp3", "snd_Shower.mp3",
                   "soap_and_shampoo_rubbing.mp3", "fever_check.mp3", "AirPump.mp3", "ovan_running.mp3",
                   "blendr_running.wav", "HouseFan.mp3", "towel_face_clean.mp3"})

# The music: streamed by the mixer, not loaded as a chunk.
MUSIC = frozenset({"MainBgSound.mp3"})

# Loops made of beats or notes with a pause between them (music, a beeper, a pump's strokes):
# their seam runs from a pause into the next beat, so only its continuity is checked.
BEAT_LOOPS = frozenset({"MainBgSound.mp3", "radio_lullaby.mp3", "fever_check.mp3", "AirPump.mp3"})

# Thresholds of check().
MAX_HISS_SHARE = 0.10      # energy above 6 kHz
MAX_LOW_SHARE = 0.50       # energy below 300 Hz: a sound that is mostly rumble is lost on a phone
MAX_LEAD_MS = 10.0         # silence before the sound starts
LEAD_FLOOR_DB = -45.0      # "silence" is below this
MIN_END_DROP_DB = 15.0     # the last 5 ms lie this far below the sound's level (a fade, not a cut)
MAX_SEAM_STEP_DB = 6.0     # a loop's last and first 10 ms differ by no more than this
SEAM_CLICK_RATIO = 2.0     # the wave's jump from a loop's last sample to its first, against its 99th-percentile step
MAX_LOOP_EDGE_MS = 50.0    # silence (below LEAD_FLOOR_DB) at either end of a loop: a gap every time round
PLAY_RATE = sound.PLAY_RATE  # the mixer's rate: a sound at another rate is resampled as it loads
MAX_PEAK_DB = -0.3         # nothing at full scale
PRAISE_MARGIN_DB = 1.0     # nothing is louder than the quietest praise line by more than this

# ---------------------------------------------------------------------- decoding

_MPG123 = None


def _mpg123():
    global _MPG123
    if _MPG123 is None:
        name = ctypes.util.find_library("mpg123") or "libmpg123.so.0"
        lib = ctypes.CDLL(name)
        lib.mpg123_new.restype = ctypes.c_void_p
        lib.mpg123_new.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
        lib.mpg123_open.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        lib.mpg123_getformat.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_long),
                                         ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        lib.mpg123_format_none.argtypes = [ctypes.c_void_p]
        lib.mpg123_format.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.c_int, ctypes.c_int]
        lib.mpg123_read.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_size_t)]
        lib.mpg123_close.argtypes = [ctypes.c_void_p]
        lib.mpg123_delete.argtypes = [ctypes.c_void_p]
        lib.mpg123_init()
        _MPG123 = lib
    return _MPG123


def decode_mp3(path):
    """Mono samples in [-1, 1] and the rate, decoded gapless as the game hears them."""
    lib = _mpg123()
    err = ctypes.c_int()
    h = lib.mpg123_new(None, ctypes.byref(err))
    if not h:
        raise RuntimeError("mpg123_new failed")
    try:
        if lib.mpg123_open(h, os.fsencode(path)) != 0:
            raise RuntimeError("%s: mpg123 cannot open it" % path)
        rate, ch, enc = ctypes.c_long(), ctypes.c_int(), ctypes.c_int()
        lib.mpg123_getformat(h, ctypes.byref(rate), ctypes.byref(ch), ctypes.byref(enc))
        lib.mpg123_format_none(h)
        lib.mpg123_format(h, rate.value, 1, 0xD0)  # MPG123_MONO, MPG123_ENC_SIGNED_16 (mixed down)
        buf = ctypes.create_string_buffer(1 << 16)
        done = ctypes.c_size_t()
        out = bytearray()
        while True:
            r = lib.mpg123_read(h, buf, len(buf), ctypes.byref(done))
            out += buf.raw[: done.value]
            if r not in (0, -11):  # MPG123_OK, MPG123_NEW_FORMAT; anything else ends the stream
                break
        lib.mpg123_close(h)
    finally:
        lib.mpg123_delete(h)
    a = array.array("h")
    a.frombytes(bytes(out[: len(out) // 2 * 2]))
    if sys.byteorder == "big":
        a.byteswap()
    return [v / 32768.0 for v in a], rate.value


_MIXER = None


def _mixer():
    """SDL_mixer opened as the game opens it (on SDL's dummy audio driver), or False."""
    global _MIXER
    if _MIXER is None:
        _MIXER = False
        try:
            sdl = ctypes.CDLL(ctypes.util.find_library("SDL2-2.0") or "libSDL2-2.0.so.0")
            mix = ctypes.CDLL(ctypes.util.find_library("SDL2_mixer-2.0") or "libSDL2_mixer-2.0.so.0")
        except OSError:
            return _MIXER
        os.environ["SDL_AUDIODRIVER"] = "dummy"
        sdl.SDL_RWFromFile.restype = ctypes.c_void_p
        sdl.SDL_RWFromFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        mix.Mix_LoadWAV_RW.restype = ctypes.POINTER(_Chunk)
        mix.Mix_LoadWAV_RW.argtypes = [ctypes.c_void_p, ctypes.c_int]
        mix.Mix_FreeChunk.argtypes = [ctypes.POINTER(_Chunk)]
        # SDL_INIT_AUDIO; 44100 Hz, AUDIO_S16SYS (MIX_DEFAULT_FORMAT), stereo, 1024 frames.
        if sdl.SDL_Init(0x10) == 0 and mix.Mix_OpenAudio(44100, 0x8010, 2, 1024) == 0:
            _MIXER = (sdl, mix)
    return _MIXER


class _Chunk(ctypes.Structure):
    _fields_ = [("allocated", ctypes.c_int), ("abuf", ctypes.POINTER(ctypes.c_uint8)), ("alen", ctypes.c_uint32),
                ("volume", ctypes.c_uint8)]


def decode_mixer(path):
    """The left channel in [-1, 1] and the rate of a sound as SDL_mixer loads it, or None."""
    m = _mixer()
    if not m:
        return None
    sdl, mix = m
    rw = sdl.SDL_RWFromFile(os.fsencode(path), b"rb")
    chunk = mix.Mix_LoadWAV_RW(rw, 1) if rw else None
    if not chunk:
        return None
    try:
        c = chunk.contents
        a = array.array("h")
        a.frombytes(ctypes.string_at(c.abuf, c.alen - c.alen % 4))
    finally:
        mix.Mix_FreeChunk(chunk)
    if sys.byteorder == "big":
        a.byteswap()
    return [v / 32768.0 for v in a[::2]], 44100


def decode(path):
    """As the game hears it: an effect as the mixer loads it, the music (or any sound without the
    mixer) by its decoder."""
    if os.path.basename(path) not in MUSIC:
        heard = decode_mixer(path)
        if heard is not None:
            return heard
    return decode_file(path)


def decode_file(path):
    """The file's own samples and rate, gapless as SDL_mixer's decoder gives them."""
    if path.endswith(".mp3"):
        return decode_mp3(path)
    return sound.read_wav(path)


def seconds(path):
    """The length of a sound as the game plays it, in seconds."""
    s, rate = decode_file(path)
    return len(s) / rate if rate else 0.0


lame_tag = sound.lame_tag


def sound_rate(path):
    """The sample rate written in the file (an MP3's first frame header, a WAV's format), or None."""
    if path.endswith(".wav"):
        import wave
        with wave.open(path, "rb") as w:
            return w.getframerate()
    with open(path, "rb") as f:
        data = f.read(8192)
    i = 0
    if data[:3] == b"ID3" and len(data) >= 10:
        i = 10 + (((data[6] & 0x7F) << 21) | ((data[7] & 0x7F) << 14) | ((data[8] & 0x7F) << 7) | (data[9] & 0x7F))
    while i + 4 <= len(data):
        if data[i] == 0xFF and (data[i + 1] & 0xE0) == 0xE0:
            version = (data[i + 1] >> 3) & 3  # 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
            index = (data[i + 2] >> 2) & 3
            base = (44100, 48000, 32000, None)[index]
            if base and version != 1:
                return base // {3: 1, 2: 2, 0: 4}[version]
        i += 1
    return None


# ---------------------------------------------------------------------- measures

def _db(v):
    return 20 * math.log10(v) if v > 0 else -120.0


def _rms(s):
    return math.sqrt(sum(v * v for v in s) / len(s)) if s else 0.0


def _step_percentile(s, q):
    """The q-quantile (0..1) of the sample-to-sample steps of s."""
    steps = sorted(map(abs, map(operator.sub, s[1:], s[:-1])))
    return steps[min(len(steps) - 1, int(q * len(steps)))] if steps else 0.0


def band_shares(path):
    """Share of the sound's energy in each band of BANDS (they add up to about 1)."""
    def energy(effect):
        cmd = [sound.SOX, path, "-n"] + effect.split() + ["stats"]
        r = subprocess.run(cmd, capture_output=True, text=True)
        m = re.search(r"^RMS lev dB\s+(\S+)", r.stderr, re.M)
        if r.returncode != 0 or not m:
            raise RuntimeError("%s: sox %s failed: %s" % (path, effect, r.stderr.strip()))
        v = float(m.group(1)) if m.group(1) not in ("-inf", "inf") else -300.0
        return 10 ** (v / 10)
    total = energy("")
    return {name: (energy(fx) / total if total > 0 else 0.0) for name, fx in BANDS}


def measure(path, loop=None):
    """Everything check() needs about one sound file."""
    name = os.path.basename(path)
    s, rate = decode(path)
    ms = max(1, rate // 1000)
    peak = max((abs(v) for v in s), default=0.0)
    floor = 10 ** (LEAD_FLOOR_DB / 20)
    lead = next((i for i, v in enumerate(s) if abs(v) >= floor), len(s))
    trail = next((i for i, v in enumerate(reversed(s)) if abs(v) >= floor), len(s))
    m = {
        "name": name,
        "seconds": len(s) / rate if rate else 0.0,
        "rate": rate,
        "file_rate": sound_rate(path),
        "peak_db": _db(peak),
        "rms_db": _db(_rms(s)),
        "level_db": _db(sound.active_rms(s)),
        "lead_ms": lead / ms,
        "trail_ms": trail / ms,
        "head_db": _db(_rms(s[: 10 * ms])),
        "tail_db": _db(_rms(s[-10 * ms :])),
        "end_db": _db(_rms(s[-5 * ms :])),
        "seam_jump": abs(s[0] - s[-1]) if s else 0.0,
        "step_p99": _step_percentile(s, 0.99),
        "loop": name in LOOPS if loop is None else loop,
        "tag": lame_tag(path) if name.endswith(".mp3") else None,
        "bands": band_shares(path),
    }
    return m


def check(m, praise_floor_db=None):
    """The house rules one measured sound breaks, as sentences."""
    out = []
    name = m["name"]
    if name.endswith(".mp3") and m["tag"] is None:
        out.append("no LAME tag: players cannot cut the encoder's delay and padding")
    if m["peak_db"] > MAX_PEAK_DB:
        out.append("peak %.2f dBFS: clipped" % m["peak_db"])
    b = m["bands"]
    if b["hiss"] >= MAX_HISS_SHARE:
        out.append("%.0f %% of the energy above 6 kHz (under %.0f %% wanted)" % (100 * b["hiss"], 100 * MAX_HISS_SHARE))
    if b["low"] > MAX_LOW_SHARE:
        out.append("%.0f %% of the energy below 300 Hz: lost on small speakers" % (100 * b["low"]))
    if name not in MUSIC and m["file_rate"] not in (None, PLAY_RATE):
        out.append("made at %d Hz: the mixer resamples it to %d Hz as it loads, and may cut its end"
                   % (m["file_rate"], PLAY_RATE))
    if m["lead_ms"] > MAX_LEAD_MS:
        out.append("starts after %.0f ms of silence" % m["lead_ms"])
    if m["loop"]:
        if name not in BEAT_LOOPS and abs(m["tail_db"] - m["head_db"]) > MAX_SEAM_STEP_DB:
            out.append("loop seam steps from %.1f dB (last 10 ms) to %.1f dB (first 10 ms)" % (m["tail_db"], m["head_db"]))
        if m["seam_jump"] > m["step_p99"] * SEAM_CLICK_RATIO:
            out.append("loop seam clicks: the wave jumps by %.4f, %.1f times its 99th-percentile step %.4f"
                       % (m["seam_jump"], m["seam_jump"] / max(m["step_p99"], 1e-9), m["step_p99"]))
        for end, ms in (("starts", m["lead_ms"]), ("ends", m["trail_ms"])):
            if ms > MAX_LOOP_EDGE_MS:
                out.append("loop %s with %.0f ms of silence: a gap every time round" % (end, ms))
    elif m["end_db"] > m["level_db"] - MIN_END_DROP_DB and m["end_db"] > LEAD_FLOOR_DB:
        out.append("ends abruptly: last 5 ms at %.1f dB against a level of %.1f dB" % (m["end_db"], m["level_db"]))
    if praise_floor_db is not None and name not in PRAISE and m["level_db"] > praise_floor_db + PRAISE_MARGIN_DB:
        out.append("level %.1f dB is above the praise lines (%.1f dB)" % (m["level_db"], praise_floor_db))
    return out


def sound_files(asset_dir):
    return sorted(f for f in os.listdir(asset_dir) if f.endswith((".mp3", ".wav")))


def loops_from_recipes(source_dir):
    """Names of the recipes under source_dir that carry a `loop` directive."""
    found = set()
    for root, _, files in os.walk(source_dir):
        for f in files:
            if f.endswith(".sound"):
                with open(os.path.join(root, f), encoding="utf-8") as fh:
                    if any(sound._strip_comment(l).split(" ")[0] == "loop" for l in fh):
                        found.add(f[: -len(".sound")])
    return found


def measure_all(asset_dir, extra_loops=()):
    loops = LOOPS | set(extra_loops)
    return [measure(os.path.join(asset_dir, f), loop=f in loops) for f in sound_files(asset_dir)]


def praise_floor(measures):
    levels = [m["level_db"] for m in measures if m["name"] in PRAISE]
    return min(levels) if levels else None
