# The lucky wheel: the board (eight segments in the seat colours inside a gold rim with lamps),
# its hub, the pointer above it, the small wheel of the home button and the free-rewards card's
# backgrounds (lit and gray) and its pin.
import math

from art import *

WHEEL = 900
SEGMENTS = 8


def wedge_d(cx, cy, r, a0, a1):
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    return f"M{cx},{cy} L{x0:.2f},{y0:.2f} A{r},{r} 0 0,1 {x1:.2f},{y1:.2f} Z"


def wheel(s, size, lamps=True):
    c = size / 2
    rim = c - 8
    soft_shadow(s, circle_d(c, c, rim))
    s.path(circle_d(c, c, rim), fill=s.radial([(0, P.primary), (1, P.primaryDark)]),
           stroke=darken(P.primaryDark, 0.3), width=STROKE)
    inner = rim * 0.88
    colours = [seat(name) for name in SEATS] * 2
    step = 2 * math.pi / SEGMENTS
    for i in range(SEGMENTS):
        # Segment 0 is centred on the top, where the pointer stands; the rest follow clockwise.
        a0 = -math.pi / 2 - step / 2 + i * step
        base = colours[i]
        s.path(wedge_d(c, c, inner, a0, a0 + step), fill=s.radial([(0, lighten(base, 0.25)), (1, darken(base, 0.1))]),
               stroke=darken(P.navyDeep, 0.1), width=STROKE * size / WHEEL * 1.5)
    s.path(circle_d(c, c, inner), fill="none", stroke=darken(P.primaryDark, 0.25), width=STROKE * 1.5)
    if lamps:
        for i in range(SEGMENTS * 2):
            a = -math.pi / 2 + i * step / 2
            x, y = c + (rim * 0.94) * math.cos(a), c + (rim * 0.94) * math.sin(a)
            s.path(circle_d(x, y, rim * 0.03), fill=s.radial([(0, "#FFFFFF"), (1, lighten(P.primary, 0.4))]))
    shine(s, f"M{c - inner * 0.7:.1f},{c - inner * 0.5:.1f} Q{c:.1f},{c - inner * 1.05:.1f} "
             f"{c + inner * 0.7:.1f},{c - inner * 0.5:.1f} Q{c:.1f},{c - inner * 0.75:.1f} "
             f"{c - inner * 0.7:.1f},{c - inner * 0.5:.1f} Z", 0.25)


@sprite("LuckyWheel/Wheel", WHEEL, WHEEL)
def board(s):
    wheel(s, WHEEL)


@sprite("LuckyWheel/Hub", 200, 200)
def hub(s):
    orb(s, 100, 96, 84, P.primary, P.primaryDark)
    s.path(circle_d(100, 96, 50), fill=s.radial([(0, P.navyRaised), (1, P.navyDeep)]),
           stroke=darken(P.primaryDark, 0.3), width=STROKE)
    shine(s, "M60,70 Q100,34 140,70 Q100,56 60,70 Z", 0.5)


@sprite("LuckyWheel/Pointer", 140, 180, pivot=[0.5, 1.0])
def pointer(s):
    d = "M70,170 L20,60 Q12,16 70,12 Q128,16 120,60 Z"
    soft_shadow(s, d)
    solid(s, d, P.danger)
    s.path(circle_d(70, 56, 22), fill=s.radial([(0, "#FFFFFF"), (1, P.primary)]),
           stroke=darken(P.primaryDark, 0.3), width=STROKE)


@sprite("LuckyWheel/Icon", 132, 132)
def icon(s):
    wheel(s, 132, lamps=False)
    orb(s, 66, 66, 14, P.primary, P.primaryDark)


@sprite("FreeRewards/Card_Active", 240, 240, border=[60, 60, 60, 60])
def card_active(s):
    x, y, w, h = PAD, PAD, 240 - 2 * PAD, 240 - PAD - PAD_BOTTOM
    card(s, x, y, w, h, RADIUS_M, top=mix(P.success, P.navyCard, 0.35), bottom=mix(P.successDark, P.navyDeep, 0.5),
         stroke=P.success)


@sprite("FreeRewards/Card_Gray", 240, 240, border=[60, 60, 60, 60])
def card_gray(s):
    x, y, w, h = PAD, PAD, 240 - 2 * PAD, 240 - PAD - PAD_BOTTOM
    card(s, x, y, w, h, RADIUS_M, top=P.navyCard, bottom=P.navyDeep, stroke=P.navyStroke)


@sprite("FreeRewards/Pin", 72, 72)
def pin(s):
    orb(s, 36, 34, 24, P.danger, P.dangerDark)
    shine(s, "M22,26 Q36,12 50,26 Q36,20 22,26 Z", 0.55)
