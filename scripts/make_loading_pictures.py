#!/usr/bin/env python3
"""Draws the loading screen's mission pictures (content/textures/loading/mission0..8.png).

Each picture is the desert town late in the day, seen through a faint scope ring, with a
feature of its mission: a UFO, a green haze of zombies, the alarm's red sky, a storm.
Pure standard library: the PNG is written by hand with zlib. Deterministic output.
"""
import math
import os
import random
import struct
import sys
import zlib

W, H = 480, 270


def png(path, pixels):
    raw = bytearray()
    for y in range(H):
        raw.append(0)
        raw.extend(pixels[y * W * 3:(y + 1) * W * 3])

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


# Per mission: sky top, sky horizon, sun colour, sun x, sun y, ground, feature.
MISSIONS = [
    ((40, 70, 130), (240, 190, 130), (255, 230, 170), 0.78, 0.42, (200, 160, 105), "title"),
    ((50, 90, 150), (245, 200, 140), (255, 235, 180), 0.20, 0.35, (205, 165, 110), "street"),
    ((60, 30, 50), (230, 90, 60), (255, 170, 120), 0.70, 0.50, (170, 110, 80), "alarm"),
    ((30, 50, 45), (150, 170, 110), (220, 230, 170), 0.30, 0.40, (140, 140, 95), "zombies"),
    ((12, 15, 40), (70, 60, 110), (230, 230, 255), 0.82, 0.22, (90, 80, 90), "ufo"),
    ((55, 60, 120), (250, 160, 90), (255, 210, 140), 0.50, 0.55, (195, 140, 90), "clock"),
    ((25, 40, 40), (120, 150, 100), (200, 220, 160), 0.65, 0.38, (120, 125, 85), "zombies"),
    ((35, 35, 80), (210, 120, 110), (255, 190, 150), 0.25, 0.52, (160, 115, 95), "hostage"),
    ((45, 50, 60), (150, 150, 150), (230, 230, 230), 0.55, 0.30, (150, 135, 110), "storm"),
]

STUCCO = [(222, 196, 160), (201, 170, 140), (190, 150, 120), (214, 205, 180)]


def draw(mission):
    top, horizon, sun, sx, sy, ground, feature = MISSIONS[mission]
    rnd = random.Random(1000 + mission)
    horizon_y = int(H * 0.62)
    px = bytearray(W * H * 3)

    def put(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            i = (y * W + x) * 3
            px[i:i + 3] = bytes(c)

    def blend(x, y, c, a):
        if 0 <= x < W and 0 <= y < H:
            i = (y * W + x) * 3
            old = (px[i], px[i + 1], px[i + 2])
            px[i:i + 3] = bytes(mix(old, c, a))

    def rect(x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(H, y1)):
            for x in range(max(0, x0), min(W, x1)):
                put(x, y, c)

    # Sky and sun glow.
    cx, cy = int(W * sx), int(H * sy)
    for y in range(horizon_y):
        row = mix(top, horizon, (y / horizon_y) ** 1.4)
        for x in range(W):
            d = math.hypot(x - cx, y - cy)
            c = mix(row, sun, max(0.0, 1.0 - d / 110.0) ** 2 * 0.7)
            if d < 16:
                c = sun
            put(x, y, c)
    # Far hills.
    hill = mix(horizon, ground, 0.55)
    phase = rnd.random() * 6.0
    for x in range(W):
        h = int(horizon_y - 14 - 10 * math.sin(x / 53.0 + phase) - 6 * math.sin(x / 17.0 + phase * 2))
        for y in range(h, horizon_y):
            put(x, y, hill)
    # Ground with long light.
    for y in range(horizon_y, H):
        t = (y - horizon_y) / (H - horizon_y)
        c = mix(mix(ground, horizon, 0.25), ground, t)
        for x in range(W):
            n = ((x * 7 + y * 13 + mission * 31) % 17) / 17.0
            put(x, y, mix(c, (0, 0, 0), 0.05 * n))
    # Town: stucco blocks with window and door insets.
    x = rnd.randint(-20, 10)
    while x < W:
        bw = rnd.randint(40, 85)
        bh = rnd.randint(35, 85)
        base = horizon_y + rnd.randint(4, 14)
        wall = STUCCO[rnd.randrange(len(STUCCO))]
        lit = mix(wall, sun, 0.15)
        rect(x, base - bh, x + bw, base, lit)
        rect(x + bw - 8, base - bh, x + bw, base, mix(wall, (0, 0, 0), 0.25))  # shaded side
        for wy in range(base - bh + 8, base - 18, 16):
            for wx in range(x + 6, x + bw - 14, 14):
                rect(wx, wy, wx + 7, wy + 9, mix(wall, (30, 25, 30), 0.7))
        rect(x + bw // 2 - 5, base - 16, x + bw // 2 + 5, base, mix(wall, (40, 30, 25), 0.75))
        x += bw + rnd.randint(6, 26)
    # Cover in the foreground: sandbags and crates in a darker family.
    for _ in range(5):
        bx = rnd.randint(0, W - 60)
        by = rnd.randint(horizon_y + 30, H - 10)
        for k in range(4):
            rect(bx + k * 13, by - 10, bx + k * 13 + 12, by, (120, 100, 70))
            rect(bx + k * 13 + 6, by - 19, bx + k * 13 + 18, by - 10, (105, 88, 62))
        rect(bx + 60, by - 22, bx + 82, by, (95, 70, 45))

    # The mission's feature.
    if feature == "ufo":
        ux, uy = int(W * 0.3), int(H * 0.25)
        for y in range(uy - 14, uy + 14):
            for x in range(ux - 60, ux + 60):
                e = ((x - ux) / 60.0) ** 2 + ((y - uy) / 10.0) ** 2
                if e <= 1.0:
                    put(x, y, mix((160, 170, 180), (90, 95, 110), (y - uy + 10) / 20.0))
                dome = ((x - ux) / 22.0) ** 2 + ((y - uy + 10) / 12.0) ** 2
                if dome <= 1.0 and y < uy - 4:
                    put(x, y, (150, 230, 210))
        for y in range(uy + 10, horizon_y + 10):
            spread = (y - uy) * 0.35
            for x in range(int(ux - spread), int(ux + spread)):
                blend(x, y, (180, 255, 200), 0.18)
        for _ in range(60):
            put(rnd.randrange(W), rnd.randrange(horizon_y // 2), (240, 240, 255))
    elif feature == "zombies":
        for y in range(horizon_y - 40, H):
            a = 0.25 * max(0.0, 1.0 - abs(y - horizon_y) / 60.0)
            for x in range(W):
                blend(x, y, (120, 170, 90), a)
        for _ in range(7):
            zx = rnd.randint(20, W - 20)
            zy = rnd.randint(horizon_y + 20, H - 20)
            rect(zx - 4, zy - 26, zx + 4, zy, (85, 105, 80))
            rect(zx - 2, zy - 34, zx + 6, zy - 26, (100, 120, 90))
            rect(zx + 4, zy - 22, zx + 14, zy - 18, (85, 105, 80))
    elif feature == "alarm":
        for y in range(horizon_y):
            for x in range(W):
                blend(x, y, (255, 40, 30), 0.12 + 0.08 * math.sin(x / 30.0))
    elif feature == "clock":
        ccx, ccy, r = W - 70, 60, 34
        for y in range(ccy - r, ccy + r + 1):
            for x in range(ccx - r, ccx + r + 1):
                d = math.hypot(x - ccx, y - ccy)
                if d <= r:
                    blend(x, y, (250, 245, 235), 0.85 if d < r - 4 else 1.0)
        for t in range(0, r - 8):
            put(ccx, ccy - t, (40, 40, 40))
            put(ccx + 1, ccy - t, (40, 40, 40))
        for t in range(0, r - 14):
            put(ccx + t, ccy, (40, 40, 40))
            put(ccx + t, ccy + 1, (40, 40, 40))
    elif feature == "hostage":
        hx = W // 2
        rect(hx - 5, horizon_y - 8, hx + 5, horizon_y + 22, (230, 60, 60))
        rect(hx - 4, horizon_y - 18, hx + 4, horizon_y - 8, (230, 190, 160))
        for k in (-1, 1):
            rect(hx + k * 26 - 5, horizon_y - 6, hx + k * 26 + 5, horizon_y + 22, (20, 20, 20))
            rect(hx + k * 26 - 4, horizon_y - 16, hx + k * 26 + 4, horizon_y - 6, (35, 35, 35))
    elif feature == "storm":
        for y in range(horizon_y):
            for x in range(W):
                blend(x, y, (60, 60, 70), 0.35 * (1.0 - y / horizon_y))
        lx = int(W * 0.7)
        y = 0
        while y < horizon_y - 20:
            for k in range(2):
                put(lx + k, y, (255, 255, 230))
            y += 1
            lx += rnd.choice((-1, 0, 1))
    elif feature == "street":
        for k in range(3):
            sxp = 140 + k * 90
            syp = horizon_y + 8
            rect(sxp - 4, syp - 22, sxp + 4, syp, (85, 95, 60))
            rect(sxp - 4, syp - 30, sxp + 4, syp - 22, (70, 80, 50))
            rect(sxp + 4, syp - 20, sxp + 16, syp - 17, (40, 40, 40))

    # A faint scope ring and a darker edge.
    rcx, rcy, rr = W // 2, H // 2, int(H * 0.46)
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - rcx, y - rcy)
            if abs(d - rr) < 1.2:
                blend(x, y, (20, 20, 20), 0.35)
            edge = max(0.0, (d - rr) / (W * 0.5 - rr + 1))
            if edge > 0:
                blend(x, y, (10, 8, 8), min(0.6, edge * 0.8))
    if 0 < mission:
        # Mission marks along the bottom edge: one bar per mission number.
        for k in range(mission):
            rect(16 + k * 10, H - 16, 22 + k * 10, H - 8, (245, 200, 90))
    return px


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "content", "textures", "loading")
    if len(sys.argv) > 1:
        out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for m in range(len(MISSIONS)):
        png(os.path.join(out, "mission%d.png" % m), draw(m))


if __name__ == "__main__":
    main()
