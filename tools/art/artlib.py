"""Shared drawing and checking helpers of the art generators (tools/art/gen_*.py).

Path data is built as absolute SVG commands (M, L, C, Q, Z) with numbers rounded to two
decimals; symbols are plain dicts in the layout of assets/art/FORMAT.md; `dump` writes a
symbol list one symbol (and one keyframe) per line, so diffs of generated art stay
readable; `check_library` validates a whole art folder before anything is written.
"""

import json
import math
import os
import sys

# Where the generators write: the art folder and the list of animation loops.
_ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(_ROOT, "assets", "art")
LOOPS = os.path.join(_ROOT, "assets", "loops.json")

INK = "#2b1b12"
OUTLINE = 4.5
WHITE = "#ffffff"


# ---------------------------------------------------------------- numbers, colours

def num(v):
    r = round(v, 2)
    if r == int(r):
        return str(int(r))
    return ("%.2f" % r).rstrip("0")


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    ca, cb = hex_rgb(a), hex_rgb(b)
    return rgb_hex([x + (y - x) * t for x, y in zip(ca, cb)])


# ---------------------------------------------------------------- path building

class D:
    """Absolute SVG path data; `tf` maps every point (for pivots and poses)."""

    def __init__(self, tf=None):
        self.parts = []
        self.tf = tf or (lambda x, y: (x, y))

    def _pts(self, *xy):
        out = []
        for i in range(0, len(xy), 2):
            x, y = self.tf(xy[i], xy[i + 1])
            out += [num(x), num(y)]
        return " ".join(out)

    def M(self, x, y):
        self.parts.append("M " + self._pts(x, y))
        return self

    def L(self, x, y):
        self.parts.append("L " + self._pts(x, y))
        return self

    def C(self, x1, y1, x2, y2, x, y):
        self.parts.append("C " + self._pts(x1, y1, x2, y2, x, y))
        return self

    def Q(self, x1, y1, x, y):
        self.parts.append("Q " + self._pts(x1, y1, x, y))
        return self

    def Z(self):
        self.parts.append("Z")
        return self

    def __str__(self):
        return " ".join(self.parts)


def offset(ox, oy):
    return lambda x, y: (x - ox, y - oy)


def ellipse(cx, cy, rx, ry, tf=None):
    k = 0.5523
    d = D(tf)
    d.M(cx + rx, cy)
    d.C(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry)
    d.C(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy)
    d.C(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry)
    d.C(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy)
    return str(d.Z())


def circle(cx, cy, r, tf=None):
    return ellipse(cx, cy, r, r, tf)


def poly(pts, closed=True, tf=None):
    d = D(tf)
    d.M(*pts[0])
    for p in pts[1:]:
        d.L(*p)
    if closed:
        d.Z()
    return str(d)


def smooth(pts, closed=True, tf=None):
    """Catmull-Rom spline through the points, as cubic Beziers."""
    n = len(pts)
    d = D(tf)
    d.M(*pts[0])
    last = n if closed else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i % n]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.C(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if closed:
        d.Z()
    return str(d)


def rect(x, y, w, h):
    return poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])


def lin(x1, y1, x2, y2, *stops):
    """A linear gradient paint; stops are (offset, colour) pairs."""
    return {"linear": [x1, y1, x2, y2], "stops": [[o, c] for o, c in stops]}


def rad(cx, cy, r, *stops):
    return {"radial": [cx, cy, r], "stops": [[o, c] for o, c in stops]}


def rrect(x, y, w, h, r, tf=None):
    d = D(tf)
    d.M(x + r, y).L(x + w - r, y).Q(x + w, y, x + w, y + r).L(x + w, y + h - r)
    d.Q(x + w, y + h, x + w - r, y + h).L(x + r, y + h).Q(x, y + h, x, y + h - r)
    d.L(x, y + r).Q(x, y, x + r, y).Z()
    return str(d)


def star_pts(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ellipse_pts(cx, cy, rx, ry, n=40):
    return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]


def clip_below(pts, a, b):
    """Keeps the part of a convex polygon on or below the line a->b (y grows down)."""
    def side(q):
        return (b[0] - a[0]) * (q[1] - a[1]) - (b[1] - a[1]) * (q[0] - a[0])

    out = []
    n = len(pts)
    for i in range(n):
        p, q = pts[i], pts[(i + 1) % n]
        sp, sq = side(p), side(q)
        if sp >= 0:
            out.append(p)
        if (sp >= 0) != (sq >= 0):
            t = sp / (sp - sq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def clip_convex(pts, window):
    """Intersection of a polygon with a convex window given clockwise on screen."""
    out = pts
    n = len(window)
    for i in range(n):
        if not out:
            break
        out = clip_below(out, window[i], window[(i + 1) % n])
    return out


def rotate(p, deg, about=(0, 0)):
    a = math.radians(deg)
    x, y = p[0] - about[0], p[1] - about[1]
    return (about[0] + x * math.cos(a) - y * math.sin(a), about[1] + x * math.sin(a) + y * math.cos(a))


def ribbon(center, widths):
    """A closed outline around a centre line with a width per point."""
    left, right = [], []
    n = len(center)
    for i, (p, w) in enumerate(zip(center, widths)):
        q0 = center[max(i - 1, 0)]
        q1 = center[min(i + 1, n - 1)]
        dx, dy = q1[0] - q0[0], q1[1] - q0[1]
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln, dx / ln
        left.append((p[0] + nx * w / 2, p[1] + ny * w / 2))
        right.append((p[0] - nx * w / 2, p[1] - ny * w / 2))
    return left + right[::-1]


# ---------------------------------------------------------------- symbols

def path(d, fill=None, stroke=None, width=None):
    p = {"d": d}
    if fill is not None:
        p["fill"] = fill
    if stroke is not None:
        p["stroke"] = stroke
        p["width"] = OUTLINE if width is None else width
    return p


def inked(d, fill, width=OUTLINE):
    return path(d, fill, INK, width)


def line(d, width=4, color=INK):
    return path(d, None, color, width)


def shape(sid, paths):
    return {"id": sid, "type": "shape", "paths": paths}


def key(frame, symbol=None, name=None, duration=None, tween=False, ease="", **tf):
    k = {"frame": frame}
    if duration is not None:
        k["duration"] = duration
    if symbol:
        k["symbol"] = symbol
        if name:
            k["name"] = name
    for f in ("x", "y", "sx", "sy", "rot", "alpha"):
        if f in tf:
            default = 1 if f in ("sx", "sy", "alpha") else 0
            v = round(tf[f], 3)
            if v != default:
                k[f] = v
    if "color" in tf and tf["color"] is not None:
        k["color"] = [round(c, 3) for c in tf["color"]]
    if tween and symbol:
        k["tween"] = True
        if ease:
            k["ease"] = ease
    return k


def clip(cid, frames, layers, labels=None, stops=None, kind="clip"):
    c = {"id": cid, "type": kind}
    if kind == "clip":
        c["frames"] = frames
        if labels:
            c["labels"] = labels
        if stops:
            c["stops"] = sorted(set(stops))
    c["layers"] = [{"name": n, "keys": ks} for n, ks in layers]
    return c


def text(tid, s, size, color, outline=INK, outline_width=8, width=100, height=100, align="center"):
    return {"id": tid, "type": "text", "text": s, "font": "Comic Neue", "size": size, "bold": True,
            "color": color, "outline": outline, "outlineWidth": outline_width, "align": align,
            "width": width, "height": height, "multiline": False, "editable": False, "maxChars": 0}


class Segments:
    """Lays labelled segments end to end on a timeline and records how each ends."""

    def __init__(self, first=1):
        self.next = first
        self.labels = {}
        self.ends = {}

    def add(self, label, length, mode):
        start = self.next
        self.labels[label] = start
        self.ends[label] = [start, start + length - 1, mode]
        self.next = start + length
        return start

    @property
    def total(self):
        return self.next - 1

    def holds(self):
        return [e for s, e, m in self.ends.values() if m == "hold"]


def tf_path(d, tf):
    """Re-maps the points of a path string through tf."""
    toks = d.replace(",", " ").split()
    i, op, res = 0, None, []
    while i < len(toks):
        t = toks[i]
        if t in COUNTS:
            op = t
            res.append(t)
            i += 1
            continue
        n = COUNTS[op]
        vals = [float(v) for v in toks[i:i + n]]
        for j in range(0, n, 2):
            x, y = tf(vals[j], vals[j + 1])
            res += [num(x), num(y)]
        i += n
    return " ".join(res)


# ---------------------------------------------------------------- checks

COUNTS = {"M": 2, "L": 2, "C": 6, "Q": 4, "Z": 0}


def check_path(d, where, errors):
    toks = d.replace(",", " ").split()
    if not toks or toks[0] != "M":
        errors.append("%s: a path must start with M" % where)
        return
    i = 0
    while i < len(toks):
        op = toks[i]
        if op not in COUNTS:
            errors.append("%s: unexpected token %r" % (where, op))
            return
        n = COUNTS[op]
        vals = toks[i + 1:i + 1 + n]
        if len(vals) != n:
            errors.append("%s: %s needs %d numbers" % (where, op, n))
            return
        try:
            [float(x) for x in vals]
        except ValueError:
            errors.append("%s: bad number in %s" % (where, vals))
            return
        i += 1 + n


def check_library(docs, loops):
    errors = []
    ids = {}
    for fname, doc in docs.items():
        for s in doc.get("symbols", []):
            sid = s.get("id")
            if sid in ids:
                errors.append("%s: id %s also in %s" % (fname, sid, ids[sid]))
            ids[sid] = fname
    by_id = {s["id"]: s for doc in docs.values() for s in doc.get("symbols", [])}
    for sid, s in by_id.items():
        if s["type"] == "shape":
            for k, p in enumerate(s["paths"]):
                check_path(p["d"], "%s.paths[%d]" % (sid, k), errors)
        if s["type"] not in ("clip", "sprite"):
            continue
        frames = s.get("frames", 1)
        for label, f in s.get("labels", {}).items():
            if not 1 <= f <= frames:
                errors.append("%s: label %s at %d outside 1..%d" % (sid, label, f, frames))
        for f in s.get("stops", []):
            if not 1 <= f <= frames:
                errors.append("%s: stop %d outside 1..%d" % (sid, f, frames))
        for layer in s["layers"]:
            prev_end = 0
            for k in layer["keys"]:
                where = "%s.%s@%d" % (sid, layer["name"], k["frame"])
                if k["frame"] < prev_end:
                    errors.append("%s: overlaps the previous key's duration" % where)
                if k["frame"] < 1 or k["frame"] > frames:
                    errors.append("%s: frame outside 1..%d" % (where, frames))
                end = k["frame"] + k.get("duration", 1)
                if end - 1 > frames:
                    errors.append("%s: runs past the last frame" % where)
                prev_end = k["frame"] + 1 if "duration" not in k else end
                if "symbol" in k and k["symbol"] not in by_id:
                    errors.append("%s: unknown symbol %s" % (where, k["symbol"]))
                if k.get("symbol") == sid:
                    errors.append("%s: places itself" % where)
            frames_seen = [k["frame"] for k in layer["keys"]]
            if frames_seen != sorted(set(frames_seen)):
                errors.append("%s.%s: keys not in ascending frame order" % (sid, layer["name"]))
    for cls, segs in loops.items():
        if cls == "symbols":
            continue
        s = by_id.get(cls)
        if not s:
            errors.append("loops: unknown class %s" % cls)
            continue
        for label, (a, b, mode) in segs.items():
            if s.get("labels", {}).get(label) != a:
                errors.append("loops: %s.%s does not start at its label" % (cls, label))
            if not a <= b <= s["frames"]:
                errors.append("loops: %s.%s ends outside the clip" % (cls, label))
            if mode not in ("loop", "hold"):
                errors.append("loops: %s.%s mode %s" % (cls, label, mode))
    return errors


# ---------------------------------------------------------------- output

def dump(symbols):
    lines = []
    for s in symbols:
        if s["type"] in ("clip", "sprite"):
            head = {k: v for k, v in s.items() if k != "layers"}
            body = json.dumps(head, separators=(", ", ": "))[:-1]
            layer_txt = []
            for layer in s["layers"]:
                keys = ",\n      ".join(json.dumps(k, separators=(", ", ": ")) for k in layer["keys"])
                layer_txt.append('    {"name": %s, "keys": [\n      %s]}' % (json.dumps(layer["name"]), keys))
            lines.append("  " + body + ', "layers": [\n' + ",\n".join(layer_txt) + "]}")
        else:
            lines.append("  " + json.dumps(s, separators=(", ", ": ")))
    return '{"symbols": [\n' + ",\n".join(lines) + "\n]}\n"


def library_with(art_dir, outputs):
    """The art folder's documents with OUTPUTS (file name -> symbols) standing in for
    their files, and the JSON text each output file will get."""
    docs = {}
    for fname in sorted(os.listdir(art_dir)):
        if fname.endswith(".json") and fname not in outputs:
            with open(os.path.join(art_dir, fname)) as f:
                docs[fname] = json.load(f)
    texts = {name: dump(syms) for name, syms in outputs.items()}
    for name, txt in texts.items():
        docs[name] = json.loads(txt)
    return docs, texts


def write_texts(art_dir, texts):
    for name, txt in texts.items():
        with open(os.path.join(art_dir, name), "w") as f:
            f.write(txt)


def generate(tool, art_dir, loops_path, outputs, extra_check=None):
    """Checks the art folder with OUTPUTS (file name -> symbols) in place, and
    EXTRA_CHECK(symbols by id) on top, then writes them; returns the exit status."""
    docs, texts = library_with(art_dir, outputs)
    with open(loops_path) as f:
        loops = json.load(f)
    errors = check_library(docs, loops)
    if not errors and extra_check:
        errors = extra_check({s["id"]: s for doc in docs.values() for s in doc.get("symbols", [])})
    if errors:
        for e in errors:
            print("%s: %s" % (tool, e), file=sys.stderr)
        return 1
    write_texts(art_dir, texts)
    count = sum(len(s) for s in outputs.values())
    print("%s: wrote %d symbols in %s" % (tool, count, ", ".join(sorted(outputs))))
    return 0
