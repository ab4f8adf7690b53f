# The leaderboard screen: the podium's three place cards (gold, silver, bronze), the rank medals,
# the list row and the player's own row, and the tab faces of the period tabs.
from art import *

PLACES = (("1", P.rankGold, P.rankGoldDark), ("2", P.rankSilver, P.rankSilverDark), ("3", P.rankBronze, P.rankBronzeDark))


def _nine(r, extra=4):
    side = PAD + r + extra
    return [side, PAD_BOTTOM + r + extra, side, side]


for place, base, dark in PLACES:
    @sprite(f"Leaderboard/Podium_{place}", 200, 240, border=_nine(RADIUS_L, 8))
    def podium(s, base=base, dark=dark):
        # A navy card whose top glows in the place's colour, with a rim of that colour.
        w, h = 200, 240
        card(s, PAD, PAD, w - 2 * PAD, h - PAD - PAD_BOTTOM, RADIUS_L,
             top=mix(base, P.navyRaised, 0.55), bottom=P.navyCard, stroke=dark, shine=0.22)
        s.path(rrect_d(PAD + STROKE * 1.5, PAD + STROKE * 1.5, w - 2 * PAD - STROKE * 3, h - PAD - PAD_BOTTOM - STROKE * 3,
                       RADIUS_L - STROKE * 1.5), stroke=base, width=STROKE, opacity=0.55)

    @sprite(f"Leaderboard/Rank_{place}", 128, 128)
    def medal(s, base=base, dark=dark):
        # A ribbon behind a lit medal.
        for dx, tilt in ((-1, -1), (1, 1)):
            tail = [(64 + dx * 8, 58), (64 + dx * 40, 58), (64 + dx * 48, 122), (64 + dx * 30, 110), (64 + dx * 18, 124)]
            s.path(rounded_polygon_d(tail, 4), fill=shaded(s, P.secondary if tilt < 0 else P.secondaryDark, 0.2, 0.2),
                   stroke=darken(P.secondaryDark, 0.4))
        # The rank's number is drawn by the engine in the medal's sunken middle.
        orb(s, 64, 56, 44, base, dark)
        s.path(circle_d(64, 57, 31), fill=s.linear([(0, darken(dark, 0.1)), (1, mix(base, dark, 0.4))]))
        s.path(circle_d(64, 56, 31), stroke=lighten(base, 0.3), width=STROKE, opacity=0.8)


@sprite("Leaderboard/Row", 144, 144, border=_nine(RADIUS_M))
def row(s):
    card(s, PAD, PAD, 144 - 2 * PAD, 144 - PAD - PAD_BOTTOM, RADIUS_M,
         top=lighten(P.navyRaised, 0.04), bottom=P.navyCard, shine=0.12)


@sprite("Leaderboard/Row_Self", 144, 144, border=_nine(RADIUS_M))
def row_self(s):
    # The player's own row: the same card warmed with the coin colour and a gold rim.
    card(s, PAD, PAD, 144 - 2 * PAD, 144 - PAD - PAD_BOTTOM, RADIUS_M,
         top=mix(P.primary, P.navyRaised, 0.55), bottom=mix(P.primaryDark, P.navyCard, 0.7), stroke=P.primary, shine=0.2)


@sprite("Leaderboard/Tab_On", 144, 128, border=_nine(RADIUS_M))
def tab_on(s):
    raised(s, PAD, PAD, 144 - 2 * PAD, 128 - PAD - PAD_BOTTOM, RADIUS_M, P.secondary, P.secondaryDark, lip=8)


@sprite("Leaderboard/Tab_Off", 144, 128, border=_nine(RADIUS_M))
def tab_off(s):
    inset(s, PAD, PAD, 144 - 2 * PAD, 128 - PAD - PAD_BOTTOM, RADIUS_M, fill=P.navy)


@sprite("Leaderboard/RewardBubble", 200, 160, border=_nine(RADIUS_M))
def reward_bubble(s):
    # The prize bubble over a podium place: a light card with a short tail pointing down.
    w, h = 200, 160
    body_h = h - PAD - PAD_BOTTOM - 22
    tail = polygon_d([(w / 2 - 18, PAD + body_h - 2), (w / 2 + 18, PAD + body_h - 2), (w / 2, PAD + body_h + 20)])
    soft_shadow(s, tail)
    s.path(tail, fill=P.navyStroke)
    card(s, PAD, PAD, w - 2 * PAD, body_h, RADIUS_M, top=P.navyStroke, bottom=P.navyRaised, stroke=lighten(P.navyStroke, 0.3))
