#!/usr/bin/env python3
"""Times a frame sequence from a saved binding with `--jobs 1` and `--jobs N`, in interleaved rounds:
framesBench.py QUILMORPH WORKDIR [FRAMES [JOBS [ROUNDS]]]
BASE is a 320 x 320 quad grid, PRE and TARGET frames 316 x 316 (100k vertices); the binding is made once
with `quilmorph bind`. Prints each round and the medians, and checks every OUT is the same bytes."""
import hashlib
import math
import os
import statistics
import subprocess
import sys
import time


def grid(path, nu, nv, amp, phase):
    with open(path, "w") as f:
        f.write(f"# grid {nu} x {nv}\n")
        for j in range(nv + 1):
            for i in range(nu + 1):
                u, v = i / nu, j / nv
                f.write(f"v {10 * u:.6f} {10 * v:.6f} {amp * math.sin(7 * u + phase) * math.cos(5 * v):.6f}\n")
        for j in range(nv + 1):
            for i in range(nu + 1):
                f.write(f"vt {i / nu:.7g} {j / nv:.7g}\n")
        for j in range(nv):
            for i in range(nu):
                a = j * (nu + 1) + i + 1
                f.write(f"f {a}/{a} {a + 1}/{a + 1} {a + nu + 2}/{a + nu + 2} {a + nu + 1}/{a + nu + 1}\n")


def digests(out_dir):
    return {n: hashlib.sha256(open(os.path.join(out_dir, n), "rb").read()).hexdigest() for n in sorted(os.listdir(out_dir))}


def main():
    tool, work = sys.argv[1], sys.argv[2]
    frames = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    jobs = int(sys.argv[4]) if len(sys.argv) > 4 else 8
    rounds = int(sys.argv[5]) if len(sys.argv) > 5 else 5
    os.makedirs(work, exist_ok=True)
    base, pre, binding = (os.path.join(work, n) for n in ("base.obj", "pre.obj", "b.qmb"))
    if not os.path.exists(binding):
        grid(base, 320, 320, 0.0, 0.0)
        grid(pre, 316, 316, 0.0, 0.0)
        for k in range(1, frames + 1):
            grid(os.path.join(work, f"t.{k:04d}.obj"), 316, 316, 0.5, 0.05 * k)
        subprocess.run([tool, "bind", "--base", base, "--pre", pre, "--binding", binding, "--quiet"], check=True)
    times = {1: [], jobs: []}
    seen = {}
    for r in range(rounds):
        for n in (1, jobs) if r % 2 == 0 else (jobs, 1):
            out = os.path.join(work, f"out{n}")
            os.makedirs(out, exist_ok=True)
            start = time.monotonic()
            subprocess.run([tool, "deform", "--base", base, "--pre", pre, "--target", os.path.join(work, "t.%04d.obj"),
                            "--out", os.path.join(out, "o.%04d.obj"), "--binding", binding, "--frames", f"1:{frames}",
                            "--jobs", str(n), "--quiet"], check=True)
            times[n].append(time.monotonic() - start)
            seen[n] = digests(out)
            print(f"round {r + 1} --jobs {n}: {times[n][-1]:.3f} s", flush=True)
    same = seen[1] == seen[jobs]
    m1, mn = statistics.median(times[1]), statistics.median(times[jobs])
    print(f"median --jobs 1: {m1:.3f} s, --jobs {jobs}: {mn:.3f} s, ratio {mn / m1:.2f}x; OUT identical: {same}")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
