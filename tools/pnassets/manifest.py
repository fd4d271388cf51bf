"""The small manifests written beside the built assets: one line a file, its name and then whole
numbers, tab separated, sorted by name, written atomically (the game reads them with
engine/src/manifest.cpp)."""
import os


def write(out, paths, numbers):
    """Writes OUT with a line for each path: its base name, then the numbers numbers(path) gives."""
    lines = ["\t".join([os.path.basename(p)] + ["%d" % n for n in numbers(p)]) + "\n"
             for p in sorted(paths, key=os.path.basename)]
    tmp = out + ".tmp"
    with open(tmp, "w") as f:
        f.writelines(lines)
    os.replace(tmp, out)
