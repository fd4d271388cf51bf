"""Buttons of the settings panel and the screens, the settings popup and the
exit dialog. Buttons are shown at scale 0.6; the settings popup at 0.6 and the
exit dialog at 0.5, with their parts at the popup's scale."""

from pnassets import art, shellart as sa
from pnassets.art import circle, path, rrect, rrect_c
from pnassets.gen import Generator

gen = Generator()


def button(size, colour, icon, sw=9, **kw):
    d = art.Svg(size, size, sw=sw)
    c = size / 2
    r = size / 2 - sw - 4
    art.round_button(d, c, c - 2, r, colour)
    icon(d, c, c - 2, r, **kw)
    return d.svg()


def _arrow(d, cx, cy, r):
    sa.arrow_left(d, cx - r * 0.04, cy, r * 1.2)


def _gear(d, cx, cy, r):
    sa.gear(d, cx, cy, r * 0.62)


def _apps(d, cx, cy, r):
    d.blob(circle(cx, cy, r * 0.72), "white", shade=False, light=False, sw=d.sw * 0.7)
    sa.apps_grid(d, cx, cy, r * 0.92, ("rose", "yellow", "green", "blue"))


def _home(d, cx, cy, r):
    sa.house(d, cx, cy - r * 0.06, r * 1.15)


def _play(d, cx, cy, r):
    sa.play_triangle(d, cx + r * 0.08, cy, r * 1.05)


def _check(d, cx, cy, r):
    sa.check_mark(d, cx, cy, r * 1.05)


def _cross(d, cx, cy, r):
    sa.cross_mark(d, cx, cy, r * 0.95)


# Back and next share one picture: the next button is this one mirrored, so the
# arrow and its highlight are symmetric top to bottom.
gen.picture("Back_btn.png", lambda: button(166, "orange", _arrow))
gen.picture("BackBtn.png", lambda: button(160, "orange", _arrow))
gen.picture("setting_btn.png", lambda: button(160, "purple", _gear))
gen.picture("More_Apps.png", lambda: button(150, "sky", _apps))

# --- settings popup (its parts sit at the positions of the popup's own space) ---

POP_W, POP_H = 1016, 880


gen.picture("Setting_Backbg.png", sa.screen_dim)


@gen.picture("Setting_Popup.png")
def settings_popup():
    d = art.Svg(POP_W, POP_H, sw=12)
    d.fill(rrect(34, 90, POP_W - 60, POP_H - 100, 74), "shadow", opacity=0.25)
    d.blob(rrect(24, 70, POP_W - 48, POP_H - 92, 74), "cream", depth=22, light=False)
    d.line(rrect(56, 104, POP_W - 112, POP_H - 160, 52), "wood", sw=6, opacity=0.55)
    # One soft strip behind each switch row (sound at 356, music at 517 from the top).
    for y, c in ((POP_H - 524.019, "sky.light"), (POP_H - 362.56, "pink.light")):
        d.blob(rrect_c(POP_W / 2, y, 820, 138, 60), c, shade=False, light=False, sw=6)
    for (x, y) in ((96, 150), (920, 820), (96, 820)):
        d.fill(circle(x, y, 10), "wood", opacity=0.5)
    return d.svg()


@gen.picture("Setting_title.png")
def settings_title():
    d = art.Svg(600, 180, sw=10)
    ribbon = path("M40 40 L560 40 L530 100 L560 160 L40 160 L70 100 Z")
    d.blob(ribbon, "rose", depth=12, light=False)
    d.blob(rrect(90, 22, 420, 130, 40), "rose", depth=14, light_box=(120, 32, 160, 18))
    # Wordless: the settings button's gear on the ribbon, read by every child in every language.
    sa.gear(d, 300, 88, 52, c="white")
    return d.svg()


gen.picture("Setting_close.png", lambda: button(130, "red", _cross, sw=9))
gen.picture("Setting_home.png", lambda: button(190, "orange", _home, sw=10))
gen.picture("Setting_resume.png", lambda: button(190, "green", _play, sw=10))


@gen.picture("Setting_sound_txt.png")
def sound_label():
    d = art.Svg(230, 150, sw=8)
    sa.speaker(d, 104, 75, 120, c="sky")
    return d.svg()


@gen.picture("Setting_music_txt.png")
def music_label():
    d = art.Svg(230, 150, sw=8)
    sa.notes(d, 115, 78, 118, c="pink")
    return d.svg()


def switch(on):
    d = art.Svg(270, 136, sw=9)
    track = rrect(10, 14, 250, 108, 54)
    d.blob(track, "green" if on else "grey", depth=12, light=False)
    d.fill(rrect(36, 28, 198, 22, 11), "white", opacity=0.35)
    kx = 204 if on else 66
    d.fill(circle(kx, 72, 46), "shadow", opacity=0.25)
    d.blob(circle(kx, 66, 46), "white", depth=8)
    if on:
        sa.check_mark(d, kx, 66, 46, c="green")
    else:
        sa.cross_mark(d, kx, 66, 40, c="red")
    return d.svg()


gen.picture("Setting_Soundon.png", lambda: switch(True))
gen.picture("Setting_Soundoff.png", lambda: switch(False))

def padlock(d, cx, cy, s, shut=True, c="yellow"):
    """A padlock of height about 2.2 s: its shackle shut, or swung open to the right."""
    lift = 0 if shut else s * 0.38
    shackle = path("M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s" % (
        cx - s * 0.48, cy - s * 0.1, cx - s * 0.48, cy - s * 0.6 - lift, s * 0.48, s * 0.48,
        cx + s * 0.48, cy - s * 0.6 - lift, cx + s * 0.48, cy - s * (0.1 if shut else 0.45) - lift))
    d.line(shackle, "outline", sw=s * 0.36)
    d.line(shackle, "silver", sw=s * 0.2)
    d.blob(rrect_c(cx, cy + s * 0.42, s * 1.5, s * 1.12, s * 0.22), c, depth=s * 0.1)
    d.blob(circle(cx, cy + s * 0.32, s * 0.15), "outline", shade=False, light=False, sw=0)
    d.fill(rrect_c(cx, cy + s * 0.52, s * 0.11, s * 0.3, s * 0.05), "outline")


def _door_out(d, cx, cy, s):
    """An open door in its frame, light inside, an arrow leaving through it."""
    d.blob(rrect_c(cx - s * 0.1, cy, s * 0.9, s * 1.3, s * 0.1), "wood", depth=s * 0.06, light=False)
    d.fill(rrect_c(cx - s * 0.1, cy + s * 0.02, s * 0.7, s * 1.14, s * 0.06), "butter")
    leaf = art.polygon([(cx - s * 0.45, cy - s * 0.57), (cx - s * 0.02, cy - s * 0.66),
                        (cx - s * 0.02, cy + s * 0.72), (cx - s * 0.45, cy + s * 0.59)])
    d.blob(leaf, "orange", depth=s * 0.05, light=False, sw=d.sw * 0.8)
    d.blob(circle(cx - s * 0.12, cy + s * 0.04, s * 0.05), "yellow", shade=False, light=False, sw=d.sw * 0.5)
    arrow = art.polygon([(cx + s * 0.05, cy - s * 0.12), (cx + s * 0.55, cy - s * 0.12),
                         (cx + s * 0.55, cy - s * 0.34), (cx + s * 0.95, cy + s * 0.04),
                         (cx + s * 0.55, cy + s * 0.42), (cx + s * 0.55, cy + s * 0.2),
                         (cx + s * 0.05, cy + s * 0.2)])
    d.blob(arrow, "green", depth=s * 0.05, light=False, sw=d.sw * 0.8)


# The padlock switch of the settings popup (kiosk mode): shut on a rose button, open on a grey one.
def lock_button(shut):
    d = art.Svg(150, 150, sw=9)
    art.round_button(d, 75, 73, 62, "rose" if shut else "grey")
    padlock(d, 75, 66, 30, shut=shut, c="yellow" if shut else "white")
    return d.svg()


gen.picture("Setting_lock_on.png", lambda: lock_button(True))
gen.picture("Setting_lock_off.png", lambda: lock_button(False))

# --- the grown-ups' gate: a card with a padlock in a ring of dots ------------------

GATE = 520


@gen.picture("Gate_Card.png")
def gate_card():
    d = art.Svg(GATE, GATE, sw=12)
    d.fill(rrect(26, 34, GATE - 40, GATE - 44, 90), "shadow", opacity=0.25)
    d.blob(rrect(16, 16, GATE - 40, GATE - 44, 90), "cream", depth=20, light=False)
    # The ring's track, under the dots.
    d.line(circle(GATE / 2 - 4, GATE / 2 - 4, 150), "tan", sw=16, opacity=0.6)
    return d.svg()


def gate_lock(shut):
    d = art.Svg(200, 200, sw=10)
    art.round_button(d, 100, 100, 86, "purple" if shut else "green")
    padlock(d, 100, 92, 42, shut=shut)
    return d.svg()


gen.picture("Gate_Lock.png", lambda: gate_lock(True))
gen.picture("Gate_Lock_Open.png", lambda: gate_lock(False))


def gate_dot(on):
    d = art.Svg(44, 44, sw=5)
    d.blob(circle(22, 22, 15), "yellow" if on else "silver", depth=3, light=on)
    return d.svg()


gen.picture("Gate_Dot_On.png", lambda: gate_dot(True))
gen.picture("Gate_Dot_Off.png", lambda: gate_dot(False))

# --- exit dialog ------------------------------------------------------------------

EXIT_W, EXIT_H = 1060, 560


@gen.picture("Exit_popup.png")
def exit_popup():
    d = art.Svg(EXIT_W, EXIT_H, sw=14)
    d.fill(rrect(32, 46, EXIT_W - 56, EXIT_H - 58, 80), "shadow", opacity=0.25)
    d.blob(rrect(20, 26, EXIT_W - 40, EXIT_H - 46, 80), "cream", depth=24, light=False)
    d.line(rrect(56, 62, EXIT_W - 112, EXIT_H - 118, 56), "wood", sw=7, opacity=0.55)
    # Wordless: a door standing open, the way out, with the arrow going through it.
    _door_out(d, EXIT_W / 2, 212, 150)
    for (x, y, r, c) in ((190, 140, 34, "yellow"), (870, 150, 28, "pink")):
        d.blob(art.star(x, y, r), c, sw=8, depth=5, light=False)
    return d.svg()


gen.picture("Exit_yes.png", lambda: button(220, "green", _check, sw=11))
gen.picture("Exit_no.png", lambda: button(220, "red", _cross, sw=11))

gen.run()
