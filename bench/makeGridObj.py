#!/usr/bin/env python3
"""Writes a quad grid OBJ for whole-process timing of quilmorph:
makeGridObj.py OUT NU NV AMPLITUDE -> (NU+1) x (NV+1) vertices over UV [0,1]^2,
positions (10u, 10v, AMPLITUDE * sin 7u * cos 5v)."""
import math
import sys


def main():
    out, nu, nv, amp = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
    with open(out, "w") as f:
        f.write(f"# grid {nu} x {nv}\n")
        for j in range(nv + 1):
            for i in range(nu + 1):
                u, v = i / nu, j / nv
                f.write(f"v {10 * u:.6f} {10 * v:.6f} {amp * math.sin(7 * u) * math.cos(5 * v):.6f}\n")
        for j in range(nv + 1):
            for i in range(nu + 1):
                f.write(f"vt {i / nu:.7g} {j / nv:.7g}\n")
        for j in range(nv):
            for i in range(nu):
                a = j * (nu + 1) + i + 1
                b, c, d = a + 1, a + nu + 2, a + nu + 1
                f.write(f"f {a}/{a} {b}/{b} {c}/{c} {d}/{d}\n")


if __name__ == "__main__":
    main()
