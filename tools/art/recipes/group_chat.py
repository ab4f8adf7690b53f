# The group chat: the bubbles of other players and of the player, the two colours of the
# server's membership alerts, and the sender tooltip's card. All nine-slice.
from art import *


def _nine(r, extra=4):
    side = PAD + r + extra
    return [side, PAD_BOTTOM + r + extra, side, side]


@sprite("Group/Bubble_Other", 144, 144, border=_nine(RADIUS_M))
def bubble_other(s):
    card(s, PAD, PAD, 144 - 2 * PAD, 144 - PAD - PAD_BOTTOM, RADIUS_M,
         top=lighten(P.navyRaised, 0.08), bottom=P.navyRaised, shine=0.14)


@sprite("Group/Bubble_Own", 144, 144, border=_nine(RADIUS_M))
def bubble_own(s):
    card(s, PAD, PAD, 144 - 2 * PAD, 144 - PAD - PAD_BOTTOM, RADIUS_M,
         top=lighten(P.secondaryDark, 0.1), bottom=mix(P.secondaryDark, P.navyCard, 0.4),
         stroke=darken(P.secondaryDark, 0.25), shine=0.16)


for key, base in (("Group/Alert_Green", P.successDark), ("Group/Alert_Blue", P.secondaryDark)):
    @sprite(key, 144, 112, border=_nine(RADIUS_L - 8))
    def alert(s, base=base):
        card(s, PAD, PAD, 144 - 2 * PAD, 112 - PAD - PAD_BOTTOM, RADIUS_L - 8,
             top=lighten(base, 0.12), bottom=mix(base, P.navyCard, 0.35), stroke=darken(base, 0.3), shine=0.18)


@sprite("Group/Tooltip", 160, 160, border=_nine(RADIUS_M))
def tooltip(s):
    card(s, PAD, PAD, 160 - 2 * PAD, 160 - PAD - PAD_BOTTOM, RADIUS_M,
         top=P.navyCard, bottom=P.navyDeep, stroke=P.primaryDark, shine=0.12)


# The chat bar's white symbols: send (a paper plane pointing left, the reading direction's end),
# sticker (a smiling face) and scroll to the newest (a chevron down to a line).
stroked_symbols([
    ("Group/Icon_Send", "M72,24 L22,46 L44,52 L50,72 Z M44,52 L72,24", 9),
    ("Group/Icon_Sticker", "M48,46 m-26,0 a26,26 0 1 0 52,0 a26,26 0 1 0 -52,0 M36,54 Q48,66 60,54 M38,38 V40 M58,38 V40", 8),
    ("Group/Icon_ScrollDown", "M26,34 L48,56 L70,34 M26,70 H70", 12),
], 96)
