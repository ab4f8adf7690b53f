# The direct chat's pictures: the two bubble sides (nine-slice, the tail at the top corner on
# the speaker's side), the sticker bubble, and the send, sticker and scroll-down icons.
from art import *

ICON = 96
W, H = 160, 140
TAIL = 18


def _bubble(s, own):
    top = lighten(P.secondary, 0.08) if own else lighten(P.navyRaised, 0.06)
    bottom = P.secondaryDark if own else mix(P.navyRaised, P.navyCard, 0.6)
    x, y, w, h, r = PAD + TAIL, PAD, W - 2 * PAD - TAIL, H - PAD - PAD_BOTTOM, RADIUS_M
    if own:  # the player's own, on the right: tail at the top right
        x = PAD
        tail = [(x + w - r, y), (W - PAD, y), (x + w - 2, y + 30)]
    else:
        tail = [(PAD, y), (x + r, y), (x + 2, y + 30)]
    body = rrect_d(x, y, w, h, r) + " " + polygon_d(tail)
    soft_shadow(s, body)
    s.path(body, fill=s.linear([(0, top), (1, bottom)]))
    gloss(s, x + 8, y + 6, w - 16, h * 0.35, r - 8, strength=0.22)


_side = PAD + TAIL + RADIUS_M + 4


@sprite("Chat/Bubble_Own", W, H, border=[PAD + RADIUS_M + 4, PAD_BOTTOM + RADIUS_M + 4, _side, PAD + RADIUS_M + 4])
def bubble_own(s):
    _bubble(s, True)


@sprite("Chat/Bubble_Friend", W, H, border=[_side, PAD_BOTTOM + RADIUS_M + 4, PAD + RADIUS_M + 4, PAD + RADIUS_M + 4])
def bubble_friend(s):
    _bubble(s, False)


@sprite("Chat/StickerBubble", 144, 144, border=[40, 48, 40, 40])
def sticker_bubble(s):
    inset(s, PAD, PAD, 144 - 2 * PAD, 144 - PAD - PAD_BOTTOM, RADIUS_M, fill=mix(P.navy, P.navyCard, 0.5))


stroked_symbols([
    ("Chat/Icon_ScrollDown", "M48,24 V68 M28,50 L48,70 L68,50", 13),
], ICON)


@sprite("Chat/Icon_Send", ICON, ICON)
def icon_send(s):
    # A paper plane pointing left, the way a right-to-left line runs.
    white_symbol(s, polygon_d([(20, 48), (78, 22), (66, 48), (78, 74)]))


@sprite("Chat/Icon_Sticker", ICON, ICON)
def icon_sticker(s):
    face = circle_d(48, 48, 32)
    eyes = circle_d(37, 40, 5) + " " + circle_d(59, 40, 5)
    white_symbol(s, face + " " + eyes, rule="evenodd")
    s.path("M34,56 Q48,70 62,56", stroke=P.navy, width=7)
