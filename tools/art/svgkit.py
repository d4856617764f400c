"""Small SVG writer for the game's art: a shared palette and outlined cartoon shapes.

Output stays inside what nanosvg (SDL_image) draws: paths, rects, circles, ellipses,
polygons, lines, groups with transforms, userSpaceOnUse gradients. No text, use,
clipPath or filter.
"""
import math
import os

# Shared palette: every sprite picks its colours from here so the set reads as one.
P = {
    "ink": "#2b2233",          # outline of everything
    "white": "#ffffff",
    "shine": "#fffdf5",
    "skin": "#f6c9a0", "skinS": "#dfa47c", "blush": "#f28b8b",
    "tan": "#d9a174", "tanS": "#b9805a",
    "steel": "#bcc7d3", "steelL": "#e8eef4", "steelS": "#8592a3", "steelD": "#5f6b7c",
    "red": "#e04b4b", "redS": "#a8323a", "redL": "#f47a6e",
    "gold": "#f6c443", "goldS": "#c98f22", "goldL": "#ffe68a",
    "wood": "#b07543", "woodS": "#7e5030", "woodL": "#d29a5f",
    "stone": "#8e8a96", "stoneS": "#676370", "stoneL": "#b6b3bd",
    "rock": "#94806f", "rockS": "#6a5a4e", "rockL": "#b8a493", "rockD": "#4d4038",
    "cave": "#2a1f2b", "caveS": "#3d2e38",
    "grass": "#6cc24a", "grassS": "#4a9a35", "grassL": "#a0e070",
    "dirt": "#a86e41", "dirtS": "#7f4f2d", "dirtL": "#c68a57",
    "skyTop": "#4fb0ee", "skyBottom": "#c6ecff",
    "hill": "#8fd46a", "hillS": "#6fb652", "hillFar": "#b4e3a6", "hillFarS": "#98d08d",
    "leaf": "#57b94a", "leafS": "#3f9238", "leafL": "#86d96b",
    "cloud": "#ffffff", "cloudS": "#dcefff",
    "cream": "#fff3d9", "creamS": "#f0dcb4", "paper": "#fbe7c0",
    "brown": "#8a5a3b", "brownS": "#5e3b25", "brownL": "#b47c52",
    "orange": "#ffac33", "orangeS": "#e0801c", "orangeL": "#ffd27a",
    "green": "#5cc85a", "greenS": "#3b9a3e", "greenL": "#9be88c",
    "blue": "#4fb3f0", "blueS": "#2f7fc0", "blueL": "#9ad8ff",
    "purple": "#9a6ee8", "purpleS": "#6d46b8", "purpleL": "#c9aefc",
    "cyan": "#5fe3f0", "cyanS": "#2fa8c0", "cyanL": "#c8fbff",
    "copper": "#db8446", "copperS": "#a85a2a", "copperL": "#f7b27d",
    "iron": "#9aa3ad", "ironS": "#6e7782", "ironL": "#cbd2d9",
    "silver": "#d8e0e8", "silverS": "#a3adb9", "silverL": "#ffffff",
    "emerald": "#35c978", "emeraldS": "#1f8f52", "emeraldL": "#9af2c0",
    "ruby": "#e83c52", "rubyS": "#a81f36", "rubyL": "#ff9aa8",
    "sapphire": "#3b78e6", "sapphireS": "#2450a8", "sapphireL": "#9cc0ff",
    "diamond": "#c4f3ff", "diamondS": "#84cde6", "diamondL": "#ffffff",
    "dragon": "#c8323c", "dragonS": "#7e1c2a", "dragonL": "#ff7a4a",
    "fire": "#ff9a2e", "fireL": "#ffe066",
    "night": "#2e3560",
}

OUT = P["ink"]


def f(v):
    """Number as short text."""
    if abs(v - round(v)) < 1e-6:
        return str(int(round(v)))
    return ("%.5f" % v).rstrip("0").rstrip(".") if abs(v) < 1 else ("%.2f" % v).rstrip("0").rstrip(".")


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def style(fill=None, stroke=None, sw=None, opacity=None, extra=""):
    s = []
    s.append('fill="%s"' % (fill if fill else "none"))
    if stroke:
        s.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw if sw is not None else 4)))
    if opacity is not None:
        s.append('opacity="%s"' % f(opacity))
    if extra:
        s.append(extra)
    return " ".join(s)


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.items = []
        self.stack = []

    # containers -------------------------------------------------------------
    def add(self, text):
        self.items.append(text)
        return self

    def open(self, transform=None, opacity=None):
        attrs = ""
        if transform:
            attrs += ' transform="%s"' % transform
        if opacity is not None:
            attrs += ' opacity="%s"' % f(opacity)
        self.items.append("<g%s>" % attrs)
        self.stack.append("g")
        return self

    def close(self):
        self.stack.pop()
        self.items.append("</g>")
        return self

    # gradients (always userSpaceOnUse: nanosvg draws bounding-box numbers flat) ----
    def linear(self, gid, x1, y1, x2, y2, stops):
        s = ['<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">' % (gid, f(x1), f(y1), f(x2), f(y2))]
        for off, col, *op in stops:
            o = (' stop-opacity="%s"' % f(op[0])) if op else ""
            s.append('<stop offset="%s%%" stop-color="%s"%s/>' % (f(off * 100), col, o))
        s.append("</linearGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def radial(self, gid, cx, cy, r, stops):
        s = ['<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">' % (gid, f(cx), f(cy), f(r), f(cx), f(cy))]
        for off, col, *op in stops:
            o = (' stop-opacity="%s"' % f(op[0])) if op else ""
            s.append('<stop offset="%s%%" stop-color="%s"%s/>' % (f(off * 100), col, o))
        s.append("</radialGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    # shapes -------------------------------------------------------------------
    def path(self, d, fill=None, stroke=OUT, sw=4, opacity=None, extra=""):
        return self.add('<path d="%s" %s/>' % (d, style(fill, stroke, sw, opacity, extra)))

    def poly(self, points, fill=None, stroke=OUT, sw=4, opacity=None):
        return self.add('<polygon points="%s" %s/>' % (pts(points), style(fill, stroke, sw, opacity)))

    def polyline(self, points, stroke=OUT, sw=4, opacity=None):
        return self.add('<polyline points="%s" %s/>' % (pts(points), style(None, stroke, sw, opacity)))

    def circle(self, cx, cy, r, fill=None, stroke=OUT, sw=4, opacity=None):
        return self.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), style(fill, stroke, sw, opacity)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=OUT, sw=4, opacity=None, rot=0):
        t = (' transform="rotate(%s %s %s)"' % (f(rot), f(cx), f(cy))) if rot else ""
        return self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s %s/>' % (f(cx), f(cy), f(rx), f(ry), t, style(fill, stroke, sw, opacity)))

    def rect(self, x, y, w, h, rx=0, fill=None, stroke=OUT, sw=4, opacity=None, rot=0):
        t = (' transform="rotate(%s %s %s)"' % (f(rot), f(x + w / 2), f(y + h / 2))) if rot else ""
        return self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s"%s %s/>' % (f(x), f(y), f(w), f(h), f(rx), t, style(fill, stroke, sw, opacity)))

    def line(self, x1, y1, x2, y2, stroke=OUT, sw=4, opacity=None):
        return self.add('<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>' % (f(x1), f(y1), f(x2), f(y2), style(None, stroke, sw, opacity)))

    def capsule(self, x1, y1, x2, y2, width, fill, outline=OUT, ow=4):
        """Outlined stick with round ends: a wide ink stroke under a narrower colour stroke."""
        if outline:
            self.line(x1, y1, x2, y2, outline, width + 2 * ow)
        self.line(x1, y1, x2, y2, fill, width)
        return self

    def text(self):
        body = "".join(self.items)
        defs = ("<defs>%s</defs>" % "".join(self.defs)) if self.defs else ""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">%s%s</svg>\n'
                % (f(self.w), f(self.h), f(self.w), f(self.h), defs, body))

    def save(self, path, pivot=None, border=None, raster=None):
        """Writes the SVG; a pivot (0..1, y up from the bottom), a 9-slice border in pixels
        (left, bottom, right, top) or a raster scale (smooth drawings such as gradients are
        rasterised smaller and drawn scaled up, which keeps start-up quick) also goes to the
        "<name>.sprite.json" sidecar the engine reads."""
        assert not self.stack, "unclosed group in " + path
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(self.text())
        side = path[:-4] + ".sprite.json"
        if pivot is None and border is None and raster is None:
            if os.path.exists(side):
                os.remove(side)
            return
        meta = []
        if pivot is not None:
            meta.append('"pivot": [%s, %s]' % (f(round(pivot[0], 5)), f(round(pivot[1], 5))))
        meta.append('"pixelsPerUnit": 100')
        if border is not None:
            meta.append('"border": [%s]' % ", ".join(f(b) for b in border))
        if raster is not None:
            meta.append('"svgScale": %s' % f(raster))
        with open(side, "w", encoding="utf-8") as fh:
            fh.write("{%s}\n" % ", ".join(meta))


# geometry helpers ---------------------------------------------------------------

def rot(px, py, cx, cy, deg):
    """Point rotated clockwise on screen (SVG y-down) by deg around (cx, cy)."""
    a = math.radians(deg)
    dx, dy = px - cx, py - cy
    return cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)


def blob(cx, cy, rx, ry, n, jitter, seed, phase=0.0):
    """A closed wobbly outline (rocks, bushes) as smooth path text."""
    import random
    rnd = random.Random(seed)
    ptsl = []
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        k = 1 + rnd.uniform(-jitter, jitter)
        ptsl.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return smooth_closed(ptsl)


def smooth_closed(points, t=0.5):
    """Catmull-Rom through the points, as cubic Bezier path text."""
    n = len(points)
    d = "M%s,%s" % (f(points[0][0]), f(points[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = points[(i - 1) % n], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * t / 3, p1[1] + (p2[1] - p0[1]) * t / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * t / 3, p2[1] - (p3[1] - p1[1]) * t / 3)
        d += "C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + "Z"


def star(cx, cy, r_out, r_in, n, phase=-90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(phase + 180.0 * i / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))
