#!/usr/bin/env python3
"""Puts the page around a built game: writes SITE/index.html, manifest.webmanifest, icons/, sw.js and
the level editor (editor.html, editor.js)
from web/. The page learns the sizes of the files it downloads (for its download bar), and the
service worker the version and the SHA-256 of every file it keeps for offline play, so that it
switches to a new version only once all of that version's files are in, each one checked.

    stamp-site.py SITE          (the build runs it after linking; run it again after changing a file)
"""
import gzip
import hashlib
import json
import os
import shutil
import sys

WEB = os.path.dirname(os.path.abspath(__file__))
# What the page downloads itself, with a bar.
DOWNLOADED = ["roadhold.wasm", "roadhold.data"]
# What the service worker keeps for an offline start ("./" is the page).
KEPT = ["./", "roadhold.js", "roadhold.wasm", "roadhold.data", "manifest.webmanifest", "icons/icon-192.png"]
# The level editor's page and code, beside the game: never part of the game's own start.
EDITOR = ["editor.html", "editor.js", "autoplay-worker.js"]


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def write_if_changed(path, text):
    """Writes the file and its compressed copy, but leaves an unchanged file alone: its date is
    what the server's validators are made of."""
    if os.path.isfile(path) and os.path.isfile(path + ".gz"):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    with gzip.open(path + ".gz", "wb", 9) as f:
        f.write(text.encode("utf-8"))


def sizes(site):
    out = {}
    for name in DOWNLOADED:
        path = os.path.join(site, name)
        if not os.path.isfile(path):
            sys.exit("stamp-site.py: %s is missing: build the game first" % path)
        gz = path + ".gz"
        out[name] = [os.path.getsize(path), os.path.getsize(gz) if os.path.isfile(gz) else os.path.getsize(path)]
    return out


def copy_icons(site):
    os.makedirs(os.path.join(site, "icons"), exist_ok=True)
    for name in sorted(os.listdir(os.path.join(WEB, "icons"))):
        source, target = os.path.join(WEB, "icons", name), os.path.join(site, "icons", name)
        if not os.path.isfile(target) or sha256(source) != sha256(target):
            shutil.copyfile(source, target)


def stamp(site):
    with open(os.path.join(WEB, "index.html"), encoding="utf-8") as f:
        page = f.read()
    if "/*@FILES@*/null" not in page:
        sys.exit("stamp-site.py: web/index.html has lost its /*@FILES@*/null mark")
    write_if_changed(os.path.join(site, "index.html"),
                     page.replace("/*@FILES@*/null", json.dumps(sizes(site), sort_keys=True)))
    shutil.copyfile(os.path.join(WEB, "manifest.webmanifest"), os.path.join(site, "manifest.webmanifest"))
    copy_icons(site)
    for name in EDITOR:
        with open(os.path.join(WEB, name), encoding="utf-8") as f:
            write_if_changed(os.path.join(site, name), f.read())
    hashes = {name: sha256(os.path.join(site, "index.html" if name == "./" else name)) for name in KEPT}
    version = hashlib.sha256("".join(hashes[n] for n in KEPT).encode()).hexdigest()[:16]
    with open(os.path.join(WEB, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    if "/*@VERSION@*/''" not in worker or "/*@FILES@*/{}" not in worker:
        sys.exit("stamp-site.py: web/sw.js has lost its /*@VERSION@*/'' or /*@FILES@*/{} mark")
    worker = worker.replace("/*@VERSION@*/''", json.dumps(version)).replace("/*@FILES@*/{}", json.dumps(hashes, indent=1))
    write_if_changed(os.path.join(site, "sw.js"), worker)
    print("stamp-site.py: version %s in %s" % (version, site))


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: stamp-site.py SITE   (the folder the web build wrote the game into)")
    stamp(sys.argv[1])
