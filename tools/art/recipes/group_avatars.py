# Group pictures: one symbol on a round lit badge, 192 x 192, under the names the code forms
# ("Group_Avatar_" + the picture's name).
from art import *

SIZE = 192
C = SIZE / 2
INK = P.textDark
WOOD = darken(mix(P.primaryDark, P.dangerDark, 0.5), 0.3)
BROWN = "#9A6A47"


def badge(s, colour):
    d = circle_d(C, C - 2, C - PAD - 2)
    soft_shadow(s, d)
    s.path(d, fill=s.radial([(0, lighten(colour, 0.3)), (0.7, colour), (1, darken(colour, 0.3))], cy=0.3, r=0.75))
    s.path(circle_d(C, C - 2, C - PAD - 2 - STROKE / 2), stroke=darken(colour, 0.45))
    s.path(circle_d(C, C - 2, C - PAD - 12), stroke="#FFFFFF", width=3, opacity=0.25)


def group_avatar(name, colour):
    def register(draw):
        def picture(s):
            badge(s, colour)
            s.group(lambda: draw(s), filter=s.shadow_filter(dy=4, blur=3, opacity=0.35))
            shine(s, f"M{C - 62},{C - 40} A{C - 20},{C - 30} 0 0 1 {C + 62},{C - 40} A{C - 10},{C * 0.45} 0 0 0 {C - 62},{C - 40} Z", 0.22)
        sprite(f"Group_Avatar_{name}", SIZE, SIZE)(picture)
        return draw
    return register


@group_avatar("Apple", P.success)
def apple(s):
    solid(s, "M96,62 C70,44 38,60 40,96 C42,136 70,158 96,146 C122,158 150,136 152,96 C154,60 122,44 96,62 Z", P.seatRed)
    s.path("M96,62 C96,50 100,42 106,36", stroke=darken(WOOD, 0.2), width=6)
    solid(s, "M102,50 C110,30 132,30 138,36 C130,52 114,56 102,50 Z", P.seatGreen)


@group_avatar("Bear", P.secondary)
def bear(s):
    for x in (58, 134):
        solid(s, circle_d(x, 58, 20), BROWN)
        s.path(circle_d(x, 58, 10), fill="#E0B48E")
    solid(s, circle_d(C, 100, 50), BROWN)
    solid(s, f"M{C - 24},118 A24,18 0 1 0 {C + 24},118 A24,18 0 1 0 {C - 24},118 Z", "#E0B48E")
    for x in (C - 18, C + 18):
        s.path(circle_d(x, 92, 6), fill=INK)
    s.path(f"M{C - 8},110 H{C + 8} L{C},118 Z", fill=INK)


@group_avatar("Car", P.primary)
def car(s):
    solid(s, rounded_polygon_d([(58, 100), (76, 66), (124, 66), (142, 100)], 10), P.seatRed)
    s.path(rounded_polygon_d([(70, 98), (82, 74), (96, 74), (96, 98)], 4), fill="#CFE3FF")
    s.path(rounded_polygon_d([(104, 98), (104, 74), (118, 74), (130, 98)], 4), fill="#CFE3FF")
    solid(s, rrect_d(34, 96, 124, 40, RADIUS_S), P.seatRed)
    shine(s, rrect_d(40, 100, 112, 12, 6), 0.4)
    for x in (64, 128):
        solid(s, circle_d(x, 136, 18), "#2A2A36")
        s.path(circle_d(x, 136, 7), fill="#AEB8E0")


@group_avatar("ChampionCup", P.secondary)
def champion_cup(s):
    s.path("M62,62 C38,62 38,100 70,102 M130,62 C154,62 154,100 122,102", stroke=P.primaryDark, width=9)
    solid(s, "M60,48 H132 C132,96 118,116 96,118 C74,116 60,96 60,48 Z", P.primary)
    solid(s, rrect_d(88, 116, 16, 20, 4), P.primaryDark)
    solid(s, rrect_d(64, 134, 64, 20, 6), P.primary)
    s.path(rounded_polygon_d(star_points(96, 78, 16, 7), 2), fill="#FFFFFF", opacity=0.85)


@group_avatar("Clock", P.danger)
def clock(s):
    solid(s, circle_d(C, C, 54), "#FFFFFF", top=0.0, bottom=0.12)
    s.path(circle_d(C, C, 54), stroke=P.navyCard, width=8)
    for i in range(12):
        a = math.radians(i * 30)
        s.path(f"M{C + 40 * math.cos(a):.1f},{C + 40 * math.sin(a):.1f} L{C + 46 * math.cos(a):.1f},{C + 46 * math.sin(a):.1f}",
               stroke=P.navyCard, width=4)
    s.path(f"M{C},{C} V{C - 32} M{C},{C} L{C + 22},{C + 12}", stroke=INK, width=7)
    s.path(circle_d(C, C, 6), fill=P.seatRed)


@group_avatar("Dart", P.navyRaised)
def dart(s):
    for r, colour in ((56, P.seatRed), (44, "#FFFFFF"), (32, P.seatRed), (20, "#FFFFFF"), (9, P.seatRed)):
        s.path(circle_d(C, C + 4, r), fill=colour)
    s.path(circle_d(C, C + 4, 56), stroke=darken(P.dangerDark, 0.3))
    s.path(f"M{C},{C + 4} L{C + 44},{C - 40}", stroke=P.navyDeep, width=6)
    solid(s, rounded_polygon_d([(C + 40, C - 48), (C + 60, C - 56), (C + 52, C - 36)], 3), P.seatYellow)


def club(s, colour):
    """A football club's shield: a shield in the club's colour holding a ball."""
    shield = "M96,34 C114,44 136,46 150,46 C150,100 134,140 96,160 C58,140 42,100 42,46 C56,46 78,44 96,34 Z"
    solid(s, shield, colour)
    shine(s, "M96,44 C112,52 130,55 140,55 C140,74 138,84 134,90 H58 C54,84 52,74 52,55 C62,55 80,52 96,44 Z", 0.3)
    s.path(circle_d(96, 98, 28), fill="#FFFFFF", stroke=INK, width=3)
    s.path(rounded_polygon_d(regular_polygon(96, 98, 11, 5), 2), fill=INK)
    for a in range(5):
        ang = math.radians(-90 + a * 72)
        s.path(f"M{96 + 11 * math.cos(ang):.1f},{98 + 11 * math.sin(ang):.1f} L{96 + 27 * math.cos(ang):.1f},{98 + 27 * math.sin(ang):.1f}",
               stroke=INK, width=3)


group_avatar("Esteghlal", P.navyRaised)(lambda s: club(s, P.secondary))
group_avatar("Perspolis", P.navyRaised)(lambda s: club(s, P.danger))


@group_avatar("Eye", P.gem)
def eye(s):
    solid(s, "M36,96 C60,56 132,56 156,96 C132,136 60,136 36,96 Z", "#FFFFFF", top=0.0, bottom=0.1)
    s.path(circle_d(C, C, 26), fill=s.radial([(0, lighten(P.secondary, 0.3)), (1, P.secondaryDark)]))
    s.path(circle_d(C, C, 12), fill=INK)
    s.path(circle_d(C + 8, C - 8, 6), fill="#FFFFFF")


@group_avatar("Fish", P.secondary)
def fish(s):
    orange = "#FF9F43"
    solid(s, rounded_polygon_d([(128, 96), (160, 66), (160, 126)], 8), orange)
    solid(s, "M36,96 C56,56 116,56 136,96 C116,136 56,136 36,96 Z", orange)
    s.path("M92,70 C100,84 100,108 92,122", stroke=darken(orange, 0.3), width=4)
    s.path(circle_d(62, 90, 7), fill=INK)
    s.path(circle_d(64, 88, 2.5), fill="#FFFFFF")


@group_avatar("Flower", P.success)
def flower(s):
    for i in range(8):
        a = math.radians(i * 45)
        x, y = C + 32 * math.cos(a), C + 32 * math.sin(a)
        solid(s, circle_d(x, y, 20), P.seatRed if i % 2 else lighten(P.seatRed, 0.25))
    solid(s, circle_d(C, C, 22), P.seatYellow)


@group_avatar("Gem", P.secondary)
def gem_picture(s):
    gem(s, C, C + 4, 58)


@group_avatar("Heart", P.gem)
def heart(s):
    d = "M96,152 C60,126 36,104 36,78 C36,56 52,42 70,42 C82,42 92,50 96,60 C100,50 110,42 122,42 C140,42 156,56 156,78 C156,104 132,126 96,152 Z"
    solid(s, d, P.seatRed)
    shine(s, "M56,62 C60,52 72,50 80,56 C72,60 64,68 60,80 C54,76 52,68 56,62 Z", 0.6)


@group_avatar("Hourglass", P.secondary)
def hourglass(s):
    s.path("M66,48 H126 C126,78 104,86 104,96 C104,106 126,114 126,144 H66 C66,114 88,106 88,96 C88,86 66,78 66,48 Z",
           fill="#E9F1FF", opacity=0.9, stroke=P.navyStroke)
    s.path("M76,62 H116 C112,76 100,82 96,92 C92,82 80,76 76,62 Z", fill=P.primary)
    s.path("M72,140 C76,124 90,118 96,112 C102,118 116,124 120,140 Z", fill=P.primary)
    for y in (40, 144):
        solid(s, rrect_d(56, y, 80, 12, 6), WOOD)


@group_avatar("Iran", P.navyRaised)
def iran(s):
    disc = circle_d(C, C, 56)
    clip = s.clip(disc)

    def bands():
        s.add(f'<rect x="36" y="36" width="120" height="40" fill="{rgb(P.seatGreen)}"/>')
        s.add('<rect x="36" y="76" width="120" height="40" fill="#FFFFFF"/>')
        s.add(f'<rect x="36" y="116" width="120" height="40" fill="{rgb(P.seatRed)}"/>')
    s.group(bands, clip=clip)
    s.path(disc, stroke=P.navyDeep)


@group_avatar("KingCrown", P.danger)
def king_crown(s):
    d = rounded_polygon_d([(48, 138), (40, 62), (72, 92), (96, 48), (120, 92), (152, 62), (144, 138)], 8)
    solid(s, d, P.primary)
    solid(s, rrect_d(46, 128, 100, 20, 8), P.primaryDark)
    for x, colour, dark in ((72, P.seatBlue, P.secondaryDark), (96, P.seatRed, P.dangerDark), (120, P.seatGreen, P.successDark)):
        orb(s, x, 112, 9, colour, dark, stroke=False)


@group_avatar("Ladybug", P.success)
def ladybug(s):
    solid(s, circle_d(C, 58, 20), "#2A2A36")
    solid(s, "M44,106 C44,64 148,64 148,106 C148,144 120,156 96,156 C72,156 44,144 44,106 Z", P.seatRed)
    s.path("M96,74 V156", stroke="#2A2A36", width=5)
    for x, y, r in ((70, 100, 10), (122, 100, 10), (74, 132, 8), (118, 132, 8)):
        s.path(circle_d(x, y, r), fill="#2A2A36")
    shine(s, "M60,88 C66,76 80,72 88,74 C82,82 72,90 66,98 Z", 0.5)


@group_avatar("Mushroom", P.secondary)
def mushroom(s):
    solid(s, rrect_d(76, 96, 40, 56, 16), "#FFE7B8")
    solid(s, "M34,104 C34,44 158,44 158,104 Z", P.seatRed)
    for x, y, r in ((70, 76, 10), (110, 66, 12), (136, 90, 8), (92, 94, 7)):
        s.path(circle_d(x, y, r), fill="#FFFFFF")


@group_avatar("Ship", P.secondary)
def ship(s):
    s.path("M96,42 V118", stroke=WOOD, width=6)
    solid(s, rounded_polygon_d([(100, 46), (146, 110), (100, 110)], 6), "#FFFFFF")
    solid(s, rounded_polygon_d([(92, 60), (92, 110), (56, 110)], 6), P.seatYellow)
    solid(s, "M40,118 H152 L136,148 H56 Z", P.seatRed)
    s.path("M30,156 Q48,146 64,156 T96,156 T128,156 T162,156", stroke="#FFFFFF", width=5, opacity=0.8)


@group_avatar("Snow", P.secondary)
def snow(s):
    arms = []
    for i in range(6):
        a = math.radians(i * 60 - 90)
        x, y = C + 54 * math.cos(a), C + 54 * math.sin(a)
        arms.append(f"M{C},{C} L{x:.1f},{y:.1f}")
        for side in (-1, 1):
            b = a + side * math.radians(40)
            mx, my = C + 32 * math.cos(a), C + 32 * math.sin(a)
            arms.append(f"M{mx:.1f},{my:.1f} L{mx + 16 * math.cos(b):.1f},{my + 16 * math.sin(b):.1f}")
    s.path(" ".join(arms), stroke=white_face(s), width=9)


@group_avatar("Sun", P.secondary)
def sun(s):
    for i in range(12):
        a = math.radians(i * 30)
        pts = [(C + 40 * math.cos(a - 0.2), C + 40 * math.sin(a - 0.2)), (C + 62 * math.cos(a), C + 62 * math.sin(a)),
               (C + 40 * math.cos(a + 0.2), C + 40 * math.sin(a + 0.2))]
        s.path(rounded_polygon_d(pts, 3), fill=P.primary, stroke=P.primaryDark, width=3)
    solid(s, circle_d(C, C, 36), P.seatYellow)
    shine(s, circle_d(C - 10, C - 12, 14), 0.5)


@group_avatar("Telephone", P.success)
def telephone(s):
    solid(s, rrect_d(64, 34, 64, 124, RADIUS_M), P.navyCard)
    s.path(rrect_d(72, 50, 48, 86, 8), fill=s.linear([(0, lighten(P.secondary, 0.3)), (1, P.secondaryDark)]))
    s.path(circle_d(96, 146, 5), fill="#FFFFFF")
    shine(s, rrect_d(76, 54, 40, 30, 6), 0.35)


@group_avatar("Tractor", P.primary)
def tractor(s):
    solid(s, rrect_d(52, 92, 96, 34, 8), P.seatGreen)
    solid(s, rrect_d(56, 52, 44, 48, 8), P.seatGreen)
    s.path(rrect_d(64, 60, 28, 26, 4), fill="#CFE3FF")
    s.path("M130,92 V66", stroke="#2A2A36", width=8)
    for x, y, r in ((74, 130, 28), (138, 138, 18)):
        solid(s, circle_d(x, y, r), "#2A2A36")
        s.path(circle_d(x, y, r * 0.45), fill=P.primary)
