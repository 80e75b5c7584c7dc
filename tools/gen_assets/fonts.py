"""Fonts: the game asks for two font files by name; both are free fonts from
Debian packages, copied byte for byte with their licence beside them."""

import subprocess
from pathlib import Path

# target name -> (Debian package, file in that package, what to call it)
FONTS = {
    "arial.ttf": ("fonts-liberation2", "LiberationSans-Bold.ttf", "Liberation Sans Bold"),
    # Only an OpenType (CFF) build is packaged; FreeType reads it whatever the extension.
    "Marker Felt.ttf": ("fonts-comic-neue", "ComicNeue-Bold.otf", "Comic Neue Bold"),
}


def package_file(package, basename):
    """Locate a file installed by a Debian package without assuming its path."""
    listing = subprocess.run(["dpkg", "-L", package], check=True,
                             capture_output=True, text=True).stdout.split("\n")
    hits = sorted(p for p in listing if Path(p).name == basename and Path(p).is_file())
    if not hits:
        raise FileNotFoundError(f"{basename} not found in package {package}")
    return Path(hits[0])


def build(font_dir):
    for target, (package, basename, label) in FONTS.items():
        src = package_file(package, basename)
        (font_dir / target).write_bytes(src.read_bytes())
        copyright_text = package_file(package, "copyright").read_text(encoding="utf-8")
        # The stanza on Debian's own packaging files does not cover the font.
        copyright_text = copyright_text.split("\nFiles: debian/")[0].rstrip() + "\n"
        header = (f"{target} is {label} ({basename} from the Debian package {package}), "
                  "distributed under the SIL Open Font License 1.1.\n"
                  "The font's part of the package's copyright file, with the licence, "
                  "follows.\n\n")
        stem = Path(target).stem
        (font_dir / f"{stem}.LICENSE.txt").write_text(header + copyright_text, encoding="utf-8")
