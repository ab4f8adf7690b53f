# Level star badges ("Star_1" .. "Star_4", the level is written over their middle), friends'
# presence icons ("<FriendStatus>_UI_Icon") and the arena kinds ("ArenaType_..."): the names the
# code forms from its enumerations.
from art import *

# The four star tiers climb through the seat colours to purple.
TIERS = [(P.secondary, P.secondaryDark), (P.success, P.successDark), (P.primary, P.primaryDark),
         (P.gem, darken(P.gem, 0.35))]
SILVER = "#E4EAFF"


def level_star(s, tier, base, dark):
    c = 64
    star = rounded_polygon_d(star_points(c, c + 4, 60, 36), 10)
    soft_shadow(s, star)
    s.path(star, fill=shaded(s, lighten(P.primary, 0.1) if tier > 0 else SILVER, 0.3, 0.15),
           stroke=darken(P.primaryDark if tier > 0 else P.seatGray, 0.4))
    s.path(circle_d(c, c + 6, 30), fill=s.linear([(0, lighten(base, 0.3)), (0.6, base), (1, dark)]),
           stroke=darken(dark, 0.3))
    shine(s, f"M{c - 22},{c - 2} A24,18 0 0 1 {c + 22},{c - 2} A26,10 0 0 0 {c - 22},{c - 2} Z", 0.55)
    # Small stars along the bottom tell the tier at a glance.
    for i in range(tier + 1):
        x = c + (i - tier / 2) * 16
        s.path(rounded_polygon_d(star_points(x, 112, 8, 4), 1), fill="#FFFFFF", stroke=darken(dark, 0.3), width=2)


for _tier, (_base, _dark) in enumerate(TIERS):
    sprite(f"Star_{_tier + 1}", 128, 128)(lambda s, t=_tier, b=_base, d=_dark: level_star(s, t, b, d))


# --- presence: a small round mark per state
def presence(s, base, dark, symbol):
    orb(s, 32, 30, 24, base, dark)
    glyph(s, lambda: s.path(symbol, stroke="#FFFFFF", width=5), dy=1.5, blur=1)


PRESENCE = {
    # In the menus: online and free.
    "Menu": (P.success, P.successDark, "M21,30 L29,38 L43,22"),
    # Looking for a match: a magnifier.
    "Matchmaking": (P.primary, P.primaryDark, "M28,27 m-8,0 a8,8 0 1 0 16,0 a8,8 0 1 0 -16,0 M34,33 L42,41"),
    # Playing on the phone: a tiny board of four boxes.
    "OfflineMatch": (P.secondary, P.secondaryDark, "M20,18 H44 V42 H20 Z M32,18 V42 M20,30 H44"),
    # Playing online: the board with a spark of connection above it.
    "OnlineMatch": (P.danger, P.dangerDark, "M20,22 H44 V42 H20 Z M32,22 V42 M20,32 H44 M26,14 H38"),
    # Away.
    "Offline": (P.seatGray, darken(P.seatGray, 0.35), "M36,19 A12,12 0 1 0 44,36 A9,9 0 1 1 36,19 Z"),
}
for _state, (_base, _dark, _symbol) in PRESENCE.items():
    sprite(f"{_state}_UI_Icon", 64, 64)(lambda s, b=_base, d=_dark, sym=_symbol: presence(s, b, d, sym))


# --- arena kinds
def pawn(s, cx, cy, scale, colour):
    head = circle_d(cx, cy - 26 * scale, 16 * scale)
    body = (f"M{cx - 28 * scale:.1f},{cy + 30 * scale:.1f} C{cx - 28 * scale:.1f},{cy - 6 * scale:.1f} "
            f"{cx + 28 * scale:.1f},{cy - 6 * scale:.1f} {cx + 28 * scale:.1f},{cy + 30 * scale:.1f} Z")
    solid(s, body, colour)
    solid(s, head, colour)
    shine(s, circle_d(cx - 4 * scale, cy - 32 * scale, 7 * scale), 0.6)


def arena(s, seats, versus):
    card(s, PAD, PAD, 192 - 2 * PAD, 192 - PAD - PAD_BOTTOM, RADIUS_L, shine=0.2)
    if len(seats) == 2:
        spots = [(66, 104), (126, 104)]
        scale = 1.2
    else:
        spots = [(52, 84), (140, 84), (52, 142), (140, 142)] if not versus else [(44, 110), (76, 110), (116, 110), (148, 110)]
        scale = 0.8
    for (x, y), name in zip(spots, seats):
        pawn(s, x, y, scale, seat(name))
    if versus:
        s.path("M96,60 V150", stroke="#FFFFFF", width=STROKE, opacity=0.6)


sprite("ArenaType_NormalTwo", 192, 192)(lambda s: arena(s, ("Red", "Blue"), False))
sprite("ArenaType_NormalFour", 192, 192)(lambda s: arena(s, ("Red", "Blue", "Green", "Yellow"), False))
sprite("ArenaType_TeamFour", 192, 192)(lambda s: arena(s, ("Red", "Red", "Blue", "Blue"), True))
