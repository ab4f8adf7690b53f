# What the in-match seat views stand on: the card behind each seat in its colour, the turn
# timer ring, the mute switch and the speech bubble of stickers and quick chat.
from art import *


for _name in SEATS:
    @sprite(f"Board/TurnCard_{_name}", 200, 240, border=[56, 64, 56, 56])
    def turn_card(s, n=_name):
        raised(s, PAD, PAD, 200 - 2 * PAD, 240 - PAD - PAD_BOTTOM, RADIUS_L, seat(n), seat_dark(n), lip=12, shine=0.35)


@sprite("Board/TurnCard_Off", 200, 240, border=[56, 64, 56, 56])
def turn_card_off(s):
    card(s, PAD, PAD, 200 - 2 * PAD, 240 - PAD - PAD_BOTTOM, RADIUS_L)


@sprite("Board/TimerRing", 192, 192)
def timer_ring(s):
    # Filled as a fraction by the seat view; white so the view tints it.
    s.path(circle_d(96, 96, 84), stroke="#FFFFFF", width=14)


@sprite("Board/TimerRing_Track", 192, 192)
def timer_ring_track(s):
    s.path(circle_d(96, 96, 84), stroke=P.navyDeep, width=18, opacity=0.8)
    s.path(circle_d(96, 96, 84), stroke=P.navyStroke, width=2)


def speaker(s, muted):
    def draw():
        s.path("M18,38 H32 L50,22 V74 L32,58 H18 Z", fill=white_face(s), stroke="#FFFFFF", width=4)
        if muted:
            s.path("M60,36 L80,60 M80,36 L60,60", stroke="#FFFFFF", width=8)
        else:
            s.path("M60,36 A16,16 0 0 1 60,60", stroke="#FFFFFF", width=7)
            s.path("M68,26 A28,28 0 0 1 68,70", stroke="#FFFFFF", width=7)
    glyph(s, draw)


sprite("Board/Icon_Mute", 96, 96)(lambda s: speaker(s, True))
sprite("Board/Icon_Unmute", 96, 96)(lambda s: speaker(s, False))


@sprite("Board/Bubble", 180, 160, border=[52, 70, 52, 48])
def bubble(s):
    body = rrect_d(PAD, PAD, 180 - 2 * PAD, 120, RADIUS_M)
    tail = "M62,122 L86,150 L100,122 Z"
    soft_shadow(s, body)
    s.path(tail, fill="#FFFFFF")
    s.path(body, fill=s.linear([(0, "#FFFFFF"), (1, "#E4EAFF")]))
    s.path(rrect_d(PAD + 2, PAD + 2, 180 - 2 * PAD - 4, 116, RADIUS_M - 2), stroke=P.textMuted, width=2, opacity=0.6)
