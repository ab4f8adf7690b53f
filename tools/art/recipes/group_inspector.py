# The group inspector's member rows: the player's own row warmed gold, every other row a navy
# card, and the round number plates of the ranks (gold, silver and bronze for the first three, a
# navy plate for the rest).
from art import *


def _nine(r, extra=4):
    side = PAD + r + extra
    return [side, PAD_BOTTOM + r + extra, side, side]


@sprite("Group/Member_Row", 144, 144, border=_nine(RADIUS_M))
def member_row(s):
    card(s, PAD, PAD, 144 - 2 * PAD, 144 - PAD - PAD_BOTTOM, RADIUS_M,
         top=lighten(P.navyRaised, 0.04), bottom=P.navyCard, shine=0.12)


@sprite("Group/Member_Row_Self", 144, 144, border=_nine(RADIUS_M))
def member_row_self(s):
    card(s, PAD, PAD, 144 - 2 * PAD, 144 - PAD - PAD_BOTTOM, RADIUS_M,
         top=mix(P.primary, P.navyRaised, 0.5), bottom=mix(P.primaryDark, P.navyCard, 0.65), stroke=P.primary, shine=0.2)


PLATES = (("Gold", P.rankGold, P.rankGoldDark), ("Silver", P.rankSilver, P.rankSilverDark),
          ("Bronze", P.rankBronze, P.rankBronzeDark), ("Normal", P.navyStroke, P.navyCard))

for name, base, dark in PLATES:
    @sprite(f"Group/Number_{name}", 112, 112)
    def plate(s, base=base, dark=dark):
        # A lit disc with a sunken middle where the engine writes the rank.
        orb(s, 56, 52, 44, base, dark)
        s.path(circle_d(56, 53, 31), fill=s.linear([(0, darken(dark, 0.15)), (1, mix(base, dark, 0.45))]))
        s.path(circle_d(56, 52, 31), stroke=lighten(base, 0.3), width=STROKE, opacity=0.8)
