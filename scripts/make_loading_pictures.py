#!/usr/bin/env python3
"""Draws the loading screen's and menu's mission pictures (content/textures/loading/mission0..8.png)
and the menu's soft shade (content/textures/ui/shade_left.png).

Each picture is the desert town late in the afternoon, as the game draws it: the sky, fog, sun,
sand, stucco, cover and uniform colours are read from the game's own content (the Game scene's
atmosphere and the materials), so the pictures match the play. Over the town lies a faint scope
ring, and each mission adds its feature: a patrol, the alarm's beacon, zombies, a UFO, the clock,
the market's gunmen. The pictures are drawn at a phone's resolution (2400 x 1080, 20:9) and the
screens cover-fit them, so the ring stays round at any aspect; what matters sits in the middle
4:3. Pure standard library: the PNG is written by hand with zlib. Deterministic output.

    python3 scripts/make_loading_pictures.py [OUT_DIR]
"""
import json
import math
import os
import random
import struct
import sys
import zlib

W, H = 2400, 1080
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")


# ---- the game's palette ----------------------------------------------------------------------
def material(name):
    with open(os.path.join(CONTENT, "materials", name + ".json")) as f:
        return to_rgb(json.load(f)["fields"]["color"])


def to_rgb(c):
    return tuple(max(0, min(255, int(round(v * 255)))) for v in c[:3])


def atmosphere():
    """The Game scene's sky, fog and sun colours."""
    with open(os.path.join(CONTENT, "scenes", "Game.json")) as f:
        scene = json.load(f)
    found = {}
    for o in scene["objects"]:
        for c in o.get("components", []):
            if c["type"] == "SceneAtmosphere":
                found.update(c["fields"])
            if c["type"] == "Light" and o.get("name") == "Sun":
                found["sunColor"] = c["fields"]["color"]
    return {k: to_rgb(found[k]) for k in ("skyZenith", "skyHorizon", "fogColor", "sunColor")}


AIR = atmosphere()
SAND, SAND_DARK = material("Sand"), material("SandDark")
STUCCO = [material("Stucco"), material("StuccoOchre"), material("StuccoRose")]
INSET, TRIM, CONCRETE = material("Inset"), material("Trim"), material("Concrete")
SANDBAG, CRATE, OLIVE, CONTAINER = material("Sandbag"), material("Crate"), material("VehicleOlive"), \
    material("ContainerBlue")
STEEL = material("Steel")
# characters as the game dresses them
SOLDIER, HELMET, SKIN = (92, 102, 56), (71, 82, 43), (204, 158, 122)
ZOMBIE, ZOMBIE_DARK = (118, 138, 104), (84, 100, 76)
GUNMAN, POLICE = (28, 26, 30), (44, 70, 140)
CIVILIANS = [(214, 60, 52), (242, 196, 64), (60, 150, 200), (236, 120, 40)]
SCOPE_DARK = (8, 7, 8)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def scale(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c)


# ---- a picture -------------------------------------------------------------------------------
class Picture:
    def __init__(self):
        self.px = bytearray(W * H * 3)

    def row(self, y, x0, x1, c):
        x0, x1 = max(0, int(x0)), min(W, int(x1))
        if 0 <= y < H and x1 > x0:
            i = (y * W + x0) * 3
            self.px[i:i + (x1 - x0) * 3] = bytes(c) * (x1 - x0)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(H, int(y1))):
            self.row(y, x0, x1, c)

    def blend_row(self, y, x0, x1, c, a):
        x0, x1 = max(0, int(x0)), min(W, int(x1))
        if not (0 <= y < H) or x1 <= x0:
            return
        i, j = (y * W + x0) * 3, (y * W + x1) * 3
        seg = self.px[i:j]
        out = bytearray(len(seg))
        for k in range(0, len(seg), 3):
            for ch in range(3):
                out[k + ch] = int(seg[k + ch] + (c[ch] - seg[k + ch]) * a)
        self.px[i:j] = out

    def blend_rect(self, x0, y0, x1, y1, c, a):
        for y in range(max(0, int(y0)), min(H, int(y1))):
            self.blend_row(y, x0, x1, c, a)

    def disc(self, cx, cy, rx, c, ry=None):
        ry = ry or rx
        for y in range(int(cy - ry), int(cy + ry) + 1):
            t = (y - cy) / ry
            if abs(t) <= 1:
                half = rx * math.sqrt(1 - t * t)
                self.row(y, cx - half, cx + half, c)

    def put(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            i = (y * W + x) * 3
            self.px[i:i + 3] = bytes(c)

    def get(self, x, y):
        i = (y * W + x) * 3
        return self.px[i], self.px[i + 1], self.px[i + 2]

    def glow(self, cx, cy, radius, c, strength):
        """A soft round light: strongest at the centre, gone at the radius."""
        for y in range(max(0, int(cy - radius)), min(H, int(cy + radius))):
            dy = y - cy
            half = math.sqrt(max(0.0, radius * radius - dy * dy))
            for x in range(max(0, int(cx - half)), min(W, int(cx + half))):
                d = math.hypot(x - cx, dy) / radius
                a = strength * (1 - d) ** 2
                if a > 0.004:
                    self.put(x, y, mix(self.get(x, y), c, a))

    def save(self, path):
        raw = bytearray()
        stride = W * 3
        for y in range(H):
            raw.append(0)
            raw.extend(self.px[y * stride:(y + 1) * stride])
        write_png(path, W, H, 2, bytes(raw))


def write_png(path, w, h, colour_type, filtered):
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(filtered, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


# ---- the scene's pieces ----------------------------------------------------------------------
HORIZON = int(H * 0.56)


def sky(p, zenith, horizon, sun, sun_at):
    for y in range(HORIZON):
        t = (y / HORIZON) ** 1.6
        p.row(y, 0, W, mix(zenith, horizon, t))
    sx, sy = sun_at
    p.glow(sx, sy, H * 0.55, sun, 0.55)
    p.disc(sx, sy, 34, mix(sun, (255, 255, 255), 0.5))


def desert(p, fog, sun):
    """Sand to the horizon, lit from the sun's side, fading into the fog far off."""
    near = mix(SAND, sun, 0.12)
    for y in range(HORIZON, H):
        t = (y - HORIZON) / (H - HORIZON)
        p.row(y, 0, W, mix(mix(fog, SAND_DARK, 0.35), near, t ** 0.7))


def building(p, x, base, w, h, wall, depth, fog, rnd, sun_right=True):
    """A flat-shaded stucco block: a lit front, a shaded side, a lighter roof edge, dark insets.
    `depth` 0 (near) to 1 (far) fades it into the fog."""
    haze = 0.15 + 0.6 * depth
    front = mix(wall, fog, haze)
    side = mix(scale(wall, 0.72), fog, haze)
    roof = mix(mix(wall, (255, 255, 255), 0.18), fog, haze)
    inset = mix(INSET, fog, haze * 0.9)
    side_w = max(4, int(w * 0.16))
    sx = x - side_w if sun_right else x + w
    p.rect(x, base - h, x + w, base, front)
    p.rect(sx, base - h + side_w * 0.4, sx + side_w, base, side)
    p.rect(x - 2, base - h - max(3, h * 0.04), x + w + 2, base - h, roof)
    win_w, win_h = max(4, int(w * 0.11)), max(5, int(h * 0.14))
    rows = max(1, int((h - win_h * 2.2) / (win_h * 2.2)))
    cols = max(1, int((w - win_w) / (win_w * 2.2)))
    for r in range(rows):
        wy = base - h + win_h * (1.0 + r * 2.2)
        for c in range(cols):
            wx = x + win_w + c * (w - 2 * win_w) / max(1, cols - 1 if cols > 1 else 1) - (win_w / 2 if cols > 1 else 0)
            if cols == 1:
                wx = x + (w - win_w) / 2
            p.rect(wx, wy, wx + win_w, wy + win_h, inset)
    door_w = max(6, int(w * 0.14))
    dx = x + rnd.uniform(0.2, 0.7) * (w - door_w)
    p.rect(dx, base - h * 0.3, dx + door_w, base, inset)


def town(p, fog, rnd):
    """Three rows of houses, the far ones small and hazy."""
    for depth, base, hmin, hmax, wmin, wmax in ((0.85, HORIZON + 6, 30, 70, 60, 130),
                                              (0.5, HORIZON + 40, 70, 150, 120, 240),
                                              (0.2, HORIZON + 110, 130, 250, 220, 380)):
        x = rnd.randint(-120, 0)
        while x < W:
            w = rnd.randint(wmin, wmax)
            h = rnd.randint(hmin, hmax)
            building(p, x, base + rnd.randint(-6, 6), w, h, STUCCO[rnd.randrange(3)], depth, fog, rnd)
            x += w + rnd.randint(w // 6, w // 2)


def cover(p, fog, rnd, count=6):
    """Cover in the street: crates, sandbags, an olive truck, a blue container."""
    for _ in range(count):
        x = rnd.randint(100, W - 300)
        base = rnd.randint(HORIZON + 150, int(H * 0.8))
        kind = rnd.randrange(4)
        haze = 0.15
        if kind == 0:
            s = rnd.randint(40, 70)
            p.rect(x, base - s, x + s, base, mix(CRATE, fog, haze))
            p.rect(x, base - s, x + s, base - s + 6, mix(scale(CRATE, 1.25), fog, haze))
        elif kind == 1:
            for k in range(4):
                p.rect(x + k * 38, base - 26, x + k * 38 + 36, base, mix(SANDBAG, fog, haze))
                p.rect(x + k * 38 + 18, base - 50, x + k * 38 + 54, base - 26, mix(scale(SANDBAG, 0.9), fog, haze))
        elif kind == 2:
            p.rect(x, base - 70, x + 220, base - 16, mix(OLIVE, fog, haze))
            p.rect(x + 150, base - 100, x + 220, base - 70, mix(scale(OLIVE, 0.85), fog, haze))
            for wx in (x + 30, x + 170):
                p.disc(wx, base - 14, 16, (30, 28, 26))
        else:
            p.rect(x, base - 110, x + 260, base, mix(CONTAINER, fog, haze))
            for k in range(8):
                p.rect(x + 10 + k * 32, base - 104, x + 14 + k * 32, base - 6, mix(scale(CONTAINER, 0.75), fog, haze))


def figure(p, x, base, size, body, head=SKIN, cap=None, hunched=False, arms_out=False):
    """A person as the game builds one: legs, torso, a clear separate head, maybe a helmet."""
    s = size
    lean = s * 0.18 if hunched else 0
    p.rect(x - s * 0.16, base - s * 0.48, x - s * 0.02, base, scale(body, 0.8))
    p.rect(x + s * 0.02, base - s * 0.48, x + s * 0.16, base, scale(body, 0.8))
    p.rect(x - s * 0.2 + lean, base - s * 0.86, x + s * 0.2 + lean, base - s * 0.46, body)
    if arms_out:
        p.rect(x + s * 0.2 + lean, base - s * 0.8, x + s * 0.5 + lean, base - s * 0.72, body)
    hx, hy = x + lean * 1.4, base - s * 0.97
    p.disc(hx, hy, s * 0.12, head)
    if cap:
        p.disc(hx, hy - s * 0.05, s * 0.14, cap, ry=s * 0.08)


def nest(p):
    """The sniper's sandbags along the bottom edge."""
    top = int(H * 0.9)
    for k in range(-1, W // 150 + 2):
        x = k * 150 + (k % 2) * 40
        y = top + (k % 3) * 8
        p.rect(x, y, x + 160, H, SANDBAG)
        p.rect(x + 4, y, x + 156, y + 10, scale(SANDBAG, 1.18))
        p.rect(x + 150, y + 6, x + 160, H, scale(SANDBAG, 0.7))


def scope(p):
    """A faint ring round the middle and a soft dark outside it."""
    cx, cy, r = W / 2, H / 2, H * 0.46
    for y in range(H):
        dy = y - cy
        inside = math.sqrt(max(0.0, r * r - dy * dy)) if abs(dy) < r else 0.0
        spans = [(0, cx - inside), (cx + inside, W)] if inside > 0 else [(0, W)]
        for x0, x1 in spans:
            for x in range(max(0, int(x0)), min(W, int(x1))):
                d = math.hypot(x - cx, dy) - r
                a = min(0.62, 0.2 + d / (W * 0.5) * 1.1)
                p.put(x, y, mix(p.get(x, y), SCOPE_DARK, a))
        # the ring itself, a thin dark line
        if inside > 0:
            for x in (int(cx - inside), int(cx + inside)):
                for k in range(-2, 3):
                    if 0 <= x + k < W:
                        p.put(x + k, y, mix(p.get(x + k, y), SCOPE_DARK, 0.5))
    for x in range(int(cx - r), int(cx + r) + 1):
        dx = x - cx
        h = math.sqrt(max(0.0, r * r - dx * dx))
        for y in (int(cy - h), int(cy + h)):
            for k in range(-2, 3):
                if 0 <= y + k < H and 0 <= x < W:
                    p.put(x, y + k, mix(p.get(x, y + k), SCOPE_DARK, 0.5))


# ---- the missions ----------------------------------------------------------------------------
def patrol(p, rnd, count=4):
    for _ in range(count):
        figure(p, rnd.randint(500, W - 500), rnd.randint(HORIZON + 170, HORIZON + 300), rnd.randint(70, 110),
               SOLDIER, cap=HELMET, arms_out=True)


def alarm(p, rnd):
    beacon = (W * 0.62, HORIZON - 160)
    p.glow(beacon[0], beacon[1], 420, (230, 40, 30), 0.45)
    p.rect(beacon[0] - 10, beacon[1], beacon[0] + 10, HORIZON + 40, STEEL)
    p.disc(beacon[0], beacon[1], 22, (255, 80, 60))
    patrol(p, rnd, 5)


def zombies(p, rnd, fog):
    for y in range(HORIZON - 60, H):
        a = 0.22 * max(0.0, 1.0 - abs(y - HORIZON - 40) / 220.0)
        if a > 0.01:
            p.blend_row(y, 0, W, (120, 160, 100), a)
    for _ in range(8):
        figure(p, rnd.randint(400, W - 400), rnd.randint(HORIZON + 160, HORIZON + 330), rnd.randint(80, 120),
               ZOMBIE, head=ZOMBIE_DARK, hunched=True, arms_out=True)


def ufo(p):
    ux, uy = W * 0.42, H * 0.22
    p.glow(ux, uy + 80, 500, (180, 240, 210), 0.25)
    for y in range(int(uy + 40), HORIZON + 180):
        spread = (y - uy) * 0.32
        p.blend_row(y, ux - spread, ux + spread, (190, 255, 215), 0.14)
    p.disc(ux, uy, 260, mix(STEEL, (200, 205, 215), 0.4), ry=44)
    p.disc(ux, uy + 12, 250, scale(STEEL, 0.75), ry=26)
    p.disc(ux, uy - 40, 90, (150, 225, 205), ry=52)
    for k in range(-3, 4):
        p.disc(ux + k * 70, uy + 18, 10, (255, 240, 160))
    rnd = random.Random(4)
    for _ in range(120):
        p.put(rnd.randrange(W), rnd.randrange(HORIZON // 2), (240, 240, 255))


def clock(p):
    cx, base = W * 0.5, HORIZON + 100
    building(p, cx - 110, base, 220, 420, STUCCO[2], 0.3, AIR["fogColor"], random.Random(5))
    fx, fy, r = cx, base - 330, 80
    p.disc(fx, fy, r + 8, TRIM)
    p.disc(fx, fy, r, (248, 242, 228))
    p.rect(fx - 5, fy - r * 0.7, fx + 5, fy, INSET)
    p.rect(fx, fy - 5, fx + r * 0.55, fy + 5, INSET)


def market(p, rnd):
    for k in range(6):
        figure(p, 500 + k * 260 + rnd.randint(-40, 40), HORIZON + 260 + rnd.randint(-20, 40), rnd.randint(80, 100),
               CIVILIANS[k % len(CIVILIANS)])
    for x in (W * 0.36, W * 0.66):
        figure(p, x, HORIZON + 300, 110, GUNMAN, head=(20, 20, 22), arms_out=True)
    figure(p, W * 0.8, HORIZON + 320, 110, POLICE, cap=scale(POLICE, 0.7), arms_out=True)


def storm(p):
    for y in range(H):
        p.blend_row(y, 0, W, (150, 120, 90), 0.28 * (1.0 - abs(y - HORIZON) / H))


# mission -> (sun x, sun y, sky tint, tint strength, light on the town, feature)
MISSIONS = [
    (0.78, 0.30, None, 0.0, 1.0, None),
    (0.22, 0.26, None, 0.0, 1.0, "patrol"),
    (0.70, 0.42, (200, 60, 40), 0.35, 0.9, "alarm"),
    (0.28, 0.34, (110, 140, 100), 0.3, 0.85, "zombies"),
    (0.82, 0.16, (30, 25, 70), 0.65, 0.55, "ufo"),
    (0.60, 0.44, (250, 150, 80), 0.25, 1.0, "clock"),
    (0.66, 0.36, (90, 110, 90), 0.35, 0.8, "zombies"),
    (0.24, 0.40, (220, 120, 100), 0.25, 0.95, "market"),
    (0.55, 0.28, (120, 110, 100), 0.45, 0.75, "storm"),
]


def dim(p, light):
    """Less light on the town and the ground (night, dust)."""
    if light >= 1.0:
        return
    top = HORIZON - 300
    stride = W * 3
    for y in range(max(0, top), H):
        t = min(1.0, (y - top) / 300.0)
        k = 1.0 - (1.0 - light) * t * t * (3 - 2 * t)
        table = bytes(int(v * k) for v in range(256))
        p.px[y * stride:(y + 1) * stride] = p.px[y * stride:(y + 1) * stride].translate(table)


def draw(mission):
    sx, sy, tint, strength, light, feature = MISSIONS[mission]
    zenith, horizon, fog = AIR["skyZenith"], AIR["skyHorizon"], AIR["fogColor"]
    if tint:
        zenith, horizon, fog = mix(zenith, tint, strength), mix(horizon, tint, strength * 0.8), mix(fog, tint,
                                                                                                  strength * 0.6)
    rnd = random.Random(1000 + mission)
    p = Picture()
    sky(p, zenith, horizon, AIR["sunColor"], (W * sx, H * sy))
    desert(p, fog, AIR["sunColor"])
    if feature == "clock":
        clock(p)
    town(p, fog, rnd)
    cover(p, fog, rnd)
    if feature == "patrol":
        patrol(p, rnd)
    elif feature == "alarm":
        alarm(p, rnd)
    elif feature == "zombies":
        zombies(p, rnd, fog)
    elif feature == "ufo":
        ufo(p)
    elif feature == "market":
        market(p, rnd)
    elif feature == "storm":
        storm(p)
    nest(p)
    dim(p, light)
    scope(p)
    return p


def shade(path, w=512, h=4):
    """The menu's shade: dark at the left edge, easing out to clear (smoothstep), no bands."""
    raw = bytearray()
    for _ in range(h):
        raw.append(0)
        for x in range(w):
            t = x / (w - 1)
            a = 1.0 - t * t * (3 - 2 * t)
            raw.extend((10, 8, 6, int(round(235 * a))))
    write_png(path, w, h, 6, bytes(raw))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(CONTENT, "textures")
    os.makedirs(os.path.join(out, "loading"), exist_ok=True)
    os.makedirs(os.path.join(out, "ui"), exist_ok=True)
    for m in range(len(MISSIONS)):
        draw(m).save(os.path.join(out, "loading", "mission%d.png" % m))
    shade(os.path.join(out, "ui", "shade_left.png"))


if __name__ == "__main__":
    main()
