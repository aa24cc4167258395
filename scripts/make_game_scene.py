#!/usr/bin/env python3
"""Writes content/scenes/Game.json: the walled desert town that all eight missions play in.

The level is the tables below (buildings, walls, cover, firing positions, spawn groups, HUD
lines); the functions after them turn the tables into scene objects. Before writing, the script
checks what makes the level playable: every spawn point stands on open ground inside the walls,
lies 40 to 140 units from its mission's firing position and can be seen from there over the
buildings. Run it from anywhere; it also writes the alarm variant of the soldiers' animator
(content/animators/soldier_alarm.json, generated from content/animators/soldier.json).

    python3 scripts/make_game_scene.py [--check]   # --check: verify only, write nothing
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")

# ---------------------------------------------------------------------------------------------
# Layers, tags, numbers the game reads
# ---------------------------------------------------------------------------------------------
COVER_LAYER = 10
AGENT_RADIUS = 0.4
TOWN_HALF = 118.0            # the walls' centre lines, from the town centre
RIFLE_REACH = 150.0
MIN_RANGE, MAX_RANGE = 40.0, 140.0
EYE = 1.6                    # the player's eye above the floor of a firing position
AIM_HEIGHT = 1.2             # the player template's origin (its chest) above its feet: soldiers look and shoot at it
SOLDIER_EYE = 1.5            # where a soldier looks from, above its feet
SOLDIER_VIEW_RADIUS = 30.0   # how far a soldier sees before it is alerted
BLAST_HEARING = 90.0         # how far off the soldiers hear an explosion (a shot: 45)
TARGET_HEIGHT = 1.2          # chest height of someone on the ground

GRENADE_PRICE = 150.0
HEALTH_PRICE = 200.0
# Score per event: a mission of 8-12 kills pays about 300-700 cash (rifles cost 1,000-20,000).
# A head-shot kill counts only as a head shot, so a head shot pays more than a body kill.
SCORES = {"KillScore": 40, "HeadShootScore": 60, "BarelScore": 15, "CarScore": 30,
          "BossScore": 100, "TimeScore": 5,
          "KillReward": 40, "BossReward": 100, "HeadShootReward": 60, "BarelReward": 15, "CarReward": 30,
          "TimeReward": 5}
START_TIME = 30.0            # the time-limited missions' base; every timed spawn adds to it

# ---------------------------------------------------------------------------------------------
# The town: streets (drawn only), buildings, walls, towers
# ---------------------------------------------------------------------------------------------
# Street strips: name, x0, x1, z0, z1
STREETS = [
    ("Main Street", -7, 7, -117, 102),
    ("Cross Street", -117, 117, -7, 7),
    ("West Road", -78, -70, -117, 117),
    ("South Road", -117, 117, -66, -58),
    ("North Road", -117, 58, 58, 66),
    ("East Road", 68, 76, -117, 58),
]
PLAZA = ("Market Plaza", -25, 25, -25, 25)
LANDING_FIELD = ("Landing Field", 64, 112, 64, 112)

# Buildings: name, centre x, centre z, width (x), depth (z), height, material, door side (N/S/E/W)
BUILDINGS = [
    ("Inn", -98, 92, 28, 22, 6, "Stucco", "E"),
    ("Merchant House", -98, 40, 26, 20, 9, "StuccoOchre", "E"),
    ("Bakery", -100, 18, 22, 12, 5, "StuccoRose", "E"),
    ("Mosque Hall", -98, -25, 26, 22, 7, "Stucco", "E"),
    ("Tannery", -100, -48, 20, 8, 4, "StuccoRose", "E"),
    ("Caravanserai", -98, -90, 26, 26, 8, "StuccoOchre", "N"),
    ("Long House West", -56, 32, 10, 44, 8, "Stucco", "W"),
    ("Long House East", -42, 32, 10, 44, 6, "StuccoOchre", "E"),
    ("Clock House", -22, 45, 14, 12, 12, "StuccoRose", "S"),
    ("Stables", -58, 92, 18, 30, 5, "Concrete", "E"),
    ("Police Post", -50, -28, 20, 22, 7, "Stucco", "E"),
    ("Pharmacy", -24, -45, 16, 12, 5, "StuccoOchre", "N"),
    ("Granary", -50, -96, 22, 20, 6, "StuccoRose", "N"),
    ("Water Works", -22, -88, 12, 16, 6, "Stucco", "E"),
    ("Tea House", 24, 44, 14, 16, 6, "StuccoOchre", "S"),
    ("Hotel", 48, 42, 16, 18, 9, "Stucco", "W"),
    ("Post Office", 50, 16, 14, 12, 5, "StuccoRose", "W"),
    ("Bank", 40, -28, 18, 16, 8, "StuccoOchre", "W"),
    ("Bazaar Shop", 22, -45, 12, 10, 5, "StuccoRose", "W"),
    ("Garage", 97, 45, 24, 14, 7, "StuccoRose", "W"),
    ("Town Hall", 97, 20, 24, 16, 11, "StuccoOchre", "W"),
    ("Fuel Office", 97, -25, 24, 20, 6, "Stucco", "W"),
    ("Depot Warehouse", 22, -92, 20, 24, 7, "Concrete", "E"),
    ("Barracks", 0, 108, 44, 10, 6, "Concrete", "S"),
    ("Hangar", 52, 92, 14, 28, 8, "Steel", "E"),
]

# Walls: name, centre x, centre z, width, depth, height, material
T = TOWN_HALF
WALLS = [
    ("Wall North", 0, T, 2 * T + 2, 2, 5, "SandDark"),
    ("Wall South West", -64, -T, T - 6 + 2, 2, 5, "SandDark"),
    ("Wall South East", 64, -T, T - 6 + 2, 2, 5, "SandDark"),
    ("Gate Arch", 0, -T, 12, 2, 1.5, "SandDark"),  # low sill of the closed south gate
    ("Wall West", -T, 0, 2, 2 * T, 5, "SandDark"),
    ("Wall East", T, 0, 2, 2 * T, 5, "SandDark"),
    ("Yard Wall West", -42, 88, 1, 32, 2.2, "Concrete"),
    ("Yard Wall East", 40, 84, 1, 24, 2.2, "Concrete"),
    ("Depot Fence North", 78, -70, 60, 0.6, 1.8, "Steel"),
]

# Firing positions, one per mission: name, x, z, floor height, tower (its own structure) or the
# building whose roof it is, and the point the player faces at the start.
FIRING = [
    # mission 1: the barracks yard from the minaret at the market's north-west corner
    ("Minaret", 16, 18, 16, "tower", (0, 88)),
    # mission 2: the depot from the bank's roof
    ("Bank Roof", 42, -32, 8, "Bank", (75, -90)),
    # mission 3: the west road from the south-west watchtower
    ("South West Watchtower", -90, -70, 14, "tower", (-74, 0)),
    # mission 4: the landing field from the east wall tower
    ("East Wall Tower", 114, 28, 15, "tower", (85, 86)),
    # mission 5: the south-west lot from the water tower
    ("Water Tower", -12, -102, 16, "tower", (-46, -56)),
    # mission 6: the west road from the north-west watchtower
    ("North West Watchtower", -64, 70, 14, "tower", (-74, -10)),
    # mission 7: the market from the tower east of it
    ("Bazaar Tower", 60, -10, 16, "tower", (0, 0)),
    # mission 8: the market from the signal tower west of it
    ("Signal Tower", -64, -12, 15, "tower", (0, 0)),
]
TOWER_SIZE = 5.0
LEDGE = 0.2                  # the ledge's overhang around a tower's top
TOWER_SPOT_FORWARD = 1.0     # the player stands this far from a tower's middle towards the enemies


def player_spot(firing):
    """The player's place at a firing position: near the front of a tower, as given on a roof."""
    name, x, z, h, kind, face = firing
    if kind == "tower":
        r = math.radians(math.atan2(face[0] - x, face[1] - z) * 180 / math.pi)
        x, z = x + math.sin(r) * TOWER_SPOT_FORWARD, z + math.cos(r) * TOWER_SPOT_FORWARD
    return (name, round(x, 3), round(z, 3), h, kind, face)


SPOTS = [player_spot(f) for f in FIRING]
# the sandbags in front of the player: distance of their middle, height; 0.5 deep
NEST_FRONT, NEST_HEIGHT, NEST_DEPTH = 1.0, 0.6, 0.5

# ---------------------------------------------------------------------------------------------
# Cover (layer 10): kinds and pieces
# ---------------------------------------------------------------------------------------------
# kind: size (x, y, z), material, tag
COVER_KINDS = {
    "crate": ((1.3, 1.3, 1.3), "Crate", ""),
    "crates": ((2.6, 1.3, 1.3), "Crate", ""),
    "sandbags": ((3.2, 1.1, 0.9), "Sandbag", "Dirt"),
    "low wall": ((4.0, 1.3, 0.5), "Concrete", "Concrete"),
    "barrier": ((3.0, 1.0, 0.6), "Concrete", "Concrete"),
    "truck": ((2.5, 2.0, 6.5), "VehicleOlive", "Metal"),
    "car": ((1.9, 1.4, 4.3), "VehicleRust", "Metal"),
    "explosive car": ((1.9, 1.4, 4.3), "VehicleRust", "CarBeng"),  # placed from its template; the size is for the checks
    "container": ((2.5, 2.6, 6.0), "ContainerBlue", "Metal"),
    "stall": ((3.0, 1.2, 1.6), "GunWood", ""),
}
# kind, x, z, yaw (degrees)
COVER = [
    # barracks yard
    ("sandbags", -30, 84, 0), ("sandbags", -14, 86, 20), ("sandbags", 6, 82, -10), ("sandbags", 24, 94, 0),
    ("truck", -18, 96, 90), ("truck", 14, 90, 80), ("crates", -2, 94, 0), ("crate", 30, 82, 15),
    ("crate", -34, 95, 0), ("barrier", -6, 74, 0), ("barrier", 18, 76, 0),
    # market
    ("stall", -14, -12, 0), ("stall", -4, -16, 0), ("stall", 10, -14, 0), ("stall", 15, 10, 90),
    ("stall", -16, 10, 90), ("crates", 2, 14, 0), ("explosive car", -10, 2, 90), ("car", 12, -2, 0),
    ("crate", 18, -18, 0), ("crate", -20, -20, 30), ("low wall", 0, -22, 0), ("low wall", 0, 22, 0),
    # depot
    ("container", 52, -84, 0), ("container", 64, -96, 90), ("container", 88, -82, 0), ("container", 100, -100, 90),
    ("crates", 76, -88, 0), ("crates", 58, -104, 90), ("truck", 96, -92, 0), ("sandbags", 70, -78, 0),
    ("crate", 82, -102, 0), ("crate", 46, -98, 20),
    # south-west lot and south road
    ("explosive car", -60, -62, 90), ("sandbags", -44, -56, 0), ("crates", -36, -60, 0), ("low wall", -56, -54, 0),
    ("crate", -66, -50, 0), ("barrier", -30, -54, 90), ("truck", -48, -66, 90),
    # west road
    ("car", -74, 40, 0), ("crates", -71, 10, 90), ("sandbags", -76, -20, 90), ("crate", -72, -40, 0),
    ("car", -75, 22, 10), ("barrier", -72, 52, 90),
    # landing field edge
    ("container", 66, 100, 0), ("crates", 108, 70, 0), ("barrier", 80, 66, 0), ("barrier", 96, 66, 0),
    # streets
    ("explosive car", 3, 40, 0), ("explosive car", 72, 0, 0), ("truck", 72, -40, 0), ("crates", -3, -40, 0),
    ("crate", 30, 2, 0), ("car", -40, 3, 90), ("sandbags", 58, -58, 0), ("barrier", 3, 62, 90),
]

# ---------------------------------------------------------------------------------------------
# Spawn groups (18, by index) and the missions that read them
# ---------------------------------------------------------------------------------------------
SOLDIER = "soldier"
SOLDIER_ALARM = "soldier alarm"
ZOMBIES = ["zombie rags", "zombie worker", "zombie bloodied"]
CIVILIAN = "civilian"
BLEEDING_CIVILIAN = "bleeding civilian"
ALIEN = "alien"
ALIEN_COMMANDER = "alien commander"
GUNMAN = "gunman"
POLICE = "police"
# index: name, template kinds (PlayerAI, in order), counts, points (x, z)
GROUPS = [
    ("Yard Soldiers West", [SOLDIER], [3, 4], [(-30, 78), (-22, 92), (-10, 80), (-30, 100)]),
    ("Depot Guards South", [SOLDIER_ALARM], [3, 4], [(50, -94), (62, -88), (74, -104), (56, -76)]),
    ("Lot Patrol", [SOLDIER], [2, 3], [(-58, -48), (-40, -50), (-52, -60), (-34, -64)]),
    ("Yard Soldiers Centre", [SOLDIER], [3, 4], [(0, 88), (8, 98), (-6, 100), (10, 78)]),
    ("Depot Guards North", [SOLDIER_ALARM], [3, 4], [(84, -76), (96, -84), (104, -74), (80, -96)]),
    ("South Road Patrol", [SOLDIER], [2, 3], [(-64, -62), (-24, -62), (-44, -62), (-34, -62)]),
    ("Yard Soldiers East", [SOLDIER], [2, 3, 4], [(22, 86), (30, 98), (28, 76), (18, 100)]),
    ("Depot Guards East", [SOLDIER_ALARM], [2, 3, 4], [(104, -90), (92, -106), (110, -104), (70, -92)]),
    ("Lot Sentries", [SOLDIER], [2, 3], [(-64, -56), (-36, -46), (-48, -46), (-40, -56)]),
    ("West Road Zombies", ZOMBIES, [6, 8, 10], [(-74, -30), (-74, -6), (-74, 18), (-74, 30), (-66, 4), (-75, 8)]),
    ("West Road Townsfolk", [BLEEDING_CIVILIAN], [3], [(-74, 2), (-73, 26), (-73, -14), (-73, -28)]),
    ("Landing Field Townsfolk", [CIVILIAN], [2], [(80, 80), (96, 92), (88, 104), (104, 82)]),
    ("Landing Field Aliens", [ALIEN, ALIEN_COMMANDER], [1, 6, 8], [(76, 90), (100, 100), (84, 72), (106, 94), (92, 80), (70, 106)]),
    ("West Road Families", [BLEEDING_CIVILIAN], [3], [(-74, -24), (-73, 4), (-74, 28), (-75, -36)]),
    ("Market Townsfolk", [CIVILIAN], [3], [(-6, -6), (6, 8), (-12, 14), (14, -10)]),
    ("Market Shoppers", [CIVILIAN], [3], [(8, -8), (-8, 6), (4, 18), (-16, -4)]),
    # at the market's edges, so a hostage taker has some way to walk
    ("Market Gunmen", [GUNMAN], [4, 5, 6], [(-22, -23), (22, 14), (-23, 21), (16, -24), (-24, 0), (6, -24)]),
    ("Market Police", [POLICE], [3, 4], [(-22, 22), (18, -22), (20, 8), (-22, -10)]),
]
# mission -> the groups it spawns (for the range and sight checks)
MISSION_GROUPS = {1: [0, 3, 6], 2: [1, 4, 7], 3: [10, 9], 4: [11, 12], 5: [2, 5, 8], 6: [13, 9],
                  7: [14, 16, 17], 8: [15, 16, 17]}

BARREL_POINTS = [(-8, 84), (16, 84), (60, -90), (86, -98), (-50, -52), (-72, 0), (-4, -8), (10, 20),
                 (-36, -58), (90, -78)]
UFO_ALERT_POINTS = [(80, 100), (98, 98), (84, 78), (100, 76)]

# ---------------------------------------------------------------------------------------------
# Objective lines (slot: HUD label, start-panel title, start-panel hint). Slot 1 is never used.
# ---------------------------------------------------------------------------------------------
OBJECTIVES = [
    ("Soldiers", "Eliminate every soldier", "They take cover and shoot back."),
    ("Unused", "", ""),
    ("Barrels", "Explosive barrels", "A hit blasts everyone near it."),
    ("Zombies", "Stop the zombies", "Never hit a civilian."),
    ("Enemies", "Stop the attackers", "Keep the townsfolk alive."),
    ("Time limit", "Beat the clock", "Every kill has to come before the time runs out."),
    ("Garrison", "Silence the garrison", "A wounded soldier sounds the alarm."),
]
# HUD and start-panel row of each slot: the enemy lines share the first row (one shows at a time)
OBJECTIVE_ROW = {0: 0, 3: 0, 4: 0, 6: 0, 2: 1, 5: 2, 1: 3}

# ---------------------------------------------------------------------------------------------
# Geometry helpers and checks
# ---------------------------------------------------------------------------------------------


def building_boxes():
    """Axis-aligned solids that block sight: (name, x0, x1, z0, z1, height)."""
    out = []
    for name, x, z, w, d, h, _, _ in BUILDINGS:
        out.append((name, x - w / 2, x + w / 2, z - d / 2, z + d / 2, h))
    for name, x, z, w, d, h, _ in WALLS:
        out.append((name, x - w / 2, x + w / 2, z - d / 2, z + d / 2, h))
    for name, x, z, h, kind, _ in FIRING:
        if kind == "tower":
            s = TOWER_SIZE / 2
            out.append((name, x - s, x + s, z - s, z + s, h))
    return out


def cover_footprints():
    out = []
    for kind, x, z, yaw in COVER:
        (sx, _, sz), _, _ = COVER_KINDS[kind]
        r = math.radians(yaw)
        hx = abs(math.cos(r)) * sx / 2 + abs(math.sin(r)) * sz / 2
        hz = abs(math.sin(r)) * sx / 2 + abs(math.cos(r)) * sz / 2
        out.append((kind, x - hx, x + hx, z - hz, z + hz))
    return out


def segment_hits_box(a, b, box):
    """Slab test of segment a-b against box (x0, x1, y0, y1, z0, z1), ignoring the end points."""
    t0, t1 = 0.001, 0.999
    for i in range(3):
        lo, hi = box[2 * i], box[2 * i + 1]
        d = b[i] - a[i]
        if abs(d) < 1e-9:
            if a[i] < lo or a[i] > hi:
                return False
            continue
        u0, u1 = (lo - a[i]) / d, (hi - a[i]) / d
        if u0 > u1:
            u0, u1 = u1, u0
        t0, t1 = max(t0, u0), min(t1, u1)
        if t0 > t1:
            return False
    return True


def nest_boxes(m):
    """The boxes around mission m's firing position that a shot at the player may graze: the
    tower's ledge and the sandbags (as the boxes around their turned footprints)."""
    name, x, z, h, kind, _ = FIRING[m - 1]
    out = []
    if kind == "tower":
        s = TOWER_SIZE / 2 + LEDGE
        out.append((name + " ledge", x - s, x + s, 0.0, h + 0.24, z - s, z + s))
    for bx, bz, length, height, yaw in nest_pieces(m - 1):
        # the bag's own frame: (x, z) turned by -yaw about its middle
        out.append((f"{name} sandbags", -length / 2, length / 2, h, h + height, -NEST_DEPTH / 2, NEST_DEPTH / 2,
                    (bx, bz, yaw)))
    return out


def to_local(p, frame):
    """A point in the frame (x, z, yaw) of a turned box."""
    cx, cz, yaw = frame
    r = math.radians(yaw)
    dx, dz = p[0] - cx, p[2] - cz
    # inverse of the yaw turn: right = (cos, -sin), forward = (sin, cos)
    return (dx * math.cos(r) - dz * math.sin(r), p[1], dx * math.sin(r) + dz * math.cos(r))


def nest_pieces(i):
    """Mission i + 1's nest: (x, z, length, height, yaw) of each sandbag piece."""
    name, x, z, h, kind, face = SPOTS[i]
    yaw = yaw_towards(x, z, *face)
    r = math.radians(yaw)
    fwd = (math.sin(r), math.cos(r))
    right = (math.cos(r), -math.sin(r))
    out = []
    sniper_cover = (SNIPER_OFFSET[2] + 0.7, SNIPER_OFFSET[0], 1.4, NEST_HEIGHT)
    for j, (f, s, length, height) in enumerate(
            [(NEST_FRONT, 0, 2.6, NEST_HEIGHT), (0.4, 1.5, 0.8, NEST_HEIGHT), (0.4, -1.5, 0.8, NEST_HEIGHT),
             sniper_cover]):
        out.append((x + fwd[0] * f + right[0] * s, z + fwd[1] * f + right[1] * s, length, height,
                    yaw if j in (0, 3) else yaw + 90))
    return out


def check_player_template():
    """The sight checks assume the player template's heights: origin at the chest, eye above it."""
    with open(os.path.join(CONTENT, PLAYER_TEMPLATE)) as f:
        player = json.load(f)
    pivot = next((c for c in player.get("children", []) if c.get("id") == "pivot"), None)
    eye = pivot["transform"]["position"][1] if pivot else None
    if eye is None or abs(eye - (EYE - AIM_HEIGHT)) > 1e-3:
        return [f"{PLAYER_TEMPLATE}: the pivot stands {eye} above the origin, the script expects "
                f"{EYE - AIM_HEIGHT:.3f} (eye {EYE} minus origin {AIM_HEIGHT})"]
    return []


def check_level():
    errors = check_player_template()
    solids = building_boxes()
    covers = cover_footprints()
    margin = AGENT_RADIUS + 0.4

    def blocked(x, z):
        for name, x0, x1, z0, z1, _ in solids:
            if x0 - margin < x < x1 + margin and z0 - margin < z < z1 + margin:
                return name
        for name, x0, x1, z0, z1 in covers:
            if x0 - margin < x < x1 + margin and z0 - margin < z < z1 + margin:
                return name
        return None

    inner = TOWN_HALF - 1 - margin
    for gi, (name, kinds, counts, points) in enumerate(GROUPS):
        if not kinds or not counts or not points:
            errors.append(f"group {gi} {name}: needs templates, counts and points")
        for x, z in points:
            if abs(x) > inner or abs(z) > inner:
                errors.append(f"group {gi} point {(x, z)} is outside the walls")
            if (hit := blocked(x, z)):
                errors.append(f"group {gi} point {(x, z)} stands in {hit}")
    if len(GROUPS[12][3]) < len(GROUPS[11][3]):
        errors.append("group 12 needs at least as many points as group 11")
    for p in BARREL_POINTS + UFO_ALERT_POINTS:
        if (hit := blocked(*p)):
            errors.append(f"point {p} stands in {hit}")

    boxes3 = [(n, x0, x1, 0.0, h, z0, z1) for n, x0, x1, z0, z1, h in solids]
    # cover pieces, in their own turned frames: a spawn point is not behind one
    for kind, x, z, yaw in COVER:
        (sx, sy, sz), _, _ = COVER_KINDS[kind]
        boxes3.append((f"{kind} at {(x, z)}", -sx / 2, sx / 2, 0.0, sy, -sz / 2, sz / 2, (x, z, yaw)))
    for m, groups in MISSION_GROUPS.items():
        fname, fx, fz, fh, _, _ = SPOTS[m - 1]
        eye = (fx, fh + EYE, fz)
        for g in groups:
            for x, z in GROUPS[g][3]:
                dist = math.hypot(x - fx, z - fz)
                # the view down to the point must pass over the nest's front sandbags
                if (fh + EYE - TARGET_HEIGHT) / dist > (EYE - NEST_HEIGHT) / (NEST_FRONT + NEST_DEPTH / 2):
                    errors.append(f"mission {m}: the sandbags of {fname} hide group {g} point {(x, z)}")
                if not MIN_RANGE <= dist <= MAX_RANGE:
                    errors.append(f"mission {m}: group {g} point {(x, z)} is {dist:.0f} from {fname}")
                target = (x, TARGET_HEIGHT, z)
                for n, *box in boxes3:
                    a, b = eye, target
                    if len(box) == 7:
                        a, b, box = to_local(a, box[6]), to_local(b, box[6]), box[:6]
                    if n != fname and segment_hits_box(a, b, box):
                        errors.append(f"mission {m}: {fname} cannot see group {g} point {(x, z)} past {n}")
                        break
                # and a soldier there sees (and can hit) the player over the roof's edge and the nest
                soldier, aim = (x, SOLDIER_EYE, z), (fx, fh + AIM_HEIGHT, fz)
                for n, *box in boxes3 + nest_boxes(m):
                    a, b = soldier, aim
                    if len(box) == 7:  # a turned box
                        a, b, box = to_local(a, box[6]), to_local(b, box[6]), box[:6]
                    if segment_hits_box(a, b, box):
                        errors.append(f"mission {m}: a soldier at group {g} point {(x, z)} cannot see the player "
                                      f"past {n}")
                        break
    # buildings must not overlap each other, the streets or the open fields
    rects = [(n, x - w / 2, x + w / 2, z - d / 2, z + d / 2) for n, x, z, w, d, *_ in BUILDINGS]
    for n, x, z, h, kind, _ in FIRING:
        if kind == "tower":
            rects.append((n, x - TOWER_SIZE / 2, x + TOWER_SIZE / 2, z - TOWER_SIZE / 2, z + TOWER_SIZE / 2))
    areas = [(n, x0, x1, z0, z1) for n, x0, x1, z0, z1 in STREETS + [PLAZA, LANDING_FIELD]]
    for i, (n, x0, x1, z0, z1) in enumerate(rects):
        for m2, a0, a1, b0, b1 in rects[i + 1:] + areas:
            if x0 < a1 and a0 < x1 and z0 < b1 and b0 < z1 and not (n == "Minaret" and m2 == PLAZA[0]):
                errors.append(f"{n} overlaps {m2}")
    if not 20 <= len(BUILDINGS) <= 30:
        errors.append("the town wants 20 to 30 buildings")
    return errors


# ---------------------------------------------------------------------------------------------
# Scene object helpers
# ---------------------------------------------------------------------------------------------


def r2(v):
    return [round(float(c), 3) for c in v]


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, **kw):
    o = {"name": name}
    for key in ("id", "tag", "layer", "active"):
        if key in kw and kw[key] is not None:
            o[key] = kw[key]
    tr = {}
    if pos is not None:
        tr["position"] = r2(pos)
    if rot is not None:
        tr["rotation"] = r2(rot)
    if scale is not None:
        tr["scale"] = r2(scale)
    if tr:
        o["transform"] = tr
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(type_, enabled=None, cid=None, **fields):
    c = {"type": type_}
    if cid:
        c["id"] = cid
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def mat(name):
    return f"materials/{name}.json"


def solid(name, centre, size, material, tag="", layer=None, yaw=0.0, collider=True, nav=True,
          mesh="Cube", nav_area=1):
    """A drawn box; with a collider it blocks shots, with a navigation source it blocks agents."""
    comps = [comp("MeshFilter", mesh=mesh), comp("MeshRenderer", material=mat(material))]
    if collider:
        comps.append(comp("BoxCollider"))
    if nav:
        comps.append(comp("NavMeshSource", area=nav_area))
    return obj(name, pos=centre, rot=[0, yaw, 0] if yaw else None, scale=size, comps=comps,
               tag=tag or None, layer=layer)


def deco(name, centre, size, material, mesh="Cube", yaw=0.0):
    return solid(name, centre, size, material, collider=False, nav=False, mesh=mesh, yaw=yaw)


def yaw_towards(fx, fz, tx, tz):
    return math.degrees(math.atan2(tx - fx, tz - fz))


# ---------------------------------------------------------------------------------------------
# World
# ---------------------------------------------------------------------------------------------


def world_objects():
    objs = [
        obj("Sun", id="sun", rot=[32, -58, 0], comps=[comp("Light", color=[1.0, 0.86, 0.68], intensity=1.2)]),
        obj("Atmosphere", comps=[comp("SceneAtmosphere", sun="sun", fogStartDistance=110, fogEndDistance=520,
                                      ambientLight=[0.58, 0.53, 0.5], ambientGroundColor=[0.36, 0.28, 0.2],
                                      fogColor=[0.88, 0.76, 0.6], skyZenith=[0.18, 0.34, 0.66],
                                      skyHorizon=[0.95, 0.8, 0.6])]),
        obj("Navigation", id="navigation", comps=[comp("NavMeshSurface", collectObjects="All", agentRadius=AGENT_RADIUS,
                                      agentHeight=1.8, agentClimb=0.4, cellSize=0.5, cellHeight=0.2,
                                      tileSize=64, minRegionArea=4, buildInBackground=True)]),
    ]
    # the ground inside and just outside the walls carries the navigation mesh; the desert
    # beyond is only drawn
    size = 2 * TOWN_HALF + 12
    objs.append(solid("Ground", [0, -0.5, 0], [size, 1, size], "Sand", tag="Dirt", nav_area=0))
    objs.append(deco("Desert", [0, -0.56, 0], [1400, 1, 1400], "SandDark"))
    streets = []
    for name, x0, x1, z0, z1 in STREETS:
        streets.append(deco(name, [(x0 + x1) / 2, 0.01, (z0 + z1) / 2], [x1 - x0, 0.02, z1 - z0], "SandDark"))
    _, x0, x1, z0, z1 = PLAZA
    streets.append(deco("Market Plaza", [0, 0.02, 0], [x1 - x0, 0.02, z1 - z0], "Concrete"))
    _, x0, x1, z0, z1 = LANDING_FIELD
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    streets.append(deco("Landing Field", [cx, 0.02, cz], [x1 - x0, 0.02, z1 - z0], "Concrete"))
    streets.append(deco("Landing Mark", [cx, 0.03, cz], [14, 0.02, 14], "GasTankBand", mesh="Cylinder"))
    objs.append(obj("Streets", children=streets))
    objs.append(obj("Buildings", children=[building(*b) for b in BUILDINGS]))
    objs.append(obj("Walls", children=[solid(n, [x, h / 2, z], [w, h, d], m, tag="Concrete")
                                        for n, x, z, w, d, h, m in WALLS]))
    objs.append(obj("Towers", children=[tower(n, x, z, h) for n, x, z, h, kind, _ in FIRING if kind == "tower"]))
    objs.append(obj("Cover", children=cover_objects()))
    objs.append(obj("Firing Nests", children=nests()))
    return objs


def building(name, x, z, w, d, h, material, door):
    body = solid(name, [x, h / 2, z], [w, h, d], material, tag="Concrete")
    parts = [deco("Roof Trim", [x, h + 0.15, z], [w + 0.6, 0.3, d + 0.6], "Trim")]
    # the door and a band of windows on the street side, a window band on the opposite side
    nx, nz = {"N": (0, 1), "S": (0, -1), "E": (1, 0), "W": (-1, 0)}[door]
    along = d if nx else w
    for sign, with_door in ((1, True), (-1, False)):
        fx, fz = x + sign * nx * (w / 2 + 0.05), z + sign * nz * (d / 2 + 0.05)
        thin = [0.12, 0, 0.12]
        if with_door:
            size = [0.12 if nx else 2.2, 2.6, 2.2 if nx else 0.12]
            parts.append(deco("Door", [fx, 1.3, fz], size, "Inset"))
        for row in range(1 if h < 7 else 2):
            y = 3.6 + row * 3.2
            if y + 0.6 > h:
                break
            size = [thin[0] if nx else along * 0.7, 1.1, along * 0.7 if nx else thin[2]]
            parts.append(deco(f"Windows {row + 1}" + ("" if with_door else " Back"), [fx, y, fz], size, "Inset"))
    body["children"] = []
    return obj(name + " Block", children=[body] + parts)


def tower(name, x, z, h):
    s = TOWER_SIZE
    return obj(name, children=[
        solid(name + " Shaft", [x, h / 2, z], [s, h, s], "StuccoOchre", tag="Concrete"),
        deco(name + " Ledge", [x, h + 0.12, z], [s + 2 * LEDGE, 0.24, s + 2 * LEDGE], "Trim"),
    ])


def cover_objects():
    out = []
    counts = {}
    for kind, x, z, yaw in COVER:
        (sx, sy, sz), material, tag = COVER_KINDS[kind]
        counts[kind] = counts.get(kind, 0) + 1
        name = f"{kind.title()} {counts[kind]}"
        if kind == "explosive car":
            # the template is its own cover box, navigation source, loose parts and fire
            out.append({"template": EXPLOSIVE_CAR_TEMPLATE, "name": name,
                        "transform": {"position": r2([x, 0, z]), "rotation": r2([0, yaw, 0])}})
            continue
        out.append(solid(name, [x, sy / 2, z], [sx, sy, sz], material, tag=tag, layer=COVER_LAYER, yaw=yaw))
        if kind in PROP_LOOKS:
            out[-1]["components"].append(comp("ReplaceMaterial", Replace=[mat(m) for m in PROP_LOOKS[kind]]))
        if kind in ("truck", "car"):
            # the cab: drawn only, the body's box is the cover
            r = math.radians(yaw)
            fwd = (math.sin(r), math.cos(r))
            off = sz * 0.28
            cab_h = 1.0 if kind == "truck" else 0.7
            out.append(deco(name + " Cab", [x + fwd[0] * off, sy + cab_h / 2, z + fwd[1] * off],
                            [sx * 0.9, cab_h, sz * 0.35], "Glass" if kind == "car" else material, yaw=yaw))
    return out


def nests():
    """Sandbags around each firing position, in front of the player's feet and low enough that the
    view down to the nearest enemies passes over them."""
    out = []
    for i, (name, _, _, h, _, _) in enumerate(SPOTS):
        bags = [solid(f"Nest {i + 1} Sandbags {j + 1}", [bx, h + height / 2, bz], [length, height, NEST_DEPTH],
                      "Sandbag", tag="Dirt", layer=COVER_LAYER, yaw=yaw, nav=False)
                for j, (bx, bz, length, height, yaw) in enumerate(nest_pieces(i))]
        out.append(obj(f"Nest {i + 1} {name}", children=bags))
    return out


# ---------------------------------------------------------------------------------------------
# Mission objects: controller, director, templates, points, pools, cameras
# ---------------------------------------------------------------------------------------------
SOLDIER_TEMPLATE = "prefabs/Soldier.json"
PLAYER_TEMPLATE = "prefabs/Player.json"
BARREL_TEMPLATE = "prefabs/ExplosiveBarrel.json"
EXPLOSIVE_CAR_TEMPLATE = "prefabs/ExplosiveCar.json"
TEMPLATE_IDS = {SOLDIER: "soldierTemplate", SOLDIER_ALARM: "soldierAlarmTemplate",
                ZOMBIES[0]: "zombieRagsTemplate", ZOMBIES[1]: "zombieWorkerTemplate",
                ZOMBIES[2]: "zombieBloodiedTemplate", CIVILIAN: "civilianTemplate",
                BLEEDING_CIVILIAN: "bleedingCivilianTemplate", ALIEN: "alienTemplate",
                ALIEN_COMMANDER: "alienCommanderTemplate", GUNMAN: "gunmanTemplate", POLICE: "policeTemplate"}
# the zombies' looks and pace: a shambler, a quicker thin one, a slow heavy one
ZOMBIE_KINDS = {ZOMBIES[0]: ("characters/zombie_rags.json", 0.9, 100),
                ZOMBIES[1]: ("characters/zombie_worker.json", 1.1, 80),
                ZOMBIES[2]: ("characters/zombie_bloodied.json", 0.75, 130)}
# the start panel's button: the kill camera hands the opening view over to the player
START_CALL = ("killCamera", "StartGame")
# the intro rig, in the frame of a firing position (x right, z towards the enemies)
# the sniper character crouches behind and beside the player's spot, far enough back that his
# rifle stays out of the first-person view, with sandbags of his own in front of him
SNIPER_OFFSET = [-0.9, 0, -1.2]
OPENING_STATION = ([1.4, 3.0, -5.5], [16, 0, 0])   # over the character's shoulder
CLOSE_STATION = ([2.0, 2.4, 2.6], [24, 215, 0])    # in front of the nest, looking back at him


def point_id(g, i):
    return f"group{g}Point{i}"


def spawn_groups():
    records, parents = [], []
    for g, (name, kinds, counts, points) in enumerate(GROUPS):
        kids = [obj(f"Point {i + 1}", id=point_id(g, i), pos=[x, 0, z]) for i, (x, z) in enumerate(points)]
        parents.append(obj(f"Group {g:02d} {name}", children=kids))
        records.append({"Name": name,
                        "PlayerAI": [TEMPLATE_IDS[kind] for kind in kinds],
                        "SpawnPointEnemy": [point_id(g, i) for i in range(len(points))],
                        "SpawnCountEnemy": counts})
    return records, obj("Spawn Groups", children=parents)


def firing_positions():
    kids = []
    for m, (name, x, z, h, _, face) in enumerate(SPOTS, start=1):
        # the player template's origin is its chest
        kids.append(obj(f"Mission {m} {name}", id=f"playerSpawn{m}", pos=[x, h + AIM_HEIGHT, z],
                        rot=[0, yaw_towards(x, z, *face), 0]))
    return obj("Player Spawn Points", children=kids)


def templates():
    player_hidden = {path: {"active": False} for path in
                     ("HUD/Scope", "HUD/CrossHair", "HUD/Readiness", "HUD/Grenade Count",
                      "Touch Controls/Fire", "Touch Controls/Grenade", "Touch Controls/Health Kit")}
    return obj("Templates", children=[
        # the scene's HUD replaces the template's own aiming marks, grenade count, fire and item buttons
        {"template": PLAYER_TEMPLATE, "name": "Player Template", "id": "playerTemplate", "active": False,
         "overrides": player_hidden},
        # a soldier not yet alerted notices the sniper only nearby; a hit or an alarm wakes its senses
        {"template": SOLDIER_TEMPLATE, "name": "Soldier Template", "id": TEMPLATE_IDS[SOLDIER], "active": False,
         "overrides": {"": {"StateController": {"viewRadius": SOLDIER_VIEW_RADIUS}}}},
        # the director places 0 to 4 copies on the barrel points
        {"template": BARREL_TEMPLATE, "name": "Barrel Template", "id": "barrelTemplate", "active": False},
        {"template": SOLDIER_TEMPLATE, "name": "Alarm Soldier Template", "id": TEMPLATE_IDS[SOLDIER_ALARM],
         "active": False,
         "overrides": {"": {"Animator": {"controller": "animators/soldier_alarm.json"},
                            "StateController": {"viewRadius": SOLDIER_VIEW_RADIUS}}}},
        *[{"template": "prefabs/Zombie.json", "name": f"{kind.title()} Template", "id": TEMPLATE_IDS[kind],
           "active": False,
           "overrides": {"": {"CharacterBody": {"character": character}, "NavMeshAgent": {"speed": pace},
                              "ZombiHealth": {"health": health}}}}
          for kind, (character, pace, health) in ZOMBIE_KINDS.items()],
        {"template": "prefabs/Civilian.json", "name": "Civilian Template", "id": TEMPLATE_IDS[CIVILIAN],
         "active": False},
        {"template": "prefabs/Civilian.json", "name": "Bleeding Civilian Template",
         "id": TEMPLATE_IDS[BLEEDING_CIVILIAN], "active": False,
         "overrides": {"": {"CivilHealth": {"Healtdecline": True}}}},
        {"template": "prefabs/Alien.json", "name": "Alien Template", "id": TEMPLATE_IDS[ALIEN], "active": False},
        {"template": "prefabs/AlienCommander.json", "name": "Alien Commander Template",
         "id": TEMPLATE_IDS[ALIEN_COMMANDER], "active": False},
        # gunmen see as little as the town's soldiers until they are alerted
        {"template": "prefabs/Gunman.json", "name": "Gunman Template", "id": TEMPLATE_IDS[GUNMAN], "active": False,
         "overrides": {"": {"StateController": {"viewRadius": SOLDIER_VIEW_RADIUS}}}},
        {"template": "prefabs/Police.json", "name": "Police Template", "id": TEMPLATE_IDS[POLICE], "active": False},
    ])


def audio(name, id_, clip, volume=1.0, loop=False):
    return obj(name, id=id_, comps=[comp("AudioSource", clip=clip, volume=volume, loop=loop, playOnAwake=False)])


UFO_HEIGHT = 13.41           # the ship hovers this high over its landing point
UFO_LINE_END = -1.2          # the boarding line ends inside the hull, this far below its middle


def trigger(name, id_, tag, centre, size):
    """A box trigger on the ignore-ray-casts layer, so shots and sight lines pass through it."""
    return obj(name, id=id_, tag=tag, layer=2, pos=centre,
               comps=[comp("BoxCollider", isTrigger=True, size=size)])


def ufo():
    disc = deco("Hull", [0, 0, 0], [16, 1.2, 16], "Steel", mesh="Sphere")
    dome = deco("Dome", [0, 0.9, 0], [6, 3, 6], "ScopeLens", mesh="Sphere")
    ring = deco("Lights", [0, -0.4, 0], [11, 0.3, 11], "ParticleGlow", mesh="Cylinder")
    beam_height = UFO_HEIGHT + UFO_LINE_END
    # the cylinder mesh is two units tall
    beam = deco("Beam", [0, UFO_LINE_END - beam_height / 2, 0], [3.2, beam_height / 2, 3.2], "Beam", mesh="Cylinder")
    # an alien fleeing to the ship walks into the approach trigger on the ground below it, then
    # glides up the beam into the end trigger inside the hull
    approach = trigger("Approach Point", "ufoApproach", "UFOLINE", [0, -UFO_HEIGHT + 1.0, 0], [3, 2, 3])
    end = trigger("Line End", "ufoLineEnd", "UFOLINEEND", [0, UFO_LINE_END, 0], [2.5, 1.5, 2.5])
    cx, cz = UFO_ALERT_POINTS[0]
    return obj("UFO", id="ufoParent", active=False, pos=[cx, UFO_HEIGHT, cz],
               children=[disc, dome, ring, beam, approach, end])


def objective_record(k, label):
    r = {"Name": label, "MissionUi": f"objective{k}", "ControlText": f"objective{k}Label"}
    if k != 5:  # the time limit line has the clock instead of a counter
        r["ValueText"] = f"objective{k}Value"
    return r


def mission_objects():
    records, groups = spawn_groups()
    barrels = obj("Barrel Spawn Points", children=[
        obj(f"Barrel Point {i + 1}", id=f"barrel{i}", pos=[x, 0, z]) for i, (x, z) in enumerate(BARREL_POINTS)])
    alerts = obj("UFO Alert Points", children=[
        obj(f"Alert Point {i + 1}", id=f"ufoAlert{i}", pos=[x, 0, z]) for i, (x, z) in enumerate(UFO_ALERT_POINTS)])
    sounds = obj("Sounds", children=[
        audio("Health Kit", "healthAudio", "audio/purchase_success.json"),
        audio("Body Hit", "hurtAudio", "audio/hit_thud.json"),
        audio("Head Shot", "headShotAudio", "audio/headshot_ring.json"),
        audio("Hit Feedback", "hitFeedbackAudio", "audio/hit_thud.json", volume=0.6),
        audio("Alarm", "alarmAudio", "audio/siren.json", volume=0.8),
    ])
    ingame = comp("InGame",
                  HealthBarSlider="healthBar", HealthAudio="healthAudio",
                  HealthAudioClip=["audio/purchase_success.json"],
                  shootButton="shootButton", GrenadeButton="grenadeButtonInGame", zoomSlider="zoomSlider",
                  HurtCanvas="hurtCanvas", randomMap="map", alarmAmbience="ambience",
                  AI_PlayerPack=records,
                  UfoAlertPoint=[f"ufoAlert{i}" for i in range(len(UFO_ALERT_POINTS))],
                  Barel="barrelTemplate", BarelSpawn=[f"barrel{i}" for i in range(len(BARREL_POINTS))],
                  Hurt="hurtAudio", HurtClip=["audio/hit_thud.json"], HeadShootHurt="headShotAudio",
                  ShootAnimationSource="hitFeedbackAudio",
                  # a distinct sound per kind: a body-shot kill, a head shot, a hit that did not kill
                  ShootAnimationClip=["audio/kill_confirm.json", "audio/headshot_ring.json", "audio/hit_tick.json"],
                  hitFeedback="hitFeedback",
                  CrossHair="crossHair", CrossHairCount="readiness", Scope="scope",
                  LevelCamera="killCamera", AlarmSource="alarmAudio", UFOParent="ufoParent",
                  UFOTransform="ufoApproach", UFOTransformLine="ufoLineEnd",
                  DeadFalse=["hud", "itemButtons"], Overlay="overlay")
    controller = comp("LevelController_Korvid",
                      GrenadeButtonInGame="grenadeButtonInGame", HealthButtonInGame="healthButtonInGame",
                      GrenadeCountIG="grenadeCountInGame", HealthCountIG="healthCountInGame",
                      GrenadeButton="buyGrenade", HealthButton="buyHealth",
                      GrenadePrice=GRENADE_PRICE, HealthPrice=HEALTH_PRICE,
                      GrenadePriceText="grenadePrice", GrenadeText="grenadeHeld",
                      HealthPricetext="healthPrice", HealthText="healthHeld",
                      PurchaseFailed="purchaseFailed", StartMenuPanel="startPanel",
                      MissionCompletePanel="missionCompletePanel", MissionFailedPanel="missionFailedPanel",
                      DeadMainText="deadMainText", DeadAciqlamaText="deadReasonText",
                      MissionUi=[objective_record(k, label) for k, (label, _, _) in enumerate(OBJECTIVES)],
                      MissionUIStart=[{"Name": label, "MissionUi": f"startObjective{k}",
                                       "IdleTextString": title, "additionalTextString": hint}
                                      for k, (label, title, hint) in enumerate(OBJECTIVES)],
                      PlayerSpawnPoint=[f"playerSpawn{m}" for m in range(1, 9)],
                      timeRemaining=START_TIME, timeText="timeText",
                      GoldText="goldText", CashText="cashText", _GameManager_Korvid="gameManager",
                      _gunshop="gunsShop", _badgeShop="badgeShop")
    return [
        obj("Firebase", comps=[comp("Firebase_Analytics"), comp("FirebaseInGame")]),
        obj("GameManager_Korvid", id="gameManager",
            comps=[comp("GameManager_Korvid", SelectedPlayer="playerTemplate", **SCORES)]),
        obj("Settings", id="settings",
            comps=[comp("Settings", RateInterval=3, rateApp="ratePanel", Dil="English")]),
        obj("GameController", id="gameController", tag="GameController",
            # the first soldier scans the cover into the lookup
            comps=[ingame, controller,
                   comp("AlertManagement", alertRadius=45, extraWaves=0, blastRadius=BLAST_HEARING),
                   comp("CoverLookup"),
                   # hears "HeadShotCallback" here, on the GameController object
                   comp("HitFeedback", cid="hitFeedback", hitMarker="hitMarker", killMarker="killMarker",
                        headShotCallout="headShotCallout", scorePopup="scorePopup", scoreText="scorePopup")]),
        obj("Bullets", comps=[comp("BulletPoll", obnjectToPool="prefabs/Bullet.json", amountToPool=12)]),
        obj("Hit Markers", comps=[comp("HitPoll", obnjectToPool="prefabs/effects/HitMarker.json", amountToPool=6)]),
        obj("Kill Markers", comps=[comp("KillPoll", obnjectToPool="prefabs/effects/KillMarker.json",
                                        amountToPool=6)]),
        templates(), groups, firing_positions(), barrels, alerts, ufo(), sounds, *intro(),
    ]


def intro():
    """The sniper character, the opening view's target and the kill camera with its stations, put
    at the pose of the mission's firing position before their first frame."""
    poses = [SPOTS[0]] + SPOTS  # by mission number; 0 is never played
    positions = [[x, h, z] for _, x, z, h, _, _ in poses]
    rotations = [[0, round(yaw_towards(x, z, *face), 2), 0] for _, x, z, _, _, face in poses]
    views = [[face[0], 1.5, face[1]] for *_, face in poses]
    smoke = obj("Death Smoke", id="deathSmoke", active=False, pos=[SNIPER_OFFSET[0], 0.8, SNIPER_OFFSET[2]],
                rot=[-90, 0, 0], comps=[comp("ParticleSystem", looping=True, duration=1, startLifetime=2.5,
                                             startSpeed=0.8, spread=20, gravity=-0.05, startSize=0.5, endSize=1.6,
                                             emissionRate=6, burstCount=0, material="materials/Smoke.json",
                                             startColor=[0.3, 0.28, 0.26, 0.6], endColor=[0.5, 0.48, 0.45, 0])])
    # the character carries its own poses: it turns to face the player's rifle during a reload and
    # is put back afterwards
    sniper_at = []
    for (x, h, z), (_, yaw, _) in zip(positions, rotations):
        r = math.radians(yaw)
        ox, _, oz = SNIPER_OFFSET
        sniper_at.append([round(x + ox * math.cos(r) + oz * math.sin(r), 3), h,
                          round(z - ox * math.sin(r) + oz * math.cos(r), 3)])
    # during a reload cut he faces the enemies' side of the mission, as the player does
    sniper = {"template": "prefabs/SniperCharacter.json", "name": "Sniper Character", "id": "sniper",
              "components": [comp("StartAnimation", cid="sniperPose", Position=sniper_at, Rotation=rotations)],
              # the template's shadow lies at ground height 0, far below a roof, and would make the
              # kill camera frame the street under the character
              "overrides": {"": {"CharacterEvent": {"_StartAnimation": "sniperPose", "Target": "viewTarget"}},
                            "Shadow": {"active": False}}}
    rig = obj("Intro", comps=[comp("StartAnimation", Position=positions, Rotation=rotations)], children=[
        obj("Opening Station", id="openingStation", pos=OPENING_STATION[0], rot=OPENING_STATION[1]),
        obj("Close Station", id="closeStation", pos=CLOSE_STATION[0], rot=CLOSE_STATION[1]),
        smoke,
    ])
    view = obj("Opening View Target", id="viewTarget",
               comps=[comp("StartAnimation", Position=views, Rotation=[[0, 0, 0]] * len(views))])
    camera = {"template": "prefabs/KillCamera.json", "name": "Kill Camera", "id": "killCamera",
              "overrides": {"": {
                  # the kill camera draws the opening view; starting the mission switches it off
                  "Camera": {"enabled": True}, "AudioListener": {"enabled": True},
                  "LookAtFollower": {"target": "viewTarget"},
                  "KillCamera": {"Player": "sniper", "Weapon": "viewTarget", "anim": "sniper",
                                 "_CharacterEvent": "sniper/characterEvent", "Particle": "deathSmoke",
                                 "CamPoint": ["openingStation", "closeStation"]}}}}
    # the final kill's bullet, followed in slow motion; drawn over every other camera
    bullet_cam = obj("Bullet Camera", id="bulletCamera", comps=[
        comp("Camera", enabled=False, fieldOfView=45, nearClipPlane=0.05, farClipPlane=800, cullingMask=-8193,
             depth=10),
        comp("AudioListener", enabled=False),
        comp("BulletCamera", timeScale=0.1, followDistance=2.4, sideOffset=0.6, height=0.3, holdSeconds=0.7)])
    return [rig, sniper, view, camera, bullet_cam]


# ---------------------------------------------------------------------------------------------
# Screen UI (reference 1920 x 1080, y up). The screens' rules: nothing overlaps, nothing is cut
# off, no text below 3 % of the screen height (33 units), panel buttons at least 9 % (98 units),
# labels on their buttons, count badges above them, one name per item.
# ---------------------------------------------------------------------------------------------
GOLD = [0.95, 0.76, 0.3, 1]
CASH = [0.45, 0.82, 0.45, 1]
INK = [0.94, 0.9, 0.82, 1]
DIM = [0.72, 0.68, 0.6, 1]
DARK_INK = [0.1, 0.07, 0.04, 1]
PANEL = [0.11, 0.09, 0.07, 0.97]
ROW = [0.05, 0.04, 0.03, 0.55]
RED = [0.86, 0.24, 0.18, 1]
QUIET = [0.16, 0.13, 0.1, 0.95]   # a second button beside a gold one

SMALL, BODY, LABEL = 34, 38, 44   # text sizes
BIG_BUTTON = (460, 120)
PANEL_BUTTON = (520, 110)
# the items' one name each, on the briefing and the HUD
ITEM_NAMES = {"Grenade": "GRENADE", "Health": "HEALTH KIT"}
HUD_ITEM_LABELS = {"Grenade": "GRENADE", "Health": "HEALTH\nKIT"}
ITEM_BUTTON = 180                  # the HUD's round item buttons
PANEL_ORDER = 60                   # panels cover the on-screen controls (drawn at 50)
OFFER_ORDER = PANEL_ORDER + 1      # the paid gift's pop-up lies over the briefing it is won on
MENU_SCENE = 1                     # build index of the menu


def rect(a_min, a_max, pivot, pos, size):
    return comp("RectTransform", anchorMin=list(a_min), anchorMax=list(a_max), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def at(anchor, pos, size, pivot=None):
    return rect(anchor, anchor, pivot or anchor, pos, size)


STRETCH = rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))


def handed(layout):
    """The layout of a HUD element beside the touch controls: mirrored with them for the left hand."""
    layout["fields"]["handed"] = True
    return layout


def node(name, layout, *more, children=None, **kw):
    return obj(name, comps=[layout, *more], children=children, **kw)


def text(name, layout, txt, size=BODY, align="MiddleCenter", color=INK, bold=False, id_=None, shadow=True, wrap=True):
    fields = {"text": txt, "fontSize": size, "alignment": align, "color": color, "wrap": wrap}
    if bold:
        fields["fontStyle"] = "Bold"
    if not shadow:
        fields["shadow"] = False
    return node(name, layout, comp("Text", **fields), id=id_)


def image(name, layout, color, sprite="", id_=None, children=None, active=None, raycast=False, enabled=None,
          **more):
    return node(name, layout, comp("Image", enabled=enabled, color=color, sprite=sprite, raycastTarget=raycast,
                                   **more), children=children, id=id_, active=active)


def button(name, layout, label, color, calls, id_=None, label_color=None, size=LABEL, children=None):
    kids = []
    if label:
        kids.append(text("Label", STRETCH, label, size=size, bold=True, color=label_color or DARK_INK,
                         shadow=False, id_=(id_ + "Label") if id_ else None))
    return node(name, layout, comp("Image", color=color, sprite="shape:rounded", raycastTarget=True),
                comp("Button", onClick=calls, disabledColor=[0.55, 0.55, 0.55, 0.6]),
                children=kids + (children or []), id=id_)


def call(target, method, argument=None):
    c = {"target": target, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def cash_icon(layout, colour=CASH):
    """A banknote with its round mark: cash buys rifles and items."""
    mark = [min(1.0, c * 0.55 + 0.45) for c in colour[:3]] + [1]
    return image("Cash Icon", layout, colour, "shape:rounded", children=[
        image("Mark", rect((0.36, 0.2), (0.64, 0.8), (0.5, 0.5), (0, 0), (0, 0)), mark, "shape:circle")])


def gold_icon(layout):
    """A coin: gold buys badges."""
    return image("Gold Icon", layout, GOLD, "shape:circle")


# ---- the play HUD -----------------------------------------------------------------------------
OBJECTIVE_SIZE = (600, 66)
OBJECTIVE_STEP = 78


def objective_row(k, label, y):
    return image(f"Objective {k} {label}", at((0, 1), (36, y), OBJECTIVE_SIZE), ROW, "shape:rounded",
                 id_=f"objective{k}", active=False, children=[
                     image("Mark", at((0, 0.5), (18, 0), (26, 26), (0, 0.5)), GOLD, "shape:circle"),
                     text("Label", at((0, 0.5), (58, 0), (370, 60), (0, 0.5)), label, size=36, align="MiddleLeft",
                          id_=f"objective{k}Label"),
                     text("Value", at((1, 0.5), (-18, 0), (160, 60), (1, 0.5)), "", size=40, align="MiddleRight",
                          bold=True, color=GOLD, id_=f"objective{k}Value"),
                 ])


def time_limit_row(label, y):
    """The time-limit line also carries the clock at the top centre."""
    row = objective_row(5, label, y)
    row["components"] = [STRETCH]
    row["children"] = [
        image("Line", at((0, 1), (36, y), OBJECTIVE_SIZE), ROW, "shape:rounded", children=[
            image("Mark", at((0, 0.5), (18, 0), (26, 26), (0, 0.5)), RED, "shape:circle"),
            text("Label", at((0, 0.5), (58, 0), (520, 60), (0, 0.5)), label, size=36, align="MiddleLeft",
                 id_="objective5Label")]),
        image("Clock", at((0.5, 1), (0, -18), (230, 78)), ROW, "shape:rounded", children=[
            text("Time", STRETCH, "00:00", size=54, bold=True, id_="timeText")]),
    ]
    return row


def hud():
    rows = []
    for k, (label, _, _) in enumerate(OBJECTIVES):
        y = -36 - OBJECTIVE_ROW[k] * OBJECTIVE_STEP
        rows.append(time_limit_row(label, y) if k == 5 else objective_row(k, label, y))
    aim = [
        image("Scope", STRETCH, [0.02, 0.02, 0.03, 1], "shape:vignette", id_="scope", active=False, children=[
            image("Reticle", at((0.5, 0.5), (0, 0), (1080, 1080)), [0.02, 0.02, 0.02, 0.95], "shape:reticle",
                  thickness=3)]),
        image("CrossHair", at((0.5, 0.5), (0, 0), (72, 72)), [1, 1, 1, 0.9], "shape:crosshair", id_="crossHair",
              thickness=4),
        image("Readiness", at((0.5, 0.5), (0, 0), (150, 150)), [0.55, 0.95, 0.45, 0.85], "shape:ring",
              id_="readiness", type="Filled", fillMethod="Radial360", fillAmount=0.0, fillOrigin=2, thickness=5),
    ]
    health = node("Health", handed(at((0, 0), (36, 36), (480, 64))), children=[
        image("Heart", at((0, 0.5), (0, 0), (46, 46), (0, 0.5)), RED, "shape:circle"),
        node("Health Bar", at((0, 0.5), (60, 0), (410, 26), (0, 0.5)),
             comp("Slider", minValue=0, maxValue=100, value=100, interactable=False,
                  trackColor=[0.08, 0.06, 0.05, 0.7], fillColor=[0.82, 0.2, 0.16, 1], handleColor=[0, 0, 0, 0],
                  disabledColor=[1, 1, 1, 1]), id="healthBar"),
    ])
    # the aim speed: the look's sensitivity, on the right edge above the aim button, low and short
    # enough that with the largest buttons (its place grown with theirs) it stays under the pause
    # button; its value beside it on the side of the screen's middle, in either hand
    speed = node("Aim Speed", handed(at((1, 0), (-40, 590), (64, 240), (1, 0))),
                 comp("Slider", minValue=1, maxValue=20, value=7, wholeNumbers=True, direction="BottomToTop",
                      trackColor=[0.05, 0.04, 0.03, 0.55], fillColor=[0.95, 0.76, 0.3, 0.85]),
                 comp("SliderHandler"), id="zoomSlider", children=[
                     text("value", handed(at((0, 0.5), (-14, 0), (90, 46), (1, 0.5))), "7", size=40, bold=True,
                          align="MiddleRight"),
                     text("Caption", at((0.5, 0), (0, -8), (150, 40), (0.5, 1)), "SPEED", size=SMALL, color=DIM)])
    pause = button("Pause", at((1, 1), (-30, -30), (96, 96), (1, 1)), "", ROW,
                   [call("pauseMenu", "Pause")], id_="pauseButton", children=[
                       image("Bar Left", at((0.5, 0.5), (-14, 0), (16, 46)), INK, "shape:rounded"),
                       image("Bar Right", at((0.5, 0.5), (14, 0), (16, 46)), INK, "shape:rounded")])
    hud_root = node("HUD", STRETCH, id="hud", children=aim + rows + [health, speed, pause, feedback()])
    # the fire button is the scene's, so that the kill camera's cuts can hide it
    fire = node("Fire Button", at((1, 0), (-60, 60), (250, 250), (1, 0)),
                comp("TouchButton", anchorMin=[1, 0], anchorMax=[1, 0], pivot=[1, 0], anchoredPosition=[-60, 60],
                     sizeDelta=[250, 250], shape="Circle", label="FIRE", color=[0.85, 0.25, 0.2, 0.45],
                     buttonName="Fire1", keyCode="Mouse0"),
                comp("FastShot_Dynamic", _FastShot_Static="playerTemplate", _tocuhButton="shootButton"),
                id="shootButton")
    items = node("Item Buttons", STRETCH, id="itemButtons", children=[
        fire,
        item_button("Grenade", "grenade", "Grenade", (-340, 50), [0.5, 0.6, 0.3, 0.55]),
        item_button("Health Kit", "health", "BuyHelath", (-340, 250), [0.3, 0.7, 0.4, 0.55]),
    ])
    balances = node("Balances", at((1, 1), (-150, -30), (540, 70)), children=[
        balance("Gold", (-280, 0), gold_icon, "goldText"), balance("Cash", (0, 0), cash_icon, "cashText")])
    return obj("HUD Canvas", comps=[comp("RectTransform"), comp("Canvas", sortingOrder=5)],
               children=[hud_root, items, balances])


def flash(duration, start_scale=1.4, pop_in=0.15, fade_from=0.55, rise=0):
    return comp("UiFlash", duration=duration, startScale=start_scale, endScale=1.0, popIn=pop_in,
                fadeFrom=fade_from, rise=rise)


def feedback():
    """Hit feedback at the reticle: a hit, a kill, the head-shot call-out and the score earned."""
    marks = node("Marks", STRETCH, children=[
        node("Hit Marker", at((0.5, 0.5), (0, 0), (96, 96)),
             comp("Image", color=[1, 1, 1, 0.95], sprite="shape:hitmarker", thickness=5, raycastTarget=False),
             flash(0.25, 1.5), id="hitMarker", active=False),
        node("Kill Marker", at((0.5, 0.5), (0, 0), (140, 140)),
             comp("Image", color=[0.95, 0.2, 0.15, 1], sprite="shape:hitmarker", thickness=9, raycastTarget=False),
             flash(0.5, 1.9, pop_in=0.2), id="killMarker", active=False)])
    return node("Hit Feedback", STRETCH, children=[
        marks,
        node("Head Shot", at((0.5, 0.5), (0, 190), (640, 90)),
             comp("Text", text="HEADSHOT", fontSize=66, alignment="MiddleCenter", color=GOLD, fontStyle="Bold",
                  wrap=False), flash(1.1, 1.7, pop_in=0.12, fade_from=0.65, rise=30), id="headShotCallout",
             active=False),
        node("Score", at((0.5, 0.5), (310, 70), (220, 70)),
             comp("Text", text="+40", fontSize=54, alignment="MiddleLeft", color=CASH, fontStyle="Bold",
                  wrap=False), flash(1.0, 1.3, fade_from=0.6, rise=70), id="scorePopup", active=False),
    ])


def balance(name, pos, icon, text_id):
    return image(name, at((1, 0.5), pos, (260, 70), (1, 0.5)), ROW, "shape:rounded", children=[
        icon(at((0, 0.5), (16, 0), (48, 34) if icon is cash_icon else (42, 42), (0, 0.5))),
        text("Amount", at((1, 0.5), (-18, 0), (170, 62), (1, 0.5)), "0", size=40, align="MiddleRight", bold=True,
             id_=text_id)])


def item_button(name, key, button_name, pos, colour):
    item = "Grenade" if key == "grenade" else "Health"
    size = [ITEM_BUTTON, ITEM_BUTTON]
    layout = at((1, 0), pos, size, (1, 0))
    touch = comp("TouchButton", anchorMin=[1, 0], anchorMax=[1, 0], pivot=[1, 0], anchoredPosition=list(pos),
                 sizeDelta=size, shape="Circle", label=HUD_ITEM_LABELS[item], color=colour, buttonName=button_name,
                 keyCode="None")
    # the count badge is the button's child: drawn over its corner
    return node(f"{name} Button", layout, touch, id=f"{key}ButtonInGame", active=False, children=[
        image("Count Badge", at((1, 1), (10, 10), (64, 64), (1, 1)), [0.08, 0.06, 0.05, 0.9], "shape:circle",
              children=[text("Count", STRETCH, "0", size=36, bold=True, id_=f"{key}CountInGame")])])


def hurt_canvas():
    return obj("Hurt Canvas", id="hurtCanvas", comps=[comp("RectTransform"), comp("Canvas", sortingOrder=4)])


# ---- panels -----------------------------------------------------------------------------------
def window(name, size, children, id_=None, active=False, shade=0.7):
    trim = image("Trim", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 8)), GOLD)
    body = image("Window", at((0.5, 0.5), (0, 0), size), PANEL, raycast=True,
                 children=[trim] + children, id_=(id_ + "Body") if id_ else None)
    return image(name, STRETCH, [0, 0, 0, shade], id_=id_, active=active, raycast=True, children=[body])


def title(txt, y=-30, size=60, color=GOLD, id_=None, width=1200):
    return text("Title", at((0.5, 1), (0, y), (width, size + 24), (0.5, 1)), txt, size=size, bold=True, color=color,
                id_=id_)


START_WINDOW = (1400, 900)
START_ROW = (660, 140)
START_ROW_STEP = 156
OBJECTIVES_X, SUPPLIES_X = -290, 370


def start_objective(k, label):
    y = 190 - OBJECTIVE_ROW[k] * START_ROW_STEP
    return node(f"Objective {k} {label}", at((0.5, 0.5), (OBJECTIVES_X, y), START_ROW),
                comp("Idle", countEnemy=f"start{k}Count", IdleText=f"start{k}Title", additionalText=f"start{k}Hint"),
                id=f"startObjective{k}", active=False, children=[
                    image("Back", STRETCH, ROW, "shape:rounded"),
                    # the count: "X9", or the time limit as the game writes it ("158.8s")
                    text("Count", at((0, 0.5), (10, 0), (170, 90), (0, 0.5)), "", size=42, bold=True, color=GOLD,
                         id_=f"start{k}Count", wrap=False),
                    text("Title", at((0, 1), (190, -12), (456, 46), (0, 1)), "", size=36, bold=True,
                         align="UpperLeft", id_=f"start{k}Title"),
                    text("Hint", at((0, 0), (190, 10), (456, 76), (0, 0)), "", size=SMALL, color=DIM,
                         align="LowerLeft", id_=f"start{k}Hint")])


def start_panel():
    lines = [start_objective(k, label) for k, (label, _, _) in enumerate(OBJECTIVES)]
    shop = [
        shop_card("Grenade", "grenade", (SUPPLIES_X, 146), "Grenade"),
        shop_card("Health Kit", "health", (SUPPLIES_X, -122), "Health"),
    ]
    kids = [title("MISSION BRIEFING"),
            text("Objectives Caption", at((0.5, 0.5), (OBJECTIVES_X, 300), (640, 48)), "OBJECTIVES", size=SMALL,
                 color=DIM),
            text("Shop Caption", at((0.5, 0.5), (SUPPLIES_X, 300), (480, 48)), "SUPPLIES", size=SMALL, color=DIM),
            *lines, *shop,
            button("Start", at((0.5, 0), (0, 40), BIG_BUTTON, (0.5, 0)), "START", GOLD,
                   [call(*START_CALL)], id_="startButton", size=54),
            button("Armoury", at((0.5, 0), (-440, 40), (320, 120), (0.5, 0)), "ARMOURY", [0.86, 0.8, 0.68, 1],
                   [call("shop", "Open")], id_="armouryButton", size=46),
            watch_ad_button("Gift", at((0.5, 0), (440, 40), (320, 120), (0.5, 0)), "FREE CASH", "Cash", "giftButton"),
            offer_checks()]
    panel = window("Start Panel", START_WINDOW, kids, id_="startPanel")
    panel["children"] += briefing_offers()
    return panel


def item_icon(item, layout):
    """A grenade (an olive body with its lever) or a health kit (a white case with a red cross)."""
    if item == "Grenade":
        return image("Icon", layout, [0.36, 0.42, 0.2, 1], "shape:circle", children=[
            image("Band", at((0.5, 0.5), (0, 0), (84, 12)), [0.24, 0.28, 0.13, 1]),
            image("Lever", at((0.5, 1), (18, 10), (16, 34), (0.5, 1)), [0.6, 0.62, 0.6, 1], "shape:rounded")])
    return image("Icon", layout, [0.93, 0.92, 0.88, 1], "shape:rounded", children=[
        image("Cross Up", at((0.5, 0.5), (0, 0), (20, 56)), RED),
        image("Cross Across", at((0.5, 0.5), (0, 0), (56, 20)), RED)])


def shop_card(name, key, pos, item):
    price = GRENADE_PRICE if item == "Grenade" else HEALTH_PRICE
    most = 3 if item == "Grenade" else 1
    buy = button("Buy", at((0.5, 0), (0, 16), (448, 104), (0.5, 0)), "", CASH,
                 [call("gameController", "buyItem", item)], id_=f"buy{name.split()[0]}", children=[
                     cash_icon(at((0.5, 0.5), (-110, 0), (60, 40)), [0.12, 0.36, 0.14, 1]),
                     text("Price", at((0.5, 0.5), (30, 0), (200, 80)), str(int(price)), size=LABEL, bold=True,
                          color=[0.06, 0.12, 0.05, 1], shadow=False, id_=f"{key}Price", wrap=False)])
    return image(f"{name} Card", at((0.5, 0.5), pos, (480, 250)), ROW, "shape:rounded", children=[
        item_icon(item, at((0, 1), (22, -22), (84, 84), (0, 1))),
        text("Name", at((0, 1), (124, -16), (340, 48), (0, 1)), ITEM_NAMES[item], size=BODY, bold=True,
             align="UpperLeft"),
        # the count held against the most one can carry, as the game writes it ("2/3")
        text("Held Caption", at((0, 1), (124, -70), (120, 42), (0, 1)), "HELD", size=SMALL, color=DIM,
             align="UpperLeft"),
        text("Held", at((0, 1), (244, -70), (120, 42), (0, 1)), f"0/{most}", size=SMALL, bold=True,
             align="UpperLeft", id_=f"{key}Held"),
        buy,
    ])


def purchase_failed():
    kids = [text("Message", at((0.5, 0.5), (0, 50), (640, 120)), "NOT ENOUGH CASH", size=52, bold=True, color=RED),
            button("Close", at((0.5, 0), (0, 30), (300, 104), (0.5, 0)), "OK", GOLD,
                   [call("purchaseFailed", "SetActive", False)])]
    return window("Purchase Failed", (760, 330), kids, id_="purchaseFailed", shade=0.3)


def mission_complete_panel():
    marks = []
    for k in range(7):
        # mark k sits where the bar stands once mission k + 1 is done
        marks.append(image(f"Mark {k + 1}", at(((k + 1) / 7, 0.5), (0, 0), (56, 56), (0.5, 0.5)),
                           [0.9, 0.86, 0.78, 1], "shape:ring", id_=f"missionMark{k}", thickness=6))
    bar_fields = dict(minValue=0, maxValue=7, value=0, interactable=False, trackColor=[0.05, 0.04, 0.03, 0.8],
                      handleColor=[0, 0, 0, 0], disabledColor=[1, 1, 1, 1])
    body = [
        title("MISSION COMPLETE", size=68, width=1100),
        node("Mission Bar", at((0.5, 1), (0, -160), (880, 22), (0.5, 1)),
             comp("Slider", fillColor=GOLD, **bar_fields), id="missionSlider",
             children=[node("Marks", STRETCH, children=marks)]),
        text("Level Caption", at((0.5, 1), (-330, -220), (260, 48), (0.5, 1)), "LEVEL", size=SMALL, color=DIM),
        text("Level", at((0.5, 1), (-330, -266), (260, 70), (0.5, 1)), "1", size=58, bold=True, id_="levelText"),
        node("Level Bar", at((0.5, 1), (80, -292), (560, 26), (0.5, 1)),
             comp("Slider", fillColor=[0.45, 0.7, 0.95, 1], **bar_fields), id="levelSlider"),
        text("Level Points", at((0.5, 1), (80, -230), (560, 50), (0.5, 1)), "0/1400", size=BODY,
             id_="levelCountText"),
        # the mission's figures: kills, head shots, accuracy, time
        text("Figures", at((0.5, 1), (0, -356), (1100, 50), (0.5, 1)), "", size=BODY, color=DIM,
             id_="missionFigures", wrap=False),
        reward("Gold", (-190, -150), gold_icon, GOLD, "rewardGold"),
        reward("Cash", (190, -150), cash_icon, CASH, "rewardCash"),
        button("Claim", at((0.5, 0), (0, 40), BIG_BUTTON, (0.5, 0)), "CLAIM", GOLD,
               [call("missionCompletePanel", "Claim")], size=54),
    ]
    panel = image("Mission Complete", STRETCH, [0, 0, 0, 0.6], id_="missionCompletePanel", active=False,
                  raycast=True, children=[
                      image("Body", at((0.5, 0.5), (0, 0), (1200, 820)), PANEL, raycast=True,
                            id_="rewardPanel", children=[
                                image("Trim", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 8)), GOLD)] + body)])
    return panel


def mission_complete_component():
    return comp("MissionComplete",
                MissionSlider="missionSlider", NextMissionTexture="shape:circle",
                nextmissionEnable=[k + 0.95 for k in range(8)], BarCount=[k + 1.0 for k in range(8)],
                MissionCount=[f"missionMark{k}" for k in range(7)], speed=1.5, LevelSlider="levelSlider",
                LevelBarCount=[k + 1.0 for k in range(8)], LevelCountText="levelCountText", LevelText="levelText",
                GoldText="rewardGold", XPText="rewardCash", rewardPanel="rewardPanel", figuresText="missionFigures",
                MissionCompleteAudio=["panelAudio", "countAudio1", "countAudio2", "countAudio3"])


def reward(name, pos, icon, colour, id_):
    return image(f"{name} Reward", at((0.5, 0.5), pos, (320, 150)), ROW, "shape:rounded", children=[
        icon(at((0.5, 1), (0, -18), (64, 44) if icon is cash_icon else (54, 54), (0.5, 1))),
        text("Amount", at((0.5, 0), (0, 12), (300, 72), (0.5, 0)), "0", size=56, bold=True, color=colour, id_=id_)])


def to_menu():
    """Calls that leave the mission for the menu, under the loading screen."""
    return [call("gameController", "timeScale", 1), call("menuLoader", "SetActive", True)]


def mission_failed_panel():
    kids = [title("MISSION FAILED", y=-50, size=72, color=RED, id_="deadMainText", width=900),
            text("Reason", at((0.5, 0.5), (0, 30), (860, 160)), "", size=40, id_="deadReasonText"),
            button("Restart", at((0.5, 0), (-200, 50), (360, 120), (0.5, 0)), "RESTART", GOLD,
                   [call("gameController", "MissionRestart")], size=50),
            button("Menu", at((0.5, 0), (200, 50), (360, 120), (0.5, 0)), "MENU", QUIET, to_menu(),
                   label_color=INK, size=50)]
    return window("Mission Failed", (1100, 600), kids, id_="missionFailedPanel")


def rate_panel():
    kids = [text("Title", at((0.5, 0.5), (0, 170), (820, 90)), "ENJOYING SCOPELINE?", size=56, bold=True, color=GOLD),
            text("Body", at((0.5, 0.5), (0, 40), (780, 140)), "A rating on the store helps us make more missions.",
                 size=BODY),
            button("Rate", at((0.5, 0.5), (-190, -160), (340, 110)), "RATE NOW", GOLD,
                   [call("settings", "RateClick", True), call("ratePanel", "SetActive", False)]),
            button("Later", at((0.5, 0.5), (190, -160), (340, 110)), "LATER", QUIET,
                   [call("settings", "RateClick", False), call("ratePanel", "SetActive", False)], label_color=INK)]
    return window("Rate Panel", (900, 520), kids, id_="ratePanel")


def pause_panel():
    step = PANEL_BUTTON[1] + 24
    entries = [("Resume", "RESUME", GOLD, [call("pauseMenu", "Resume")]),
               ("Restart", "RESTART", QUIET, [call("pauseMenu", "Resume"), call("gameController", "MissionRestart")]),
               ("Settings", "SETTINGS", QUIET, [call("gameSettings", "SetActive", True)]),
               ("Menu", "MENU", QUIET, [call("pauseMenu", "Resume")] + to_menu())]
    kids = [title("PAUSED", size=64)]
    for i, (name, label, colour, calls) in enumerate(entries):
        kids.append(button(name, at((0.5, 1), (0, -140 - i * step), PANEL_BUTTON, (0.5, 1)), label, colour, calls,
                           label_color=DARK_INK if colour is GOLD else INK))
    return window("Pause Panel", (900, 720), kids, id_="pausePanel")


SETTINGS_PANEL_TEMPLATE = "prefabs/SettingsPanel.json"  # written by scripts/make_settings_panel.py


def settings_panel():
    """The player's settings, the same panel as the menu's, over the pause panel."""
    return {"template": SETTINGS_PANEL_TEMPLATE, "name": "Game Settings", "id": "gameSettings", "active": False}


def ui_objects():
    panel_sounds = obj("Panel Sounds", children=[
        audio("Panel", "panelAudio", "audio/purchase_success.json"),
        audio("Count 1", "countAudio1", "audio/ui_click.json"),
        audio("Count 2", "countAudio2", "audio/ui_click.json"),
        audio("Count 3", "countAudio3", "audio/ui_click.json")])
    complete = mission_complete_panel()
    complete["components"].append(mission_complete_component())
    overlay = image("Overlay", STRETCH, [0.05, 0.03, 0.02, 0.45], id_="overlay", enabled=False)
    pause = pause_panel()
    # on an object that stays active, so that it hears the application go to the background
    pause_menu = obj("Pause Menu", id="pauseMenu", comps=[comp(
        "PauseMenu", panel="pausePanel", playHud="hud",
        otherPanels=["startPanel", "missionCompletePanel", "missionFailedPanel", "ratePanel"])])
    panels = obj("Panel Canvas", comps=[comp("RectTransform"), comp("Canvas", sortingOrder=PANEL_ORDER)], children=[
        overlay, start_panel(), complete, mission_failed_panel(), purchase_failed(), rate_panel(), pause,
        settings_panel()])
    # leaving for the menu: the menu scene loads under the loading screen when this is switched on
    menu_loader = obj("Menu Loader", id="menuLoader", active=False,
                      comps=[comp("SceneTransitioner", sceneToTransitionTo=MENU_SCENE)])
    return [hud(), hurt_canvas(), panels, panel_sounds, menu_loader, pause_menu]


# ---------------------------------------------------------------------------------------------
# Map variation: decoration pieces and slot markers per quarter, police units, mission props
# ---------------------------------------------------------------------------------------------
# Each quarter's pieces trade places with its slot markers at load (RandoomMap), so a piece may
# end up on any slot or on any other piece's place of its quarter: the checks try every piece
# kind of a quarter on every one of those places. A piece stands on its origin at the ground;
# its collider and navigation box rise from there.
PROP_CLEARANCE = 2.2         # free ground between a prop and any other blocker, so no passage closes
PROP_POINT_CLEARANCE = 1.6   # from spawn, barrel and alert points to a prop's edge
PROP_LAYER = COVER_LAYER     # soldiers may take cover behind them

# kind: collider size (x, y, z) from the ground, surface tag, drawn parts (mesh, centre, size,
# material, yaw) in the piece's frame
DECOR_KINDS = {
    "drums": ((1.6, 1.0, 1.6), "Metal", [
        ("Cylinder", (-0.4, 0.5, -0.35), (0.7, 1.0, 0.7), "VehicleRust", 0),
        ("Cylinder", (0.42, 0.5, -0.3), (0.7, 1.0, 0.7), "ContainerBlue", 0),
        ("Cylinder", (0.0, 0.5, 0.42), (0.7, 1.0, 0.7), "VehicleRust", 0)]),
    "pallets": ((1.4, 0.9, 1.2), "", [
        ("Cube", (0, 0.12, 0), (1.4, 0.24, 1.2), "GunWood", 0),
        ("Cube", (0, 0.42, 0), (1.4, 0.24, 1.2), "Crate", 0),
        ("Cube", (0.05, 0.72, 0.02), (1.3, 0.24, 1.1), "GunWood", 6)]),
    "cart": ((1.4, 1.0, 2.4), "", [
        ("Cube", (0, 0.72, 0), (1.3, 0.5, 2.3), "Crate", 0),
        ("Cylinder", (-0.68, 0.42, 0.2), (0.84, 0.1, 0.84), "GunMetal", 0),
        ("Cylinder", (0.68, 0.42, 0.2), (0.84, 0.1, 0.84), "GunMetal", 0),
        ("Cube", (0, 0.5, -1.4), (0.12, 0.12, 0.9), "GunWood", 0)]),
    "tyres": ((1.0, 0.9, 1.0), "", [
        ("Cylinder", (0, 0.15, 0), (0.95, 0.28, 0.95), "GunMetal", 0),
        ("Cylinder", (0.03, 0.44, 0), (0.95, 0.28, 0.95), "GunMetal", 0),
        ("Cylinder", (-0.02, 0.73, 0.02), (0.95, 0.28, 0.95), "GunMetal", 0)]),
    "water tank": ((2.2, 2.6, 2.2), "Metal", [
        ("Cylinder", (0, 1.7, 0), (2.2, 1.8, 2.2), "Steel", 0),
        ("Cube", (-0.8, 0.4, -0.8), (0.16, 0.8, 0.16), "GunMetal", 0),
        ("Cube", (0.8, 0.4, -0.8), (0.16, 0.8, 0.16), "GunMetal", 0),
        ("Cube", (-0.8, 0.4, 0.8), (0.16, 0.8, 0.16), "GunMetal", 0),
        ("Cube", (0.8, 0.4, 0.8), (0.16, 0.8, 0.16), "GunMetal", 0)]),
    "rubble": ((2.4, 0.8, 1.8), "Concrete", [
        ("Cube", (-0.5, 0.3, -0.2), (1.3, 0.6, 1.1), "Concrete", 12),
        ("Cube", (0.6, 0.2, 0.3), (1.0, 0.4, 1.0), "SandDark", -20),
        ("Cube", (0.1, 0.62, 0.0), (0.8, 0.36, 0.7), "Concrete", 35)]),
    "generator": ((1.6, 1.2, 1.0), "Metal", [
        ("Cube", (0, 0.5, 0), (1.6, 1.0, 1.0), "VehicleOlive", 0),
        ("Cylinder", (0.5, 1.2, 0.2), (0.16, 0.5, 0.16), "GunMetal", 0)]),
}

# quarter: the RandoomMap field prefix, slot markers (x, z), pieces (kind, x, z, yaw)
QUARTERS = [
    ("North", "Shimal", [(-86, 62), (-24, 62), (30, 60), (-52, 112)],
     [("drums", -70, 62, 0), ("cart", -14, 64, 90), ("water tank", 46, 58, 0), ("pallets", -30, 110, 0),
      ("tyres", -90, 110, 0)]),
    ("South", "Cenub", [(-36, -78), (8, -62), (40, -62), (-100, -62)],
     [("rubble", -30, -104, 20), ("pallets", 2, -106, 0), ("generator", 40, -108, 0), ("drums", -84, -62, 0)]),
    ("East", "Serq", [(84, 8), (84, -10), (62, 30), (110, -6)],
     [("cart", 80, 32, 0), ("drums", 62, -44, 0), ("tyres", 62, 4, 0), ("pallets", 110, 6, 0)]),
    ("West", "Qerb", [(-88, 4), (-62, 6), (-88, -40), (-64, -40)],
     [("pallets", -88, -10, 0), ("generator", -110, 60, 90), ("rubble", -62, 60, 0), ("tyres", -110, -62, 0)]),
]

# police units (missions 7 and 8): where each parks and which way it faces
POLICE_CAR = ((1.9, 1.4, 4.3), "Metal")
POLICE_PLACES = [(0, 32, 0), (36, 0, 90), (-30, -2, 90)]

# props that belong to one mission type: mission, kind, x, z, yaw (kinds of DECOR_KINDS or
# MISSION_KINDS)
MISSION_KINDS = {
    "beacon": ((0.5, 1.4, 0.5), "Metal", [
        ("Cube", (0, 0.6, 0), (0.18, 1.2, 0.18), "GunMetal", 0),
        ("Sphere", (0, 1.3, 0), (0.4, 0.4, 0.4), "BeaconRed", 0)]),
    "tent": ((3.6, 2.2, 3.0), "", [
        ("Cube", (0, 1.0, 0), (3.6, 2.0, 3.0), "SupplyTent", 0),
        ("Cube", (0, 2.1, 0), (3.8, 0.2, 3.2), "Sandbag", 0)]),
    "barricade": ((3.2, 1.1, 0.5), "", [
        ("Cube", (-1.2, 0.5, 0), (0.16, 1.0, 0.16), "GunWood", 0),
        ("Cube", (1.2, 0.5, 0), (0.16, 1.0, 0.16), "GunWood", 0),
        ("Cube", (0, 0.75, 0), (3.2, 0.22, 0.1), "BeaconRed", 0),
        ("Cube", (0, 0.35, 0), (3.2, 0.22, 0.1), "PoliceCarWhite", 0)]),
}
MISSION_PROPS = [
    (1, "tent", -36, 76, 0), (1, "drums", 36, 100, 0),
    (2, "tent", 90, -60, 90), (2, "generator", 44, -76, 0),
    (3, "barricade", -74, -50, 0), (6, "barricade", -75, 46.5, 0),
    (4, "beacon", 66, 66, 0), (4, "beacon", 110, 66, 0), (4, "beacon", 66, 110, 0), (4, "beacon", 110, 110, 0),
    (5, "rubble", -20, -58, 0),
    (7, "barricade", 0, -30, 0), (8, "barricade", 0, -30, 0), (8, "cart", 22, -32, 0),
]


def prop_kind(kind):
    return DECOR_KINDS.get(kind) or MISSION_KINDS[kind]


def prop_radius(kind):
    (sx, _, sz), _, _ = prop_kind(kind)
    return math.hypot(sx, sz) / 2


def quarter_places(slots, pieces):
    """Every place a piece of the quarter can end up on: its slots and the places of the pieces
    that move (those within the slot count)."""
    return list(slots) + [(x, z) for _, x, z, _ in pieces[:len(slots)]]


def prop_placements():
    """Every (label, kind, x, z, missions) a prop can stand at; missions None means all."""
    out = []
    for qname, _, slots, pieces in QUARTERS:
        places = quarter_places(slots, pieces)
        movable = [kind for kind, *_ in pieces[:len(slots)]]
        for kind in movable:
            for x, z in places:
                out.append((f"{qname} {kind} at {(x, z)}", kind, x, z, None))
        for kind, x, z, _ in pieces[len(slots):]:
            out.append((f"{qname} {kind} at {(x, z)}", kind, x, z, None))
    (sx, sy, sz), _ = POLICE_CAR
    for i, (x, z, _) in enumerate(POLICE_PLACES):
        out.append((f"police car {i + 1} at {(x, z)}", "police car", x, z, {7, 8}))
    for m, kind, x, z, _ in MISSION_PROPS:
        out.append((f"mission {m} {kind} at {(x, z)}", kind, x, z, {m}))
    return out


def placement_size(kind):
    if kind == "police car":
        return POLICE_CAR[0]
    return prop_kind(kind)[0]


def check_props():
    errors = []
    for qname, _, slots, pieces in QUARTERS:
        if len(pieces) < len(slots):
            errors.append(f"quarter {qname}: fewer pieces than slots")
    if len(POLICE_PLACES) < 3:
        errors.append("the police missions need three places")
    placements = prop_placements()
    solids = building_boxes()
    covers = cover_footprints()
    inner = TOWN_HALF - 1
    points = [(f"group {g} point {p}", p) for g, (_, _, _, pts) in enumerate(GROUPS) for p in pts]
    points += [(f"barrel point {p}", p) for p in BARREL_POINTS] + [(f"UFO alert point {p}", p) for p in UFO_ALERT_POINTS]
    spots = [(s[0], (s[1], s[2])) for s in SPOTS]

    def circle(kind):
        sx, _, sz = placement_size(kind)
        return math.hypot(sx, sz) / 2

    for label, kind, x, z, missions in placements:
        r = circle(kind)
        if abs(x) + r > inner - PROP_CLEARANCE or abs(z) + r > inner - PROP_CLEARANCE:
            errors.append(f"{label} is too near the town wall")
        for n, x0, x1, z0, z1, _ in solids:
            dx, dz = max(x0 - x, 0, x - x1), max(z0 - z, 0, z - z1)
            if math.hypot(dx, dz) < r + PROP_CLEARANCE:
                errors.append(f"{label} closes the way by {n}")
        for n, x0, x1, z0, z1 in covers:
            dx, dz = max(x0 - x, 0, x - x1), max(z0 - z, 0, z - z1)
            if math.hypot(dx, dz) < r + PROP_CLEARANCE:
                errors.append(f"{label} closes the way by the {n}")
        for n, (px, pz) in points:
            if math.hypot(px - x, pz - z) < r + PROP_POINT_CLEARANCE:
                errors.append(f"{label} stands on {n}")
        for n, (px, pz) in spots:
            if math.hypot(px - x, pz - z) < r + PROP_CLEARANCE:
                errors.append(f"{label} stands at the foot of {n}")
    # props that can be out at the same time keep the way open between them
    for i, (la, ka, xa, za, ma) in enumerate(placements):
        for lb, kb, xb, zb, mb in placements[i + 1:]:
            if (xa, za) == (xb, zb) and ka != kb and ma is None and mb is None:
                continue  # two kinds of one quarter trying the same place: only one stands there
            together = ma is None or mb is None or (ma & mb)
            if together and (xa, za) != (xb, zb) and math.hypot(xa - xb, za - zb) < circle(ka) + circle(kb) + PROP_CLEARANCE:
                errors.append(f"{la} and {lb} close the way between them")
    # no prop hides a spawn point from its mission's firing position or the player from a soldier there
    for m, groups in MISSION_GROUPS.items():
        fname, fx, fz, fh, _, _ = SPOTS[m - 1]
        eye, aim = (fx, fh + EYE, fz), (fx, fh + AIM_HEIGHT, fz)
        for label, kind, x, z, missions in placements:
            if missions is not None and m not in missions:
                continue
            r = circle(kind)
            h = placement_size(kind)[1]
            box = (x - r, x + r, 0.0, h, z - r, z + r)
            for g in groups:
                for px, pz in GROUPS[g][3]:
                    if segment_hits_box(eye, (px, TARGET_HEIGHT, pz), box):
                        errors.append(f"mission {m}: {label} hides group {g} point {(px, pz)} from {fname}")
                    elif segment_hits_box((px, SOLDIER_EYE, pz), aim, box):
                        errors.append(f"mission {m}: {label} hides the player from group {g} point {(px, pz)}")
    return sorted(set(errors))


def prop_object(name, kind, x, z, yaw, id_=None, tag=None, active=None, size=None, parts=None):
    """A prop standing on its origin: the collider and navigation box rise from the ground, the
    drawn parts sit inside it."""
    if size is None:
        size, tag, parts = prop_kind(kind)
    sx, sy, sz = size
    box = {"center": [0, sy / 2, 0], "size": [sx, sy, sz]}
    kids = [deco(f"{name} {mesh} {i + 1}", centre, psize, material, mesh=mesh, yaw=pyaw)
            for i, (mesh, centre, psize, material, pyaw) in enumerate(parts)]
    return obj(name, id=id_, pos=[x, 0, z], rot=[0, yaw, 0] if yaw else None, tag=tag or None, layer=PROP_LAYER,
               active=active, comps=[comp("BoxCollider", **box), comp("NavMeshSource", area=1, **box)],
               children=kids)


def police_car(i, x, z, yaw):
    size, tag = POLICE_CAR
    sx, sy, sz = size
    parts = [
        ("Cube", (0, 0.45, 0), (sx, 0.9, sz), "PoliceCarBlue", 0),
        ("Cube", (0, 0.92, 0), (sx * 1.01, 0.08, sz * 1.01), "PoliceCarWhite", 0),
        ("Cube", (0, 1.15, -0.2), (sx * 0.88, 0.5, sz * 0.45), "Glass", 0),
        ("Cube", (-0.3, 1.46, -0.2), (0.5, 0.14, 0.26), "BeaconRed", 0),
        ("Cube", (0.3, 1.46, -0.2), (0.5, 0.14, 0.26), "BeaconBlue", 0),
    ]
    # parked out of sight until a police mission brings it to its place
    return prop_object(f"Police Car {i + 1}", "police car", x, z, yaw, id_=f"policeCar{i}", tag=tag, active=False,
                       size=size, parts=parts)


def map_objects():
    """The map object: the navigation rebuild and the variation, with each quarter's slot
    markers and pieces, the police units and their places, and the mission props."""
    fields = {"ChanegeLevel": True}
    kids = []
    for qname, prefix, slots, pieces in QUARTERS:
        slot_ids = [f"{prefix}Slot{i}" for i in range(len(slots))]
        piece_ids = [f"{prefix}Piece{i}" for i in range(len(pieces))]
        fields[f"{prefix}_Point"] = slot_ids
        fields[f"{prefix}_Detal"] = piece_ids
        markers = [obj(f"Slot {i + 1}", id=sid, pos=[x, 0, z]) for i, ((x, z), sid) in enumerate(zip(slots, slot_ids))]
        props = [prop_object(f"{kind.title()} {i + 1}", kind, x, z, yaw, id_=pid)
                 for i, ((kind, x, z, yaw), pid) in enumerate(zip(pieces, piece_ids))]
        kids.append(obj(f"{qname} Quarter", children=[obj("Slots", children=markers), obj("Pieces", children=props)]))
    fields["Police_list"] = [f"policeCar{i}" for i in range(len(POLICE_PLACES))]
    fields["Police_list_point"] = [f"policePlace{i}" for i in range(len(POLICE_PLACES))]
    kids.append(obj("Police", children=[police_car(i, x, z, yaw) for i, (x, z, yaw) in enumerate(POLICE_PLACES)] +
                    [obj(f"Police Place {i + 1}", id=f"policePlace{i}", pos=[x, 0, z])
                     for i, (x, z, _) in enumerate(POLICE_PLACES)]))
    mission_props = []
    for i, (m, kind, x, z, yaw) in enumerate(MISSION_PROPS):
        p = prop_object(f"Mission {m} {kind.title()} {i + 1}", kind, x, z, yaw)
        p["components"].append(comp("IgnoreNaviaqtor", gameMission=m))
        mission_props.append(p)
    kids.append(obj("Mission Props", children=mission_props))
    # after the level controller and the director, whose creation fixes the mission
    return [obj("Map", id="map", comps=[comp("NavMeshEdit", navMeshSurface="navigation"), comp("RandoomMap", **fields)],
                children=kids)]


# ---------------------------------------------------------------------------------------------
# Ambient sound: the wind bed, distant town sounds, the distant alarm and an engine starting
# ---------------------------------------------------------------------------------------------
TOWN_SOUNDS = ["audio/town_dog_bark.json", "audio/town_hammer.json", "audio/town_car_horn.json",
               "audio/town_bell.json", "audio/town_shutter.json"]
AMBIENT_PRIORITY = 220       # below every effect: the shot always finds a channel


def ambient_objects():
    alarm = obj("Distant Alarm", id="distantAlarm", comps=[
        comp("AudioSource", clip="audio/town_alarm_distant.json", volume=0.5, playOnAwake=False,
             priority=AMBIENT_PRIORITY)])
    wind = comp("AudioEnvironment",
                baseAudio={"mode": "FirstAsLoopOnly", "priority": AMBIENT_PRIORITY, "volume": 0.35,
                           "JumpInRndSample": True, "clips": ["audio/wind_ambience.json"]},
                indirectAudios=[{"tag": "alarm", "mode": "Once", "source": "distantAlarm"}])
    town = comp("AudioEnvironment",
                baseAudio={"mode": "Randomize", "priority": AMBIENT_PRIORITY, "volume": 0.45, "clips": TOWN_SOUNDS})
    # a truck starting up somewhere by the depot as the mission begins
    engine = obj("Engine Start", pos=[88, 1, -92], comps=[
        comp("AudioSource", volume=0.7, playOnAwake=False, spatialBlend=0.6, minDistance=40, priority=AMBIENT_PRIORITY),
        comp("StartingEngineAudio", startEngineAudio="audio/engine_start.json")])
    return [obj("Ambience", id="ambience", comps=[wind], children=[alarm]), obj("Town Sounds", comps=[town]), engine]


# ---------------------------------------------------------------------------------------------
# Armoury: the rifle and badge tables, the shops, the preview rig and the armoury page
# ---------------------------------------------------------------------------------------------
# The rifle table (id = position). A mission pays 300-700 cash and 2-5 gold: the prices let a
# player who wins every mission buy the next rifle every two to four missions, the unlock levels
# (one level every seven missions) keep pace, and every rifle hits harder and holds more
# (content/README.md has the arithmetic).
# name, unlock level, price (cash), damage, magazine, fire rate, zoom-in speed, skin
RIFLES = [
    ("M24", 1, 0, 40, 6, 450, 480, "OliveDrab"),
    ("Scout .308", 1, 1000, 50, 7, 456, 488, "CoyoteTan"),
    ("Dune Hunter", 1, 1300, 58, 8, 461, 495, "DuneCamo"),
    ("Viper SR", 2, 1500, 67, 9, 467, 503, "Woodland"),
    ("Tiger .338", 2, 1700, 76, 10, 474, 510, "TigerStripe"),
    ("Nightjar", 3, 1900, 86, 11, 480, 518, "Midnight"),
    ("Glacier .300", 3, 2000, 100, 12, 487, 525, "Arctic"),
    ("Golden Eagle", 4, 2200, 120, 12, 493, 533, "GoldLeaf"),
]
# The badge table (id = position = the badge model's index on every rifle): name, price (gold).
BADGES = [("Gold Star", 8), ("Skull", 9), ("Red Flag", 10), ("Wings", 11), ("Crosshair", 12), ("Shield", 14)]
PREVIEW_LAYER = 14           # only the armoury's camera draws it
PREVIEW_AT = [0.0, -300.0, 0.0]   # far under the town, where no other camera looks
PREVIEW_CAMERA_DISTANCE = 1.75    # from the rifle's middle in the rifle pose
PREVIEW_CLOSE_DISTANCE = 0.2      # from the badge holder in the close-up
PREVIEW_STAGE = [0.2, 0.17, 0.13, 1]
SHOP_PAGE = [0.1, 0.085, 0.068, 1]
SHOP_ROW = [0.17, 0.14, 0.11, 1]
SHOP_INSET = [0.06, 0.05, 0.04, 1]
SHOP_POPUP = [0.14, 0.115, 0.09, 1]
# the page, in canvas units from the screen's centre: a 1400 x 1000 column that fits 4:3
PAGE_LEFT, PAGE_RIGHT, PAGE_TOP, PAGE_BOTTOM = -700, 700, 500, -500
LIST_RIGHT, LIST_TOP = 0, 360
ROW_HEIGHT, ROW_GAP = 100, 7
PREVIEW_HOLE = (30, 700, -40, 360)  # x0, x1, y0, y1: where the preview camera draws
SKY_ROTATION = [0, 25, 80, 140, 200, 255, 310, 35, 165]  # degrees, by mission number
PROP_LOOKS = {"container": ["ContainerBlue", "ContainerRust", "ContainerGreen", "ContainerGrey"],
              "stall": ["GunWood", "StallRed", "StallTeal", "StallOchre"]}


def rifle_icon(i):
    return f"textures/rifles/rifle{i}.png"


def badge_icon(i):
    return f"textures/badges/badge{i}.png"


def rifle_records():
    return [{"ID": i, "UnlockLevel": unlock, "Name": name, "SaveName": name.replace(" ", ""), "Icon": rifle_icon(i),
             "Damage": damage, "Magazine": mag, "FireRate": rate, "ZoomInSpeed": zoom, "Price": price,
             "Skin": f"materials/skins/{skin}.json"}
            for i, (name, unlock, price, damage, mag, rate, zoom, skin) in enumerate(RIFLES)]


def badge_records():
    return [{"ID": i, "Name": name, "Icon": badge_icon(i), "Price": price} for i, (name, price) in enumerate(BADGES)]


def yaw_turn(v, deg):
    """v turned about the vertical axis (left-handed, y up: +z towards +x for positive angles)."""
    r = math.radians(deg)
    return [v[0] * math.cos(r) + v[2] * math.sin(r), v[1], -v[0] * math.sin(r) + v[2] * math.cos(r)]


def plus(a, b):
    return [a[i] + b[i] for i in range(3)]


def player_rifle():
    """The rifle model of the player template, its holder and badges included."""
    with open(os.path.join(CONTENT, PLAYER_TEMPLATE)) as f:
        player = json.load(f)

    def find(o):
        if o.get("name") == "Rifle":
            return o
        for c in o.get("children", []):
            if (r := find(c)):
                return r
    rifle = find(player)
    if rifle is None:
        raise SystemExit(f"{PLAYER_TEMPLATE} has no Rifle")
    return rifle


def preview_copy(o):
    """A drawn-only copy of the player's rifle for the preview: on the preview layer, its ids
    prefixed, without effects and empty points."""
    kids = [preview_copy(c) for c in o.get("children", [])
            if c.get("components") and all(x["type"] in ("MeshFilter", "MeshRenderer") for x in c["components"])
            or c.get("children")]
    out = {k: v for k, v in o.items() if k not in ("children", "id")}
    out["layer"] = PREVIEW_LAYER
    if "id" in o:
        out["id"] = "shopRifle" + o["id"][0].upper() + o["id"][1:]
    if kids:
        out["children"] = kids
    return out


def preview_rig():
    """The preview rifle with its skin slot, holder and two poses, and the camera that looks at
    its badge side (the sun lights that side)."""
    rifle = player_rifle()
    badge_ids = [c["id"] for c in next(c for c in rifle["children"] if c.get("id") == "badgeHolder")["children"]
                 if c.get("id", "").startswith("badge")]
    model = preview_copy(rifle)
    model["name"] = "Model"
    model["transform"] = {}
    yaw = 168.0  # the badge side faces +x, towards the sun and the camera, the muzzle a little nearer
    cam_at = plus(PREVIEW_AT, [PREVIEW_CAMERA_DISTANCE, 0.05, 0.0])
    middle = [0.0, 0.0, 0.24]         # the rifle's middle, stock to muzzle
    holder = [-0.036, 0.0, 0.08]      # the badge holder's face
    gun_at = plus(PREVIEW_AT, [-v for v in yaw_turn(middle, yaw)])
    close_yaw = 162.0                 # a little turned, so the badge reads as a relief
    close_at = plus(plus(cam_at, [-PREVIEW_CLOSE_DISTANCE, 0.0, 0.0]), [-v for v in yaw_turn(holder, close_yaw)])
    rig = obj("Armoury Preview Rifle", id="shopRifle", pos=gun_at, rot=[0, yaw, 0], children=[model], comps=[
        comp("LookShopModel", GunPosition=r2(gun_at), GunRotation=[0, yaw, 0], CustomPosition=r2(close_at),
             CustomRotation=[0, close_yaw, 0]),
        comp("StoreModel", _meshRender="shopRifleReceiver", SkinParts=["shopRifleStock", "shopRifleHandguard"]),
        comp("StoreBadge", BadgeParrent="shopRifleBadgeHolder",
             BadgeItems=["shopRifle" + b[0].upper() + b[1:] for b in badge_ids])])
    camera = obj("Armoury Camera", id="shopCamera", pos=cam_at, rot=[0, -90, 0], comps=[
        comp("Camera", enabled=False, fieldOfView=28, nearClipPlane=0.05, farClipPlane=20, clearFlags="SolidColor",
             backgroundColor=PREVIEW_STAGE[:3], cullingMask=1 << PREVIEW_LAYER, depth=60)])
    return [rig, camera]


def shop_objects():
    """The two shops, the armoury page's switch and the shop sounds; the sky's turn per mission."""
    guns = comp("GunsShop", cid="gunsShop", StoreModel="shopRifle", _CharacterEvent="sniper/characterEvent",
                Damage="statDamage", Magazine="statMagazine", FireRate="statFireRate", ZoomInSpeed="statZoom",
                _GunList=rifle_records(), GunsButton=[f"rifleRow{i}" for i in range(len(RIFLES))],
                PurchaseFailedPanel="rifleFailed", PurchaseSucces="rifleBought", _audioSource="shopAudio",
                ButtonSound="audio/ui_click.json", SuccesSound="audio/purchase_success.json",
                FailedSound="audio/purchase_failed.json", EquipSound="audio/equip.json",
                PreviewName="previewRifleName", PurchasedName="rifleBoughtName", CashNumber="armouryCash")
    badges = comp("BadgeShop", cid="badgeShop", _StoreBadge="shopRifle", _BadgeList=badge_records(),
                  _BadgeButton=[f"badgeRow{i}" for i in range(len(BADGES))],
                  PurchaseFailedPanel="badgeFailed", PurchaseSucces="badgeBought", _audioSource="shopAudio",
                  ButtonSound="audio/ui_click.json", SuccesSound="audio/purchase_success.json",
                  FailedSound="audio/purchase_failed.json", EquipSound="audio/equip.json",
                  PreviewName="previewBadgeName", PurchasedName="badgeBoughtName", GoldNumber="armouryGold")
    armoury = comp("ArmouryPanel", cid="armoury", Page="armouryPage", Briefing="startPanel",
                   RiflePage="riflePage", BadgePage="badgePage",
                   Popups=["rifleBought", "rifleFailed", "badgeBought", "badgeFailed"],
                   RifleTab="rifleTab", BadgeTab="badgeTab", TabOn=GOLD, TabOff=[0.3, 0.26, 0.21, 1],
                   _gunShop="gunsShop", _badgeShop="badgeShop", _lookShopModel="shopRifle",
                   CashNumber="armouryCash", GoldNumber="armouryGold")
    shop = obj("Shop", id="shop", comps=[
        guns, badges, armoury, comp("AudioSource", cid="shopAudio", playOnAwake=False, volume=0.8)])
    sky = obj("Sky Rotation", comps=[comp("SkyBoxRotation", SkyRotate=SKY_ROTATION)])
    return [shop, sky] + preview_rig()


def span(x0, x1, y0, y1):
    """A rectangle in canvas units from the screen's centre."""
    return at((0.5, 0.5), ((x0 + x1) / 2, (y0 + y1) / 2), (x1 - x0, y1 - y0))


def backdrop():
    """The page's background around the preview hole, edge to edge at any screen width."""
    x0, x1, y0, y1 = PREVIEW_HOLE
    o = 2  # the bands reach this far over the hole, so no pixel of the town shows at its edge
    mid, h = (y0 + y1) / 2, y1 - y0
    parts = [("Top", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 540 - y1 + o))),
             ("Bottom", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 540 + y0 + o))),
             ("Left", rect((0, 0.5), (0.5, 0.5), (0, 0.5), (0, mid), (x0 + o, h))),
             ("Right", rect((0.5, 0.5), (1, 0.5), (1, 0.5), (0, mid), (-x1 + o, h)))]
    return node("Backdrop", STRETCH, children=[image(n, layout, SHOP_PAGE, raycast=True) for n, layout in parts])


def hidden_text(name, layout, txt, id_):
    """A dim line that the shop shows when it applies."""
    return node(name, layout, comp("Text", text=txt, fontSize=34, alignment="MiddleLeft", color=DIM, wrap=True),
                id=id_, active=False)


def equipped_mark(line, id_):
    """The equipped rifle's or badge's mark: a button that does nothing, drawn as a gold label."""
    return node("Equipped", at((0, 0), (line[0], 6), (line[1] - line[0], 46), (0, 0)),
                comp("Image", color=[0, 0, 0, 0], raycastTarget=False), comp("Button"), id=id_, active=False,
                children=[
                    image("Tick", at((0, 0.5), (0, 0), (30, 30), (0, 0.5)), GOLD, "shape:circle"),
                    text("Label", at((0, 0.5), (42, 0), (line[1] - line[0] - 42, 46), (0, 0.5)), "EQUIPPED", size=34,
                         bold=True, color=GOLD, align="MiddleLeft")])


def coin(colour, size=40):
    return image("Coin", at((0, 0.5), (14, 0), (size, size), (0, 0.5)), colour, "shape:circle")


def padlock():
    return node("Padlock", at((0, 0.5), (0, 0), (40, 48), (0, 0.5)), children=[
        image("Shackle", at((0.5, 1), (0, 0), (28, 28), (0.5, 1)), DIM, "shape:ring", thickness=5),
        image("Body", at((0.5, 0), (0, 0), (40, 30), (0.5, 0)), DIM, "shape:rounded")])


def row_frame(name, i, key, y, icon_size, kids, comp_):
    """A row of the list: the whole row previews when tapped; an icon at its left."""
    layout = at((0.5, 0.5), ((PAGE_LEFT + LIST_RIGHT) / 2, y - ROW_HEIGHT / 2), (LIST_RIGHT - PAGE_LEFT, ROW_HEIGHT))
    icon = image("Icon", at((0, 0.5), (10, 0), icon_size, (0, 0.5)), [1, 1, 1, 1], "", id_=f"{key}Row{i}Icon")
    return node(name, layout, comp("Image", color=SHOP_ROW, sprite="shape:rounded", raycastTarget=True),
                comp("Button", cid=f"{key}Row{i}Tap"), comp_, id=f"{key}Row{i}", children=[icon] + kids)


def rifle_row(i):
    name, unlock, price, *_ = RIFLES[i]
    y = LIST_TOP - i * (ROW_HEIGHT + ROW_GAP)
    k = f"rifleRow{i}"
    line = (240, 516)
    kids = [
        text("Name", at((0, 1), (line[0], -6), (line[1] - line[0], 48), (0, 1)), name, size=36, bold=True,
             align="MiddleLeft", id_=f"{k}Name"),
        node("Lock", at((0, 0), (line[0], 8), (line[1] - line[0], 44), (0, 0)), id=f"{k}Lock", active=False,
             children=[padlock()]),
        hidden_text("Lock Text", at((0, 0), (line[0] + 52, 6), (line[1] - line[0] - 52, 46), (0, 0)),
                    f"Level {unlock}", f"{k}LockText"),
        equipped_mark(line, f"{k}Equipped"),
        node("Rent Panel", at((0, 0), (line[0], 6), (10, 10), (0, 0)), id=f"{k}RentPanel", active=False),
        button("Rent", at((1, 0.5), (-8, 0), (10, 10), (1, 0.5)), "", [0, 0, 0, 0], [], id_=f"{k}Rent"),
        button("Buy", at((1, 0.5), (-6, 0), (176, 98), (1, 0.5)), "", CASH, [], id_=f"{k}Buy", children=[
            node("Price Panel", STRETCH, id=f"{k}PricePanel", children=[
                coin([0.06, 0.12, 0.05, 0.9], 30),
                text("Price", at((1, 0.5), (-12, 0), (124, 60), (1, 0.5)), str(price), size=38, bold=True,
                     color=[0.06, 0.12, 0.05, 1], shadow=False, align="MiddleRight", id_=f"{k}Price")])]),
        button("Equip", at((1, 0.5), (-6, 0), (176, 98), (1, 0.5)), "EQUIP", [0.86, 0.8, 0.68, 1], [],
               id_=f"{k}Equip", size=38),
    ]
    row = comp("GunsButton", MainIcon=f"{k}Icon", PricePanel=f"{k}PricePanel", RentPanel=f"{k}RentPanel",
               UnlockIcon=f"{k}Lock", UnlockText=f"{k}LockText", PriceText=f"{k}Price", Name=f"{k}Name",
               ListButton=f"{k}Tap", Buy=f"{k}Buy", Eguip=f"{k}Equip", Rent=f"{k}Rent", Eguipped=f"{k}Equipped")
    return row_frame(f"Rifle {i} {name}", i, "rifle", y, (220, 84), kids, row)


def badge_row(i):
    name, price = BADGES[i]
    y = LIST_TOP - i * (ROW_HEIGHT + ROW_GAP)
    k = f"badgeRow{i}"
    line = (120, 516)
    kids = [
        text("Name", at((0, 1), (line[0], -6), (line[1] - line[0], 48), (0, 1)), name, size=36, bold=True,
             align="MiddleLeft", id_=f"{k}Name"),
        equipped_mark(line, f"{k}Equipped"),
        button("Buy", at((1, 0.5), (-6, 0), (176, 98), (1, 0.5)), "", GOLD, [], id_=f"{k}Buy", children=[
            node("Price Panel", STRETCH, id=f"{k}PricePanel", children=[
                coin([0.2, 0.13, 0.03, 0.9], 30),
                text("Price", at((1, 0.5), (-12, 0), (124, 60), (1, 0.5)), str(price), size=38, bold=True,
                     color=[0.2, 0.13, 0.03, 1], shadow=False, align="MiddleRight", id_=f"{k}Price")])]),
        button("Equip", at((1, 0.5), (-6, 0), (176, 98), (1, 0.5)), "EQUIP", [0.86, 0.8, 0.68, 1], [],
               id_=f"{k}Equip", size=38),
    ]
    row = comp("BadgeButton", MainIcon=f"{k}Icon", PricePanel=f"{k}PricePanel", PriceText=f"{k}Price",
               Name=f"{k}Name", ListButton=f"{k}Tap", Buy=f"{k}Buy", Eguip=f"{k}Equip", Eguipped=f"{k}Equipped")
    return row_frame(f"Badge {i} {name}", i, "badge", y, (84, 84), kids, row)


def stat_line(label, y, id_):
    x0, x1, _, _ = PREVIEW_HOLE
    return node(label.title(), span(x0, x1, y - 64, y), children=[
        image("Back", STRETCH, SHOP_INSET, "shape:rounded"),
        text("Label", at((0, 0.5), (20, 0), (330, 56), (0, 0.5)), label, size=34, color=DIM, align="MiddleLeft"),
        text("Value", at((1, 0.5), (-20, 0), (300, 60), (1, 0.5)), "", size=42, bold=True, align="MiddleRight",
             id_=id_)])


def popup(name, id_, title, colour, name_id, hint):
    kids = [text("Title", at((0.5, 1), (0, -34), (760, 80), (0.5, 1)), title, size=58, bold=True, color=colour)]
    if name_id:
        kids.append(text("Name", at((0.5, 1), (0, -122), (760, 64), (0.5, 1)), "", size=46, bold=True,
                         id_=name_id))
    kids += [text("Hint", at((0.5, 1), (0, -196), (760, 50), (0.5, 1)), hint, size=34, color=DIM),
             button("OK", at((0.5, 0), (0, 30), (300, 100), (0.5, 0)), "OK", GOLD, [call(id_, "SetActive", False)])]
    trim = image("Trim", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 8)), colour)
    body = image("Window", at((0.5, 0.5), (0, 0), (840, 440)), SHOP_POPUP, raycast=True, children=[trim] + kids)
    return image(name, STRETCH, [0, 0, 0, 0.6], id_=id_, active=False, raycast=True, children=[body])


def armoury_page():
    x0, x1, y0, y1 = PREVIEW_HOLE
    header_y = (LIST_TOP + 20, PAGE_TOP)
    hy = (header_y[0] + header_y[1]) / 2
    tab = lambda name, id_, x, method: button(
        name, span(x, x + 230, header_y[0], header_y[0] + 100), name.upper(), [0.3, 0.26, 0.21, 1],
        [call("shop", method)], id_=id_, size=38)
    balance_box = lambda name, x, w, colour, id_: node(
        name, span(x, x + w, header_y[0] + 4, header_y[0] + 96),
        comp("Image", color=SHOP_INSET, sprite="shape:rounded", raycastTarget=False),
        comp("SlideNumbger", cid=id_, numberText=id_ + "Text"), children=[
            coin(colour, 40),
            text("Amount", at((1, 0.5), (-16, 0), (w - 80, 70), (1, 0.5)), "0", size=44, bold=True,
                 align="MiddleRight", id_=id_ + "Text")])
    header = [
        text("Title", span(PAGE_LEFT, PAGE_LEFT + 290, header_y[0], header_y[1]), "ARMOURY", size=56, bold=True,
             color=GOLD, align="MiddleLeft"),
        tab("Rifles", "rifleTab", -400, "ShowRifles"),
        tab("Badges", "badgeTab", -150, "ShowBadges"),
        balance_box("Gold", 100, 176, GOLD, "armouryGold"),
        balance_box("Cash", 288, 240, CASH, "armouryCash"),
        button("Back", span(540, PAGE_RIGHT, header_y[0], header_y[0] + 100), "BACK", [0.86, 0.8, 0.68, 1],
               [call("shop", "Close")], id_="armouryBack", size=38),
    ]
    stats = [stat_line("DAMAGE", -130, "statDamage"), stat_line("MAGAZINE", -202, "statMagazine"),
             stat_line("FIRE RATE", -274, "statFireRate"), stat_line("ZOOM SPEED", -346, "statZoom")]
    rifle_page = node("Rifle Page", STRETCH, id="riflePage", children=[rifle_row(i) for i in range(len(RIFLES))] + [
        text("Rifle Name", span(x0, x1, -118, -46), "", size=50, bold=True, color=GOLD, id_="previewRifleName"),
        *stats,
        text("Hint", span(x0, x1, PAGE_BOTTOM, -420), "Tap a rifle to look at it.", size=34, color=DIM)])
    badge_page = node("Badge Page", STRETCH, id="badgePage", active=False,
                      children=[badge_row(i) for i in range(len(BADGES))] + [
        text("Badge Name", span(x0, x1, -118, -46), "", size=50, bold=True, color=GOLD, id_="previewBadgeName"),
        text("About", span(x0, x1, -290, -140), "Worn on the side of your rifle in every mission. Looks only.",
             size=36, color=INK)])
    preview = node("Preview", span(x0, x1, y0, y1), comp("ShopPreviewView", previewCamera="shopCamera"))
    popups = [popup("Rifle Bought", "rifleBought", "PURCHASED", GOLD, "rifleBoughtName", "Equip it from its row."),
              popup("Rifle Failed", "rifleFailed", "NOT ENOUGH CASH", RED, None, "Win missions to earn more."),
              popup("Badge Bought", "badgeBought", "PURCHASED", GOLD, "badgeBoughtName", "Equip it from its row."),
              popup("Badge Failed", "badgeFailed", "NOT ENOUGH GOLD", RED, None, "Win missions to earn more.")]
    page = node("Armoury", STRETCH, id="armouryPage", active=False,
                children=[backdrop(), preview] + header + [rifle_page, badge_page] + popups)
    return obj("Armoury Canvas", comps=[comp("RectTransform"), comp("Canvas", sortingOrder=22)], children=[page])


def armoury_objects():
    return shop_objects() + [armoury_page()]


# ---------------------------------------------------------------------------------------------
# Offers: the cash gift paid by a rewarded ad, the rifle rental, the first-start reward
# ---------------------------------------------------------------------------------------------
GIFT_CLAIMS = 3              # claims that close the cash gift until the next program start
RENT_PERIOD = 10             # level starts between two rental offers, less one
RENT_STARTS = 6              # level starts a rental lasts (PopOffer::kRentalStarts)
FIRST_GOLD, FIRST_CASH = 20, 1000


OFFER_WINDOW = PANEL[:3] + [1.0]   # opaque: the briefing under an offer does not show through
OFFER_SIZE = (1300, 820)           # the briefing's window, which an offer covers


def offer_window(name, children, id_):
    """A modal offer panel over a dark shade, its window opaque and as large as the briefing's."""
    trim = image("Trim", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 8)), GOLD)
    body = image("Window", at((0.5, 0.5), (0, 0), OFFER_SIZE), OFFER_WINDOW, raycast=True,
                 children=[trim] + children)
    return image(name, STRETCH, [0, 0, 0, 0.82], id_=id_, active=False, raycast=True, children=[body])


def watch_ad_button(name, layout, title, reward, id_):
    """A rewarded offer's button: what it gives, and that it plays an ad."""
    return button(name, layout, "", CASH, [call("offers", "RewardShow", reward)], id_=id_, children=[
        text("Title", at((0.5, 1), (0, -10), (300, 54), (0.5, 1)), title, size=44, bold=True,
             color=[0.06, 0.12, 0.05, 1], shadow=False),
        text("Hint", at((0.5, 0), (0, 10), (300, 42), (0.5, 0)), "watch an ad", size=34,
             color=[0.06, 0.12, 0.05, 1], shadow=False)])


def offer_checks():
    """On the briefing, so that they start once the shop has had its first refresh: the rental's
    period, countdown and pick, and the first-start reward."""
    return node("Offer Checks", at((0.5, 0.5), (0, 0), (0, 0)),
                comp("PopOffer", _gunShop="gunsShop", Icon="rentIcon", Damage="rentDamage", Magazine="rentMagazine",
                     FireRate="rentFireRate", ZoomInSpeed="rentZoom", RentPanel="rentPanel",
                     PopPeriodStatic=RENT_PERIOD, GunName="rentName"),
                comp("PurchasePanel", FirstReward="firstReward"), id="rentalOffer")


def amount_box(name, pos, colour, amount, id_=None, size=(380, 150), font=68):
    """A coin and an amount on a dark card."""
    w, h = size
    return image(f"{name} Amount", at((0.5, 0.5), pos, size), ROW, "shape:rounded", children=[
        image("Coin", at((0, 0.5), (28, 0), (64, 64), (0, 0.5)), colour, "shape:circle"),
        text("Amount", at((1, 0.5), (-24, 0), (w - 130, h - 30), (1, 0.5)), amount, size=font, bold=True,
             color=colour, align="MiddleRight", id_=id_)])


def cash_popup():
    kids = [title("FREE CASH"),
            text("Hint", at((0.5, 1), (0, -124), (1100, 50), (0.5, 1)), "Thanks for watching.", size=38, color=DIM),
            amount_box("Cash", (0, 50), CASH, "+0", "cashPopupAmount", size=(520, 190), font=96),
            text("Use", at((0.5, 0.5), (0, -120), (1100, 50)), "Claim it to add it to your cash.", size=38,
                 color=INK),
            button("Claim", at((0.5, 0), (0, 40), (460, 120), (0.5, 0)), "CLAIM", GOLD,
                   [call("offers", "Claim"), call("cashPopup", "SetActive", False)], size=54)]
    return offer_window("Cash Gift", kids, "cashPopup")


def rental_panel():
    def stat(label, y, id_):
        return node(label.title(), at((0.5, 0.5), (280, y), (520, 76)), children=[
            image("Back", STRETCH, ROW, "shape:rounded"),
            text("Label", at((0, 0.5), (22, 0), (280, 56), (0, 0.5)), label, size=36, color=DIM, align="MiddleLeft"),
            text("Value", at((1, 0.5), (-22, 0), (190, 60), (1, 0.5)), "", size=44, bold=True, align="MiddleRight",
                 id_=id_)])
    kids = [title("RIFLE RENTAL"),
            image("Rifle", at((0.5, 0.5), (-300, 130), (440, 168)), [1, 1, 1, 1], "", id_="rentIcon"),
            text("Name", at((0.5, 0.5), (-300, -10), (520, 70)), "", size=52, bold=True, id_="rentName"),
            stat("DAMAGE", 190, "rentDamage"), stat("MAGAZINE", 104, "rentMagazine"),
            stat("FIRE RATE", 18, "rentFireRate"), stat("ZOOM SPEED", -68, "rentZoom"),
            text("Hint", at((0.5, 0.5), (0, -170), (1200, 50)),
                 f"Yours for {RENT_STARTS} mission starts, then your rifle comes back.", size=38, color=DIM),
            watch_ad_button("Rent", at((0.5, 0), (220, 40), (400, 120), (0.5, 0)), "RENT IT", "Guns", "rentButton"),
            button("No Thanks", at((0.5, 0), (-220, 40), (400, 120), (0.5, 0)), "NO THANKS", [0.2, 0.17, 0.13, 1],
                   [call("rentPanel", "SetActive", False)], label_color=INK, size=46)]
    return offer_window("Rifle Rental", kids, "rentPanel")


def first_reward_panel():
    kids = [title("WELCOME, SNIPER"),
            text("Hint", at((0.5, 1), (0, -124), (1100, 50), (0.5, 1)), "A gift for your first missions.", size=38,
                 color=DIM),
            amount_box("Gold", (-230, 50), GOLD, f"+{FIRST_GOLD}", size=(400, 170), font=80),
            amount_box("Cash", (230, 50), CASH, f"+{FIRST_CASH}", size=(400, 170), font=80),
            text("Use", at((0.5, 0.5), (0, -120), (1100, 50)), "Spend it on rifles and badges in the armoury.",
                 size=38, color=INK),
            button("Claim", at((0.5, 0), (0, 40), (460, 120), (0.5, 0)), "CLAIM", GOLD,
                   [call("rentalOffer", "clam"), call("firstReward", "SetActive", False)], size=54)]
    return offer_window("First Reward", kids, "firstReward")


def briefing_offers():
    """The briefing's own offers, over it and closed with it; in this order, so the first-start
    reward covers a rental offered at the same start."""
    return [rental_panel(), first_reward_panel()]


def offer_objects():
    gifts = obj("Offers", id="offers", comps=[
        comp("RewardedAds", CashEarnPopUp="cashPopup", cashtext="cashPopupAmount", LeftRewarded="giftButton",
             _PopOffer="rentalOffer", leftgiftInternalDaily=GIFT_CLAIMS)])
    # the paid gift stays up whatever closes, over the briefing and the armoury page, so that its
    # claim takes the tap rather than the briefing's START beneath it
    canvas = obj("Offer Canvas", comps=[comp("RectTransform"), comp("Canvas", sortingOrder=OFFER_ORDER)],
                 children=[cash_popup()])
    return [gifts, canvas]


# ---------------------------------------------------------------------------------------------
# Entry
# ---------------------------------------------------------------------------------------------


ALARM_EVENT = {"time": 0.2, "function": "AlarmInvokeNew"}


def alarm_animator():
    """The soldiers' animator with one more event: the hit reaction sounds the alarm."""
    with open(os.path.join(CONTENT, "animators", "soldier.json")) as f:
        controller = json.load(f)
    found = False
    for layer in controller["layers"]:
        for state in layer["states"]:
            if layer["name"] == "Hit" and state["name"] == "Hit":
                state.setdefault("events", []).append(ALARM_EVENT)
                found = True
    if not found:
        raise SystemExit("animators/soldier.json has no Hit state on its Hit layer")
    return controller


GUNMAN_FEAR = {"name": "Threaten", "length": 2, "loop": True, "pose": "aim"}
FEAR_INT = "Qorxmaq\u0130nt"


def gunman_animator():
    """The soldiers' animator for gunmen: while the hostage is frightened they raise their guns."""
    with open(os.path.join(CONTENT, "animators", "soldier.json")) as f:
        controller = json.load(f)
    controller["parameters"].append({"name": FEAR_INT, "type": "int", "default": 0})
    upper = next((layer for layer in controller["layers"] if layer["name"] == "Upper Body"), None)
    if upper is None or not any(st["name"] == "Guard" for st in upper["states"]):
        raise SystemExit("animators/soldier.json has no Guard state on its Upper Body layer")
    upper["states"].append(GUNMAN_FEAR)
    upper["transitions"] += [
        {"from": "Guard", "to": "Threaten", "conditions": [{"parameter": FEAR_INT, "mode": "greater", "threshold": 0}],
         "duration": 0.2},
        {"from": "Threaten", "to": "Guard", "conditions": [{"parameter": FEAR_INT, "mode": "equals", "threshold": 0}],
         "duration": 0.3},
        {"from": "Threaten", "to": "Aim", "conditions": [{"parameter": "Aim", "mode": "if"}], "duration": 0.1}]
    return controller


def count_objects(objs):
    return sum(1 + count_objects(o.get("children", [])) for o in objs)


def main(argv):
    errors = check_level() + check_props()
    if errors:
        for e in errors:
            print("level:", e, file=sys.stderr)
        return 1
    if "--check" in argv:
        print("level checks pass")
        return 0
    objs = (world_objects() + mission_objects() + map_objects() + ui_objects() + armoury_objects() + ambient_objects()
            + offer_objects())
    with open(os.path.join(CONTENT, "animators", "soldier_alarm.json"), "w") as f:
        json.dump(alarm_animator(), f, indent=2)
        f.write("\n")
    with open(os.path.join(CONTENT, "animators", "gunman.json"), "w", encoding="utf-8") as f:
        json.dump(gunman_animator(), f, indent=2, ensure_ascii=False)
        f.write("\n")
    with open(os.path.join(CONTENT, "scenes", "Game.json"), "w") as f:
        json.dump({"objects": objs}, f, indent=1)
        f.write("\n")
    print(f"wrote content/scenes/Game.json: {count_objects(objs)} objects")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
