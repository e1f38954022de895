#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: check_search_path.sh FILE...
# The programs and the sound module use the system's libraries only, so none
# of them may carry a library search path of its own. An empty entry in one is
# the worst case: the loader reads it as the current directory, the folder the
# program is started in.
set -euo pipefail

status=0
for file in "$@"; do
    [ -f "$file" ] || { echo "check_search_path: no file $file" >&2; status=1; continue; }
    dynamic=$(readelf -d "$file") || { echo "check_search_path: $file is no ELF file" >&2; status=1; continue; }
    paths=$(sed -nE 's/.*\((RPATH|RUNPATH)\).*\[(.*)\]/\2/p' <<<"$dynamic")
    if [ -n "$paths" ]; then
        echo "check_search_path: $file searches [$paths] for libraries" >&2
        status=1
    fi
done
exit "$status"
