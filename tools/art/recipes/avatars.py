# Avatars: friendly characters from simple shapes on a lit round backdrop, 256 x 256. A frame
# (frames.py) is drawn at the same size and centre over them.
from art import *

SIZE = 256
C = SIZE / 2
DISC = 116          # the backdrop's radius; frames cover its rim
INK = P.textDark
SKINS = ("#FFD7B0", "#E8B48A", "#C68A62", "#8D5A3B")


def backdrop(s, colour):
    d = circle_d(C, C, DISC)
    s.path(d, fill=s.radial([(0, lighten(colour, 0.35)), (0.65, colour), (1, darken(colour, 0.3))], cy=0.3, r=0.75))
    # Faint dots of the board behind the character.
    for x in range(3):
        for y in range(3):
            s.path(circle_d(C - 64 + x * 64, C - 64 + y * 64, 6), fill="#FFFFFF", opacity=0.12)
    return s.clip(d)


def body(s, colour, collar=None):
    d = f"M{C - 100},{SIZE} V226 C{C - 100},178 {C - 56},164 {C},164 C{C + 56},164 {C + 100},178 {C + 100},226 V{SIZE} Z"
    solid(s, d, colour)
    if collar:
        s.path(f"M{C - 30},166 L{C},196 L{C + 30},166 Z", fill=collar)


def head(s, skin, r=58, cy=116):
    solid(s, circle_d(C, cy, r), skin, top=0.2, bottom=0.12)


def ears(s, skin, cy=120, dx=58):
    for x in (C - dx, C + dx):
        solid(s, circle_d(x, cy, 14), skin, top=0.15, bottom=0.15)


def hair(s, colour, fringe_y=96, part=0.0, side=118):
    """A cap of hair over the head's top; `part` moves the fringe's lowest point left (-) or right (+)."""
    low = C + part * 40
    s_path = (f"M{C - 62},{side} C{C - 70},26 {C + 70},26 {C + 62},{side} "
              f"C{C + 50},{fringe_y - 6} {low + 20},{fringe_y - 24} {low},{fringe_y - 14} "
              f"C{low - 24},{fringe_y - 4} {C - 48},{fringe_y} {C - 62},{side} Z")
    solid(s, s_path, colour)


def mirrored(s, points, colour, r=6):
    """A shape and its mirror image across the middle (ears, horns, tufts); points as (dx, y)."""
    for side in (-1, 1):
        solid(s, rounded_polygon_d([(C + side * dx, y) for dx, y in points], r), colour)


def person(s, shirt, skin, collar=None):
    """Shoulders, ears and head of a person; hair and face come on top."""
    body(s, shirt, collar)
    ears(s, skin)
    head(s, skin)


def face(s, cy=122, dx=22, eye=9, smile=True, cheeks=True, wink=False):
    for i, x in enumerate((C - dx, C + dx)):
        if wink and i == 1:
            s.path(f"M{x - 9},{cy} Q{x},{cy - 8} {x + 9},{cy}", stroke=INK, width=6)
            continue
        s.path(f"M{x - eye * 0.8},{cy} A{eye * 0.8},{eye} 0 1 0 {x + eye * 0.8},{cy} A{eye * 0.8},{eye} 0 1 0 {x - eye * 0.8},{cy} Z",
               fill=INK)
        s.path(circle_d(x + eye * 0.3, cy - eye * 0.4, eye * 0.32), fill="#FFFFFF")
    if cheeks:
        for x in (C - dx - 16, C + dx + 16):
            s.path(circle_d(x, cy + 20, 9), fill=P.danger, opacity=0.3)
    if smile:
        s.path(f"M{C - 16},{cy + 22} Q{C},{cy + 36} {C + 16},{cy + 22}", stroke=INK, width=6)


def avatar(key, colour):
    """Registers a character drawn by the decorated function on a backdrop of `colour`."""
    def register(draw):
        def picture(s):
            soft_shadow(s, circle_d(C, C, DISC))
            clip = backdrop(s, colour)
            s.group(lambda: draw(s), clip=clip)
            shine(s, f"M{C - 84},{C - 66} A{DISC - 10},{DISC - 20} 0 0 1 {C + 84},{C - 66} "
                     f"A{DISC},{DISC * 0.55} 0 0 0 {C - 84},{C - 66} Z", 0.25)
        sprite(key, SIZE, SIZE)(picture)
        return draw
    return register


# --- people
@avatar("Cosmetics/Avatar_Default", P.secondary)
def default(s):
    person(s, P.navyRaised, SKINS[0], collar="#FFFFFF")
    hair(s, "#6B4A34", part=0.6)
    face(s)


@avatar("Cosmetics/Avatar_OpponentBoy", P.danger)
def opponent_boy(s):
    person(s, P.secondaryDark, SKINS[1], collar=P.primary)
    spikes = [(C - 62, 112), (C - 66, 70), (C - 40, 82), (C - 34, 50), (C - 8, 70), (C + 8, 44), (C + 22, 72),
              (C + 48, 54), (C + 46, 84), (C + 68, 80), (C + 60, 112), (C + 30, 88), (C - 30, 92)]
    solid(s, rounded_polygon_d(spikes, 6), "#2B2233")
    face(s, wink=True)


@avatar("Avatars/Avatar_01", P.secondary)
def boy_cap(s):
    person(s, P.seatRed, SKINS[0])
    solid(s, f"M{C - 60},104 C{C - 60},48 {C + 60},48 {C + 60},104 Z", P.seatBlue)
    solid(s, rrect_d(C - 6, 96, 100, 18, 9), P.seatBlue)
    s.path(circle_d(C, 52, 8), fill=P.seatYellow)
    face(s, cy=130)


@avatar("Avatars/Avatar_02", P.success)
def girl_bow(s):
    solid(s, rrect_d(C - 74, 80, 148, 150, 60), "#3B2A2A")
    body(s, P.seatYellow)
    head(s, SKINS[1])
    hair(s, "#3B2A2A", fringe_y=100, part=-0.5, side=130)
    for wing in ([(C + 34, 66), (C + 70, 44), (C + 70, 88)], [(C + 34, 66), (C - 2, 44), (C - 2, 88)]):
        solid(s, rounded_polygon_d(wing, 6), P.seatRed)
    s.path(circle_d(C + 34, 66, 9), fill=P.dangerDark)
    face(s)


@avatar("Avatars/Avatar_03", P.primary)
def girl_bun(s):
    body(s, P.seatGreen, collar="#FFFFFF")
    solid(s, circle_d(C, 52, 30), "#C0532E")
    head(s, SKINS[0])
    hair(s, "#C0532E", fringe_y=98)
    face(s)


@avatar("Avatars/Avatar_04", P.gem)
def boy_glasses(s):
    person(s, P.seatBlue, SKINS[2], collar=P.primary)
    hair(s, "#1F1A24", fringe_y=92, part=-0.3, side=110)
    face(s, cheeks=False)
    for x in (C - 22, C + 22):
        s.path(circle_d(x, 122, 17), stroke=INK, width=STROKE + 1)
    s.path(f"M{C - 5},120 H{C + 5}", stroke=INK, width=STROKE + 1)


@avatar("Avatars/Avatar_05", P.danger)
def grandpa(s):
    person(s, P.navyRaised, SKINS[1])
    for x in (C - 46, C + 46):
        solid(s, circle_d(x, 100, 18), "#E8ECF8")
    face(s, eye=7, smile=False)
    solid(s, f"M{C - 34},144 C{C - 20},134 {C - 6},138 {C},142 C{C + 6},138 {C + 20},134 {C + 34},144 C{C + 20},156 {C - 20},156 {C - 34},144 Z",
          "#E8ECF8")


# --- animals and friends
@avatar("Avatars/Avatar_06", P.secondary)
def cat(s):
    fur = "#FF9F43"
    body(s, fur)
    mirrored(s, [(62, 110), (52, 44), (14, 76)], fur, r=8)
    for side in (-1, 1):
        s.path(rounded_polygon_d([(C + side * 50, 92), (C + side * 46, 60), (C + side * 26, 78)], 4), fill="#FFC9A8")
    head(s, fur)
    face(s, smile=False)
    s.path(f"M{C - 6},138 L{C + 6},138 L{C},146 Z", fill=P.danger)
    s.path(f"M{C - 12},152 Q{C - 6},158 {C},150 Q{C + 6},158 {C + 12},152", stroke=INK, width=4)
    for side in (-1, 1):
        s.path(f"M{C + side * 34},144 L{C + side * 70},138 M{C + side * 34},152 L{C + side * 70},156", stroke=INK, width=3)


@avatar("Avatars/Avatar_07", P.success)
def bear(s):
    fur = "#9A6A47"
    body(s, fur)
    for side in (-1, 1):
        solid(s, circle_d(C + side * 50, 70, 22), fur)
        s.path(circle_d(C + side * 50, 70, 11), fill="#E0B48E")
    head(s, fur)
    solid(s, f"M{C - 28},146 A28,22 0 1 0 {C + 28},146 A28,22 0 1 0 {C - 28},146 Z", "#E0B48E")
    face(s, cy=118, smile=False)
    s.path(f"M{C - 9},136 H{C + 9} L{C},146 Z", fill=INK)
    s.path(f"M{C - 10},154 Q{C},162 {C + 10},154", stroke=INK, width=4)


@avatar("Avatars/Avatar_08", P.primary)
def robot(s):
    metal = "#AEB8E0"
    body(s, P.navyStroke)
    s.path(f"M{C},58 V36", stroke=darken(metal, 0.4), width=6)
    orb(s, C, 32, 10, P.seatRed, P.dangerDark, stroke=False)
    for side in (-1, 1):
        solid(s, rrect_d(C + side * 64 - 10, 100, 20, 36, 8), P.seatRed)
    solid(s, rrect_d(C - 60, 58, 120, 110, RADIUS_M), metal)
    s.path(rrect_d(C - 46, 84, 92, 50, RADIUS_S), fill=P.navyDeep)
    for x in (C - 22, C + 22):
        s.path(circle_d(x, 108, 11), fill=s.radial([(0, "#FFFFFF"), (0.4, lighten(P.xp, 0.3)), (1, P.success)]))
    s.path(f"M{C - 20},150 H{C + 20}", stroke=darken(metal, 0.4), width=6)


@avatar("Avatars/Avatar_09", P.danger)
def panda(s):
    body(s, "#2A2A36")
    for side in (-1, 1):
        solid(s, circle_d(C + side * 50, 68, 20), "#2A2A36")
    head(s, "#F4F6FF")
    for side in (-1, 1):
        s.path(f"M{C + side * 22},122 m-16,0 a16,20 {side * 30} 1 0 32,0 a16,20 {side * 30} 1 0 -32,0",
               fill="#2A2A36", extra=f'transform="rotate({side * -25} {C + side * 22} 122)"')
    face(s, eye=6, cheeks=True)
    s.path(f"M{C - 8},136 H{C + 8} L{C},143 Z", fill=INK)


@avatar("Avatars/Avatar_10", P.secondary)
def frog(s):
    skin = "#7DDC5A"
    body(s, P.primary)
    for side in (-1, 1):
        solid(s, circle_d(C + side * 34, 76, 26), skin)
    solid(s, f"M{C - 70},130 C{C - 70},78 {C + 70},78 {C + 70},130 C{C + 70},176 {C - 70},176 {C - 70},130 Z", skin)
    for side in (-1, 1):
        s.path(circle_d(C + side * 34, 76, 15), fill="#FFFFFF")
        s.path(circle_d(C + side * 34, 78, 9), fill=INK)
        s.path(circle_d(C + side * 31, 74, 3), fill="#FFFFFF")
    s.path(f"M{C - 40},136 Q{C},164 {C + 40},136", stroke=darken(skin, 0.5), width=6)
    for x in (C - 50, C + 50):
        s.path(circle_d(x, 130, 9), fill=P.danger, opacity=0.35)


@avatar("Avatars/Avatar_11", P.gem)
def monster(s):
    fur = P.seatBlue
    body(s, fur)
    mirrored(s, [(30, 70), (54, 28), (60, 80)], P.primary)
    solid(s, f"M{C - 64},124 C{C - 64},60 {C + 64},60 {C + 64},124 C{C + 64},180 {C - 64},180 {C - 64},124 Z", fur)
    s.path(circle_d(C, 112, 28), fill="#FFFFFF", stroke=darken(fur, 0.5))
    s.path(circle_d(C + 4, 114, 14), fill=INK)
    s.path(circle_d(C + 9, 108, 5), fill="#FFFFFF")
    s.path(f"M{C - 30},148 Q{C},170 {C + 30},148 Z", fill=INK)
    s.path(f"M{C - 14},150 L{C - 8},160 L{C - 2},151 Z M{C + 14},150 L{C + 8},160 L{C + 2},151 Z", fill="#FFFFFF")


@avatar("Avatars/Avatar_12", P.primary)
def owl(s):
    feathers = "#8E6BD8"
    body(s, feathers)
    mirrored(s, [(24, 74), (60, 44), (62, 96)], feathers)
    solid(s, circle_d(C, 124, 64), feathers)
    for side in (-1, 1):
        s.path(circle_d(C + side * 26, 116, 24), fill="#FFFFFF", stroke=darken(feathers, 0.4))
        s.path(circle_d(C + side * 26, 118, 12), fill=INK)
        s.path(circle_d(C + side * 22, 113, 4), fill="#FFFFFF")
    s.path(rounded_polygon_d([(C - 10, 136), (C + 10, 136), (C, 154)], 3), fill=P.primary, stroke=P.primaryDark, width=2)


# --- a seat whose player lost or left: a grey, faceless stand-in
@avatar("Avatars/Avatar_LostOrLeft", P.seatGray)
def lost_or_left(s):
    ghost = mix(P.seatGray, P.navyStroke, 0.5)
    body(s, ghost)
    solid(s, circle_d(C, 116, 58), ghost, top=0.15, bottom=0.1)
    for x in (C - 22, C + 22):
        s.path(f"M{x - 10},122 Q{x},114 {x + 10},122", stroke=P.navyDeep, width=6)
    s.path(f"M{C - 12},150 H{C + 12}", stroke=P.navyDeep, width=6)
