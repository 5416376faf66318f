#!/usr/bin/env bash
# ./dev demo builds only what the demo runs (the tool, its host executables and the modules), never
# every test and benchmark. Run with stand-ins for cmake, dpkg and the tool, which record their calls.
set -euo pipefail
dev=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dev" "$work/dev"
mkdir -p "$work/stand-ins" "$work/build/bin" "$work/examples"
printf '#!/bin/sh\necho "cmake $*" >> "%s/calls"\n' "$work" > "$work/stand-ins/cmake"
printf '#!/bin/sh\nexit 0\n' > "$work/stand-ins/dpkg"
printf '#!/bin/sh\necho "quilmorph $*" >> "%s/calls"\n' "$work" > "$work/build/bin/quilmorph"
chmod +x "$work/stand-ins/cmake" "$work/stand-ins/dpkg" "$work/build/bin/quilmorph"
PATH="$work/stand-ins:$PATH" "$work/dev" demo > "$work/out"

status=0
if grep -- '--build' "$work/calls" | grep -qv -- '--target'; then
  echo "a build without named targets:"; grep -- '--build' "$work/calls"; status=1
fi
if ! grep -- '--build' "$work/calls" | grep -q -- '--target quilmorph'; then
  echo "the tool is not built:"; cat "$work/calls"; status=1
fi
if ! grep -q '^quilmorph deform ' "$work/calls"; then
  echo "the demo did not run:"; cat "$work/calls"; status=1
fi
exit $status
