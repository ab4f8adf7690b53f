# The board's own pieces, placed in the world at 128 picture pixels to the world unit (the
# distance between two dots), the same scale as the line and badge skins: gray lines of a
# seat's older moves, the shine over the newest line, the drag's arrow lines, box fills.
from art import *

WORLD = 128
LINE_LENGTH, LINE_WIDTH = 128, 28


def rounded_bar(s, w, h, base, dark, highlight=0.45):
    """A line as a lit rounded bar, lit from above (or from the left when it stands upright)."""
    r = min(w, h) / 2
    horizontal = w > h
    s.path(rrect_d(0, 0, w, h, r), fill=s.linear([(0, lighten(base, 0.25)), (0.55, base), (1, dark)],
                                                 x2=0 if horizontal else 1, y2=1 if horizontal else 0))
    if horizontal:
        shine(s, rrect_d(4, 3, w - 8, h * 0.42, r * 0.6), highlight)
    else:
        s.path(rrect_d(3, 4, w * 0.42, h - 8, r * 0.6),
               fill=s.linear([(0, "#FFFFFF", highlight), (1, "#FFFFFF", 0.0)], x2=1, y2=0))
    s.path(rrect_d(1, 1, w - 2, h - 2, r - 1), stroke=darken(dark, 0.35), width=2)


GRAY_DARK = darken(P.seatGray, 0.35)
sprite("Board/Line_Gray_Horizontal", LINE_LENGTH, LINE_WIDTH, pixels_per_unit=WORLD)(
    lambda s: rounded_bar(s, LINE_LENGTH, LINE_WIDTH, P.seatGray, GRAY_DARK, 0.3))
sprite("Board/Line_Gray_Vertical", LINE_WIDTH, LINE_LENGTH, pixels_per_unit=WORLD)(
    lambda s: rounded_bar(s, LINE_WIDTH, LINE_LENGTH, P.seatGray, GRAY_DARK, 0.3))


def line_shine(s, w, h):
    """Drawn over the newest line: a bright core and a glint slanting across it."""
    r = min(w, h) / 2
    horizontal = w > h
    bar = rrect_d(0, 0, w, h, r)
    clip = s.clip(bar)
    s.path(rrect_d(2, 2, w - 4, h - 4, r - 2), stroke="#FFFFFF", width=3, opacity=0.6)
    core = (rrect_d(10, h * 0.3, w - 20, h * 0.4, h * 0.2) if horizontal
            else rrect_d(w * 0.3, 10, w * 0.4, h - 20, w * 0.2))
    s.path(core, fill="#FFFFFF", opacity=0.25, extra=f'filter="{s.blur_filter(2)}"')

    def glints():
        length = max(w, h)
        for at, width, strength in ((0.3, 10, 0.6), (0.46, 4, 0.45)):
            c = at * length
            if horizontal:   # slanting down to the left
                d = polygon_d([(c - width, -4), (c + width, -4), (c + width - h, h + 4), (c - width - h, h + 4)])
            else:            # slanting up to the right
                d = polygon_d([(-4, c - width), (w + 4, c - width - w), (w + 4, c + width - w), (-4, c + width)])
            s.path(d, fill="#FFFFFF", opacity=strength)
    s.group(glints, clip=clip)


sprite("Board/Line_Shine_Horizontal", LINE_LENGTH, LINE_WIDTH, pixels_per_unit=WORLD)(
    lambda s: line_shine(s, LINE_LENGTH, LINE_WIDTH))
sprite("Board/Line_Shine_Vertical", LINE_WIDTH, LINE_LENGTH, pixels_per_unit=WORLD)(
    lambda s: line_shine(s, LINE_WIDTH, LINE_LENGTH))


def arrow_line(s, base, dark):
    """The drag line, stretched from the start dot to the finger: a seat bar with chevrons."""
    w, h = 128, 32
    rounded_bar(s, w, h, base, dark, 0.4)
    for x in (30, 64, 98):
        s.path(f"M{x - 8},{h * 0.28:.1f} L{x + 6},{h / 2:.1f} L{x - 8},{h * 0.72:.1f}",
               stroke="#FFFFFF", width=5, opacity=0.85)


def box_fill(s, base, dark):
    """A captured box: a soft seat-coloured tile inside the four lines, lit from above."""
    size, margin = 128, 16
    inner = size - 2 * margin
    d = rrect_d(margin, margin, inner, inner, RADIUS_S)
    s.path(d, fill=s.linear([(0, lighten(base, 0.2), 0.78), (1, dark, 0.78)]))
    clip = s.clip(d)
    s.group(lambda: s.path(rrect_d(margin - 2, margin - 2, inner + 4, inner * 0.5, RADIUS_S),
                           fill=s.linear([(0, "#FFFFFF", 0.28), (1, "#FFFFFF", 0.0)])), clip=clip)
    s.path(rrect_d(margin + 2, margin + 2, inner - 4, inner - 4, RADIUS_S - 2), stroke=lighten(base, 0.35),
           width=3, opacity=0.55)


for _name in SEATS:
    sprite(f"Board/Arrow_{_name}", 128, 32, pixels_per_unit=WORLD)(
        lambda s, n=_name: arrow_line(s, seat(n), seat_dark(n)))
    sprite(f"Board/Box_{_name}", 128, 128, pixels_per_unit=WORLD)(
        lambda s, n=_name: box_fill(s, seat(n), seat_dark(n)))
