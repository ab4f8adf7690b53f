# The inbox's board sizes beside an invitation's arena: a card holding a small board of dots and
# boxes, one for each of the 4-, 6- and 8-box boards, the boxes filled in the seat colours.
from art import *

SIZE = 192
BOARDS = {4: (2, 2), 6: (3, 2), 8: (4, 2)}
FILLS = ["Red", "Blue", "Green", "Yellow"]


def board(s, columns, rows):
    card(s, PAD, PAD, SIZE - 2 * PAD, SIZE - PAD - PAD_BOTTOM, RADIUS_L, shine=0.2)
    cell = min(132 / columns, 96 / rows)
    left = (SIZE - cell * columns) / 2
    top = (SIZE - PAD_BOTTOM + PAD - cell * rows) / 2
    for r in range(rows):
        for c in range(columns):
            x, y = left + c * cell, top + r * cell
            colour = seat(FILLS[(r * columns + c) % len(FILLS)])
            s.path(rrect_d(x + 5, y + 5, cell - 10, cell - 10, 6), fill=shaded(s, colour, 0.3, 0.2),
                   stroke=darken(colour, 0.35), width=2)
    for r in range(rows + 1):
        s.path(f"M{left:.1f},{top + r * cell:.1f} H{left + columns * cell:.1f}", stroke="#FFFFFF", width=STROKE, opacity=0.85)
    for c in range(columns + 1):
        s.path(f"M{left + c * cell:.1f},{top:.1f} V{top + rows * cell:.1f}", stroke="#FFFFFF", width=STROKE, opacity=0.85)
    for r in range(rows + 1):
        for c in range(columns + 1):
            s.path(circle_d(left + c * cell, top + r * cell, 7), fill="#FFFFFF", stroke=P.navyStroke, width=2)


for _count, (_columns, _rows) in BOARDS.items():
    sprite(f"Inbox/BoxCount_{_count}", SIZE, SIZE)(lambda s, c=_columns, r=_rows: board(s, c, r))
