"""The oven (body, door frames 1 closed to 7 open, switch, baking glow) and the fan (blade
frames, switch). All pictures of one machine share one frame so the scene can put them at the
same point: the oven at (249, 481), the fan at (517, 550)."""

import math

import feedart as fa
from pnassets import art
from pnassets.art import ellipse, path, rrect_c, smooth
from pnassets.gen import Generator

gen = Generator()
gen.deps("feedart.py")

OVEN_C = "coral"


def oven_doc():
    return fa.oven_place(), fa.oven_place().svg()


# ---------------------------------------------------------------- the oven

@gen.picture("Eating_Oven.png")
def oven():
    P, d = oven_doc()
    x0, y0, x1, y1, r = fa.OVEN_BODY
    art.floor_shadow(d, *P.pt((x0 + x1) / 2, y0 + 2), P.len((x1 - x0) / 2 - 6), P.len(10), opacity=0.2)
    # Little feet.
    for X in (x0 + 40, x1 - 40):
        d.blob(fa.design_rrect(P, X - 22, y0 - 12, X + 22, y0 + 10, 8), "wood.deep", shade=False, light=False)
    d.blob(fa.design_rrect(P, x0, y0, x1, y1, r), OVEN_C, depth=P.len(14),
           light_box=(*P.pt(x0 + 24, y1 - 12), P.len(120), P.len(16)), light_rot=0)
    # The oven's inside: a warm dark cavity with a rack.
    cx0, cy0, cx1, cy1, cr = fa.CAVITY
    cav = fa.design_rrect(P, cx0, cy0, cx1, cy1, cr)
    d.fill(cav, d.lin([(0, "wood.deep"), (1, "outline")]))
    for Y in (600, 560):
        d.line(path("M%s %s L%s %s" % (*P.pt(cx0 + 14, Y), *P.pt(cx1 - 14, Y))), "wood.shade", sw=5, opacity=0.8)
    d.line(path("M%s %s L%s %s" % (*P.pt(cx0 + 10, 452), *P.pt(cx1 - 10, 452))), "silver", sw=P.len(6))
    for X in range(cx0 + 30, cx1 - 10, 36):
        d.line(path("M%s %s L%s %s" % (*P.pt(X, 448), *P.pt(X + 8, 456))), "grey", sw=4)
    d.line(cav, "outline", sw=9)
    # The control column at the right: a timer dial and a lamp under the switch.
    d.blob(fa.design_rrect(P, 404, 392, 470, 672, 22), OVEN_C + ".light", shade=False, light=False, sw=6)
    d.blob(fa.design_circle(P, 437, 520, 20), "white", depth=P.len(3), sw=6, light=False)
    for k in range(8):
        a = math.radians(k * 45)
        X, Y = 437 + 14 * math.cos(a), 520 + 14 * math.sin(a)
        d.fill(fa.design_circle(P, X, Y, 2.2), "outline")
    d.blob(fa.design_circle(P, 437, 450, 11), "grey", shade=False, light=False, sw=5)
    # Top: a row of little hob rings.
    for X in (140, 250, 360):
        d.line(fa.design_ellipse(P, X, y1 - 2, 34, 6), "outline", sw=P.len(5))
    return d.svg()


def door_face(d, P, k):
    """The closed door squashed to k of its height about the hinge (k = 1 upright)."""
    x0, y0, x1, y1, r = fa.DOOR

    def Y(y):
        return fa.HINGE_Y + (y - fa.HINGE_Y) * k

    def box(a, b, c, e, rad):
        return fa.design_rrect(P, a, Y(b), c, Y(e), min(rad, (Y(e) - Y(b)) / 2))

    door = box(x0, y0, x1, y1, r)
    wx0, wy0, wx1, wy1, wr = fa.WINDOW
    win = box(wx0, wy0, wx1, wy1, wr)
    # The door is a frame round a see-through window: the inside, the bowl and the baking glow
    # show through the glass.
    frame = path(art.rrect_d(door) + " " + art.rrect_d(win), door.box)
    d.add(frame.el(fill=art.col("white"), fill_rule="evenodd"))
    cid = d.clip(door)
    d.add('<g clip-path="%s">%s</g>' % (cid, box(x0, y0, x1, y0 + 18, 0).el(fill=art.col("grey"), opacity=0.35)))
    d.fill(win, "sky.light", opacity=0.28)
    for (a, b) in ((wx0 + 30, wx0 + 90), (wx0 + 70, wx0 + 110)):
        d.line(path("M%s %s L%s %s" % (*P.pt(a, Y(wy0 + 24)), *P.pt(b, Y(wy1 - 24)))), "white", sw=P.len(7),
               opacity=0.7)
    d.line(win, "outline", sw=8)
    # The handle across the top.
    if k > 0.3:
        d.blob(box(x0 + 46, 606, x1 - 46, 626, 10), "silver", shade=False, sw=7, light=False)
    else:
        d.line(path("M%s %s L%s %s" % (*P.pt(x0 + 46, Y(616)), *P.pt(x1 - 46, Y(616)))), "outline", sw=7)
    d.line(door, "outline", sw=9)


def door_inside(d, P, depth):
    """The open door lying flat below the hinge, seen from above: its inner face."""
    x0, y0, x1, y1, r = fa.DOOR
    spread = 14 * depth / fa.DOOR_DROP
    Y = fa.HINGE_Y - depth
    pts = [(x0 + 2, fa.HINGE_Y), (x1 - 2, fa.HINGE_Y), (x1 + spread, Y), (x0 - spread, Y)]
    flap = smooth(P.pts(pts), k=0.12)
    d.blob(flap, "white", light=False, depth=P.len(6), shade_c="grey")
    inner = [(x0 + 34, fa.HINGE_Y - depth * 0.16), (x1 - 34, fa.HINGE_Y - depth * 0.16),
             (x1 - 22 + spread, Y + depth * 0.18), (x0 + 22 - spread, Y + depth * 0.18)]
    d.fill(smooth(P.pts(inner), k=0.15), "sky.light", opacity=0.35)
    d.line(smooth(P.pts(inner), k=0.15), "grey.shade", sw=6)
    d.line(path("M%s %s L%s %s" % (*P.pt(x0 + 10, fa.HINGE_Y), *P.pt(x1 - 10, fa.HINGE_Y))), "outline", sw=9)


# Door frames: the door turns down about its lower edge in 15-degree steps; seen a little from
# above, so from about 67 degrees on its inner face shows below the hinge.
def door(n):
    P, d = oven_doc()
    a = math.radians(15 * (n - 1))
    height = fa.DOOR[3] - fa.HINGE_Y
    k = math.cos(a) - (fa.DOOR_DROP / height) * math.sin(a)
    if k > 0.02:
        door_face(d, P, k)
    else:
        door_inside(d, P, max(12.0, -k * height))
    return d.svg()


for _n in range(1, 8):
    gen.picture("Eating_Oven_Door_%d.png" % _n, lambda n=_n: door(n))


def oven_switch(on):
    P, d = oven_doc()
    X, Y = fa.SWITCH_AT
    d.blob(fa.design_circle(P, X, Y, 26), "white", depth=P.len(4), sw=7, light=False)
    turn = 45 if on else -45
    kx, ky = P.pt(X, Y)
    knob = rrect_c(kx, ky, P.len(14), P.len(40), P.len(7)).rotated(turn, kx, ky)
    d.blob(knob, "rose" if on else "grey", shade=False, sw=6, light=False)
    # The lamp under the switch glows while the oven is on.
    lamp = fa.design_circle(P, X + 2, 580, 12)
    if on:
        d.fill(fa.design_circle(P, X + 2, 580, 22), "yellow", opacity=0.45)
        d.blob(lamp, "orange", shade=False, sw=5, light_box=(*P.pt(X - 6, 588), P.len(8), P.len(5)))
    else:
        d.blob(lamp, "grey", shade=False, sw=5, light=False)
    return d.svg()


gen.picture("Eating_Oven_PowerOn.png", lambda: oven_switch(False))
gen.picture("Ovan_Swich_off.png", lambda: oven_switch(True))


@gen.picture("Ovan_progressbar.png")
def baking_glow():
    # The progress timer fills this from the bottom up: a warm glow the size of the door's window,
    # in a picture centred on the oven's point (the window is a little left of it).
    wx0, wy0, wx1, wy1, wr = fa.WINDOW
    cx = fa.OVEN_AT[0]
    half = max(cx - wx0, wx1 - cx)
    P = art.Place(int(round(2 * half / fa.IS)), int(round((wy1 - wy0) / fa.IS)), cx, (wy0 + wy1) / 2)
    d = P.svg()
    glow = fa.design_rrect(P, wx0 + 3, wy0 + 1, wx1 - 3, wy1 - 1, wr)
    d.fill(glow, d.lin([(0, "yellow", 0.95), (0.5, "orange", 0.9), (1, "coral", 0.85)], 0, 1, 0, 0))
    cid = d.clip(glow)
    waves = "".join(path("M%s %s Q%s %s %s %s" % (*P.pt(X, wy0 + 10), *P.pt(X + 12, (wy0 + wy1) / 2),
                                                   *P.pt(X, wy1 - 10))).el(
        fill="none", stroke=art.col("white"), stroke_width=8, opacity=0.45, stroke_linecap="round")
        for X in (wx0 + 50, (wx0 + wx1) / 2, wx1 - 50))
    d.add('<g clip-path="%s">%s</g>' % (cid, waves))
    return d.svg()


# ---------------------------------------------------------------- the fan

FAN_C = "sky"


def fan_doc():
    return fa.fan_place(), fa.fan_place().svg()


def fan_stand(d, P):
    bx, by = fa.FAN_BASE
    art.floor_shadow(d, *P.pt(bx, by - 18), P.len(90), P.len(10), opacity=0.2)
    d.blob(fa.design_rrect(P, bx - 84, by - 22, bx + 84, by + 22, 22), FAN_C, depth=P.len(8), light=False)
    hx, hy = fa.FAN_HEAD
    d.blob(fa.design_rrect(P, hx - 11, by + 10, hx + 11, hy - 40, 10), "silver", shade=False, sw=7, light=False)


def blades(d, P, turn):
    hx, hy = fa.FAN_HEAD
    x, y = P.pt(hx, hy)
    g = "translate(%s %s) scale(0.72 1)" % (art.fmt(x), art.fmt(y))
    d.add('<g transform="%s">' % g)
    for k in range(3):
        a = turn + 120 * k
        blade = ellipse(0, -P.len(42), P.len(25), P.len(44)).rotated(a, 0, 0)
        d.blob(blade, "white", sw=6, depth=6, light=False)
    d.add("</g>")


def fan(frame):
    P, d = fan_doc()
    fan_stand(d, P)
    hx, hy = fa.FAN_HEAD
    cage = fa.design_ellipse(P, hx, hy, fa.FAN_RX, fa.FAN_RY)
    d.blob(cage, FAN_C + ".light", shade=False, light=False)
    d.fill(cage, "white", opacity=0.4)
    blades(d, P, 40 * (frame - 1))
    x, y = P.pt(hx, hy)
    for k in range(-3, 4):
        d.line(ellipse(x, y, P.len(fa.FAN_RX * abs(k) / 3.4 + 2), P.len(fa.FAN_RY)), "outline", sw=3, opacity=0.35)
    d.line(cage, "outline", sw=10)
    d.line(fa.design_ellipse(P, hx, hy, fa.FAN_RX - 8, fa.FAN_RY - 8), FAN_C, sw=6)
    d.blob(fa.design_circle(P, hx, hy, 14), FAN_C, shade=False, sw=6,
           light_box=(*P.pt(hx - 8, hy + 8), P.len(8), P.len(5)))
    return d.svg()


for _n in (1, 2, 3):
    gen.picture("Eating_Fan_%d.png" % _n, lambda n=_n: fan(n))


def fan_switch(running):
    # The base's button: green to switch on while the fan stands still, red to stop it.
    P, d = fan_doc()
    X, Y = fa.FAN_BUTTON
    d.fill(fa.design_ellipse(P, X, Y - 4, 20, 9), "outline", opacity=0.4)
    d.blob(fa.design_circle(P, X, Y, 17), "rose" if running else "green", sw=6, depth=P.len(3),
           light_box=(*P.pt(X - 10, Y + 10), P.len(10), P.len(5)))
    x, y = P.pt(X, Y)
    d.line(path("M%s %s A%s %s 0 1 0 %s %s" % (art.fmt(x - P.len(6)), art.fmt(y - P.len(6)),
                                              art.fmt(P.len(8.5)), art.fmt(P.len(8.5)),
                                              art.fmt(x + P.len(6)), art.fmt(y - P.len(6)))), "white", sw=5)
    d.line(path("M%s %s L%s %s" % (art.fmt(x), art.fmt(y - P.len(11)), art.fmt(x), art.fmt(y - P.len(2)))),
           "white", sw=5)
    return d.svg()


gen.picture("Eating_Fan_on.png", lambda: fan_switch(False))
gen.picture("Eating_Fan_off.png", lambda: fan_switch(True))


gen.run()
