# The shop's pack icons, growing with the pack: "Coin_01" .. "Coin_06" and "Gem_01" .. "Gem_06",
# 256 x 256 (the names the shop code forms from its products).
from art import *

SIZE = 256

# Piles, back to front: (x, y, radius) of each piece.
PILES = {
    1: [(104, 150, 50), (156, 160, 46)],
    2: [(84, 150, 44), (172, 150, 44), (128, 166, 50)],
    3: [(72, 126, 38), (128, 110, 42), (184, 126, 38), (96, 170, 44), (160, 170, 44)],
    4: [(60, 146, 36), (196, 146, 36), (94, 108, 38), (162, 108, 38), (128, 80, 40), (84, 178, 42), (172, 178, 42),
        (128, 158, 46)],
}


def pile(s, pieces, draw_piece):
    for x, y, r in pieces:
        draw_piece(s, x, y, r)


def sack(s, colour, draw_piece, piece_r):
    """A tied sack brimming with pieces."""
    body = "M60,232 C24,232 20,150 72,118 L184,118 C236,150 232,232 196,232 Z"
    soft_shadow(s, body)
    solid(s, body, colour, top=0.2, bottom=0.25)
    shine(s, "M70,150 C60,170 58,196 66,214 L86,214 C80,190 82,168 92,150 Z", 0.35)
    pile(s, [(96, 104, piece_r), (160, 104, piece_r), (128, 88, piece_r + 4)], draw_piece)
    solid(s, rrect_d(70, 112, 116, 20, 10), darken(colour, 0.25))
    orb(s, 128, 180, 20, P.primary, P.primaryDark)


def chest_full(s, draw_piece, piece_r):
    wood = darken(mix(P.primaryDark, P.dangerDark, 0.5), 0.3)
    s.path(circle_d(128, 120, 110), fill=s.radial([(0, P.primary, 0.55), (1, P.primary, 0.0)]))
    s.path("M36,112 L48,60 C52,44 204,44 208,60 L220,112 Z", fill=darken(wood, 0.45))
    pile(s, [(70, 120, piece_r), (186, 120, piece_r), (100, 100, piece_r), (156, 100, piece_r), (128, 86, piece_r + 6)],
         draw_piece)
    body = rrect_d(30, 126, 196, 104, RADIUS_S)
    soft_shadow(s, body)
    solid(s, body, wood, top=0.15, bottom=0.25)
    for x in (54, 184):
        solid(s, rrect_d(x, 126, 18, 104, 6), P.primary)
    solid(s, rrect_d(26, 118, 204, 18, 8), P.primary)
    solid(s, rrect_d(110, 140, 36, 42, 10), P.primary)


def _coin_piece(s, x, y, r):
    coin(s, x, y, r)


def _gem_piece(s, x, y, r):
    gem(s, x, y, r)


for kind, piece, sack_colour in (("Coin", _coin_piece, P.secondary), ("Gem", _gem_piece, P.gem)):
    for n in range(1, 5):
        sprite(f"{kind}_{n:02d}", SIZE, SIZE)(lambda s, n=n, piece=piece: pile(s, PILES[n], piece))
    sprite(f"{kind}_05", SIZE, SIZE)(lambda s, piece=piece, c=sack_colour: sack(s, c, piece, 36))
    sprite(f"{kind}_06", SIZE, SIZE)(lambda s, piece=piece: chest_full(s, piece, 34))
