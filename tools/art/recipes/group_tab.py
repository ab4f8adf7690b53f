# The group tab's pictures: the search button's two faces (a term typed, none yet), the members
# symbol of a group row, and the level lock's emblem.
from art import *

SEARCH = 132
MAGNIFIER = "M60,58 m-20,0 a20,20 0 1 0 40,0 a20,20 0 1 0 -40,0 M75,73 L92,90"


def search_face(s, base, dark):
    raised(s, PAD, PAD, SEARCH - 2 * PAD, SEARCH - PAD - PAD_BOTTOM, RADIUS_M, base, dark)
    white_symbol(s, MAGNIFIER, width=12)


@sprite("Groups/SearchButton", SEARCH, SEARCH)
def search_button(s):
    search_face(s, P.primary, P.primaryDark)


@sprite("Groups/SearchButtonIdle", SEARCH, SEARCH)
def search_button_idle(s):
    search_face(s, P.navyRaised, darken(P.navyRaised, 0.35))


@sprite("Groups/Icon_Members", 96, 96)
def icon_members(s):
    white_symbol(s, circle_d(62, 32, 12) + " M40,76 C40,58 51,52 62,52 C73,52 84,58 84,76 Z")
    white_symbol(s, circle_d(36, 36, 14) + " M10,80 C10,60 22,54 36,54 C50,54 62,60 62,80 Z")


@sprite("Groups/LevelLock", 320, 320)
def level_lock(s):
    # A shield in the navy look with the seat colours' band, and a lock orb at its foot.
    shield = rounded_polygon_d([(160, 20), (280, 64), (266, 190), (160, 292), (54, 190), (40, 64)], 26)
    soft_shadow(s, shield, dy=6, blur=5)
    s.path(shield, fill=s.linear([(0, P.navyRaised), (1, P.navyDeep)]), stroke=P.navyStroke, width=STROKE)
    inner = rounded_polygon_d([(160, 48), (252, 82), (242, 180), (160, 260), (78, 180), (68, 82)], 20)
    s.path(inner, fill="none", stroke=P.primary, width=8)
    for i, name in enumerate(SEATS):
        s.path(circle_d(112 + i * 32, 120, 13), fill=seat(name), stroke=seat_dark(name), width=3)
    orb(s, 160, 206, 52, P.primary, P.primaryDark)
    def lock():
        s.path("M140,206 V192 A20,20 0 0 1 180,192 V206", stroke=white_face(s), width=11)
        body = rrect_d(128, 202, 64, 44, RADIUS_S)
        hole = circle_d(160, 218, 7) + " " + rrect_d(156, 218, 8, 16, 4)
        s.path(body + " " + hole, fill=white_face(s), extra='fill-rule="evenodd"')
    glyph(s, lock)
