"""The baby's skeleton: bones, slots in draw order, the default skin and the animations,
written as skeleton JSON (4.1 layout)."""

import math

from pnassets.baby_geom import (CHEST, ELBOW, HAIR_ROOTS, HAND, HIP, HIP_JOINT, KNEE, NECK, SHOULDER, TEAR_ROOT)

SPINE_VERSION = "4.1.24"

# Bone name -> (parent, world position in the setup pose). Right-side bones mirror the left.
BONES = [
    ("root", None, (0, 0)),
    ("hip", "root", HIP),
    ("body", "hip", HIP),
    ("chest", "hip", CHEST),
    ("head", "chest", NECK),
    ("Hair_Left", "head", HAIR_ROOTS["Hair_Left"]),
    ("Hair_Top", "head", HAIR_ROOTS["Hair_Top"]),
    ("Hair_Right", "head", HAIR_ROOTS["Hair_Right"]),
    ("Hair_Wind", "head", (150, 760)),
    ("Tear_Left", "head", TEAR_ROOT),
    ("Tear_Right", "head", (-TEAR_ROOT[0], TEAR_ROOT[1])),
    ("Left_arm", "chest", SHOULDER),
    ("Left_hand", "Left_arm", ELBOW),
    ("Right_arm", "chest", (-SHOULDER[0], SHOULDER[1])),
    ("Right_hand", "Right_arm", (-ELBOW[0], ELBOW[1])),
    ("Left_leg", "root", HIP_JOINT),
    ("Left_foot", "Left_leg", KNEE),
    ("Right_leg", "root", (-HIP_JOINT[0], HIP_JOINT[1])),
    ("Right_foot", "Right_leg", (-KNEE[0], KNEE[1])),
]
BONE_POS = {name: pos for name, _, pos in BONES}

FAMILIES = {"Dress": 10, "Pant": 10, "Top": 10, "Shocks_Left": 5, "Shocks_Right": 5, "Ribbon": 5, "Eat": 5}


def slot_table():
    """Slots back to front: (slot, bone, [(attachment, region, mirrored)], setup attachment)."""
    s = []

    def slot(name, bone, atts, setup=None):
        s.append((name, bone, atts, setup))

    def one(name, bone, region=None, mirrored=False, setup=True):
        slot(name, bone, [(name, region or name, mirrored)], name if setup else None)

    for side, mir in (("Left", False), ("Right", True)):
        one(side + "_leg_2", side + "_foot", "Left_leg_2", mir)
        for i in range(1, 6):
            one("Shocks_%s_%d" % (side, i), side + "_foot", "Shocks_Left_%d" % i, mir, setup=False)
        one(side + "_leg_1", side + "_leg", "Left_leg_1", mir)
    one("Body", "body")
    one("oil", "body", setup=False)
    slot("diaper_2", "body", [("diaper_2", "diaper_2", False), ("0", None, False)])
    one("diaper_3", "body", setup=False)
    one("diaper_4", "body", setup=False)
    one("diaper_5", "body")
    for fam in ("Pant", "Top", "Dress"):
        for i in range(1, FAMILIES[fam] + 1):
            one("%s_%d" % (fam, i), "body", setup=False)
    one("Food_Cloth", "body", setup=False)
    for i in range(1, 6):
        one("Eat_%d" % i, "body", setup=False)
    one("Food_eat", "body", setup=False)
    one("Head", "head")
    one("Hair", "head")
    one("Hair_Left", "Hair_Left", "Hair_Side")
    one("Hair_Top", "Hair_Top")
    one("Hair_Right", "Hair_Right", "Hair_Side", True)
    slot("Hair_Wind", "Hair_Wind", [("hair_wind", "hair_wind", False)])
    slot("Eyes", "head", [(n, n, False) for n in ("eyes_open", "eyes_closed", "eyes_happy", "eyes_sad", "eyes_cry")],
         "eyes_open")
    slot("Brows", "head", [(n, n, False) for n in ("brows_normal", "brows_sad", "brows_up")], "brows_normal")
    slot("Mouth", "head", [("mouth_" + k, "mouth_" + k, False)
                           for k in ("smile", "neutral", "happy", "sad", "cry", "cry2", "eat", "chew", "o")],
         "mouth_smile")
    slot("Tears", "head", [("tears", "tears", False)])
    slot("Tear_Left", "Tear_Left", [("tear_drop", "tear_drop", False)])
    slot("Tear_Right", "Tear_Right", [("tear_drop", "tear_drop", True)])
    for i in range(1, 6):
        one("Ribbon_%d" % i, "head", setup=False)
    for side, mir in (("Left", False), ("Right", True)):
        one(side + "_arm", side + "_arm", "Left_arm", mir)
        one(side + "_hand", side + "_hand", "Left_hand", mir)
    return s


def _num(v):
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


def attachment_json(part, bone, mirrored):
    """Region attachment placing `part` (drawn in the setup pose) on `bone`."""
    cx, cy = part.centre
    w, h = part.size
    bx, by = BONE_POS[bone]
    if mirrored:
        cx = -cx
    a = {"x": _num(cx - bx), "y": _num(cy - by), "width": _num(w), "height": _num(h)}
    if mirrored:
        a["scaleX"] = -1
    return a


# --- animation helpers ---------------------------------------------------------------------------


def _ease(t0, v0, t1, v1):
    """Ease-in-out bezier for one channel in 4.x form (seconds and value units)."""
    dt = t1 - t0
    return [_num(t0 + dt * 0.42), _num(v0), _num(t1 - dt * 0.42), _num(v1)]


class Anim:
    def __init__(self, name, duration):
        self.name, self.duration = name, duration
        self.bones, self.slots = {}, {}

    def _curve_keys(self, keys, fields, curve):
        out = []
        for i, k in enumerate(keys):
            t, vals = k[0], k[1:]
            key = {}
            if t:
                key["time"] = _num(t)
            for f, v in zip(fields, vals):
                key[f] = _num(v)
            if i + 1 < len(keys):
                nt, nvals = keys[i + 1][0], keys[i + 1][1:]
                c = curve if isinstance(curve, str) else curve[i]
                if c == "stepped":
                    key["curve"] = "stepped"
                elif c == "ease":
                    key["curve"] = sum((_ease(t, v, nt, nv) for v, nv in zip(vals, nvals)), [])
            out.append(key)
        return out

    def rot(self, bone, keys, curve="ease"):
        self.bones.setdefault(bone, {})["rotate"] = self._curve_keys(keys, ["value"], curve)
        return self

    def move(self, bone, keys, curve="ease"):
        self.bones.setdefault(bone, {})["translate"] = self._curve_keys(keys, ["x", "y"], curve)
        return self

    def scale(self, bone, keys, curve="ease"):
        self.bones.setdefault(bone, {})["scale"] = self._curve_keys(keys, ["x", "y"], curve)
        return self

    def att(self, slot, keys):
        self.slots.setdefault(slot, {})["attachment"] = [
            dict(({"time": _num(t)} if t else {}), name=n) for t, n in keys]
        return self

    def rgba(self, slot, keys):
        """keys: (time, "RRGGBBAA"[, "stepped"]); linear otherwise."""
        out = []
        for k in keys:
            key = dict(({"time": _num(k[0])} if k[0] else {}), color=k[1])
            if len(k) > 2 and k[2] == "stepped":
                key["curve"] = "stepped"
            out.append(key)
        self.slots.setdefault(slot, {})["rgba"] = out
        return self

    def face(self, t, eyes=None, brows=None, mouth=None):
        for slot, v in (("Eyes", eyes), ("Brows", brows), ("Mouth", mouth)):
            if v:
                self.slots.setdefault(slot, {}).setdefault("attachment", []).append(
                    dict(({"time": _num(t)} if t else {}), name=v))
        return self

    def json(self):
        # The last key of some timeline sits at the full duration, so every loop lasts as long.
        bones = dict(self.bones)
        if not any(self._ends_at_duration(tl) for tl in list(self.bones.values()) + list(self.slots.values())):
            bones.setdefault("root", {})["rotate"] = [{"value": 0}, {"time": _num(self.duration), "value": 0}]
        out = {}
        if bones:
            out["bones"] = bones
        if self.slots:
            out["slots"] = self.slots
        return out

    def _ends_at_duration(self, tls):
        return any(keys and abs(keys[-1].get("time", 0) - self.duration) < 1e-6 for keys in tls.values())


def wave(t0, t1, period, a, b, phase=0.0):
    """Keys alternating between a and b every half period from t0 to t1 (both included)."""
    keys = []
    n = int(round((t1 - t0) / (period / 2)))
    for i in range(n + 1):
        t = t0 + i * (t1 - t0) / n
        keys.append((t, a if (i + int(phase)) % 2 == 0 else b))
    return keys


def arm_pose(target, side="Left", elbow="down"):
    """Bone rotations (upper arm, forearm) that put the hand's centre at `target` (given for the
    left arm; the right arm mirrors it)."""
    sx, sy = SHOULDER
    ex, ey = ELBOW
    hx, hy = HAND
    l1 = math.hypot(ex - sx, ey - sy)
    l2 = math.hypot(hx - ex, hy - ey)
    a1 = math.atan2(ey - sy, ex - sx)
    a2 = math.atan2(hy - ey, hx - ex)
    tx, ty = target
    d = min(max(math.hypot(tx - sx, ty - sy), abs(l1 - l2) + 1e-3), l1 + l2 - 1e-3)
    theta = math.atan2(ty - sy, tx - sx)
    alpha = math.acos(max(-1.0, min(1.0, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d))))
    best = None
    for sign in (1, -1):
        A1 = theta + sign * alpha
        elb = (sx + l1 * math.cos(A1), sy + l1 * math.sin(A1))
        score = -elb[1] if elbow == "down" else -elb[0]
        if best is None or score > best[0]:
            best = (score, A1, elb)
    _, A1, elb = best
    A2 = math.atan2(ty - elb[1], tx - elb[0])
    r1 = math.degrees(A1 - a1)
    r2 = math.degrees(A2 - a2) - r1
    norm = lambda a: (a + 180) % 360 - 180
    r1, r2 = norm(r1), norm(r2)
    if side == "Right":
        r1, r2 = -r1, -r2
    return r1, r2
