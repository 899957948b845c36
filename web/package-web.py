#!/usr/bin/env python3
"""Puts the page beside the built game and lists the build's files.

    package-web.py WEB_SOURCE_DIR BUILD_DIR

Copies the page's own files from WEB_SOURCE_DIR into BUILD_DIR, writes
volley-files.json (the build's version and each file's size, which the
loading bar and the offline copy read) and a .gz and .br copy beside each
file for servers that send them compressed (.br only where the brotli
command is installed).
"""
import gzip
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

PAGE_FILES = ["index.html", "volley-page.js"]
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
    names = PAGE_FILES + GAME_FILES
    digest = hashlib.sha256()
    for name in names:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    listing = {
        "version": digest.hexdigest()[:16],
        "files": {name: (out / name).stat().st_size for name in names},
    }
    (out / "volley-files.json").write_text(json.dumps(listing, indent=1) + "\n")
    for name in names:
        compress(out / name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
