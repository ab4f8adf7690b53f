# The spinner, the glow, the logo and the main background.
from art import *


@sprite("UI/Spinner", 128, 128)
def spinner(s):
    # Twelve rounded bars fading round the circle; the code turns it.
    for i in range(12):
        a = math.radians(i * 30 - 90)
        x1, y1 = 64 + 30 * math.cos(a), 64 + 30 * math.sin(a)
        x2, y2 = 64 + 52 * math.cos(a), 64 + 52 * math.sin(a)
        s.path(f"M{x1:.2f},{y1:.2f} L{x2:.2f},{y2:.2f}", stroke="#FFFFFF", width=12, opacity=0.15 + 0.85 * (i / 11))


@sprite("UI/Glow", 256, 256)
def glow(s):
    # White, fading to nothing: tinted and scaled behind rewards and highlights.
    s.path(circle_d(128, 128, 128), fill=s.radial([(0, "#FFFFFF", 0.95), (0.25, "#FFFFFF", 0.6), (0.6, "#FFFFFF", 0.18),
                                                   (1, "#FFFFFF", 0.0)]))


def emblem(s, size, boxes=("Red", "Blue", "Green", "Yellow")):
    """The game's mark: a lit navy tile holding a 2 x 2 board, each box in a seat colour."""
    m = size * 0.06
    tile = size - 2 * m
    r = size * 0.2
    card(s, m, m, tile, tile - size * 0.03, r, top=lighten(P.navyRaised, 0.08), bottom=P.navyCard, shine=0.22)
    gap = size * 0.2
    step = (size - 2 * gap) / 2
    box_r = size * 0.045
    for i, name in enumerate(boxes):
        bx, by = gap + (i % 2) * step, gap + (i // 2) * step
        inner = step * 0.12
        d = rrect_d(bx + inner, by + inner, step - 2 * inner, step - 2 * inner, box_r)
        soft_shadow(s, d, dy=size * 0.01, blur=size * 0.008)
        s.path(d, fill=shaded(s, seat(name)), stroke=seat_dark(name), width=STROKE * size / 256)
        shine(s, rrect_d(bx + inner * 1.6, by + inner * 1.5, step - 3.2 * inner, (step - 2 * inner) * 0.4, box_r * 0.7), 0.5)
    lw = size * 0.035
    for k in range(3):
        p = gap + k * step
        s.path(f"M{gap:.1f},{p:.1f} H{gap + 2 * step:.1f} M{p:.1f},{gap:.1f} V{gap + 2 * step:.1f}",
               stroke="#FFFFFF", width=lw, opacity=0.92)
    for row in range(3):
        for col in range(3):
            cx, cy = gap + col * step, gap + row * step
            s.path(circle_d(cx, cy + size * 0.006, size * 0.045), fill="#000000", opacity=0.3)
            s.path(circle_d(cx, cy, size * 0.042), fill=s.linear([(0, "#FFFFFF"), (1, "#CBD5FA")]))


@sprite("UI/Logo", 512, 512)
def logo(s):
    emblem(s, 512)


@sprite("UI/Background_Main", 1080, 1920)
def background_main(s):
    w, h = 1080, 1920
    s.add(f'<rect width="{w}" height="{h}" fill="{rgb(P.navyDeep)}"/>')
    s.add(f'<rect width="{w}" height="{h}" fill="{s.radial([(0, P.navyRaised), (0.45, P.navy), (1, P.navyDeep)], cx=0.5, cy=0.12, r=0.95)}"/>')
    # A faint grid of dots, the board's own motif, fading out downwards.
    s.defs.append('<pattern id="dots" width="120" height="120" patternUnits="userSpaceOnUse">'
                  '<circle cx="60" cy="60" r="7" fill="#FFFFFF"/></pattern>')
    fade = s.linear([(0, "#FFFFFF", 0.07), (0.6, "#FFFFFF", 0.03), (1, "#FFFFFF", 0.0)])
    s.defs.append(f'<mask id="fade"><rect width="{w}" height="{h}" fill="{fade}"/></mask>')
    s.add(f'<rect width="{w}" height="{h}" fill="url(#dots)" mask="url(#fade)"/>')
    # The light from above.
    s.add(f'<ellipse cx="540" cy="-80" rx="760" ry="520" fill="{s.radial([(0, "#FFFFFF", 0.12), (1, "#FFFFFF", 0.0)])}"/>')
