# The progression path: a level's marker (a lit disc the level number is drawn on) and the lock
# over it until the level is reached, the dot between the path's stops, the plate under an item
# (locked and reached), and the home button's two faces (the path's flag, and the flag with a
# chest waiting).
from art import *

MARKER = 160
DOT = 40


@sprite("Progression/Marker", MARKER, MARKER)
def marker(s):
    c = MARKER / 2
    orb(s, c, c - 4, c - 14, P.secondary, P.secondaryDark)
    s.path(circle_d(c, c - 4, c - 34), stroke=lighten(P.secondary, 0.35), width=STROKE, opacity=0.7)


@sprite("Progression/Marker_Locked", MARKER, MARKER)
def marker_locked(s):
    # Laid over the marker: a dark veil and a padlock at its foot, the number still readable.
    c = MARKER / 2
    s.path(circle_d(c, c - 4, c - 14), fill=P.navyDeep, opacity=0.62)
    body = rrect_d(c + 22, c + 22, 44, 38, 9)
    s.path(f"M{c + 32},{c + 24} V{c + 12} A12,12 0 0 1 {c + 56},{c + 12} V{c + 24}", stroke=P.textMuted, width=7)
    solid(s, body, P.disabled)
    s.path(circle_d(c + 44, c + 38, 5), fill=P.navyDeep)


@sprite("Progression/Dot", DOT, DOT)
def dot(s):
    c = DOT / 2
    orb(s, c, c - 2, 12, P.primary, P.primaryDark)


def plate(key, top, bottom, stroke):
    @sprite(key, 200, 200, border=[60, 60, 60, 60])
    def draw(s):
        card(s, PAD, PAD, 200 - 2 * PAD, 200 - PAD - PAD_BOTTOM, RADIUS_L, top=top, bottom=bottom, stroke=stroke)


plate("Progression/Item_Locked", P.navyRaised, P.navyCard, P.navyStroke)
plate("Progression/Item_Unlocked", lighten(P.secondary, 0.1), P.secondaryDark, lighten(P.secondary, 0.35))


def flag(s, c, r):
    """The path's flag on its pole, white, in a round face of radius r."""
    pole = f"M{c - r * 0.32:.1f},{c + r * 0.55:.1f} V{c - r * 0.55:.1f}"
    cloth = (f"M{c - r * 0.28:.1f},{c - r * 0.55:.1f} C{c:.1f},{c - r * 0.72:.1f} {c + r * 0.12:.1f},{c - r * 0.38:.1f} "
             f"{c + r * 0.48:.1f},{c - r * 0.5:.1f} V{c - r * 0.02:.1f} C{c + r * 0.12:.1f},{c + r * 0.1:.1f} "
             f"{c:.1f},{c - r * 0.2:.1f} {c - r * 0.28:.1f},{c - r * 0.04:.1f} Z")
    white_symbol(s, pole, width=r * 0.12)
    white_symbol(s, cloth)


@sprite("Progression/Button_Default", 160, 160)
def button_default(s):
    orb(s, 80, 76, 66, P.secondary, P.secondaryDark)
    flag(s, 80, 62)


@sprite("Progression/Button_Ready", 160, 160)
def button_ready(s):
    s.path(circle_d(80, 76, 76), fill=s.radial([(0, P.primary, 0.7), (1, P.primary, 0.0)]))
    orb(s, 80, 76, 66, P.primary, P.primaryDark)
    flag(s, 80, 62)
    # The waiting chest's sparkle at the top corner.
    s.path(rounded_polygon_d(star_points(128, 30, 22, 9, n=4), 2), fill="#FFFFFF", stroke=P.primaryDark, width=3)
