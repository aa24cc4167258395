#!/usr/bin/env python3
"""Draws the armoury's icons from the models: each rifle of the table as a side view of the
player's rifle (content/prefabs/Player.json) in its skin, and each badge as a front view of its
model on the rifle's badge holder. Writes content/textures/rifles/rifle<id>.png and
content/textures/badges/badge<id>.png.

Every box, cylinder and sphere of a model is turned and scaled as the scene does it, its outline
projected and filled with its material's colour (the skin's pattern on the skinned parts), lit
from above. Pure standard library, deterministic output; run it after changing the rifle or
badge tables of scripts/make_game_scene.py, the skins or the models.

    python3 scripts/make_armoury_icons.py [OUT_DIR]
"""
import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_game_scene as scene  # noqa: E402  the rifle and badge tables

CONTENT = scene.CONTENT
SUPERSAMPLE = 3
RIFLE_SIZE = (440, 168)   # twice the row icon's canvas size
BADGE_SIZE = (168, 168)
MARGIN = 0.06             # of the picture's width, around the model
SKINNED = {"receiver", "stock", "handguard"}  # the parts StoreModel paints with the skin
OUTLINE = (0.05, 0.04, 0.03)


def png(path, w, h, rgba):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        raw.extend(rgba[y * w * 4:(y + 1) * w * 4])

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


# --- the scene's transforms: Euler angles apply Z, then X, then Y --------------------------------


def rot_x(p, a):
    c, s = math.cos(a), math.sin(a)
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rot_y(p, a):
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rot_z(p, a):
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


def place(p, tr):
    """A point of an object's local space in its parent's space."""
    sx, sy, sz = tr.get("scale", [1, 1, 1])
    p = (p[0] * sx, p[1] * sy, p[2] * sz)
    rx, ry, rz = [math.radians(v) for v in tr.get("rotation", [0, 0, 0])]
    p = rot_y(rot_x(rot_z(p, rz), rx), ry)
    x, y, z = tr.get("position", [0, 0, 0])
    return (p[0] + x, p[1] + y, p[2] + z)


def primitive_points(mesh):
    if mesh == "Cube":
        return [(x, y, z) for x in (-0.5, 0.5) for y in (-0.5, 0.5) for z in (-0.5, 0.5)]
    ring = [(0.5 * math.cos(2 * math.pi * k / 24), 0.5 * math.sin(2 * math.pi * k / 24)) for k in range(24)]
    if mesh == "Cylinder":  # one across, two long along y
        return [(a, y, b) for a, b in ring for y in (-1.0, 1.0)]
    if mesh in ("Sphere", "Capsule"):
        pts = []
        for i in range(1, 12):
            t = math.pi * i / 12
            pts += [(math.sin(t) * a, 0.5 * math.cos(t), math.sin(t) * b) for a, b in ring]
        return pts + [(0, 0.5, 0), (0, -0.5, 0)]
    raise SystemExit(f"no outline for mesh {mesh}")


def material_of(path):
    with open(os.path.join(CONTENT, path)) as f:
        return json.load(f)["fields"]


def parts(o, chain, out, skin=None):
    """The drawn parts of an active object tree: (id or name, points in the root's space, material)."""
    if o.get("active") is False:
        return out
    chain = chain + [o.get("transform", {})]
    comps = {c["type"]: c.get("fields", {}) for c in o.get("components", [])}
    if "MeshFilter" in comps and "MeshRenderer" in comps:
        material = material_of(comps["MeshRenderer"]["material"])
        key = o.get("id", o["name"])
        if skin is not None and key in SKINNED:
            material = skin
        pts = []
        for p in primitive_points(comps["MeshFilter"]["mesh"]):
            for tr in reversed(chain[1:]):  # the root's own transform is left out
                p = place(p, tr)
            pts.append(p)
        out.append((key, pts, material))
    for c in o.get("children", []):
        parts(c, chain, out, skin)
    return out


# --- drawing --------------------------------------------------------------------------------------


def hull(points):
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def noise(x, y, seed):
    """Smooth value noise in [0, 1]."""
    def h(i, j):
        n = (i * 374761393 + j * 668265263 + seed * 2147483647) & 0xFFFFFFFF
        n = (n ^ (n >> 13)) * 1274126177 & 0xFFFFFFFF
        return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0
    i, j = math.floor(x), math.floor(y)
    fx, fy = x - i, y - j
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = h(i, j) + (h(i + 1, j) - h(i, j)) * fx, h(i, j + 1) + (h(i + 1, j + 1) - h(i, j + 1)) * fx
    return a + (b - a) * fy


def pattern_weight(m, u, v):
    """How much of the pattern colour covers a point (u, v in model units)."""
    kind = m.get("pattern", "None")
    s = m.get("patternScale", 1.0)
    if kind == "Noise":
        return 1.0 if noise(u * s * 0.5, v * s * 0.5, 7) > 0.56 else 0.0
    if kind == "Stripes":
        return 1.0 if math.sin((u + v * 0.6) * s * math.pi) > 0.35 else 0.0
    if kind == "Checker":
        return 1.0 if (math.floor(u * s) + math.floor(v * s)) % 2 else 0.0
    if kind == "Grid":
        return 1.0 if min((u * s) % 1.0, (v * s) % 1.0) < 0.12 else 0.0
    return 0.0


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [None] * (w * h)  # (r, g, b) or None

    def fill(self, poly, colour_at):
        ys = [p[1] for p in poly]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            for k in range(len(poly)):
                (x0, y0), (x1, y1) = poly[k], poly[(k + 1) % len(poly)]
                if (y0 <= cy < y1) or (y1 <= cy < y0):
                    xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(max(0, int(a + 0.5)), min(self.w, int(b + 0.5))):
                    self.px[y * self.w + x] = colour_at(x, y)

    def shrink(self, f):
        """RGBA bytes, f x f pixels to one (coverage becomes alpha)."""
        w, h = self.w // f, self.h // f
        out = bytearray(w * h * 4)
        for y in range(h):
            for x in range(w):
                r = g = b = n = 0
                for j in range(f):
                    row = (y * f + j) * self.w + x * f
                    for i in range(f):
                        c = self.px[row + i]
                        if c is not None:
                            r, g, b, n = r + c[0], g + c[1], b + c[2], n + 1
                k = ((h - 1 - y) * w + x) * 4  # rows of the canvas run bottom up
                if n:
                    out[k:k + 4] = bytes((int(255 * r / n), int(255 * g / n), int(255 * b / n), 255 * n // (f * f)))
        return w, h, out


def draw(model_parts, size, project):
    """Fills every part's outline, in model order, fitted into the picture."""
    w, h = size[0] * SUPERSAMPLE, size[1] * SUPERSAMPLE
    flat = [[project(p) for p in pts] for _, pts, _ in model_parts]
    us = [p[0] for f in flat for p in f]
    vs = [p[1] for f in flat for p in f]
    m = MARGIN * w
    scale = min((w - 2 * m) / (max(us) - min(us)), (h - 2 * m) / (max(vs) - min(vs)))
    ou = (w - scale * (max(us) + min(us))) / 2
    ov = (h - scale * (max(vs) + min(vs))) / 2
    canvas = Canvas(w, h)
    for (key, _, material), pts in zip(model_parts, flat):
        poly = hull([(ou + scale * u, ov + scale * v) for u, v in pts])
        top, bottom = max(p[1] for p in poly), min(p[1] for p in poly)
        base = material.get("color", [1, 1, 1])[:3]
        over = material.get("patternColor", [0, 0, 0, 0])
        glow = material.get("emission", [0, 0, 0])
        edge = 1.5 * SUPERSAMPLE

        def colour_at(x, y, poly=poly, top=top, bottom=bottom, base=base, over=over, glow=glow, material=material):
            t = (y - bottom) / max(1e-6, top - bottom)
            c = list(base)
            wgt = pattern_weight(material, (x - ou) / scale, (y - ov) / scale) * (over[3] if len(over) > 3 else 1)
            c = [c[i] + (over[i] - c[i]) * wgt for i in range(3)]
            light = 0.72 + 0.45 * t  # lit from above
            c = [min(1.0, c[i] * light + glow[i]) for i in range(3)]
            if y - bottom < edge or top - y < edge:
                c = [c[i] * 0.45 + OUTLINE[i] * 0.55 for i in range(3)]
            return tuple(c)
        canvas.fill(poly, colour_at)
    return canvas.shrink(SUPERSAMPLE)


def rifle_icons(out):
    rifle = scene.player_rifle()
    os.makedirs(os.path.join(out, "rifles"), exist_ok=True)
    for i, (name, *_, skin) in enumerate(scene.RIFLES):
        model = parts(rifle, [], [], material_of(f"materials/skins/{skin}.json"))
        w, h, rgba = draw(model, RIFLE_SIZE, lambda p: (p[2], p[1]))  # side view, muzzle to the right
        png(os.path.join(out, "rifles", f"rifle{i}.png"), w, h, rgba)


def badge_icons(out):
    rifle = scene.player_rifle()
    holder = next(c for c in rifle["children"] if c.get("id") == "badgeHolder")
    badges = [c for c in holder["children"] if c.get("id", "").startswith("badge")]
    if len(badges) < len(scene.BADGES):
        raise SystemExit(f"the badge holder has {len(badges)} models for {len(scene.BADGES)} badges")
    os.makedirs(os.path.join(out, "badges"), exist_ok=True)
    for i in range(len(scene.BADGES)):
        model = dict(badges[i], active=True)
        # front view of the rifle's left side: nearer parts (smaller x) drawn last
        drawn = sorted(parts(model, [], []), key=lambda p: -sum(q[0] for q in p[1]) / len(p[1]))
        w, h, rgba = draw(drawn, BADGE_SIZE, lambda p: (-p[2], p[1]))
        png(os.path.join(out, "badges", f"badge{i}.png"), w, h, rgba)


def main(argv):
    out = argv[0] if argv else os.path.join(CONTENT, "textures")
    rifle_icons(out)
    badge_icons(out)
    print(f"wrote {len(scene.RIFLES)} rifle and {len(scene.BADGES)} badge icons under {out}")


if __name__ == "__main__":
    main(sys.argv[1:])
