"""The application icon: a dark tile with bricks at the top, a ball
and the dotted aim guide rising from the ground line, in the game's colours.

Drawn with the sprite sheet's canvas, in units of 4 pixels: 64 units make the
256-pixel icon the desktop menus and the window use."""

from PIL import Image, ImageChops, ImageDraw

from sheet import Canvas, box, disc_mask, rounded_mask, vertical_gradient

UNITS = 64
SIZE = UNITS * 4

NAVY_TOP = (34, 40, 82, 255)
NAVY_BOTTOM = (10, 12, 26, 255)
CYAN = (17, 229, 226, 255)
RED = (236, 28, 36, 255)
MAGENTA = (210, 12, 187, 255)
WHITE = (255, 255, 255, 255)


def brick(c, x, y, side, color):
    """A solid brick with a lighter upper edge, so it reads as a block even at 16 pixels."""
    c.paint(color, rounded_mask(c, x, y, x + side, y + side, 2.2))
    c.paint((255, 255, 255, 60), rounded_mask(c, x + 1.4, y + 1.2, x + side - 1.4, y + 3.4, 1.1))


def draw():
    c = Canvas(UNITS, UNITS)
    tile = rounded_mask(c, 2, 2, UNITS - 2, UNITS - 2, 12)
    face = vertical_gradient(c, NAVY_TOP, NAVY_BOTTOM)
    face.putalpha(tile)
    c.img = Image.alpha_composite(c.img, face)

    for i, color in enumerate((RED, MAGENTA, RED)):
        brick(c, 9 + i * 16.5, 10, 13, color)
    brick(c, 9 + 2 * 16.5, 24.5, 13, MAGENTA)

    # The ground line, the resting ball on it, and the guide up to the ball in flight.
    ground = c.mask()
    ImageDraw.Draw(ground).rectangle(box(8, 50.6, UNITS - 8, 51.8), fill=255)
    c.paint(CYAN, ground)
    start, end = (24, 47), (42, 31)
    dots = c.mask()
    for k in range(1, 5):
        t = k / 5
        x, y = start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t
        dots = ImageChops.lighter(dots, disc_mask(c, x, y, 1.1))
    c.paint(WHITE, dots)
    c.paint(WHITE, disc_mask(c, start[0], start[1], 3.2))
    c.paint(WHITE, disc_mask(c, end[0], end[1], 3.6))
    return c.final()


def build(res_dir):
    draw().save(res_dir / "icon.png", optimize=True)
