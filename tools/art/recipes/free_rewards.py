# The free rewards' pictures, 96 x 96: the tutorial video's button (a mortarboard over a play mark).
from art import *

ICON = 96


@symbol("UI/Icon_Tutorial", ICON)
def icon_tutorial(s):
    # The screen with its play mark, the learner's cap tilted on its corner.
    s.path(rrect_d(12, 34, 64, 48, RADIUS_S), fill=white_face(s))
    s.path(rounded_polygon_d([(36, 46), (56, 58), (36, 70)], 3), fill=P.danger)
    solid(s, "M54,22 L84,12 L94,24 L64,34 Z", P.primary)
    s.path("M62,30 L64,42 C70,44 80,40 86,34 L84,24", fill=P.primaryDark)
    s.path("M88,20 L90,38", stroke=P.primaryDark, width=3)
    s.path(circle_d(90, 40, 3), fill=P.primaryDark)
