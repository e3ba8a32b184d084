"""The climbing world: pillar pieces, sky, ground, base ground, stumps, metre marks, ruler digits.

World layout (100 px per unit, view x -5.4..5.4): the trunk's left face is at x = -0.15, the trunk
runs off the right edge of the view. Pillar pieces have their pivot at the bottom right, so a piece
of width W covers x from 5.4 - W/100 to 5.4. The bark repeats every metre (315 px) so that any piece
can sit on any other.
"""

import math

from glyphs import digit_paths
from palette import BASE, OUTLINE, SETS
from svg import Rng, Svg, circle, ellipse, group, line, path, polygon, rect, smooth_closed, smooth_open, f

METRE = 315
TRUNK_EDGE_WORLD = -0.15
VIEW_RIGHT = 5.4
GROUND_UP = 80  # base-ground surface, px above the bottom of the view: the feet of the actors at the start


def edge_px(width):
    """Texture x of the trunk's left face in a piece of this width."""
    return width - round((VIEW_RIGHT - TRUNK_EDGE_WORLD) * 100)


# --- bark ---------------------------------------------------------------------------------------
GROOVES = [  # (offset from the trunk edge in px, sway, stroke width)
    (48, 10, 7), (118, 14, 9), (196, 9, 6), (262, 16, 9), (338, 11, 7), (430, 14, 8), (500, 9, 6)]


def groove_path(x, sway, bottom_up, top_up, height, seg_origin_up):
    """A groove from bottom_up to top_up (px above the piece bottom), one S-curve per metre."""
    d = []
    # segments start at seg_origin_up + k*METRE
    k0 = math.floor((bottom_up - seg_origin_up) / METRE)
    y = seg_origin_up + k0 * METRE
    first = True
    while y < top_up:
        y0, y1 = y, y + METRE
        if first:
            d.append(f"M{f(x)},{f(height - y0)}")
            first = False
        d.append(f"C{f(x + sway)},{f(height - (y0 + 105))} {f(x - sway)},{f(height - (y0 + 210))} "
                 f"{f(x)},{f(height - y1)}")
        y = y1
    return " ".join(d)


def edge_points(x_edge, bottom_up, top_up, height, seg_origin_up, flare=None):
    """Points of the wavy left face, bottom to top; `flare(y_up)` widens it near the ground."""
    out = []
    step = METRE / 12
    ys = [bottom_up + i * step for i in range(int((top_up - bottom_up) / step) + 1)]
    if top_up - ys[-1] > 1:
        ys.append(top_up)
    # one more point beyond each end, so that the face reaches past the piece's edge
    ys = [ys[0] - 12] + ys + [ys[-1] + 12] if not flare else ys + [ys[-1] + 12]
    for y in ys:
        phase = (y - seg_origin_up) / (METRE / 2) * 2 * math.pi
        x = x_edge + 4 * math.sin(phase) + 2 * math.sin(phase * 2 + 1)
        if flare:
            x -= flare(y)
        out.append((x, height - y))
    return out


def bark_face(svg, s, idn, width, height, x_edge, shape_d, bottom_up, top_up, seg_origin_up, rng, extras=True,
              metre_count=1):
    """The trunk's face: gradient, grooves, plates, knots and moss, clipped to shape_d."""
    grad = svg.linear(f"bark{idn}", [(0, s["bark_dark"]), (0.05, s["bark_light"]), (0.22, s["bark_light"]),
                                     (0.55, s["bark"]), (1, s["bark_dark"])],
                      x1=x_edge, y1=0, x2=width + 60, y2=0, units="userSpaceOnUse")
    clip = svg.clip(f"trunk{idn}", path(shape_d))
    inner = [path(shape_d, fill=grad)]
    # soft vertical light band
    band = svg.linear(f"band{idn}", [(0, (s["bark_light"], 0)), (0.5, (s["bark_light"], 0.35)),
                                     (1, (s["bark_light"], 0))], x1=x_edge + 60, x2=x_edge + 200, y1=0, y2=0,
                      units="userSpaceOnUse")
    inner.append(rect(x_edge + 60, 0, 140, height, fill=band))
    for off, sway, w in GROOVES:
        x = x_edge + off
        if x > width + 20:
            continue
        d = groove_path(x, sway, bottom_up - 40, top_up, height, seg_origin_up)
        inner.append(path(d, fill="none", stroke=s["groove"], stroke_width=w, stroke_linecap="round",
                          stroke_opacity=0.85))
        inner.append(path(d, fill="none", stroke=s["bark_light"], stroke_width=2.5, stroke_opacity=0.45,
                          transform=f"translate({f(w * 0.8)},0)"))
    # bark plates: short strokes between grooves, different in every metre, never across a piece edge
    seg = seg_origin_up + math.floor((bottom_up - seg_origin_up) / METRE) * METRE
    while seg < top_up:
        for i in range(len(GROOVES) - 1):
            xa = x_edge + (GROOVES[i][0] + GROOVES[i + 1][0]) / 2 + rng.uniform(-8, 8)
            if xa > width - 60:
                continue
            for _ in range(2):
                y0 = seg + rng.uniform(25, METRE - 120)
                y1 = y0 + rng.uniform(40, 90)
                if y0 < bottom_up + 10 or y1 > top_up - 10:
                    continue
                dark = rng.next() < 0.5
                inner.append(line(xa, height - y0, xa + rng.uniform(-5, 5), height - y1,
                                  stroke=s["groove"] if dark else s["bark_light"], stroke_width=4,
                                  stroke_linecap="round", stroke_opacity=0.5 if dark else 0.4))
        seg += METRE
    svg.add(group(inner, clip_path=clip))


def knot(cx, cy, rx, ry, s):
    rings = [ellipse(cx, cy, rx, ry, fill=s["bark_dark"], stroke=s["groove"], stroke_width=5)]
    rings.append(ellipse(cx, cy, rx * 0.72, ry * 0.72, fill="none", stroke=s["bark_light"], stroke_width=3,
                         stroke_opacity=0.6))
    rings.append(ellipse(cx + rx * 0.05, cy + ry * 0.08, rx * 0.42, ry * 0.42, fill=s["groove"]))
    rings.append(ellipse(cx - rx * 0.18, cy - ry * 0.2, rx * 0.18, ry * 0.12, fill=s["bark_light"],
                         fill_opacity=0.5))
    return group(rings)


def moss(cx, cy, w, h, s, rng):
    pts = []
    n = 9
    for i in range(n):
        a = 2 * math.pi * i / n
        r = rng.uniform(0.75, 1.0)
        pts.append((cx + math.cos(a) * w / 2 * r, cy + math.sin(a) * h / 2 * r))
    d = smooth_closed(pts)
    parts = [path(d, fill=s["moss"], stroke=s["leaf_dark"], stroke_width=3)]
    for _ in range(6):
        parts.append(circle(cx + rng.uniform(-w / 3, w / 3), cy + rng.uniform(-h / 3, h / 4), rng.uniform(3, 7),
                            fill=s["moss_light"], fill_opacity=0.8))
    return group(parts)


def leaf(x, y, length, angle, fill, dark, width_ratio=0.45):
    w = length * width_ratio
    d = (f"M0,0 C{f(length * 0.3)},{f(-w)} {f(length * 0.8)},{f(-w * 0.8)} {f(length)},0 "
         f"C{f(length * 0.8)},{f(w * 0.8)} {f(length * 0.3)},{f(w)} 0,0 Z")
    return group([path(d, fill=fill, stroke=dark, stroke_width=2.5),
                  path(f"M{f(length * 0.1)},0 L{f(length * 0.85)},0", stroke=dark, stroke_width=1.8,
                       stroke_opacity=0.7, fill="none")],
                 transform=f"translate({f(x)},{f(y)}) rotate({f(angle)})")


def sprig(x, y, s, rng, flip=False, size=1.0):
    """A twig with three leaves growing out of the trunk's left face."""
    sgn = -1
    parts = [path(f"M{f(x)},{f(y)} q{f(sgn * 18 * size)},{f(-6 * size)} {f(sgn * 34 * size)},{f(-20 * size)}",
                  stroke=s["bark_dark"], stroke_width=5 * size, fill="none", stroke_linecap="round")]
    tip = (x + sgn * 34 * size, y - 20 * size)
    parts.append(leaf(tip[0], tip[1], 30 * size, 200 + rng.uniform(-15, 15), s["leaf"], s["leaf_dark"]))
    parts.append(leaf(x + sgn * 16 * size, y - 8 * size, 24 * size, 150 + rng.uniform(-15, 10), s["leaf_light"],
                      s["leaf_dark"]))
    parts.append(leaf(x + sgn * 22 * size, y - 12 * size, 22 * size, 240 + rng.uniform(-10, 10), s["leaf"],
                      s["leaf_dark"]))
    return group(parts)


def glow_mushroom(svg, x, y, size, s):
    glow = svg.radial("mglow", [(0, ("#b8fff0", 0.55)), (1, ("#b8fff0", 0))])
    cap = svg.linear("mcap", [(0, "#c9fff4"), (1, "#4fd1b8")])
    return group([
        circle(x, y - 10 * size, 30 * size, fill=glow),
        path(f"M{f(x - 3 * size)},{f(y)} L{f(x - 2 * size)},{f(y - 10 * size)} L{f(x + 2 * size)},"
             f"{f(y - 10 * size)} L{f(x + 3 * size)},{f(y)} Z", fill="#dfe8ff", stroke=OUTLINE, stroke_width=2),
        path(f"M{f(x - 12 * size)},{f(y - 9 * size)} Q{f(x)},{f(y - 26 * size)} {f(x + 12 * size)},"
             f"{f(y - 9 * size)} Z", fill=cap, stroke="#1d5550", stroke_width=2.5),
        circle(x - 4 * size, y - 15 * size, 2 * size, fill="#ffffff", fill_opacity=0.8),
    ])


def tape(width, height, bottom_up, top_up, tick_origin_up, s):
    """The measuring tape down the right edge: minor ticks every 10 cm, a longer one at half metres."""
    x0, x1 = width - 46, width - 12
    parts = [rect(x0, height - top_up - 2, x1 - x0, top_up - bottom_up + 4, fill=s["tape"], stroke=OUTLINE,
                  stroke_width=3)]
    step = METRE / 10
    k = math.ceil((bottom_up + 4 - tick_origin_up) / step)
    while tick_origin_up + k * step < top_up - 2:
        y = height - (tick_origin_up + k * step)
        kind = k % 10
        length = 26 if kind == 0 else 18 if kind == 5 else 10
        parts.append(line(x0 + 1.5, y, x0 + length, y, stroke=s["tape_tick"], stroke_width=3 if kind == 5 else 2))
        k += 1
    parts.append(rect(x0 + 22, height - top_up - 2, 6, top_up - bottom_up + 4, fill="#ffffff", fill_opacity=0.25))
    return group(parts)


def edge_outline(points, s):
    d = smooth_open(points)
    out = [path(d, fill="none", stroke=OUTLINE, stroke_width=7, stroke_linecap="round")]
    if s["rim"]:
        out.append(path(d, fill="none", stroke=s["rim"], stroke_width=5, stroke_opacity=s["rim_alpha"],
                        transform="translate(8,0)", stroke_linecap="round"))
    return group(out)


def trunk_shape(points, width, height_top_svg, height_bottom_svg):
    d = smooth_open(points)
    # points go bottom to top; close along the top and right edges
    return (d + f" L{f(width + 20)},{f(height_top_svg)} L{f(width + 20)},{f(height_bottom_svg)} Z")


# --- pieces -------------------------------------------------------------------------------------
def pillar_middle(set_id, metres, name):
    s = SETS[set_id]
    width, height = 640, METRE * metres
    svg = Svg(width, height, f"{name}: {metres} m of trunk, {s['name']}")
    x_edge = edge_px(width)
    pts = edge_points(x_edge, 0, height, height, 0)
    shape = trunk_shape(pts, width, -20, height + 20)
    # the outline path continues past both ends so neighbouring pieces join without a gap
    rng = Rng(set_id * 100 + metres)
    bark_face(svg, s, f"{set_id}m{metres}", width, height, x_edge, shape, 0, height, 0, rng)
    if metres == 5:
        _decorate_cycle(svg, s, set_id, width, height, x_edge, rng)
    # a one-metre piece stays plain: it repeats up to four times in a row
    svg.add(tape(width, height, 0, height, 0, s))
    svg.add(edge_outline(pts, s))
    return svg


def _decorate_cycle(svg, s, set_id, width, height, x_edge, rng):
    H = height
    svg.add(knot(x_edge + 290, H - 1120, 46, 64, s))
    svg.add(knot(x_edge + 430, H - 360, 26, 36, s))
    svg.add(moss(x_edge + 40, H - 1400, 80, 56, s, rng))
    svg.add(moss(x_edge + 200, H - 620, 64, 44, s, rng))
    svg.add(sprig(x_edge - 2, H - 860, s, rng))
    svg.add(sprig(x_edge - 2, H - 260, s, rng, size=0.8))
    if set_id == 3:
        for (dx, up, sz) in [(4, 1000, 1.2), (-2, 980, 0.8), (6, 420, 1.0)]:
            svg.add(glow_mushroom(svg, x_edge + dx, H - up, sz, s))
    if set_id == 2:
        for (dx, up, a) in [(140, 1250, 30), (330, 700, -40), (250, 200, 70)]:
            svg.add(leaf(x_edge + dx, H - up, 34, a, s["leaf_light"], s["leaf_dark"]))
    if set_id == 1:
        for (dx, up) in [(120, 1280), (360, 760)]:
            svg.add(_flower(x_edge + dx, H - up))


def _flower(x, y):
    petals = [circle(x + 9 * math.cos(a), y + 9 * math.sin(a), 7, fill="#ffffff", stroke=OUTLINE, stroke_width=2)
              for a in [i * 2 * math.pi / 5 for i in range(5)]]
    return group(petals + [circle(x, y, 6, fill="#ffd23f", stroke=OUTLINE, stroke_width=2)])


def pillar_bottom(set_id):
    s = SETS[set_id]
    width, height = 1080, 1171
    svg = Svg(width, height, f"PillarsBottom{set_id}: the foot of the trunk, {s['name']}")
    x_edge = edge_px(width)
    base_up = GROUND_UP - 8
    seg_origin = height - 4 * METRE  # metre boundaries line up with the top edge

    def flare(y):
        if y > 640:
            return 0
        t = (640 - y) / (640 - base_up)
        return 95 * t ** 2.2

    pts = edge_points(x_edge, base_up, height, height, seg_origin, flare)
    # bottom boundary of the trunk: a soft wavy line where it meets the ground
    d = smooth_open(pts)
    bottom = height - base_up
    shape = d + f" L{f(width + 20)},{-20} L{f(width + 20)},{f(bottom + 6)} " \
                f"Q{f(width * 0.8)},{f(bottom + 14)} {f(x_edge + 200)},{f(bottom + 4)} " \
                f"Q{f(x_edge)},{f(bottom - 4)} {f(pts[0][0])},{f(pts[0][1])} Z"
    rng = Rng(set_id * 100 + 7)
    bark_face(svg, s, f"{set_id}b", width, height, x_edge, shape, base_up, height, seg_origin, rng)
    # roots reaching out onto the ground
    roots = [
        (pts[0][0] + 30, bottom - 30, -150, 24, 28),
        (x_edge + 150, bottom - 6, -70, 36, 20),
        (x_edge + 330, bottom - 4, 60, 30, 18),
    ]
    for (rx, ry, reach, thick, drop) in roots:
        rd = (f"M{f(rx)},{f(ry - thick)} Q{f(rx + reach * 0.5)},{f(ry - thick * 0.6)} {f(rx + reach)},{f(ry + drop)} "
              f"Q{f(rx + reach * 0.45)},{f(ry + 6)} {f(rx + (30 if reach < 0 else -30))},{f(ry + 10)} Z")
        svg.add(path(rd, fill=s["bark"], stroke=OUTLINE, stroke_width=6, stroke_linejoin="round"))
        svg.add(path(f"M{f(rx + reach * 0.2)},{f(ry - thick * 0.5)} Q{f(rx + reach * 0.55)},{f(ry - thick * 0.3)} "
                     f"{f(rx + reach * 0.85)},{f(ry + drop * 0.6)}", fill="none", stroke=s["bark_light"],
                     stroke_width=4, stroke_opacity=0.6, stroke_linecap="round"))
    # a hollow at the foot of the trunk
    hx, hy = x_edge + 250, bottom - 70
    svg.add(path(f"M{hx - 62},{hy + 40} Q{hx - 66},{hy - 78} {hx},{hy - 84} Q{hx + 66},{hy - 78} {hx + 62},{hy + 40} Z",
                 fill=s["bark_dark"], stroke=OUTLINE, stroke_width=7))
    svg.add(path(f"M{hx - 46},{hy + 40} Q{hx - 48},{hy - 58} {hx},{hy - 64} Q{hx + 48},{hy - 58} {hx + 46},{hy + 40} Z",
                 fill="#1a0f0a" if set_id != 3 else "#070a18"))
    if set_id == 3:
        for ex in (-14, 14):
            svg.add(ellipse(hx + ex, hy - 18, 8, 11, fill="#fff3a0"))
            svg.add(circle(hx + ex + 2, hy - 16, 3.5, fill="#1a1a1a"))
    if set_id == 1:
        svg.add(_mushrooms(hx + 95, bottom - 4))
    if set_id == 2:
        svg.add(_lantern(hx + 110, bottom - 150))
    svg.add(knot(x_edge + 420, height - 930, 38, 52, s))
    svg.add(moss(x_edge + 45, height - 780, 74, 50, s, rng))
    svg.add(sprig(x_edge - 2, height - 1020, s, rng))
    if set_id == 3:
        svg.add(glow_mushroom(svg, x_edge - 12, bottom - 130, 1.1, s))
        svg.add(glow_mushroom(svg, x_edge + 10, bottom - 118, 0.8, s))
    svg.add(tape(width, height, base_up + 20, height, height - 1171 + 541 - 31.5 * 17, s))
    svg.add(edge_outline(pts, s))
    # grass tufts in front of the trunk's foot, the colour of the base ground
    tufts = []
    for i, x in enumerate(range(int(pts[0][0]) - 150, width + 30, 34)):
        h = 16 + (i * 37 % 19)
        lean = (i * 13 % 9) - 4
        col = BASE["grass_light"] if i % 3 == 0 else BASE["grass"]
        tufts.append(path(f"M{x - 12},{bottom + 16} Q{x - 8 + lean},{bottom - h * 0.5} {x - 4 + lean * 1.5},{bottom - h} "
                          f"Q{x + lean * 0.5},{bottom - h * 0.3} {x + 3 + lean},{bottom - h * 0.8} "
                          f"Q{x + 8},{bottom - h * 0.3} {x + 12},{bottom + 16} Z", fill=col))
    svg.add(group(tufts))
    return svg


def _mushrooms(x, y):
    out = []
    for dx, sc, col in [(0, 1.0, "#e84a3a"), (26, 0.7, "#f06a4a")]:
        cx = x + dx
        out.append(path(f"M{f(cx - 6 * sc)},{f(y)} L{f(cx - 5 * sc)},{f(y - 22 * sc)} L{f(cx + 5 * sc)},{f(y - 22 * sc)} "
                        f"L{f(cx + 6 * sc)},{f(y)} Z", fill="#fff3e0", stroke=OUTLINE, stroke_width=2.5))
        out.append(path(f"M{f(cx - 22 * sc)},{f(y - 20 * sc)} Q{f(cx)},{f(y - 52 * sc)} {f(cx + 22 * sc)},{f(y - 20 * sc)} Z",
                        fill=col, stroke=OUTLINE, stroke_width=3))
        for ox, oy in [(-9, -30), (6, -36), (12, -25)]:
            out.append(circle(cx + ox * sc, y + oy * sc, 3.2 * sc, fill="#ffffff"))
    return group(out)


def _lantern(x, y):
    return group([
        line(x, y - 40, x, y - 14, stroke=OUTLINE, stroke_width=3),
        circle(x, y + 8, 34, fill="#ffcf6a", fill_opacity=0.25),
        rect(x - 14, y - 14, 28, 36, rx=6, fill="#ffd87a", stroke=OUTLINE, stroke_width=3),
        rect(x - 18, y - 18, 36, 8, rx=3, fill="#7a4a2a", stroke=OUTLINE, stroke_width=2.5),
        rect(x - 18, y + 20, 36, 7, rx=3, fill="#7a4a2a", stroke=OUTLINE, stroke_width=2.5),
        circle(x, y + 4, 7, fill="#fff6c8"),
    ])


def pillar_top(set_id):
    """The cut top of the trunk: the climber lands on the face at x = 3.2."""
    s = SETS[set_id]
    width, height = 1080, METRE
    svg = Svg(width, height, f"PillarsTop{set_id}: the cut top of the trunk, {s['name']}")
    x_edge = edge_px(width)
    cx, cy_up, rx, ry = 848, 118, 330, 46
    cy = height - cy_up
    pts = edge_points(x_edge, 0, cy_up, height, 0)
    x_left = pts[-1][0]
    # the side of the trunk ends in the front half of the cut face
    side = smooth_open(pts) + f" A{rx},{ry} 0 0 0 {f(cx + rx)},{f(cy)} L{width + 20},{f(cy)} " \
                              f"L{width + 20},{height + 20} Z"
    rng = Rng(set_id * 100 + 9)
    bark_face(svg, s, f"{set_id}t", width, height, x_edge, side, 0, cy_up, 0, rng)
    svg.add(tape(width, height, 0, cy_up - 36, 0, s))
    # cut face: bark rim, wood, rings, cracks
    svg.add(ellipse(cx, cy, rx + 2, ry + 2, fill=s["bark_dark"], stroke=OUTLINE, stroke_width=7))
    wood = svg.radial(f"wood{set_id}", [(0, s["wood"]), (0.85, s["wood"]), (1, s["wood_ring"])])
    svg.add(ellipse(cx + 4, cy + 3, rx - 16, ry - 9, fill=wood, stroke=s["wood_ring"], stroke_width=3))
    for k in (0.78, 0.58, 0.38, 0.18):
        svg.add(ellipse(cx + 8, cy + 4, (rx - 16) * k, (ry - 9) * k, fill="none", stroke=s["wood_ring"],
                        stroke_width=2.5, stroke_opacity=0.75))
    svg.add(path(f"M{cx + 8},{cy + 4} l-120,12 M{cx + 8},{cy + 4} l90,-18", stroke=s["wood_ring"], stroke_width=2.5,
                 fill="none", stroke_linecap="round"))
    svg.add(ellipse(cx - 150, cy - 12, 60, 9, fill="#ffffff", fill_opacity=0.25))
    svg.add(edge_outline(pts, s))
    # the goal flag planted at the back of the face
    fx = 1010
    fy = cy - 14
    svg.add(line(fx, fy, fx, 28, stroke=OUTLINE, stroke_width=11, stroke_linecap="round"))
    svg.add(line(fx, fy, fx, 28, stroke="#f4f0e6", stroke_width=5, stroke_linecap="round"))
    flag = f"M{fx},34 Q{fx - 50},30 {fx - 100},48 Q{fx - 70},66 {fx - 104},92 Q{fx - 50},80 {fx},90 Z"
    svg.add(path(flag, fill="#e8453c", stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"))
    svg.add(path(f"M{fx - 10},50 Q{fx - 40},46 {fx - 64},58", stroke="#ffffff", stroke_width=5, fill="none",
                 stroke_linecap="round", stroke_opacity=0.7))
    svg.add(circle(fx, 26, 9, fill="#ffd23f", stroke=OUTLINE, stroke_width=3))
    # a sprout on the face
    svg.add(group([
        path(f"M{cx - 110},{cy + 6} q-4,-20 4,-36", stroke=s["leaf_dark"], stroke_width=5, fill="none",
             stroke_linecap="round"),
        leaf(cx - 106, cy - 28, 26, 200, s["leaf"], s["leaf_dark"]),
        leaf(cx - 106, cy - 28, 26, -30, s["leaf_light"], s["leaf_dark"]),
    ]))
    return svg


# --- sky, ground, base ground ------------------------------------------------------------------
SKY_W, SKY_H = 1080, 2000
STRIP = 100


def sky(set_id):
    """The bottom 100 px are one flat horizon colour: that strip is stretched tenfold below the rest."""
    s = SETS[set_id]
    svg = Svg(SKY_W, SKY_H, f"bg{set_id}_sky: {s['name']}; bottom {STRIP} px flat for stretching")
    cols = s["sky"]
    stops = [(i / (len(cols) - 1), c) for i, c in enumerate(cols)]
    g = svg.linear(f"sky{set_id}", stops, x1=0, y1=0, x2=0, y2=SKY_H - STRIP - 60, units="userSpaceOnUse")
    svg.add(rect(0, 0, SKY_W, SKY_H, fill=g))
    svg.add(rect(0, SKY_H - STRIP - 60, SKY_W, STRIP + 60, fill=cols[-1]))
    rng = Rng(set_id * 31)
    # Nothing but the flat horizon colour may reach the strip that is stretched.
    above = svg.clip(f"above{set_id}", rect(0, 0, SKY_W, SKY_H - STRIP - 60))
    base = len(svg.body)
    if set_id == 1:
        svg.add(_sun(svg, 200, 260, 90))
        for (x, y, sc) in [(760, 330, 1.2), (260, 760, 0.9), (880, 1080, 1.0), (140, 1380, 1.3), (640, 1560, 0.8),
                           (420, 520, 0.6)]:
            svg.add(_cloud(x, y, sc, s))
    elif set_id == 2:
        glow = svg.radial("sunglow", [(0, ("#fff0b0", 0.95)), (0.25, ("#ffd07a", 0.6)), (1, ("#ff9a6a", 0))])
        svg.add(circle(300, SKY_H - 330, 420, fill=glow))
        svg.add(circle(300, SKY_H - 330, 120, fill="#ffe59a", stroke="#ffd27a", stroke_width=10))
        for (x, y, sc) in [(780, 1380, 1.1), (180, 1120, 0.8), (640, 900, 0.9), (300, 560, 1.0), (850, 260, 0.8)]:
            svg.add(_cloud(x, y, sc, s, flat=True))
        for i in range(18):
            svg.add(circle(rng.uniform(20, 1060), rng.uniform(30, 520), rng.uniform(1.5, 3), fill="#fff4d8",
                           fill_opacity=rng.uniform(0.5, 0.9)))
    else:
        for i in range(150):
            y = rng.uniform(10, SKY_H - STRIP - 150)
            r = rng.uniform(1.2, 3.2) if rng.next() < 0.85 else rng.uniform(3.5, 5)
            svg.add(circle(rng.uniform(5, 1075), y, r, fill="#ffffff", fill_opacity=rng.uniform(0.45, 1.0)))
        for (x, y) in [(180, 300), (900, 700), (420, 1150), (760, 1500), (120, 1650)]:
            svg.add(_twinkle(x, y, 16))
        moon_glow = svg.radial("moonglow", [(0, ("#e8efff", 0.5)), (1, ("#e8efff", 0))])
        svg.add(circle(780, 380, 260, fill=moon_glow))
        svg.add(circle(780, 380, 105, fill="#f6f3dc", stroke="#d9d4b0", stroke_width=6))
        for (dx, dy, r) in [(-30, -20, 18), (28, 30, 13), (40, -38, 9)]:
            svg.add(circle(780 + dx, 380 + dy, r, fill="#e4dfbd"))
        for (x, y, sc) in [(260, 900, 1.0), (820, 1260, 0.9), (500, 1620, 1.1)]:
            svg.add(_cloud(x, y, sc, s, flat=True))
    decorations = svg.body[base:]
    del svg.body[base:]
    svg.add(group(decorations, clip_path=above))
    return svg


def _sun(svg, x, y, r):
    glow = svg.radial("sunday", [(0, ("#fffbe0", 0.9)), (0.4, ("#fff2a0", 0.5)), (1, ("#ffffff", 0))])
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        rays.append(line(x + math.cos(a) * (r + 18), y + math.sin(a) * (r + 18), x + math.cos(a) * (r + 50),
                         y + math.sin(a) * (r + 50), stroke="#fff3a0", stroke_width=10, stroke_linecap="round"))
    return group([circle(x, y, r * 3, fill=glow)] + rays +
                 [circle(x, y, r, fill="#ffe45c", stroke="#ffc23a", stroke_width=8)])


def _cloud(x, y, sc, s, flat=False):
    puffs = [(-80, 10, 48), (-30, -18, 62), (38, -10, 54), (86, 12, 40), (0, 18, 50)]
    if flat:
        puffs = [(-90, 6, 30), (-40, -8, 40), (20, -12, 44), (80, 0, 32), (0, 10, 34)]
    shade = [circle(x + dx * sc, y + dy * sc + 10 * sc, r * sc, fill=s["cloud_shade"]) for dx, dy, r in puffs]
    body = [circle(x + dx * sc, y + dy * sc, r * sc, fill=s["cloud"]) for dx, dy, r in puffs]
    return group(shade + body, opacity=0.95)


def _twinkle(x, y, r):
    d = f"M{x},{y - r} Q{x},{y} {x + r},{y} Q{x},{y} {x},{y + r} Q{x},{y} {x - r},{y} Q{x},{y} {x},{y - r} Z"
    return path(d, fill="#fffbe0")


GROUND_W, GROUND_H = 1080, 900


def ground(set_id):
    """Far hills and trees behind the pillar; the top is open so that the sky shows."""
    s = SETS[set_id]
    W, H = GROUND_W, GROUND_H
    svg = Svg(W, H, f"bg{set_id}_ground: hills, {s['name']}")
    rng = Rng(set_id * 53)

    def hill(base, amp, phase, col, edge=None, freq=1.0):
        pts = [(x, H - base - amp * math.sin(x / W * math.pi * 2 * freq + phase) - amp * 0.35 *
                math.sin(x / W * math.pi * 5.3 * freq + phase * 2)) for x in range(-40, W + 41, 40)]
        d = smooth_open(pts) + f" L{W + 40},{H + 10} L-40,{H + 10} Z"
        out = [path(d, fill=col, stroke=edge or "none", stroke_width=5 if edge else 0)]
        return group(out), pts

    g, far = hill(620, 70, 0.6, s["hills_far"])
    svg.add(g)
    if set_id == 2:
        svg.add(path(smooth_open(far), fill="none", stroke="#ffb38a", stroke_width=5, stroke_opacity=0.7))
    # a line of round trees on the middle hill
    g, mid = hill(470, 55, 2.2, s["hills_mid"], freq=1.3)
    trees = []
    for i in range(14):
        x = 30 + i * 78 + rng.uniform(-20, 20)
        yb = _y_on(mid, x) + 20
        trees.append(_tree(x, yb, rng.uniform(0.7, 1.1), s, kind="pine" if set_id != 1 else "round"))
    svg.add(group(trees))
    svg.add(g)
    g, near = hill(300, 45, 4.0, s["hills_near"], freq=0.8)
    svg.add(g)
    if set_id == 1:
        for i in range(22):
            x = rng.uniform(10, W - 10)
            y = _y_on(near, x) + rng.uniform(40, 230)
            svg.add(_tiny_flower(x, y, rng.choice(["#ffffff", "#ffd23f", "#ff8fb0"])))
    if set_id == 3:
        glow = svg.radial("fly", [(0, ("#fff7a8", 0.95)), (0.3, ("#fff7a8", 0.5)), (1, ("#fff7a8", 0))])
        for i in range(26):
            svg.add(circle(rng.uniform(20, W - 20), rng.uniform(H - 700, H - 60), rng.uniform(9, 16), fill=glow))
        # a cosy cabin with a lit window on the far hill
        cx = 200
        cy = _y_on(far, cx) + 8
        svg.add(group([
            rect(cx - 40, cy - 50, 80, 50, fill="#15204a", stroke="#0a1030", stroke_width=3),
            polygon([(cx - 52, cy - 48), (cx, cy - 92), (cx + 52, cy - 48)], fill="#0d1636"),
            rect(cx - 14, cy - 38, 26, 20, fill="#ffd86a"),
            circle(cx, cy - 28, 40, fill="#ffd86a", fill_opacity=0.12),
        ]))
    return svg


def _y_on(pts, x):
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return pts[-1][1]


def _tree(x, y, sc, s, kind):
    if kind == "round":
        return group([
            rect(x - 7 * sc, y - 60 * sc, 14 * sc, 62 * sc, fill=s["trunk_small"]),
            circle(x, y - 90 * sc, 46 * sc, fill=s["tree"]),
            circle(x - 26 * sc, y - 66 * sc, 30 * sc, fill=s["tree"]),
            circle(x + 26 * sc, y - 68 * sc, 32 * sc, fill=s["tree"]),
            circle(x - 14 * sc, y - 104 * sc, 20 * sc, fill=s["tree_light"], fill_opacity=0.8),
        ])
    return group([
        rect(x - 6 * sc, y - 30 * sc, 12 * sc, 32 * sc, fill=s["trunk_small"]),
        polygon([(x - 44 * sc, y - 24 * sc), (x, y - 150 * sc), (x + 44 * sc, y - 24 * sc)], fill=s["tree"]),
        polygon([(x - 34 * sc, y - 70 * sc), (x, y - 170 * sc), (x + 34 * sc, y - 70 * sc)], fill=s["tree"]),
        polygon([(x - 4 * sc, y - 150 * sc), (x, y - 170 * sc), (x + 20 * sc, y - 90 * sc)], fill=s["tree_light"],
                fill_opacity=0.6),
    ])


def _tiny_flower(x, y, col):
    return group([circle(x + dx, y + dy, 4, fill=col) for dx, dy in [(-4, 0), (4, 0), (0, -4), (0, 4)]] +
                 [circle(x, y, 3, fill="#ffb020")])


BASE_W, BASE_H = 1080, 140


def baseground():
    """The strip of meadow at the foot of the pillar, one texture for every mood; its surface is
    GROUND_UP px up, and grass blades stand above it."""
    b = BASE
    W, H = BASE_W, BASE_H
    svg = Svg(W, H, "baseground: the meadow at the foot of the pillar (every mood)")
    surface = H - GROUND_UP
    pts = [(x, surface + 5 * math.sin(x / 97.0) + 3 * math.sin(x / 41.0 + 1)) for x in range(-30, W + 31, 30)]
    top = smooth_open(pts)
    bank = svg.linear("bank", [(0, b["grass_light"]), (0.25, b["grass"]), (0.75, b["grass_dark"]), (1, "#17301b")],
                      x1=0, y1=surface, x2=0, y2=H, units="userSpaceOnUse")
    svg.add(path(top + f" L{W + 30},{H + 10} L-30,{H + 10} Z", fill=bank))
    rng = Rng(77)
    # darker tufts and clover in the bank
    for i in range(30):
        x = rng.uniform(0, W)
        y = rng.uniform(surface + 22, H - 4)
        h = rng.uniform(10, 18)
        svg.add(path(f"M{f(x - 7)},{f(y)} Q{f(x - 2)},{f(y - h * 0.6)} {f(x)},{f(y - h)} Q{f(x + 2)},{f(y - h * 0.6)} "
                     f"{f(x + 7)},{f(y)} Z", fill=b["grass_dark"], fill_opacity=0.7))
    for i in range(5):
        x = rng.uniform(20, W - 20)
        y = rng.uniform(surface + 40, H - 16)
        r = rng.uniform(9, 14)
        svg.add(ellipse(x, y, r * 1.3, r, fill=b["stone"], stroke="#3d3a36", stroke_width=3))
        svg.add(ellipse(x - r * 0.3, y - r * 0.35, r * 0.5, r * 0.25, fill=b["stone_light"], fill_opacity=0.8))
    for i in range(12):
        x = rng.uniform(10, W - 10)
        y = rng.uniform(surface + 18, H - 12)
        col = rng.choice(["#e8e4d8", "#e8c24a", "#e899b0", "#a99ae0"])
        svg.add(group([circle(x + dx, y + dy, 4, fill=col, stroke="#2c4a24", stroke_width=1.5)
                       for dx, dy in [(-4, 0), (4, 0), (0, -4), (0, 4)]] + [circle(x, y, 3, fill="#ffb020")]))
    blades = []
    for i, x in enumerate(range(-10, W + 20, 20)):
        y = _y_on(pts, x)
        h = 16 + (i * 53 % 21)
        blades.append(path(f"M{x - 9},{f(y + 8)} Q{x - 4},{f(y - h * 0.5)} {x - 1},{f(y - h)} Q{x + 3},{f(y - h * 0.5)} "
                           f"{x + 9},{f(y + 8)} Z", fill=b["grass"] if i % 3 else b["grass_light"]))
    svg.add(group(blades))
    return svg


# --- drifting scenery: a cloud for the sky, a leaf (a firefly at night) falling past the trunk -------
CLOUD_W, CLOUD_H = 340, 210


def drift_cloud(set_id):
    """A loose cloud that slides across the sky in front of the painted one; pivot at its centre."""
    s = SETS[set_id]
    svg = Svg(CLOUD_W, CLOUD_H, f"cloud{set_id}: a drifting cloud, {s['name']}")
    svg.add(_cloud(CLOUD_W / 2, CLOUD_H / 2, 1.2, s, flat=set_id != 1))
    return svg


LEAF_W, LEAF_H = 72, 72


def drift_leaf(set_id):
    """A leaf of the set's colours, or at night a firefly's glow; pivot at its centre."""
    s = SETS[set_id]
    svg = Svg(LEAF_W, LEAF_H, f"leaf{set_id}: a leaf floating down, {s['name']}")
    cx, cy = LEAF_W / 2, LEAF_H / 2
    if set_id == 3:
        glow = svg.radial("firefly", [(0, ("#fff7a8", 1.0)), (0.25, ("#f4ff8a", 0.7)), (1, ("#d8ff6a", 0))])
        svg.add(circle(cx, cy, 34, fill=glow))
        svg.add(circle(cx, cy, 6, fill="#fffbd0"))
    else:
        svg.add(leaf(cx - 26, cy + 6, 54, -20, s["leaf_light"], s["leaf_dark"], width_ratio=0.5))
    return svg


# --- branch stump, metre mark, digits ----------------------------------------------------------
def stump(set_id):
    """A knot-hole burl on the trunk face; the attacking branch shoots out of its left end."""
    s = SETS[set_id]
    W, H = 150, 110
    svg = Svg(W, H, f"img_shuzhi{set_id}: branch stump, pivot at the middle of its left edge")
    body = "M8,55 C8,22 40,10 78,14 C118,18 144,34 144,58 C144,84 116,100 78,100 C40,100 8,88 8,55 Z"
    svg.add(path(body, fill=s["bark"], stroke=OUTLINE, stroke_width=6))
    svg.add(path("M26,40 C50,26 96,24 126,40", stroke=s["bark_light"], stroke_width=6, fill="none",
                 stroke_linecap="round", stroke_opacity=0.7))
    svg.add(path("M40,80 C70,90 110,88 130,70", stroke=s["groove"], stroke_width=5, fill="none",
                 stroke_linecap="round", stroke_opacity=0.7))
    # the hollow the branch comes out of
    svg.add(ellipse(36, 56, 24, 30, fill=s["bark_dark"], stroke=OUTLINE, stroke_width=5))
    svg.add(ellipse(38, 58, 15, 21, fill="#1b100a" if set_id != 3 else "#070a18"))
    svg.add(leaf(96, 20, 30, -70, s["stump_leaf"], s["leaf_dark"]))
    svg.add(leaf(100, 22, 26, -20, s["leaf_light"], s["leaf_dark"]))
    return svg


MARK_W, MARK_H = 270, 22


def metre_mark():
    """A metre tick: a white bar from under the tens digit to the tape at the right edge."""
    svg = Svg(MARK_W, MARK_H, "img_mishu: metre mark, pivot at its bottom right")
    d = f"M6,{MARK_H / 2} Q6,3 14,3 L{MARK_W - 2},1 L{MARK_W - 2},{MARK_H - 1} L14,{MARK_H - 3} Q6,{MARK_H - 3} 6,{MARK_H / 2} Z"
    svg.add(path(d, fill="#fffdf4", stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"))
    svg.add(path(f"M14,{MARK_H - 7} L{MARK_W - 4},{MARK_H - 5}", stroke="#e6dcc0", stroke_width=4))
    return svg


DIGIT_W, DIGIT_H = 56, 92
DIGIT_BASE = MARK_H + 6  # clear rows under the digits: a number stands on its metre mark, never in it


def digit_strip():
    """Ten digits 0..9, 56 px each, left to right: white with a dark outline, readable on any bark.

    The strip's pivot is its bottom left, at the mark's bottom edge: the digits stand DIGIT_BASE px
    higher, on top of the mark's line.
    """
    svg = Svg(DIGIT_W * 10, DIGIT_H, "img_biaochi: ruler digits 0-9, 56 px each, pivot bottom left")
    glyph_h = DIGIT_H - DIGIT_BASE - 16
    for d in range(10):
        ox = d * DIGIT_W
        strokes = digit_paths(d, ox + 15, 8, DIGIT_W - 28, glyph_h)
        svg.add(path(strokes, fill="none", stroke=OUTLINE, stroke_width=15, stroke_linecap="round",
                     stroke_linejoin="round"))
        svg.add(path(strokes, fill="none", stroke="#ffffff", stroke_width=7.5, stroke_linecap="round",
                     stroke_linejoin="round"))
    return svg


def build(out):
    """Writes every scenery SVG; returns manifest entries (name, svg, size)."""
    entries = []

    def put(name, svg):
        rel = f"scenery/{name.split('/')[-1]}.svg"
        svg.save(f"{out}/{rel}")
        entries.append(dict(name=name, svg=rel, size=[svg.width, svg.height]))

    for i in (1, 2, 3):
        put(f"ClimbSceneTextures/PillarsBottom{i}", pillar_bottom(i))
        put(f"ClimbSceneTextures/PillarsCycle{i}", pillar_middle(i, 5, f"PillarsCycle{i}"))
        put(f"ClimbSceneTextures/PillarsOne{i}", pillar_middle(i, 1, f"PillarsOne{i}"))
        put(f"ClimbSceneTextures/PillarsTop{i}", pillar_top(i))
        put(f"ClimbSceneTextures/bg{i}_ground", ground(i))
        put(f"ClimbSceneTextures/bg{i}_sky", sky(i))
        put(f"ClimbSceneTextures/img_shuzhi{i}", stump(i))
        put(f"ClimbSceneTextures/cloud{i}", drift_cloud(i))
        put(f"ClimbSceneTextures/leaf{i}", drift_leaf(i))
    put("ClimbSceneTextures/baseground", baseground())
    put("ClimbSceneTextures/img_mishu", metre_mark())
    put("ClimbSceneTextures/img_biaochi", digit_strip())
    return entries
