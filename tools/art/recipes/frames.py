# Avatar frames: rings drawn at the avatar's size and centre (256 x 256), open in the middle so
# the avatar shows through; ornaments in the shared colours.
from art import *

SIZE = 256
C = SIZE / 2
INNER = 108    # inside the avatar's backdrop (radius 116), so no gap shows between them
OUTER = 124


def ring(s, base, dark, inner=INNER, outer=OUTER):
    d = circle_d(C, C, outer) + " " + circle_d(C, C, inner)
    soft_shadow(s, d, rule="evenodd")
    s.path(d, fill=s.linear([(0, lighten(base, 0.4)), (0.5, base), (1, dark)]), extra='fill-rule="evenodd"')
    # A bevel: light along the top of the outer edge, shade along the top of the inner edge.
    s.path(circle_d(C, C, outer - STROKE), stroke=s.linear([(0, "#FFFFFF", 0.6), (0.5, "#FFFFFF", 0.0)]), width=3)
    s.path(circle_d(C, C, inner + STROKE / 2), stroke=s.linear([(0, "#000000", 0.35), (0.6, "#000000", 0.0)]), width=3)
    s.path(circle_d(C, C, outer - STROKE / 2), stroke=darken(dark, 0.35))
    s.path(circle_d(C, C, inner + STROKE / 2), stroke=darken(dark, 0.35))


def around(n, radius=(INNER + OUTER) / 2, start=-90):
    """n points evenly round the ring, the first at the top."""
    return [(C + radius * math.cos(math.radians(start + i * 360 / n)),
             C + radius * math.sin(math.radians(start + i * 360 / n))) for i in range(n)]


def studs(s, n, base, dark, r=7):
    for x, y in around(n):
        orb(s, x, y, r, base, dark, stroke=False)


def stars(s, n, base, r=14, start=-90):
    for x, y in around(n, start=start):
        d = rounded_polygon_d(star_points(x, y, r, r * 0.48), 2)
        solid(s, d, base)


def gems(s, n, r=12, start=-90):
    for x, y in around(n, start=start):
        gem(s, x, y, r)


def crown(s, base, dark):
    pts = [(C - 44, 40), (C - 50, 4), (C - 22, 22), (C, -2), (C + 22, 22), (C + 50, 4), (C + 44, 40)]
    pts = [(x, y + 6) for x, y in pts]
    d = rounded_polygon_d(pts, 5)
    soft_shadow(s, d)
    solid(s, d, base)
    for x, y in ((C - 50, 10), (C, 4), (C + 50, 10)):
        orb(s, x, y + 2, 6, P.danger, P.dangerDark, stroke=False)


def laurel(s, colour):
    for side in (-1, 1):
        for i in range(6):
            a = math.radians(90 + side * (30 + i * 22))
            x, y = C + 112 * math.cos(a), C + 112 * math.sin(a)
            rot = math.degrees(a) + (90 if side > 0 else -90) + side * 30
            s.path(f"M{x - 13:.1f},{y:.1f} Q{x:.1f},{y - 8:.1f} {x + 13:.1f},{y:.1f} Q{x:.1f},{y + 8:.1f} {x - 13:.1f},{y:.1f} Z",
                   fill=shaded(s, colour), stroke=darken(colour, 0.5), width=2,
                   extra=f'transform="rotate({rot:.1f} {x:.1f} {y:.1f})"')


def ribbon(s, base, dark):
    y = 214
    for side in (-1, 1):
        tail = [(C + side * 40, y - 6), (C + side * 86, y - 2), (C + side * 74, y + 16), (C + side * 86, y + 34),
                (C + side * 40, y + 30)]
        s.path(rounded_polygon_d(tail, 4), fill=shaded(s, dark), stroke=darken(dark, 0.4))
    band = rrect_d(C - 56, y - 14, 112, 36, RADIUS_S)
    soft_shadow(s, band)
    solid(s, band, base)
    shine(s, rrect_d(C - 50, y - 10, 100, 14, 7), 0.4)


GOLD, GOLD_DARK = P.primary, P.primaryDark
SILVER, SILVER_DARK = "#E4EAFF", P.seatGray


def frame(key):
    return sprite(key, SIZE, SIZE)


@frame("Cosmetics/Frame_Default")
def frame_default(s):
    ring(s, P.navyRaised, P.navyCard)


@frame("Frames/Frame_01")
def frame_01(s):
    ring(s, SILVER, SILVER_DARK)


# Frames 02 to 05: a ring in each seat colour with white studs.
for _number, _name in enumerate(SEATS, start=2):
    frame(f"Frames/Frame_{_number:02d}")(lambda s, n=_name: (ring(s, seat(n), seat_dark(n)),
                                                            studs(s, 8, "#FFFFFF", SILVER_DARK, r=6)))


@frame("Frames/Frame_06")
def frame_06(s):
    ring(s, GOLD, GOLD_DARK)
    stars(s, 5, "#FFFFFF")


@frame("Frames/Frame_07")
def frame_07(s):
    ring(s, P.gem, darken(P.gem, 0.35))
    gems(s, 4, start=-45)


@frame("Frames/Frame_08")
def frame_08(s):
    # Four quarters, one per seat: the game's own colours round the player.
    d_outer, d_inner = OUTER, INNER
    soft_shadow(s, circle_d(C, C, d_outer) + " " + circle_d(C, C, d_inner), rule="evenodd")
    for i, name in enumerate(("Red", "Blue", "Green", "Yellow")):
        a0, a1 = math.radians(-90 + i * 90), math.radians(-90 + (i + 1) * 90)
        p = lambda r, a: (C + r * math.cos(a), C + r * math.sin(a))
        (x0, y0), (x1, y1), (x2, y2), (x3, y3) = p(d_outer, a0), p(d_outer, a1), p(d_inner, a1), p(d_inner, a0)
        d = (f"M{x0:.2f},{y0:.2f} A{d_outer},{d_outer} 0 0 1 {x1:.2f},{y1:.2f} L{x2:.2f},{y2:.2f} "
             f"A{d_inner},{d_inner} 0 0 0 {x3:.2f},{y3:.2f} Z")
        s.path(d, fill=shaded(s, seat(name)), stroke=darken(seat_dark(name), 0.35))
    s.path(circle_d(C, C, OUTER - STROKE), stroke=s.linear([(0, "#FFFFFF", 0.6), (0.5, "#FFFFFF", 0.0)]), width=3)
    studs(s, 4, "#FFFFFF", SILVER_DARK, r=7)


@frame("Frames/Frame_09")
def frame_09(s):
    ring(s, GOLD, GOLD_DARK, inner=100, outer=112)
    laurel(s, P.seatGreen)


@frame("Frames/Frame_10")
def frame_10(s):
    ring(s, P.seatBlue, P.secondaryDark)
    ribbon(s, P.seatRed, P.dangerDark)


@frame("Frames/Frame_11")
def frame_11(s):
    ring(s, GOLD, GOLD_DARK)
    gems(s, 6, r=10)


@frame("Frames/Frame_12")
def frame_12(s):
    ring(s, GOLD, GOLD_DARK)
    studs(s, 12, P.seatRed, P.dangerDark, r=5)
    crown(s, GOLD, GOLD_DARK)
