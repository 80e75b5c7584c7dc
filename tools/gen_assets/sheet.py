"""Sprite sheet: draws every frame, packs them into image.png, writes image.plist.

Frames are drawn in design units. Each is rendered at SUPER times the final
resolution and downsampled, which gives anti-aliased edges without any
hand-written coverage maths.
"""

import math
import plistlib

import pngfile

from PIL import Image, ImageChops, ImageDraw, ImageFilter

PIXELS_PER_UNIT = 4
SUPER = 4                      # supersampling factor
SPU = PIXELS_PER_UNIT * SUPER  # supersampled pixels per design unit
PADDING = 2                    # transparent pixels between frames


class Canvas:
    """RGBA drawing surface addressed in design units."""

    def __init__(self, w_units, h_units):
        self.w, self.h = w_units, h_units
        self.size = (round(w_units * SPU), round(h_units * SPU))
        self.img = Image.new("RGBA", self.size, (0, 0, 0, 0))

    def mask(self):
        return Image.new("L", self.size, 0)

    def paint(self, color, mask):
        """Composite a flat colour through a coverage mask (alpha of color is kept)."""
        r, g, b, a = color
        if a != 255:
            mask = mask.point(lambda v: v * a // 255)
        layer = Image.new("RGBA", self.size, (r, g, b, 0))
        layer.putalpha(mask)
        self.img = Image.alpha_composite(self.img, layer)

    def final(self):
        out = self.img.resize(
            (round(self.w * PIXELS_PER_UNIT), round(self.h * PIXELS_PER_UNIT)),
            Image.LANCZOS)
        return bleed_edges(out)


def u(v):
    """Design units to supersampled pixels."""
    return v * SPU


def box(x0, y0, x1, y1):
    # PIL boxes are inclusive of the last pixel, hence the -1.
    return (u(x0), u(y0), u(x1) - 1, u(y1) - 1)


def bleed_edges(img):
    """Give fully transparent pixels the colour of nearby visible ones.

    Linear filtering in the game blends a visible pixel with its transparent
    neighbours; if those were black, tinted edges would get a dark fringe.
    """
    premul = img.convert("RGBa").filter(ImageFilter.GaussianBlur(3))
    spread = premul.convert("RGBA")
    alpha = img.getchannel("A")
    visible = alpha.point(lambda a: 255 if a > 0 else 0)
    rgb = Image.composite(img, spread, visible).convert("RGB")
    out = rgb.convert("RGBA")
    out.putalpha(alpha)
    return out


def rounded_mask(c, x0, y0, x1, y1, radius):
    m = c.mask()
    ImageDraw.Draw(m).rounded_rectangle(box(x0, y0, x1, y1), radius=u(radius), fill=255)
    return m


def disc_mask(c, cx, cy, r):
    m = c.mask()
    ImageDraw.Draw(m).ellipse(box(cx - r, cy - r, cx + r, cy + r), fill=255)
    return m


def polygon_mask(c, points):
    m = c.mask()
    ImageDraw.Draw(m).polygon([(u(x), u(y)) for x, y in points], fill=255)
    return m


def cut(mask, hole):
    return ImageChops.subtract(mask, hole)


def dilate(mask, units):
    """Grow a mask by about `units` design units (for outlines)."""
    px = max(1, round(u(units)))
    # MaxFilter needs an odd size; apply a few passes to keep each one cheap.
    out = mask
    while px > 0:
        step = min(px, 7)
        out = out.filter(ImageFilter.MaxFilter(2 * step + 1))
        px -= step
    return out


WHITE = (255, 255, 255, 255)


# --- frames -----------------------------------------------------------------

def menu_bar():
    c = Canvas(320, 40)
    full = c.mask()
    ImageDraw.Draw(full).rectangle((0, 0, c.size[0] - 1, c.size[1] - 1), fill=255)
    # Light enough that the buttons and the score drawn under it keep their colours.
    c.paint((20, 24, 40, 40), full)
    edge = c.mask()
    d = ImageDraw.Draw(edge)
    d.rectangle(box(0, 0, 320, 1), fill=255)
    d.rectangle(box(0, 39, 320, 40), fill=255)
    # Replace (not blend over) the band under the lines so their alpha is exact.
    c.img.paste((17, 229, 226, 200), mask=edge)
    return c


def brick():
    c = Canvas(48, 48)
    c.paint(WHITE, rounded_mask(c, 0, 0, 48, 48, 4))
    return c


def circle():
    c = Canvas(48, 48)
    c.paint(WHITE, disc_mask(c, 24, 24, 24))
    return c


def ball():
    c = Canvas(16, 16)
    c.paint(WHITE, disc_mask(c, 8, 8, 8))
    return c


def bullet():
    c = Canvas(16, 16)
    c.paint(WHITE, disc_mask(c, 8, 8, 8))
    ring = cut(disc_mask(c, 8, 8, 6.2), disc_mask(c, 8, 8, 4.6))
    c.paint((190, 190, 196, 255), ring)
    return c


ICON = 34
PLATE_TOP = (128, 44, 150, 255)     # plum, lighter at the top like a key lit from above
PLATE_BOTTOM = (70, 20, 92, 255)
RIM = (226, 40, 206, 255)           # the magenta of the title menu's button outlines
GLYPH_SHADOW = (24, 6, 34, 170)


def vertical_gradient(c, top, bottom):
    """An RGBA image of the canvas size going from `top` to `bottom`."""
    column = Image.new("RGBA", (1, c.size[1]))
    for y in range(c.size[1]):
        t = y / max(1, c.size[1] - 1)
        column.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return column.resize(c.size)


def icon_canvas():
    """A raised button plate: magenta rim, plum face, a soft shine on its upper half."""
    c = Canvas(ICON, ICON)
    rim = rounded_mask(c, 1.0, 1.0, ICON - 1.0, ICON - 1.0, 8)
    face = rounded_mask(c, 2.6, 2.6, ICON - 2.6, ICON - 2.6, 6.6)
    c.paint(RIM, rim)
    shaded = vertical_gradient(c, PLATE_TOP, PLATE_BOTTOM)
    shaded.putalpha(face)
    c.img = Image.alpha_composite(c.img, shaded)
    shine = ImageChops.multiply(face, rounded_mask(c, 2.6, 2.6, ICON - 2.6, ICON / 2, 6.6))
    c.paint((255, 255, 255, 34), shine)
    return c


def paint_glyph(c, mask, color=WHITE):
    """White glyph on the plate, with a small shadow below it so it stands off the face."""
    shadow = ImageChops.offset(mask, 0, round(u(0.9))).filter(ImageFilter.GaussianBlur(u(0.5)))
    c.paint(GLYPH_SHADOW, shadow)
    c.paint(color, mask)


def menu_icon():
    c = icon_canvas()
    m = c.mask()
    d = ImageDraw.Draw(m)
    for cy in (10.5, 17, 23.5):
        d.rounded_rectangle(box(8.5, cy - 1.9, 25.5, cy + 1.9), radius=u(1.9), fill=255)
    paint_glyph(c, m)
    return c


def save_icon():
    c = icon_canvas()
    x0, y0, x1, y1 = 7, 7, 27, 27
    notch = 4.5
    body = polygon_mask(c, [(x0, y0), (x1 - notch, y0), (x1, y0 + notch), (x1, y1), (x0, y1)])
    # Round the body's sharp corners a little.
    body = body.filter(ImageFilter.GaussianBlur(u(0.5))).point(lambda v: 255 if v > 127 else 0)
    shutter = rounded_mask(c, 11, y0 - 1, 21.5, 14, 1)
    label = rounded_mask(c, 10, 17.5, 24, 27 - 2.2, 1.2)
    glyph = cut(cut(body, shutter), label)
    tab = rounded_mask(c, 17.2, 8.8, 19.8, 12.4, 0.6)  # the shutter's window
    glyph = ImageChops.lighter(glyph, tab)
    paint_glyph(c, glyph)
    return c


def retry_icon():
    c = icon_canvas()
    cx, cy, r, w = 17, 17.6, 8.2, 3.4
    m = c.mask()
    d = ImageDraw.Draw(m)
    ro = r + w / 2
    # Clockwise arc from the right, round the bottom and left, up to the top.
    start, end = -30, 270
    d.arc(box(cx - ro, cy - ro, cx + ro, cy + ro), start, end, fill=255, width=round(u(w)))
    # Round off the tail end.
    tx = cx + r * math.cos(math.radians(start))
    ty = cy + r * math.sin(math.radians(start))
    d.ellipse(box(tx - w / 2, ty - w / 2, tx + w / 2, ty + w / 2), fill=255)
    # Arrow head at the top, pointing along the direction of travel (right).
    px, py = cx, cy - r
    head = [(px - 0.5, py - 5.2), (px + 6.2, py), (px - 0.5, py + 5.2)]
    m = ImageChops.lighter(m, polygon_mask(c, head))
    paint_glyph(c, m)
    return c


def destroy_icon():
    c = icon_canvas()
    cx, cy = 17, 17
    points = []
    spikes = 10
    for i in range(spikes * 2):
        a = math.pi * i / spikes - math.pi / 2
        if i % 2 == 0:
            rad = 13.2 if (i // 2) % 2 == 0 else 10.4
        else:
            rad = 5.6
        points.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    burst = polygon_mask(c, points)
    paint_glyph(c, burst)
    # A warm core so the burst reads as a blast even before tinting.
    c.paint((255, 214, 120, 255), disc_mask(c, cx, cy, 3.4))
    return c


def skip_icon():
    c = icon_canvas()
    m = c.mask()
    for x in (6.5, 16.5):
        tri = polygon_mask(c, [(x, 9.5), (x + 11, 17), (x, 24.5)])
        m = ImageChops.lighter(m, tri)
    # Soften the triangle tips.
    m = m.filter(ImageFilter.GaussianBlur(u(0.35))).point(lambda v: 255 if v > 110 else 0)
    paint_glyph(c, m)
    return c


def rotated_rounded_mask(c, cx, cy, length, thick, angle_deg):
    """Rounded bar of given length/thickness centred on (cx, cy), rotated."""
    m = c.mask()
    ImageDraw.Draw(m).rounded_rectangle(
        box(cx - length / 2, cy - thick / 2, cx + length / 2, cy + thick / 2),
        radius=u(thick / 2), fill=255)
    return m.rotate(angle_deg, resample=Image.BICUBIC, center=(u(cx), u(cy)))


def hand():
    """Pointing hand, index finger up. Each part gets its own outline, painted
    back to front, so the overlaps leave the creases between fingers."""
    c = Canvas(40, 48)
    ink = (28, 30, 44, 255)
    line = 1.5

    palm = rounded_mask(c, 9.0, 26.0, 38.4, 46.4, 8.0)
    # Folded fingers, fronts curled over the top of the palm.
    knuckles = [
        rounded_mask(c, 32.4, 21.6, 38.4, 32.6, 3.0),
        rounded_mask(c, 28.0, 19.4, 34.2, 32.2, 3.1),
        rounded_mask(c, 23.4, 17.6, 29.6, 31.8, 3.1),
    ]
    thumb = rotated_rounded_mask(c, 11.4, 32.0, 15.0, 7.4, -48)
    index = rounded_mask(c, 14.6, 1.6, 24.0, 38.0, 4.7)

    for part in [palm] + knuckles:
        c.paint(ink, dilate(part, line))
        c.paint(WHITE, part)
    # The index finger grows out of the palm: no crease where they overlap.
    c.paint(ink, cut(dilate(index, line), palm))
    c.paint(WHITE, index)
    c.paint(ink, dilate(thumb, line))
    c.paint(WHITE, thumb)
    return c


FRAMES = {
    "menu_bar.png": (menu_bar, (320, 40)),
    "brick.png": (brick, (48, 48)),
    "circle.png": (circle, (48, 48)),
    "ball.png": (ball, (16, 16)),
    "bullet.png": (bullet, (16, 16)),
    "menu.png": (menu_icon, (34, 34)),
    "save.png": (save_icon, (34, 34)),
    "retry.png": (retry_icon, (34, 34)),
    "destroy.png": (destroy_icon, (34, 34)),
    "skip.png": (skip_icon, (34, 34)),
    "hand.png": (hand, (40, 48)),
}


# --- packing ----------------------------------------------------------------

def pack(sizes, max_width):
    """Shelf packing, largest side first; returns name -> (x, y) and the sheet size."""
    order = sorted(sizes, key=lambda n: (-max(sizes[n]), -sizes[n][1], n))
    x = y = PADDING
    shelf_h = 0
    pos = {}
    width = 0
    for name in order:
        w, h = sizes[name]
        if x + w + PADDING > max_width and x > PADDING:
            x = PADDING
            y += shelf_h + PADDING
            shelf_h = 0
        pos[name] = (x, y)
        x += w + PADDING
        width = max(width, x)
        shelf_h = max(shelf_h, h)
    return pos, (width, y + shelf_h + PADDING)


def build(res_dir):
    images = {}
    for name, (draw, _) in FRAMES.items():
        images[name] = draw().final()
    sizes = {n: im.size for n, im in images.items()}
    max_width = max(w for w, _ in sizes.values()) + 2 * PADDING
    pos, sheet_size = pack(sizes, max_width)

    sheet = Image.new("RGBA", sheet_size, (0, 0, 0, 0))
    frames = {}
    for name, im in images.items():
        x, y = pos[name]
        sheet.paste(im, (x, y))
        frames[name] = {"x": x, "y": y, "w": im.size[0], "h": im.size[1]}

    pngfile.write_rgba(res_dir / "image.png", sheet.size[0], sheet.size[1], sheet.tobytes())
    plist = {
        "texture": "image.png",
        "pixelsPerUnit": float(PIXELS_PER_UNIT),
        "frames": frames,
    }
    data = plistlib.dumps(plist, fmt=plistlib.FMT_XML, sort_keys=True)
    # Our reader needs no DTD reference; leave it out.
    data = b"".join(line for line in data.splitlines(keepends=True)
                    if not line.startswith(b"<!DOCTYPE"))
    (res_dir / "image.plist").write_bytes(data)


def particle(res_dir):
    """Soft round white dot: alpha falls off smoothly to zero at the rim."""
    n = 32
    img = Image.new("RGBA", (n, n), (255, 255, 255, 0))
    px = img.load()
    half = n / 2
    for y in range(n):
        for x in range(n):
            d = math.hypot(x + 0.5 - half, y + 0.5 - half) / half
            t = max(0.0, 1.0 - d * d)
            px[x, y] = (255, 255, 255, round(255 * t * t))
    img.save(res_dir / "exp.png", optimize=True)
