"""A cartoon puppet: a chibi figure posed by hip, lean and hand/foot targets (two-bone IK).

Coordinates are SVG pixels (y down). Side view faces right (towards the trunk).
"""

import math

from palette import OUTLINE
from svg import circle, ellipse, group, path, f

OUT = 5  # outline width


def ik(root, target, a, b, bend):
    """Joint position of a two-bone limb from root to target; bend +1/-1 picks the side."""
    dx, dy = target[0] - root[0], target[1] - root[1]
    d = math.hypot(dx, dy)
    d = max(abs(a - b) + 1, min(a + b - 0.5, d))
    base = math.atan2(dy, dx)
    cos_a = (a * a + d * d - b * b) / (2 * a * d)
    ang = base + bend * math.acos(max(-1, min(1, cos_a)))
    joint = (root[0] + a * math.cos(ang), root[1] + a * math.sin(ang))
    # the real end point (the target may be out of reach)
    ex = joint[0] + b * math.cos(math.atan2(target[1] - joint[1], target[0] - joint[0]))
    ey = joint[1] + b * math.sin(math.atan2(target[1] - joint[1], target[0] - joint[0]))
    return joint, (ex, ey)


def seg(p, q, width, colour):
    """A limb segment: outline stroke under a colour stroke, rounded ends."""
    d = f"M{f(p[0])},{f(p[1])} L{f(q[0])},{f(q[1])}"
    return [path(d, stroke=OUTLINE, stroke_width=width + 2 * OUT, stroke_linecap="round", fill="none"),
            path(d, stroke=colour, stroke_width=width, stroke_linecap="round", fill="none")]


def lerp(p, q, t):
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def shade(hex_colour, k):
    """Darkens (k < 1) or lightens (k > 1) a #rrggbb colour."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if k <= 1:
        r, g, b = (int(c * k) for c in (r, g, b))
    else:
        r, g, b = (int(c + (255 - c) * (k - 1)) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


class Human:
    """A chibi climber. `style` holds colours and the hair kind ("ponytail" or "cap")."""

    UPPER_ARM, FOREARM = 42, 40
    THIGH, SHIN = 37, 36
    TORSO = 62
    HEAD_R = 45

    def __init__(self, style):
        self.s = style

    # --- head ---------------------------------------------------------------------------------
    def head_side(self, c, tilt, mood, t=0.0):
        s, r = self.s, self.HEAD_R
        x, y = c
        parts = []
        back = []
        if s["hair"] == "ponytail":
            sway = 6 * math.sin(t * 2 * math.pi)
            tail = (f"M{f(x - r * 0.7)},{f(y - r * 0.55)} C{f(x - r * 1.7)},{f(y - r * 0.9 + sway)} "
                    f"{f(x - r * 1.9)},{f(y + r * 0.2 + sway)} {f(x - r * 1.45)},{f(y + r * 0.75 + sway)} "
                    f"C{f(x - r * 1.35)},{f(y + r * 0.1)} {f(x - r * 1.1)},{f(y - r * 0.15)} {f(x - r * 0.75)},{f(y - r * 0.1)} Z")
            back.append(path(tail, fill=s["hair_col"], stroke=OUTLINE, stroke_width=OUT, stroke_linejoin="round"))
            back.append(circle(x - r * 0.78, y - r * 0.42, 9, fill=s["accent"], stroke=OUTLINE, stroke_width=4))
        parts += back
        parts.append(circle(x, y, r, fill=s["skin"], stroke=OUTLINE, stroke_width=OUT))
        # nose bump at the front
        parts.append(path(f"M{f(x + r * 0.93)},{f(y + 2)} q9,6 0,13", fill=s["skin"], stroke=OUTLINE,
                          stroke_width=4, stroke_linecap="round"))
        # hair cap over the back and top
        if s["hair"] == "ponytail":
            hair = (f"M{f(x - r * 1.02)},{f(y + r * 0.35)} C{f(x - r * 1.15)},{f(y - r * 0.9)} {f(x - r * 0.2)},{f(y - r * 1.25)} "
                    f"{f(x + r * 0.55)},{f(y - r * 0.95)} C{f(x + r * 0.95)},{f(y - r * 0.75)} {f(x + r * 1.05)},{f(y - r * 0.35)} "
                    f"{f(x + r * 0.95)},{f(y - r * 0.2)} C{f(x + r * 0.55)},{f(y - r * 0.55)} {f(x + r * 0.1)},{f(y - r * 0.45)} "
                    f"{f(x - r * 0.25)},{f(y - r * 0.1)} C{f(x - r * 0.5)},{f(y + r * 0.2)} {f(x - r * 0.7)},{f(y + r * 0.55)} "
                    f"{f(x - r * 1.02)},{f(y + r * 0.35)} Z")
            parts.append(path(hair, fill=s["hair_col"], stroke=OUTLINE, stroke_width=OUT, stroke_linejoin="round"))
            parts.append(path(f"M{f(x - r * 0.6)},{f(y - r * 0.85)} q{f(r * 0.5)},{f(-r * 0.25)} {f(r * 1.0)},{f(-r * 0.05)}",
                              stroke=s["accent"], stroke_width=8, fill="none", stroke_linecap="round"))
            parts.append(path(f"M{f(x - r * 0.3)},{f(y - r * 0.95)} q{f(r * 0.4)},{f(-r * 0.1)} {f(r * 0.7)},{f(r * 0.1)}",
                              stroke="#ffffff", stroke_width=4, fill="none", stroke_linecap="round", stroke_opacity=0.5))
        else:
            # messy hair under a cap worn with the peak forward
            parts.append(path(f"M{f(x - r * 1.0)},{f(y + r * 0.3)} C{f(x - r * 1.1)},{f(y - r * 0.4)} {f(x - r * 0.8)},"
                              f"{f(y - r * 0.6)} {f(x - r * 0.4)},{f(y - r * 0.5)} L{f(x - r * 0.15)},{f(y - r * 0.1)} "
                              f"L{f(x - r * 0.45)},{f(y + r * 0.05)} L{f(x - r * 0.55)},{f(y + r * 0.5)} Z",
                              fill=s["hair_col"], stroke=OUTLINE, stroke_width=OUT, stroke_linejoin="round"))
            cap = (f"M{f(x - r * 1.0)},{f(y - r * 0.25)} C{f(x - r * 1.0)},{f(y - r * 1.15)} {f(x + r * 0.85)},{f(y - r * 1.25)} "
                   f"{f(x + r * 0.9)},{f(y - r * 0.38)} Z")
            parts.append(path(cap, fill=s["accent"], stroke=OUTLINE, stroke_width=OUT, stroke_linejoin="round"))
            parts.append(path(f"M{f(x + r * 0.55)},{f(y - r * 0.42)} C{f(x + r * 1.1)},{f(y - r * 0.5)} {f(x + r * 1.45)},"
                              f"{f(y - r * 0.42)} {f(x + r * 1.5)},{f(y - r * 0.3)} L{f(x + r * 0.6)},{f(y - r * 0.24)} Z",
                              fill=shade(s["accent"], 0.8), stroke=OUTLINE, stroke_width=OUT, stroke_linejoin="round"))
            parts.append(circle(x - r * 0.1, y - r * 0.78, 9, fill="#ffffff", stroke=OUTLINE, stroke_width=3.5))
            parts.append(path(f"M{f(x - r * 0.55)},{f(y - r * 0.75)} q{f(r * 0.3)},{f(-r * 0.25)} {f(r * 0.7)},{f(-r * 0.3)}",
                              stroke="#ffffff", stroke_width=4, fill="none", stroke_linecap="round", stroke_opacity=0.45))
        # ear
        parts.append(ellipse(x - r * 0.15, y + r * 0.12, 11, 14, fill=s["skin"], stroke=OUTLINE, stroke_width=4))
        parts.append(path(f"M{f(x - r * 0.2)},{f(y + r * 0.02)} q6,6 0,14", stroke=shade(s["skin"], 0.8), stroke_width=3,
                          fill="none"))
        # face
        ex, ey = x + r * 0.52, y - r * 0.05
        parts += self._eye(ex, ey, mood, side=True)
        parts.append(ellipse(x + r * 0.45, y + r * 0.38, 10, 6, fill="#ff8c9a", fill_opacity=0.6))
        parts += self._mouth(x + r * 0.72, y + r * 0.5, mood, side=True)
        return group(parts, transform=f"rotate({f(tilt)} {f(x)} {f(y)})")

    def head_front_back(self, c, tilt, t=0.0):
        """What of the front-view head lies behind the body: the ponytail."""
        s, r = self.s, self.HEAD_R
        x, y = c
        parts = []
        if s["hair"] == "ponytail":
            sway = 8 * math.sin(t * 2 * math.pi)
            parts.append(path(f"M{f(x + r * 0.5)},{f(y - r * 0.9)} C{f(x + r * 1.5)},{f(y - r * 1.5 + sway)} {f(x + r * 1.8)},"
                              f"{f(y - r * 0.3 + sway)} {f(x + r * 1.35)},{f(y + r * 0.4 + sway)} C{f(x + r * 1.35)},{f(y - r * 0.2)} "
                              f"{f(x + r * 1.0)},{f(y - r * 0.6)} {f(x + r * 0.6)},{f(y - r * 0.55)} Z",
                              fill=s["hair_col"], stroke=OUTLINE, stroke_width=OUT, stroke_linejoin="round"))
        return group(parts, transform=f"rotate({f(tilt)} {f(x)} {f(y)})")

    def head_front(self, c, tilt, mood, t=0.0):
        s, r = self.s, self.HEAD_R
        x, y = c
        parts = []
        parts.append(ellipse(x - r * 0.97, y + r * 0.1, 11, 14, fill=s["skin"], stroke=OUTLINE, stroke_width=4))
        parts.append(ellipse(x + r * 0.97, y + r * 0.1, 11, 14, fill=s["skin"], stroke=OUTLINE, stroke_width=4))
        parts.append(circle(x, y, r, fill=s["skin"], stroke=OUTLINE, stroke_width=OUT))
        if s["hair"] == "ponytail":
            fringe = (f"M{f(x - r * 1.02)},{f(y + r * 0.2)} C{f(x - r * 1.1)},{f(y - r * 1.2)} {f(x + r * 1.1)},{f(y - r * 1.2)} "
                      f"{f(x + r * 1.02)},{f(y + r * 0.2)} C{f(x + r * 0.8)},{f(y - r * 0.3)} {f(x + r * 0.4)},{f(y - r * 0.45)} "
                      f"{f(x + r * 0.1)},{f(y - r * 0.35)} C{f(x - r * 0.1)},{f(y - r * 0.6)} {f(x - r * 0.6)},{f(y - r * 0.45)} "
                      f"{f(x - r * 0.75)},{f(y - r * 0.2)} C{f(x - r * 0.85)},{f(y - r * 0.05)} {f(x - r * 0.95)},{f(y + r * 0.1)} "
                      f"{f(x - r * 1.02)},{f(y + r * 0.2)} Z")
            parts.append(path(fringe, fill=s["hair_col"], stroke=OUTLINE, stroke_width=OUT, stroke_linejoin="round"))
            parts.append(path(f"M{f(x - r * 0.8)},{f(y - r * 0.62)} Q{f(x)},{f(y - r * 1.1)} {f(x + r * 0.8)},{f(y - r * 0.62)}",
                              stroke=s["accent"], stroke_width=9, fill="none", stroke_linecap="round"))
        else:
            parts.append(path(f"M{f(x - r * 1.0)},{f(y + r * 0.15)} L{f(x - r * 0.85)},{f(y - r * 0.5)} L{f(x + r * 0.85)},"
                              f"{f(y - r * 0.5)} L{f(x + r * 1.0)},{f(y + r * 0.15)} L{f(x + r * 0.7)},{f(y - r * 0.2)} "
                              f"L{f(x + r * 0.35)},{f(y - r * 0.05)} L{f(x + r * 0.1)},{f(y - r * 0.3)} L{f(x - r * 0.25)},"
                              f"{f(y - r * 0.05)} L{f(x - r * 0.6)},{f(y - r * 0.25)} Z",
                              fill=s["hair_col"], stroke=OUTLINE, stroke_width=OUT, stroke_linejoin="round"))
            parts.append(path(f"M{f(x - r * 1.0)},{f(y - r * 0.35)} C{f(x - r * 1.0)},{f(y - r * 1.35)} {f(x + r * 1.0)},"
                              f"{f(y - r * 1.35)} {f(x + r * 1.0)},{f(y - r * 0.35)} Z", fill=s["accent"], stroke=OUTLINE,
                              stroke_width=OUT, stroke_linejoin="round"))
            parts.append(path(f"M{f(x - r * 0.75)},{f(y - r * 0.42)} Q{f(x)},{f(y - r * 0.62)} {f(x + r * 0.75)},{f(y - r * 0.42)} "
                              f"L{f(x + r * 0.85)},{f(y - r * 0.22)} Q{f(x)},{f(y - r * 0.4)} {f(x - r * 0.85)},{f(y - r * 0.22)} Z",
                              fill=shade(s["accent"], 0.8), stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"))
            parts.append(circle(x, y - r * 0.85, 9, fill="#ffffff", stroke=OUTLINE, stroke_width=3.5))
        for sx in (-1, 1):
            parts += self._eye(x + sx * r * 0.38, y + r * 0.02, mood, side=False)
            parts.append(ellipse(x + sx * r * 0.6, y + r * 0.38, 10, 6, fill="#ff8c9a", fill_opacity=0.6))
        parts += self._mouth(x, y + r * 0.48, mood, side=False)
        return group(parts, transform=f"rotate({f(tilt)} {f(x)} {f(y)})")

    def _eye(self, x, y, mood, side):
        if mood in ("happy", "victory"):
            return [path(f"M{f(x - 9)},{f(y + 3)} Q{f(x)},{f(y - 9)} {f(x + 9)},{f(y + 3)}", stroke=OUTLINE, stroke_width=5,
                         fill="none", stroke_linecap="round")]
        if mood == "effort":
            return [path(f"M{f(x - 9)},{f(y - 5)} L{f(x + 7)},{f(y + 1)} L{f(x - 9)},{f(y + 6)}", stroke=OUTLINE,
                         stroke_width=5, fill="none", stroke_linecap="round", stroke_linejoin="round")]
        if mood == "dizzy":
            return [path(f"M{f(x - 8)},{f(y - 8)} L{f(x + 8)},{f(y + 8)} M{f(x + 8)},{f(y - 8)} L{f(x - 8)},{f(y + 8)}",
                         stroke=OUTLINE, stroke_width=5, stroke_linecap="round")]
        out = [ellipse(x, y, 8, 11, fill=OUTLINE), circle(x + 2.5, y - 4, 3.5, fill="#ffffff")]
        if mood == "sad":
            out.append(path(f"M{f(x - 10)},{f(y - 18)} L{f(x + 8)},{f(y - 13)}" if side else
                            f"M{f(x - 9)},{f(y - 17)} L{f(x + 9)},{f(y - 14)}", stroke=OUTLINE, stroke_width=4,
                            stroke_linecap="round"))
            out.append(path(f"M{f(x + 4)},{f(y + 12)} q4,8 0,12 q-4,-4 0,-12 Z", fill="#7cc8ff", stroke=OUTLINE,
                            stroke_width=2))
        return out

    def _mouth(self, x, y, mood, side):
        if mood in ("happy", "victory"):
            w = 9 if side else 14
            return [path(f"M{f(x - w)},{f(y - 3)} Q{f(x)},{f(y + 14)} {f(x + w)},{f(y - 3)} Z", fill="#c8303a",
                         stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round")]
        if mood == "effort":
            return [path(f"M{f(x - 7)},{f(y)} L{f(x + 6)},{f(y)}", stroke=OUTLINE, stroke_width=4, stroke_linecap="round")]
        if mood == "sad":
            return [path(f"M{f(x - 8)},{f(y + 4)} Q{f(x)},{f(y - 5)} {f(x + 8)},{f(y + 4)}", stroke=OUTLINE, stroke_width=4,
                         fill="none", stroke_linecap="round")]
        if mood == "oh":
            return [ellipse(x, y + 2, 5, 7, fill="#c8303a", stroke=OUTLINE, stroke_width=3)]
        return [path(f"M{f(x - 7)},{f(y)} Q{f(x)},{f(y + 7)} {f(x + 7)},{f(y)}", stroke=OUTLINE, stroke_width=4, fill="none",
                     stroke_linecap="round")]

    # --- body ---------------------------------------------------------------------------------
    def torso(self, hip, neck, front=False):
        s = self.s
        w = 50 if not front else 56
        d = f"M{f(hip[0])},{f(hip[1])} L{f(neck[0])},{f(neck[1])}"
        parts = [path(d, stroke=OUTLINE, stroke_width=w + 2 * OUT, stroke_linecap="round", fill="none"),
                 path(d, stroke=s["top"], stroke_width=w, stroke_linecap="round", fill="none")]
        # a stripe across the chest and the shorts' waistband
        mid = lerp(hip, neck, 0.55)
        ang = math.degrees(math.atan2(neck[1] - hip[1], neck[0] - hip[0])) + 90
        parts.append(group([path(f"M{-w / 2 + 1},0 L{w / 2 - 1},0", stroke=s["stripe"], stroke_width=9)],
                           transform=f"translate({f(mid[0])},{f(mid[1])}) rotate({f(ang)})"))
        low = lerp(hip, neck, 0.05)
        parts.append(group([path(f"M{-w / 2 - 1},0 L{w / 2 + 1},0", stroke=s["shorts"], stroke_width=22,
                                 stroke_linecap="round"),
                            path(f"M{-w / 2 - 6},-9 L{w / 2 + 6},-9", stroke=OUTLINE, stroke_width=3)],
                           transform=f"translate({f(low[0])},{f(low[1])}) rotate({f(ang)})"))
        return parts

    def arm(self, shoulder, hand, bend, far=False, fist=False):
        s = self.s
        elbow, end = ik(shoulder, hand, self.UPPER_ARM, self.FOREARM, bend)
        skin = shade(s["skin"], 0.85) if far else s["skin"]
        sleeve = shade(s["top"], 0.8) if far else s["top"]
        parts = seg(shoulder, elbow, 20, sleeve) + seg(elbow, end, 17, skin)
        parts += seg(shoulder, lerp(shoulder, elbow, 0.55), 22, sleeve)[1:]
        parts.append(circle(end[0], end[1], 12 if fist else 11, fill=skin, stroke=OUTLINE, stroke_width=4.5))
        return parts

    def leg(self, hip, foot, bend, far=False, toe=1):
        s = self.s
        knee, end = ik(hip, foot, self.THIGH, self.SHIN, bend)
        skin = shade(s["skin"], 0.85) if far else s["skin"]
        shorts = shade(s["shorts"], 0.8) if far else s["shorts"]
        shoe = shade(s["shoe"], 0.8) if far else s["shoe"]
        parts = seg(hip, knee, 22, shorts) + seg(knee, end, 18, skin)
        parts += seg(hip, lerp(hip, knee, 0.6), 24, shorts)[1:]
        # shoe: an oval pointing along `toe` (+1 right, -1 left, 0 down/front)
        if toe == 0:
            parts.append(ellipse(end[0], end[1] + 4, 14, 11, fill=shoe, stroke=OUTLINE, stroke_width=4.5))
            parts.append(ellipse(end[0], end[1] + 10, 12, 4, fill=s["sole"]))
        else:
            cx = end[0] + toe * 8
            parts.append(ellipse(cx, end[1] + 3, 18, 11, fill=shoe, stroke=OUTLINE, stroke_width=4.5))
            parts.append(path(f"M{f(cx - 16)},{f(end[1] + 9)} L{f(cx + 16)},{f(end[1] + 9)}", stroke=s["sole"],
                              stroke_width=4, stroke_linecap="round"))
        return parts

    # --- a whole pose -------------------------------------------------------------------------
    def pose(self, hip, lean, near_hand, far_hand, near_foot, far_foot, mood="normal", head_tilt=0, front=False,
             t=0.0, arm_bend=(1, 1), leg_bend=(-1, -1), toes=(1, 1), fists=False, head_offset=None):
        """lean: torso angle from vertical in degrees, positive towards the right (the trunk).

        Both arms are drawn behind the big head, so that the face always shows; the hands come out
        beside it.
        """
        a = math.radians(lean)
        neck = (hip[0] + self.TORSO * math.sin(a), hip[1] - self.TORSO * math.cos(a))
        if head_offset is None:
            head_offset = (0, -44) if front else (-8, -42)
        head = (neck[0] + head_offset[0], neck[1] + head_offset[1])
        if front:
            sh_near, sh_far = (neck[0] + 25, neck[1] + 12), (neck[0] - 25, neck[1] + 12)
            hip_near, hip_far = (hip[0] + 13, hip[1]), (hip[0] - 13, hip[1])
        else:
            sh_near = lerp(hip, neck, 0.84)
            sh_far = (sh_near[0] - 4, sh_near[1] + 2)
            hip_near, hip_far = (hip[0] + 4, hip[1]), (hip[0] - 4, hip[1])
        out = []
        if front:
            out.append(self.head_front_back(head, head_tilt, t))
        out += self.arm(sh_far, far_hand, arm_bend[1], far=not front, fist=fists)
        out += self.leg(hip_far, far_foot, leg_bend[1], far=not front, toe=toes[1])
        out += self.torso(hip, neck, front)
        out += self.leg(hip_near, near_foot, leg_bend[0], toe=toes[0])
        out += self.arm(sh_near, near_hand, arm_bend[0], fist=fists)
        out.append(self.head_front(head, head_tilt, mood, t) if front else self.head_side(head, head_tilt, mood, t))
        self.last = dict(hip=hip, neck=neck, head=head)
        return group(out)


HERO_STYLES = {
    1: dict(hair="ponytail", hair_col="#f06a2a", accent="#ffd23f", skin="#ffd9b8", top="#ff5f9e", stripe="#ffffff",
            shorts="#3b6fd6", shoe="#ffffff", sole="#e8453c"),
    2: dict(hair="cap", hair_col="#6a3b1f", accent="#e8453c", skin="#f6c89c", top="#38b65a", stripe="#ffe14a",
            shorts="#8a5a2e", shoe="#3b7be0", sole="#ffffff"),
}


MONKEY_STYLE = dict(fur="#9a5e2e", fur_dark="#6e401c", face="#f6d6a6", ear_in="#f2a7a0", belly="#efc68e",
                    nose="#5a3418", lips="#e86a7a")


class Monkey:
    """The chasing monkey: brown fur, a pale heart-shaped face, long arms and a curly tail."""

    UPPER_ARM, FOREARM = 36, 35
    THIGH, SHIN = 27, 27
    TORSO = 46
    HEAD_R = 38

    def __init__(self, style=MONKEY_STYLE):
        self.s = style

    def head(self, c, tilt, mood, t=0.0):
        s, r = self.s, self.HEAD_R
        x, y = c
        parts = [circle(x - r * 0.55, y - r * 0.05, 17, fill=s["fur"], stroke=OUTLINE, stroke_width=OUT),
                 circle(x - r * 0.55, y - r * 0.05, 9, fill=s["ear_in"])]
        parts.append(circle(x, y, r, fill=s["fur"], stroke=OUTLINE, stroke_width=OUT))
        parts.append(path(f"M{f(x - r * 0.2)},{f(y - r * 0.95)} q6,-16 14,-4 q4,-12 12,2", fill=s["fur"], stroke=OUTLINE,
                          stroke_width=4, stroke_linejoin="round"))
        # the pale face, towards the front (right)
        face = (f"M{f(x + r * 0.05)},{f(y - r * 0.2)} C{f(x + r * 0.1)},{f(y - r * 0.75)} {f(x + r * 0.65)},{f(y - r * 0.8)} "
                f"{f(x + r * 0.72)},{f(y - r * 0.3)} C{f(x + r * 1.2)},{f(y - r * 0.2)} {f(x + r * 1.25)},{f(y + r * 0.7)} "
                f"{f(x + r * 0.6)},{f(y + r * 0.8)} C{f(x + r * 0.1)},{f(y + r * 0.85)} {f(x - r * 0.15)},{f(y + r * 0.4)} "
                f"{f(x + r * 0.05)},{f(y - r * 0.2)} Z")
        parts.append(path(face, fill=s["face"], stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"))
        ex, ey = x + r * 0.48, y - r * 0.22
        if mood == "dizzy":
            for dx in (0,):
                parts.append(path(f"M{f(ex)},{f(ey)} m-2,0 a2,2 0 1,1 4,0 a4,4 0 1,1 -8,0 a6,6 0 1,1 12,0",
                                  stroke=OUTLINE, stroke_width=3, fill="none"))
        elif mood in ("happy", "munch"):
            parts.append(path(f"M{f(ex - 8)},{f(ey + 3)} Q{f(ex)},{f(ey - 7)} {f(ex + 8)},{f(ey + 3)}", stroke=OUTLINE,
                              stroke_width=4.5, fill="none", stroke_linecap="round"))
        elif mood == "kiss":
            parts.append(path(f"M{f(ex - 8)},{f(ey)} Q{f(ex)},{f(ey + 7)} {f(ex + 8)},{f(ey)}", stroke=OUTLINE,
                              stroke_width=4.5, fill="none", stroke_linecap="round"))
        else:
            parts.append(ellipse(ex, ey, 7, 9.5, fill=OUTLINE))
            parts.append(circle(ex + 2, ey - 3.5, 3, fill="#ffffff"))
            parts.append(path(f"M{f(ex - 9)},{f(ey - 15)} L{f(ex + 7)},{f(ey - 11)}", stroke=OUTLINE, stroke_width=4,
                              stroke_linecap="round"))
        # muzzle
        mx, my = x + r * 0.8, y + r * 0.35
        parts.append(ellipse(mx, my, 22, 17, fill=s["face"], stroke=OUTLINE, stroke_width=4))
        parts.append(ellipse(mx + 8, my - 7, 3, 2.5, fill=s["nose"]))
        if mood == "kiss":
            parts.append(group([ellipse(mx + 20, my + 4, 8, 7, fill=s["lips"], stroke=OUTLINE, stroke_width=3),
                                path(f"M{f(mx + 14)},{f(my + 4)} L{f(mx + 26)},{f(my + 4)}", stroke=OUTLINE,
                                     stroke_width=2)]))
        elif mood == "munch":
            parts.append(path(f"M{f(mx - 4)},{f(my + 6)} q10,10 20,0", stroke=OUTLINE, stroke_width=3.5, fill="none",
                              stroke_linecap="round"))
            parts.append(circle(mx - 8, my + 2, 9, fill=s["face"], stroke=OUTLINE, stroke_width=3))
        elif mood == "dizzy":
            parts.append(path(f"M{f(mx - 6)},{f(my + 8)} q5,-5 10,0 q5,5 10,0", stroke=OUTLINE, stroke_width=3.5,
                              fill="none", stroke_linecap="round"))
        else:
            parts.append(path(f"M{f(mx - 6)},{f(my + 5)} Q{f(mx + 4)},{f(my + 13)} {f(mx + 14)},{f(my + 4)}", stroke=OUTLINE,
                              stroke_width=3.5, fill="none", stroke_linecap="round"))
        return group(parts, transform=f"rotate({f(tilt)} {f(x)} {f(y)})")

    def limb(self, root, end, a, b, bend, width, far, paw):
        s = self.s
        joint, tip = ik(root, end, a, b, bend)
        fur = s["fur_dark"] if far else s["fur"]
        out = seg(root, joint, width, fur) + seg(joint, tip, width - 2, fur)
        out.append(ellipse(tip[0], tip[1], paw, paw * 0.85, fill=shade(s["face"], 0.9 if far else 1.0), stroke=OUTLINE,
                           stroke_width=4))
        return out

    def tail(self, hip, t=0.0):
        s = self.s
        w = 6 * math.sin(t * 2 * math.pi)
        x, y = hip
        d = (f"M{f(x - 8)},{f(y + 4)} C{f(x - 40)},{f(y + 10)} {f(x - 52 + w)},{f(y - 30)} {f(x - 36 + w)},{f(y - 48)} "
             f"C{f(x - 24 + w)},{f(y - 62)} {f(x - 8 + w)},{f(y - 50)} {f(x - 16 + w)},{f(y - 38)}")
        return [path(d, stroke=OUTLINE, stroke_width=18, fill="none", stroke_linecap="round"),
                path(d, stroke=s["fur"], stroke_width=9, fill="none", stroke_linecap="round")]

    def pose(self, hip, lean, near_hand, far_hand, near_foot, far_foot, mood="normal", head_tilt=0, t=0.0,
             head_offset=(-6, -36), arm_bend=(1, 1), leg_bend=(-1, -1)):
        s = self.s
        a = math.radians(lean)
        neck = (hip[0] + self.TORSO * math.sin(a), hip[1] - self.TORSO * math.cos(a))
        head = (neck[0] + head_offset[0], neck[1] + head_offset[1])
        sh = lerp(hip, neck, 0.82)
        out = self.tail(hip, t)
        out += self.limb((sh[0] - 3, sh[1] + 2), far_hand, self.UPPER_ARM, self.FOREARM, arm_bend[1], 15, True, 10)
        out += self.limb((hip[0] - 3, hip[1]), far_foot, self.THIGH, self.SHIN, leg_bend[1], 17, True, 11)
        d = f"M{f(hip[0])},{f(hip[1])} L{f(neck[0])},{f(neck[1])}"
        out += [path(d, stroke=OUTLINE, stroke_width=46 + 2 * OUT, stroke_linecap="round", fill="none"),
                path(d, stroke=s["fur"], stroke_width=46, stroke_linecap="round", fill="none")]
        mid = lerp(hip, neck, 0.45)
        ang = math.degrees(math.atan2(neck[1] - hip[1], neck[0] - hip[0])) + 90
        out.append(ellipse(mid[0] + 6 * math.cos(a), mid[1] + 2, 15, 24, fill=s["belly"],
                           transform=f"rotate({f(ang)} {f(mid[0])} {f(mid[1])})"))
        out += self.limb((hip[0] + 3, hip[1]), near_foot, self.THIGH, self.SHIN, leg_bend[0], 17, False, 11)
        out += self.limb(sh, near_hand, self.UPPER_ARM, self.FOREARM, arm_bend[0], 15, False, 10)
        out.append(self.head(head, head_tilt, mood, t))
        self.last = dict(hip=hip, neck=neck, head=head)
        return group(out)
