"""Building blocks of tools/make_art: SVG shapes in one flat style, rendering through rsvg-convert,
a shelf packer, and writers for sprite-sheet plists, particle plists, skeleton atlases and AngelCode fonts.

Standard library only. Every picture is an SVG fragment in its own coordinates (y down, 0..w by 0..h);
a sheet is one SVG that places the fragments at their packed rectangles, rendered in one call.
"""
import base64
import concurrent.futures
import gzip
import os
import struct
import subprocess
import tempfile
from xml.sax.saxutils import escape

PAD = 2  # transparent pixels around every packed picture, so linear filtering never bleeds


class Pic:
    """A picture: a name (the frame or file name), a size in pixels and an SVG body."""

    def __init__(self, name, w, h, body, defs=""):
        self.name, self.w, self.h, self.body, self.defs = name, int(w), int(h), body, defs


_uid = [0]


def uid(prefix="g"):
    _uid[0] += 1
    return "%s%d" % (prefix, _uid[0])


# ---- colour -------------------------------------------------------------------------------------------

def rgb(hexcolor):
    h = hexcolor.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    """a towards b by t (0..1), both "#rrggbb"."""
    ca, cb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def lighter(c, t=0.35):
    return mix(c, "#ffffff", t)


def darker(c, t=0.35):
    return mix(c, "#000000", t)


def grey(c):
    r, g, b = rgb(c)
    v = 0.3 * r + 0.59 * g + 0.11 * b
    return hexc((v * 0.8 + 40, v * 0.8 + 40, v * 0.8 + 44))


# ---- shapes -------------------------------------------------------------------------------------------

def vgrad(top, bottom, gid=None):
    gid = gid or uid()
    return gid, ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
                 '<stop offset="1" stop-color="%s"/></linearGradient>' % (gid, top, bottom))


def rgrad(inner, outer, inner_alpha=1.0, outer_alpha=0.0, gid=None):
    gid = gid or uid()
    return gid, ('<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="%s" '
                 'stop-opacity="%g"/><stop offset="1" stop-color="%s" stop-opacity="%g"/></radialGradient>'
                 % (gid, inner, inner_alpha, outer, outer_alpha))


def rect(x, y, w, h, r, fill, extra=""):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s/>' % (x, y, w, h, r, fill, extra)


def panel(w, h, r, fill, lip=None, edge=None, lip_h=None, inset=0):
    """The house button/panel: a rounded body on a darker lip, a soft top shine."""
    lip = lip or darker(fill, 0.3)
    lip_h = lip_h if lip_h is not None else max(3, h // 12)
    gid, g = vgrad(lighter(fill, 0.18), fill)
    out = rect(inset, inset, w - 2 * inset, h - 2 * inset, r, lip)
    out += rect(inset, inset, w - 2 * inset, h - 2 * inset - lip_h, r, "url(#%s)" % gid)
    out += rect(inset + r * 0.5, inset + 4, w - 2 * inset - r, max(2, (h - lip_h) * 0.18), r * 0.4,
                "#ffffff", 'opacity="0.25"')
    if edge:
        out += ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="none" stroke="%s" stroke-width="3"/>'
                % (inset + 1.5, inset + 1.5, w - 2 * inset - 3, h - 2 * inset - 3, r, edge))
    return out, g


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx, cy, r, fill, extra)


def poly(points, fill, extra=""):
    return '<polygon points="%s" fill="%s" %s/>' % (" ".join("%g,%g" % p for p in points), fill, extra)


def path(d, fill, extra=""):
    return '<path d="%s" fill="%s" %s/>' % (d, fill, extra)


def star_points(cx, cy, r_out, r_in, n=5, turn=-90):
    import math
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def text(x, y, s, size, fill, stroke=None, stroke_w=0, family="Roboto", weight="900", anchor="middle", extra=""):
    st = ('stroke="%s" stroke-width="%g" stroke-linejoin="round" paint-order="stroke"' % (stroke, stroke_w)
          if stroke else "")
    return ('<text x="%g" y="%g" font-family="%s" font-weight="%s" font-size="%g" text-anchor="%s" fill="%s" %s %s>'
            '%s</text>' % (x, y, family, weight, size, anchor, fill, st, extra, escape(s)))


# ---- rendering ----------------------------------------------------------------------------------------

def svg_doc(w, h, parts, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"><defs>%s</defs>%s'
            '</svg>' % (w, h, w, h, defs, "".join(parts)))


def placed(pic, x, y):
    return ('<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 0 %d %d" overflow="hidden">%s</svg>'
            % (x, y, pic.w, pic.h, pic.w, pic.h, pic.body))


def render(svg_text, out_png):
    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
        src = f.name
    try:
        subprocess.run(["rsvg-convert", "-o", out_png, src], check=True)
    finally:
        os.unlink(src)


def render_pic(pic, out_png):
    render(svg_doc(pic.w, pic.h, [pic.body], pic.defs), out_png)


def render_all(jobs):
    """jobs: (callable, args) pairs run four at a time (rsvg-convert is the slow part)."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for f in [pool.submit(fn, *args) for fn, args in jobs]:
            f.result()


# ---- packing ------------------------------------------------------------------------------------------

def pack(pics, max_width=2048):
    """Shelf packing, tallest first; returns (width, height, {name: (x, y)}) with the smallest area tried."""
    best = None
    order = sorted(pics, key=lambda p: (-p.h, -p.w, p.name))
    widest = max(p.w for p in pics) + 2 * PAD
    for width in (256, 512, 1024, 2048):
        if width < widest or width > max_width:
            continue
        x = y = shelf = 0
        spots = {}
        for p in order:
            w, h = p.w + 2 * PAD, p.h + 2 * PAD
            if x + w > width:
                x, y, shelf = 0, y + shelf, 0
            spots[p.name] = (x + PAD, y + PAD)
            x += w
            shelf = max(shelf, h)
        height = y + shelf
        height = (height + 3) // 4 * 4
        if height > max_width:
            continue
        if best is None or width * height < best[0] * best[1] or (width * height == best[0] * best[1]
                                                                  and width < best[0]):
            best = (width, height, spots)
    if best is None:
        raise ValueError("a picture is wider than %d" % max_width)
    return best


def sheet_svg(pics, width, height, spots):
    return svg_doc(width, height, [placed(p, *spots[p.name]) for p in pics], "".join(p.defs for p in pics))


# ---- writers ------------------------------------------------------------------------------------------

def write_text(path_, text_):
    os.makedirs(os.path.dirname(path_), exist_ok=True)
    with open(path_, "w", encoding="utf-8", newline="\n") as f:
        f.write(text_)


def plist_value(v, indent="    "):
    if isinstance(v, bool):
        return "<true/>" if v else "<false/>"
    if isinstance(v, int):
        return "<integer>%d</integer>" % v
    if isinstance(v, float):
        return "<real>%s</real>" % repr(round(v, 4))
    if isinstance(v, str):
        return "<string>%s</string>" % escape(v)
    if isinstance(v, dict):
        inner = "".join("\n%s<key>%s</key>%s" % (indent, escape(k), plist_value(v[k], indent + "    "))
                        for k in v)
        return "<dict>%s\n%s</dict>" % (inner, indent[:-4])
    raise TypeError(type(v))


def plist(root):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n%s\n</plist>\n'
            % plist_value(root, "    "))


def write_sheet(pics, out_base):
    """Packs and renders pics into out_base.png with out_base.plist (format 2, nothing turned or trimmed)."""
    names = [p.name for p in pics]
    dupes = {n for n in names if names.count(n) > 1}
    if dupes:
        raise ValueError("%s: frame names repeated: %s" % (out_base, sorted(dupes)))
    width, height, spots = pack(pics)
    png_name = os.path.basename(out_base) + ".png"
    frames = {}
    for p in sorted(pics, key=lambda q: q.name):
        x, y = spots[p.name]
        frames[p.name] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, p.w, p.h),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (p.w, p.h),
            "sourceSize": "{%d,%d}" % (p.w, p.h),
        }
    meta = {"format": 2, "realTextureFileName": png_name, "size": "{%d,%d}" % (width, height),
            "textureFileName": png_name}
    write_text(out_base + ".plist", plist({"frames": frames, "metadata": meta}))
    render(sheet_svg(pics, width, height, spots), out_base + ".png")
    return width, height, spots


def embedded_png(png_path):
    with open(png_path, "rb") as f:
        return base64.b64encode(gzip.compress(f.read(), 9, mtime=0)).decode("ascii")


# ---- TrueType metrics (advances for the bitmap fonts) -------------------------------------------------

class TrueType:
    def __init__(self, path_):
        with open(path_, "rb") as f:
            self.data = f.read()
        n = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(n):
            tag, _, off, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (off, length)
        head = self.tables["head"][0]
        self.upem = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        hhea = self.tables["hhea"][0]
        self.ascent, self.descent = struct.unpack(">hh", self.data[hhea + 4:hhea + 8])
        self.n_hmetrics = struct.unpack(">H", self.data[hhea + 34:hhea + 36])[0]
        self.cmap = self._cmap()

    def _cmap(self):
        base = self.tables["cmap"][0]
        n = struct.unpack(">H", self.data[base + 2:base + 4])[0]
        for i in range(n):
            plat, enc, off = struct.unpack(">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            if plat == 3 and enc == 1:
                sub = base + off
                if struct.unpack(">H", self.data[sub:sub + 2])[0] == 4:
                    return self._format4(sub)
        raise ValueError("no Unicode BMP cmap")

    def _format4(self, sub):
        d = self.data
        segs = struct.unpack(">H", d[sub + 6:sub + 8])[0] // 2
        ends = struct.unpack(">%dH" % segs, d[sub + 14:sub + 14 + 2 * segs])
        p = sub + 16 + 2 * segs
        starts = struct.unpack(">%dH" % segs, d[p:p + 2 * segs])
        deltas = struct.unpack(">%dh" % segs, d[p + 2 * segs:p + 4 * segs])
        ro_at = p + 4 * segs
        ros = struct.unpack(">%dH" % segs, d[ro_at:ro_at + 2 * segs])
        table = {}
        for i in range(segs):
            for c in range(starts[i], ends[i] + 1):
                if c == 0xFFFF:
                    continue
                if ros[i] == 0:
                    g = (c + deltas[i]) & 0xFFFF
                else:
                    a = ro_at + 2 * i + ros[i] + 2 * (c - starts[i])
                    g = struct.unpack(">H", d[a:a + 2])[0]
                    g = (g + deltas[i]) & 0xFFFF if g else 0
                if g:
                    table[c] = g
        return table

    def advance(self, ch):
        g = self.cmap.get(ord(ch), 0)
        hmtx = self.tables["hmtx"][0]
        i = min(g, self.n_hmetrics - 1)
        return struct.unpack(">H", self.data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] / self.upem


def write_bmfont(out_fnt, face_name, ttf_path, family, weight, size, chars, style):
    """A bitmap font: each character rendered by rsvg-convert in a cell of its own, advances from the TTF.
    style(uid) -> (defs, fill, stroke, stroke_width)."""
    tt = TrueType(ttf_path)
    pad = int(style.get("pad", 6))
    ascent = tt.ascent / tt.upem * size
    descent = -tt.descent / tt.upem * size
    line_h = int(round(ascent + descent))
    base = int(round(ascent))
    cell_h = line_h + 2 * pad
    defs = style.get("defs", "")
    pics = []
    for ch in chars:
        adv = tt.advance(ch) * size
        w = int(round(adv)) + 2 * pad
        body = "" if ch == " " else text(w / 2, pad + base, ch, size, style["fill"], style.get("stroke"),
                                         style.get("stroke_w", 0), family, weight)
        pics.append(Pic("U%04X" % ord(ch), w, cell_h, body))
    width, height, spots = pack(pics, 1024)
    page = os.path.splitext(os.path.basename(out_fnt))[0] + ".png"
    lines = ['info face="%s" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
             'padding=%d,%d,%d,%d spacing=%d,%d' % (face_name, size, pad, pad, pad, pad, PAD, PAD),
             "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (line_h, base, width, height),
             'page id=0 file="%s"' % page,
             "chars count=%d" % len(chars)]
    for ch, p in zip(chars, pics):
        x, y = spots[p.name]
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15"
                     % (ord(ch), x, y, p.w, p.h, -pad, -pad, p.w - 2 * pad))
    write_text(out_fnt, "\n".join(lines) + "\n")
    render(svg_doc(width, height, [placed(p, *spots[p.name]) for p in pics], defs),
           os.path.join(os.path.dirname(out_fnt), page))
