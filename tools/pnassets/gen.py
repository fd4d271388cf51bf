"""Protocol of the generator scripts (assets/**/*.gen.py).

A generator makes a family of outputs. The pipeline calls it as
    gen.py --list              one output file name per line
    gen.py --deps              extra input files (optional; relative to the script)
    gen.py --out DIR [NAME..]  writes the named outputs (all when none is named)
    gen.py --plan              the build steps: one line each, tab-separated, "first" or
                               "step" and then the outputs that one run makes; and a
                               "deps" line for each extra input file
Outputs are written atomically (a temporary file, then renamed).

One interpreter run makes several outputs: a picture takes a few hundredths of a second,
about what starting the interpreter and the script costs, so a step makes up to STEP_WEIGHT
worth of outputs. A sound made in code runs long and is a step of its own that starts
before the others ("first").

    from pnassets.gen import Generator
    gen = Generator()

    @gen.picture("Thing.png")          # returns SVG text
    def thing(): ...

    gen.pictures({"A_1.png": lambda: draw(1), ...})
    gen.sound("pop.mp3", recipe_text)  # a recipe in the .sound format
    gen.file("x.plist", write_fn)      # write_fn(path) writes the file
    gen.main()
"""

import math
import os
import sys

sys.dont_write_bytecode = True

# What one output of a kind costs against a picture (a sound recipe runs sox and lame a few
# times), and how much one build step makes.
WEIGHT = {"svg": 1, "file": 1, "sound": 3}
STEP_WEIGHT = 10


class Generator:
    def __init__(self, script=None):
        self.script = os.path.abspath(script or sys.modules["__main__"].__file__)
        self.items = {}
        self.extra_deps = []

    def _add(self, name, kind, fn):
        if name in self.items:
            raise SystemExit("%s: output %s declared twice" % (self.script, name))
        self.items[name] = (kind, fn)

    def picture(self, name, fn=None):
        """Adds an SVG-drawn picture; usable as a decorator."""
        if fn is None:
            return lambda f: (self._add(name, "svg", f), f)[1]
        self._add(name, "svg", fn)
        return fn

    def pictures(self, mapping):
        for name, fn in mapping.items():
            self._add(name, "svg", fn)

    def sound(self, name, recipe):
        """Adds a sound from recipe text (or a callable returning it)."""
        self._add(name, "sound", recipe if callable(recipe) else (lambda r=recipe: r))

    def synth(self, name, fn):
        """Adds a sound made in code: fn(wav_path) writes a mono 16-bit WAV that
        is then levelled and encoded; fn may return recipe options (dict)."""
        self._add(name, "synth", fn)

    def file(self, name, fn):
        self._add(name, "file", fn)

    def deps(self, *paths):
        self.extra_deps.extend(paths)

    def plan(self):
        """[(first, [names])]: the build steps, each run of the script making its names."""
        steps = [(True, [n]) for n, (kind, _) in self.items.items() if kind == "synth"]
        rest = [n for n, (kind, _) in self.items.items() if kind != "synth"]
        # Steps of about equal weight, the outputs kept in the script's order: an output goes
        # to the step its middle falls in.
        total = sum(WEIGHT[self.items[n][0]] for n in rest)
        count = max(1, math.ceil(total / STEP_WEIGHT))
        groups = [[] for _ in range(count)]
        done = 0
        for n in rest:
            w = WEIGHT[self.items[n][0]]
            groups[min(count - 1, int((done + w / 2) * count / total))].append(n)
            done += w
        steps += [(False, g) for g in groups if g]
        return steps

    def build(self, name, out_dir):
        kind, fn = self.items[name]
        out = os.path.join(out_dir, name)
        # A name may sit in a folder of the asset tree (a language's own set).
        os.makedirs(os.path.dirname(out), exist_ok=True)
        where = "%s (%s)" % (os.path.basename(self.script), name)
        if kind == "svg":
            from . import svg2png

            svg2png.render(fn(), out, where=where)
        elif kind == "sound":
            from . import sound

            sound.render_recipe(fn(), out, where=where)
        elif kind == "synth":
            from . import sound

            sound.render_synth(fn, out, where=where)
        else:
            tmp = out + ".part"
            fn(tmp)
            os.replace(tmp, out)

    def main(self, argv=None):
        argv = list(sys.argv[1:] if argv is None else argv)
        if argv == ["--list"]:
            for name in self.items:
                print(name)
            return 0
        if argv == ["--deps"]:
            for d in self.extra_deps:
                print(d)
            return 0
        if argv == ["--plan"]:
            for first, names in self.plan():
                print("\t".join(["first" if first else "step"] + names))
            for d in self.extra_deps:
                print("deps\t" + d)
            return 0
        if len(argv) >= 2 and argv[0] == "--out":
            out_dir, names = argv[1], argv[2:] or list(self.items)
            os.makedirs(out_dir, exist_ok=True)
            for name in names:
                if name not in self.items:
                    raise SystemExit("%s: no output named %s" % (self.script, name))
                self.build(name, out_dir)
            return 0
        print(__doc__, file=sys.stderr)
        return 2

    def run(self):
        sys.exit(self.main())
