# Icons: white symbols (tintable, over Button_Icon or anywhere) and a few coloured ones, 96 x 96;
# the bottom bar's tab icons, coloured, 128 x 128.
from art import *

ICON = 96


# Stroked white symbols: key, path, stroke width. Back points right: back, in a right-to-left
# interface.
STROKED = [
    ("UI/Icon_Close", "M28,28 L68,68 M68,28 L28,68", 14),
    ("UI/Icon_Back", "M24,47 H66 M48,27 L70,47 L48,67", 13),
    ("UI/Icon_Plus", "M48,22 V70 M24,46 H72", 14),
    ("UI/Icon_Check", "M24,48 L41,65 L72,30", 14),
    ("UI/Icon_Search", "M42,42 m-18,0 a18,18 0 1 0 36,0 a18,18 0 1 0 -36,0 M56,56 L72,72", 11),
    ("UI/Icon_Menu", "M24,30 H72 M24,48 H72 M24,66 H72", 11),
    ("UI/Icon_Refresh", "M70,42 A24,24 0 1 0 66,64 M72,24 V42 H54", 10),
    ("UI/Icon_Minus", "M24,46 H72", 14),
    ("UI/Icon_Exit", "M44,22 H28 V72 H44 M50,47 H76 M64,34 L77,47 L64,60", 10),
    ("UI/Icon_Edit", "M28,68 L30,56 L62,24 L72,34 L40,66 Z M56,30 L66,40", 8),
]
stroked_symbols(STROKED, ICON)


@sprite("UI/Icon_Settings", ICON, ICON)
def icon_settings(s):
    cx, cy = 48, 46
    teeth = []
    n = 8
    for i in range(n):
        for a, r in ((-13, 28), (-7, 36), (7, 36), (13, 28)):
            ang = math.radians(i * 360 / n + a)
            teeth.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    white_symbol(s, rounded_polygon_d(teeth, 4) + " " + circle_d(cx, cy, 11), rule="evenodd")


@sprite("UI/Icon_Lock", ICON, ICON)
def icon_lock(s):
    def draw():
        s.path("M33,44 V34 A15,15 0 0 1 63,34 V44", stroke=white_face(s), width=10)
        body = rrect_d(22, 42, 52, 38, RADIUS_S)
        hole = circle_d(48, 56, 6) + " " + rrect_d(45, 56, 6, 14, 3)
        s.path(body + " " + hole, fill=white_face(s), extra='fill-rule="evenodd"')
    glyph(s, draw)


@sprite("UI/Icon_Star", ICON, ICON)
def icon_star(s):
    star(s, 48, 48, 40, P.primary)


@sprite("UI/Icon_StarEmpty", ICON, ICON)
def icon_star_empty(s):
    pts = star_points(48, 50, 40, 19)
    d = rounded_polygon_d(pts, 5)
    s.path(d, fill=s.linear([(0, darken(P.navyDeep, 0.3)), (1, P.navy)]), stroke=P.navyStroke)
    s.path(d, fill="none", stroke="#000000", width=2, opacity=0.25, extra='transform="translate(0,2)"')


def star(s, cx, cy, r, base):
    pts = star_points(cx, cy + 2, r, r * 0.48)
    d = rounded_polygon_d(pts, r * 0.12)
    soft_shadow(s, d, dy=3, blur=2.5)
    solid(s, d, base)
    inner = rounded_polygon_d(star_points(cx, cy - r * 0.12, r * 0.55, r * 0.26), r * 0.06)
    shine(s, inner, 0.65)


@sprite("UI/Icon_Info", ICON, ICON)
def icon_info(s):
    orb(s, 48, 46, 40, P.secondary, P.secondaryDark)
    white_symbol(s, circle_d(48, 28, 7) + " " + rrect_d(42, 40, 12, 30, 6))


@sprite("UI/Icon_Warning", ICON, ICON)
def icon_warning(s):
    tri = rounded_polygon_d([(48, 8), (90, 82), (6, 82)], 14)
    soft_shadow(s, tri, dy=3, blur=2.5)
    solid(s, tri, P.primary)
    s.path(rrect_d(42, 32, 12, 30, 6) + " " + circle_d(48, 71, 6.5), fill=P.textDark)


# --- tab icons
TAB = 128


def _tab(key):
    return sprite(key, TAB, TAB)


@_tab("UI/TabIcon_Home")
def tab_home(s):
    def draw():
        walls = rrect_d(30, 56, 68, 52, RADIUS_S)
        solid(s, walls, "#FFE7B8")
        solid(s, rrect_d(54, 76, 20, 32, 6), P.secondary)
        roof = rounded_polygon_d([(64, 14), (114, 62), (14, 62)], 10)
        solid(s, roof, P.seatRed)
        shine(s, rounded_polygon_d([(64, 22), (96, 52), (32, 52)], 8), 0.35)
    glyph(s, draw)


@_tab("UI/TabIcon_Group")
def tab_group(s):
    def draw():
        shield = ("M64,12 C80,20 96,22 108,22 C108,62 96,96 64,116 C32,96 20,62 20,22 C32,22 48,20 64,12 Z")
        solid(s, shield, P.secondary)
        shine(s, "M64,22 C78,29 90,31 98,31 C98,48 96,56 92,62 H36 C32,56 30,48 30,31 C38,31 50,29 64,22 Z", 0.35)
        pts = star_points(64, 64, 28, 13)
        solid(s, rounded_polygon_d(pts, 4), P.primary)
    glyph(s, draw)


def person(s, cx, top, scale, base):
    head = circle_d(cx, top + 20 * scale, 18 * scale)
    body = (f"M{cx - 32 * scale:.1f},{top + 90 * scale:.1f} V{top + 66 * scale:.1f} "
            f"A{32 * scale:.1f},{24 * scale:.1f} 0 0 1 {cx + 32 * scale:.1f},{top + 66 * scale:.1f} "
            f"V{top + 90 * scale:.1f} Z")
    solid(s, body, base)
    solid(s, head, "#FFD7B0")


@_tab("UI/TabIcon_Friends")
def tab_friends(s):
    def draw():
        person(s, 80, 12, 0.9, P.seatYellow)
        person(s, 50, 24, 1.0, P.seatGreen)
    glyph(s, draw)


@_tab("UI/TabIcon_Inventory")
def tab_inventory(s):
    def draw():
        s.path("M46,34 V26 A18,14 0 0 1 82,26 V34", stroke=darken(P.seatRed, 0.5), width=10)
        solid(s, rrect_d(22, 30, 84, 84, RADIUS_M), P.seatRed)
        shine(s, rrect_d(30, 36, 68, 26, RADIUS_S), 0.35)
        solid(s, rrect_d(38, 68, 52, 36, RADIUS_S), lighten(P.seatRed, 0.2))
        solid(s, rrect_d(56, 62, 16, 14, 5), P.primary)
    glyph(s, draw)


@_tab("UI/TabIcon_Shop")
def tab_shop(s):
    def draw():
        s.path("M44,46 V34 A20,20 0 0 1 84,34 V46", stroke=darken(P.primaryDark, 0.4), width=9)
        solid(s, rounded_polygon_d([(24, 40), (104, 40), (110, 114), (18, 114)], 12), P.primary)
        shine(s, rounded_polygon_d([(32, 46), (96, 46), (98, 66), (30, 66)], 8), 0.4)
        gem(s, 64, 82, 22)
    glyph(s, draw)
