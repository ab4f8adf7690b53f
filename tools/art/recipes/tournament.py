# The cash-reward tournament: the five key chests (one wood and metal per stage of the row), the
# quest rows' backgrounds (normal, gold for rare quests, green once done), the tab faces, the key,
# the board's prize plate, the first banner page and a badge per kind of quest, with a flame for
# the streak quests.
from art import *

WOOD = darken(mix(P.primaryDark, P.dangerDark, 0.5), 0.3)

# (wood, bands) of chests 1 to 5: wood and bronze, wood and silver, red and gold, violet and gold,
# obsidian and gold.
CHESTS = [
    (WOOD, P.rankBronze),
    (darken(mix(P.secondary, P.navyCard, 0.5), 0.2), P.rankSilver),
    (darken(P.danger, 0.25), P.primary),
    (darken(mix(P.gem, P.danger, 0.3), 0.25), P.primary),
    (P.navyDeep, P.primary),
]


def chest(key, wood, band):
    @sprite(key, 256, 256)
    def picture(s):
        body = rrect_d(36, 124, 184, 104, RADIUS_S)
        soft_shadow(s, body)
        solid(s, body, wood, top=0.15, bottom=0.25)
        for y in (150, 184):
            s.path(f"M44,{y} H212", stroke=darken(wood, 0.35), width=3, opacity=0.6)
        for x in (58, 182):
            solid(s, rrect_d(x, 124, 18, 104, 6), band)
        solid(s, rrect_d(36, 212, 184, 16, 8), band)
        lid = "M36,132 V96 C36,52 220,52 220,96 V132 Z"
        solid(s, lid, wood, top=0.25, bottom=0.1)
        shine(s, "M48,100 C48,66 208,66 208,100 V108 H48 Z", 0.22)
        s.group(lambda: [solid(s, rrect_d(x, 40, 18, 100, 0), band) for x in (58, 182)], clip=s.clip(lid))
        s.path(lid, stroke=darken(wood, 0.5))
        solid(s, rrect_d(32, 120, 192, 18, 8), band)
        solid(s, rrect_d(108, 112, 40, 46, 10), P.primary)
        # The keyhole: the chest opens with keys.
        s.path(circle_d(128, 130, 7) + " " + rrect_d(125, 130, 6, 16, 3), fill=darken(wood, 0.4))


for number, (wood, band) in enumerate(CHESTS, start=1):
    chest(f"CashReward/Chest_{number}", wood, band)

ROW_W, ROW_H = 240, 220
ROW_BORDER = [56, 56, 56, 56]


def quest_row(key, top, bottom, stroke, rim=None):
    @sprite(key, ROW_W, ROW_H, border=ROW_BORDER)
    def picture(s):
        x, y, w, h = PAD, PAD, ROW_W - 2 * PAD, ROW_H - PAD - PAD_BOTTOM
        card(s, x, y, w, h, RADIUS_M, top=top, bottom=bottom, stroke=stroke)
        if rim:
            s.path(rrect_d(x + STROKE * 1.5, y + STROKE * 1.5, w - STROKE * 3, h - STROKE * 3, RADIUS_M - STROKE * 1.5),
                   stroke=rim, width=STROKE, opacity=0.9)


quest_row("CashReward/Quest_Normal", P.navyRaised, P.navyCard, P.navyStroke)
quest_row("CashReward/Quest_Gold", mix(P.primary, P.navyCard, 0.55), mix(P.primaryDark, P.navyDeep, 0.6), P.primary,
          rim=lighten(P.primary, 0.3))
quest_row("CashReward/Quest_Done", mix(P.success, P.navyCard, 0.5), mix(P.successDark, P.navyDeep, 0.5), P.success)


def tab(key, base, dark):
    @sprite(key, 200, 116, border=[48, 48, 48, 48])
    def picture(s):
        raised(s, PAD, PAD, 200 - 2 * PAD, 116 - PAD - PAD_BOTTOM, RADIUS_M, base, dark)


tab("CashReward/Tab_On", P.primary, P.primaryDark)
tab("CashReward/Tab_Off", P.navyRaised, P.navyDeep)


@sprite("CashReward/Prize_Plate", 160, 120, border=[44, 44, 44, 44])
def prize_plate(s):
    inset(s, PAD, PAD, 160 - 2 * PAD, 120 - PAD - PAD_BOTTOM, RADIUS_M, fill=mix(P.primary, P.navyDeep, 0.7),
          stroke=P.primaryDark)


def key_shape(s, k=1.0, dx=0, dy=0):
    def at(x, y):
        return f"{dx + x * k:.1f},{dy + y * k:.1f}"
    ring = circle_d(dx + 34 * k, dy + 34 * k, 22 * k)
    hole = circle_d(dx + 34 * k, dy + 34 * k, 10 * k)
    solid(s, ring + " " + hole, P.primary, rule="evenodd")
    solid(s, f"M{at(50, 42)} L{at(86, 78)} L{at(78, 86)} L{at(42, 50)} Z", P.primary)
    solid(s, f"M{at(68, 68)} L{at(78, 58)} L{at(84, 64)} L{at(74, 74)} Z", P.primaryDark)
    solid(s, f"M{at(58, 58)} L{at(66, 50)} L{at(72, 56)} L{at(64, 64)} Z", P.primaryDark)


@sprite("CashReward/Key", 96, 96)
def key(s):
    glyph(s, lambda: key_shape(s, 1.0, 0, 0))


@sprite("CashReward/Banner_Main", 1000, 525)
def banner(s):
    d = rrect_d(0, 0, 1000, 525, RADIUS_L)
    s.path(d, fill=s.linear([(0, mix(P.gem, P.navy, 0.35)), (0.55, P.navyCard), (1, P.navyDeep)]))
    clip = s.clip(d)

    def inside():
        # Rays behind the chest, coins thrown about, a gold band at the foot.
        for i in range(14):
            a = math.radians(i * 360 / 14)
            x1, y1 = 700 + 900 * math.cos(a - 0.09), 250 + 900 * math.sin(a - 0.09)
            x2, y2 = 700 + 900 * math.cos(a + 0.09), 250 + 900 * math.sin(a + 0.09)
            s.path(f"M700,250 L{x1:.1f},{y1:.1f} L{x2:.1f},{y2:.1f} Z", fill="#FFFFFF", opacity=0.05)
        s.path(circle_d(700, 260, 230), fill=s.radial([(0, P.primary, 0.55), (1, P.primary, 0.0)]))
        for x, y, r in ((140, 120, 34), (260, 380, 26), (420, 110, 22), (900, 420, 30), (960, 110, 24), (520, 430, 20)):
            coin(s, x, y, r)
        s.path("M0,470 H1000 V525 H0 Z", fill=s.linear([(0, P.primary), (1, P.primaryDark)]), opacity=0.9)
    s.group(inside, clip=clip)
    # The big chest, drawn at twice the size of a row chest.
    wood, band = CHESTS[2]
    body = rrect_d(560, 250, 280, 160, RADIUS_M)
    soft_shadow(s, body)
    solid(s, body, wood, top=0.15, bottom=0.25)
    for x in (590, 790):
        solid(s, rrect_d(x, 250, 24, 160, 8), band)
    lid = "M560,262 V206 C560,140 840,140 840,206 V262 Z"
    solid(s, lid, wood, top=0.25, bottom=0.1)
    s.path(lid, stroke=darken(wood, 0.5))
    solid(s, rrect_d(552, 246, 296, 26, 12), band)
    solid(s, rrect_d(675, 236, 50, 58, 14), P.primary)
    gem(s, 330, 250, 60)
    s.path(rrect_d(0, 0, 1000, 525, RADIUS_L), stroke=P.primary, width=STROKE * 1.5)


ICON = 128
# Badge colour and symbol of each kind of quest (drawn on a 128 canvas).
def match_symbol(s, seats):
    # The board: a box taken between four dots, and a dot per seat of the arena below it.
    s.path(rrect_d(42, 30, 44, 44, 4), fill=white_face(s), opacity=0.55)
    s.path("M42,30 H86 V74 H42 Z", stroke=white_face(s), width=7)
    for x, y in ((42, 30), (86, 30), (42, 74), (86, 74)):
        s.path(circle_d(x, y, 8), fill=white_face(s))
    for i in range(seats):
        x = 64 + (i - (seats - 1) / 2) * 20
        s.path(circle_d(x, 96, 7), fill=white_face(s))


def person(s, x, y, k):
    s.path(circle_d(x, y - 14 * k, 11 * k) + f" M{x - 20 * k:.1f},{y + 22 * k:.1f} C{x - 20 * k:.1f},{y + 2 * k:.1f} "
           f"{x + 20 * k:.1f},{y + 2 * k:.1f} {x + 20 * k:.1f},{y + 22 * k:.1f} Z", fill=white_face(s))


SYMBOLS = {
    "Match": (P.secondary, lambda s: match_symbol(s, 3)),
    "Match4": (P.seatBlue, lambda s: match_symbol(s, 4)),
    "Match2": (P.seatGreen, lambda s: match_symbol(s, 2)),
    "Win": (P.primary, lambda s: s.path("M42,34 H86 C86,64 76,78 64,80 C52,78 42,64 42,34 Z M56,80 H72 V92 H56 Z M46,92 H82 V100 H46 Z",
                                        fill=white_face(s))),
    "Friend": (P.seatRed, lambda s: [person(s, 50, 64, 1.0), person(s, 80, 70, 0.8)]),
    "Clan": (mix(P.gem, P.secondary, 0.4), lambda s: s.path("M64,28 L92,40 V62 C92,82 78,94 64,100 C50,94 36,82 36,62 V40 Z",
                                                             fill=white_face(s))),
    "Xp": (P.xp, lambda s: s.path(polygon_d(star_points(64, 66, 36, 16)), fill=white_face(s))),
    "Coin": (P.coin, lambda s: [s.path(circle_d(64, 64, 30), stroke=white_face(s), width=9),
                                s.path("M64,48 V80", stroke=white_face(s), width=9)]),
    "Hint": (P.seatYellow, lambda s: s.path("M64,28 C48,28 40,40 42,52 C44,62 52,66 54,74 H74 C76,66 84,62 86,52 C88,40 80,28 64,28 Z "
                                            "M54,80 H74 V92 H54 Z", fill=white_face(s))),
    "Fold": (P.seatGray, lambda s: s.path("M40,64 H82 M70,48 L88,64 L70,80", stroke=white_face(s), width=10)),
    "Shop": (P.gem, lambda s: s.path("M36,50 H92 L86,96 H42 Z M50,50 C50,32 78,32 78,50", stroke=white_face(s), width=8)),
    "Team": (mix(P.seatBlue, P.seatRed, 0.5), lambda s: [person(s, 44, 64, 0.8), person(s, 84, 64, 0.8),
                                                          s.path("M64,40 V92", stroke=white_face(s), width=5)]),
    "Box": (P.success, lambda s: [s.path(rrect_d(38, 38, 52, 52, 6), fill=white_face(s), opacity=0.9),
                                  s.path("M38,38 H90 V90 H38 Z", stroke=white_face(s), width=6)]),
}


def flame(s):
    s.path(circle_d(102, 26, 22), fill=P.danger, stroke=P.dangerDark, width=3)
    s.path("M102,10 C110,20 114,28 110,36 C107,42 97,42 94,36 C91,29 96,24 98,18 C100,24 104,26 102,10 Z",
           fill=P.primary)


for name, (colour, draw) in SYMBOLS.items():
    for streak in (False, True):
        key_name = f"CashReward/Quest_{name}" + ("_Streak" if streak else "")

        @sprite(key_name, ICON, ICON)
        def badge(s, colour=colour, draw=draw, streak=streak):
            orb(s, 64, 62, 54, colour, darken(colour, 0.35))
            glyph(s, lambda: draw(s))
            if streak:
                flame(s)


# A prize banner as the server serves one for the strip's second page (the gallery shows it from
# the download cache).
@sprite("CashReward/Banner_Prizes", 1000, 525)
def banner_prizes(s):
    d = rrect_d(0, 0, 1000, 525, RADIUS_L)
    s.path(d, fill=s.linear([(0, mix(P.success, P.navy, 0.4)), (0.6, P.navyCard), (1, P.navyDeep)]))
    clip = s.clip(d)

    def inside():
        s.path(circle_d(300, 270, 260), fill=s.radial([(0, P.primary, 0.5), (1, P.primary, 0.0)]))
        # Banknotes fanned out behind the trophy.
        for i, angle in enumerate((-24, -10, 6, 20)):
            s.group(lambda i=i: [solid(s, rrect_d(520 + i * 40, 170, 300, 150, RADIUS_S), mix(P.success, P.successDark, 0.3)),
                                 s.path(circle_d(670 + i * 40, 245, 38), stroke=lighten(P.success, 0.4), width=6),
                                 s.path(rrect_d(536 + i * 40, 186, 268, 118, RADIUS_S), stroke=lighten(P.success, 0.3),
                                        width=4, opacity=0.7)],
                    transform=f"rotate({angle} {670 + i * 40} 245)")
        for x, y, r in ((120, 420, 30), (170, 440, 30), (880, 430, 28), (830, 455, 26), (930, 90, 22)):
            coin(s, x, y, r)
    s.group(inside, clip=clip)
    # The cup.
    s.path("M230,170 C170,170 170,260 250,268 M370,170 C430,170 430,260 350,268", stroke=P.primaryDark, width=18)
    solid(s, "M220,130 H380 C380,250 350,300 300,308 C250,300 220,250 220,130 Z", P.primary)
    solid(s, rrect_d(282, 306, 36, 50, 10), P.primaryDark)
    solid(s, rrect_d(232, 352, 136, 46, 16), P.primary)
    shine(s, "M236,140 H280 C280,200 272,250 258,280 C244,250 236,200 236,140 Z", 0.5)
    s.path(polygon_d(star_points(300, 210, 40, 17)), fill=white_face(s))
    s.path(rrect_d(0, 0, 1000, 525, RADIUS_L), stroke=P.primary, width=STROKE * 1.5)
