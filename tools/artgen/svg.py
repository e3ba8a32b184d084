"""Small helpers for writing readable SVG by script.

Every texture is one Svg: a canvas of the texture's pixel size, a <defs> block (gradients, clips,
shapes reused with <use>) and a body. Coordinates are SVG pixels, y downwards.
"""

import math
import os


def f(v):
    """A number as short SVG text."""
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{f(v) if isinstance(v, (int, float)) else v}"')
    return " ".join(out)


class Svg:
    def __init__(self, width, height, title=""):
        self.width = width
        self.height = height
        self.title = title
        self.defs = []
        self.body = []
        self._ids = set()

    # --- structure -------------------------------------------------------------------------
    def add(self, text):
        self.body.append(text)
        return self

    def define(self, ident, text):
        if ident not in self._ids:
            self._ids.add(ident)
            self.defs.append(text)
        return f"url(#{ident})"

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{self.width}" height="{self.height}" viewBox="0 0 {self.width} {self.height}">\n')
        out = [head]
        if self.title:
            out.append(f"  <title>{self.title}</title>\n")
        if self.defs:
            out.append("  <defs>\n")
            out += [f"    {d}\n" for d in self.defs]
            out.append("  </defs>\n")
        out += [f"  {b}\n" for b in self.body]
        out.append("</svg>\n")
        return "".join(out)

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(self.text())

    # --- paint servers ---------------------------------------------------------------------
    def linear(self, ident, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        s = "".join(_stop(o, c) for o, c in stops)
        u = f' gradientUnits="{units}"' if units else ""
        return self.define(ident, f'<linearGradient id="{ident}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" '
                                  f'y2="{f(y2)}"{u}>{s}</linearGradient>')

    def radial(self, ident, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None, transform=None):
        s = "".join(_stop(o, c) for o, c in stops)
        extra = ""
        if fx is not None:
            extra += f' fx="{f(fx)}" fy="{f(fy)}"'
        if units:
            extra += f' gradientUnits="{units}"'
        if transform:
            extra += f' gradientTransform="{transform}"'
        return self.define(ident, f'<radialGradient id="{ident}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{extra}>'
                                  f'{s}</radialGradient>')

    def blur(self, ident, std):
        return self.define(ident, f'<filter id="{ident}" x="-50%" y="-50%" width="200%" height="200%">'
                                  f'<feGaussianBlur stdDeviation="{f(std)}"/></filter>')

    def clip(self, ident, shape):
        return self.define(ident, f'<clipPath id="{ident}">{shape}</clipPath>')


def _stop(offset, colour):
    if isinstance(colour, tuple):
        c, a = colour
        return f'<stop offset="{f(offset)}" stop-color="{c}" stop-opacity="{f(a)}"/>'
    return f'<stop offset="{f(offset)}" stop-color="{colour}"/>'


# --- shapes --------------------------------------------------------------------------------------
def rect(x, y, w, h, rx=None, **kw):
    return f'<rect {attrs(x=x, y=y, width=w, height=h, rx=rx, **kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle {attrs(cx=cx, cy=cy, r=r, **kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, **kw)}/>'


def path(d, **kw):
    return f'<path {attrs(d=d, **kw)}/>'


def polygon(points, **kw):
    return f'<polygon {attrs(points=pts(points), **kw)}/>'


def polyline(points, **kw):
    return f'<polyline {attrs(points=pts(points), **kw)}/>'


def line(x1, y1, x2, y2, **kw):
    return f'<line {attrs(x1=x1, y1=y1, x2=x2, y2=y2, **kw)}/>'


def group(children, **kw):
    inner = "".join(children) if isinstance(children, (list, tuple)) else children
    a = attrs(**kw)
    return f"<g {a}>{inner}</g>" if a else f"<g>{inner}</g>"


def use(ident, **kw):
    return f'<use xlink:href="#{ident}" {attrs(**kw)}/>'


def smooth_closed(points, tension=0.5):
    """A closed Catmull-Rom curve through the points, as path data."""
    n = len(points)
    d = [f"M{f(points[0][0])},{f(points[0][1])}"]
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d.append(f"C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}")
    return " ".join(d) + " Z"


def smooth_open(points, tension=0.5):
    """An open Catmull-Rom curve through the points, as path data."""
    n = len(points)
    d = [f"M{f(points[0][0])},{f(points[0][1])}"]
    for i in range(n - 1):
        p0 = points[i - 1] if i > 0 else points[i]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < n else points[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d.append(f"C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}")
    return " ".join(d)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rot(x, y, deg, cx=0, cy=0):
    a = math.radians(deg)
    dx, dy = x - cx, y - cy
    return cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)


class Rng:
    """A tiny deterministic generator, so that every run writes the same SVG."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF or 1

    def next(self):
        self.s ^= (self.s << 13) & 0xFFFFFFFF
        self.s ^= self.s >> 17
        self.s ^= (self.s << 5) & 0xFFFFFFFF
        return self.s / 0xFFFFFFFF

    def uniform(self, a, b):
        return a + (b - a) * self.next()

    def choice(self, seq):
        return seq[int(self.next() * len(seq)) % len(seq)]
