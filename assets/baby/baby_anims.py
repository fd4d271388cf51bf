"""The baby's moods. Every animation keys the face slots (eyes, brows, mouth, tears) at time 0,
so a mood never inherits the previous one's face; none keys the dress slots, so the outfit that
code applies after each change stays."""

from pnassets.baby_geom import HAND
from baby_rig import Anim, arm_pose, wave

REST = HAND
CLAP_APART = (-176, 300)
CLAP_TOGETHER = (-38, 262)
HANDS_UP = (-226, 452)
SAD_HANDS = (-250, 222)  # hands stay where the nail cutter finds them
CRY_HANDS = (-236, 300)


def _plain_extras(a):
    """No tears and no wind: only the crying and the hair dryer show those."""
    a.att("Hair_Wind", [(0, None)])
    a.att("Tears", [(0, None)])
    a.att("Tear_Left", [(0, None)])
    a.att("Tear_Right", [(0, None)])
    return a


def _blink(a, at, eyes="eyes_open", brows="normal", mouth=None, close=0.14):
    """Open eyes with one blink at `at`."""
    a.face(0, eyes=eyes, brows="brows_" + brows, mouth=mouth)
    a.face(at, eyes="eyes_closed")
    a.face(at + close, eyes=eyes)
    return a


def _breathe(a, period, depth=1.0):
    d = a.duration
    n = max(1, int(round(d / period)))
    keys_s, keys_c, keys_arm = [], [], []
    for i in range(n):
        t0 = i * d / n
        keys_s += [(t0, 1, 1), (t0 + d / n / 2, 1 + 0.012 * depth, 1 + 0.028 * depth)]
        keys_c += [(t0, 0, 0), (t0 + d / n / 2, 0, 6 * depth)]
        keys_arm += [(t0, 0), (t0 + d / n / 2, 2.5 * depth)]
    keys_s.append((d, 1, 1))
    keys_c.append((d, 0, 0))
    keys_arm.append((d, 0))
    a.scale("body", keys_s)
    a.move("chest", keys_c)
    a.rot("Left_arm", keys_arm)
    a.rot("Right_arm", [(t, -v) for t, v in keys_arm])


def _sway(a, bone, amp, cycles=1, phase=0.0):
    d = a.duration
    keys = []
    steps = 4 * cycles
    for i in range(steps + 1):
        t = d * i / steps
        v = [0, amp, 0, -amp][(i + int(phase)) % 4]
        keys.append((t, v))
    a.rot(bone, keys)


def _arms(a, keys, elbow="down", side="both"):
    """Arm keys from hand targets: keys = [(t, target)] or [(t, target, extra forearm turn)]."""
    for s in (("Left", "Right") if side == "both" else (side,)):
        ups, fores = [], []
        for k in keys:
            t, target = k[0], k[1]
            extra = k[2] if len(k) > 2 else 0
            r1, r2 = arm_pose(target, s, elbow)
            ups.append((t, r1))
            fores.append((t, r2 + (extra if s == "Left" else -extra)))
        a.rot(s + "_arm", ups)
        a.rot(s + "_hand", fores)


def _curls(a, amp, cycles=1):
    _sway(a, "Hair_Top", amp, cycles)
    _sway(a, "Hair_Left", amp * 0.8, cycles, phase=1)
    _sway(a, "Hair_Right", amp * 0.8, cycles, phase=3)


def idle_normal(breathing):
    a = Anim("idle_Normal" + ("" if breathing else "_without_breathing"), 3.0)
    _blink(a, 2.2, mouth="mouth_smile")
    _plain_extras(a)
    if breathing:
        _breathe(a, 3.0)
    _sway(a, "head", 1.6)
    _curls(a, 3)
    return a


def idle_happy(breathing):
    a = Anim("idle_Happy" + ("" if breathing else "_without_breathing"), 2.0)
    _blink(a, 1.4, mouth="mouth_happy", brows="up")
    _plain_extras(a)
    if breathing:
        _breathe(a, 1.0, 1.2)
        a.move("hip", [(0, 0, 0), (0.5, 0, 8), (1.0, 0, 0), (1.5, 0, 8), (2.0, 0, 0)])
        a.rot("Left_hand", [(0, 0), (0.5, -10), (1.0, 0), (1.5, -10), (2.0, 0)])
        a.rot("Right_hand", [(0, 0), (0.5, 10), (1.0, 0), (1.5, 10), (2.0, 0)])
    else:
        a.rot("Left_arm", [(0, 0), (0.5, -4), (1.0, 0), (1.5, -4), (2.0, 0)])
        a.rot("Right_arm", [(0, 0), (0.5, 4), (1.0, 0), (1.5, 4), (2.0, 0)])
    _sway(a, "head", 4)
    _curls(a, 6, 2)
    return a


def idle_happy_left_up_right():
    a = Anim("idle_Happy_Left_up_Right", 2.4)
    a.face(0, eyes="eyes_open", brows="brows_up", mouth="mouth_happy")
    a.face(0.6, eyes="eyes_happy")
    a.face(1.0, eyes="eyes_open")
    a.face(1.8, eyes="eyes_happy")
    a.face(2.2, eyes="eyes_open")
    _plain_extras(a)
    # Each hand in turn goes up and waves.
    wave_keys = lambda t0: [(t0, HANDS_UP, -8), (t0 + 0.15, HANDS_UP, 16), (t0 + 0.3, HANDS_UP, -8),
                            (t0 + 0.45, HANDS_UP, 16), (t0 + 0.6, HANDS_UP, -8)]
    _arms(a, [(0, REST)] + wave_keys(0.3) + [(1.2, REST), (2.4, REST)], elbow="out", side="Left")
    _arms(a, [(0, REST), (1.2, REST)] + wave_keys(1.5) + [(2.4, REST)], elbow="out", side="Right")
    a.rot("head", [(0, 0), (0.6, -5), (1.2, 0), (1.8, 5), (2.4, 0)])
    a.move("hip", [(0, 0, 0), (0.6, 0, 6), (1.2, 0, 0), (1.8, 0, 6), (2.4, 0, 0)])
    _curls(a, 6, 2)
    return a


def idle_sad(breathing):
    a = Anim("idle_sad" + ("" if breathing else "_without_breathing"), 3.2)
    _blink(a, 2.4, eyes="eyes_sad", brows="sad", mouth="mouth_sad", close=0.2)
    _plain_extras(a)
    if breathing:
        # Slow breathing with a sigh.
        a.scale("body", [(0, 1, 1), (1.2, 1.015, 1.04), (1.8, 1, 0.99), (3.2, 1, 1)])
        a.move("chest", [(0, 0, 0), (1.2, 0, 8), (1.8, 0, -2), (3.2, 0, 0)])
    _arms(a, [(0, SAD_HANDS), (3.2, SAD_HANDS)])
    a.rot("head", [(0, -3), (1.6, -6), (3.2, -3)])
    a.move("head", [(0, 0, -4), (1.6, 0, -8), (3.2, 0, -4)])
    _curls(a, 2)
    return a


def idle_cry():
    a = Anim("idle_cry", 1.2)
    a.face(0, eyes="eyes_cry", brows="brows_sad", mouth="mouth_cry")
    for i in range(1, 4):
        a.face(0.3 * i, mouth="mouth_cry2" if i % 2 else "mouth_cry")
    a.att("Hair_Wind", [(0, None)])
    a.att("Tears", [(0, "tears")])
    # A drop runs down each cheek and fades, twice a second; the right one half a beat later.
    for slot, dx in (("Tear_Left", -34), ("Tear_Right", 34)):
        a.att(slot, [(0, "tear_drop")])
        end = (dx, -118)
        if slot == "Tear_Left":
            a.move(slot, [(0, 0, 0), (0.55, *end), (0.6, 0, 0), (1.15, *end), (1.2, 0, 0)],
                   curve=["linear", "stepped", "linear", "stepped"])
            a.rgba(slot, [(0, "ffffffff"), (0.35, "ffffffff"), (0.55, "ffffff00", "stepped"), (0.6, "ffffffff"),
                          (0.95, "ffffffff"), (1.15, "ffffff00", "stepped"), (1.2, "ffffffff")])
        else:
            f = 0.3 / 0.55
            mid = (end[0] * f, end[1] * f)
            a.move(slot, [(0, *mid), (0.25, *end), (0.3, 0, 0), (0.85, *end), (0.9, 0, 0), (1.2, *mid)],
                   curve=["linear", "stepped", "linear", "stepped", "linear"])
            a.rgba(slot, [(0, "ffffffff"), (0.05, "ffffffff"), (0.25, "ffffff00", "stepped"), (0.3, "ffffffff"),
                          (0.65, "ffffffff"), (0.85, "ffffff00", "stepped"), (0.9, "ffffffff"), (1.2, "ffffffff")])
    a.rot("head", [(0, -4), (0.3, 4), (0.6, -4), (0.9, 4), (1.2, -4)])
    a.move("chest", [(0, 0, 0), (0.15, 0, 6), (0.3, 0, 0), (0.45, 0, 6), (0.6, 0, 0), (0.75, 0, 6), (0.9, 0, 0),
                     (1.05, 0, 6), (1.2, 0, 0)])
    a.scale("body", [(0, 1, 1), (0.3, 1.01, 1.03), (0.6, 1, 1), (0.9, 1.01, 1.03), (1.2, 1, 1)])
    _arms(a, [(0, CRY_HANDS), (0.3, (CRY_HANDS[0] + 10, CRY_HANDS[1] + 26)), (0.6, CRY_HANDS),
              (0.9, (CRY_HANDS[0] + 10, CRY_HANDS[1] + 26)), (1.2, CRY_HANDS)], elbow="out")
    a.rot("Left_leg", [(0, 0), (0.3, -6), (0.6, 0), (0.9, -6), (1.2, 0)])
    a.rot("Right_leg", [(0, 0), (0.3, 0), (0.6, 6), (0.9, 0), (1.2, 0)])
    _curls(a, 5, 2)
    return a


def idle_eating():
    a = Anim("idle_Eating", 1.8)
    a.face(0, eyes="eyes_open", brows="brows_up", mouth="mouth_eat")
    a.face(0.4, eyes="eyes_happy", mouth="mouth_chew")
    a.face(0.6, mouth="mouth_smile")
    a.face(0.8, mouth="mouth_chew")
    a.face(1.0, mouth="mouth_smile")
    a.face(1.2, mouth="mouth_chew")
    a.face(1.45, mouth="mouth_happy")
    _plain_extras(a)
    a.rot("head", [(0, 0), (0.3, 4), (0.5, -2), (0.7, 2), (0.9, -2), (1.1, 2), (1.3, -2), (1.8, 0)])
    a.move("head", [(0, 0, 0), (0.3, 0, 6), (0.5, 0, -2), (0.7, 0, 2), (0.9, 0, -2), (1.1, 0, 2), (1.3, 0, 0),
                    (1.8, 0, 0)])
    _arms(a, [(0, REST), (0.3, (-200, 260)), (1.3, (-200, 260)), (1.8, REST)])
    return a


def idle_hair_dryer():
    a = Anim("idle_Hair_dryer", 1.6)
    a.face(0, eyes="eyes_happy", brows="brows_up", mouth="mouth_o")
    a.face(0.9, mouth="mouth_happy")
    _plain_extras(a)
    # The air blows from the right: the curls stream to the left and flutter fast.
    for bone, lo, hi, ph in (("Hair_Top", 26, 44, 0), ("Hair_Left", 22, 40, 1), ("Hair_Right", 30, 50, 0)):
        keys = [(0, hi if ph else lo)]
        keys += [(t, v) for t, v in wave(0.08, 1.28, 0.16, lo, hi, phase=ph)]
        keys += [(1.6, 0)]
        a.rot(bone, keys, curve="linear")
    a.att("Hair_Wind", [(0, "hair_wind"), (1.3, None)])
    a.rot("Hair_Wind", wave(0, 1.28, 0.16, 4, -5), curve="linear")
    a.scale("Hair_Wind", [(t, v, 1) for t, v in wave(0, 1.28, 0.12, 1.0, 0.88)], curve="linear")
    a.rot("head", [(0, 3), (0.8, 5), (1.6, 0)])
    _arms(a, [(0, REST), (0.4, (-214, 272)), (1.2, (-214, 272)), (1.6, REST)])
    return a


def idle_clapping():
    a = Anim("idle_Clapping_without_breathing", 1.6)
    a.face(0, eyes="eyes_happy", brows="brows_up", mouth="mouth_happy")
    _plain_extras(a)
    keys = [(0, REST), (0.15, CLAP_APART)]
    t = 0.15
    for i in range(8):
        t = round(t + 0.15, 3)
        keys.append((t, CLAP_TOGETHER if i % 2 == 0 else CLAP_APART))
    keys[-1] = (keys[-1][0], CLAP_APART)
    keys.append((1.6, REST))
    _arms(a, keys)
    a.rot("head", [(0, 0), (0.4, 3), (0.8, -3), (1.2, 3), (1.6, 0)])
    a.move("hip", [(0, 0, 0), (0.3, 0, 6), (0.6, 0, 0), (0.9, 0, 6), (1.2, 0, 0), (1.6, 0, 0)])
    _curls(a, 6, 2)
    return a


def animations():
    return [idle_normal(False), idle_normal(True), idle_happy(True), idle_happy(False), idle_happy_left_up_right(),
            idle_sad(True), idle_sad(False), idle_cry(), idle_eating(), idle_hair_dryer(), idle_clapping()]
