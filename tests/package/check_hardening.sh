#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: check_hardening.sh FILE...
# Every optimised build carries the hardening a Debian package gets: its
# relocations read-only after start (GNU_RELRO) and all resolved at start
# (BIND_NOW), stack protection, and the checked forms of the C library's
# buffer functions (_FORTIFY_SOURCE).
set -euo pipefail

status=0
for file in "$@"; do
    wrong=()
    readelf -lW "$file" | grep -q 'GNU_RELRO' || wrong+=("no RELRO")
    readelf -dW "$file" | grep -Eq '\((FLAGS|FLAGS_1)\).*\b(BIND_NOW|NOW)\b' || wrong+=("no BIND_NOW")
    symbols=$(nm -D --undefined-only "$file")
    grep -q '__stack_chk_fail' <<<"$symbols" || wrong+=("no stack protector")
    grep -Eq '__[a-z0-9_]+_chk@' <<<"$symbols" || wrong+=("no checked buffer functions")
    if [ ${#wrong[@]} -gt 0 ]; then
        echo "check_hardening: $file: ${wrong[*]}" >&2
        status=1
    fi
done
exit "$status"
