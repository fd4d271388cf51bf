"""The shared palette of named colours (assets/palette.json).

Drawings name colours as {{name}}, {{name.shade}} (the shadow tone) or
{{name.light}} (the highlight tone); substitute() turns them into #rrggbb.
"""

import json
import os
import re

_TOKEN = re.compile(r"\{\{\s*([A-Za-z_][A-Za-z0-9_]*)(?:\.(shade|light|deep))?\s*\}\}")


def _default_path():
    env = os.environ.get("PN_PALETTE")
    if env:
        return env
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, "..", "..", "assets", "palette.json"))


def _parse(hexcol):
    h = hexcol.lstrip("#")
    return tuple(int(h[i : i + 2], 16) for i in (0, 2, 4))


def _fmt(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def mix(a, b, t):
    """Colour between a and b (t = 0 gives a)."""
    ca, cb = _parse(a), _parse(b)
    return _fmt([x + (y - x) * t for x, y in zip(ca, cb)])


class Palette:
    def __init__(self, path=None):
        self.path = path or _default_path()
        with open(self.path, encoding="utf-8") as f:
            self.colours = {k: v.lower() for k, v in json.load(f).items()}

    def __getitem__(self, key):
        name, _, tone = key.partition(".")
        if name not in self.colours:
            # A literal colour passes through, so helpers accept both.
            if name.startswith("#") or name in ("none", "transparent") or name.startswith("url("):
                return key
            raise KeyError("colour '%s' is not in %s" % (name, self.path))
        base = self.colours[name]
        return self.tone(base, tone)

    def tone(self, base, tone):
        if not tone:
            return base
        if tone == "shade":
            return mix(mix(base, self.colours["outline"], 0.22), "#7a5cff", 0.04)
        if tone == "deep":
            return mix(base, self.colours["outline"], 0.45)
        if tone == "light":
            return mix(base, "#ffffff", 0.6)
        raise KeyError("unknown tone '%s'" % tone)

    def substitute(self, text, where="drawing"):
        def repl(m):
            key = m.group(1) + ("." + m.group(2) if m.group(2) else "")
            try:
                return self[key]
            except KeyError as e:
                raise SystemExit("%s: %s" % (where, e.args[0]))

        return _TOKEN.sub(repl, text)


_shared = None


def shared():
    global _shared
    if _shared is None:
        _shared = Palette()
    return _shared
