# The three currencies: coin, gem and experience. Drawn at 128 px, shown from about 40 to 160.
from art import *

SIZE = 128


def coin(s, cx, cy, r):
    base, dark = P.coin, P.primaryDark
    soft_shadow(s, circle_d(cx, cy, r), dy=r * 0.08, blur=r * 0.06)
    # The edge, seen a little below the face.
    s.path(circle_d(cx, cy + r * 0.06, r), fill=darken(dark, 0.15))
    s.path(circle_d(cx, cy, r), fill=shaded(s, base, 0.35, 0.1))
    s.path(circle_d(cx, cy, r * 0.74), fill=s.linear([(0, dark), (1, lighten(base, 0.2))]))
    s.path(circle_d(cx, cy + r * 0.03, r * 0.68), fill=shaded(s, mix(base, dark, 0.35), 0.1, 0.05))
    star = rounded_polygon_d(star_points(cx, cy + r * 0.04, r * 0.44, r * 0.2), r * 0.05)
    s.path(star, fill=lighten(base, 0.45), extra=f'transform="translate(0,{-r * 0.03:.2f})"')
    s.path(star, fill=dark, opacity=0.85, extra=f'transform="translate(0,{r * 0.03:.2f})"')
    s.path(star, fill=shaded(s, lighten(base, 0.15), 0.35, 0.0), stroke=darken(dark, 0.1), width=3)
    s.path(f"M{cx - r * 0.7:.1f},{cy - r * 0.35:.1f} A{r * 0.78:.1f},{r * 0.7:.1f} 0 0 1 {cx + r * 0.5:.1f},{cy - r * 0.76:.1f}",
           stroke="#FFFFFF", width=r * 0.09, opacity=0.6)
    s.path(circle_d(cx, cy, r - STROKE / 2),
           stroke=darken(dark, 0.35))


@sprite("Currency/Coin", SIZE, SIZE)
def currency_coin(s):
    coin(s, 64, 60, 52)


@sprite("Currency/Gem", SIZE, SIZE)
def currency_gem(s):
    soft_shadow(s, circle_d(64, 70, 44), dy=6, blur=6, opacity=0.3)
    gem(s, 64, 66, 56)


@sprite("Currency/XP", SIZE, SIZE)
def currency_xp(s):
    base, dark = P.xp, darken(P.xp, 0.35)
    burst = rounded_polygon_d(star_points(64, 62, 56, 46, n=10), 6)
    soft_shadow(s, burst)
    s.path(burst, fill=shaded(s, base, 0.3, 0.25), stroke=darken(dark, 0.3))
    s.path(circle_d(64, 62, 38), fill=s.linear([(0, dark), (1, lighten(base, 0.2))]))
    s.path(circle_d(64, 64, 35), fill=shaded(s, base, 0.25, 0.15))
    shine(s, f"M38,52 A28,22 0 0 1 90,52 A30,12 0 0 0 38,52 Z", 0.6)
    glyph(s, lambda: s.path("M46,70 L64,54 L82,70 M46,86 L64,70 L82,86", stroke=white_face(s), width=10),
          dy=2, blur=1.5)
