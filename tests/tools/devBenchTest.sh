#!/usr/bin/env bash
# ./dev bench runs every benchmark program of bench/ (one per BENCHMARK_MAIN), each with the arguments
# given. Run with stand-ins for cmake, dpkg and the programs, which record their calls. With a build
# directory that holds the benchmarks, every program named must be there too.
set -euo pipefail
dev=$1
bench=$2
built=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dev" "$work/dev"
mkdir -p "$work/stand-ins"
printf '#!/bin/sh\nexit 0\n' > "$work/stand-ins/cmake"
printf '#!/bin/sh\nexit 0\n' > "$work/stand-ins/dpkg"
chmod +x "$work/stand-ins/cmake" "$work/stand-ins/dpkg"
# Every path ./dev bench may run gets a program that records its name and arguments.
for program in $(sed -n '/^BENCHMARKS=(/,/)/p' "$dev" | tr -d '()' | sed 's/BENCHMARKS=//'); do
  mkdir -p "$work/$(dirname "$program")"
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$program" "$work" > "$work/$program"
  chmod +x "$work/$program"
done
PATH="$work/stand-ins:$PATH" "$work/dev" bench --benchmark_filter=X > "$work/out"

status=0
expected=$(grep -rl 'BENCHMARK_MAIN' "$bench" --include='*.cpp' | wc -l)
ran=$(grep -c -- ' --benchmark_filter=X$' "$work/calls" || true)
if [ "$ran" -ne "$expected" ]; then
  echo "$ran benchmark programs ran with the arguments, bench/ has $expected:"; cat "$work/calls"; status=1
fi
if [ "$(sort -u "$work/calls" | wc -l)" -ne "$(wc -l < "$work/calls")" ]; then
  echo "a program ran twice:"; cat "$work/calls"; status=1
fi
if [ -n "$built" ]; then
  for program in $(sed -n '/^BENCHMARKS=(/,/)/p' "$dev" | tr -d '()' | sed 's/BENCHMARKS=//'); do
    [ -x "$built/${program#build/}" ] || { echo "no program $built/${program#build/}"; status=1; }
  done
fi
exit $status
