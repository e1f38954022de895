#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/install-deps holds the Debian packages the project needs; the
# README's table "Packages and why" tells a reader why each one is there.
# Every package of the one must be in the other, so that a package added to
# the script without a word in the README (or the other way round) shows up.
#
#   check_package_table.sh INSTALL_DEPS README
set -euo pipefail
deps=$1
readme=$2
fail() { echo "check_package_table: $*" >&2; exit 1; }

# The script's list as bash reads it, its comments and line breaks aside.
definition=$(sed -n '/^packages=(/,/^)/p' "$deps")
[ -n "$definition" ] || fail "$deps has no list packages=( ... )"
packages=()
eval "$definition"
[ ${#packages[@]} -gt 0 ] || fail "$deps lists no packages"

# The first column of the table, one name a line: "a, b" is two packages.
# The heading row and the row of dashes under it are no packages.
mapfile -t listed < <(awk '
    /^## / { inside = ($0 == "## Packages and why"); next }
    inside && /^\|/ && ++row > 2 {
        split($0, cell, "|")
        n = split(cell[2], names, ",")
        for (i = 1; i <= n; i++) {
            gsub(/[ `]/, "", names[i])
            if (names[i] != "") print names[i]
        }
    }' "$readme")
[ ${#listed[@]} -gt 0 ] || fail "$readme has no table under \"## Packages and why\""

status=0
while read -r p; do
    echo "$p is installed by $deps but not in the table \"Packages and why\" of $readme" >&2
    status=1
done < <(comm -23 <(printf '%s\n' "${packages[@]}" | sort -u) <(printf '%s\n' "${listed[@]}" | sort -u))
while read -r p; do
    echo "$p is in the table \"Packages and why\" of $readme but $deps does not install it" >&2
    status=1
done < <(comm -13 <(printf '%s\n' "${packages[@]}" | sort -u) <(printf '%s\n' "${listed[@]}" | sort -u))
exit "$status"
