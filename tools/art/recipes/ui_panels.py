# Cards, panels, rows, fields and bars of the interface: navy, nine-slice.
from art import *


def _nine(w, h, r, extra=4):
    """The border of a shape drawn at PAD with PAD_BOTTOM below: corners plus a little."""
    side = PAD + r + extra
    return [side, PAD_BOTTOM + r + extra, side, side]


@sprite("UI/DialogCard", 200, 200, border=_nine(200, 200, RADIUS_L))
def dialog_card(s):
    card(s, PAD, PAD, 200 - 2 * PAD, 200 - PAD - PAD_BOTTOM, RADIUS_L, shine=0.2)


@sprite("UI/Panel", 144, 144, border=_nine(144, 144, RADIUS_M))
def panel(s):
    # A panel sits inside a card: a shade darker, lightly sunken, no shadow of its own.
    inset(s, PAD, PAD, 144 - 2 * PAD, 144 - PAD - PAD_BOTTOM, RADIUS_M, fill=P.navy)


@sprite("UI/Row", 144, 144, border=_nine(144, 144, RADIUS_M))
def row(s):
    card(s, PAD, PAD, 144 - 2 * PAD, 144 - PAD - PAD_BOTTOM, RADIUS_M,
         top=lighten(P.navyRaised, 0.05), bottom=mix(P.navyRaised, P.navyCard, 0.5), shine=0.14)


@sprite("UI/Toast", 200, 160, border=_nine(200, 160, RADIUS_L))
def toast(s):
    card(s, PAD, PAD, 200 - 2 * PAD, 160 - PAD - PAD_BOTTOM, RADIUS_L,
         top=P.navyCard, bottom=P.navyDeep, stroke=P.navyStroke, shine=0.12)


@sprite("UI/Field", 144, 128, border=_nine(144, 128, RADIUS_M))
def field(s):
    inset(s, PAD, PAD, 144 - 2 * PAD, 128 - PAD - PAD_BOTTOM, RADIUS_M)


@sprite("UI/White", 48, 48, border=[18, 18, 18, 18])
def white(s):
    # Tinted by the code for plain fills; pure white so the tint is the colour seen.
    s.path(rrect_d(2, 2, 44, 44, RADIUS_S), fill="#FFFFFF")


def ribbon(s, base, dark):
    """A banner: a band of `base` with folded tails behind its ends."""
    band_y, band_h = 18, 96
    tail_y, tail_h = 40, 84

    def tails():
        for flip in (False, True):
            pts = [(8, tail_y), (80, tail_y), (80, tail_y + tail_h), (8, tail_y + tail_h), (34, tail_y + tail_h / 2)]
            if flip:
                pts = [(400 - x, y) for x, y in pts]
            s.path(rounded_polygon_d(pts, 6), fill=mix(base, dark, 0.6), stroke=darken(dark, 0.3))
            fold = [(62, band_y + band_h - 2), (80, band_y + band_h - 2), (80, tail_y + tail_h)]
            if flip:
                fold = [(400 - x, y) for x, y in fold]
            s.path(polygon_d(fold), fill=darken(dark, 0.35))
    s.group(tails, filter=s.shadow_filter())
    band = rrect_d(62, band_y, 276, band_h, RADIUS_S)
    soft_shadow(s, band)
    s.path(band, fill=s.linear([(0, lighten(base, 0.3)), (0.5, base), (1, dark)]))
    s.path(rrect_d(66, band_y + 6, 268, band_h * 0.4, RADIUS_S - 4), fill=s.linear([(0, "#FFFFFF", 0.4), (1, "#FFFFFF", 0)]))
    s.path(rrect_d(62 + STROKE / 2, band_y + STROKE / 2, 276 - STROKE, band_h - STROKE, RADIUS_S - 2),
           stroke=darken(dark, 0.3))


@sprite("UI/DialogRibbon", 400, 150, border=[120, 0, 120, 0])
def dialog_ribbon(s):
    # A banner across a card's top.
    ribbon(s, P.secondary, P.secondaryDark)


# The shop's section banners, in their currency's colour.
@sprite("Shop/Banner_Gem", 400, 150, border=[120, 0, 120, 0])
def shop_banner_gem(s):
    ribbon(s, P.gem, darken(P.gem, 0.35))


@sprite("Shop/Banner_Coin", 400, 150, border=[120, 0, 120, 0])
def shop_banner_coin(s):
    ribbon(s, P.primary, P.primaryDark)


@sprite("UI/TabBar", 160, 200, border=[56, 24, 56, 60])
def tab_bar(s):
    # The bottom bar: rounded top, square bottom running off the screen's edge; light line on top.
    w, h, r = 160, 200, RADIUS_L
    d = (f"M0,{PAD + r} A{r},{r} 0 0 1 {r},{PAD} H{w - r} A{r},{r} 0 0 1 {w},{PAD + r} V{h} H0 Z")
    s.path(d, fill="#000000", opacity=0.35, extra=f'transform="translate(0,-4)" filter="{s.blur_filter(4)}"')
    s.path(d, fill=s.linear([(0, P.navyCard), (0.5, P.navy), (1, P.navyDeep)]))
    top = (f"M{STROKE / 2},{PAD + r} A{r - STROKE / 2},{r - STROKE / 2} 0 0 1 {r},{PAD + STROKE / 2} "
           f"H{w - r} A{r - STROKE / 2},{r - STROKE / 2} 0 0 1 {w - STROKE / 2},{PAD + r} V{h}")
    s.path(top + f" M{STROKE / 2},{PAD + r} V{h}", stroke=P.navyStroke)
    s.path(rrect_d(STROKE + 4, PAD + STROKE + 2, w - 2 * STROKE - 8, r * 0.8, r - STROKE),
           fill=s.linear([(0, "#FFFFFF", 0.14), (1, "#FFFFFF", 0)]))


@sprite("UI/Tab_Selected", 144, 144, border=_nine(144, 144, RADIUS_M))
def tab_selected(s):
    raised(s, PAD, PAD, 144 - 2 * PAD, 144 - PAD - PAD_BOTTOM, RADIUS_M, P.secondary, P.secondaryDark, lip=8)
