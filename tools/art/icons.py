"""The game's flat pictures as SVG bodies: blocks, buttons, icons, frames. Sizes are chosen by the caller."""
import math

from artlib import (Pic, circle, darker, grey, hexc, lighter, mix, panel, path, poly, rect, rgrad, star_points,
                    text, uid, vgrad)

INK = "#5a3414"       # outlines and dark marks
CREAM = "#fff4d6"
GOLD = "#ffc83a"
GOLD_DARK = "#c98a12"
GREEN = "#5bbf3a"
BLUE = "#3a8fd9"
RED = "#e84a3a"
WHITE = "#ffffff"

RAINBOW = ["#ef4b4b", "#f5843a", "#f7c531", "#a6d63a", "#4cc45a", "#2fbfa0", "#35b6e0", "#3a7fe0",
           "#5a5ad6", "#9a52d6", "#d94fb8", "#f07898"]


# ---- blocks -------------------------------------------------------------------------------------------

def block(name, fill, size=70, texture=None, state="nor"):
    """One board cell: rounded, bevelled, with the skin's surface (grain, bubble or snow)."""
    if state == "dis":
        fill = grey(fill)
    elif state == "highlight":
        fill = lighter(fill, 0.35)
    elif state == "nor_down":
        fill = darker(fill, 0.12)
    s = size
    gid, g = vgrad(lighter(fill, 0.22), darker(fill, 0.08))
    body = rect(2, 2, s - 4, s - 4, 10, darker(fill, 0.35))
    body += rect(2, 2, s - 4, s - 9, 10, "url(#%s)" % gid)
    body += rect(9, 7, s - 18, 9, 4.5, WHITE, 'opacity="0.35"')
    if texture == "grain" and state != "dis":
        for i, y in enumerate((24, 36, 48)):
            body += path("M%d %d q%d -4 %d 0 t%d 0" % (10, y, 12, 24, 24), "none",
                         'stroke="%s" stroke-width="2" opacity="0.35"' % darker(fill, 0.4))
    elif texture == "bubble" and state != "dis":
        body += circle(s - 20, s - 24, 6, WHITE, 'opacity="0.35"') + circle(s - 30, s - 16, 3, WHITE,
                                                                             'opacity="0.35"')
    elif texture == "snow" and state != "dis":
        body += path("M6 14 q8 -10 18 -4 q8 -8 18 0 q10 -8 20 2 l0 6 l-56 0 z", WHITE, 'opacity="0.9"')
    elif texture == "coin":
        body += circle(s / 2, s / 2 + 1, 17, darker(fill, 0.25)) + circle(s / 2, s / 2, 15, lighter(fill, 0.3))
        body += text(s / 2, s / 2 + 8, "$", 22, darker(fill, 0.45))
    if state == "highlight":
        body += rect(3.5, 3.5, s - 7, s - 7, 9, "none", 'stroke="#ffffff" stroke-width="3" opacity="0.9"')
    return Pic(name, s, s, body, g)


def freeze(name, size=70):
    s = size
    body = rect(2, 2, s - 4, s - 4, 10, "#d8f4ff", 'opacity="0.75"')
    body += rect(3.5, 3.5, s - 7, s - 7, 9, "none", 'stroke="#ffffff" stroke-width="3"')
    body += path("M14 20 L30 34 L24 48 M30 34 L52 28 M40 31 L46 52", "none",
                 'stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"')
    return Pic(name, s, s, body)


def hint_cell(name, size=70):
    s = size
    body = rect(3, 3, s - 6, s - 6, 9, WHITE, 'opacity="0.45"')
    body += rect(4.5, 4.5, s - 9, s - 9, 8, "none", 'stroke="#ffffff" stroke-width="3" opacity="0.9"')
    return Pic(name, s, s, body)


def shadow_cell(name, size=70):
    s = size
    gid, g = rgrad("#000000", "#000000", 0.55, 0.0)
    body = rect(0, 0, s, s, 16, "url(#%s)" % gid) + rect(6, 6, s - 12, s - 12, 10, "#000000", 'opacity="0.35"')
    return Pic(name, s, s, body, g)


def glow(name, w, h, colour=WHITE, alpha=1.0):
    gid, g = rgrad(colour, colour, alpha, 0.0)
    return Pic(name, w, h, '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="url(#%s)"/>' % (
        w / 2, h / 2, w / 2, h / 2, gid), g)


def cube_light(name, size=70):
    gid, g = rgrad(WHITE, WHITE, 0.95, 0.2)
    return Pic(name, size, size, rect(2, 2, size - 4, size - 4, 10, "url(#%s)" % gid), g)


def combo_cell(name, fill, style=0, size=70):
    """Cells of a clearing line: plain colour (0), striped (1) or a cut gem (2)."""
    p = block(name, fill, size)
    s = size
    if style == 1:
        for x in range(-s, s, 14):
            p.body += path("M%d %d l%d %d l7 0 l%d %d z" % (x, s - 8, s - 12, -(s - 14), -(s - 12), s - 14), WHITE,
                           'opacity="0.22"')
    elif style == 2:
        c = s / 2
        p.body += poly([(c, 12), (s - 14, c - 2), (c, s - 16), (14, c - 2)], lighter(fill, 0.35), 'opacity="0.85"')
        p.body += poly([(c, 12), (s - 14, c - 2), (c, c - 2)], WHITE, 'opacity="0.45"')
    return p


# ---- buttons and frames -------------------------------------------------------------------------------

def button(name, w, h, fill, state, r=None):
    """The house button: nor, click (pressed: darker, lip folded in) and disable (grey)."""
    r = r if r is not None else min(h * 0.42, 44)
    if state == "disable":
        fill = grey(fill)
    lip_h = max(4, h // 10)
    if state == "click":
        fill = darker(fill, 0.12)
        lip_h = max(2, lip_h // 2)
    body, g = panel(w, h, r, fill, lip_h=lip_h, inset=2)
    return Pic(name, w, h, body, g)


def frame_panel(name, w, h, fill, edge, r=28, title=None, title_h=96):
    """Dialog frames: a cream body in a coloured rim, optionally with a title band."""
    gid, g = vgrad(lighter(edge, 0.15), edge)
    body = rect(0, 4, w, h - 4, r, darker(edge, 0.35))
    body += rect(0, 0, w, h - 8, r, "url(#%s)" % gid)
    body += rect(10, 10, w - 20, h - 28, r - 10, fill)
    if title:
        tid, tg = vgrad(lighter(title, 0.2), title)
        g += tg
        body += rect(10, 10, w - 20, title_h, r - 10, "url(#%s)" % tid)
        body += rect(10, 10 + title_h - 6, w - 20, 6, 0, darker(title, 0.25))
    return Pic(name, w, h, body, g)


def mask_panel(name, w, h, r=28):
    return Pic(name, w, h, rect(0, 0, w, h - 8, r, WHITE))


def ring(name, size, colour, width=8):
    return Pic(name, size, size, circle(size / 2, size / 2, size / 2 - width / 2 - 1, "none",
                                        'stroke="%s" stroke-width="%g"' % (colour, width)))


# ---- icons --------------------------------------------------------------------------------------------

def coin(name, size, plus=False, pressed=False):
    s = size
    c = s / 2
    base = darker(GOLD, 0.1) if pressed else GOLD
    body = circle(c, c + s * 0.04, s * 0.44, GOLD_DARK) + circle(c, c, s * 0.44, base)
    body += circle(c, c, s * 0.32, "none", 'stroke="%s" stroke-width="%g"' % (lighter(GOLD, 0.4), s * 0.05))
    body += poly(star_points(c, c, s * 0.18, s * 0.08), lighter(GOLD, 0.5))
    body += path("M%g %g a%g %g 0 0 1 %g %g" % (c - s * 0.3, c - s * 0.1, s * 0.3, s * 0.3, s * 0.22, -s * 0.2),
                 "none", 'stroke="#ffffff" stroke-width="%g" stroke-linecap="round" opacity="0.6"' % (s * 0.05))
    if plus:
        pr = s * 0.17
        body += circle(s - pr - 1, s - pr - 1, pr, GREEN, 'stroke="#ffffff" stroke-width="2"')
        body += text(s - pr - 1, s - pr - 1 + pr * 0.62, "+", pr * 1.8, WHITE)
    return Pic(name, s, s, body)


def coin_pile(name, w, h):
    body = ""
    for i, (x, y) in enumerate(((0.3, 0.62), (0.7, 0.62), (0.5, 0.42))):
        r = h * 0.3
        body += circle(w * x, h * y + 4, r, GOLD_DARK) + circle(w * x, h * y, r, GOLD)
        body += circle(w * x, h * y, r * 0.65, "none", 'stroke="#ffe89a" stroke-width="3"')
    return Pic(name, w, h, body)


def badge(name, size, fill, mark=None):
    c = size / 2
    body = circle(c, c + 1.5, c - 1, darker(fill, 0.3)) + circle(c, c, c - 2, fill)
    body += circle(c, c, c - 2, "none", 'stroke="#ffffff" stroke-width="2.5"')
    if mark:
        body += text(c, c + size * 0.2, mark, size * 0.58, WHITE)
    return Pic(name, size, size, body)


def rays(name, size, colour=WHITE, n=12, alpha=0.7):
    c = size / 2
    gid, g = rgrad(colour, colour, alpha, 0.0)
    body = ""
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians(i * 360 / n + 180 / n * 0.7)
        body += poly([(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)), (c + c * math.cos(a1), c + c *
                                                                              math.sin(a1))], "url(#%s)" % gid)
    gid2, g2 = rgrad(colour, colour, alpha, 0.0)
    body += circle(c, c, c * 0.5, "url(#%s)" % gid2)
    return Pic(name, size, size, body, g + g2)


def sweep(name, w, h):
    gid = uid()
    g = ('<linearGradient id="%s" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#fff" stop-opacity="0"/>'
         '<stop offset="0.5" stop-color="#fff" stop-opacity="0.8"/><stop offset="1" stop-color="#fff" '
         'stop-opacity="0"/></linearGradient>' % gid)
    return Pic(name, w, h, poly([(w * 0.35, 0), (w, 0), (w * 0.65, h), (0, h)], "url(#%s)" % gid), g)


def glyph_icon(name, size, kind, colour=WHITE, back=None, ink=None):
    """Line-art icons on an optional round back: drawn in a 64-unit box and scaled."""
    k = size / 64.0
    ink = ink or darker(colour, 0.5)
    sw = 'stroke="%s" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"' % colour
    shapes = {
        "music": path("M24 44 V16 L48 11 V38", "none", sw) + circle(19, 45, 7, colour) + circle(43, 39, 7, colour),
        "sound": poly([(12, 26), (22, 26), (34, 15), (34, 49), (22, 38), (12, 38)], colour)
        + path("M41 24 q6 8 0 16 M46 18 q11 14 0 28", "none", sw.replace('6"', '4"')),
        "vibration": rect(22, 12, 20, 40, 4, colour) + path("M12 22 l-4 5 l4 5 l-4 5 M52 22 l4 5 l-4 5 l4 5", "none",
                                                            sw.replace('6"', '3.5"')),
        "rotate": path("M46 22 A16 16 0 1 0 48 38", "none", sw) + poly([(40, 14), (54, 18), (46, 30)], colour),
        "enter": path("M30 14 H46 a4 4 0 0 1 4 4 V46 a4 4 0 0 1 -4 4 H30", "none", sw)
        + path("M12 32 H36 M28 23 L37 32 L28 41", "none", sw),
        "signout": path("M34 14 H18 a4 4 0 0 0 -4 4 V46 a4 4 0 0 0 4 4 H34", "none", sw)
        + path("M26 32 H52 M44 23 L53 32 L44 41", "none", sw),
        "close": path("M18 18 L46 46 M46 18 L18 46", "none", sw.replace('6"', '8"')),
        "check": path("M16 33 L28 45 L49 20", "none", sw.replace('6"', '8"')),
        "lock": rect(16, 28, 32, 24, 5, colour) + path("M23 28 V21 a9 9 0 0 1 18 0 V28", "none", sw)
        + circle(32, 39, 4, ink),
        "clock": circle(32, 33, 20, "none", sw) + path("M32 21 V33 L41 38", "none", sw.replace('6"', '5"')),
        "arrow": path("M32 50 V16 M18 29 L32 15 L46 29", "none", sw.replace('6"', '8"')),
        "video": rect(10, 18, 32, 28, 6, colour) + poly([(44, 28), (56, 20), (56, 44), (44, 36)], colour),
        "hint": circle(32, 27, 14, colour) + rect(25, 40, 14, 10, 3, colour) + rect(27, 52, 10, 4, 2, colour)
        + path("M32 19 V28", "none", 'stroke="%s" stroke-width="4" stroke-linecap="round"' % ink),
        "plus": path("M32 16 V48 M16 32 H48", "none", sw.replace('6"', '9"')),
        "play": poly([(24, 16), (48, 32), (24, 48)], colour),
        "pause": rect(19, 16, 9, 32, 3, colour) + rect(36, 16, 9, 32, 3, colour),
        "blocks": rect(10, 34, 20, 20, 4, "#f5843a") + rect(32, 34, 20, 20, 4, "#4cc45a")
        + rect(21, 12, 20, 20, 4, "#3a8fd9"),
    }
    body = ""
    if back:
        body += circle(size / 2, size / 2 + 2 * k, size / 2 - 1, darker(back, 0.3))
        body += circle(size / 2, size / 2, size / 2 - 2, back)
    body += '<g transform="scale(%g)">%s</g>' % (k, shapes[kind])
    return Pic(name, size, size, body)


def star(name, size, fill=GOLD, edge=GOLD_DARK):
    c = size / 2
    body = poly(star_points(c, c + 2, c - 2, c * 0.45), edge)
    body += poly(star_points(c, c, c - 4, c * 0.42), fill)
    body += poly(star_points(c, c, c * 0.5, c * 0.22), lighter(fill, 0.45), 'opacity="0.8"')
    return Pic(name, size, size, body)


def crown(name, w, h):
    body = poly([(w * 0.08, h * 0.85), (w * 0.04, h * 0.25), (w * 0.3, h * 0.5), (w * 0.5, h * 0.08),
                 (w * 0.7, h * 0.5), (w * 0.96, h * 0.25), (w * 0.92, h * 0.85)], GOLD,
                'stroke="%s" stroke-width="4" stroke-linejoin="round"' % GOLD_DARK)
    body += rect(w * 0.08, h * 0.78, w * 0.84, h * 0.16, 4, GOLD_DARK)
    for x in (0.3, 0.5, 0.7):
        body += circle(w * x, h * 0.64, h * 0.07, RED)
    return Pic(name, w, h, body)


def chest(name, w, h, wood="#b06a2c"):
    body = rect(w * 0.08, h * 0.4, w * 0.84, h * 0.55, 6, wood, 'stroke="%s" stroke-width="3"' % INK)
    body += path("M%g %g Q%g %g %g %g Z" % (w * 0.08, h * 0.45, w * 0.5, -h * 0.05, w * 0.92, h * 0.45),
                 lighter(wood, 0.15), 'stroke="%s" stroke-width="3"' % INK)
    body += rect(w * 0.42, h * 0.36, w * 0.16, h * 0.22, 3, GOLD, 'stroke="%s" stroke-width="2"' % INK)
    return Pic(name, w, h, body)


def pig(name, w, h, pink="#f5a3b8"):
    body = '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" stroke="%s" stroke-width="3"/>' % (
        w * 0.5, h * 0.55, w * 0.4, h * 0.36, pink, darker(pink, 0.4))
    body += poly([(w * 0.22, h * 0.28), (w * 0.3, h * 0.05), (w * 0.4, h * 0.22)], darker(pink, 0.1))
    body += '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>' % (w * 0.84, h * 0.56, w * 0.1, h * 0.12,
                                                                       darker(pink, 0.15))
    body += circle(w * 0.62, h * 0.42, h * 0.05, INK)
    body += rect(w * 0.38, h * 0.22, w * 0.2, h * 0.06, 2, INK)
    body += rect(w * 0.28, h * 0.84, w * 0.1, h * 0.14, 3, darker(pink, 0.2))
    body += rect(w * 0.62, h * 0.84, w * 0.1, h * 0.14, 3, darker(pink, 0.2))
    return Pic(name, w, h, body)


def finger(name, w, h, press=0.0):
    """A pointing hand; press (0..1) moves it down and adds a ring at the tip."""
    dy = press * 10
    skin = "#ffe0c4"
    edge = "#b07a5a"
    body = ""
    if press > 0:
        body += circle(w * 0.32, h * 0.14, 12 + 8 * press, "none",
                       'stroke="#ffffff" stroke-width="4" opacity="%g"' % (1 - press * 0.5))
    g = '<g transform="translate(0 %g)">' % dy
    g += rect(w * 0.22, h * 0.1, w * 0.2, h * 0.5, w * 0.1, skin, 'stroke="%s" stroke-width="3"' % edge)
    g += rect(w * 0.2, h * 0.42, w * 0.62, h * 0.42, w * 0.16, skin, 'stroke="%s" stroke-width="3"' % edge)
    g += path("M%g %g V%g M%g %g V%g" % (w * 0.5, h * 0.46, h * 0.6, w * 0.66, h * 0.48, h * 0.6), "none",
              'stroke="%s" stroke-width="3" stroke-linecap="round"' % edge)
    body += g + "</g>"
    return Pic(name, w, h, body)


def spinner(name, size, colour=WHITE):
    c = size / 2
    body = ""
    for i in range(12):
        a = math.radians(i * 30)
        body += ('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round" '
                 'opacity="%g"/>' % (c + c * 0.45 * math.cos(a), c + c * 0.45 * math.sin(a), c + c * 0.85 *
                                     math.cos(a), c + c * 0.85 * math.sin(a), colour, size * 0.09,
                                     0.2 + 0.8 * i / 11))
    return Pic(name, size, size, body)


def word(name, w, h, s, fill_top, fill_bottom, stroke, size=None):
    gid, g = vgrad(fill_top, fill_bottom)
    size = size or h * 0.62
    body = text(w / 2, h * 0.5 + size * 0.36, s, size, "url(#%s)" % gid, stroke, size * 0.16)
    return Pic(name, w, h, body, g)


def medal(name, size, fill, rank):
    c = size / 2
    body = poly([(c - 14, 0), (c - 4, 0), (c + 2, 24), (c - 8, 24)], "#3a8fd9")
    body += poly([(c + 4, 0), (c + 14, 0), (c + 8, 24), (c - 2, 24)], "#e84a3a")
    body += circle(c, c + 8, c * 0.62, darker(fill, 0.3)) + circle(c, c + 6, c * 0.62, fill)
    body += text(c, c + 6 + size * 0.15, str(rank), size * 0.42, WHITE, darker(fill, 0.45), 3)
    return Pic(name, size, size, body)


def avatar(name, size, back, face):
    c = size / 2
    body = circle(c, c, c, back)
    body += circle(c, c * 0.82, c * 0.34, face) + path("M%g %g a%g %g 0 0 1 %g 0 Z" % (
        c - c * 0.62, size, c * 0.62, c * 0.55, c * 1.24), face)
    body += circle(c - c * 0.12, c * 0.78, c * 0.045, INK) + circle(c + c * 0.12, c * 0.78, c * 0.045, INK)
    return Pic(name, size, size, body)


def cover(name, w, h, board, frame, fills, title):
    """A skin card: a tiny board in the skin's colours."""
    body = rect(0, 0, w, h, 20, frame) + rect(8, 8, w - 16, h - 16, 14, board)
    cells = [(1, 1), (2, 1), (2, 2), (3, 2), (1, 3), (2, 3), (3, 3), (4, 3), (4, 4), (3, 4)]
    cs = (w - 40) / 5
    for i, (cx, cy) in enumerate(cells):
        fill = fills[i % len(fills)]
        x, y = 20 + (cx - 0.5) * cs, 30 + (cy - 0.5) * cs
        body += rect(x, y, cs - 4, cs - 4, 6, darker(fill, 0.3)) + rect(x, y, cs - 4, cs - 8, 6, fill)
    body += rect(16, h - 70, w - 32, 52, 14, darker(frame, 0.2))
    body += text(w / 2, h - 34, title, 28, CREAM)
    return Pic(name, w, h, body)


def mix_list(a, n):
    return [mix(a, "#ffffff", i / (2.0 * n)) for i in range(n)]


__all__ = [n for n in dir() if not n.startswith("_")] + ["hexc"]
