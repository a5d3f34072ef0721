#!/usr/bin/env bash
# A C project uses the installed package, and configures with the source tree as a subdirectory.
set -euo pipefail
root=$1 build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
cmake -G Ninja -S "$root/tests/package/consumer" -B "$scratch/installed" -DCMAKE_PREFIX_PATH="$scratch/prefix"
cmake --build "$scratch/installed"
"$scratch/installed/consumer"

cmake -G Ninja -S "$root/tests/package/consumer" -B "$scratch/embedded" -DKIV_SOURCE="$root"
cmake --build "$scratch/embedded" --target CMakeFiles/consumer.dir/main.c.o -- -n
