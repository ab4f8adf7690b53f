"""The art kit: palette, SVG building blocks and the one look every picture shares.

A recipe file (recipes/*.py) registers pictures with @sprite and draws them on an Svg with the
helpers below. Everything is drawn in picture pixels; the light comes from above, so faces get a
soft highlight on top and a short soft shadow below.
"""
import colorsys
import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
THEME = os.path.join(ROOT, "assets", "data", "UiTheme.json")

# --- the shared measures: one stroke width, one family of radii, one shadow
STROKE = 4
RADIUS_S = 14
RADIUS_M = 28
RADIUS_L = 44
SHADOW_DY = 6
SHADOW_BLUR = 4
# Transparent room around a shape for its shadow and anti-aliasing.
PAD = 6
PAD_BOTTOM = 14


class Palette:
    """UiTheme.json's "palette" as attributes: P.navy, P.seatRed, ..."""

    def __init__(self, path=THEME):
        with open(path, encoding="utf-8") as f:
            self.colours = json.load(f)["palette"]

    def __getattr__(self, name):
        try:
            return self.colours[name]
        except KeyError:
            raise AttributeError(f"the palette has no colour \"{name}\"") from None


P = Palette()
SEATS = ("Red", "Blue", "Green", "Yellow")


def seat(name):
    return getattr(P, "seat" + name)


def seat_dark(name):
    return {"Red": P.dangerDark, "Blue": P.secondaryDark, "Green": P.successDark, "Yellow": P.primaryDark}[name]


# --- colours
def _rgba(c):
    c = c.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    a = int(c[6:8], 16) / 255 if len(c) == 8 else 1.0
    return r, g, b, a


def _hex(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v))) for v in (r, g, b))


def rgb(c):
    """The colour without its alpha, as #RRGGBB."""
    r, g, b, _ = _rgba(c)
    return _hex(r, g, b)


def alpha(c):
    return _rgba(c)[3]


def mix(a, b, t):
    ra, ga, ba, _ = _rgba(a)
    rb, gb, bb, _ = _rgba(b)
    return _hex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def lighten(c, t):
    return mix(c, "#FFFFFF", t)


def darken(c, t):
    return mix(c, "#000000", t)


def shift_hue(c, degrees):
    r, g, b, _ = _rgba(c)
    h, l, s = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
    r, g, b = colorsys.hls_to_rgb((h + degrees / 360) % 1, l, s)
    return _hex(r * 255, g * 255, b * 255)


# --- shapes (path data)
def rrect_d(x, y, w, h, r):
    r = max(0, min(r, w / 2, h / 2))
    return (f"M{x + r:.2f},{y:.2f} H{x + w - r:.2f} A{r:.2f},{r:.2f} 0 0 1 {x + w:.2f},{y + r:.2f} "
            f"V{y + h - r:.2f} A{r:.2f},{r:.2f} 0 0 1 {x + w - r:.2f},{y + h:.2f} H{x + r:.2f} "
            f"A{r:.2f},{r:.2f} 0 0 1 {x:.2f},{y + h - r:.2f} V{y + r:.2f} A{r:.2f},{r:.2f} 0 0 1 {x + r:.2f},{y:.2f} Z")


def circle_d(cx, cy, r):
    return (f"M{cx - r:.2f},{cy:.2f} A{r:.2f},{r:.2f} 0 1 0 {cx + r:.2f},{cy:.2f} "
            f"A{r:.2f},{r:.2f} 0 1 0 {cx - r:.2f},{cy:.2f} Z")


def polygon_d(points):
    return "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in points) + " Z"


def star_points(cx, cy, outer, inner, n=5, rotation=-90):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_polygon_d(points, r):
    """A closed polygon with every corner rounded by radius-like distance r."""
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        d = min(r, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * d, p1[1] + v1[1] / l1 * d)
        b = (p1[0] + v2[0] / l2 * d, p1[1] + v2[1] / l2 * d)
        out.append(("L" if out else "M") + f"{a[0]:.2f},{a[1]:.2f}")
        out.append(f"Q{p1[0]:.2f},{p1[1]:.2f} {b[0]:.2f},{b[1]:.2f}")
    return " ".join(out) + " Z"


def regular_polygon(cx, cy, r, n, rotation=-90):
    return [(cx + r * math.cos(math.radians(rotation + i * 360 / n)),
             cy + r * math.sin(math.radians(rotation + i * 360 / n))) for i in range(n)]


# --- the picture
class Svg:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self._ids = 0

    def _id(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def add(self, element):
        self.body.append(element)
        return element

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        """A linear gradient; stops are (offset, colour) or (offset, colour, opacity). Returns url(#id)."""
        gid = self._id("g")
        self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" '
                         f'gradientUnits="{units}">{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        gid = self._id("g")
        focus = f' fx="{fx}" fy="{fy}"' if fx is not None else ""
        self.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{focus} '
                         f'gradientUnits="{units}">{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    @staticmethod
    def _stops(stops):
        out = []
        for stop in stops:
            offset, colour = stop[0], stop[1]
            opacity = stop[2] if len(stop) > 2 else alpha(colour)
            out.append(f'<stop offset="{offset}" stop-color="{rgb(colour)}" stop-opacity="{opacity:.3f}"/>')
        return "".join(out)

    def shadow_filter(self, dy=SHADOW_DY, blur=SHADOW_BLUR, opacity=None):
        """The one soft shadow below a shape, as url(#id) for filter=."""
        if opacity is None:
            opacity = alpha(P.shadow)
        fid = self._id("f")
        self.defs.append(
            f'<filter id="{fid}" {self._whole_canvas()}>'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
            f'<feOffset dy="{dy}" result="b"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{opacity:.3f}"/></feComponentTransfer>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
        return f"url(#{fid})"

    def _whole_canvas(self):
        # Filters cover the whole picture: a region sized from the shape's own box would be
        # empty for a straight line, and would clip wide blurs.
        return f'filterUnits="userSpaceOnUse" x="0" y="0" width="{self.width}" height="{self.height}"'

    def blur_filter(self, blur):
        fid = self._id("f")
        self.defs.append(f'<filter id="{fid}" {self._whole_canvas()}>'
                         f'<feGaussianBlur stdDeviation="{blur}"/></filter>')
        return f"url(#{fid})"

    def clip(self, d):
        cid = self._id("c")
        self.defs.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
        return f"url(#{cid})"

    def path(self, d, fill="none", stroke=None, width=STROKE, opacity=None, extra=""):
        attrs = [f'd="{d}"', f'fill="{fill if fill.startswith("url") or fill == "none" else rgb(fill)}"']
        if fill not in ("none",) and not fill.startswith("url") and alpha(fill) < 1:
            attrs.append(f'fill-opacity="{alpha(fill):.3f}"')
        if stroke:
            attrs.append(f'stroke="{stroke if stroke.startswith("url") else rgb(stroke)}" stroke-width="{width}" '
                         f'stroke-linejoin="round" stroke-linecap="round"')
            if not stroke.startswith("url") and alpha(stroke) < 1:
                attrs.append(f'stroke-opacity="{alpha(stroke):.3f}"')
        if opacity is not None:
            attrs.append(f'opacity="{opacity:.3f}"')
        if extra:
            attrs.append(extra)
        return self.add(f'<path {" ".join(attrs)}/>')

    def group(self, elements_fn, filter=None, clip=None, opacity=None, transform=None):
        """Draws what elements_fn adds inside one <g>."""
        start = len(self.body)
        elements_fn()
        inner = self.body[start:]
        del self.body[start:]
        attrs = []
        if filter:
            attrs.append(f'filter="{filter}"')
        if clip:
            attrs.append(f'clip-path="{clip}"')
        if opacity is not None:
            attrs.append(f'opacity="{opacity:.3f}"')
        if transform:
            attrs.append(f'transform="{transform}"')
        return self.add(f'<g {" ".join(attrs)}>' + "".join(inner) + "</g>")

    def text(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {self.width} {self.height}"><defs>{"".join(self.defs)}</defs>'
                + "".join(self.body) + "</svg>")


# --- the registry of pictures
class Recipe:
    def __init__(self, key, width, height, draw, border=None, pivot=None, pixels_per_unit=None, source=None):
        self.key = key
        self.width = width
        self.height = height
        self.draw = draw
        self.border = border
        self.pivot = pivot
        self.pixels_per_unit = pixels_per_unit
        self.source = source

    def side_file(self):
        """What <key>.json holds, or None when every value is the engine's default."""
        side = {}
        if self.pivot is not None:
            side["pivot"] = list(self.pivot)
        if self.pixels_per_unit is not None:
            side["pixelsPerUnit"] = self.pixels_per_unit
        if self.border is not None:
            side["border"] = list(self.border)
        return side or None


RECIPES = {}


def sprite(key, width, height, border=None, pivot=None, pixels_per_unit=None):
    """Registers the decorated function as the drawing of sprite `key`.

    border: nine-slice [left, bottom, right, top] in picture pixels; pivot: [x, y] fractions
    (default the centre); pixels_per_unit: default 100. The function gets an empty Svg.
    """
    def register(draw):
        if key in RECIPES:
            raise ValueError(f"sprite \"{key}\" is drawn twice: {RECIPES[key].source} and {draw.__module__}")
        RECIPES[key] = Recipe(key, width, height, draw, border, pivot, pixels_per_unit, draw.__module__)
        return draw
    return register


# --- the shared look: building blocks used across recipes
def soft_shadow(s, d, dy=SHADOW_DY, blur=SHADOW_BLUR, opacity=None, rule="nonzero"):
    """The short soft shadow below shape d (drawn alone, under the shape); rule "evenodd" for rings."""
    if opacity is None:
        opacity = alpha(P.shadow)
    s.path(d, fill="#000000", opacity=opacity,
           extra=f'fill-rule="{rule}" transform="translate(0,{dy})" filter="{s.blur_filter(blur)}"')


def gloss(s, x, y, w, h, r, strength=0.45, height=None):
    """The soft highlight on the top of a face (its upper half unless `height` is given)."""
    inset = STROKE + 2
    gh = max(4, (h * 0.46 if height is None else height) - inset)
    fill = s.linear([(0, "#FFFFFF", strength), (1, "#FFFFFF", 0.0)])
    s.path(rrect_d(x + inset, y + inset, w - 2 * inset, gh, max(2, r - inset)), fill=fill)


def raised(s, x, y, w, h, r, base, dark, lip=10, outline=True, shine=0.45):
    """A pressable face: shadow, darker lip below, gradient face with a highlight, outline."""
    face_h = h - lip
    soft_shadow(s, rrect_d(x, y, w, h, r))
    s.path(rrect_d(x, y, w, h, r), fill=dark)
    s.path(rrect_d(x, y, w, face_h, r), fill=s.linear([(0, lighten(base, 0.28)), (0.55, base), (1, mix(base, dark, 0.35))]))
    gloss(s, x, y, w, face_h, r, shine)
    if outline:
        s.path(rrect_d(x + STROKE / 2, y + STROKE / 2, w - STROKE, h - STROKE, r - STROKE / 2),
               stroke=darken(dark, 0.25), width=STROKE)


def card(s, x, y, w, h, r, top=None, bottom=None, stroke=None, shadow=True, shine=0.16):
    """A navy card lit from above."""
    top = top or P.navyRaised
    bottom = bottom or P.navyCard
    stroke = stroke or P.navyStroke
    d = rrect_d(x, y, w, h, r)
    if shadow:
        soft_shadow(s, d)
    s.path(d, fill=s.linear([(0, top), (0.35, mix(top, bottom, 0.6)), (1, bottom)]))
    # Kept within the top corners, so the highlight stays put when the card is sliced and stretched.
    gloss(s, x, y, w, h, r, shine, height=r + STROKE)
    s.path(rrect_d(x + STROKE / 2, y + STROKE / 2, w - STROKE, h - STROKE, r - STROKE / 2), stroke=stroke)


def inset(s, x, y, w, h, r, fill=None, stroke=None):
    """A sunken well (fields, tracks): dark inside, shade along the top edge, lit lower rim."""
    fill = fill or P.navyDeep
    stroke = stroke or P.navyStroke
    d = rrect_d(x, y, w, h, r)
    s.path(d, fill=s.linear([(0, darken(fill, 0.25)), (0.4, fill), (1, lighten(fill, 0.06))]))
    clip = s.clip(d)
    s.group(lambda: s.path(d, stroke="#000000", width=STROKE * 2.5, opacity=0.45,
                           extra=f'transform="translate(0,{STROKE})" filter="{s.blur_filter(3)}"'), clip=clip)
    s.path(rrect_d(x + STROKE / 2, y + STROKE / 2, w - STROKE, h - STROKE, r - STROKE / 2), stroke=stroke)


def glyph(s, draw, dy=3, blur=2.5, opacity=0.45):
    """A flat symbol with the shared short shadow beneath it."""
    s.group(draw, filter=s.shadow_filter(dy=dy, blur=blur, opacity=opacity))


def white_face(s):
    """The fill of white symbols: white at the top, a touch of shade at the bottom."""
    # Spread over the whole picture, so a straight line (whose own box has no height) still shows.
    return s.linear([(0, "#FFFFFF"), (1, "#DCE3FF")], y1=0, y2=s.height, units="userSpaceOnUse")


def orb(s, cx, cy, r, base, dark, stroke=True):
    """A lit ball: gradient body, outline, highlight crescent on top."""
    soft_shadow(s, circle_d(cx, cy, r), dy=max(2, r * 0.08), blur=max(1.5, r * 0.06))
    s.path(circle_d(cx, cy, r), fill=s.radial([(0, lighten(base, 0.35)), (0.6, base), (1, dark)], cx=0.5, cy=0.35, r=0.7))
    s.path(f"M{cx - r * 0.62:.2f},{cy - r * 0.25:.2f} A{r * 0.66:.2f},{r * 0.55:.2f} 0 0 1 {cx + r * 0.62:.2f},{cy - r * 0.25:.2f} "
           f"A{r * 0.7:.2f},{r * 0.42:.2f} 0 0 0 {cx - r * 0.62:.2f},{cy - r * 0.25:.2f} Z",
           fill=s.linear([(0, "#FFFFFF", 0.7), (1, "#FFFFFF", 0.05)]))
    if stroke:
        s.path(circle_d(cx, cy, r - STROKE / 2), stroke=darken(dark, 0.2))


def is_safe_key(key):
    """The asset catalogue's rule: relative, forward slashes, no empty, "." or ".." parts."""
    if not key or key.startswith("/") or "\\" in key:
        return False
    return all(part not in ("", ".", "..") for part in key.split("/"))


def shaded(s, base, top=0.3, bottom=0.2):
    """The fill of a lit coloured shape: lighter on top, darker below."""
    return s.linear([(0, lighten(base, top)), (0.55, base), (1, darken(base, bottom))])


def solid(s, d, base, outline=True, top=0.3, bottom=0.2, rule=None):
    """A coloured shape in the common look: lit gradient and the one dark outline."""
    extra = f'fill-rule="{rule}"' if rule else ""
    s.path(d, fill=shaded(s, base, top, bottom), stroke=darken(base, 0.5) if outline else None, extra=extra)


def shine(s, d, strength=0.5):
    """A highlight patch (top lit, fading down) over a shape part."""
    s.path(d, fill=s.linear([(0, "#FFFFFF", strength), (1, "#FFFFFF", 0.0)]))


def gem(s, cx, cy, r):
    """A cut gem in the gem colour: table on top, facets below."""
    top = cy - r * 0.62
    girdle = cy - r * 0.12
    outline = [(cx - r * 0.55, top), (cx + r * 0.55, top), (cx + r, girdle), (cx, cy + r), (cx - r, girdle)]
    base = P.gem
    s.path(rounded_polygon_d(outline, r * 0.08), fill=shaded(s, base, 0.2, 0.25), stroke=darken(base, 0.55))
    s.path(polygon_d([(cx - r * 0.55, top), (cx + r * 0.55, top), (cx + r * 0.3, girdle), (cx - r * 0.3, girdle)]),
           fill=lighten(base, 0.45))
    s.path(polygon_d([(cx - r * 0.3, girdle), (cx + r * 0.3, girdle), (cx, cy + r * 0.95)]), fill=lighten(base, 0.15))
    s.path(polygon_d([(cx - r * 0.97, girdle), (cx - r * 0.3, girdle), (cx, cy + r * 0.95)]), fill=darken(base, 0.12))
    s.path(polygon_d([(cx - r * 0.55, top), (cx - r * 0.3, girdle), (cx - r * 0.97, girdle)]), fill=lighten(base, 0.25))
    s.path(polygon_d([(cx - r * 0.4, top + r * 0.06), (cx - r * 0.05, top + r * 0.06), (cx - r * 0.22, girdle - r * 0.06)]),
           fill="#FFFFFF", opacity=0.7)
    s.path(rounded_polygon_d(outline, r * 0.08), stroke=darken(base, 0.55))


def coin(s, cx, cy, r):
    """A gold coin with a star stamped in it."""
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


def xp_badge(s, cx, cy, r):
    """The experience mark: a green rosette with a double chevron pointing up."""
    base, dark = P.xp, darken(P.xp, 0.35)
    k = r / 56
    burst = rounded_polygon_d(star_points(cx, cy, r, 46 * k, n=10), 6 * k)
    soft_shadow(s, burst, dy=SHADOW_DY * k, blur=SHADOW_BLUR * k)
    s.path(burst, fill=shaded(s, base, 0.3, 0.25), stroke=darken(dark, 0.3), width=STROKE * min(1, k * 1.5))
    s.path(circle_d(cx, cy, 38 * k), fill=s.linear([(0, dark), (1, lighten(base, 0.2))]))
    s.path(circle_d(cx, cy + 2 * k, 35 * k), fill=shaded(s, base, 0.25, 0.15))
    shine(s, f"M{cx - 26 * k:.2f},{cy - 10 * k:.2f} A{28 * k:.2f},{22 * k:.2f} 0 0 1 {cx + 26 * k:.2f},{cy - 10 * k:.2f} "
             f"A{30 * k:.2f},{12 * k:.2f} 0 0 0 {cx - 26 * k:.2f},{cy - 10 * k:.2f} Z", 0.6)
    chevrons = (f"M{cx - 18 * k:.2f},{cy + 8 * k:.2f} L{cx:.2f},{cy - 8 * k:.2f} L{cx + 18 * k:.2f},{cy + 8 * k:.2f} "
                f"M{cx - 18 * k:.2f},{cy + 24 * k:.2f} L{cx:.2f},{cy + 8 * k:.2f} L{cx + 18 * k:.2f},{cy + 24 * k:.2f}")
    glyph(s, lambda: s.path(chevrons, stroke=white_face(s), width=10 * k), dy=2 * k, blur=1.5 * k)


def white_symbol(s, d, width=None, rule=None):
    """A white symbol with its shadow: path d filled, or stroked when a width is given."""
    def draw():
        if width:
            s.path(d, stroke=white_face(s), width=width)
        else:
            s.path(d, fill=white_face(s), extra=f'fill-rule="{rule}"' if rule else "")
    glyph(s, draw)


def symbol(key, size):
    """Registers the decorated drawing as picture `key`, size x size, with the shared symbol shadow."""
    def register(draw):
        sprite(key, size, size)(lambda s: glyph(s, lambda: draw(s)))
        return draw
    return register


def stroked_symbols(table, size):
    """Registers white stroked symbols from rows of (key, path, stroke width)."""
    for key, d, width in table:
        sprite(key, size, size)(lambda s, d=d, width=width: white_symbol(s, d, width=width))
