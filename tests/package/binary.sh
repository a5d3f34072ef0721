#!/usr/bin/env bash
# libkiv.so exports exactly what the headers and the Java glue declare, fits a device and names its commit.
set -euo pipefail
root=$1 library=$2 nm=$3 readelf=$4 strip=$5
export LC_ALL=C

fail() {
  echo "$*"
  exit 1
}

declared() {
  cat "$root"/include/*.h "$root"/src/hid/backend.h | tr '\n' ' ' |
    grep -oP '(?<!define )KIV_API [^(;]*?\K\b(KIV|PLATFORM)_\w+(?=\()'
  echo JNI_OnLoad
  grep -roP --include='*.java' '^ *[a-z ]*\bnative [\w\[\]]+ \K\w+' "$root/java" | sed -E 's|.*/(\w+)\.java:|Java_\1_|'
}

# The glue package is a build setting, and the HID transport's class methods have no header.
exported() {
  "$nm" -DC --defined-only --format=just-symbols "$library" | grep -vE '^(CHIDDevice|hid_buffer|hid_buffer_pool)::' |
    sed -E 's/^Java_.*_([^_]+_[^_]+)$/Java_\1/'
}

diff <(declared | sort) <(exported | sort) || fail "< declared but missing, > exported but not declared"

! "$readelf" -d "$library" | grep -E 'NEEDED.*(c\+\+|gcc)' || fail "needs a shared C++ runtime"
! "$nm" "$library" | grep -E '_GLOBAL__sub_I|__cxa_(atexit|throw)' || fail "has static constructors, destructors or exceptions"
! "$readelf" -lW "$library" | grep LOAD | grep -vE '0x(4000|10000)$' || fail "has segments that are not aligned to 16 KiB"

# KIV_GetRevision names the commit that the library was built from; later commits may have followed it.
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  revision=$(grep -aoP '(?<=\x00)[0-9a-f]{40}(?=\x00)' "$library" | sort -u)
  [[ $revision =~ ^[0-9a-f]{40}$ ]] && git -C "$root" cat-file -e "$revision^{commit}" 2>/dev/null ||
    fail "does not name a commit of its repository as its revision: '$revision'"
fi

if [[ $("$readelf" -h "$library") == *AArch64* ]]; then
  stripped=$(mktemp)
  trap 'rm -f "$stripped"' EXIT
  "$strip" -o "$stripped" "$library"
  size=$(stat -c %s "$stripped")
  ((size <= 1536 * 1024)) || fail "is $size bytes when stripped, more than 1.5 MiB"
fi
