#!/usr/bin/env python3
"""Puts the page beside the built game and lists the build's files.

    package-web.py WEB_SOURCE_DIR BUILD_DIR

Copies the page's own files from WEB_SOURCE_DIR into BUILD_DIR, draws the
icons, writes volley-files.json (the build's version and each file's size,
which the loading bar reads), the service worker that keeps this build's
files for offline play, and a .gz and .br copy beside each file for servers
that send them compressed (.br only where the brotli command is installed).
"""
import gzip
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

import volley_icons

PAGE_FILES = ["index.html", "volley-page.js", "volley.webmanifest"]
ICONS = {"icon-192.png": 192, "icon-512.png": 512}
GAME_FILES = ["volley.js", "volley.wasm", "volley.data"]


def compress(path: Path) -> None:
    data = path.read_bytes()
    # mtime=0: the same file gives the same bytes, build after build.
    Path(str(path) + ".gz").write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
    brotli = shutil.which("brotli")
    if brotli:
        subprocess.run([brotli, "-f", "-q", "11", "-o", str(path) + ".br", str(path)], check=True)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, out = Path(sys.argv[1]), Path(sys.argv[2])
    for name in PAGE_FILES:
        shutil.copyfile(source / name, out / name)
    drawer = Path(volley_icons.__file__)
    for name, size in ICONS.items():
        icon = out / name
        if not icon.exists() or icon.stat().st_mtime < drawer.stat().st_mtime:
            icon.write_bytes(volley_icons.icon_png(size))
    names = PAGE_FILES + list(ICONS) + GAME_FILES
    digest = hashlib.sha256()
    for name in names:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    listing = {
        "version": digest.hexdigest()[:16],
        "files": {name: (out / name).stat().st_size for name in names},
    }
    (out / "volley-files.json").write_text(json.dumps(listing, indent=1) + "\n")
    version = listing["version"]
    kept = ["./"] + PAGE_FILES + list(ICONS) + ["volley-files.json"] + \
        [f"{name}?v={version}" for name in GAME_FILES]
    worker = (source / "service-worker.js").read_text()
    worker = worker.replace("@VOLLEY_VERSION@", version).replace("@VOLLEY_FILES@", json.dumps(kept))
    (out / "service-worker.js").write_text(worker)
    for name in names + ["volley-files.json", "service-worker.js"]:
        compress(out / name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
