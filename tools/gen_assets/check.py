"""Self-check run after generation: everything the game loads must exist and
the sprite sheet must describe frames of the expected design size."""

import plistlib

from PIL import Image, ImageFont

import fonts
import icon
import sheet
import sounds

MAX_PEAK_DB = -3.0


def run(assets):
    errors = []
    res = assets / "res"

    with open(res / "image.plist", "rb") as f:
        plist = plistlib.load(f)
    ppu = plist.get("pixelsPerUnit")
    if ppu != sheet.PIXELS_PER_UNIT:
        errors.append(f"pixelsPerUnit is {ppu}, expected {sheet.PIXELS_PER_UNIT}")
    texture = res / plist.get("texture", "")
    if not texture.is_file():
        errors.append(f"texture {texture.name} missing")
        return errors
    img = Image.open(texture)
    frames = plist.get("frames", {})
    rects = []
    for name, (_, (uw, uh)) in sheet.FRAMES.items():
        fr = frames.get(name)
        if fr is None:
            errors.append(f"frame {name} missing from image.plist")
            continue
        x, y, w, h = fr["x"], fr["y"], fr["w"], fr["h"]
        if (w / ppu, h / ppu) != (uw, uh):
            errors.append(f"{name}: {w / ppu}x{h / ppu} units, expected {uw}x{uh}")
        if x < 0 or y < 0 or x + w > img.width or y + h > img.height:
            errors.append(f"{name}: rect {x},{y},{w},{h} outside {img.size}")
        rects.append((name, x, y, w, h))
    # Frames must not touch: linear filtering would bleed one into another.
    p = sheet.PADDING
    for i, (a, ax, ay, aw, ah) in enumerate(rects):
        for b, bx, by, bw, bh in rects[i + 1:]:
            if ax < bx + bw + p and bx < ax + aw + p and ay < by + bh + p and by < ay + ah + p:
                errors.append(f"{a} and {b} closer than {p} px")
    extra = set(frames) - set(sheet.FRAMES)
    if extra:
        errors.append(f"unexpected frames: {sorted(extra)}")

    # Things drawn under the bar must show through it.
    if "menu_bar.png" in frames:
        f = frames["menu_bar.png"]
        bar = img.crop((f["x"], f["y"], f["x"] + f["w"], f["y"] + f["h"]))
        if bar.getchannel("A").getextrema()[1] >= 255:
            errors.append("menu_bar.png has opaque pixels")

    exp = res / "exp.png"
    if not exp.is_file():
        errors.append("exp.png missing")
    elif Image.open(exp).size != (32, 32):
        errors.append(f"exp.png is {Image.open(exp).size}, expected 32x32")

    app_icon = res / "icon.png"
    if not app_icon.is_file():
        errors.append("icon.png missing")
    elif Image.open(app_icon).size != (icon.SIZE, icon.SIZE):
        errors.append(f"icon.png is {Image.open(app_icon).size}, expected {icon.SIZE}x{icon.SIZE}")

    for target in fonts.FONTS:
        for path in (assets / "fonts" / target,
                     assets / "fonts" / (target.rsplit(".", 1)[0] + ".LICENSE.txt")):
            if not path.is_file() or path.stat().st_size == 0:
                errors.append(f"{path.name} missing or empty")
        try:
            # Same FreeType the game uses underneath: the file must load and have glyphs.
            face = ImageFont.truetype(str(assets / "fonts" / target), 24)
            if face.getbbox("Ag")[2] <= 0:
                errors.append(f"{target} renders nothing")
        except OSError as e:
            errors.append(f"{target} does not load: {e}")

    total = 0
    for name in sounds.SOUNDS:
        path = assets / "sounds" / name
        if not path.is_file():
            errors.append(f"{name} missing")
            continue
        total += path.stat().st_size
        peak, _ = sounds.decoded_peak_db(path)
        if peak > MAX_PEAK_DB:
            errors.append(f"{name}: peak {peak:.1f} dBFS above {MAX_PEAK_DB}")
    if total > 1024 * 1024:
        errors.append(f"sounds take {total} bytes, over 1 MB")
    return errors
