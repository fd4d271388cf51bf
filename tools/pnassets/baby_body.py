"""The baby's body: head and face, hair, torso, limbs, diapers and the oil sheen."""

from .baby_draw import C, D, E, Part, R, S, capsule, capsule_points, heart, mirror, star
from .baby_geom import (ANKLE, CHEEK_C, DIAPER, EAR_C, ELBOW, EYE_C, FOOT, HAND, HEAD_C, HEAD_R, HIP_JOINT, KNEE,
                       MOUTH_C, NOSE_C, SHOULDER, TEAR_ROOT, TORSO)
from . import art

MOUTH_INSIDE = "#b8475c"
TONGUE = "#ff8fa3"
TEAR = "#a9dcff"
HAIR_LINE = "#8a5430"


def _clipped(doc, shape, fn):
    cid = doc.clip(shape)
    doc.add('<g clip-path="%s">' % cid)
    fn()
    doc.add("</g>")


def _stroke(doc, shape, c="outline", sw=None):
    doc.line(shape, c, sw)


# --- head -------------------------------------------------------------------------------


def draw_head(doc):
    hx, hy = HEAD_C
    for sx in (-1, 1):
        ex, ey = EAR_C[0] * sx, EAR_C[1]
        doc.blob(E(ex, ey, 40, 50), "skin", light=False)
        doc.fill(E(ex + sx * 4, ey, 20, 30), "blush", opacity=0.5)
    head = E(hx, hy, *HEAD_R)
    doc.blob(head, "skin", depth=22, light=False)
    doc.fill(E(-150, 700, 34, 16).rotated(30, -150, -700), "white", opacity=0.35)
    for sx in (-1, 1):
        cx, cy = CHEEK_C[0] * sx, CHEEK_C[1]
        doc.fill(E(cx, cy, 40, 24), "blush", opacity=0.55)
        doc.fill(E(cx - 10, cy + 8, 10, 5), "white", opacity=0.6)
    nx, ny = NOSE_C
    doc.fill(E(nx, ny, 16, 11), "skin.shade")
    doc.fill(E(nx - 5, ny + 4, 6, 3.5), "white", opacity=0.7)


def draw_hair(doc):
    pts = [(-222, 612), (-214, 700), (-184, 764), (-124, 808), (-40, 826), (40, 826), (124, 808), (184, 764),
           (214, 700), (222, 612), (200, 660), (172, 720), (130, 716), (100, 742), (56, 722), (14, 744),
           (-30, 724), (-74, 746), (-112, 718), (-150, 736), (-186, 700), (-206, 650)]
    cap = S(pts, k=0.45)
    doc.blob(cap, "hair", depth=14, light_box=(-150, -812, 110, 34), light_rot=-12)
    # A few strands so it reads as soft baby hair.
    for x0, y0, x1, y1, x2, y2 in ((-150, 790, -120, 770, -104, 748), (-60, 815, -40, 790, -30, 760),
                                   (40, 816, 60, 790, 64, 760), (130, 796, 150, 770, 160, 744)):
        doc.line(D(("M", x0, y0), ("Q", x1, y1, x2, y2)), HAIR_LINE, sw=5)


def curl_top(doc):
    pts = [(-28, 792), (-34, 834), (-12, 872), (30, 890), (62, 876), (60, 848), (36, 844), (18, 852),
           (8, 836), (18, 812), (26, 790)]
    doc.blob(S(pts, k=0.55), "hair", depth=8, light_box=(-24, -872, 22, 26), light_rot=-40)


def curl_side(doc):
    # A short wisp that leans out and curls back down.
    pts = [(-96, 780), (-122, 796), (-142, 806), (-152, 796), (-140, 790), (-120, 780), (-72, 776)]
    doc.blob(S(pts, k=0.5), "hair", depth=5, light=False, sw=8)


def hair_wind(doc):
    """Locks streaming to the left under the hair dryer, with two swooshes of air."""
    for pts in ([(40, 800), (-20, 842), (-110, 858), (-190, 846), (-150, 832), (-80, 826), (-10, 796)],
                [(120, 770), (60, 808), (-30, 818), (-120, 806), (-70, 794), (10, 786), (80, 752)],
                [(180, 720), (140, 770), (70, 782), (20, 770), (90, 750), (150, 706)]):
        doc.blob(S(pts, k=0.5), "hair", sw=8, depth=5, light=False)
    for y, x0, x1 in ((880, -40, -200), (812, -150, -260)):
        doc.line(D(("M", x0, y), ("Q", (x0 + x1) / 2, y + 18, x1, y)), "white", sw=8, opacity=0.9)


# --- face ----------------------------------------------------------------------------------


def _eye_pos(sx):
    return EYE_C[0] * -sx, EYE_C[1]


def eyes_open(doc, sad=False):
    for sx in (-1, 1):
        cx, cy = _eye_pos(sx)
        eye = E(cx, cy, 42, 52)
        grad = doc.lin([(0, "#3a2216"), (0.55, "#4a2a1a"), (1, "#7a4a2c")], 0, 0, 0, 1)
        doc.fill(eye, grad)
        if sad:
            # Heavy upper lid, lower on the outside; a watery shine below.
            lid = D(("M", cx - 60, cy + 70), ("L", cx + 60, cy + 70), ("L", cx + 60, cy + 22 - sx * 12),
                    ("Q", cx, cy + 34, cx - 60, cy + 22 + sx * 12), ("Z",))
            _clipped(doc, eye, lambda: doc.fill(lid, "skin"))
            doc.line(D(("M", cx - 42, cy + 22 + sx * 10), ("Q", cx, cy + 32, cx + 42, cy + 22 - sx * 10)), "ink",
                     sw=8)
            doc.fill(C(cx - 12, cy + 2, 15), "white")
            doc.fill(C(cx + 16, cy - 22, 8), "white")
            doc.line(D(("M", cx - 26, cy - 46), ("Q", cx, cy - 56, cx + 26, cy - 46)), TEAR, sw=7)
        else:
            doc.fill(C(cx - 14, cy + 18, 17), "white")
            doc.fill(C(cx + 16, cy - 18, 8), "white")
            doc.fill(C(cx + 4, cy + 30, 5), "white", opacity=0.8)
        # Two lashes at the outer corner.
        ox = cx + 34 * (-1 if cx < 0 else 1)
        d = -1 if cx < 0 else 1
        doc.line(D(("M", ox, cy + 30), ("Q", ox + d * 14, cy + 40, ox + d * 22, cy + 36)), "ink", sw=7)
        doc.line(D(("M", ox - d * 4, cy + 40), ("Q", ox + d * 6, cy + 54, ox + d * 14, cy + 54)), "ink", sw=7)


def eyes_closed(doc):
    for sx in (-1, 1):
        cx, cy = _eye_pos(sx)
        doc.line(D(("M", cx - 38, cy + 4), ("Q", cx, cy - 26, cx + 38, cy + 4)), "ink", sw=11)
        d = -1 if cx < 0 else 1
        ox = cx + d * 36
        doc.line(D(("M", ox, cy + 2), ("Q", ox + d * 12, cy + 4, ox + d * 18, cy + 14)), "ink", sw=7)


def eyes_happy(doc):
    for sx in (-1, 1):
        cx, cy = _eye_pos(sx)
        doc.line(D(("M", cx - 38, cy - 14), ("Q", cx, cy + 44, cx + 38, cy - 14)), "ink", sw=12)


def eyes_cry(doc):
    for sx in (-1, 1):
        cx, cy = _eye_pos(sx)
        d = -1 if cx < 0 else 1  # towards the outside
        tip = cx - d * 30
        doc.line(D(("M", cx + d * 30, cy + 26), ("L", tip, cy), ("L", cx + d * 30, cy - 26)), "ink", sw=12)


def brows(doc, kind):
    for sx in (-1, 1):
        cx = EYE_C[0] * -sx
        d = -1 if cx < 0 else 1  # outward
        if kind == "normal":
            y = 668
            doc.line(D(("M", cx - 28, y), ("Q", cx, y + 16, cx + 28, y)), HAIR_LINE, sw=9)
        elif kind == "up":
            y = 684
            doc.line(D(("M", cx - 30, y - 4), ("Q", cx, y + 20, cx + 30, y - 4)), HAIR_LINE, sw=9)
        else:  # sad: inner ends raised
            yi, yo = 686, 662
            doc.line(D(("M", cx - d * 30, yi), ("Q", cx, yi - 4, cx + d * 30, yo)), HAIR_LINE, sw=9)


def _open_mouth(doc, top, bottom, half_w, top_w=None, tongue=True, teeth=False):
    mx = MOUTH_C[0]
    tw = half_w if top_w is None else top_w
    shape = D(("M", mx - tw, top), ("C", mx - tw * 0.4, top - 8, mx + tw * 0.4, top - 8, mx + tw, top),
              ("C", mx + half_w, top - (top - bottom) * 0.6, mx + half_w * 0.45, bottom, mx, bottom),
              ("C", mx - half_w * 0.45, bottom, mx - half_w, top - (top - bottom) * 0.6, mx - tw, top), ("Z",))
    doc.fill(shape, MOUTH_INSIDE)
    if tongue:
        _clipped(doc, shape, lambda: doc.fill(E(mx, bottom + 8, half_w * 0.6, (top - bottom) * 0.32), TONGUE))
    if teeth:
        _clipped(doc, shape, lambda: doc.fill(R(mx - 16, top + 6, mx + 16, top - 10, 6), "white"))
    doc.line(shape, "outline", sw=8)


def mouth(doc, kind):
    mx, my = MOUTH_C
    if kind == "smile":
        doc.line(D(("M", mx - 36, my + 12), ("Q", mx, my - 22, mx + 36, my + 12)), "outline", sw=9)
    elif kind == "neutral":
        doc.line(D(("M", mx - 24, my + 4), ("Q", mx, my - 12, mx + 24, my + 4)), "outline", sw=9)
    elif kind == "happy":
        _open_mouth(doc, my + 16, my - 44, 46)
    elif kind == "sad":
        doc.line(D(("M", mx - 30, my - 10), ("Q", mx, my + 18, mx + 30, my - 10)), "outline", sw=9)
    elif kind in ("cry", "cry2"):
        # Wailing: a wide opening whose corners pull down.
        w, top, low = (54, my + 26, my - 40) if kind == "cry" else (60, my + 18, my - 44)
        shape = D(("M", mx - w, low + 8), ("C", mx - w, top + 6, mx + w, top + 6, mx + w, low + 8),
                  ("C", mx + w * 0.7, low - 6, mx - w * 0.7, low - 6, mx - w, low + 8), ("Z",))
        doc.fill(shape, MOUTH_INSIDE)
        _clipped(doc, shape, lambda: doc.fill(E(mx, low - 2, w * 0.62, 20), TONGUE))
        _clipped(doc, shape, lambda: doc.fill(R(mx - w, top + 10, mx + w, top - 6), "white"))
        doc.line(shape, "outline", sw=8)
    elif kind == "eat":
        o = E(mx, my - 6, 34, 38)
        doc.fill(o, MOUTH_INSIDE)
        _clipped(doc, o, lambda: doc.fill(E(mx, my - 40, 24, 16), TONGUE))
        doc.line(o, "outline", sw=8)
    elif kind == "chew":
        doc.line(D(("M", mx - 32, my), ("Q", mx - 16, my + 12, mx, my), ("Q", mx + 16, my - 12, mx + 32, my)),
                 "outline", sw=9)
        for sx in (-1, 1):
            doc.fill(E(mx + sx * 58, my + 6, 22, 16), "blush", opacity=0.45)
    elif kind == "o":
        o = E(mx, my - 4, 18, 22)
        doc.fill(o, MOUTH_INSIDE)
        doc.line(o, "outline", sw=8)


def tears(doc):
    for sx in (-1, 1):
        d = -1 if sx < 0 else 1
        x = 100 * d
        pts = [(x - 16 * d, 546), (x + 22 * d, 546), (x + 16 * d, 500), (x + 22 * d, 458), (x + 14 * d, 420),
               (x - 2 * d, 424), (x - 6 * d, 470), (x - 12 * d, 510)]
        shape = S(pts, k=0.5)
        doc.blob(shape, TEAR, sw=6, outline="blue", light_box=None, depth=4)


def tear_drop(doc):
    x, y = TEAR_ROOT[0], TEAR_ROOT[1] - 16
    shape = D(("M", x, y + 30), ("C", x + 4, y + 16, x + 22, y + 2, x + 22, y - 12),
              ("C", x + 22, y - 30, x - 22, y - 30, x - 22, y - 12), ("C", x - 22, y + 2, x - 4, y + 16, x, y + 30),
              ("Z",))
    doc.blob(shape, TEAR, sw=6, outline="blue", depth=4, light_box=(x - 14, -(y + 4), 10, 12), light_rot=0)


# --- torso and limbs --------------------------------------------------------------------------


def draw_torso(doc):
    body = S(mirror(TORSO), k=0.5)
    doc.blob(body, "skin", depth=18, light=False)
    doc.fill(E(-70, 282, 22, 40).rotated(-15, -70, -282), "white", opacity=0.3)
    doc.line(D(("M", -10, 178), ("Q", 0, 168, 10, 178)), "skin.deep", sw=6)
    doc.fill(E(0, 184, 7, 4), "skin.shade")


def draw_upper_arm(doc):
    doc.blob(capsule(SHOULDER, ELBOW, 34), "skin", depth=8, light=False)


def draw_forearm(doc):
    wrist = (HAND[0] + 24, HAND[1] + 12)
    parts = [capsule(ELBOW, wrist, 31), C(HAND[0], HAND[1], 40), C(HAND[0] + 18, HAND[1] + 30, 15)]
    doc.union(parts, "skin", depth=8, light_box=(HAND[0] - 30, -(HAND[1] + 30), 26, 16))
    hx, hy = HAND
    for i in range(3):
        y = hy - 2 - i * 14
        doc.line(D(("M", hx - 30, y), ("Q", hx - 22, y - 4, hx - 12, y + 2)), "skin.deep", sw=5)


def draw_thigh(doc):
    doc.blob(capsule(HIP_JOINT, KNEE, 42), "skin", depth=10, light=False)


def draw_shin(doc):
    parts = [capsule(KNEE, ANKLE, 37), E(FOOT[0], FOOT[1], 52, 30)]
    doc.union(parts, "skin", depth=8, light_box=(FOOT[0] - 36, -(FOOT[1] + 20), 30, 12))
    fx, fy = FOOT
    for i, dx in enumerate((-40, -26, -12)):
        doc.line(D(("M", fx + dx, fy - 12), ("Q", fx + dx + 4, fy - 22, fx + dx + 8, fy - 14)), "skin.deep", sw=4)


# --- diapers and oil -------------------------------------------------------------------------


def _diaper_base(doc, colour, waist="sky", sag=0):
    pts = [(x, y - (sag if y < 150 else 0) * (1 - y / 150)) for x, y in DIAPER]
    shape = S(mirror(pts), k=0.5)
    doc.blob(shape, colour, outline=None, depth=12, light_box=(-120, -200, 80, 26))

    def inside():
        doc.fill(R(-170, 218, 170, 196), waist)
        doc.fill(R(-170, 196, 170, 192), "white", opacity=0.5)
        for sx in (-1, 1):
            doc.line(D(("M", sx * 146, 128), ("Q", sx * 110, 70, sx * 36, 48)), waist, sw=8)

    _clipped(doc, shape, inside)
    return shape


def _diaper_print(doc, shape):
    def dots():
        for i, (x, y) in enumerate(((-88, 160), (-40, 120), (10, 164), (60, 118), (100, 160), (-8, 80))):
            if i % 2:
                doc.fill(heart(x, y, 10), "pink")
            else:
                doc.fill(star(x, y, 13), "yellow")
    _clipped(doc, shape, dots)


def _tape(doc, x, y, c="yellow"):
    doc.blob(R(x - 20, y + 13, x + 20, y - 13, 8), c, sw=6, shade=False, light=False)


def _wing(doc, side, c="white"):
    """An unfastened side tab standing up from the waist corner, its tape at the tip."""
    x = 146 * side
    pts = [(x - 30 * side, 206), (x - 26 * side, 236), (x - 12 * side, 254), (x + 10 * side, 254),
           (x + 18 * side, 232), (x + 14 * side, 196)]
    doc.blob(S(pts, k=0.4), c, sw=7, light=False, depth=6)
    doc.blob(R(x - 22 * side, 254, x + 14 * side, 228, 9), "yellow", sw=6, shade=False, light=False)


def diaper(doc, kind):
    if kind == "soiled":
        # A used diaper: greyish, sagging, a big yellow-brown patch low down, crumpled (the scene adds
        # the smell).
        shape = _diaper_base(doc, "#f1ead2", waist="#b9c4cc", sag=16)

        def stains():
            blot = S([(-74, 96), (-30, 112), (20, 104), (70, 110), (92, 80), (60, 40), (0, 18), (-56, 36), (-90, 66)],
                     k=0.6)
            doc.fill(blot, "#d9b35f", opacity=0.85)
            doc.fill(S([(-44, 80), (0, 92), (46, 84), (40, 52), (0, 36), (-40, 50)], k=0.6), "#b5823f", opacity=0.8)
            for x, y, r in ((-96, 150, 12), (84, 160, 9), (-30, 140, 7)):
                doc.fill(C(x, y, r), "#c99c52", opacity=0.8)
            for x0, y0 in ((-120, 160), (60, 132), (-40, 176)):
                doc.line(D(("M", x0, y0), ("Q", x0 + 14, y0 - 10, x0 + 30, y0 - 2)), "#a8a08a", sw=4)

        _clipped(doc, shape, stains)
        doc.line(shape)
        return
    shape = _diaper_base(doc, "white")
    _diaper_print(doc, shape)
    doc.line(shape)
    if kind in ("open", "half"):
        _wing(doc, 1)
        if kind == "open":
            _wing(doc, -1)
    if kind == "half":
        _tape(doc, -118, 186)
    elif kind == "closed":
        _tape(doc, -118, 186)
        _tape(doc, 118, 186)


def draw_oil(doc):
    glow = E(0, 246, 112, 90)
    doc.fill(glow, doc.rad([(0, "#ffe58a", 0.55), (0.7, "#ffd45c", 0.35), (1, "#ffd45c", 0)]))
    for x, y, r in ((-60, 300, 16), (50, 270, 12), (-20, 210, 10), (70, 200, 14), (-80, 230, 9)):
        art.twinkle(doc, x, -y, r, c="white", opacity=0.95)
    doc.line(D(("M", -70, 320), ("Q", -92, 280, -84, 240)), "white", sw=8, opacity=0.8)
    doc.line(D(("M", 60, 180), ("Q", 86, 196, 96, 226)), "white", sw=6, opacity=0.7)


# --- the list -----------------------------------------------------------------------------------


def _box_of_points(pts, pad):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)


def body_parts():
    """Every body picture: name -> Part (bone names as in the rig)."""
    parts = []
    add = lambda name, box, fn, bone: parts.append(Part(name, box, fn, bone))
    add("Head", (-262, 366, 262, 804), draw_head, "head")
    add("Hair", (-234, 600, 234, 840), draw_hair, "head")
    add("Hair_Top", (-46, 776, 76, 902), curl_top, "Hair_Top")
    add("hair_wind", (-272, 690, 196, 900), hair_wind, "Hair_Wind")
    add("Hair_Side", (-166, 760, -56, 822), curl_side, "Hair_Left")
    for kind, fn in (("eyes_open", eyes_open), ("eyes_closed", eyes_closed), ("eyes_happy", eyes_happy),
                     ("eyes_cry", eyes_cry)):
        add(kind, (-164, 520, 164, 656), fn, "head")
    add("eyes_sad", (-164, 520, 164, 656), lambda d: eyes_open(d, sad=True), "head")
    for kind in ("normal", "sad", "up"):
        add("brows_" + kind, (-148, 640, 148, 710), lambda d, k=kind: brows(d, k), "head")
    for kind in ("smile", "neutral", "happy", "sad", "cry", "cry2", "eat", "chew", "o"):
        add("mouth_" + kind, (-96, 382, 96, 492), lambda d, k=kind: mouth(d, k), "head")
    add("tears", (-140, 408, 140, 560), tears, "head")
    add("tear_drop", (TEAR_ROOT[0] - 32, TEAR_ROOT[1] - 58, TEAR_ROOT[0] + 32, TEAR_ROOT[1] + 26), tear_drop,
        "Tear_Left")
    add("Body", (-156, 48, 156, 410), draw_torso, "body")
    add("Left_arm", _box_of_points(capsule_points(SHOULDER, ELBOW, 34), 8), draw_upper_arm, "Left_arm")
    add("Left_hand", _box_of_points(capsule_points(ELBOW, HAND, 42) + [(HAND[0] + 18, HAND[1] + 52)], 10),
        draw_forearm, "Left_hand")
    add("Left_leg_1", _box_of_points(capsule_points(HIP_JOINT, KNEE, 42), 8), draw_thigh, "Left_leg")
    add("Left_leg_2", _box_of_points(capsule_points(KNEE, ANKLE, 37) + [(FOOT[0] - 56, FOOT[1] - 34),
                                                                         (FOOT[0] + 56, FOOT[1] + 34)], 8),
        draw_shin, "Left_foot")
    add("diaper_2", (-176, 4, 176, 232), lambda d: diaper(d, "soiled"), "body")
    add("diaper_3", (-176, 22, 176, 264), lambda d: diaper(d, "open"), "body")
    add("diaper_4", (-176, 22, 176, 264), lambda d: diaper(d, "half"), "body")
    add("diaper_5", (-176, 22, 176, 232), lambda d: diaper(d, "closed"), "body")
    add("oil", (-126, 148, 126, 346), draw_oil, "body")
    return parts
