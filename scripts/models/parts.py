"""The parts of the game's models: for every model, the prefab it dresses and the shapes (boxes,
prisms, cones, domes, spheres, one colour each) on each of the prefab's nodes.

scripts/models/build.py (run in Blender by scripts/make-models) turns these shapes into bevelled,
shaded meshes with ambient occlusion baked into their vertex colours and exports them as glTF.

Shapes are written in the space of the prefab's root (the engine's: x right, y up, z forward,
metres). The nodes take their names, positions, rotations and scales from the prefab they dress,
read from content/prefabs, so a part keeps the pose, collider and path gameplay knows it by and
only its look changes; each shape is carried into its node's own space before it is built.
"""
import json
import math
import os
import collections
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PREFABS = os.path.join(ROOT, "content", "prefabs")
OUT = os.path.join(ROOT, "content", "models")

# ---- colours (linear-ish sRGB 0..1) --------------------------------------------------------

def hexc(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))

# Friends wear blue, which stands out from summer grass, autumn earth and snow alike; enemies
# are red and iron grey. Skin, metal and tyres are shared.
FRIEND = hexc("#2f6fd6")
FRIEND_DARK = hexc("#1d4591")
FRIEND_HELMET = hexc("#27407a")
ENEMY = hexc("#c23a2b")
ENEMY_DARK = hexc("#7a2219")
ENEMY_IRON = hexc("#5a4a48")
ENEMY_HELMET = hexc("#7a5230")
ENEMY_LEATHER = hexc("#8a5a32")
ENEMY_CREAM = hexc("#eadcb4")
SKIN = hexc("#e0b48a")
BOOTS = hexc("#2b2320")
GUN = hexc("#2e3136")
STEEL = hexc("#8d949c")
TYRE = hexc("#1c1c1e")
GLASS = hexc("#9fd3ef")
YELLOW = hexc("#f2c230")
WHITE = hexc("#f4f4f0")
BASE_WALL = hexc("#b9b2a0")
BASE_ROOF = hexc("#5b6b86")
# Props keep their season's materials (prop_trunk, prop_leaves, prop_rock): their shapes carry
# only light and dark shades of it.
LIGHT = (1.0, 1.0, 1.0)
SHADE = (0.78, 0.8, 0.78)

# ---- small vector maths ----------------------------------------------------------------------

def quat_euler(e):
    """The engine's Euler angles (degrees): z first, then x, then y."""
    def axis(ax, deg):
        h = math.radians(deg) / 2
        s = math.sin(h)
        return (ax[0] * s, ax[1] * s, ax[2] * s, math.cos(h))
    return qmul(qmul(axis((0, 1, 0), e[1]), axis((1, 0, 0), e[0])), axis((0, 0, 1), e[2]))

def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)

def qrot(q, v):
    x, y, z, w = q
    vx, vy, vz = v
    # v + 2w(q x v) + 2 q x (q x v)
    cx, cy, cz = y * vz - z * vy, z * vx - x * vz, x * vy - y * vx
    cx2, cy2, cz2 = y * cz - z * cy, z * cx - x * cz, x * cy - y * cx
    return (vx + 2 * (w * cx + cx2), vy + 2 * (w * cy + cy2), vz + 2 * (w * cz + cz2))

def qinv(q):
    return (-q[0], -q[1], -q[2], q[3])

class Frame:
    """A node's world pose: position, rotation, scale, and its parent's."""
    def __init__(self, parent, pos, rot, scale):
        self.parent, self.pos, self.rot, self.scale = parent, pos, rot, scale

    def to_local(self, p):
        if self.parent:
            p = self.parent.to_local(p)
        d = (p[0] - self.pos[0], p[1] - self.pos[1], p[2] - self.pos[2])
        d = qrot(qinv(self.rot), d)
        return (d[0] / self.scale[0], d[1] / self.scale[1], d[2] / self.scale[2])

# ---- shapes: (vertices, triangles, colour) in the root's space --------------------------------
# Triangles wind clockwise seen from outside (the engine's front faces).

def _place(points, center, rot):
    q = quat_euler(rot) if rot else None
    out = []
    for p in points:
        if q:
            p = qrot(q, p)
        out.append((p[0] + center[0], p[1] + center[1], p[2] + center[2]))
    return out

def box(center, size, color, rot=None, taper=1.0):
    """A box; `taper` shrinks the top face (x and z) for hulls, roofs and turrets."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    tx, tz = hx * taper, hz * taper
    v = [(-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz), (-hx, -hy, hz),
         (-tx, hy, -tz), (tx, hy, -tz), (tx, hy, tz), (-tx, hy, tz)]
    quads = [(0, 1, 2, 3), (4, 7, 6, 5), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]
    return _shape(_place(v, center, rot), quads, color)

# `smooth`: a round shape, shaded smooth; the flat ones keep their hard, bevelled edges.
Shape = collections.namedtuple("Shape", "verts tris color smooth")

def _shape(verts, quads, color, tris=(), smooth=False):
    t = []
    for a, b, c, d in quads:
        t += [a, c, b, a, d, c]
    for a, b, c in tris:
        t += [a, b, c]
    return Shape(verts, _fix_winding(verts, t), color, smooth)

def _fix_winding(verts, t):
    """Orients every triangle away from the shape's centre (all shapes here are convex)."""
    cx = sum(p[0] for p in verts) / len(verts)
    cy = sum(p[1] for p in verts) / len(verts)
    cz = sum(p[2] for p in verts) / len(verts)
    out = []
    for i in range(0, len(t), 3):
        a, b, c = verts[t[i]], verts[t[i + 1]], verts[t[i + 2]]
        u = (b[0] - a[0], b[1] - a[1], b[2] - a[2])
        w = (c[0] - a[0], c[1] - a[1], c[2] - a[2])
        n = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
        m = ((a[0] + b[0] + c[0]) / 3 - cx, (a[1] + b[1] + c[1]) / 3 - cy, (a[2] + b[2] + c[2]) / 3 - cz)
        # Engine rule: Cross(b - a, c - a) points out of the surface.
        if n[0] * m[0] + n[1] * m[1] + n[2] * m[2] < 0:
            out += [t[i], t[i + 2], t[i + 1]]
        else:
            out += [t[i], t[i + 1], t[i + 2]]
    return out

def cylinder(center, radius, length, color, axis="y", segments=8, radius2=None):
    """A prism along an axis; `radius2` at the far (+axis) end makes a cone or a frustum."""
    r2 = radius if radius2 is None else radius2
    v = []
    for end, r in ((-length / 2, radius), (length / 2, r2)):
        for i in range(segments):
            a = 2 * math.pi * (i + 0.5) / segments
            c, s = math.cos(a) * max(r, 1e-4), math.sin(a) * max(r, 1e-4)
            v.append({"y": (c, end, s), "x": (end, c, s), "z": (c, s, end)}[axis])
    quads = [(i, (i + 1) % segments, segments + (i + 1) % segments, segments + i) for i in range(segments)]
    tris = [(0, i, i + 1) for i in range(1, segments - 1)]
    tris += [(segments, segments + i + 1, segments + i) for i in range(1, segments - 1)]
    return _shape(_place(v, center, None), quads, color, tris, smooth=True)

def sphere(center, radius, color, rings=4, segments=8, squash=1.0):
    v = [(0, -radius * squash, 0)]
    for r in range(1, rings):
        phi = math.pi * r / rings - math.pi / 2
        for i in range(segments):
            a = 2 * math.pi * i / segments
            v.append((math.cos(phi) * math.cos(a) * radius, math.sin(phi) * radius * squash,
                      math.cos(phi) * math.sin(a) * radius))
    v.append((0, radius * squash, 0))
    top = len(v) - 1
    quads, tris = [], []
    for i in range(segments):
        j = (i + 1) % segments
        tris.append((0, 1 + i, 1 + j))
        tris.append((top, 1 + (rings - 2) * segments + j, 1 + (rings - 2) * segments + i))
        for r in range(rings - 2):
            a, b = 1 + r * segments, 1 + (r + 1) * segments
            quads.append((a + i, a + j, b + j, b + i))
    return _shape(_place(v, center, None), quads, color, tris, smooth=True)

def dome(center, radius, height, color, segments=8):
    """Half a squashed sphere, flat side down (helmets, turret tops)."""
    v = []
    rings = 3
    for r in range(rings):
        phi = math.pi / 2 * r / rings
        for i in range(segments):
            a = 2 * math.pi * (i + 0.5) / segments
            v.append((math.cos(phi) * math.cos(a) * radius, math.sin(phi) * height, math.cos(phi) * math.sin(a) * radius))
    v.append((0, height, 0))
    top = len(v) - 1
    quads, tris = [], [(0, i, i + 1) for i in range(1, segments - 1)]
    for i in range(segments):
        j = (i + 1) % segments
        for r in range(rings - 1):
            a, b = r * segments, (r + 1) * segments
            quads.append((a + i, a + j, b + j, b + i))
        tris.append((top, (rings - 1) * segments + j, (rings - 1) * segments + i))
    return _shape(_place(v, center, None), quads, color, tris, smooth=True)

# ---- prefab nodes ------------------------------------------------------------------------------

def load_prefab(name):
    with open(os.path.join(PREFABS, name + ".json")) as f:
        node = json.load(f)
    return expand(node)

def expand(node):
    """A node with its prefab instance resolved: the template's children under the instance."""
    if "prefab" in node:
        base = load_prefab(node["prefab"])
        for key in ("name", "position", "rotation", "scale"):
            if key in node:
                base[key] = node[key]
        base["children"] = base.get("children", []) + node.get("children", [])
        node = base
    node["children"] = [expand(c) for c in node.get("children", [])]
    return node

class Model:
    def __init__(self, name, prefab, at=None):
        """`at`: a path inside the prefab whose object carries the model (not the prefab's root)."""
        self.name = name
        self.root = load_prefab(prefab)
        for part in (at.split("/") if at else []):
            self.root = next(c for c in self.root["children"] if c.get("name") == part)
        self.parts = {}    # path -> [shapes]
        self.extra = {}    # path -> (position, rotation, scale) of nodes the prefab lacks
        self.alike = []    # groups of paths drawn with one mesh (the first's)

    def part(self, path, *shapes):
        self.parts.setdefault(path, []).extend(shapes)
        return self

    def same(self, *paths):
        """Parts that look the same in their own space (a vehicle's wheels): they share the first
        one's mesh, so the game draws them all in one batch."""
        self.alike.append(list(paths))
        return self

    def node(self, path, position, rotation=(0, 0, 0), scale=(1, 1, 1)):
        """A node the prefab does not have: the loader adds it as a new child object."""
        self.extra[path] = (position, rotation, scale)
        return self

    def _prefab_node(self, path):
        n = self.root
        for name in path.split("/"):
            n = next((c for c in n["children"] if c.get("name") == name), None)
            if n is None:
                return None
        return n

    def pose(self, path):
        if path in self.extra:
            p, r, s = self.extra[path]
            return list(p), list(r), list(s)
        if path == self.root.get("name"):
            # The prefab's own object: the loader matches a top node of its name to it.
            return [0, 0, 0], [0, 0, 0], self.root.get("scale", [1, 1, 1])
        n = self._prefab_node(path)
        if n is None:
            sys.exit(f"{self.name}: no object \"{path}\" in the prefab; add it with node()")
        return n.get("position", [0, 0, 0]), n.get("rotation", [0, 0, 0]), n.get("scale", [1, 1, 1])

    def paths(self):
        """Every node the model writes, parents before their children."""
        out = set()
        for p in list(self.parts) + list(self.extra):
            names = p.split("/")
            out.update("/".join(names[:i]) for i in range(1, len(names) + 1))
        return sorted(out, key=lambda p: (p.count("/"), p))

    def frame(self, path):
        parent = self.frame(path.rsplit("/", 1)[0]) if "/" in path else None
        p, r, s = self.pose(path)
        return Frame(parent, p, quat_euler(r), s)


# ---- the models ------------------------------------------------------------------------------

PAINTED = "models/painted"  # white, tinted by the vertex colours

def soldier(m, prefix, cloth, dark, helmet, band, crest=None, kit=False):
    """The ragdoll's seven parts, each shape on the bone that carries it when he falls.
    `kit`: the enemy's own outline from above and behind: a leather pack with a rolled blanket,
    a cream strap across the chest and a crested helmet."""
    p = prefix
    m.part(p + "Hips", box((0, 1.0, 0), (0.42, 0.26, 0.28), dark), box((0, 1.09, 0), (0.44, 0.06, 0.3), BOOTS))
    if kit:
        m.part(p + "Chest",
               box((0, 1.36, 0), (0.5, 0.46, 0.3), cloth, taper=0.92),
               box((0, 1.36, -0.24), (0.42, 0.42, 0.2), ENEMY_LEATHER, taper=0.9),
               cylinder((0, 1.62, -0.24), 0.09, 0.5, ENEMY_CREAM, axis="x"),
               box((0, 1.36, 0.155), (0.64, 0.08, 0.03), ENEMY_CREAM, rot=(0, 0, 38)))
    else:
        m.part(p + "Chest",
               box((0, 1.36, 0), (0.5, 0.46, 0.3), cloth, taper=0.92),
               box((0, 1.38, -0.21), (0.36, 0.38, 0.14), dark),
               box((0, 1.45, 0.155), (0.3, 0.1, 0.02), band))
    m.part(p + "Head",
           sphere((0, 1.72, 0.01), 0.14, SKIN),
           dome((0, 1.75, 0), 0.2, 0.17, helmet),
           box((0, 1.76, 0.0), (0.42, 0.03, 0.42), helmet),
           *([box((0, 1.92, 0), (0.07, 0.1, 0.36), crest)] if crest else []))
    for side, x in (("Left", -0.32), ("Right", 0.32)):
        m.part(p + side + "Arm", box((x, 1.33, 0), (0.14, 0.44, 0.15), cloth), sphere((x, 1.07, 0.02), 0.075, SKIN))
        lx = x * 0.375
        m.part(p + side + "Leg", box((lx, 0.52, 0), (0.17, 0.74, 0.19), dark),
               box((lx, 0.1, 0.03), (0.18, 0.2, 0.27), BOOTS))

def rifle(m, path, at, metal=GUN, wood=hexc("#6b4a2f")):
    x, y, z = at
    m.part(path,
           box((x, y - 0.03, z + 0.12), (0.08, 0.16, 0.32), wood),
           box((x, y, z + 0.42), (0.09, 0.12, 0.34), metal),
           box((x, y - 0.1, z + 0.42), (0.06, 0.14, 0.07), metal),
           cylinder((x, y + 0.01, z + 0.8), 0.028, 0.46, metal, axis="z", segments=6))

def infantry_models():
    friend = Model("army/infantry", "combat/ragdoll/infantry")
    soldier(friend, "", FRIEND, FRIEND_DARK, FRIEND_HELMET, YELLOW)
    enemy = Model("enemies/infantry", "combat/ragdoll/enemy_infantry")
    soldier(enemy, "", ENEMY, ENEMY_DARK, ENEMY_HELMET, BOOTS, crest=ENEMY, kit=True)
    return [friend, enemy]

def unit_weapons():
    out = []
    r = Model("army/rifleman", "army/rifleman")
    rifle(r, "Gun/Barrel", (0.25, 1.4, 0.0))
    out.append(r)
    rk = Model("army/rocketman", "army/rocketman")
    rk.part("Gun/Barrel",
            cylinder((0.25, 1.47, 0.35), 0.11, 1.15, FRIEND_DARK, axis="z"),
            cylinder((0.25, 1.47, 0.95), 0.13, 0.12, YELLOW, axis="z"),
            box((0.25, 1.33, 0.35), (0.06, 0.18, 0.08), GUN))
    out.append(rk)
    f = Model("army/flameguy", "army/flameguy")
    f.part("Gun/Barrel",
           cylinder((0.25, 1.3, 0.2), 0.11, 0.5, YELLOW, axis="y"),
           box((0.25, 1.4, 0.5), (0.09, 0.1, 0.5), GUN),
           cylinder((0.25, 1.41, 0.85), 0.05, 0.2, hexc("#e8641e"), axis="z", radius2=0.07))
    out.append(f)
    a = Model("army/antitank", "army/antitank")
    # No ragdoll: the whole soldier is one body that burns and sinks like a vehicle.
    a.part("Body",
           box((0, 1.02, 0), (0.44, 0.28, 0.3), FRIEND_DARK),
           box((0, 1.38, 0), (0.54, 0.46, 0.34), FRIEND, taper=0.92),
           box((0, 1.4, -0.24), (0.4, 0.44, 0.18), FRIEND_DARK),
           sphere((0, 1.73, 0.01), 0.14, SKIN),
           dome((0, 1.76, 0), 0.21, 0.18, FRIEND_HELMET),
           box((0, 1.77, 0), (0.44, 0.03, 0.44), FRIEND_HELMET),
           box((-0.33, 1.34, 0), (0.14, 0.44, 0.15), FRIEND), box((0.33, 1.34, 0.05), (0.14, 0.44, 0.15), FRIEND),
           box((-0.13, 0.5, 0), (0.18, 0.76, 0.2), FRIEND_DARK), box((0.13, 0.5, 0), (0.18, 0.76, 0.2), FRIEND_DARK),
           box((-0.13, 0.1, 0.03), (0.19, 0.2, 0.28), BOOTS), box((0.13, 0.1, 0.03), (0.19, 0.2, 0.28), BOOTS))
    a.part("Gun/Barrel",
           cylinder((0.25, 1.55, 0.3), 0.14, 1.4, STEEL, axis="z"),
           cylinder((0.25, 1.55, 1.0), 0.17, 0.16, GUN, axis="z", radius2=0.2),
           box((0.25, 1.4, 0.3), (0.08, 0.2, 0.1), GUN))
    out.append(a)
    er = Model("enemies/rifleman", "enemies/rifleman")
    rifle(er, "Gun/Barrel", (0.25, 1.4, 0.0), metal=ENEMY_IRON, wood=GUN)
    out.append(er)
    ek = Model("enemies/rocketman", "enemies/rocketman")
    ek.part("Gun/Tube", cylinder((0.3, 1.55, 0.2), 0.12, 1.3, ENEMY_IRON, axis="z"),
            cylinder((0.3, 1.55, 0.82), 0.14, 0.1, ENEMY, axis="z"))
    out.append(ek)
    t = Model("enemies/towerman", "enemies/towerman")
    t.part("Post",
           box((0, 1.0, 0), (2.4, 2.0, 2.4), hexc("#8a7a66"), taper=0.92),
           box((0, 2.0, 0), (2.6, 0.12, 2.6), hexc("#5e5246")),
           box((0, 0.5, 1.21), (0.7, 1.0, 0.02), BOOTS))
    t.part("Spine/Gun/Barrel",
           box((0.3, 3.35, 0.3), (0.14, 0.18, 0.5), ENEMY_IRON),
           cylinder((0.3, 3.37, 0.85), 0.04, 0.6, GUN, axis="z", segments=6),
           box((0.3, 3.26, 0.35), (0.08, 0.14, 0.08), GUN))
    out.append(t)
    return out

def wheel(c, r, w, color=TYRE):
    return cylinder(c, r, w, color, axis="x", segments=10)

def spoked_wheel(c, r, w, color, spokes):
    """A wheel on an axle along x with a cross over both faces, so its turning shows."""
    x, y, z = c
    return [wheel(c, r, w, color),
            box((x, y, z), (w + 0.04, r * 1.7, r * 0.32), spokes),
            box((x, y, z), (w + 0.04, r * 0.32, r * 1.7), spokes)]

def vehicles():
    out = []
    t = Model("enemies/tank", "enemies/tank")
    # The tracks run inside; the road wheels stand outside them, each its own part so they turn
    # as the tank drives (the cross on each hub shows the turning).
    t.part("Body",
           box((-1.1, 0.5, 0), (0.36, 0.85, 4.6), TYRE, taper=0.95),
           box((1.1, 0.5, 0), (0.36, 0.85, 4.6), TYRE, taper=0.95),
           box((0, 0.95, -0.15), (2.0, 0.75, 3.9), ENEMY_IRON, taper=0.9),
           box((0, 0.85, 2.0), (2.0, 0.45, 0.5), ENEMY_IRON),
           box((-1.24, 0.98, 0), (0.66, 0.1, 4.6), ENEMY), box((1.24, 0.98, 0), (0.66, 0.1, 4.6), ENEMY))
    for side, x in (("L", -1.36), ("R", 1.36)):
        for i, z in enumerate((-1.6, -0.55, 0.5, 1.55)):
            t.part(f"Wheels/{side}{i + 1}", *spoked_wheel((x, 0.32, z), 0.3, 0.16, STEEL, ENEMY_DARK))
    t.same(*[f"Wheels/{side}{i + 1}" for side in "LR" for i in range(4)])
    t.part("Turret",
           box((0, 1.65, -0.15), (1.75, 0.55, 2.1), ENEMY, taper=0.78),
           cylinder((0.35, 2.0, -0.5), 0.26, 0.18, ENEMY_IRON),
           box((0, 1.65, -1.3), (1.3, 0.4, 0.4), ENEMY_DARK))
    t.part("Turret/Barrel",
           cylinder((0, 1.72, 1.25), 0.11, 2.1, ENEMY_IRON, axis="z"),
           cylinder((0, 1.72, 2.2), 0.16, 0.3, GUN, axis="z"))
    out.append(t)
    c = Model("enemies/carrier", "enemies/carrier")
    for side, x in (("L", -1.1), ("R", 1.1)):
        for i, z in enumerate((-1.35, 0.0, 1.35)):
            c.part(f"Wheels/{side}{i + 1}", wheel((x, 0.45, z), 0.45, 0.4),
                   *spoked_wheel((x, 0.45, z), 0.2, 0.44, STEEL, GUN))
    c.same(*[f"Wheels/{side}{i + 1}" for side in "LR" for i in range(3)])
    c.part("Body",
           box((0, 1.15, -0.1), (2.2, 1.2, 3.7), ENEMY_IRON, taper=0.88),
           box((0, 1.0, 1.95), (2.1, 0.7, 0.6), ENEMY_IRON, taper=0.7),
           box((0, 1.5, 0), (2.25, 0.16, 3.75), ENEMY),
           box((0, 1.3, 2.05), (1.2, 0.22, 0.05), GLASS))
    c.part("Turret", cylinder((0, 1.87, 0), 0.5, 0.16, ENEMY_DARK, segments=10),
           box((0, 2.1, 0.25), (0.6, 0.3, 0.06), ENEMY_IRON))
    c.part("Turret/Barrel", box((0, 2.1, 0.55), (0.16, 0.18, 0.55), GUN),
           cylinder((0, 2.12, 1.3), 0.04, 1.0, GUN, axis="z", segments=6))
    c.part("Rider", box((0, 2.25, -0.3), (0.48, 0.5, 0.32), ENEMY), sphere((0, 2.63, -0.3), 0.14, SKIN),
           dome((0, 2.66, -0.3), 0.19, 0.16, ENEMY_HELMET))
    out.append(c)
    b = Model("enemies/bike", "enemies/bike")
    for name, z in (("Front", 0.7), ("Back", -0.7)):
        b.part("Wheels/" + name, wheel((0, 0.38, z), 0.38, 0.16), *spoked_wheel((0, 0.38, z), 0.16, 0.18, STEEL, GUN))
    b.same("Wheels/Front", "Wheels/Back")
    b.part("Body",
           box((0, 0.68, 0), (0.26, 0.34, 1.25), ENEMY_IRON),
           box((0, 0.95, 0.25), (0.38, 0.26, 0.55), ENEMY, taper=0.8),
           box((0, 0.9, -0.35), (0.3, 0.12, 0.6), BOOTS),
           box((0, 1.15, 0.62), (0.7, 0.06, 0.06), GUN),
           box((0, 0.9, 0.7), (0.06, 0.55, 0.06), STEEL))
    b.part("Rider", box((0, 1.55, -0.3), (0.46, 0.5, 0.3), ENEMY), box((0, 1.28, -0.25), (0.42, 0.2, 0.45), ENEMY_DARK),
           sphere((0, 1.93, -0.28), 0.14, SKIN), dome((0, 1.96, -0.28), 0.19, 0.16, ENEMY_HELMET),
           box((-0.25, 1.5, 0.05), (0.1, 0.1, 0.55), ENEMY), box((0.25, 1.5, 0.05), (0.1, 0.1, 0.55), ENEMY))
    out.append(b)
    return out

def more_vehicles():
    j = Model("enemies/hummer", "enemies/hummer")
    j.part("Body", box((0, 0.95, 0), (2.3, 0.8, 4.2), ENEMY_IRON, taper=0.96),
           box((0, 0.72, 2.12), (2.2, 0.3, 0.1), GUN), box((0, 0.72, -2.12), (2.2, 0.3, 0.1), GUN),
           box((0, 1.36, 0), (2.34, 0.06, 4.2), ENEMY))
    j.part("Hood", box((0, 1.25, 1.4), (2.1, 0.3, 1.3), ENEMY_IRON), box((0, 1.41, 1.4), (0.5, 0.03, 1.1), ENEMY))
    j.part("Cabin", box((0, 1.65, -0.5), (2.1, 0.6, 1.9), ENEMY_IRON, taper=0.9),
           box((0, 1.68, 0.46), (1.8, 0.4, 0.04), GLASS))
    for w in ("FL", "FR", "BL", "BR"):
        x = -1.15 if w.endswith("L") else 1.15
        z = 1.3 if w.startswith("F") else -1.3
        j.part("Wheels/" + w, wheel((x, 0.45, z), 0.45, 0.3), wheel((x, 0.45, z), 0.2, 0.32, STEEL),
               box((x, 0.45, z), (0.32, 0.12, 0.62), TYRE))
    j.same(*["Wheels/" + w for w in ("FL", "FR", "BL", "BR")])
    j.part("Gun/Shield", box((0, 2.4, -0.1), (0.9, 0.5, 0.12), ENEMY))
    j.part("Gun/Barrel", box((0, 2.4, 0.3), (0.16, 0.18, 0.6), GUN),
           cylinder((0, 2.42, 1.0), 0.045, 1.0, GUN, axis="z", segments=6))
    h = Model("enemies/helicopter", "enemies/helicopter")
    h.part("Cabin", box((0, 1.5, 0.6), (2.3, 1.9, 3.2), ENEMY_IRON, taper=0.8),
           box((0, 1.35, 2.5), (1.9, 1.4, 0.9), ENEMY_IRON, taper=0.6),
           box((0, 1.75, 2.45), (1.6, 0.8, 0.8), GLASS, taper=0.7),
           box((0, 1.6, 0.6), (2.34, 0.25, 3.0), ENEMY))
    h.part("Tail", cylinder((0, 1.8, -2.6), 0.35, 4.0, ENEMY_IRON, axis="z", radius2=0.18))
    h.part("Fin", box((0, 2.4, -4.4), (0.14, 1.4, 0.9), ENEMY, taper=0.6),
           box((0.0, 1.8, -4.2), (1.4, 0.08, 0.5), ENEMY_IRON))
    for side, x in (("L", -1.1), ("R", 1.1)):
        h.part("Skid" + side, box((x, 0.15, 0.6), (0.16, 0.12, 3.6), GUN), box((x, 0.5, 1.3), (0.08, 0.7, 0.08), GUN),
               box((x, 0.5, -0.2), (0.08, 0.7, 0.08), GUN))
        h.part("Gun" + side, cylinder((x * 1.27, 0.9, 1.6), 0.12, 1.6, GUN, axis="z", segments=6),
               box((x * 1.27, 0.95, 1.1), (0.28, 0.28, 0.6), ENEMY_IRON))
    h.part("Mast/Rotor/BladeA", box((0, 2.77, 0.6), (9.0, 0.06, 0.4), GUN), cylinder((0, 2.75, 0.6), 0.3, 0.25, ENEMY))
    h.part("Mast/Rotor/BladeB", box((0, 2.77, 0.6), (0.4, 0.06, 9.0), GUN))
    return [j, h]

def emplacements():
    out = []
    m = Model("army/machine_gun", "army/machine_gun")
    m.part("Sandbags", cylinder((0, 0.56, 0), 2.08, 1.12, hexc("#b39a68"), segments=10, radius2=1.9),
           cylinder((0, 1.14, 0), 1.9, 0.06, hexc("#8f7a50"), segments=10))
    m.part("Post", cylinder((0, 1.44, 0), 0.2, 1.28, GUN, segments=6))
    m.part("Gun/Body", box((0, 2.24, -0.16), (0.56, 0.48, 1.44), FRIEND_DARK, taper=0.85))
    m.part("Gun/Barrel", cylinder((0, 2.27, 0.96), 0.07, 1.6, GUN, axis="z", segments=6),
           cylinder((0, 2.27, 1.7), 0.1, 0.2, GUN, axis="z", segments=6))
    m.part("Gun/Shield", box((0, 2.4, 0.24), (1.44, 0.8, 0.096), FRIEND), box((0, 2.78, 0.24), (1.44, 0.06, 0.1), YELLOW))
    out.append(m)
    f = Model("army/flame_thrower", "army/flame_thrower")
    f.part("Plinth", box((0, 0.48, 0), (2.88, 0.96, 2.88), hexc("#9a958a"), taper=0.9))
    f.part("Tank", cylinder((0, 1.6, -0.48), 0.64, 1.28, YELLOW, segments=10),
           cylinder((0, 2.28, -0.48), 0.3, 0.1, GUN, segments=8))
    f.part("Gun/Pipe", box((0, 2.08, 0.5), (0.32, 0.32, 1.3), FRIEND), cylinder((0, 2.08, 1.6), 0.16, 0.5, GUN, axis="z",
                                                                            radius2=0.22))
    out.append(f)
    r = Model("army/rocket_launcher", "army/rocket_launcher")
    r.part("Base", box((0, 0.64, 0), (2.88, 1.28, 2.88), FRIEND_DARK, taper=0.85),
           box((0, 1.3, 0), (1.2, 0.1, 1.2), GUN))
    r.part("Head/Frame", box((0, 2.08, 0), (2.08, 0.64, 2.24), FRIEND, taper=0.9),
           box((0, 2.0, -1.13), (1.6, 0.3, 0.04), YELLOW))
    r.part("Head/Rail", box((0, 2.48, 0.32), (1.76, 0.16, 1.92), GUN))
    out.append(r)
    return out

def base():
    m = Model("scenery/base", "scenery/base")
    # The base is its own object (the top node names it), 6 x 3 x 4 around its centre.
    m.part("PlayerBase",
           box((0, -0.25, 0), (6.0, 2.5, 4.0), BASE_WALL, taper=0.96),
           box((0, 1.1, 0), (6.4, 0.3, 4.4), BASE_ROOF),
           box((0, 0.9, 0), (6.44, 0.14, 4.44), FRIEND),
           # The door and the windows face the battle camera (-z); the sandbags face the roads.
           box((0, -0.55, -2.01), (1.2, 1.9, 0.04), BOOTS),
           box((-1.9, 0.2, -2.01), (0.9, 0.35, 0.04), GLASS), box((1.9, 0.2, -2.01), (0.9, 0.35, 0.04), GLASS),
           box((0, 0.55, -2.03), (6.0, 0.18, 0.04), FRIEND),
           *[box((x, -1.2, z), (0.7, 0.55, 0.5), hexc("#a58d5e")) for x in (-2.6, -1.8, 1.8, 2.6) for z in (2.45, -2.45)],
           cylinder((2.5, 2.6, -1.5), 0.06, 2.7, STEEL, segments=6),
           box((2.0, 3.6, -1.5), (1.0, 0.6, 0.04), FRIEND),
           box((0, 1.45, 0), (2.0, 0.4, 2.0), BASE_ROOF, taper=0.7))
    return m

def scenery():
    truck = Model("scenery/supply_truck", "scenery/field_flags", at="SupplyTruck")
    truck.part("Bed", box((0, 0.85, -0.4), (1.6, 0.6, 2.4), FRIEND_DARK), box((0, 1.25, -0.4), (1.5, 0.25, 2.3), hexc("#8f7a50")),
               *[wheel((x, 0.25, z), 0.32, 0.22) for x in (-0.72, 0.72) for z in (-1.1, 0.2)])
    truck.part("Cab", box((0, 0.8, 1.3), (1.5, 1.1, 1.0), FRIEND, taper=0.85), box((0, 1.0, 1.81), (1.2, 0.4, 0.03), GLASS),
               *[wheel((x, 0.25, 1.3), 0.32, 0.22) for x in (-0.72, 0.72)])
    t = Model("scenery/tree", "scenery/tree")
    t.part("Trunk", cylinder((0, 1.25, 0), 0.22, 2.5, LIGHT, segments=6, radius2=0.16))
    t.part("Crown", cylinder((0, 2.9, 0), 1.4, 1.4, SHADE, segments=7, radius2=0.95),
           cylinder((0, 4.0, 0), 1.05, 1.1, LIGHT, segments=7, radius2=0.45),
           cylinder((0, 4.75, 0), 0.5, 0.5, LIGHT, segments=7, radius2=0.0))
    r = Model("scenery/rock", "scenery/rock")
    r.part("Stone", sphere((0, 0.28, 0), 0.5, LIGHT, rings=3, segments=6, squash=0.6),
           sphere((0.25, 0.22, 0.15), 0.3, SHADE, rings=3, segments=5, squash=0.7))
    return [truck, t, r] + season_props()

# Autumn and winter props wear their own colours (the summer ones take their season's materials).
BARK = hexc("#5a4030")
BARK_DARK = hexc("#433024")
LEAF_ORANGE = hexc("#d9782a")
LEAF_RED = hexc("#b8402a")
LEAF_YELLOW = hexc("#e3b23c")
PINE = hexc("#2f5a3e")
PINE_DARK = hexc("#244832")
SNOW = hexc("#eef2f6")
STONE_WARM = hexc("#8c8070")
STONE_COLD = hexc("#7c8289")

def season_props():
    """Per season, a tree and a rock on the nodes of their prefab (Trunk and Crown; Stone)."""
    fall = Model("scenery/tree_autumn", "scenery/tree_autumn")
    fall.part("Trunk", cylinder((0, 1.25, 0), 0.22, 2.5, BARK, segments=6, radius2=0.15),
              box((0.35, 2.3, 0), (0.7, 0.12, 0.12), BARK, rot=(0, 0, 35)))
    fall.part("Crown", sphere((0, 3.45, 0), 1.45, LEAF_ORANGE, rings=4, segments=8, squash=0.85),
              sphere((0.75, 3.05, 0.45), 0.8, LEAF_RED, rings=3, segments=7),
              sphere((-0.7, 3.2, -0.45), 0.85, LEAF_YELLOW, rings=3, segments=7),
              sphere((0.1, 4.4, -0.2), 0.75, LEAF_YELLOW, rings=3, segments=7))
    pine = Model("scenery/tree_winter", "scenery/tree_winter")
    pine.part("Trunk", cylinder((0, 1.0, 0), 0.2, 2.0, BARK_DARK, segments=6, radius2=0.14))
    tiers = []
    # Three tiers of boughs, each with snow lying on its upper slope.
    for y, r, h in ((1.9, 1.5, 1.5), (2.95, 1.15, 1.3), (3.9, 0.8, 1.2)):
        tiers.append(cylinder((0, y, 0), r, h, PINE if r > 1 else PINE_DARK, segments=8, radius2=0.0))
        tiers.append(cylinder((0, y + h * 0.2, 0), r * 0.62, h * 0.62, SNOW, segments=8, radius2=0.0))
    pine.part("Crown", *tiers)
    rock_fall = Model("scenery/rock_autumn", "scenery/rock_autumn")
    rock_fall.part("Stone", sphere((0, 0.28, 0), 0.5, STONE_WARM, rings=3, segments=6, squash=0.6),
                   sphere((0.25, 0.22, 0.15), 0.3, STONE_WARM, rings=3, segments=5, squash=0.7),
                   box((-0.15, 0.55, -0.05), (0.22, 0.03, 0.16), LEAF_ORANGE, rot=(0, 30, 0)),
                   box((0.2, 0.42, 0.2), (0.16, 0.03, 0.12), LEAF_RED, rot=(0, -20, 0)))
    rock_snow = Model("scenery/rock_winter", "scenery/rock_winter")
    rock_snow.part("Stone", sphere((0, 0.28, 0), 0.5, STONE_COLD, rings=3, segments=6, squash=0.6),
                   sphere((0.25, 0.22, 0.15), 0.3, STONE_COLD, rings=3, segments=5, squash=0.7),
                   dome((0, 0.43, 0), 0.42, 0.16, SNOW, segments=7),
                   dome((0.25, 0.36, 0.15), 0.24, 0.08, SNOW, segments=6))
    return [fall, pine, rock_fall, rock_snow]

ALL = [infantry_models, unit_weapons, vehicles, more_vehicles, emplacements, lambda: [base()], scenery]
