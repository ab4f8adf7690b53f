# Buttons and controls: raised faces in the seat colours, sunken tracks in navy.
from art import *

BUTTON_W, BUTTON_H, BUTTON_LIP = 176, 144, 10
BUTTON_BORDER = [PAD + RADIUS_M + 14, PAD_BOTTOM + BUTTON_LIP + RADIUS_M + 4, PAD + RADIUS_M + 14, PAD + RADIUS_M + 14]


def _button(key, base, dark):
    @sprite(key, BUTTON_W, BUTTON_H, border=BUTTON_BORDER)
    def draw(s):
        raised(s, PAD, PAD, BUTTON_W - 2 * PAD, BUTTON_H - PAD - PAD_BOTTOM, RADIUS_M, base, dark, lip=BUTTON_LIP)


_button("UI/Button_Primary", P.primary, P.primaryDark)
_button("UI/Button_Secondary", P.secondary, P.secondaryDark)
_button("UI/Button_Danger", P.danger, P.dangerDark)
_button("UI/Button_Success", P.success, P.successDark)
_button("UI/Button_Disabled", P.disabled, darken(P.disabled, 0.3))


@sprite("UI/Button_Icon", 128, 128)
def button_icon(s):
    # The round base of icon buttons: a raised navy disc; the icon is drawn over it.
    cx, cy, r = 64, 58, 54
    soft_shadow(s, circle_d(cx, cy + 4, r))
    s.path(circle_d(cx, cy + 6, r), fill=darken(P.navyCard, 0.3))
    s.path(circle_d(cx, cy, r), fill=s.linear([(0, lighten(P.navyRaised, 0.12)), (1, P.navyCard)]))
    s.path(f"M{cx - r + 10},{cy - 6} A{r - 10},{r - 12} 0 0 1 {cx + r - 10},{cy - 6} "
           f"A{r - 6},{r * 0.5} 0 0 0 {cx - r + 10},{cy - 6} Z", fill=s.linear([(0, "#FFFFFF", 0.28), (1, "#FFFFFF", 0)]))
    s.path(circle_d(cx, cy, r - STROKE / 2), stroke=P.navyStroke)


@sprite("UI/RedDot", 48, 48)
def red_dot(s):
    soft_shadow(s, circle_d(24, 22, 18), dy=2, blur=2)
    s.path(circle_d(24, 22, 18), fill="#FFFFFF")
    s.path(circle_d(24, 22, 18 - STROKE), fill=s.radial([(0, lighten(P.redDot, 0.3)), (1, darken(P.redDot, 0.15))], cy=0.3, r=0.8))
    s.path(f"M15,18 A10,7 0 0 1 33,18 A10,4 0 0 0 15,18 Z", fill="#FFFFFF", opacity=0.6)


@sprite("UI/Presence_Dot", 40, 40)
def presence_dot(s):
    soft_shadow(s, circle_d(20, 19, 15), dy=2, blur=2)
    s.path(circle_d(20, 19, 15), fill=P.navyDeep)
    s.path(circle_d(20, 19, 15 - STROKE), fill=s.radial([(0, lighten(P.success, 0.35)), (1, P.successDark)], cy=0.3, r=0.8))
    s.path("M13,16 A8,5 0 0 1 27,16 A8,3 0 0 0 13,16 Z", fill="#FFFFFF", opacity=0.55)


# --- toggle: a pill track (on: green, off: navy) and a white knob placed over it by the code
TOGGLE_W, TOGGLE_H = 168, 96


@sprite("UI/Toggle_On", TOGGLE_W, TOGGLE_H)
def toggle_on(s):
    h = TOGGLE_H - PAD - PAD_BOTTOM
    inset(s, PAD, PAD, TOGGLE_W - 2 * PAD, h, h / 2, fill=P.success, stroke=P.successDark)


@sprite("UI/Toggle_Off", TOGGLE_W, TOGGLE_H)
def toggle_off(s):
    h = TOGGLE_H - PAD - PAD_BOTTOM
    inset(s, PAD, PAD, TOGGLE_W - 2 * PAD, h, h / 2, fill=P.navyDeep, stroke=P.navyStroke)


def knob(s, size, core=None):
    c, r = size / 2, size / 2 - PAD
    soft_shadow(s, circle_d(c, c - 2, r), dy=4, blur=3)
    s.path(circle_d(c, c - 2, r), fill=s.linear([(0, "#FFFFFF"), (1, "#C9D2F2")]))
    s.path(circle_d(c, c - 2, r - STROKE / 2), stroke="#AEB8E0", opacity=0.7)
    if core:
        s.path(circle_d(c, c - 2, r * 0.42), fill=s.linear([(0, lighten(core, 0.2)), (1, core)]))
    s.path(f"M{c - r * 0.6},{c - r * 0.35} A{r * 0.6},{r * 0.45} 0 0 1 {c + r * 0.6},{c - r * 0.35} "
           f"A{r * 0.6},{r * 0.25} 0 0 0 {c - r * 0.6},{c - r * 0.35} Z", fill="#FFFFFF", opacity=0.8)


@sprite("UI/Toggle_Knob", 84, 84)
def toggle_knob(s):
    knob(s, 84)


# --- slider and progress bar: sunken navy tracks and raised fills, all nine-slice
def _pill_border(h, pad_bottom):
    # The round ends are kept whole; the rows across the middle, where the ends run straight up,
    # are the ones that stretch when the bar is drawn taller.
    r = (h - PAD - pad_bottom) / 2
    side = PAD + round(r) + 2
    return [side, h // 2 - 1, side, h - h // 2 - 1]


def _bar(name, height, base, dark):
    """A sunken track and the raised fill drawn inside it, both sliced along their length."""
    border = _pill_border(height, PAD)
    h = height - 2 * PAD

    @sprite(f"UI/{name}_Track", 96, height, border=border)
    def track(s):
        inset(s, PAD, PAD, 96 - 2 * PAD, h, h / 2)

    @sprite(f"UI/{name}_Fill", 96, height, border=border)
    def fill(s):
        fill_bar(s, 96, h, base, dark)


_bar("Slider", 48, P.secondary, P.secondaryDark)
_bar("Progress", 56, P.success, P.successDark)


@sprite("UI/Slider_Knob", 84, 84)
def slider_knob(s):
    knob(s, 84, core=P.secondary)


def fill_bar(s, w, h, base, dark):
    # The fill sits inside its track: same rectangle, inset by the track's stroke.
    x, y, iw, ih = PAD + STROKE, PAD + STROKE, w - 2 * PAD - 2 * STROKE, h - 2 * STROKE
    r = ih / 2
    s.path(rrect_d(x, y, iw, ih, r), fill=s.linear([(0, lighten(base, 0.3)), (0.6, base), (1, dark)]))
    s.path(rrect_d(x + 4, y + 3, iw - 8, ih * 0.42, r * 0.6), fill=s.linear([(0, "#FFFFFF", 0.55), (1, "#FFFFFF", 0.05)]))


@sprite("UI/Level_Badge", 120, 128)
def level_badge(s):
    # A blue shield-like hexagon with a gold rim; the level number is drawn over its middle.
    cx, cy = 60, 60
    outer = regular_polygon(cx, cy, 54, 6, rotation=-90)
    soft_shadow(s, rounded_polygon_d(outer, 14))
    s.path(rounded_polygon_d(outer, 14), fill=s.linear([(0, lighten(P.primary, 0.3)), (1, P.primaryDark)]))
    inner = regular_polygon(cx, cy, 42, 6, rotation=-90)
    s.path(rounded_polygon_d(inner, 10), fill=s.linear([(0, lighten(P.secondary, 0.25)), (0.6, P.secondary), (1, P.secondaryDark)]))
    s.path(rounded_polygon_d(regular_polygon(cx, cy - 14, 30, 6, rotation=-90), 8), fill=s.linear([(0, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)]))
    s.path(rounded_polygon_d(regular_polygon(cx, cy, 54 - STROKE / 2, 6, rotation=-90), 13), stroke=darken(P.primaryDark, 0.25))
