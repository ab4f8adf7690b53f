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


def bubble(s):
    # The quick-chat packs' speech bubble.
    d = rrect_d(24, 36, 208, 150, RADIUS_L) + " " + rounded_polygon_d([(64, 170), (112, 170), (54, 230)], 6)
    soft_shadow(s, d)
    # Outline first at twice the width, then the fill over it: only the outer edge stays.
    s.path(d, fill=P.navyStroke, stroke=P.navyStroke, width=2 * STROKE)
    s.path(d, fill=s.linear([(0, "#FFFFFF"), (0.55, "#FFFFFF"), (1, darken("#FFFFFF", 0.12))],
                            y1=36, y2=230, units="userSpaceOnUse"))


@sprite("Cosmetics/Chat_Default", 256, 256)
def chat_default(s):
    # The quick-chat pack: a speech bubble with three dots.
    bubble(s)
    for i, name in enumerate(("Red", "Blue", "Green")):
        orb(s, 80 + i * 48, 110, 17, seat(name), seat_dark(name), stroke=False)


def face(s):
    # A yellow face cut out with a white sticker edge.
    c = 128
    soft_shadow(s, circle_d(c, c, 112))
    s.path(circle_d(c, c, 112), fill="#FFFFFF")
    s.path(circle_d(c, c, 100), fill=s.radial([(0, lighten(P.primary, 0.35)), (0.7, P.primary), (1, P.primaryDark)], cy=0.35, r=0.7))
    shine(s, "M62,92 A70,52 0 0 1 194,92 A74,30 0 0 0 62,92 Z", 0.5)


@sprite("Cosmetics/Sticker_Default", 256, 256)
def sticker_default(s):
    # The default sticker: a laughing face cut out with a white sticker edge.
    face(s)
    ink = P.textDark
    s.path("M78,112 Q94,92 110,112", stroke=ink, width=10)
    s.path("M146,112 Q162,92 178,112", stroke=ink, width=10)
    mouth = "M74,140 Q128,148 182,140 Q176,204 128,206 Q80,204 74,140 Z"
    s.path(mouth, fill=darken(P.dangerDark, 0.35))
    s.path("M98,180 Q128,168 158,180 Q150,202 128,203 Q106,202 98,180 Z", fill=P.danger)
    s.path("M80,142 Q128,150 176,142 L172,156 Q128,162 84,156 Z", fill="#FFFFFF")
    for cx in (66, 190):
        s.path(circle_d(cx, 146, 14), fill=P.danger, opacity=0.35)


# The quick-chat phrases and stickers beyond the default packs.
@sprite("Cosmetics/Chat_Heart", 256, 256)
def chat_heart(s):
    bubble(s)
    heart = "M128,160 C92,134 78,118 78,98 C78,82 90,72 104,72 C114,72 122,78 128,88 C134,78 142,72 152,72 C166,72 178,82 178,98 C178,118 164,134 128,160 Z"
    solid(s, heart, P.danger)
    shine(s, "M92,92 C92,84 98,80 104,80 C110,80 114,84 116,88 C108,88 100,90 92,96 Z", 0.6)


@sprite("Cosmetics/Chat_Thumb", 256, 256)
def chat_thumb(s):
    bubble(s)
    thumb = ("M86,108 H106 L124,74 C128,66 140,68 140,78 V100 H166 C176,100 182,108 180,116 L172,150 "
             "C170,158 164,162 156,162 H106 V108 Z M74,108 H98 V162 H74 Z")
    solid(s, thumb, P.primary)


@sprite("Cosmetics/Chat_Clock", 256, 256)
def chat_clock(s):
    bubble(s)
    orb(s, 128, 112, 46, P.secondary, P.secondaryDark)
    s.path("M128,88 V114 L146,126", stroke="#FFFFFF", width=10)


@sprite("Cosmetics/Sticker_Love", 256, 256)
def sticker_love(s):
    face(s)
    for cx in (94, 162):
        heart = (f"M{cx},128 C{cx - 24},112 {cx - 30},100 {cx - 30},90 C{cx - 30},80 {cx - 22},74 {cx - 14},74 "
                 f"C{cx - 8},74 {cx - 3},78 {cx},84 C{cx + 3},78 {cx + 8},74 {cx + 14},74 C{cx + 22},74 {cx + 30},80 "
                 f"{cx + 30},90 C{cx + 30},100 {cx + 24},112 {cx},128 Z")
        s.path(heart, fill=P.danger)
    s.path("M88,160 Q128,196 168,160", stroke=P.textDark, width=10)


@sprite("Cosmetics/Sticker_Wow", 256, 256)
def sticker_wow(s):
    face(s)
    for cx in (94, 162):
        s.path(circle_d(cx, 104, 14), fill=P.textDark)
        s.path(circle_d(cx + 4, 99, 4), fill="#FFFFFF")
    s.path("M82,76 Q94,66 108,72", stroke=P.textDark, width=8)
    s.path("M148,72 Q162,66 174,76", stroke=P.textDark, width=8)
    s.path(circle_d(128, 168, 22), fill=darken(P.dangerDark, 0.35))


@sprite("Cosmetics/Sticker_Sad", 256, 256)
def sticker_sad(s):
    face(s)
    s.path("M78,108 Q94,120 110,108", stroke=P.textDark, width=10)
    s.path("M146,108 Q162,120 178,108", stroke=P.textDark, width=10)
    s.path("M92,176 Q128,146 164,176", stroke=P.textDark, width=10)
    s.path("M170,122 C180,140 184,150 176,158 C168,164 158,156 162,144 Z", fill=P.secondary)
