#!/usr/bin/env python3
"""Writes the page into the site directory: the page's own files, the icons, the game under names
that carry a hash of their content (so a new build is never mixed with a cached old one), build.json
(those names and the game's size, for the loading bar), the web app manifest, and the service worker
with the list of every file to keep for playing offline. Files that compress well get a .gz copy
beside them for servers that send it.
"""
import argparse
import glob
import gzip
import hashlib
import json
import os
import shutil


def digest(path):
    return hashlib.sha256(open(path, "rb").read()).hexdigest()[:12]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True)
    ap.add_argument("--site", required=True)
    ap.add_argument("--icons", required=True)
    a = ap.parse_args()
    site = a.site
    for old in glob.glob(os.path.join(site, "pebblenest.*.js*")) + glob.glob(os.path.join(site, "pebblenest.*.wasm*")):
        os.remove(old)
    names = {}
    for ext in ("js", "wasm"):
        src = os.path.join(site, "pebblenest." + ext)
        name = "pebblenest.%s.%s" % (digest(src), ext)
        shutil.copyfile(src, os.path.join(site, name))
        names[ext] = name
    for f in os.listdir(a.page):
        shutil.copyfile(os.path.join(a.page, f), os.path.join(site, f))
    for size in (128, 256, 512):
        shutil.copyfile(os.path.join(a.icons, "AppIcon_%d.png" % size), os.path.join(site, "icon-%d.png" % size))
    build = {"js": names["js"], "wasm": names["wasm"], "packs": "index.json",
             "wasmSize": os.path.getsize(os.path.join(site, names["wasm"]))}
    with open(os.path.join(site, "build.json"), "w") as f:
        json.dump(build, f)
    manifest = {
        "name": "PebbleNest", "short_name": "PebbleNest",
        "description": "Look after a baby: a game for children from two to six.",
        "start_url": "./", "scope": "./", "display": "fullscreen", "orientation": "portrait",
        "background_color": "#ffe3ec", "theme_color": "#ffe3ec",
        "icons": [{"src": "icon-%d.png" % s, "sizes": "%dx%d" % (s, s), "type": "image/png", "purpose": "any"}
                  for s in (128, 256, 512)],
    }
    with open(os.path.join(site, "manifest.webmanifest"), "w") as f:
        json.dump(manifest, f, indent=1)

    index = json.load(open(os.path.join(site, "packs", "index.json")))
    keep = ["./", "index.html", "loader.js", "page.css", "build.json", "manifest.webmanifest",
            "icon-128.png", "icon-256.png", "icon-512.png", names["js"], names["wasm"], "packs/index.json"]
    keep += ["packs/" + p["file"] for p in index["packs"].values()]
    version = hashlib.sha256("".join(keep).encode() + open(os.path.join(site, "loader.js"), "rb").read()).hexdigest()[:12]
    worker = open(os.path.join(a.page, "sw.js")).read()
    worker = worker.replace("__VERSION__", version).replace("__FILES__", json.dumps(keep))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker)

    for f in os.listdir(site):
        path = os.path.join(site, f)
        if f.endswith((".js", ".wasm", ".json", ".html", ".css", ".webmanifest")) and os.path.isfile(path):
            with open(path, "rb") as src, gzip.open(path + ".gz", "wb", compresslevel=9) as dst:
                shutil.copyfileobj(src, dst)
    gz = os.path.getsize(os.path.join(site, names["wasm"] + ".gz"))
    print("site: %s %.2f MB (%.2f MB gzip), %s %.2f MB" % (
        names["wasm"], build["wasmSize"] / 1e6, gz / 1e6, names["js"], os.path.getsize(os.path.join(site, names["js"])) / 1e6))


if __name__ == "__main__":
    main()
