#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The about box shows "about.txt" byte for byte: code page 932 text with CR LF
# line ends, of which it reads no more than 2047 bytes and stops at a NUL.
set -euo pipefail
file=$1
fail() { echo "$file: $*" >&2; exit 1; }

[ -f "$file" ] || fail "missing"
size=$(stat -c %s "$file")
[ "$size" -gt 0 ] || fail "empty"
[ "$size" -le 2047 ] || fail "$size bytes; the about box shows only the first 2047"
[ "$(LC_ALL=C tr -d '\000' <"$file" | wc -c)" -eq "$size" ] || fail "holds a NUL byte, which ends the text early"

utf8=$(mktemp)
trap 'rm -f "$utf8"' EXIT
iconv -f CP932 -t UTF-8 <"$file" >"$utf8" || fail "is not code page 932 text"
iconv -f UTF-8 -t CP932 <"$utf8" | cmp -s - "$file" || fail "does not survive a code page 932 round trip"

perl -0777 -ne 'exit 1 if /(?<!\r)\n/' "$file" || fail "has a line end without CR"
perl -0777 -ne 'exit 1 if /\r(?!\n)/' "$file" || fail "has a CR without LF"
perl -0777 -ne 'exit 1 unless /\r\n\z/' "$file" || fail "does not end with CR LF"
grep -q 'Version 0\.4a' "$utf8" || fail "has no entry for version 0.4a"
