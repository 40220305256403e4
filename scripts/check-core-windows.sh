#!/usr/bin/env bash
# Checks that the platform-free core compiles for Windows: every unit of host/src/core through
# Debian's mingw-w64 compiler, syntax only (no libraries are needed for that). The libraries'
# headers come from Debian's own packages, each linked alone into a folder of its own, so that no
# Linux system header reaches the Windows compiler. POSIX implementations (posix/) are left out.
set -euo pipefail
cd "$(dirname "$0")/.."

compiler=x86_64-w64-mingw32-g++-posix
headers=build/windows-headers
mkdir -p "$headers"
for header in nlohmann pugixml.hpp pugiconfig.hpp sodium.h sodium sqlite3.h brotli; do
  ln -sfn "/usr/include/$header" "$headers/$header"
done

mapfile -d '' units < <(find host/src/core -name '*.cpp' -not -path '*/posix/*' -print0 | sort -z)
printf '%s\0' "${units[@]}" |
  xargs -0 -P "$(nproc)" -n 4 "$compiler" -std=c++23 -fsyntax-only -Wall -Wextra -Wpedantic -Werror \
    -DSODIUM_STATIC -DSTILLWANDER_AUTHOR='""' -DSTILLWANDER_DEV_SERVER_URL='""' \
    -Ihost/src -isystem "$headers"
echo "core compiles for Windows (${#units[@]} units, $compiler, syntax only)"
