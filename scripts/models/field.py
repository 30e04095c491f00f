"""The field beyond the battle ground (content/meshes/field.json): a flat grid far past anything
the battle camera can see, a hair below the ground's top so the ground wins where they overlap.
Its UVs carry on the ground's own (scenery/ground: the cube's top face, 70 x 80 units from
(-35, -8)), so the season's texture runs over the ground's edge at the same scale, without a seam.

And the road's strip (content/meshes/road_strip.json), which each stretch of road scales to its
length: flat, with its edges fading out in the vertex colours' alpha so the dirt blends into the
ground instead of ending in a line. Its ends fade too, over about half a unit of the stretches'
12 to 14 (each reaches 0.75 past its road point, under the next one), so no cut shows where two
stretches meet at an angle. Its UVs run across (u) and along (v) the strip; the road's picture has
its ruts along v, so a long stretch only draws them out.
"""
import json
import os

import parts

GROUND_MIN = (-35.0, -8.0)     # the ground's corner (x, z)
GROUND_SIZE = (70.0, 80.0)
EXTENT = ((-300.0, 300.0), (-250.0, 330.0))
CELLS = 12                     # fog and light are shaded per vertex on small screens: keep them close
DROP = 0.01


def write():
    (x0, x1), (z0, z1) = EXTENT
    verts, uvs, tris = [], [], []
    for j in range(CELLS + 1):
        for i in range(CELLS + 1):
            x, z = x0 + (x1 - x0) * i / CELLS, z0 + (z1 - z0) * j / CELLS
            verts.append([x, -DROP, z])
            # The cube's top face runs u along z and v along x.
            uvs.append([round((z - GROUND_MIN[1]) / GROUND_SIZE[1], 5), round((x - GROUND_MIN[0]) / GROUND_SIZE[0], 5)])
    for j in range(CELLS):
        for i in range(CELLS):
            a = j * (CELLS + 1) + i
            b, c, d = a + CELLS + 1, a + CELLS + 2, a + 1
            # Cross(b - a, c - a) points up: the engine's front face.
            tris += [a, b, d, b, c, d]
    mesh = {"vertices": verts, "uv": uvs, "normals": [[0, 1, 0]] * len(verts), "triangles": tris}
    path = os.path.join(parts.ROOT, "content", "meshes", "field.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(mesh, f, separators=(",", ":"))
        f.write("\n")
    print(f"{os.path.relpath(path, parts.ROOT)}: {len(verts)} vertices")


# Across the strip (the scale's x is the road's width): the solid dirt, then the fade to nothing.
ROAD_ACROSS = ((-0.75, 0.0), (-0.55, 0.45), (-0.38, 1.0), (0.38, 1.0), (0.55, 0.45), (0.75, 0.0))
ROAD_ALONG = ((-0.5, 0.0), (-0.46, 1.0), (0.46, 1.0), (0.5, 0.0))
ROAD_TOP = 0.5  # where the cube it replaces had its top face


def write_road():
    verts, uvs, colors, tris = [], [], [], []
    for z, end in ROAD_ALONG:
        for x, side in ROAD_ACROSS:
            verts.append([x, ROAD_TOP, z])
            uvs.append([round((x - ROAD_ACROSS[0][0]) / (ROAD_ACROSS[-1][0] - ROAD_ACROSS[0][0]), 5), z + 0.5])
            colors.append([1, 1, 1, round(side * end, 3)])
    n = len(ROAD_ACROSS)
    for row in range(len(ROAD_ALONG) - 1):
        for i in range(n - 1):
            a = row * n + i
            b, c, d = a + 1, a + n + 1, a + n
            # Cross(b - a, c - a) points up: the engine's front face.
            tris += [a, d, c, a, c, b]
    mesh = {"vertices": verts, "uv": uvs, "colors": colors, "normals": [[0, 1, 0]] * len(verts), "triangles": tris}
    path = os.path.join(parts.ROOT, "content", "meshes", "road_strip.json")
    with open(path, "w") as f:
        json.dump(mesh, f, separators=(",", ":"))
        f.write("\n")
    print(f"{os.path.relpath(path, parts.ROOT)}: {len(verts)} vertices")


if __name__ == "__main__":
    write()
    write_road()
