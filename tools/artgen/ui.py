"""UI art for the 1080x1920 canvas: buttons, panels, icons, hero pictures, progress bar, countdown,
loading bar, backgrounds. No text is baked in except the countdown and the title logo.
"""

import math

from actors import banana_shape, heart, heart_picture, lucky_box_picture, potato_picture, stone_picture
from glyphs import glyph_path, word_paths
from palette import OUTLINE, SETS
from puppet import HERO_STYLES, MONKEY_STYLE, Human, shade
from svg import Rng, Svg, circle, ellipse, group, line, path, polygon, rect, star_points, f

COLOURS = {  # face colour, lip colour
    "green": ("#5ccc5e", "#2f8a3a"), "orange": ("#ffa237", "#cc6418"), "blue": ("#45a8ff", "#1f6ed0"),
    "red": ("#ff6262", "#c6343a"), "purple": ("#a769f5", "#6c3ab8"), "grey": ("#c3c8d0", "#7c828c"),
    "yellow": ("#ffd84a", "#d49a10"),
}


# --- building blocks ---------------------------------------------------------------------------
def button_body(svg, x, y, w, h, colour, ident, r=None):
    face, lip = COLOURS[colour]
    r = r if r is not None else min(h * 0.42, 60)
    g = svg.linear(f"btn{ident}", [(0, shade(face, 1.25)), (0.5, face), (1, shade(face, 0.9))])
    return group([
        rect(x, y + 10, w, h - 10, rx=r, fill=lip, stroke=OUTLINE, stroke_width=6),
        rect(x, y, w, h - 14, rx=r, fill=g, stroke=OUTLINE, stroke_width=6),
        rect(x + 18, y + 10, w - 36, (h - 14) * 0.36, rx=min(r, (h - 14) * 0.18), fill="#ffffff", fill_opacity=0.35),
        circle(x + r * 0.55, y + (h - 14) * 0.3, 7, fill="#ffffff", fill_opacity=0.7),
    ])


def round_body(svg, cx, cy, r, colour, ident):
    face, lip = COLOURS[colour]
    g = svg.radial(f"rnd{ident}", [(0, shade(face, 1.3)), (0.7, face), (1, shade(face, 0.85))], cx=0.4, cy=0.35, r=0.7)
    return group([
        circle(cx, cy + 8, r, fill=lip, stroke=OUTLINE, stroke_width=6),
        circle(cx, cy, r, fill=g, stroke=OUTLINE, stroke_width=6),
        ellipse(cx - r * 0.25, cy - r * 0.5, r * 0.45, r * 0.22, fill="#ffffff", fill_opacity=0.45),
    ])


def panel_body(svg, x, y, w, h, ident, inner="#fff6e4", frame="#ffb648", r=48):
    g = svg.linear(f"pan{ident}", [(0, shade(frame, 1.15)), (1, shade(frame, 0.85))])
    return group([
        rect(x + 6, y + 14, w - 12, h - 14, rx=r, fill="#000000", fill_opacity=0.25),
        rect(x, y, w, h - 8, rx=r, fill=g, stroke=OUTLINE, stroke_width=7),
        rect(x + 22, y + 22, w - 44, h - 52, rx=r * 0.7, fill=inner, stroke=shade(frame, 0.7), stroke_width=4),
        rect(x + 40, y + 30, w - 80, 16, rx=8, fill="#ffffff", fill_opacity=0.5),
    ])


def stroke_text(data, width, colour="#ffffff", outline=OUTLINE, gloss=True, grad=None):
    parts = [path(data, fill="none", stroke=outline, stroke_width=width * 1.55, stroke_linecap="round",
                  stroke_linejoin="round"),
             path(data, fill="none", stroke=grad or colour, stroke_width=width, stroke_linecap="round",
                  stroke_linejoin="round")]
    if gloss:
        parts.append(path(data, fill="none", stroke="#ffffff", stroke_width=width * 0.22, stroke_linecap="round",
                          stroke_linejoin="round", stroke_opacity=0.55, transform=f"translate({-width * 0.12},{-width * 0.16})"))
    return group(parts)


def play_triangle(cx, cy, size, fill="#ffffff"):
    pts = [(cx - size * 0.4, cy - size * 0.5), (cx + size * 0.5, cy), (cx - size * 0.4, cy + size * 0.5)]
    return polygon(pts, fill=fill, stroke=OUTLINE, stroke_width=6, stroke_linejoin="round")


def video_icon(cx, cy, s=1.0):
    return group([
        rect(cx - 40 * s, cy - 26 * s, 58 * s, 52 * s, rx=10 * s, fill="#ffffff", stroke=OUTLINE, stroke_width=5),
        polygon([(cx + 18 * s, cy - 8 * s), (cx + 42 * s, cy - 22 * s), (cx + 42 * s, cy + 22 * s), (cx + 18 * s, cy + 8 * s)],
                fill="#ffffff", stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"),
        polygon([(cx - 20 * s, cy - 13 * s), (cx + 2 * s, cy), (cx - 20 * s, cy + 13 * s)], fill="#ff5a5a"),
    ])


def home_icon(cx, cy, s=1.0):
    return group([
        polygon([(cx - 44 * s, cy - 2 * s), (cx, cy - 42 * s), (cx + 44 * s, cy - 2 * s)], fill="#ffffff", stroke=OUTLINE,
                stroke_width=6, stroke_linejoin="round"),
        rect(cx - 30 * s, cy - 6 * s, 60 * s, 44 * s, rx=6 * s, fill="#ffffff", stroke=OUTLINE, stroke_width=6),
        rect(cx - 10 * s, cy + 10 * s, 20 * s, 28 * s, rx=4 * s, fill="#ffb648", stroke=OUTLINE, stroke_width=4),
    ])


def replay_icon(cx, cy, s=1.0):
    r = 30 * s
    d = f"M{f(cx + r)},{f(cy)} A{f(r)},{f(r)} 0 1 1 {f(cx + r * 0.3)},{f(cy - r * 0.95)}"
    return group([
        path(d, fill="none", stroke=OUTLINE, stroke_width=22 * s, stroke_linecap="round"),
        path(d, fill="none", stroke="#ffffff", stroke_width=11 * s, stroke_linecap="round"),
        polygon([(cx + r * 0.05, cy - r * 1.45), (cx + r * 0.95, cy - r * 0.95), (cx + r * 0.1, cy - r * 0.35)],
                fill="#ffffff", stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"),
    ])


def next_icon(cx, cy, s=1.0):
    d = f"M{f(cx - 30 * s)},{f(cy)} L{f(cx + 24 * s)},{f(cy)} M{f(cx + 2 * s)},{f(cy - 26 * s)} L{f(cx + 28 * s)},{f(cy)} L{f(cx + 2 * s)},{f(cy + 26 * s)}"
    return group([path(d, fill="none", stroke=OUTLINE, stroke_width=26 * s, stroke_linecap="round", stroke_linejoin="round"),
                  path(d, fill="none", stroke="#ffffff", stroke_width=13 * s, stroke_linecap="round", stroke_linejoin="round")])


def close_icon(cx, cy, s=1.0):
    d = f"M{f(cx - 18 * s)},{f(cy - 18 * s)} L{f(cx + 18 * s)},{f(cy + 18 * s)} M{f(cx + 18 * s)},{f(cy - 18 * s)} L{f(cx - 18 * s)},{f(cy + 18 * s)}"
    return group([path(d, stroke=OUTLINE, stroke_width=24 * s, stroke_linecap="round"),
                  path(d, stroke="#ffffff", stroke_width=12 * s, stroke_linecap="round")])


def check_icon(cx, cy, s=1.0, colour="#ffffff"):
    d = f"M{f(cx - 26 * s)},{f(cy)} L{f(cx - 6 * s)},{f(cy + 20 * s)} L{f(cx + 28 * s)},{f(cy - 20 * s)}"
    return group([path(d, fill="none", stroke=OUTLINE, stroke_width=26 * s, stroke_linecap="round", stroke_linejoin="round"),
                  path(d, fill="none", stroke=colour, stroke_width=13 * s, stroke_linecap="round", stroke_linejoin="round")])


def skip_icon(cx, cy, s=1.0):
    out = []
    for dx in (-14, 14):
        out.append(polygon([(cx + (dx - 18) * s, cy - 22 * s), (cx + (dx + 14) * s, cy), (cx + (dx - 18) * s, cy + 22 * s)],
                           fill="#ffffff", stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"))
    return group(out)


def lock_icon(cx, cy, s=1.0):
    return group([
        path(f"M{f(cx - 24 * s)},{f(cy - 4 * s)} L{f(cx - 24 * s)},{f(cy - 24 * s)} A{f(24 * s)},{f(24 * s)} 0 0 1 {f(cx + 24 * s)},"
             f"{f(cy - 24 * s)} L{f(cx + 24 * s)},{f(cy - 4 * s)}", fill="none", stroke=OUTLINE, stroke_width=20 * s),
        path(f"M{f(cx - 24 * s)},{f(cy - 4 * s)} L{f(cx - 24 * s)},{f(cy - 24 * s)} A{f(24 * s)},{f(24 * s)} 0 0 1 {f(cx + 24 * s)},"
             f"{f(cy - 24 * s)} L{f(cx + 24 * s)},{f(cy - 4 * s)}", fill="none", stroke="#c8ccd4", stroke_width=10 * s),
        rect(cx - 38 * s, cy - 8 * s, 76 * s, 60 * s, rx=12 * s, fill="#ffc83a", stroke=OUTLINE, stroke_width=6),
        circle(cx, cy + 16 * s, 8 * s, fill=OUTLINE),
        rect(cx - 3.5 * s, cy + 18 * s, 7 * s, 18 * s, rx=3 * s, fill=OUTLINE),
    ])


def clock_icon(cx, cy, s=1.0):
    return group([circle(cx, cy, 36 * s, fill="#ffffff", stroke=OUTLINE, stroke_width=6),
                  circle(cx, cy, 28 * s, fill="none", stroke="#ffb648", stroke_width=4),
                  path(f"M{f(cx)},{f(cy - 20 * s)} L{f(cx)},{f(cy)} L{f(cx + 14 * s)},{f(cy + 8 * s)}", stroke=OUTLINE,
                       stroke_width=6, fill="none", stroke_linecap="round", stroke_linejoin="round"),
                  rect(cx - 8 * s, cy - 50 * s, 16 * s, 12 * s, rx=4 * s, fill="#ffb648", stroke=OUTLINE, stroke_width=4)])


def nonet_icon(cx, cy, s=1.0):
    out = []
    for k, r in enumerate((90, 60, 30)):
        d = f"M{f(cx - r * 0.8 * s)},{f(cy - r * 0.35 * s)} A{f(r * s)},{f(r * s)} 0 0 1 {f(cx + r * 0.8 * s)},{f(cy - r * 0.35 * s)}"
        out.append(path(d, fill="none", stroke=OUTLINE, stroke_width=24 * s, stroke_linecap="round"))
        out.append(path(d, fill="none", stroke="#9aa2b0", stroke_width=12 * s, stroke_linecap="round"))
    out.append(circle(cx, cy + 18 * s, 13 * s, fill="#9aa2b0", stroke=OUTLINE, stroke_width=5))
    out.append(circle(cx + 58 * s, cy + 30 * s, 34 * s, fill="#ff5a5a", stroke=OUTLINE, stroke_width=6))
    out.append(close_icon(cx + 58 * s, cy + 30 * s, 0.8 * s))
    return group(out)


def door_icon(cx, cy, s=1.0):
    return group([
        rect(cx - 50 * s, cy - 70 * s, 100 * s, 140 * s, rx=10 * s, fill="#8a552c", stroke=OUTLINE, stroke_width=7),
        rect(cx - 36 * s, cy - 56 * s, 72 * s, 112 * s, rx=6 * s, fill="#b77a45", stroke=OUTLINE, stroke_width=4),
        circle(cx + 22 * s, cy + 4 * s, 8 * s, fill="#ffd23f", stroke=OUTLINE, stroke_width=4),
        path(f"M{f(cx + 62 * s)},{f(cy)} L{f(cx + 100 * s)},{f(cy)} M{f(cx + 84 * s)},{f(cy - 18 * s)} L{f(cx + 102 * s)},{f(cy)} "
             f"L{f(cx + 84 * s)},{f(cy + 18 * s)}", stroke=OUTLINE, stroke_width=22 * s, fill="none", stroke_linecap="round",
             stroke_linejoin="round"),
        path(f"M{f(cx + 62 * s)},{f(cy)} L{f(cx + 100 * s)},{f(cy)} M{f(cx + 84 * s)},{f(cy - 18 * s)} L{f(cx + 102 * s)},{f(cy)} "
             f"L{f(cx + 84 * s)},{f(cy + 18 * s)}", stroke="#ff5a5a", stroke_width=11 * s, fill="none", stroke_linecap="round",
             stroke_linejoin="round"),
    ])


def monkey_face(cx, cy, s=1.0):
    m = MONKEY_STYLE
    return group([
        circle(cx - 44 * s, cy - 4 * s, 18 * s, fill=m["fur"], stroke=OUTLINE, stroke_width=5),
        circle(cx - 44 * s, cy - 4 * s, 9 * s, fill=m["ear_in"]),
        circle(cx + 44 * s, cy - 4 * s, 18 * s, fill=m["fur"], stroke=OUTLINE, stroke_width=5),
        circle(cx + 44 * s, cy - 4 * s, 9 * s, fill=m["ear_in"]),
        circle(cx, cy, 42 * s, fill=m["fur"], stroke=OUTLINE, stroke_width=5),
        path(f"M{f(cx)},{f(cy - 14 * s)} C{f(cx - 10 * s)},{f(cy - 36 * s)} {f(cx - 36 * s)},{f(cy - 30 * s)} {f(cx - 32 * s)},{f(cy - 6 * s)} "
             f"C{f(cx - 38 * s)},{f(cy + 30 * s)} {f(cx + 38 * s)},{f(cy + 30 * s)} {f(cx + 32 * s)},{f(cy - 6 * s)} "
             f"C{f(cx + 36 * s)},{f(cy - 30 * s)} {f(cx + 10 * s)},{f(cy - 36 * s)} {f(cx)},{f(cy - 14 * s)} Z",
             fill=m["face"], stroke=OUTLINE, stroke_width=4),
        ellipse(cx - 13 * s, cy - 8 * s, 6 * s, 8 * s, fill=OUTLINE), ellipse(cx + 13 * s, cy - 8 * s, 6 * s, 8 * s, fill=OUTLINE),
        circle(cx - 11 * s, cy - 11 * s, 2.2 * s, fill="#ffffff"), circle(cx + 15 * s, cy - 11 * s, 2.2 * s, fill="#ffffff"),
        ellipse(cx - 4 * s, cy + 6 * s, 2.5 * s, 2 * s, fill=m["nose"]), ellipse(cx + 4 * s, cy + 6 * s, 2.5 * s, 2 * s, fill=m["nose"]),
        path(f"M{f(cx - 12 * s)},{f(cy + 13 * s)} Q{f(cx)},{f(cy + 24 * s)} {f(cx + 12 * s)},{f(cy + 13 * s)}", stroke=OUTLINE,
             stroke_width=4, fill="none", stroke_linecap="round"),
        path(f"M{f(cx - 6 * s)},{f(cy - 42 * s)} q6,-14 12,-2", fill=m["fur"], stroke=OUTLINE, stroke_width=4),
    ])


def hero_head(hero, cx, cy, s, mood="happy"):
    h = Human(HERO_STYLES[hero])
    return group([h.head_front_back((0, 0), 0), h.head_front((0, 0), 0, mood)],
                 transform=f"translate({f(cx)},{f(cy)}) scale({f(s)})")


def hero_bust(hero, cx, cy, s, mood="happy"):
    """Head and shoulders, front view."""
    st = HERO_STYLES[hero]
    h = Human(st)
    body = group([
        path("M-70,130 C-70,70 -50,48 0,48 C50,48 70,70 70,130 Z", fill=st["top"], stroke=OUTLINE, stroke_width=5),
        path("M-62,96 L62,96", stroke=st["stripe"], stroke_width=12),
        path("M-70,130 C-70,70 -50,48 0,48 C50,48 70,70 70,130 Z", fill="none", stroke=OUTLINE, stroke_width=5),
        rect(-14, 36, 28, 20, fill=st["skin"], stroke=OUTLINE, stroke_width=4),
    ])
    return group([h.head_front_back((0, 0), 0), body, h.head_front((0, 0), 0, mood)],
                 transform=f"translate({f(cx)},{f(cy)}) scale({f(s)})")


def hero_figure(hero, cx, feet_y, s, mood):
    """A whole figure, front view: cheering (victory) or drooping (sad)."""
    h = Human(HERO_STYLES[hero])
    if mood == "victory":
        g = h.pose((0, -72), 0, (80, -210), (-80, -210), (14, 0), (-14, 0), mood="victory", front=True,
                   arm_bend=(-1, 1), leg_bend=(1, -1), toes=(0, 0), fists=True)
    else:
        g = h.pose((0, -72), 0, (52, -62), (-52, -62), (16, 0), (-16, 0), mood="sad", front=True, head_tilt=-8,
                   arm_bend=(-1, 1), leg_bend=(1, -1), toes=(0, 0))
    return group([g], transform=f"translate({f(cx)},{f(feet_y)}) scale({f(s)})")


# --- textures ----------------------------------------------------------------------------------
def build(out):
    entries = []

    def put(name, svg):
        rel = f"art/ui/{name.split('/')[-1]}.svg"
        svg.save(f"{out}/ui/{name.split('/')[-1]}.svg")
        entries.append(dict(name=name, svg=rel, size=[svg.width, svg.height]))

    def make(name, w, h, title, draw):
        svg = Svg(w, h, title)
        content = draw(svg)
        for c in content if isinstance(content, list) else [content]:
            svg.add(c)
        put(f"UITextures/{name}", svg)

    # countdown 3-2-1-GO
    cd = {"3": ("#ff7a45", "#ffb36b"), "2": ("#ffb02e", "#ffe07a"), "1": ("#4cc55a", "#a6ec7a")}
    for ch, (c0, c1) in cd.items():
        def draw(svg, ch=ch, c0=c0, c1=c1):
            g = svg.linear(f"cd{ch}", [(0, c1), (1, c0)], x1=0, y1=60, x2=0, y2=340, units="userSpaceOnUse")
            burst = polygon(star_points(180, 205, 175, 140, 14), fill="#ffffff", fill_opacity=0.35)
            return [burst, stroke_text(glyph_path(ch, 90 if ch != "1" else 95, 70, 180 if ch != "1" else 170, 270), 50, grad=g)]
        make(f"countdown_{ch}", 360, 400, f"countdown {ch}", draw)

    def draw_go(svg):
        g = svg.linear("cdgo", [(0, "#fff27a"), (0.5, "#ffd23f"), (1, "#ff8a2e")], x1=0, y1=80, x2=0, y2=320,
                       units="userSpaceOnUse")
        rays = [polygon(star_points(310, 190, 186, 132, 16), fill="#fff6c0", fill_opacity=0.5)]
        data, w = word_paths("GO", 0, 0, 230, advance=0.86, gap=0.2)
        text = group([stroke_text(data, 52, grad=g)], transform=f"translate({f(310 - w / 2)},75)")
        bang = stroke_text("M560,90 L548,230 M548,290 L548,292", 40, colour="#ff5a5a")
        return rays + [text, bang]
    make("countdown_go", 620, 380, "countdown GO", draw_go)

    def draw_logo(svg):
        g1 = svg.linear("logo1", [(0, "#fff27a"), (1, "#ffa02e")], x1=0, y1=40, x2=0, y2=200, units="userSpaceOnUse")
        g2 = svg.linear("logo2", [(0, "#c8f59a"), (1, "#4cc55a")], x1=0, y1=230, x2=0, y2=400, units="userSpaceOnUse")
        parts = [ellipse(480, 230, 440, 200, fill="#7a4a2a", stroke=OUTLINE, stroke_width=8),
                 ellipse(480, 222, 418, 176, fill="#a86a3a"),
                 ellipse(480, 222, 300, 120, fill="none", stroke="#8a552c", stroke_width=6),
                 ellipse(480, 222, 170, 66, fill="none", stroke="#8a552c", stroke_width=6)]
        for x, y, a in ((90, 90, -150), (860, 80, -30), (120, 380, 150), (850, 390, 30)):
            from actors import leaf_shape
            parts.append(leaf_shape(x, y, 90, a, "#5ccc5e", "#2f7d2a"))
        d1, w1 = word_paths("PILLAR", 0, 0, 140)
        d2, w2 = word_paths("CLIMB", 0, 0, 140)
        parts.append(group([stroke_text(d1, 34, grad=g1)], transform=f"translate({f(480 - w1 / 2)},60)"))
        parts.append(group([stroke_text(d2, 34, grad=g2)], transform=f"translate({f(480 - w2 / 2)},245)"))
        return parts
    make("logo", 960, 460, "title logo", draw_logo)

    # buttons for labels drawn by the UI
    for colour in ("green", "orange", "blue", "red", "purple", "grey"):
        make(f"btn_{colour}", 440, 170, f"{colour} button, room for a label",
             lambda svg, c=colour: button_body(svg, 6, 4, 428, 160, c, f"l{c}"))
        make(f"btn_{colour}_small", 300, 124, f"small {colour} button, room for a label",
             lambda svg, c=colour: button_body(svg, 6, 4, 288, 114, c, f"s{c}"))
    make("btn_play", 500, 200, "play button", lambda svg: [button_body(svg, 6, 4, 488, 190, "green", "play"),
                                                          play_triangle(250, 92, 100)])
    make("btn_video", 500, 170, "watch-a-video button, room for a label on the right",
         lambda svg: [button_body(svg, 6, 4, 488, 160, "orange", "video"), video_icon(92, 74, 1.0)])
    make("btn_video_purple", 500, 170, "watch-a-video button (purple), room for a label on the right",
         lambda svg: [button_body(svg, 6, 4, 488, 160, "purple", "videop"), video_icon(92, 74, 1.0)])
    round_icons = {"home": ("blue", home_icon), "replay": ("orange", replay_icon), "next": ("green", next_icon),
                   "skip": ("purple", skip_icon)}
    for name, (colour, icon) in round_icons.items():
        make(f"btn_{name}", 180, 180, f"round {name} button",
             lambda svg, c=colour, ic=icon, n=name: [round_body(svg, 90, 84, 80, c, n), ic(90, 84, 1.1)])
    make("btn_close", 120, 120, "round close button",
         lambda svg: [round_body(svg, 60, 56, 52, "red", "close"), close_icon(60, 56, 1.0)])
    # prop buttons of the HUD and the menu
    props = {"banana": lambda: banana_shape(95, 92, 48, -12), "potato": lambda: potato_picture(95, 94, 1.2),
             "stone": lambda: stone_picture(95, 94, 1.3), "life": lambda: heart_picture(95, 96, 1.3)}
    for name, pic in props.items():
        make(f"btn_prop_{name}", 190, 190, f"prop button: {name}",
             lambda svg, p=pic, n=name: [round_body(svg, 95, 90, 84, "blue", f"p{n}"), p()])
        make(f"icon_{name}", 130, 130, f"{name} picture",
             lambda svg, p=pic: [group([p()], transform="translate(-30,-30)")])
    make("badge_count", 84, 84, "count badge for a number",
         lambda svg: [circle(42, 44, 36, fill="#ff4d4d", stroke=OUTLINE, stroke_width=6),
                      ellipse(34, 30, 16, 8, fill="#ffffff", fill_opacity=0.45)])
    make("badge_video", 90, 70, "small video badge", lambda svg: [
        rect(4, 4, 82, 62, rx=16, fill="#a769f5", stroke=OUTLINE, stroke_width=5), video_icon(46, 36, 0.62)])
    make("icon_lock", 110, 130, "lock", lambda svg: [lock_icon(55, 62, 1.2)])
    make("icon_check", 110, 110, "check mark", lambda svg: [check_icon(55, 56, 1.3, "#5ccc5e")])
    make("icon_clock", 96, 110, "clock for the time label", lambda svg: [clock_icon(48, 62, 1.1)])
    make("icon_nonet", 260, 220, "no network", lambda svg: [nonet_icon(120, 120, 1.0)])
    make("icon_quit", 240, 200, "leave the game", lambda svg: [door_icon(84, 100, 1.1)])
    make("icon_video", 110, 90, "video", lambda svg: [video_icon(52, 45, 1.1)])
    make("icon_gift", 220, 220, "lucky box picture", lambda svg: [lucky_box_picture(svg, 110, 124, 1.4)])
    make("img_selected", 120, 120, "selection badge on the chosen hero", lambda svg: [
        circle(60, 60, 50, fill="#5ccc5e", stroke=OUTLINE, stroke_width=7), check_icon(60, 62, 1.0)])

    # panels and bars
    make("panel_dialog", 880, 640, "dialog panel", lambda svg: panel_body(svg, 8, 8, 864, 624, "dlg"))
    make("panel_large", 960, 1280, "large panel", lambda svg: panel_body(svg, 8, 8, 944, 1264, "lrg", r=60))
    make("panel_blue", 880, 640, "dialog panel, cool", lambda svg: panel_body(svg, 8, 8, 864, 624, "blu",
                                                                            inner="#eef6ff", frame="#5aaaf0"))
    make("panel_hud", 380, 110, "HUD label backing", lambda svg: [
        rect(4, 4, 372, 100, rx=50, fill="#1a2340", fill_opacity=0.55, stroke="#ffffff", stroke_width=4,
             stroke_opacity=0.7)])
    make("panel_item_row", 720, 170, "claim item row", lambda svg: [
        rect(6, 8, 708, 154, rx=40, fill="#ffe9c4", stroke=OUTLINE, stroke_width=6),
        rect(22, 22, 150, 126, rx=30, fill="#ffffff", stroke="#e8b870", stroke_width=4)])
    make("panel_slot", 260, 260, "picture slot", lambda svg: [
        rect(8, 8, 244, 244, rx=44, fill="#ffffff", stroke=OUTLINE, stroke_width=6),
        rect(24, 24, 212, 212, rx=32, fill="#fff2d6")])

    def ribbon(svg, face, lip, ident, stars):
        g = svg.linear(f"rib{ident}", [(0, shade(face, 1.2)), (1, face)])
        parts = [
            polygon([(20, 120), (140, 110), (140, 230), (20, 240), (70, 180)], fill=lip, stroke=OUTLINE, stroke_width=6,
                    stroke_linejoin="round"),
            polygon([(880, 120), (760, 110), (760, 230), (880, 240), (830, 180)], fill=lip, stroke=OUTLINE, stroke_width=6,
                    stroke_linejoin="round"),
            path("M110,80 Q450,20 790,80 L790,210 Q450,150 110,210 Z", fill=g, stroke=OUTLINE, stroke_width=7,
                 stroke_linejoin="round"),
            path("M140,100 Q450,46 760,100", stroke="#ffffff", stroke_width=8, fill="none", stroke_opacity=0.5,
                 stroke_linecap="round"),
        ]
        if stars:
            for x, y, r in ((300, 40, 34), (450, 18, 46), (600, 40, 34)):
                parts.append(polygon(star_points(x, y + 16, r, r * 0.45), fill="#ffd23f", stroke=OUTLINE, stroke_width=5,
                                     stroke_linejoin="round"))
        return parts
    make("ribbon_win", 900, 260, "win ribbon with stars, room for a title",
         lambda svg: ribbon(svg, "#ff6262", "#c6343a", "w", True))
    make("ribbon_lose", 900, 260, "lose ribbon, room for a title", lambda svg: ribbon(svg, "#7c9ac8", "#4a6390", "l", False))
    make("rays", 900, 900, "light rays behind rewards", lambda svg: [
        group([polygon([(450, 450), (450 + 460 * math.cos(math.radians(a - 7)), 450 + 460 * math.sin(math.radians(a - 7))),
                        (450 + 460 * math.cos(math.radians(a + 7)), 450 + 460 * math.sin(math.radians(a + 7)))],
                       fill=svg.radial("raysfade", [(0, ("#fff6b0", 0.95)), (1, ("#fff6b0", 0))], cx=450, cy=450, r=460,
                                       units="userSpaceOnUse"))
               for a in range(0, 360, 30)])])
    make("luckybox_open", 420, 400, "the lucky box, opened", lambda svg: [
        circle(210, 220, 180, fill=svg.radial("openglow", [(0, ("#fff6b0", 0.9)), (1, ("#fff6b0", 0))])),
        lucky_box_picture(svg, 210, 250, 2.4, glow=False)])
    make("continue_ring_bg", 380, 380, "continue countdown ring, track", lambda svg: [
        circle(190, 190, 160, fill="#1a2340", fill_opacity=0.5, stroke=OUTLINE, stroke_width=8),
        circle(190, 190, 140, fill="none", stroke="#ffffff", stroke_width=26, stroke_opacity=0.25)])
    make("continue_ring_fill", 380, 380, "continue countdown ring, the part that fills", lambda svg: [
        circle(190, 190, 140, fill="none", stroke="#ffd23f", stroke_width=26),
        circle(190, 190, 140, fill="none", stroke="#fff6b0", stroke_width=8, transform="translate(-3,-3)")])

    # progress bar of the climb (vertical), with its markers
    def track(svg):
        g = svg.linear("trk", [(0, "#ffd23f"), (1, "#5ccc5e")])
        parts = [rect(12, 10, 46, 980, rx=23, fill="#1a2340", fill_opacity=0.45, stroke=OUTLINE, stroke_width=6),
                 rect(24, 24, 22, 952, rx=11, fill=g, fill_opacity=0.85)]
        for k in range(1, 10):
            y = 10 + k * 98
            parts.append(line(18, y, 52, y, stroke="#ffffff", stroke_width=4, stroke_opacity=0.8))
        return parts
    make("progress_track", 70, 1000, "climb progress bar, vertical", track)
    make("progress_flag", 110, 120, "finish flag at the top of the progress bar", lambda svg: [
        line(30, 112, 30, 12, stroke=OUTLINE, stroke_width=10, stroke_linecap="round"),
        line(30, 112, 30, 12, stroke="#f4f0e6", stroke_width=4, stroke_linecap="round"),
        path("M34,14 Q70,6 102,22 Q80,38 100,60 Q66,50 34,60 Z", fill="#e8453c", stroke=OUTLINE, stroke_width=5,
             stroke_linejoin="round")])
    for hero in (1, 2):
        make(f"marker_hero{hero}", 110, 110, f"progress marker, hero {hero}", lambda svg, hh=hero: [
            circle(55, 55, 50, fill="#ffffff", stroke=OUTLINE, stroke_width=6),
            group([hero_head(hh, 55, 60, 0.82)], clip_path=svg.clip(f"mk{hh}", circle(55, 55, 46)))])
    make("marker_monkey", 100, 100, "progress marker, monkey", lambda svg: [
        circle(50, 50, 46, fill="#ffe3b0", stroke=OUTLINE, stroke_width=6), monkey_face(50, 54, 0.75)])

    # hero pictures
    for hero in (1, 2):
        make(f"hero{hero}_portrait", 360, 440, f"hero {hero}, head and shoulders, for the hero choice",
             lambda svg, hh=hero: [hero_bust(hh, 180, 200, 2.4)])
        make(f"hero{hero}_win", 460, 540, f"hero {hero} cheering, for the result of a won level",
             lambda svg, hh=hero: [polygon(star_points(230, 230, 200, 150, 12), fill="#fff3a0", fill_opacity=0.6),
                                   hero_figure(hh, 230, 525, 1.72, "victory")])
        make(f"hero{hero}_lose", 460, 540, f"hero {hero} sad, for the result of a lost level",
             lambda svg, hh=hero: [ellipse(230, 520, 150, 16, fill="#000000", fill_opacity=0.18),
                                   hero_figure(hh, 230, 515, 1.72, "sad")])
    for name, face, edge in (("hero_slot_yellow", "#ffe27a", "#f0a830"), ("hero_slot_white", "#ffffff", "#c8ccd4")):
        make(name, 400, 480, f"hero card background ({name.split('_')[-1]})", lambda svg, fc=face, ed=edge, n=name: [
            rect(10, 18, 380, 456, rx=50, fill="#000000", fill_opacity=0.2),
            rect(6, 6, 388, 456, rx=50, fill=fc, stroke=OUTLINE, stroke_width=7),
            rect(26, 26, 348, 416, rx=36, fill="none", stroke=ed, stroke_width=8),
            rect(50, 40, 300, 18, rx=9, fill="#ffffff", fill_opacity=0.6)])

    # loading, waiting, toggle
    make("loading_bar_bg", 820, 80, "loading bar, track", lambda svg: [
        rect(6, 6, 808, 66, rx=33, fill="#1a2340", fill_opacity=0.5, stroke=OUTLINE, stroke_width=6)])
    make("loading_bar_fill", 800, 50, "loading bar, the part that fills", lambda svg: [
        rect(0, 0, 800, 50, rx=25, fill=svg.linear("ldf", [(0, "#b6f07a"), (1, "#4cc55a")])),
        rect(16, 8, 768, 12, rx=6, fill="#ffffff", fill_opacity=0.5)])

    def loading_icon(svg):
        parts = [circle(60, 60, 54, fill="#ffd23f", stroke=OUTLINE, stroke_width=6)]
        for k in range(5):
            a = k * 72
            parts.append(group([path("M0,-8 C14,-30 14,-44 0,-50 C-14,-44 -14,-30 0,-8 Z", fill="#5ccc5e", stroke=OUTLINE,
                                     stroke_width=4)], transform=f"translate(60,60) rotate({a})"))
        parts.append(circle(60, 60, 12, fill="#ff8a2e", stroke=OUTLINE, stroke_width=4))
        return parts
    make("loading_icon", 120, 120, "loading icon that spins along the bar", loading_icon)
    make("wait_spinner", 180, 180, "waiting spinner", lambda svg: [
        circle(90 + 62 * math.cos(math.radians(a)), 90 + 62 * math.sin(math.radians(a)), 8 + 10 * (k / 7),
               fill="#ffffff", fill_opacity=0.35 + 0.65 * k / 7, stroke=OUTLINE, stroke_width=3)
        for k, a in enumerate(range(-90, 270, 45))])
    make("toggle_off", 84, 84, "terms toggle, off", lambda svg: [
        rect(6, 6, 72, 72, rx=18, fill="#ffffff", stroke=OUTLINE, stroke_width=6)])
    make("toggle_on", 84, 84, "terms toggle, on", lambda svg: [
        rect(6, 6, 72, 72, rx=18, fill="#5ccc5e", stroke=OUTLINE, stroke_width=6), check_icon(42, 42, 0.8)])
    make("dim", 32, 32, "dark veil behind dialogs, stretched over the screen", lambda svg: [
        rect(0, 0, 32, 32, fill="#0a0f20", fill_opacity=0.6)])

    # backgrounds of the login and menu scenes
    def backdrop(svg, set_id, ident, logo_space):
        s = SETS[set_id]
        cols = s["sky"]
        g = svg.linear(f"bd{ident}", [(i / (len(cols) - 1), c) for i, c in enumerate(cols)], x1=0, y1=0, x2=0, y2=1500,
                       units="userSpaceOnUse")
        parts = [rect(0, 0, 1080, 1920, fill=g)]
        rng = Rng(5 + set_id)
        from scenery import _cloud, _tree
        for x, y, sc in ((200, 260, 1.2), (820, 480, 1.0), (300, 900, 0.8), (900, 1100, 1.1)):
            parts.append(_cloud(x, y, sc, s))
        # far hills and a line of trees
        for base, col, amp, ph in ((1350, s["hills_far"], 60, 0.5), (1480, s["hills_mid"], 50, 2.0)):
            pts_ = [(x, base - amp * math.sin(x / 1080 * 6.28 + ph)) for x in range(-40, 1121, 40)]
            d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts_) + " L1120,1960 L-40,1960 Z"
            parts.append(path(d, fill=col))
        for k in range(12):
            x = 40 + k * 92 + rng.uniform(-20, 20)
            parts.append(_tree(x, 1500 + rng.uniform(-20, 20), rng.uniform(1.0, 1.5), s, "round"))
        # the great trunk in the middle, its top off the screen
        parts.append(path("M430,1960 C450,1600 470,900 460,-20 L720,-20 C710,900 730,1600 760,1960 Z", fill=s["bark"],
                          stroke=OUTLINE, stroke_width=8))
        parts.append(path("M490,1900 C500,1500 510,900 505,-20", stroke=s["bark_light"], stroke_width=26, fill="none",
                          stroke_opacity=0.6))
        for x in (560, 620, 680):
            parts.append(path(f"M{x},1950 C{x + 12},1400 {x - 10},800 {x},-20", stroke=s["groove"], stroke_width=7, fill="none",
                              stroke_opacity=0.8))
        parts.append(path("M0,1700 C300,1650 700,1680 1080,1640 L1080,1920 L0,1920 Z", fill="#4f8f3f"))
        parts.append(path("M0,1790 C320,1760 760,1790 1080,1760 L1080,1920 L0,1920 Z", fill="#3c7334"))
        from actors import leaf_shape
        for (x, y, side) in ((462, 1050, -1), (718, 700, 1), (466, 380, -1)):
            parts.append(path(f"M{x},{y} q{side * 60},-20 {side * 130},-70", stroke=OUTLINE, stroke_width=26, fill="none",
                              stroke_linecap="round"))
            parts.append(path(f"M{x},{y} q{side * 60},-20 {side * 130},-70", stroke=s["bark"], stroke_width=14, fill="none",
                              stroke_linecap="round"))
            for k, a in enumerate((-60, -20, 20)):
                parts.append(leaf_shape(x + side * 130, y - 70, 70, (180 + a if side < 0 else a) - 20 * k, s["leaf"],
                                        s["leaf_dark"]))
        return parts
    make("login_bg", 1080, 1920, "login scene backdrop, room for the logo and the loading bar",
         lambda svg: backdrop(svg, 1, "login", True))
    make("menu_bg", 1080, 1920, "main menu backdrop (dusk)", lambda svg: backdrop(svg, 2, "menu", False))
    return entries
