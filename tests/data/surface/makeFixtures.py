"""Writes the surface-binding fixtures next to this script: run `blender -b --python makeFixtures.py`.

Each family has PRE (triangles), TARGET (PRE in another pose: the same faces in the same order, the same UVs)
and BASE copies made the way an artist's tools make them: decimated, voxel-remeshed, retopologised onto PRE,
with the UVs Blender leaves (interpolated by the decimation, copied or projected from PRE by a data transfer),
so that BASE's UVs disagree a little with its positions. Blender is needed only to make these files.
"""

import math
import os

import bmesh
import bpy
from mathutils import Vector

HERE = os.path.dirname(os.path.abspath(__file__))


# ---- writing -------------------------------------------------------------------------------------------


def write_obj(path, me, coords=None, note=""):
    """Writes mesh me (its active UV layer) as OBJ; coords replace its positions (TARGET from PRE's faces).
    Corners of one vertex with the same UV share one vt, so islands are the faces joined through vts."""
    uv = me.uv_layers.active.data
    vts, keys, faces = [], {}, []
    for poly in me.polygons:
        corners = []
        for li in poly.loop_indices:
            vi = me.loops[li].vertex_index
            u, v = uv[li].uv
            key = (vi, round(u, 6), round(v, 6))
            if key not in keys:
                keys[key] = len(vts)
                vts.append(key[1:])
            corners.append((vi + 1, keys[key] + 1))
        faces.append(corners)
    pts = coords if coords is not None else [v.co for v in me.vertices]
    with open(path, "w", newline="\n") as f:
        f.write("# made by makeFixtures.py%s\n" % (": " + note if note else ""))
        for p in pts:
            f.write("v %.5f %.5f %.5f\n" % (p[0] + 0.0, p[1] + 0.0, p[2] + 0.0))
        for u, v in vts:
            f.write("vt %.6f %.6f\n" % (u + 0.0, v + 0.0))
        for corners in faces:
            f.write("f " + " ".join("%d/%d" % c for c in corners) + "\n")
    print("wrote %s: %d vertices, %d faces" % (os.path.basename(path), len(pts), len(faces)))


# ---- objects and modifiers -----------------------------------------------------------------------------


def object_from_bm(name, bm):
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    ob = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(ob)
    return ob


def evaluated_mesh(ob):
    """ob's mesh with its modifiers applied."""
    dg = bpy.context.evaluated_depsgraph_get()
    return bpy.data.meshes.new_from_object(ob.evaluated_get(dg))


def copy_object(name, ob):
    cp = bpy.data.objects.new(name, ob.data.copy())
    bpy.context.scene.collection.objects.link(cp)
    return cp


def triangulated(bm):
    bm = bm.copy()
    bmesh.ops.triangulate(bm, faces=bm.faces[:], quad_method="SHORT_EDGE", ngon_method="BEAUTY")
    return bm


def decimated(name, ob, ratio):
    cp = copy_object(name, ob)
    m = cp.modifiers.new("decimate", "DECIMATE")
    m.decimate_type = "COLLAPSE"
    m.ratio = ratio
    return evaluated_mesh(cp)


def add_uv_transfer(ob, source, mapping, islands=0.0):
    """UVs copied from source by a data transfer, as a remeshed or retopologised copy gets them."""
    if not ob.data.uv_layers:
        ob.data.uv_layers.new(name="UVMap")
    m = ob.modifiers.new("uvs", "DATA_TRANSFER")
    m.object = source
    m.use_loop_data = True
    m.data_types_loops = {"UV"}
    m.loop_mapping = mapping
    m.layers_uv_select_src = "ALL"
    m.layers_uv_select_dst = "NAME"
    m.islands_precision = islands


def remeshed(name, ob, source, voxel, mapping, islands=0.0):
    cp = copy_object(name, ob)
    r = cp.modifiers.new("remesh", "REMESH")
    r.mode = "VOXEL"
    r.voxel_size = voxel
    me = evaluated_mesh(cp)
    cp2 = bpy.data.objects.new(name + "_uv", me)
    bpy.context.scene.collection.objects.link(cp2)
    add_uv_transfer(cp2, source, mapping, islands)
    return evaluated_mesh(cp2)


def retopologised(name, bm, source, mapping, islands=0.0):
    """A new quad cage given UVs by a data transfer where it stands, then shrink-wrapped onto source."""
    ob = object_from_bm(name, bm)
    add_uv_transfer(ob, source, mapping, islands)
    s = ob.modifiers.new("wrap", "SHRINKWRAP")
    s.target = source
    s.wrap_method = "NEAREST_SURFACEPOINT"
    return evaluated_mesh(ob)


def subdivided(name, ob):
    """Each quad cut into four, positions and UVs interpolated linearly: PRE's UVs on new vertices."""
    cp = copy_object(name, ob)
    m = cp.modifiers.new("subdivide", "SUBSURF")
    m.subdivision_type = "SIMPLE"
    m.levels = 1
    m.uv_smooth = "NONE"
    return evaluated_mesh(cp)


def smoothed(name, me):
    """me subdivided once the Catmull-Clark way with smoothed UVs, as a sculpting base is made from a
    decimated copy: positions rounded off PRE's, UVs moved by the smoothing."""
    ob = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(ob)
    m = ob.modifiers.new("subdivide", "SUBSURF")
    m.levels = 1
    m.uv_smooth = "PRESERVE_BOUNDARIES"
    return evaluated_mesh(ob)


def offset_along_normals(me, distance):
    bm = bmesh.new()
    bm.from_mesh(me)
    bm.normal_update()
    for v in bm.verts:
        v.co += v.normal * distance
    bm.to_mesh(me)
    bm.free()
    return me


def gauss(d2, r):
    return math.exp(-d2 / (r * r))


def write_family(prefix, pre_bm, target_of, bases, note):
    """PRE from pre_bm (triangles), TARGET = target_of(position) per PRE vertex, and each (name, mesh) BASE."""
    ob = object_from_bm(prefix + "_pre", pre_bm)
    write_obj(os.path.join(HERE, prefix + "_pre.obj"), ob.data, note=note)
    coords = [target_of(v.co.copy()) for v in ob.data.vertices]
    write_obj(os.path.join(HERE, prefix + "_target.obj"), ob.data, coords, note=note + ", posed")
    for name, me in bases(ob):
        write_obj(os.path.join(HERE, "%s_base_%s.obj" % (prefix, name)), me, note=note + ", " + name)


# ---- head: an organic shape with a rough sculpt --------------------------------------------------------


def head_shape(p):
    """A unit-sphere point moved to a head: skull, nose, brows, eye sockets, chin (front is -y)."""
    x, y, z = p.x * 0.78, p.y * 0.92, p.z * 1.1
    front = max(0.0, -p.y)
    y -= 0.32 * gauss(x * x / 0.5 + (z + 0.05) ** 2 / 2.0, 0.16) * front
    for sx in (-1.0, 1.0):
        y += 0.1 * gauss((x - 0.3 * sx) ** 2 + (z - 0.2) ** 2, 0.14) * front
        y -= 0.06 * gauss((x - 0.3 * sx) ** 2 + (z - 0.38) ** 2, 0.12) * front
    y -= 0.12 * gauss(x * x + (z + 0.75) ** 2, 0.25) * front
    z -= 0.1 * max(0.0, -p.z) ** 3
    return Vector((x, y, z))


def head_sculpt(p):
    """Rough sculpt strokes: the jaw dropped and pushed forward, a cheek puffed, the brow raised, a lump."""
    d = p.copy()
    lower = max(0.0, -0.2 - p.z)
    d.z -= 0.25 * lower
    d.y -= 0.12 * lower * max(0.0, -p.y)
    n = p.normalized()
    for c, r, a in (((-0.55, -0.45, -0.15), 0.3, 0.14), ((0.0, -0.7, 0.5), 0.35, 0.1), ((0.5, 0.4, 0.6), 0.25, -0.1)):
        d += n * a * gauss((p - Vector(c)).length_squared, r)
    d += n * 0.02 * math.sin(7.0 * p.x) * math.sin(5.0 * p.z + 1.0)
    return d


def uv_sphere(bm, uv, segments, rings):
    """A unit sphere of quads and pole triangles, UV (longitude, latitude) with a seam at longitude 0;
    built here rather than by bmesh.ops.create_uvsphere, whose face order changes from run to run."""
    def point(i, j):
        lon, lat = 2.0 * math.pi * i / segments, math.pi * j / rings
        return (math.sin(lat) * math.cos(lon), math.sin(lat) * math.sin(lon), -math.cos(lat))

    south, north = bm.verts.new((0.0, 0.0, -1.0)), bm.verts.new((0.0, 0.0, 1.0))
    ring = [[bm.verts.new(point(i, j)) for i in range(segments)] for j in range(1, rings)]
    made = [south, north] + [v for r in ring for v in r]

    def face(corners):
        f = bm.faces.new([c[0] for c in corners])
        for loop, c in zip(f.loops, corners):
            loop[uv].uv = (c[1] / segments, c[2] / rings)

    for i in range(segments):
        k = (i + 1) % segments
        face(((south, i + 0.5, 0), (ring[0][k], i + 1, 1), (ring[0][i], i, 1)))
        face(((north, i + 0.5, rings), (ring[-1][i], i, rings - 1), (ring[-1][k], i + 1, rings - 1)))
        for j in range(rings - 2):
            face(((ring[j][i], i, j + 1), (ring[j][k], i + 1, j + 1), (ring[j + 1][k], i + 1, j + 2),
                  (ring[j + 1][i], i, j + 2)))
    return made


def quad_sphere(cuts):
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=2.0)
    bmesh.ops.subdivide_edges(bm, edges=bm.edges[:], cuts=cuts, use_grid_fill=True)
    for v in bm.verts:
        v.co = v.co.normalized()
    return bm


def make_head():
    bm = bmesh.new()
    uv_sphere(bm, bm.loops.layers.uv.new("UVMap"), 36, 22)
    for v in bm.verts:
        v.co = head_shape(v.co)
    quads = object_from_bm("head_quads", bm)

    def bases(pre):
        retopo = quad_sphere(7)
        for v in retopo.verts:
            v.co = head_shape(v.co) * 1.02
        inflated = offset_along_normals(subdivided("head_sub", quads), 0.05)
        return [("decimated", decimated("head_dec", quads, 0.35)),
                ("remeshed", remeshed("head_remesh", quads, pre, 0.11, "NEAREST_POLYNOR")),
                ("retopo", retopologised("head_retopo", retopo, pre, "POLYINTERP_LNORPROJ")),
                ("inflated", inflated),
                ("smoothed", smoothed("head_smooth", decimated("head_dec3", quads, 0.35)))]

    write_family("head", triangulated(bm), head_sculpt, bases, "a head")


# ---- mirrored grid: two halves sharing one UV layout ---------------------------------------------------


def face_height(x, y):
    return 0.35 * gauss(x * x + y * y, 0.7) + 0.12 * gauss((abs(x) - 0.55) ** 2 + (y + 0.2) ** 2, 0.3)


def half_grid(nx, ny):
    """x in [0, 1], y in [-1, 1], UV (x, (y + 1) / 2); mirrored about x = 0 with the UVs unchanged."""
    bm = bmesh.new()
    uv = bm.loops.layers.uv.new("UVMap")
    rows = [[bm.verts.new((i / nx, -1.0 + 2.0 * j / ny, 0.0)) for i in range(nx + 1)] for j in range(ny + 1)]
    for j in range(ny):
        for i in range(nx):
            f = bm.faces.new((rows[j][i], rows[j][i + 1], rows[j + 1][i + 1], rows[j + 1][i]))
            for loop in f.loops:
                loop[uv].uv = (loop.vert.co.x, (loop.vert.co.y + 1.0) / 2.0)
    geom = bm.verts[:] + bm.edges[:] + bm.faces[:]
    bmesh.ops.mirror(bm, geom=geom, axis="X", merge_dist=1e-6)
    bm.normal_update()
    return bm


def mirror_pose(p):
    """Asymmetric: the left cheek raised, the right side pulled sideways, a slight twist."""
    d = p.copy()
    d.z += 0.22 * gauss((p.x + 0.5) ** 2 + (p.y + 0.15) ** 2, 0.35)
    d.x += 0.1 * gauss((p.x - 0.6) ** 2 + (p.y + 0.3) ** 2, 0.4)
    d.z += 0.08 * p.x * p.y
    return d


def make_mirror():
    bm = half_grid(14, 26)
    for v in bm.verts:
        v.co.z = face_height(v.co.x, v.co.y)

    def bases(pre):
        b = half_grid(9, 19)
        for v in b.verts:
            v.co.x *= 0.97
            v.co.y *= 0.97
            v.co.z = face_height(v.co.x, v.co.y) + 0.05
        ob = object_from_bm("mirror_base", b)
        s = ob.modifiers.new("wrap", "SHRINKWRAP")
        s.target = pre
        s.wrap_method = "NEAREST_SURFACEPOINT"
        return [("wrapped", evaluated_mesh(ob))]

    write_family("mirror", triangulated(bm), mirror_pose, bases, "a mirrored grid")


# ---- lips: two close sheets in their own UV islands ----------------------------------------------------

LIP_GAP = 0.004


def lip_shape(p, upper):
    """A unit-sphere point moved to a lip whose inner side is nearly flat and LIP_GAP from the other lip."""
    height = 0.12 if upper else 0.15
    inner = -p.z if upper else p.z
    depth = 0.1 * height * (1.0 - inner) if inner >= 0 else 0.1 * height + 0.9 * height * -inner
    z = (LIP_GAP / 2 + depth) * (1.0 if upper else -1.0)
    x = p.x * 0.9
    return Vector((x, p.y * 0.28, z + 0.12 * x * x))


def lips(segments, rings, joined=False):
    """Upper and lower lip, each a squashed sphere whose UVs fill its own half of the UV square; joined: one
    mesh, the lips sharing a vertex at each corner of the mouth (rings even, so that a ring runs round it)."""
    bm = bmesh.new()
    uv = bm.loops.layers.uv.new("UVMap")
    corners = []
    for upper in (True, False):
        verts = uv_sphere(bm, uv, segments, rings)
        middle = 2 + (rings // 2 - 1) * segments
        corners.append((verts[middle], verts[middle + segments // 2]))
        for f in {f for v in verts for f in v.link_faces}:
            for loop in f.loops:
                u, v = loop[uv].uv
                loop[uv].uv = (0.02 + 0.46 * u + (0.0 if upper else 0.5), 0.02 + 0.96 * v)
        for v in verts:
            v.co = lip_shape(v.co, upper)
    if joined:
        for a, b in zip(*corners):
            bmesh.ops.pointmerge(bm, verts=[a, b], merge_co=(a.co + b.co) / 2)
    return bm


def lips_pose(p):
    """The mouth opens: the upper lip lifts, the lower lip drops and pouts."""
    d = p.copy()
    fall = max(0.0, 1.0 - (p.x / 0.9) ** 2)
    if p.z > 0.12 * p.x * p.x:
        d.z += 0.08 * fall
    else:
        d.z -= 0.16 * fall
        d.y -= 0.05 * fall
    return d


def make_lips():
    def bases(pre):
        b = lips(22, 11)
        me = bpy.data.meshes.new("lips_base")
        b.to_mesh(me)
        return [("offset", offset_along_normals(me, 0.015))]

    write_family("lips", triangulated(lips(28, 14)), lips_pose, bases, "closed lips")
    write_family("mouth", triangulated(lips(28, 14, joined=True)), lips_pose, lambda pre: [],
                 "closed lips joined at the corners")


# ---- folded sleeve: a tube bunched into overlapping folds ----------------------------------------------


def sleeve_point(theta, t):
    """The tube at angle theta and length parameter t: its axis folds back on itself three times."""
    k = 3.0
    x = 2.0 * t - 0.14 * math.sin(2.0 * math.pi * k * t)
    r = 0.3 + 0.06 * math.cos(2.0 * math.pi * k * t)
    return Vector((x, r * math.cos(theta), r * math.sin(theta)))


def sleeve(segments, rings, phase=0.0):
    bm = bmesh.new()
    uv = bm.loops.layers.uv.new("UVMap")
    grid = [[bm.verts.new(sleeve_point(2.0 * math.pi * (i + phase) / segments, j / rings)) for i in range(segments)]
            for j in range(rings + 1)]
    for j in range(rings):
        for i in range(segments):
            i2 = (i + 1) % segments
            f = bm.faces.new((grid[j][i], grid[j][i2], grid[j + 1][i2], grid[j + 1][i]))
            for loop, (a, b) in zip(f.loops, ((i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1))):
                loop[uv].uv = (0.02 + 0.96 * (a + phase) / segments, 0.02 + 0.96 * b / rings)
    return bm


def sleeve_pose(p):
    """The arm bends at the elbow (x = 1) by 70 degrees and the far end twists."""
    angle = math.radians(70.0) * min(1.0, max(0.0, (p.x - 0.8) / 0.4))
    twist = math.radians(25.0) * max(0.0, p.x - 1.0)
    y = p.y * math.cos(twist) - p.z * math.sin(twist)
    z = p.y * math.sin(twist) + p.z * math.cos(twist)
    x = p.x - 1.0
    return Vector((1.0 + x * math.cos(angle) - y * math.sin(angle), x * math.sin(angle) + y * math.cos(angle), z))


def make_sleeve():
    bm = sleeve(22, 44)
    quads = object_from_bm("sleeve_quads", bm)

    def bases(pre):
        return [("decimated", decimated("sleeve_dec", quads, 0.4)), ("retopo", bpy_mesh(sleeve(15, 31, 0.37)))]

    write_family("sleeve", triangulated(bm), sleeve_pose, bases, "a folded sleeve")


def bpy_mesh(bm):
    me = bpy.data.meshes.new("m")
    bm.to_mesh(me)
    return me


# ---- seams: a rounded box with one UV island per side --------------------------------------------------


def rounded_box(cuts):
    bm = quad_sphere(cuts)
    uv = bm.loops.layers.uv.new("UVMap")
    for v in bm.verts:
        c = v.co
        m = max(abs(c.x), abs(c.y), abs(c.z))
        v.co = (c / m).lerp(c, 0.6) * Vector((1.0, 0.8, 0.6))
    for f in bm.faces:
        n = f.calc_center_median()
        axis = max(range(3), key=lambda a: abs(n[a]))
        side = axis * 2 + (0 if n[axis] > 0 else 1)
        ox, oy = (side % 3) / 3.0, (side // 3) / 2.0
        a, b = [(1, 2), (0, 2), (0, 1)][axis]
        scale = [1.0, 0.8, 0.6]
        for loop in f.loops:
            p = loop.vert.co
            loop[uv].uv = (ox + 0.02 + 0.29 * (0.5 + 0.5 * p[a] / scale[a]),
                           oy + 0.02 + 0.46 * (0.5 + 0.5 * p[b] / scale[b]))
    return bm


def box_pose(p):
    """A twist about z and a bulge on one side."""
    a = math.radians(35.0) * p.z / 0.6
    x, y = p.x * math.cos(a) - p.y * math.sin(a), p.x * math.sin(a) + p.y * math.cos(a)
    d = Vector((x, y, p.z))
    d += p.normalized() * 0.15 * gauss((p - Vector((0.8, -0.3, 0.2))).length_squared, 0.4)
    return d


def make_seams():
    bm = rounded_box(9)
    quads = object_from_bm("box_quads", bm)

    def bases(pre):
        return [("decimated", decimated("box_dec", quads, 0.4)),
                ("remeshed", remeshed("box_remesh", quads, pre, 0.1, "NEAREST_POLY", 0.5))]

    write_family("seams", triangulated(bm), box_pose, bases, "a rounded box with seams")


for make in (make_head, make_mirror, make_lips, make_sleeve, make_seams):
    make()
