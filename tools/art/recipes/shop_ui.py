# The shop tab's card and its coming-soon picture.
from art import *

CARD_W, CARD_H = 240, 300


@sprite("Shop/Card", CARD_W, CARD_H, border=[PAD + RADIUS_L + 4, PAD_BOTTOM + RADIUS_L + 4, PAD + RADIUS_L + 4, 96])
def shop_card(s):
    # A raised navy card whose upper part holds a soft light for the pack's picture; the light
    # sits in the stretched middle, so it spreads with the card.
    w, h = CARD_W - 2 * PAD, CARD_H - PAD - PAD_BOTTOM
    card(s, PAD, PAD, w, h, RADIUS_L, top=lighten(P.navyRaised, 0.06), bottom=P.navyCard, shine=0.2)
    s.path(rrect_d(PAD + 10, PAD + 10, w - 20, h - 20, RADIUS_L - 8),
           fill=s.radial([(0, P.secondary, 0.35), (0.7, P.secondary, 0.06), (1, P.secondary, 0.0)], cy=0.45, r=0.6))


@sprite("Shop/ComingSoon", 520, 520)
def coming_soon(s):
    # A shop stall with its shutter down and a clock: the packs are on their way.
    s.path(circle_d(260, 250, 230), fill=s.radial([(0, P.secondary, 0.35), (1, P.secondary, 0.0)]))
    # The stall and its shutter.
    body = rrect_d(96, 200, 328, 250, RADIUS_M)
    soft_shadow(s, body)
    solid(s, body, P.navyRaised, top=0.15, bottom=0.2)
    shutter = rrect_d(126, 232, 268, 196, RADIUS_S)
    s.path(shutter, fill=s.linear([(0, lighten(P.navyStroke, 0.25)), (1, P.navyStroke)]), stroke=darken(P.navyStroke, 0.4))
    for y in range(256, 420, 28):
        s.path(f"M134,{y} H386", stroke=darken(P.navyStroke, 0.35), width=STROKE)
    solid(s, rrect_d(236, 404, 48, 16, 8), P.primary)
    # The striped awning over it, scalloped at its edge.
    stripes = 6
    sw = 380 / stripes
    for i in range(stripes):
        colour = P.danger if i % 2 == 0 else "#FFFFFF"
        x = 70 + i * sw
        d = (f"M{x + 12},{120} L{x + sw - 12},{120} L{x + sw},{200} "
             f"A{sw / 2},{sw / 2.6} 0 0 1 {x},{200} Z")
        solid(s, d, colour, top=0.15, bottom=0.12)
    solid(s, rrect_d(78, 104, 364, 26, 12), P.dangerDark)
    # The clock hanging on the shutter.
    orb(s, 370, 190, 74, P.primary, P.primaryDark)
    s.path(circle_d(370, 190, 54), fill="#FFFFFF", stroke=darken(P.primaryDark, 0.3))
    s.path("M370,190 V152 M370,190 L396,206", stroke=P.textDark, width=9)
    s.path(circle_d(370, 190, 8), fill=P.textDark)
