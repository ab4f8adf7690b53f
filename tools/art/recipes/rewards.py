# Chests, closed and open, and the backgrounds of reward cards (the reward's icon and amount are
# drawn over them).
from art import *

WOOD = darken(mix(P.primaryDark, P.dangerDark, 0.5), 0.3)
GOLD, GOLD_DARK = P.primary, P.primaryDark


def chest_body(s, trim=GOLD, wood=WOOD):
    body = rrect_d(36, 124, 184, 104, RADIUS_S)
    soft_shadow(s, body)
    solid(s, body, wood, top=0.15, bottom=0.25)
    for y in (150, 184):
        s.path(f"M44,{y} H212", stroke=darken(wood, 0.35), width=3, opacity=0.6)
    for x in (58, 182):
        solid(s, rrect_d(x, 124, 18, 104, 6), trim)
    solid(s, rrect_d(36, 212, 184, 16, 8), trim)


def lock(s, y, trim=GOLD, wood=WOOD):
    solid(s, rrect_d(110, y, 36, 42, 10), trim)
    s.path(circle_d(128, y + 16, 6) + " " + rrect_d(125, y + 16, 6, 14, 3), fill=darken(wood, 0.4))


def coins_heap(s):
    for x, y, r in ((84, 114, 18), (110, 102, 20), (150, 104, 20), (176, 116, 17), (128, 114, 20), (98, 120, 16),
                    (160, 120, 16)):
        s.path(circle_d(x, y + 3, r), fill=GOLD_DARK)
        s.path(circle_d(x, y, r), fill=shaded(s, GOLD, 0.35, 0.05), stroke=darken(GOLD_DARK, 0.3), width=2)
        s.path(circle_d(x, y, r * 0.62), stroke=GOLD_DARK, width=2, opacity=0.7)
    gem(s, 128, 84, 20)


def closed_chest(s, trim=GOLD, wood=WOOD):
    chest_body(s, trim, wood)
    lid = "M36,132 V96 C36,52 220,52 220,96 V132 Z"
    solid(s, lid, wood, top=0.25, bottom=0.1)
    shine(s, "M48,100 C48,66 208,66 208,100 V108 H48 Z", 0.22)
    s.group(lambda: [solid(s, rrect_d(x, 40, 18, 100, 0), trim) for x in (58, 182)], clip=s.clip(lid))
    s.path(lid, stroke=darken(wood, 0.5))
    solid(s, rrect_d(32, 120, 192, 18, 8), trim)
    lock(s, 112, trim, wood)


@sprite("Chests/Chest_Closed", 256, 256)
def chest_closed(s):
    closed_chest(s)


# The progression path's chests, one trim per tier; the legendary one on dark wood with a glow.
for tier, trim, wood in (("Bronze", P.rankBronze, WOOD), ("Silver", P.rankSilver, WOOD), ("Gold", P.rankGold, WOOD),
                         ("Diamond", P.gem, darken(P.secondaryDark, 0.35)), ("Legendary", P.danger, darken(WOOD, 0.35))):
    @sprite(f"Chests/Chest_{tier}", 256, 256)
    def tier_chest(s, tier=tier, trim=trim, wood=wood):
        if tier == "Legendary":
            s.path(circle_d(128, 128, 124), fill=s.radial([(0, P.primary, 0.6), (1, P.primary, 0.0)]))
        closed_chest(s, trim, wood)


@sprite("Chests/Chest_Open", 256, 256)
def chest_open(s):
    # Light pours out of the open chest.
    for i in range(9):
        a = math.radians(-90 + (i - 4) * 20)
        x1, y1 = 128 + 128 * math.cos(a - 0.08), 120 + 128 * math.sin(a - 0.08)
        x2, y2 = 128 + 128 * math.cos(a + 0.08), 120 + 128 * math.sin(a + 0.08)
        s.path(f"M128,120 L{x1:.1f},{y1:.1f} L{x2:.1f},{y2:.1f} Z", fill=s.radial([(0, "#FFFFFF", 0.55), (1, "#FFFFFF", 0.0)],
                                                                                   cx=128, cy=120, r=128, units="userSpaceOnUse"))
    s.path(circle_d(128, 120, 90), fill=s.radial([(0, GOLD, 0.75), (1, GOLD, 0.0)]))
    # The lid, thrown back: its inside faces us.
    lid = "M44,92 L56,36 C60,18 196,18 200,36 L212,92 Z"
    solid(s, lid, darken(WOOD, 0.2), top=0.1, bottom=0.2)
    s.path("M60,88 L68,44 C72,32 184,32 188,44 L196,88 Z", fill=darken(WOOD, 0.45))
    solid(s, rrect_d(36, 86, 184, 14, 7), GOLD)
    s.path(rrect_d(40, 104, 176, 30, RADIUS_S), fill=darken(WOOD, 0.55))
    coins_heap(s)
    chest_body(s)
    solid(s, rrect_d(32, 120, 192, 16, 8), GOLD)
    lock(s, 128)


def reward_card(key, colour):
    @sprite(key, 224, 288)
    def card_picture(s):
        x, y, w, h, r = PAD, PAD, 224 - 2 * PAD, 288 - PAD - PAD_BOTTOM, RADIUS_L
        d = rrect_d(x, y, w, h, r)
        soft_shadow(s, d)
        s.path(d, fill=s.linear([(0, mix(colour, P.navyCard, 0.35)), (0.7, mix(colour, P.navyCard, 0.7)), (1, P.navyCard)]))
        clip = s.clip(d)

        def light():
            cx, cy = 112, 118
            for i in range(12):
                a = math.radians(i * 30)
                p1 = (cx + 200 * math.cos(a - 0.12), cy + 200 * math.sin(a - 0.12))
                p2 = (cx + 200 * math.cos(a + 0.12), cy + 200 * math.sin(a + 0.12))
                s.path(polygon_d([(cx, cy), p1, p2]), fill="#FFFFFF", opacity=0.07)
            s.path(circle_d(cx, cy, 96), fill=s.radial([(0, lighten(colour, 0.5), 0.9), (0.5, colour, 0.35), (1, colour, 0.0)]))
            # The strip where the amount is written.
            s.path(rrect_d(x, y + h - 72, w, 72, 0), fill=P.navyDeep, opacity=0.55)
        s.group(light, clip=clip)
        gloss(s, x, y, w, h, r, 0.22, height=r + STROKE)
        s.path(rrect_d(x + STROKE / 2, y + STROKE / 2, w - STROKE, h - STROKE, r - STROKE / 2), stroke=lighten(colour, 0.15))


reward_card("Rewards/Card_Coin", P.coin)
reward_card("Rewards/Card_Gem", P.gem)
reward_card("Rewards/Card_XP", P.xp)
reward_card("Rewards/Card_Item", P.secondary)
