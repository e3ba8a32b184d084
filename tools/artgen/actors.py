"""Climbers, monkey, bird, branch, props, lucky box, hit particle, and their animator files.

Climbing actors are drawn around their origin: the feet hang 1.2 units below it and the head comes
about 1 unit above it, so that the view, centred on the climber's origin, shows at least as much
above her head as below her feet. Every frame keeps the feet 200 px above the frame's bottom; the
pivot says where the origin is. The victory pose has its own pivot, the feet 2 units above the
origin, so that it stands on the cut face of the top piece when the flip ends at (3.2, top - 4);
the flip frames rise from the one to the other.
"""

import math

from palette import OUTLINE
from puppet import HERO_STYLES, Human, ik, lerp, seg, shade
from svg import Rng, Svg, circle, ellipse, group, line, path, polygon, rect, star_points, f, pts

FEET = 200          # px from the frame bottom to the feet
HANG = 120          # px the feet hang below the origin of a climbing actor
ORIGIN = FEET + HANG  # px from the frame bottom to the origin of a climbing actor
VICTORY_FEET = 200  # px the feet stand above the origin in the victory pose


class Sheet:
    """Frames laid out in a grid, numbered row by row from the top left."""

    def __init__(self, name, frame_w, frame_h, columns, count, title):
        self.name, self.fw, self.fh, self.cols, self.count = name, frame_w, frame_h, columns, count
        rows = (count + columns - 1) // columns
        self.svg = Svg(frame_w * columns, frame_h * rows, title)

    def put(self, index, content, label=None):
        col, row = index % self.cols, index // self.cols
        x, y = col * self.fw, row * self.fh
        clip = self.svg.clip(f"cell{index}", rect(0, 0, self.fw, self.fh))
        comment = f"<!-- frame {index}{': ' + label if label else ''} -->"
        self.svg.add(comment + group([group(content, clip_path=clip)], transform=f"translate({x},{y})"))


# --- climbers -------------------------------------------------------------------------------------
CLIMBER_W, CLIMBER_H = 180, 520
FLIP_FRAMES = 8      # one turn in 2/3 s, rising from the climbing pose to the victory pose
FLIP_ORIGIN = 100    # px from the frame bottom to the origin in the flip frames
CLIMBER_FRAMES = {
    "Idle": [0, 1], "Move": [2, 3], "MoveB": [4, 5], "Fly": [6, 7, 8, 9], "Flip": list(range(10, 10 + FLIP_FRAMES)),
    "Victory": [10 + FLIP_FRAMES, 11 + FLIP_FRAMES],
}
# Middle of the figure above its feet, climbing and cheering: the flip ball starts at the one and
# ends at the other.
CLIMB_MIDDLE, VICTORY_MIDDLE = 115, 143


def climber_sheet(hero):
    style = HERO_STYLES[hero]
    h = Human(style)
    count = 12 + FLIP_FRAMES
    sheet = Sheet(f"Actors/climber{hero}_sheet", CLIMBER_W, CLIMBER_H, 6, count,
                  f"climber{hero}_sheet: hero {hero}, frames {CLIMBER_W}x{CLIMBER_H}, feet {FEET} px above the frame bottom")
    fy = CLIMBER_H - FEET  # svg y of the feet line
    tx = 135                # svg x of the trunk's left face (world -0.15 for a climber at -0.6)

    def climb(hip_dy, near_hand, far_hand, near_foot, far_foot, mood="normal", t=0.0):
        return h.pose((80, fy - 70 + hip_dy), 16, near_hand, far_hand, near_foot, far_foot, mood=mood, t=t,
                      arm_bend=(1, 1), leg_bend=(-1, -1), head_tilt=-6, head_offset=(-18, -40))

    low, high = fy - 118, fy - 212
    sheet.put(0, [climb(0, (tx + 2, fy - 128), (tx + 2, fy - 196), (tx - 10, fy - 4), (tx - 14, fy - 22))], "idle")
    sheet.put(1, [climb(2, (tx + 2, fy - 127), (tx + 2, fy - 195), (tx - 10, fy - 4), (tx - 14, fy - 22), t=0.25)],
              "idle, breathing")
    # Move: the near hand reaches up and the far knee comes up, then the body pulls itself up.
    # MoveB: the same with the other hand and knee.
    sheet.put(2, [climb(0, (tx + 2, high), (tx + 2, low), (tx - 10, fy - 4), (tx - 12, fy - 46), "effort", 0.1)],
              "move A: reach")
    sheet.put(3, [climb(-12, (tx + 2, high + 4), (tx + 2, low - 8), (tx - 10, fy - 14), (tx - 12, fy - 40),
                        "normal", 0.3)], "move A: pull")
    sheet.put(4, [climb(0, (tx + 2, low), (tx + 2, high), (tx - 12, fy - 46), (tx - 10, fy - 4), "effort", 0.6)],
              "move B: reach")
    sheet.put(5, [climb(-12, (tx + 2, low - 8), (tx + 2, high + 4), (tx - 12, fy - 40), (tx - 10, fy - 14),
                        "normal", 0.8)], "move B: pull")
    for i in range(4):
        bob = [0, -4, -6, -3][i]
        kick = [0, 5, 0, -5][i]
        flap = [-18, 0, 18, 0][i]
        body = h.pose((90, fy - 72 + bob), 0, (164, fy - 150 + bob + flap), (16, fy - 150 + bob + flap),
                      (100 + kick, fy - 2 + bob), (80 - kick, fy + 2 + bob), mood="happy", front=True,
                      t=i / 4, arm_bend=(-1, 1), leg_bend=(1, -1), toes=(0, 0), fists=True)
        lines = [line(x, fy - 120 + (i * 23 + k * 37) % 70, x, fy - 70 + (i * 23 + k * 37) % 70,
                      stroke="#ffffff", stroke_width=5, stroke_linecap="round", stroke_opacity=0.85)
                 for k, x in enumerate((22, 158, 168))]
        sheet.put(6 + i, lines + [body], f"fly {i}")
    climb_middle = ORIGIN - FEET - CLIMB_MIDDLE       # below the origin while climbing (px, up positive)
    victory_middle = VICTORY_FEET + VICTORY_MIDDLE    # above the origin in the victory pose
    for i in range(FLIP_FRAMES):
        a = i * 360 / (FLIP_FRAMES - 1)
        rise = -climb_middle + (victory_middle + climb_middle) * i / (FLIP_FRAMES - 1)
        ball = h.pose((0, 0), 38, (44, -20), (38, -30), (38, -6), (30, -12), mood="happy", t=i / 6,
                      arm_bend=(1, 1), leg_bend=(1, 1), toes=(1, 1), head_offset=(10, -34), head_tilt=35)
        k = h.last
        cx0 = 0.25 * k["hip"][0] + 0.15 * k["neck"][0] + 0.6 * k["head"][0] - 6
        cy0 = 0.25 * k["hip"][1] + 0.15 * k["neck"][1] + 0.6 * k["head"][1] + 8
        cx, cy = 90, CLIMBER_H - FLIP_ORIGIN - rise
        trail = path(f"M{cx - 74},{cy + 12} A75,75 0 0 1 {cx - 8},{cy - 74}", stroke="#ffffff", stroke_width=8,
                     fill="none", stroke_linecap="round", stroke_opacity=0.7, transform=f"rotate({a} {cx} {cy})")
        sheet.put(10 + i, [trail, group([ball], transform=f"translate({f(cx)},{f(cy)}) rotate({f(a)}) scale(0.92) "
                                                          f"translate({f(-cx0)},{f(-cy0)})")],
                  f"flip {a:.0f} degrees")
    for i in range(2):
        up = -12 if i else 0
        tuck = 12 if i else 0
        wave = (170, fy - 205 + up) if i == 0 else (166, fy - 222 + up)
        body = h.pose((90, fy - 72 + up), 0, wave, (10, fy - 205 + up),
                      (104, fy - 2 + up - tuck), (76, fy - 2 + up - tuck), mood="victory", front=True, t=i / 2,
                      arm_bend=(-1, 1), leg_bend=(1, -1), toes=(0, 0), fists=True)
        sparkle = [polygon(star_points(x, y + up * 0.5, 13, 5, 4), fill="#ffe14a", stroke=OUTLINE, stroke_width=3)
                   for x, y in ([(24, fy - 276), (156, fy - 290)] if i == 0 else [(18, fy - 150), (164, fy - 160)])]
        sheet.put(CLIMBER_FRAMES["Victory"][i], sparkle + [body], f"victory {i}")
    return sheet


def climber_animator(hero):
    return {
        "sheet": f"Actors/climber{hero}_sheet",
        "frameSize": [CLIMBER_W, CLIMBER_H],
        "pivot": [0.5, round(ORIGIN / CLIMBER_H, 6)],
        "default": "Idle",
        "states": {
            "Idle": {"frames": CLIMBER_FRAMES["Idle"], "fps": 2},
            "Move": {"frames": CLIMBER_FRAMES["Move"], "fps": 10, "loop": False},
            "MoveB": {"frames": CLIMBER_FRAMES["MoveB"], "fps": 10, "loop": False},
            "Fly": {"frames": CLIMBER_FRAMES["Fly"], "fps": 20},
            "Flip": {"frames": CLIMBER_FRAMES["Flip"], "fps": 12, "loop": False,
                     "pivot": [0.5, round(FLIP_ORIGIN / CLIMBER_H, 6)]},
            "Victory": {"frames": CLIMBER_FRAMES["Victory"], "fps": 4,
                        "pivot": [0.5, round((FEET - VICTORY_FEET) / CLIMBER_H, 6)]},
        },
        "transitions": [
            {"from": "Move", "trigger": "Move", "to": "MoveB"},
            {"trigger": "Move", "to": "Move"},
            {"trigger": "Fly", "to": "Fly"},
            {"trigger": "Flip", "to": "Flip"},
            {"trigger": "Victory", "to": "Victory"},
        ],
    }


# --- monkey -----------------------------------------------------------------------------------------
MONKEY_W, MONKEY_H = 200, 480
MONKEY_FRAMES = {"Idle": [0, 1], "Move": [2, 3], "MoveB": [4, 5], "Kiss": [6, 7], "Eat": [8, 9],
                 "Dizzy": [10, 11, 12]}


def heart(x, y, size, fill="#ff5a8a"):
    d = (f"M{f(x)},{f(y + size * 0.9)} C{f(x - size * 1.4)},{f(y - size * 0.1)} {f(x - size * 0.6)},{f(y - size * 1.1)} "
         f"{f(x)},{f(y - size * 0.35)} C{f(x + size * 0.6)},{f(y - size * 1.1)} {f(x + size * 1.4)},{f(y - size * 0.1)} "
         f"{f(x)},{f(y + size * 0.9)} Z")
    return path(d, fill=fill, stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round")


def banana_shape(x, y, size, angle=0, bitten=False):
    d = (f"M{f(-size)},{f(-size * 0.2)} C{f(-size * 0.6)},{f(size * 0.75)} {f(size * 0.6)},{f(size * 0.75)} "
         f"{f(size)},{f(-size * 0.35)} C{f(size * 0.5)},{f(size * 0.2)} {f(-size * 0.5)},{f(size * 0.25)} "
         f"{f(-size)},{f(-size * 0.2)} Z")
    parts = [path(d, fill="#ffd84a", stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"),
             path(f"M{f(-size * 0.6)},{f(size * 0.15)} C{f(-size * 0.2)},{f(size * 0.45)} {f(size * 0.3)},{f(size * 0.45)} "
                  f"{f(size * 0.7)},{f(size * 0.05)}", stroke="#f0b020", stroke_width=4, fill="none",
                  stroke_linecap="round"),
             path(f"M{f(size)},{f(-size * 0.35)} l{f(size * 0.18)},{f(-size * 0.12)}", stroke="#6a4a1a",
                  stroke_width=6, stroke_linecap="round")]
    if bitten:
        parts.append(circle(-size * 0.95, -size * 0.05, size * 0.28, fill="#ffffff", fill_opacity=0))
        parts[0] = path(d, fill="#ffd84a", stroke=OUTLINE, stroke_width=4, stroke_linejoin="round",
                        stroke_dasharray=None)
        parts.append(path(f"M{f(-size * 1.05)},{f(-size * 0.3)} q{f(size * 0.2)},{f(size * 0.2)} 0,{f(size * 0.45)}",
                          stroke=OUTLINE, stroke_width=4, fill="#fff3c8"))
    return group(parts, transform=f"translate({f(x)},{f(y)}) rotate({f(angle)})")


def monkey_sheet():
    from puppet import Monkey
    m = Monkey()
    sheet = Sheet("Actors/monkey_sheet", MONKEY_W, MONKEY_H, 7, 13,
                  f"monkey_sheet: frames {MONKEY_W}x{MONKEY_H}, feet {FEET} px above the frame bottom")
    fy = MONKEY_H - FEET
    tx = 95  # the trunk's left face (world -0.15 for a monkey at -0.1)

    def climb(dy, nh, fh, nf, ff, mood="normal", t=0.0, tilt=0):
        return m.pose((62, fy - 52 + dy), 20, nh, fh, nf, ff, mood=mood, t=t, head_tilt=tilt)

    low, high = fy - 108, fy - 196
    tx += 8  # hands grip the bark just right of the face
    sheet.put(0, [climb(0, (tx + 4, fy - 120), (tx + 4, fy - 168), (tx - 6, fy - 4), (tx - 10, fy - 20))], "idle")
    sheet.put(1, [climb(2, (tx + 4, fy - 119), (tx + 4, fy - 167), (tx - 6, fy - 4), (tx - 10, fy - 20), t=0.3,
                        tilt=-4)], "idle, looking up")
    sheet.put(2, [climb(0, (tx + 4, high), (tx + 4, low), (tx - 6, fy - 4), (tx - 8, fy - 40), "happy", 0.1)],
              "move A: reach")
    sheet.put(3, [climb(-12, (tx + 4, high + 4), (tx + 4, low - 8), (tx - 6, fy - 14), (tx - 8, fy - 34), "normal",
                        0.3)], "move A: pull")
    sheet.put(4, [climb(0, (tx + 4, low), (tx + 4, high), (tx - 8, fy - 40), (tx - 6, fy - 4), "happy", 0.6)],
              "move B: reach")
    sheet.put(5, [climb(-12, (tx + 4, low - 8), (tx + 4, high + 4), (tx - 8, fy - 34), (tx - 6, fy - 14), "normal",
                        0.8)], "move B: pull")
    # Kiss: the monkey leaps up at the climber's legs (the climber is 2 units above and 0.5 to the left)
    for i in range(2):
        up = 70 + (8 if i else 0)
        body = m.pose((112, fy - 52 - up), -24, (60, fy - 190 - up), (76, fy - 200 - up), (118, fy - up),
                      (104, fy + 4 - up), mood="kiss", head_tilt=-12, t=i / 2, head_offset=(-4, -36),
                      arm_bend=(-1, -1), leg_bend=(1, 1))
        mirrored = group([body], transform=f"translate({MONKEY_W},0) scale(-1,1)")
        hearts = [heart(150 - 8 * i, 70 - 14 * i, 15), heart(180, 118 - 10 * i, 11, "#ff8fb0"),
                  heart(118 + 8 * i, 36 - 8 * i, 10, "#ff8fb0")]
        sheet.put(6 + i, [mirrored] + hearts, f"kiss {i}")
    for i in range(2):
        body = m.pose((62, fy - 52), 14, (112, fy - 126 + (4 if i else 0)), (tx + 4, fy - 168), (tx - 6, fy - 4),
                      (tx - 10, fy - 20), mood="munch" if i else "happy", head_tilt=6, t=i / 2, arm_bend=(1, 1))
        sheet.put(8 + i, [body, banana_shape(120, fy - 128 + (4 if i else 0), 26, -70, bitten=bool(i))],
                  f"eat {i}")
    for i in range(3):
        sway = [-8, 0, 8][i]
        body = m.pose((62, fy - 52), 20, (tx + 4, fy - 120), (tx + 4, fy - 168), (tx - 6, fy - 4), (tx - 10, fy - 20),
                      mood="dizzy", head_tilt=sway, t=i / 3)
        hx, hy = m.last["head"]
        stars = []
        for k in range(3):
            a = math.radians(i * 40 + k * 120)
            sx, sy = hx + 44 * math.cos(a), hy - 46 + 12 * math.sin(a)
            stars.append(polygon(star_points(sx, sy, 13, 6), fill="#ffe14a", stroke=OUTLINE, stroke_width=3))
        sheet.put(10 + i, [body] + stars, f"dizzy {i}")
    return sheet


def monkey_animator():
    return {
        "sheet": "Actors/monkey_sheet",
        "frameSize": [MONKEY_W, MONKEY_H],
        "pivot": [0.5, round(ORIGIN / MONKEY_H, 6)],
        "default": "Idle",
        "states": {
            "Idle": {"frames": MONKEY_FRAMES["Idle"], "fps": 2},
            "Move": {"frames": MONKEY_FRAMES["Move"], "fps": 10, "loop": False},
            "MoveB": {"frames": MONKEY_FRAMES["MoveB"], "fps": 10, "loop": False},
            "Kiss": {"frames": MONKEY_FRAMES["Kiss"], "fps": 4},
            "Eat": {"frames": MONKEY_FRAMES["Eat"], "fps": 5},
            "Dizzy": {"frames": MONKEY_FRAMES["Dizzy"], "fps": 8},
        },
        "transitions": [
            {"from": "Move", "trigger": "Move", "to": "MoveB"},
            {"trigger": "Move", "to": "Move"},
            {"trigger": "Kiss", "to": "Kiss"},
            {"trigger": "Eat", "to": "Eat"},
            {"trigger": "Dizzy", "to": "Dizzy"},
        ],
    }


# --- bird -----------------------------------------------------------------------------------------
# Drawn larger than the sketch it is made from, in a green that no sky or bark of the three sets has,
# and ringed in white, so that it stands out at noon, at dusk and at night.
BIRD_W, BIRD_H = 240, 190
BIRD_SCALE = 1.25
BIRD_HALO = 14  # px of white ring around the outline


def bird_body(wing_angle, blink=False):
    """A chubby bird flying to the left, in its 150 x 110 sketch box; the wing turns about its shoulder."""
    body_col, belly, wing_col = "#52d64a", "#fff3b0", "#23a03c"
    parts = [
        path("M112,56 L146,40 L140,58 L148,70 L112,66 Z", fill=wing_col, stroke=OUTLINE, stroke_width=4,
             stroke_linejoin="round"),
        ellipse(82, 62, 44, 34, fill=body_col, stroke=OUTLINE, stroke_width=5),
        path("M52,70 C60,96 100,100 116,80 C100,88 70,86 52,70 Z", fill=belly),
        circle(50, 50, 29, fill=body_col, stroke=OUTLINE, stroke_width=5),
        path("M44,30 q6,-14 16,-10 q-8,2 -6,12", fill=body_col, stroke=OUTLINE, stroke_width=4),
        path("M24,46 L4,56 L24,64 Z", fill="#ffc83a", stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"),
        path("M24,55 L8,56", stroke=OUTLINE, stroke_width=2.5),
        ellipse(58, 58, 7, 4.5, fill="#ff9aa8", fill_opacity=0.7),
    ]
    if blink:
        parts.append(path("M34,44 q7,6 14,0", stroke=OUTLINE, stroke_width=4, fill="none", stroke_linecap="round"))
    else:
        parts += [circle(41, 44, 8.5, fill="#ffffff", stroke=OUTLINE, stroke_width=3), circle(38, 45, 4.5, fill=OUTLINE),
                  circle(36.5, 43.5, 1.6, fill="#ffffff")]
    wing = path("M0,0 C-8,-30 20,-52 44,-44 C36,-34 40,-22 30,-16 C36,-10 30,0 0,0 Z", fill=wing_col,
                stroke=OUTLINE, stroke_width=4.5, stroke_linejoin="round")
    parts.append(group([wing], transform=f"translate(84,52) rotate({f(wing_angle)})"))
    parts.append(path("M76,94 l-4,10 M88,94 l-2,10", stroke="#d89a20", stroke_width=4, stroke_linecap="round"))
    return parts


def bird_halo(wing_angle):
    """The bird's silhouette grown by BIRD_HALO px, in white: drawn under the bird."""
    white = dict(fill="#ffffff", stroke="#ffffff", stroke_width=2 * BIRD_HALO, stroke_linejoin="round",
                 stroke_linecap="round")
    wing = path("M0,0 C-8,-30 20,-52 44,-44 C36,-34 40,-22 30,-16 C36,-10 30,0 0,0 Z", **white)
    return [path("M112,56 L146,40 L140,58 L148,70 L112,66 Z", **white), ellipse(82, 62, 44, 34, **white),
            circle(50, 50, 29, **white), path("M24,46 L4,56 L24,64 Z", **white),
            path("M76,94 l-4,10 M88,94 l-2,10", **white),
            group([wing], transform=f"translate(84,52) rotate({f(wing_angle)})")]


def bird_sheet():
    sheet = Sheet("Actors/bird_sheet", BIRD_W, BIRD_H, 4, 4, "bird_sheet: flying left, 4 flap frames, ringed in white")
    ox = (BIRD_W - 150 * BIRD_SCALE) / 2
    oy = (BIRD_H - 110 * BIRD_SCALE) / 2
    for i, (a, bob) in enumerate([(-40, 2), (-5, 0), (55, -2), (-5, 0)]):
        drawn = [group(bird_halo(a), opacity=0.92)] + bird_body(a, blink=(i == 3))
        sheet.put(i, [group(drawn, transform=f"translate({f(ox)},{f(oy + bob)}) scale({BIRD_SCALE})")], f"flap {i}")
    return sheet


def bird_animator():
    return {"sheet": "Actors/bird_sheet", "frameSize": [BIRD_W, BIRD_H], "pivot": [0.5, 0.5], "default": "Fly",
            "states": {"Fly": {"frames": [0, 1, 2, 3], "fps": 10}}, "transitions": []}


# --- attacking branch ---------------------------------------------------------------------------
BRANCH_W, BRANCH_H = 480, 510
BRANCH_BASE = (360, 340)   # where the branch leaves the stump; the pivot
BRANCH_LEN = 300
# (length fraction, angle from straight up towards the left in degrees, trembling, smear from angle)
BRANCH_FRAMES = [
    (0.25, 25, 0, None), (0.6, 18, 0, None), (1.0, 10, 0, None),          # grows out of the stump
    (1.0, -12, 1, None), (1.0, -16, 2, None),                             # winds up, trembling
    (1.0, 45, 0, -16), (1.0, 100, 0, 45),                                 # the whip across the column
    (1.0, 112, 3, None), (1.0, 92, 0, None), (1.0, 100, 2, None),         # overshoot and quiver
    (0.55, 40, 0, None), (0.3, 25, 0, None),                              # pulls back, clear of the column
]
# 2 s at 20 fps, in three states that follow one another: "Attack" grows out of the stump (0-0.4 s),
# winds up (0.4-0.9 s) and whips down (0.9-0.95 s); "Strike" lies across the climber's column
# (0.95-1.5 s), the only time the branch's collider is live; "Retract" pulls back and holds.
BRANCH_ATTACK = [0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4, 3, 4, 5]
BRANCH_STRIKE = [6, 7, 7, 8, 9, 8, 9, 8, 9, 9, 9]
BRANCH_RETRACT = [10, 10, 10, 10, 11, 11, 11, 11, 11, 11]


def branch_limb(length, tremble):
    """The branch pointing straight up from (0, 0): bark, leaves along it and a tuft at the tip."""
    L = length
    w = 25
    bend = 30 * L / BRANCH_LEN
    d = (f"M{-w},0 C{f(-w * 0.9)},{f(-L * 0.35)} {f(-bend - 6)},{f(-L * 0.75)} {f(-bend * 0.6 - 6)},{f(-L)} "
         f"L{f(-bend * 0.6 + 6)},{f(-L)} C{f(-bend + 6)},{f(-L * 0.75)} {f(w * 0.7)},{f(-L * 0.35)} {w},0 Z")
    parts = [path(d, fill="#8a552c", stroke=OUTLINE, stroke_width=7, stroke_linejoin="round"),
             path(f"M{-w * 0.4},-8 C{f(-w * 0.4)},{f(-L * 0.35)} {f(-bend * 0.8)},{f(-L * 0.7)} {f(-bend * 0.6)},{f(-L * 0.95)}",
                  stroke="#b77a45", stroke_width=7, fill="none", stroke_linecap="round"),
             path(f"M{w * 0.35},-14 C{f(w * 0.3)},{f(-L * 0.3)} {f(-bend * 0.3)},{f(-L * 0.6)} {f(-bend * 0.4)},{f(-L * 0.75)}",
                  stroke="#5e3518", stroke_width=4, fill="none", stroke_linecap="round", stroke_opacity=0.7)]
    # a thorny twig and leaves along the branch
    leaves = [(0.35, 1, 44, -40), (0.5, -1, 42, 215), (0.66, 1, 40, -25), (0.8, -1, 38, 205), (0.9, 1, 34, -10)]
    for t, side, size, ang in leaves:
        if t * BRANCH_LEN > L + 5:
            continue
        y = -L * t
        x = -bend * (t ** 2) * 0.9
        parts.append(leaf_shape(x + side * 6, y, size, ang + tremble * 6 * side))
    if L > 60:
        tip = (-bend * 0.6, -L)
        for ang, col in ((-125, "#4fae3c"), (-65, "#8fd656"), (-95, "#4fae3c")):
            parts.append(leaf_shape(tip[0], tip[1] + 4, 46, ang + tremble * 5, col))
    parts.append(path(f"M{f(-w * 0.6)},{f(-L * 0.25)} l-20,-10", stroke=OUTLINE, stroke_width=9, stroke_linecap="round"))
    parts.append(path(f"M{f(-w * 0.6)},{f(-L * 0.25)} l-20,-10", stroke="#8a552c", stroke_width=4, stroke_linecap="round"))
    return parts


def leaf_shape(x, y, length, angle, fill="#4fae3c", dark="#2f7d2a"):
    w = length * 0.42
    d = (f"M0,0 C{f(length * 0.3)},{f(-w)} {f(length * 0.8)},{f(-w * 0.8)} {f(length)},0 "
         f"C{f(length * 0.8)},{f(w * 0.8)} {f(length * 0.3)},{f(w)} 0,0 Z")
    return group([path(d, fill=fill, stroke=dark, stroke_width=3),
                  path(f"M{f(length * 0.1)},0 L{f(length * 0.85)},0", stroke=dark, stroke_width=2, fill="none")],
                 transform=f"translate({f(x)},{f(y)}) rotate({f(angle)})")


def branch_sheet():
    sheet = Sheet("Actors/branch_sheet", BRANCH_W, BRANCH_H, 4, len(BRANCH_FRAMES),
                  "branch_sheet: the attacking branch; its base is the pivot, it whips to the left")
    bx, by = BRANCH_BASE
    for i, (frac, ang, tremble, smear_from) in enumerate(BRANCH_FRAMES):
        content = []
        if smear_from is not None:
            # a motion wedge between the last angle and this one, and speed lines at the tip
            r0, r1 = 60, BRANCH_LEN + 20
            a0, a1 = math.radians(smear_from), math.radians(ang)
            pts_ = [(bx - r1 * math.sin(a0 + (a1 - a0) * k / 8), by - r1 * math.cos(a0 + (a1 - a0) * k / 8))
                    for k in range(9)]
            inner = [(bx - r0 * math.sin(a1), by - r0 * math.cos(a1)), (bx - r0 * math.sin(a0), by - r0 * math.cos(a0))]
            content.append(polygon(pts_ + inner, fill="#ffffff", fill_opacity=0.45))
            for k in (0.55, 0.75, 0.95):
                rr = r1 * k
                content.append(path(f"M{f(bx - rr * math.sin(a0 + (a1 - a0) * 0.3))},{f(by - rr * math.cos(a0 + (a1 - a0) * 0.3))} "
                                    f"A{f(rr)},{f(rr)} 0 0 0 {f(bx - rr * math.sin(a1 - 0.08))},{f(by - rr * math.cos(a1 - 0.08))}",
                                    stroke="#ffffff", stroke_width=6, fill="none", stroke_linecap="round",
                                    stroke_opacity=0.9))
        limb = group(branch_limb(BRANCH_LEN * frac, tremble), transform=f"translate({bx},{by}) rotate({f(-ang)})")
        content.append(limb)
        if i == 6:
            # the moment of the strike: a burst at the tip
            tipx, tipy = bx - (BRANCH_LEN + 10) * math.sin(math.radians(ang)), by - (BRANCH_LEN + 10) * math.cos(math.radians(ang))
            content.append(polygon(star_points(tipx + 8, tipy, 56, 24, 9), fill="#fff3a0", stroke=OUTLINE, stroke_width=4,
                                   fill_opacity=0.95))
            for k in range(5):
                a = math.radians(200 + k * 30)
                content.append(line(tipx + 8 + 66 * math.cos(a), tipy + 66 * math.sin(a), tipx + 8 + 92 * math.cos(a),
                                    tipy + 92 * math.sin(a), stroke=OUTLINE, stroke_width=6, stroke_linecap="round"))
        if tremble:
            content.append(path(f"M{bx - 60},{by - 250} q-10,10 0,20 M{bx + 60},{by - 250} q10,10 0,20", stroke=OUTLINE,
                                stroke_width=4, fill="none", stroke_linecap="round", stroke_opacity=0.6,
                                transform=f"rotate({f(-ang)} {bx} {by})"))
        sheet.put(i, content, f"branch {frac:.2f} long at {ang} degrees")
    return sheet


def branch_animator():
    return {
        "sheet": "Actors/branch_sheet",
        "frameSize": [BRANCH_W, BRANCH_H],
        "pivot": [BRANCH_BASE[0] / BRANCH_W, round((BRANCH_H - BRANCH_BASE[1]) / BRANCH_H, 6)],
        "default": "Rest",
        "states": {
            "Rest": {"frames": [0], "fps": 1},
            "Attack": {"frames": BRANCH_ATTACK, "fps": 20, "loop": False, "then": "Strike"},
            "Strike": {"frames": BRANCH_STRIKE, "fps": 20, "loop": False, "then": "Retract"},
            "Retract": {"frames": BRANCH_RETRACT, "fps": 20, "loop": False},
        },
        "transitions": [{"trigger": "Attack", "to": "Attack"}],
    }


# --- props, lucky box, hit particle ---------------------------------------------------------------
def stone_picture(cx, cy, s=1.0):
    d = (f"M{f(cx - 38 * s)},{f(cy + 8 * s)} C{f(cx - 42 * s)},{f(cy - 18 * s)} {f(cx - 20 * s)},{f(cy - 32 * s)} "
         f"{f(cx + 4 * s)},{f(cy - 30 * s)} C{f(cx + 30 * s)},{f(cy - 30 * s)} {f(cx + 42 * s)},{f(cy - 10 * s)} "
         f"{f(cx + 40 * s)},{f(cy + 10 * s)} C{f(cx + 38 * s)},{f(cy + 30 * s)} {f(cx + 10 * s)},{f(cy + 32 * s)} "
         f"{f(cx - 8 * s)},{f(cy + 31 * s)} C{f(cx - 30 * s)},{f(cy + 30 * s)} {f(cx - 36 * s)},{f(cy + 24 * s)} "
         f"{f(cx - 38 * s)},{f(cy + 8 * s)} Z")
    return group([
        path(d, fill="#9a9c9e", stroke=OUTLINE, stroke_width=5 * s),
        path(f"M{f(cx - 26 * s)},{f(cy - 6 * s)} C{f(cx - 22 * s)},{f(cy - 20 * s)} {f(cx - 6 * s)},{f(cy - 24 * s)} "
             f"{f(cx + 10 * s)},{f(cy - 22 * s)}", stroke="#d4d6d8", stroke_width=7 * s, fill="none", stroke_linecap="round"),
        path(f"M{f(cx + 8 * s)},{f(cy + 4 * s)} l{f(10 * s)},{f(8 * s)} l{f(-4 * s)},{f(10 * s)}", stroke="#5e6062",
             stroke_width=4 * s, fill="none", stroke_linecap="round", stroke_linejoin="round"),
        path(f"M{f(cx - 30 * s)},{f(cy + 20 * s)} C{f(cx - 10 * s)},{f(cy + 28 * s)} {f(cx + 20 * s)},{f(cy + 26 * s)} "
             f"{f(cx + 34 * s)},{f(cy + 12 * s)}", stroke="#6f7173", stroke_width=6 * s, fill="none", stroke_linecap="round"),
    ])


def potato_picture(cx, cy, s=1.0, face=True):
    d = (f"M{f(cx - 40 * s)},{f(cy)} C{f(cx - 42 * s)},{f(cy - 26 * s)} {f(cx - 10 * s)},{f(cy - 32 * s)} "
         f"{f(cx + 8 * s)},{f(cy - 28 * s)} C{f(cx + 36 * s)},{f(cy - 24 * s)} {f(cx + 46 * s)},{f(cy - 6 * s)} "
         f"{f(cx + 40 * s)},{f(cy + 14 * s)} C{f(cx + 32 * s)},{f(cy + 34 * s)} {f(cx - 4 * s)},{f(cy + 32 * s)} "
         f"{f(cx - 22 * s)},{f(cy + 26 * s)} C{f(cx - 36 * s)},{f(cy + 20 * s)} {f(cx - 39 * s)},{f(cy + 12 * s)} "
         f"{f(cx - 40 * s)},{f(cy)} Z")
    parts = [path(d, fill="#d49a55", stroke=OUTLINE, stroke_width=5 * s),
             path(f"M{f(cx - 26 * s)},{f(cy - 14 * s)} C{f(cx - 16 * s)},{f(cy - 24 * s)} {f(cx + 6 * s)},{f(cy - 24 * s)} "
                  f"{f(cx + 18 * s)},{f(cy - 20 * s)}", stroke="#f0c488", stroke_width=6 * s, fill="none",
                  stroke_linecap="round")]
    for dx, dy in ((-24, 10), (22, 14), (30, -8), (-6, 20)):
        parts.append(ellipse(cx + dx * s, cy + dy * s, 3.5 * s, 2.5 * s, fill="#9a6a32"))
    if face:
        parts += [circle(cx - 9 * s, cy - 2 * s, 4.5 * s, fill=OUTLINE), circle(cx + 11 * s, cy - 2 * s, 4.5 * s, fill=OUTLINE),
                  path(f"M{f(cx - 6 * s)},{f(cy + 8 * s)} q{f(7 * s)},{f(7 * s)} {f(14 * s)},0", stroke=OUTLINE,
                       stroke_width=3.5 * s, fill="none", stroke_linecap="round"),
                  ellipse(cx - 18 * s, cy + 6 * s, 6 * s, 4 * s, fill="#ff8c9a", fill_opacity=0.6),
                  ellipse(cx + 22 * s, cy + 6 * s, 6 * s, 4 * s, fill="#ff8c9a", fill_opacity=0.6)]
    return group(parts)


def heart_picture(cx, cy, s=1.0):
    d = (f"M{f(cx)},{f(cy + 34 * s)} C{f(cx - 52 * s)},{f(cy)} {f(cx - 40 * s)},{f(cy - 40 * s)} {f(cx)},{f(cy - 20 * s)} "
         f"C{f(cx + 40 * s)},{f(cy - 40 * s)} {f(cx + 52 * s)},{f(cy)} {f(cx)},{f(cy + 34 * s)} Z")
    return group([path(d, fill="#ff4d6d", stroke=OUTLINE, stroke_width=5 * s, stroke_linejoin="round"),
                  path(f"M{f(cx - 26 * s)},{f(cy - 12 * s)} q{f(6 * s)},{f(-14 * s)} {f(20 * s)},{f(-10 * s)}",
                       stroke="#ffb3c0", stroke_width=6 * s, fill="none", stroke_linecap="round")])


def lucky_box_picture(svg, cx, cy, s=1.0, glow=True):
    parts = []
    if glow:
        g = svg.radial("boxglow", [(0, ("#fff6b0", 0.9)), (0.6, ("#ffe070", 0.35)), (1, ("#ffe070", 0))])
        parts.append(circle(cx, cy, 70 * s, fill=g))
    w, h = 84 * s, 62 * s
    top = cy - 14 * s
    parts += [
        rect(cx - w / 2, top, w, h, rx=8 * s, fill="#8e4fd6", stroke=OUTLINE, stroke_width=5 * s),
        rect(cx - w / 2 - 7 * s, top - 24 * s, w + 14 * s, 28 * s, rx=8 * s, fill="#a866ee", stroke=OUTLINE,
             stroke_width=5 * s),
        rect(cx - 9 * s, top - 24 * s, 18 * s, h + 24 * s, fill="#ffd23f", stroke=OUTLINE, stroke_width=4 * s),
        path(f"M{f(cx)},{f(top - 24 * s)} C{f(cx - 34 * s)},{f(top - 58 * s)} {f(cx - 44 * s)},{f(top - 24 * s)} {f(cx)},{f(top - 24 * s)} "
             f"C{f(cx + 44 * s)},{f(top - 24 * s)} {f(cx + 34 * s)},{f(top - 58 * s)} {f(cx)},{f(top - 24 * s)} Z",
             fill="#ffd23f", stroke=OUTLINE, stroke_width=4.5 * s, stroke_linejoin="round"),
        path(f"M{f(cx - w / 2 + 10 * s)},{f(top + 8 * s)} L{f(cx - w / 2 + 10 * s)},{f(top + h - 10 * s)}", stroke="#b98cf4",
             stroke_width=6 * s, stroke_linecap="round"),
    ]
    # a question mark on the front, drawn as strokes
    qx, qy = cx + 24 * s, top + 26 * s
    q = f"M{f(qx - 8 * s)},{f(qy - 8 * s)} q{f(0)},{f(-10 * s)} {f(9 * s)},{f(-10 * s)} q{f(9 * s)},0 {f(9 * s)},{f(9 * s)} "         f"q0,{f(7 * s)} {f(-9 * s)},{f(11 * s)} l0,{f(4 * s)}"
    parts.append(path(q, stroke=OUTLINE, stroke_width=9 * s, fill="none", stroke_linecap="round"))
    parts.append(path(q, stroke="#ffffff", stroke_width=4.5 * s, fill="none", stroke_linecap="round"))
    parts.append(circle(qx, qy + 17 * s, 4.5 * s, fill="#ffffff", stroke=OUTLINE, stroke_width=2.5 * s))
    for sx, sy, r in ((-50, -50, 10), (52, -36, 8), (44, 40, 7)):
        parts.append(polygon(star_points(cx + sx * s, cy + sy * s, r * s, r * 0.4 * s, 4), fill="#ffffff",
                             stroke="#ffd23f", stroke_width=2))
    return group(parts)


def single(name, w, h, title, draw):
    svg = Svg(w, h, title)
    svg.add(draw(svg))
    return name, svg


def props():
    out = []
    out.append(single("Actors/stone", 90, 80, "stone: the thrown stone, pivot at its centre",
                      lambda svg: stone_picture(45, 40)))
    out.append(single("Actors/banana", 110, 90, "banana: the thrown banana, pivot at its centre",
                      lambda svg: banana_shape(55, 42, 40, -10)))

    def potato_fly(svg):
        puff = svg.radial("puff", [(0, "#ffffff"), (0.7, "#f1f7e4"), (1, "#d8e8c0")])
        parts = []
        for x, y, r in ((70, 168, 22), (46, 150, 20), (96, 146, 22), (70, 128, 24), (50, 112, 18), (92, 110, 20)):
            parts.append(circle(x, y, r, fill=puff, stroke="#9fb889", stroke_width=3))
        parts.append(potato_picture(70, 56, 1.1))
        for x, y in ((18, 70), (124, 64), (24, 30)):
            parts.append(polygon(star_points(x, y, 9, 3.5, 4), fill="#ffe14a", stroke=OUTLINE, stroke_width=2))
        return group(parts)
    out.append(single("Actors/potato_fly", 140, 200,
                      "potato_fly: the potato flight under the climber's feet (\"ShitGameObject\"), pivot top centre",
                      potato_fly))
    out.append(single("Actors/luckybox", 140, 140, "luckybox: the lucky box on the trunk, pivot at its centre",
                      lambda svg: lucky_box_picture(svg, 70, 78)))

    def star(svg):
        g = svg.radial("starglow", [(0, ("#ffffff", 1)), (0.35, ("#ffffff", 0.7)), (1, ("#ffffff", 0))])
        return group([circle(32, 32, 31, fill=g),
                      polygon(star_points(32, 33, 26, 11, 5), fill="#ffffff", stroke="#fff2a8", stroke_width=3,
                              stroke_linejoin="round")])
    out.append(single("Effects/hit_star", 64, 64, "hit_star: white spark of the hit burst (tinted by the particles)",
                      star))
    return out


def build(out):
    """Writes every actor SVG; returns (texture entries, animator documents by name)."""
    entries, anims = [], {}

    def put(name, svg):
        rel = f"actors/{name.split('/')[-1]}.svg" if name.startswith("Actors/") else f"effects/{name.split('/')[-1]}.svg"
        svg.save(f"{out}/{rel}")
        entries.append(dict(name=name, svg=rel, size=[svg.width, svg.height]))

    for hero in (1, 2):
        sheet = climber_sheet(hero)
        put(sheet.name, sheet.svg)
        anims[f"Anim/Climber{hero}"] = climber_animator(hero)
    sheet = monkey_sheet()
    put(sheet.name, sheet.svg)
    anims["Anim/Monkey"] = monkey_animator()
    sheet = bird_sheet()
    put(sheet.name, sheet.svg)
    anims["Anim/Bird"] = bird_animator()
    sheet = branch_sheet()
    put(sheet.name, sheet.svg)
    anims["Anim/Branch"] = branch_animator()
    for name, svg in props():
        put(name, svg)
    return entries, anims
