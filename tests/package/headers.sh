#!/usr/bin/env bash
# Every public header compiles alone, as C99 and as C++, and KIV.h brings it in.
set -euo pipefail
root=$1 cc=$2 cxx=$3
cd "$root/include"

strict=(-fsyntax-only -pedantic-errors -Wall -Wextra -Werror)
reached=$("$cc" -MM KIV.h)
for header in *.h; do
  [[ $reached == *"$header"* ]] || { echo "KIV.h lacks $header"; exit 1; }
  source=$(printf '#include "%s"\nextern int not_empty;\n' "$header")
  "$cc" -std=c99 "${strict[@]}" -Wstrict-prototypes -I. -x c - <<<"$source"
  "$cxx" -std=c++11 "${strict[@]}" -I. -x c++ - <<<"$source"
done
