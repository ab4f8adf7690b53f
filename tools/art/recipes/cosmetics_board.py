# The default board skin, line skin and box badges, as the cosmetic data names them. These are
# placed in the world: 128 picture pixels to the world unit, the distance between two dots.
from art import *

WORLD = 128
LINE_LENGTH, LINE_WIDTH = 128, 28


def _line(s, w, h, base, dark):
    r = min(w, h) / 2
    horizontal = w > h
    d = rrect_d(0, 0, w, h, r)
    s.path(d, fill=s.linear([(0, lighten(base, 0.3)), (0.55, base), (1, dark)],
                            x2=0 if horizontal else 1, y2=1 if horizontal else 0))
    # The highlight runs along the side facing the light: the top, or the left of a vertical line.
    if horizontal:
        shine(s, rrect_d(4, 3, w - 8, h * 0.42, r * 0.6), 0.55)
    else:
        s.path(rrect_d(3, 4, w * 0.42, h - 8, r * 0.6), fill=s.linear([(0, "#FFFFFF", 0.55), (1, "#FFFFFF", 0.0)], x2=1, y2=0))
    s.path(rrect_d(1, 1, w - 2, h - 2, r - 1), stroke=darken(dark, 0.35), width=2)


for _name in SEATS:
    sprite(f"Cosmetics/Line_Default_Horizontal_{_name}", LINE_LENGTH, LINE_WIDTH, pixels_per_unit=WORLD)(
        lambda s, n=_name: _line(s, LINE_LENGTH, LINE_WIDTH, seat(n), seat_dark(n)))
    sprite(f"Cosmetics/Line_Default_Vertical_{_name}", LINE_WIDTH, LINE_LENGTH, pixels_per_unit=WORLD)(
        lambda s, n=_name: _line(s, LINE_WIDTH, LINE_LENGTH, seat(n), seat_dark(n)))


def badge(s, size, base, dark):
    """A round seat-coloured medal with a white star, set on a captured box."""
    c = size / 2
    r = c - PAD
    orb(s, c, c - 2, r, base, dark)
    glyph(s, lambda: s.path(rounded_polygon_d(star_points(c, c, r * 0.58, r * 0.27), r * 0.06), fill=white_face(s)),
          dy=2, blur=1.5)


for _name in SEATS:
    sprite(f"Cosmetics/Badge_Default_{_name}", 96, 96, pixels_per_unit=WORLD)(
        lambda s, n=_name: badge(s, 96, seat(n), seat_dark(n)))


@sprite("Cosmetics/Board_Default_Dot", 48, 48, pixels_per_unit=WORLD)
def board_dot(s):
    soft_shadow(s, circle_d(24, 23, 16), dy=3, blur=2)
    s.path(circle_d(24, 23, 16), fill=s.radial([(0, "#FFFFFF"), (0.7, "#E4EAFF"), (1, "#AEB8E0")], cy=0.35, r=0.7))
    s.path(circle_d(24, 23, 16 - 1), stroke=P.navyStroke, width=2)
    s.path("M15,19 A10,7 0 0 1 33,19 A10,4 0 0 0 15,19 Z", fill="#FFFFFF", opacity=0.9)


@sprite("Cosmetics/Board_Default_Board", 256, 256, border=[80, 88, 80, 80], pixels_per_unit=WORLD)
def board_board(s):
    # The table the dots stand on: a raised navy card with a sunken playing field.
    card(s, PAD, PAD, 256 - 2 * PAD, 256 - PAD - PAD_BOTTOM, RADIUS_L, shine=0.18)
    inset(s, 28, 28, 200, 186, RADIUS_M, fill=P.navy)


@sprite("Cosmetics/Board_Default_Background", 1080, 1920)
def board_background(s):
    w, h = 1080, 1920
    s.add(f'<rect width="{w}" height="{h}" fill="{s.linear([(0, P.navyCard), (0.5, P.navy), (1, P.navyDeep)])}"/>')
    # Soft diagonal bands and a pool of light where the board stands, darker towards the edges.
    s.defs.append('<pattern id="bands" width="240" height="240" patternUnits="userSpaceOnUse" '
                  'patternTransform="rotate(-30)"><rect width="120" height="240" fill="#FFFFFF"/></pattern>')
    s.add(f'<rect width="{w}" height="{h}" fill="url(#bands)" opacity="0.018"/>')
    s.add(f'<ellipse cx="540" cy="900" rx="760" ry="760" fill="{s.radial([(0, P.navyStroke, 0.35), (1, P.navyStroke, 0.0)])}"/>')
    s.add(f'<rect width="{w}" height="{h}" fill="{s.radial([(0, "#000000", 0.0), (0.65, "#000000", 0.0), (1, "#000000", 0.4)], r=0.75)}"/>')
