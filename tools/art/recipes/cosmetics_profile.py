# The default banner, logo, quick-chat pack and sticker, as the cosmetic data names them.
from art import *


@sprite("Cosmetics/Banner_Default", 960, 320, border=[64, 72, 64, 64])
def banner_default(s):
    # The wide card behind a profile's name: blue, with the board's dots running across it.
    w, h = 960, 320
    x, y, bw, bh = PAD, PAD, w - 2 * PAD, h - PAD - PAD_BOTTOM
    d = rrect_d(x, y, bw, bh, RADIUS_L)
    soft_shadow(s, d)
    s.path(d, fill=s.linear([(0, lighten(P.secondary, 0.1)), (0.5, P.secondaryDark), (1, mix(P.secondaryDark, P.navyCard, 0.6))],
                            x2=1, y2=1))
    clip = s.clip(d)

    def pattern():
        for row in range(4):
            for col in range(13):
                cx, cy = 40 + col * 74 + (row % 2) * 37, 40 + row * 74
                s.path(circle_d(cx, cy, 7), fill="#FFFFFF", opacity=0.12)
        s.path(f"M{w * 0.55},0 L{w * 0.75},0 L{w * 0.5},{h} L{w * 0.3},{h} Z", fill="#FFFFFF", opacity=0.06)
        s.path(f"M{w * 0.8},0 L{w * 0.86},0 L{w * 0.61},{h} L{w * 0.55},{h} Z", fill="#FFFFFF", opacity=0.06)
    s.group(pattern, clip=clip)
    gloss(s, x, y, bw, bh, RADIUS_L, 0.25, height=RADIUS_L + STROKE)
    s.path(rrect_d(x + STROKE / 2, y + STROKE / 2, bw - STROKE, bh - STROKE, RADIUS_L - STROKE / 2), stroke=darken(P.secondaryDark, 0.3))


@sprite("Cosmetics/Logo_Default", 256, 256)
def logo_default(s):
    # A player's own mark: a gold-rimmed blue shield with a star.
    shield = "M128,16 C160,32 196,36 220,36 C220,120 196,196 128,240 C60,196 36,120 36,36 C60,36 96,32 128,16 Z"
    inner = "M128,40 C152,52 178,56 196,56 C194,120 176,176 128,212 C80,176 62,120 60,56 C78,56 104,52 128,40 Z"
    soft_shadow(s, shield)
    solid(s, shield, P.primary)
    s.path(inner, fill=shaded(s, P.secondary, 0.25, 0.25), stroke=darken(P.secondaryDark, 0.3))
    shine(s, "M128,48 C150,59 172,63 186,63 C186,90 182,104 176,116 H80 C74,104 70,90 70,63 C84,63 106,59 128,48 Z", 0.3)
    star = rounded_polygon_d(star_points(128, 126, 52, 24), 6)
    s.path(star, fill="#000000", opacity=0.25, extra='transform="translate(0,4)"')
    solid(s, star, P.primary)


@sprite("Cosmetics/Chat_Default", 256, 256)
def chat_default(s):
    # The quick-chat pack: a speech bubble with three dots.
    bubble = rrect_d(24, 36, 208, 150, RADIUS_L) + " " + rounded_polygon_d([(64, 170), (112, 170), (54, 230)], 6)
    soft_shadow(s, bubble)
    # Outline first at twice the width, then the fill over it: only the outer edge stays.
    s.path(bubble, fill=P.navyStroke, stroke=P.navyStroke, width=2 * STROKE)
    s.path(bubble, fill=s.linear([(0, "#FFFFFF"), (0.55, "#FFFFFF"), (1, darken("#FFFFFF", 0.12))],
                                 y1=36, y2=230, units="userSpaceOnUse"))
    for i, name in enumerate(("Red", "Blue", "Green")):
        orb(s, 80 + i * 48, 110, 17, seat(name), seat_dark(name), stroke=False)


@sprite("Cosmetics/Sticker_Default", 256, 256)
def sticker_default(s):
    # The default sticker: a laughing face cut out with a white sticker edge.
    c = 128
    soft_shadow(s, circle_d(c, c, 112))
    s.path(circle_d(c, c, 112), fill="#FFFFFF")
    s.path(circle_d(c, c, 100), fill=s.radial([(0, lighten(P.primary, 0.35)), (0.7, P.primary), (1, P.primaryDark)], cy=0.35, r=0.7))
    shine(s, "M62,92 A70,52 0 0 1 194,92 A74,30 0 0 0 62,92 Z", 0.5)
    ink = P.textDark
    s.path("M78,112 Q94,92 110,112", stroke=ink, width=10)
    s.path("M146,112 Q162,92 178,112", stroke=ink, width=10)
    mouth = "M74,140 Q128,148 182,140 Q176,204 128,206 Q80,204 74,140 Z"
    s.path(mouth, fill=darken(P.dangerDark, 0.35))
    s.path("M98,180 Q128,168 158,180 Q150,202 128,203 Q106,202 98,180 Z", fill=P.danger)
    s.path("M80,142 Q128,150 176,142 L172,156 Q128,162 84,156 Z", fill="#FFFFFF")
    for cx in (66, 190):
        s.path(circle_d(cx, 146, 14), fill=P.danger, opacity=0.35)
