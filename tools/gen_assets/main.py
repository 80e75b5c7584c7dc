"""Regenerates everything under assets/. Run through tools/gen_assets.sh."""

import sys
from pathlib import Path

import check
import fonts
import icon
import sheet
import sounds


def main():
    assets = Path(__file__).resolve().parents[2] / "assets"
    dirs = {k: assets / k for k in ("res", "fonts", "sounds")}
    for d in dirs.values():
        d.mkdir(parents=True, exist_ok=True)

    print("sprite sheet ...")
    sheet.build(dirs["res"])
    sheet.particle(dirs["res"])
    print("icon ...")
    icon.build(dirs["res"])
    print("fonts ...")
    fonts.build(dirs["fonts"])
    print("sounds ...")
    sounds.build(dirs["sounds"])

    errors = check.run(assets)
    for e in errors:
        print("check failed:", e, file=sys.stderr)
    if errors:
        return 1
    print("assets generated and checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
