# The daily login dialog: day cards (normal, claimed and the big card of the last day) with
# their header strips, normal and lit, the round check mark of a claimed day or chest, and the
# sparkle its particle effects throw. Cards and strips are nine-sliced to the dialog's sizes.
from art import *

CARD_W, CARD_H = 240, 300
CARD_BORDER = [48, 48, 48, 48]
HEADER_W, HEADER_H = 240, 84
HEADER_BORDER = [40, 24, 40, 40]


def day_card(key, top, bottom, stroke, rim=None):
    @sprite(key, CARD_W, CARD_H, border=CARD_BORDER)
    def picture(s):
        x, y, w, h = PAD, PAD, CARD_W - 2 * PAD, CARD_H - PAD - PAD_BOTTOM
        card(s, x, y, w, h, RADIUS_M, top=top, bottom=bottom, stroke=stroke)
        if rim:
            s.path(rrect_d(x + STROKE * 1.5, y + STROKE * 1.5, w - STROKE * 3, h - STROKE * 3, RADIUS_M - STROKE * 1.5),
                   stroke=rim, width=STROKE, opacity=0.85)


def header(key, base, dark):
    @sprite(key, HEADER_W, HEADER_H, border=HEADER_BORDER)
    def picture(s):
        # Rounded on top to sit in the card's top corners, square below where it meets the body.
        x, y, w, h, r = PAD, PAD, HEADER_W - 2 * PAD, HEADER_H - PAD - PAD_BOTTOM, RADIUS_M
        d = f"M{x},{y + h} V{y + r} Q{x},{y} {x + r},{y} H{x + w - r} Q{x + w},{y} {x + w},{y + r} V{y + h} Z"
        soft_shadow(s, d, dy=3)
        s.path(d, fill=s.linear([(0, lighten(base, 0.25)), (0.6, base), (1, dark)]), stroke=darken(dark, 0.3), width=STROKE)
        shine(s, f"M{x + 10},{y + 26} Q{x + 10},{y + 8} {x + 28},{y + 8} H{x + w - 28} Q{x + w - 10},{y + 8} "
                 f"{x + w - 10},{y + 26} V{y + 30} H{x + 10} Z", 0.35)


# Days still to come and today's card: the navy card; a claimed day sinks towards the backdrop.
day_card("DailyLogin/Card_Normal", P.navyRaised, P.navyCard, P.secondary)
day_card("DailyLogin/Card_Claimed", mix(P.navyCard, P.successDark, 0.35), mix(P.navyDeep, P.successDark, 0.2),
         mix(P.navyStroke, P.success, 0.4))
# The last day's big card: a gem-coloured body with a gold rim.
day_card("DailyLogin/BigCard_Normal", mix(P.gem, P.navyCard, 0.45), mix(P.gem, P.navyDeep, 0.75), P.primary,
         rim=P.primaryDark)
day_card("DailyLogin/BigCard_Claimed", mix(P.gem, P.navyCard, 0.75), mix(P.navyDeep, P.successDark, 0.2),
         mix(P.navyStroke, P.success, 0.4))

header("DailyLogin/Header_Normal", P.secondary, P.secondaryDark)
header("DailyLogin/Header_Active", P.primary, P.primaryDark)
header("DailyLogin/BigHeader_Normal", mix(P.gem, P.secondaryDark, 0.3), darken(P.gem, 0.4))
header("DailyLogin/BigHeader_Active", P.primary, P.primaryDark)


@sprite("DailyLogin/Check", 112, 112)
def check(s):
    orb(s, 56, 52, 44, P.success, P.successDark)
    glyph(s, lambda: s.path("M34,54 L50,70 L80,38", stroke=white_face(s), width=12))


@sprite("DailyLogin/Sparkle", 64, 64)
def sparkle(s):
    # White, so the particle effects tint it.
    s.path(circle_d(32, 32, 22), fill=s.radial([(0, "#FFFFFF", 0.55), (1, "#FFFFFF", 0.0)]))
    s.path("M32,4 Q36,28 60,32 Q36,36 32,60 Q28,36 4,32 Q28,28 32,4 Z", fill="#FFFFFF")
