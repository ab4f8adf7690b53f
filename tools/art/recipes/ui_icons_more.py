# More icons the screens share, 96 x 96: white symbols (tintable) and a few coloured ones;
# the plain stroked ones are in ui_icons.py's table.
from art import *

ICON = 96


@sprite("UI/Icon_Share", ICON, ICON)
def icon_share(s):
    white_symbol(s, "M30,48 L64,28 M30,48 L64,68", width=7)
    white_symbol(s, circle_d(28, 48, 12) + " " + circle_d(66, 26, 12) + " " + circle_d(66, 70, 12))


@sprite("UI/Icon_Chat", ICON, ICON)
def icon_chat(s):
    white_symbol(s, rrect_d(16, 18, 64, 46, RADIUS_S) + " M30,60 L26,80 L48,62 Z" + " "
                 + circle_d(34, 41, 5) + " " + circle_d(48, 41, 5) + " " + circle_d(62, 41, 5), rule="evenodd")


@symbol("UI/Icon_Mail", ICON)
def icon_mail(s):
    s.path(rrect_d(16, 24, 64, 48, RADIUS_S), fill=white_face(s))
    s.path("M20,30 L48,52 L76,30", stroke=P.navyCard, width=6)


@sprite("UI/Icon_Person", ICON, ICON)
def icon_person(s):
    white_symbol(s, circle_d(48, 32, 15) + " M20,78 C20,56 34,50 48,50 C62,50 76,56 76,78 Z")


@sprite("UI/Icon_PersonAdd", ICON, ICON)
def icon_person_add(s):
    white_symbol(s, circle_d(40, 32, 14) + " M14,78 C14,57 27,51 40,51 C53,51 66,57 66,78 Z")
    white_symbol(s, "M74,22 V50 M60,36 H88", width=9)


@sprite("UI/Icon_Mic", ICON, ICON)
def icon_mic(s):
    white_symbol(s, rrect_d(36, 14, 24, 42, 12))
    white_symbol(s, "M26,46 A22,22 0 0 0 70,46 M48,68 V80 M36,80 H60", width=7)


@sprite("UI/Icon_MicOff", ICON, ICON)
def icon_mic_off(s):
    icon_mic(s)
    s.path("M22,18 L74,78", stroke=P.navyCard, width=14)
    glyph(s, lambda: s.path("M22,18 L74,78", stroke=P.danger, width=8))


def _speaker(s):
    white_symbol(s, "M16,38 H30 L50,20 V76 L30,58 H16 Z")


@sprite("UI/Icon_SoundOn", ICON, ICON)
def icon_sound_on(s):
    _speaker(s)
    white_symbol(s, "M60,36 A16,16 0 0 1 60,60 M68,26 A28,28 0 0 1 68,70", width=7)


@sprite("UI/Icon_SoundOff", ICON, ICON)
def icon_sound_off(s):
    _speaker(s)
    white_symbol(s, "M60,36 L80,60 M80,36 L60,60", width=8)


@sprite("UI/Icon_Music", ICON, ICON)
def icon_music(s):
    white_symbol(s, "M36,66 V24 L72,16 V58", width=8)
    white_symbol(s, circle_d(28, 68, 11) + " " + circle_d(64, 60, 11))


@symbol("UI/Icon_Video", ICON)
def icon_video(s):
    # A rewarded video: a screen with a play mark.
    s.path(rrect_d(14, 22, 68, 50, RADIUS_S), fill=white_face(s))
    s.path(rounded_polygon_d([(40, 34), (62, 47), (40, 60)], 3), fill=P.danger)


@sprite("UI/Icon_Clock", ICON, ICON)
def icon_clock(s):
    white_symbol(s, circle_d(48, 48, 32), width=8)
    white_symbol(s, "M48,30 V48 L60,56", width=8)


@sprite("UI/Icon_Copy", ICON, ICON)
def icon_copy(s):
    white_symbol(s, rrect_d(34, 16, 42, 50, 10), width=8)
    white_symbol(s, "M24,32 V78 H60", width=8)


# --- coloured icons
@sprite("UI/Icon_Heart", ICON, ICON)
def icon_heart(s):
    d = "M48,82 C28,68 12,56 12,38 C12,24 22,14 34,14 C41,14 46,18 48,24 C50,18 55,14 62,14 C74,14 84,24 84,38 C84,56 68,68 48,82 Z"
    soft_shadow(s, d, dy=3, blur=2.5)
    solid(s, d, P.seatRed)
    shine(s, "M22,30 C26,22 34,20 40,24 C34,28 28,34 26,42 C20,40 20,34 22,30 Z", 0.7)


@symbol("UI/Icon_Gift", ICON)
def icon_gift(s):
    solid(s, rrect_d(18, 44, 60, 40, 8), P.seatRed)
    solid(s, rrect_d(12, 30, 72, 18, 7), lighten(P.seatRed, 0.1))
    s.path(rrect_d(43, 30, 10, 54, 2), fill=P.primary)
    for side in (-1, 1):
        s.path(f"M48,30 C{48 + side * 8},14 {48 + side * 26},14 {48 + side * 20},28 Z", fill=P.primary,
               stroke=P.primaryDark, width=3)


@symbol("UI/Icon_Trophy", ICON)
def icon_trophy(s):
    s.path("M30,26 C14,26 14,48 34,50 M66,26 C82,26 82,48 62,50", stroke=P.primaryDark, width=6)
    solid(s, "M28,16 H68 C68,44 60,58 48,60 C36,58 28,44 28,16 Z", P.primary)
    solid(s, rrect_d(43, 58, 10, 12, 3), P.primaryDark)
    solid(s, rrect_d(30, 68, 36, 14, 5), P.primary)
    shine(s, "M34,20 H46 C46,34 44,44 40,50 C36,42 34,32 34,20 Z", 0.5)


@symbol("UI/Icon_Hint", ICON)
def icon_hint(s):
    # A light bulb: the board's hint.
    s.path(circle_d(48, 40, 34), fill=s.radial([(0, P.primary, 0.55), (1, P.primary, 0.0)]))
    solid(s, "M48,14 C30,14 20,28 22,42 C24,54 34,58 36,66 H60 C62,58 72,54 74,42 C76,28 66,14 48,14 Z", P.seatYellow)
    solid(s, rrect_d(36, 66, 24, 16, 5), P.seatGray)
    shine(s, "M34,26 C38,20 44,18 48,20 C42,24 38,30 36,38 C32,36 32,30 34,26 Z", 0.8)


@symbol("UI/Icon_Crown", ICON)
def icon_crown(s):
    solid(s, rounded_polygon_d([(18, 72), (12, 26), (34, 44), (48, 18), (62, 44), (84, 26), (78, 72)], 6), P.primary)
    orb(s, 48, 58, 7, P.seatRed, P.dangerDark, stroke=False)
