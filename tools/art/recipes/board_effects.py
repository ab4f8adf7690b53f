# The board's effects, white so that the particle systems tint them: the glow under a hint
# line, the tracer's head, smoke and sparks, the win confetti, and the glow around the board on
# the own turn.
from art import *

WORLD = 128


def soft_disc(s, size, core=1.0, edge=0.0, core_radius=0.0):
    c = size / 2
    s.add(f'<circle cx="{c}" cy="{c}" r="{c}" fill="{s.radial([(0, "#FFFFFF", core), (core_radius, "#FFFFFF", core), (1, "#FFFFFF", edge)])}"/>')


@sprite("Board/Hint_Glow", 128, 128, pixels_per_unit=WORLD)
def hint_glow(s):
    soft_disc(s, 128, 0.9, 0.0, 0.15)


@sprite("Board/Tracer_Head", 64, 64, pixels_per_unit=WORLD)
def tracer_head(s):
    soft_disc(s, 64, 0.85, 0.0, 0.1)
    s.path(circle_d(32, 32, 9), fill="#FFFFFF")
    s.path(polygon_d([(32, 6), (35, 29), (58, 32), (35, 35), (32, 58), (29, 35), (6, 32), (29, 29)]),
           fill="#FFFFFF", opacity=0.8)


@sprite("Board/Tracer_Smoke", 64, 64, pixels_per_unit=WORLD)
def tracer_smoke(s):
    s.group(lambda: [s.path(circle_d(x, y, r), fill="#FFFFFF", opacity=o)
                     for x, y, r, o in ((32, 34, 20, 0.6), (24, 28, 12, 0.5), (40, 26, 11, 0.45))],
            filter=s.blur_filter(4))


@sprite("Board/Tracer_Spark", 32, 32, pixels_per_unit=WORLD)
def tracer_spark(s):
    soft_disc(s, 32, 0.6, 0.0, 0.1)
    s.path(rounded_polygon_d(star_points(16, 16, 15, 4, n=4, rotation=-90), 1.5), fill="#FFFFFF")


@sprite("Board/Win_Confetti", 32, 32, pixels_per_unit=WORLD)
def win_confetti(s):
    s.path(rounded_polygon_d(star_points(16, 15, 13, 6), 1.5), fill=shaded(s, P.primary, 0.35, 0.2),
           stroke=darken(P.primary, 0.45), width=2)


@sprite("Board/Board_Glow", 160, 160, border=[64, 64, 64, 64], pixels_per_unit=WORLD)
def board_glow(s):
    # A soft white rim that the board's own-turn glow tints and pulses.
    s.path(rrect_d(24, 24, 112, 112, RADIUS_L), stroke="#FFFFFF", width=14, opacity=0.9,
           extra=f'filter="{s.blur_filter(9)}"')
    s.path(rrect_d(24, 24, 112, 112, RADIUS_L), stroke="#FFFFFF", width=4, opacity=0.8)
