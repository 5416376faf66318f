#!/usr/bin/env python3
"""Writes the example meshes next to this script: a quad-grid plane to deform (base.obj), a
triangulated plane of another topology with the same UV-to-position layout (pre.obj), that plane
with a bump (target.obj), per-vertex weights for the base (weights.txt) and the bump growing over
four frames (frames/target.%04d.obj). Deterministic: integer pseudo-random numbers, only + - * /
on floats, and fixed decimal formatting, so every run writes the same bytes."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

BASE_CELLS = (24, 24)  # quads along u and v
PRE_CELLS = (13, 17)   # cells along u and v, each cut into two triangles
# The search falls back to a single vertex when a point sits exactly on a line through its nearest
# reference vertices; moving the inner grid points and letting pre reach a little past the base's UV
# square keeps every base vertex off such lines.
PRE_JITTER = 0.3       # inner grid points move by up to this many cells
PRE_MARGIN = 0.05      # pre covers [-margin, 1 + margin] in u and v
BUMP_CENTRE = (0.2, -0.1)  # x, z
BUMP_RADIUS = 0.7
BUMP_HEIGHT = 0.5
FRAMES = 4


def number(value):
    text = ("%.6f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def plane_point(u, v):
    """The plane y = 0 on which UV (0, 0) to (1, 1) spans x, z in [-1, 1], with u along +x and v along -z."""
    return (2.0 * u - 1.0, 0.0, 1.0 - 2.0 * v)


def bump_height(x, z, height):
    """A smooth polynomial bump: height * (1 - r^2/R^2)^2 inside the radius, 0 outside."""
    dx = x - BUMP_CENTRE[0]
    dz = z - BUMP_CENTRE[1]
    t = 1.0 - (dx * dx + dz * dz) / (BUMP_RADIUS * BUMP_RADIUS)
    return height * t * t if t > 0.0 else 0.0


class Lcg:
    """The classic 31-bit linear congruential generator; integers only, so the same on every machine."""

    def __init__(self, seed):
        self.state = seed

    def uniform(self, half_width):
        self.state = (self.state * 1103515245 + 12345) % 2147483648
        return (self.state / 2147483648.0 * 2.0 - 1.0) * half_width


def grid_uvs(cells, jitter=0.0, margin=0.0):
    """Grid corners, row by row, over [-margin, 1 + margin]^2; inner corners moved by up to jitter cells."""
    nu, nv = cells
    random = Lcg(12345)
    span = 1.0 + 2.0 * margin
    uvs = []
    for j in range(nv + 1):
        for i in range(nu + 1):
            du = random.uniform(jitter) if 0 < i < nu else 0.0
            dv = random.uniform(jitter) if 0 < j < nv else 0.0
            uvs.append((span * (i + du) / nu - margin, span * (j + dv) / nv - margin))
    return uvs


def quad_faces(cells):
    nu, nv = cells
    row = nu + 1
    faces = []
    for j in range(nv):
        for i in range(nu):
            a = j * row + i + 1
            faces.append((a, a + 1, a + row + 1, a + row))
    return faces


def triangle_faces(cells):
    triangles = []
    for a, b, c, d in quad_faces(cells):
        triangles.append((a, b, c))
        triangles.append((a, c, d))
    return triangles


def write_obj(path, title, uvs, faces, height):
    name = os.path.splitext(os.path.basename(path))[0]
    lines = ["# " + title, "# written by makeExamples.py", "o " + name]
    for u, v in uvs:
        x, y, z = plane_point(u, v)
        y += bump_height(x, z, height)
        lines.append("v %s %s %s" % (number(x), number(y), number(z)))
    for u, v in uvs:
        lines.append("vt %s %s" % (number(u), number(v)))
    lines.append("s off")
    for face in faces:
        lines.append("f " + " ".join("%d/%d" % (k, k) for k in face))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def write_weights(path, uvs):
    """Full effect on the right half of the base, fading to none at its left edge."""
    with open(path, "w", newline="\n") as out:
        for u, _ in uvs:
            out.write(number(min(1.0, 2.0 * u)) + "\n")


# The seam case: a cube whose six faces are six separate UV islands, so that every vertex on a cube
# edge has one UV per island it belongs to. BASE and PRE subdivide each face differently; TARGET is
# PRE under a linear map, so that a right binding carries it over to BASE exactly.
CUBE_BASE_CELLS = 5
CUBE_PRE_CELLS = 3
CUBE_ISLAND = 0.3          # side of an island in UV
CUBE_MAP = ((1.2, 0.3, 0.0), (0.0, 0.9, 0.2), (0.1, 0.0, 1.1))
CUBE_SHIFT = (0.0, 0.5, 0.0)
# Each face: a corner and the two edge vectors of the cube [-1, 1]^3, pointing outward by the right-hand rule.
CUBE_FACES = (
    ((1, -1, 1), (0, 0, -2), (0, 2, 0)),    # +x
    ((-1, -1, -1), (0, 0, 2), (0, 2, 0)),   # -x
    ((-1, 1, 1), (2, 0, 0), (0, 0, -2)),    # +y
    ((-1, -1, -1), (2, 0, 0), (0, 0, 2)),   # -y
    ((-1, -1, 1), (2, 0, 0), (0, 2, 0)),    # +z
    ((1, -1, -1), (-2, 0, 0), (0, 2, 0)),   # -z
)


def cube_mesh(cells):
    """Vertices shared between faces; UVs of their own per face, the faces laid out 3 x 2 in UV."""
    positions, index_of, uvs, faces = [], {}, [], []
    for f, (corner, e1, e2) in enumerate(CUBE_FACES):
        island = ((f % 3) / 3.0 + 0.0167, (f // 3) / 2.0 + 0.1)
        grid = []
        for j in range(cells + 1):
            for i in range(cells + 1):
                s, t = i / cells, j / cells
                p = tuple(corner[k] + s * e1[k] + t * e2[k] for k in range(3))
                key = tuple(number(x) for x in p)
                if key not in index_of:
                    index_of[key] = len(positions) + 1
                    positions.append(p)
                uvs.append((island[0] + CUBE_ISLAND * s, island[1] + CUBE_ISLAND * t))
                grid.append((index_of[key], len(uvs)))
        row = cells + 1
        for j in range(cells):
            for i in range(cells):
                a = j * row + i
                faces.append((grid[a], grid[a + 1], grid[a + row + 1], grid[a + row]))
    return positions, uvs, faces


def cube_mapped(p):
    return tuple(sum(CUBE_MAP[r][k] * p[k] for k in range(3)) + CUBE_SHIFT[r] for r in range(3))


def write_cube(path, title, positions, uvs, faces, triangles=False):
    lines = ["# " + title, "# written by makeExamples.py", "o " + os.path.splitext(os.path.basename(path))[0]]
    lines += ["v %s %s %s" % tuple(number(x) for x in p) for p in positions]
    lines += ["vt %s %s" % (number(u), number(v)) for u, v in uvs]
    lines.append("s off")
    for a, b, c, d in faces:
        for face in ((a, b, c), (a, c, d)) if triangles else ((a, b, c, d),):
            lines.append("f " + " ".join("%d/%d" % corner for corner in face))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def write_cube_example():
    base = cube_mesh(CUBE_BASE_CELLS)
    pre = cube_mesh(CUBE_PRE_CELLS)
    folder = os.path.join(HERE, "cube")
    write_cube(os.path.join(folder, "base.obj"), "base: cube of %dx%d quads per face, six UV islands"
               % (CUBE_BASE_CELLS, CUBE_BASE_CELLS), *base)
    write_cube(os.path.join(folder, "pre.obj"), "pre: cube of %dx%d triangulated quads per face, the same islands"
               % (CUBE_PRE_CELLS, CUBE_PRE_CELLS), *pre, triangles=True)
    write_cube(os.path.join(folder, "target.obj"), "target: pre under a linear map",
               [cube_mapped(p) for p in pre[0]], pre[1], pre[2], triangles=True)


def main():
    base_uvs = grid_uvs(BASE_CELLS)
    pre_uvs = grid_uvs(PRE_CELLS, PRE_JITTER, PRE_MARGIN)
    pre_faces = triangle_faces(PRE_CELLS)
    write_obj(os.path.join(HERE, "base.obj"), "base: %dx%d quad plane to deform" % BASE_CELLS, base_uvs,
              quad_faces(BASE_CELLS), 0.0)
    write_obj(os.path.join(HERE, "pre.obj"), "pre: %dx%d triangulated plane, the reference" % PRE_CELLS, pre_uvs,
              pre_faces, 0.0)
    write_obj(os.path.join(HERE, "target.obj"), "target: pre with a bump", pre_uvs, pre_faces, BUMP_HEIGHT)
    for frame in range(1, FRAMES + 1):
        write_obj(os.path.join(HERE, "frames", "target.%04d.obj" % frame),
                  "target frame %d: the bump at %d/%d of its height" % (frame, frame, FRAMES), pre_uvs, pre_faces,
                  BUMP_HEIGHT * frame / FRAMES)
    write_weights(os.path.join(HERE, "weights.txt"), base_uvs)
    write_cube_example()


if __name__ == "__main__":
    main()
