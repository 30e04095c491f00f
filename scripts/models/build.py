"""Builds the game's models in Blender and exports them as glTF 2.0 binaries (content/models).

Run by scripts/make-models:  blender -b --factory-startup --python scripts/models/build.py -- [words]

The parts and their colours come from parts.py. Here every shape becomes a mesh in one low-poly
style: coplanar triangles merged into faces, hard edges chamfered, round shapes shaded smooth,
and ambient occlusion (the model standing on a ground plane) baked into the vertex colours,
since the game's loader reads colours but no textures. The foot soldiers' clips (clips.py) are
written into their animators' states in content/animations by the same run.
"""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Quaternion, Vector
from mathutils.bvhtree import BVHTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clips  # noqa: E402
import field  # noqa: E402
import parts  # noqa: E402

# The engine's space (x right, y up, z forward, left-handed) into Blender's (z up, right-handed):
# a mirror, which the glTF exporter's +y-up turn and the game loader's mirror of x undo exactly.
GAME_TO_BLENDER = Matrix(((-1, 0, 0), (0, 0, -1), (0, 1, 0)))

BEVEL_ANGLE = math.radians(55)   # edges sharper than this are chamfered
SMOOTH_ANGLE = math.radians(50)  # round shapes' facets are blended below this
# Occlusion darkens a crease to this share of its colour at most, so no part turns black.
AO_FLOOR = 0.45
AO_RAYS = 48


def to_blender(v):
    return Vector((-v[0], -v[2], v[1]))


def node_matrix(pos, rot, scale):
    q = parts.quat_euler(rot)
    r = GAME_TO_BLENDER @ Quaternion((q[3], q[0], q[1], q[2])).to_matrix() @ GAME_TO_BLENDER.inverted()
    s = Matrix.Diagonal((scale[0], scale[2], scale[1])).to_4x4()
    return Matrix.Translation(to_blender(pos)) @ r.to_4x4() @ s


# Shapes thinner than this stay unbevelled: on a soldier a chamfer is under a pixel from the battle
# camera, yet it would triple the vertices the phone draws for every man on the field.
BEVEL_MIN_SIZE = 0.3


def smallest_side(verts):
    return min(max(v[i] for v in verts) - min(v[i] for v in verts) for i in range(3))


def bevel_width(verts):
    return min(0.12 * smallest_side(verts), 0.06)


def unique(items):
    return list(dict.fromkeys(items))


def add_shape(bm, shape, frame, col_layer, shape_index, index_layer):
    verts = [bm.verts.new(to_blender(frame.to_local(v))) for v in shape.verts]
    faces = []
    for i in range(0, len(shape.tris), 3):
        tri = [verts[shape.tris[i + k]] for k in range(3)]
        if len(set(tri)) == 3:
            try:
                faces.append(bm.faces.new(tri))
            except ValueError:  # a cone's collapsed tip repeats a face
                pass
    bmesh.ops.remove_doubles(bm, verts=verts, dist=1e-5)
    verts = [v for v in verts if v.is_valid]
    faces = [f for f in faces if f.is_valid]
    bmesh.ops.recalc_face_normals(bm, faces=faces)
    # Triangles of one flat side become one face, so the chamfer runs round the side only.
    # Ordered, not sets: the same input must give the same file.
    bmesh.ops.dissolve_limit(bm, angle_limit=math.radians(1), verts=verts,
                             edges=unique(e for f in faces for e in f.edges))
    faces = unique(f for v in verts if v.is_valid for f in v.link_faces)
    for f in faces:
        f[index_layer] = shape_index
    hard = [e for e in unique(e for f in faces for e in f.edges)
            if e.is_manifold and e.calc_face_angle(0) > BEVEL_ANGLE]
    if hard and smallest_side(shape.verts) >= BEVEL_MIN_SIZE:
        world = [frame.to_local(v) for v in shape.verts]
        bmesh.ops.bevel(bm, geom=hard, offset=bevel_width(world), offset_type='OFFSET', segments=1,
                        profile=0.5, affect='EDGES', clamp_overlap=True)
    color = (*shape.color, 1.0)
    for f in bm.faces:
        if f[index_layer] == shape_index:
            f.smooth = shape.smooth
            for loop in f.loops:
                loop[col_layer] = color


def build_mesh(name, shapes, frame):
    bm = bmesh.new()
    col = bm.loops.layers.float_color.new("base")
    idx = bm.faces.layers.int.new("shape")
    for i, shape in enumerate(shapes):
        add_shape(bm, shape, frame, col, i + 1, idx)
    bmesh.ops.triangulate(bm, faces=bm.faces[:])
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    mesh.use_auto_smooth = True
    mesh.auto_smooth_angle = SMOOTH_ANGLE
    return mesh


def painted_material():
    mat = bpy.data.materials.new(parts.PAINTED)
    mat.use_backface_culling = True
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Metallic"].default_value = 0.0
    bsdf.inputs["Roughness"].default_value = 0.8
    return mat


def build_objects(model, material):
    objects = {}
    for path in model.paths():
        name = path.rsplit("/", 1)[-1]
        data = None
        if path in model.parts:
            data = build_mesh(name, model.parts[path], model.frame(path))
            data.materials.append(material)
        obj = bpy.data.objects.new(name, data)
        if obj.name != name:
            sys.exit(f"{model.name}: two nodes named \"{name}\"; Blender needs every name once")
        bpy.context.scene.collection.objects.link(obj)
        if "/" in path:
            obj.parent = objects[path.rsplit("/", 1)[0]]
        obj.matrix_basis = node_matrix(*model.pose(path))
        objects[path] = obj
    return objects


def hemisphere(n):
    """`n` directions spread evenly over the half sphere above +z, denser near the top (cosine)."""
    out = []
    for i in range(n):
        r = math.sqrt((i + 0.5) / n)
        a = i * math.pi * (3 - math.sqrt(5))
        out.append(Vector((r * math.cos(a), r * math.sin(a), math.sqrt(max(0.0, 1 - r * r)))))
    return out


def bake_occlusion(meshes, reach):
    """Ambient occlusion per corner: the share of the sky above it that the model itself (and
    the ground it stands on) hides within `reach`, nearer shapes hiding more. The rays are fixed,
    so running the script again writes the same files."""
    verts, polys = [], []
    for obj in meshes:
        base = len(verts)
        verts += [obj.matrix_world @ v.co for v in obj.data.vertices]
        polys += [[base + i for i in p.vertices] for p in obj.data.polygons]
    g = len(verts)
    verts += [Vector((x, y, 0)) for x, y in ((-200, -200), (200, -200), (200, 200), (-200, 200))]
    polys.append([g, g + 1, g + 2, g + 3])
    tree = BVHTree.FromPolygons(verts, polys)
    rays = hemisphere(AO_RAYS)
    result = {}
    for obj in meshes:
        mesh = obj.data
        mesh.calc_normals_split()
        turn = obj.matrix_world.to_3x3().inverted().transposed()
        cache, ao = {}, []
        for loop in mesh.loops:
            p = obj.matrix_world @ mesh.vertices[loop.vertex_index].co
            n = (turn @ loop.normal).normalized()
            key = (loop.vertex_index, tuple(round(c, 3) for c in n))
            if key not in cache:
                frame = n.to_track_quat('Z', 'Y').to_matrix()
                start = p + n * 0.002
                hidden = 0.0
                for d in rays:
                    hit = tree.ray_cast(start, frame @ d, reach)
                    if hit[0] is not None:
                        hidden += 1 - hit[3] / reach
                cache[key] = 1 - hidden / len(rays)
            ao.append(cache[key])
        result[obj.name] = ao
    return result


def paint(meshes, occlusion):
    """COLOR_0 = colour x occlusion, one per vertex: Blender 3.4's exporter reads corner colours
    by vertex, so they go in a point layer. Shapes share no vertices, so each keeps its colour;
    a vertex's occlusion is the mean over its corners."""
    for obj in meshes:
        mesh = obj.data
        base = mesh.color_attributes["base"].data
        color, light, count = {}, [0.0] * len(mesh.vertices), [0] * len(mesh.vertices)
        for i, (loop, ao) in enumerate(zip(mesh.loops, occlusion[obj.name])):
            color[loop.vertex_index] = tuple(base[i].color)
            light[loop.vertex_index] += ao
            count[loop.vertex_index] += 1
        mesh.color_attributes.remove(mesh.color_attributes["base"])
        mesh.attributes.remove(mesh.attributes["shape"])
        out = mesh.color_attributes.new("Col", 'BYTE_COLOR', 'POINT')
        for v, c in color.items():
            k = AO_FLOOR + (1 - AO_FLOOR) * light[v] / count[v]
            out.data[v].color = (c[0] * k, c[1] * k, c[2] * k, 1.0)
        mesh.color_attributes.active_color = out
        mesh.color_attributes.render_color_index = mesh.color_attributes.find("Col")


def share_alike(model, objects):
    """Alike parts take the first one's mesh, occlusion and all; the exporter then writes one."""
    for group in model.alike:
        first = objects[group[0]].data
        for path in group[1:]:
            obj = objects[path]
            old = obj.data
            obj.data = first
            bpy.data.meshes.remove(old)


def reach_of(model_objects):
    """Occlusion reaches a quarter of the model's height: creases on a soldier, under a tank."""
    zs = [(o.matrix_world @ Vector(c)).z for o in model_objects for c in o.bound_box]
    return max(0.25, 0.25 * (max(zs) - min(zs)))


def export(model, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=path, export_format='GLB', export_yup=True, export_apply=True,
                              export_colors=True, export_normals=True, export_texcoords=False,
                              export_tangents=False, export_materials='EXPORT', export_cameras=False,
                              export_lights=False, export_animations=False, export_extras=False,
                              export_skins=False, export_morph=False, use_selection=False)


def build(model):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    objects = build_objects(model, painted_material())
    meshes = [o for o in objects.values() if o.type == 'MESH']
    bpy.context.view_layer.update()
    paint(meshes, bake_occlusion(meshes, reach_of(meshes)))
    share_alike(model, objects)
    out = os.path.join(parts.OUT, model.name + ".glb")
    export(model, out)
    return out


def main():
    words = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    total = 0
    for make in parts.ALL:
        for model in make():
            if words and not any(w in model.name for w in words):
                continue
            out = build(model)
            size = os.path.getsize(out)
            total += size
            print(f"{os.path.relpath(out, parts.ROOT)}: {size} bytes")
    print(f"{total} bytes")
    clips.write_all(words)
    if not words:
        field.write()
        field.write_road()


main()
