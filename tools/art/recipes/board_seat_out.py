# The card of a seat whose player lost or left: the seat cards' shape in a cold grey.
from art import *


@sprite("Board/TurnCard_Gray", 200, 240, border=[56, 64, 56, 56])
def turn_card_gray(s):
    raised(s, PAD, PAD, 200 - 2 * PAD, 240 - PAD - PAD_BOTTOM, RADIUS_L, P.seatGray, darken(P.seatGray, 0.35),
           lip=12, shine=0.2)
