# The referral path: the row cards (a plain row, a reward row and the gold chest row), the two
# level badges (a gold star for reward rows, a small navy disc for the rest), the round back
# behind a row's reward icon, the row's ready marker, the ready mark on a player's avatar and
# the empty avatar slot. Cards are nine-sliced to the row's size.
from art import *

ROW_W, ROW_H = 240, 200
ROW_BORDER = [56, 56, 56, 56]


def row(key, top, bottom, stroke, rim=None):
    @sprite(key, ROW_W, ROW_H, border=ROW_BORDER)
    def picture(s):
        x, y, w, h = PAD, PAD, ROW_W - 2 * PAD, ROW_H - PAD - PAD_BOTTOM
        card(s, x, y, w, h, RADIUS_M, top=top, bottom=bottom, stroke=stroke)
        if rim:
            s.path(rrect_d(x + STROKE * 1.5, y + STROKE * 1.5, w - STROKE * 3, h - STROKE * 3, RADIUS_M - STROKE * 1.5),
                   stroke=rim, width=STROKE, opacity=0.8)


row("Referral/Row_Normal", P.navyCard, P.navyDeep, P.navyStroke)
row("Referral/Row_Reward", P.navyRaised, P.navyCard, P.secondary)
row("Referral/Row_Chest", mix(P.primary, P.navyCard, 0.7), mix(P.primaryDark, P.navyDeep, 0.8), P.primary,
    rim=P.primaryDark)


@sprite("Referral/Badge_Reward", 160, 160)
def badge_reward(s):
    points = star_points(80, 80, 70, 44, n=8)
    d = rounded_polygon_d(points, 6)
    soft_shadow(s, d)
    solid(s, d, P.primary)
    s.path(circle_d(80, 80, 40), fill=s.radial([(0, lighten(P.primary, 0.2)), (1, P.primaryDark)]),
           stroke=darken(P.primaryDark, 0.3), width=STROKE)
    shine(s, "M48,64 Q80,30 112,64 Q80,52 48,64 Z", 0.5)


@sprite("Referral/Badge_Normal", 160, 160)
def badge_normal(s):
    orb(s, 80, 76, 56, P.secondary, P.secondaryDark)
    s.path(circle_d(80, 76, 40), fill=s.radial([(0, P.navyRaised), (1, P.navyDeep)]), opacity=0.85)


@sprite("Referral/RewardBack", 200, 200)
def reward_back(s):
    s.path(circle_d(100, 100, 92), fill=s.radial([(0, lighten(P.navyRaised, 0.2), 0.95), (1, P.navyCard, 0.0)]))
    s.path(circle_d(100, 100, 70), fill=s.radial([(0, P.navyRaised), (1, P.navyDeep)]),
           stroke=P.navyStroke, width=STROKE)


@sprite("Referral/ReadyMarker", 96, 96)
def ready_marker(s):
    s.path(circle_d(48, 48, 46), fill=s.radial([(0, P.success, 0.6), (1, P.success, 0.0)]))
    orb(s, 48, 46, 30, P.success, P.successDark)
    glyph(s, lambda: s.path("M34,47 L44,57 L62,37", stroke=white_face(s), width=9))


@sprite("Referral/ReadyMark", 56, 56)
def ready_mark(s):
    orb(s, 28, 26, 22, P.primary, P.primaryDark)
    glyph(s, lambda: s.path("M28,14 V28 M28,36 V38", stroke=white_face(s), width=7))


@sprite("Referral/AvatarSlot", 128, 128)
def avatar_slot(s):
    d = circle_d(64, 62, 56)
    soft_shadow(s, d)
    s.path(d, fill=s.radial([(0, P.navyRaised), (1, P.navyDeep)]), stroke=P.navyStroke, width=STROKE)
