"""The small manifests written beside the built assets: one line a file, its name and then whole
numbers, tab separated, sorted by name, written atomically (the game reads them with
engine/src/manifest.cpp)."""
import os


def write(out, paths, numbers):
    """Writes OUT with a line for each path: its name as the game asks for it (its path from OUT's
    folder: "Excellent.mp3", or "de/Excellent.mp3" in a language folder), then the numbers
    numbers(path) gives."""
    base = os.path.dirname(os.path.abspath(out))
    name = lambda p: os.path.relpath(os.path.abspath(p), base).replace(os.sep, "/")
    lines = ["\t".join([name(p)] + ["%d" % n for n in numbers(p)]) + "\n" for p in sorted(paths, key=name)]
    tmp = out + ".tmp"
    with open(tmp, "w") as f:
        f.writelines(lines)
    os.replace(tmp, out)
