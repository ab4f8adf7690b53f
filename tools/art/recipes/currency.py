# The currencies: coin, gem, experience and the tournament's cash-reward currency, 128 x 128.
# Each is drawn under its interface key (Currency/...) and under the plain name the shop and
# reward code asks for ("Coin", "Gem", "XP", "CRC").
from art import *

SIZE = 128


def _both(keys, draw):
    for key in keys:
        sprite(key, SIZE, SIZE)(draw)


_both(("Currency/Coin", "Coin"), lambda s: coin(s, 64, 60, 52))
_both(("Currency/XP", "XP"), lambda s: xp_badge(s, 64, 62, 56))


def _gem(s):
    soft_shadow(s, circle_d(64, 70, 44), dy=6, blur=6, opacity=0.3)
    gem(s, 64, 66, 56)


_both(("Currency/Gem", "Gem"), _gem)


@sprite("CRC", SIZE, SIZE)
def cash_reward(s):
    # The tournament's prize money: a green note folded round a gold coin.
    note = rrect_d(10, 34, 108, 64, RADIUS_S)
    back = rrect_d(18, 24, 100, 60, RADIUS_S)
    soft_shadow(s, back)
    solid(s, back, darken(P.success, 0.15))
    soft_shadow(s, note)
    solid(s, note, P.success)
    s.path(rrect_d(20, 44, 88, 44, 8), stroke=lighten(P.success, 0.45), width=3)
    s.path(circle_d(64, 66, 14), fill=lighten(P.success, 0.35))
    shine(s, rrect_d(16, 38, 96, 22, 8), 0.3)
    coin(s, 96, 92, 26)
