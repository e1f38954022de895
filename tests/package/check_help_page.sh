#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The help page is opened from whatever folder the program runs in, often with
# no network: it must stand alone, run nothing, and name the files a player
# needs to find.
set -euo pipefail
file=$1
fail() { echo "$file: $*" >&2; exit 1; }

[ -f "$file" ] || fail "missing"
iconv -f UTF-8 -t UTF-8 <"$file" >/dev/null || fail "is not UTF-8"
grep -qiE '<meta[[:space:]]+charset="?utf-8"?' "$file" || fail "does not declare its character set"

if grep -niE '<script|javascript:|[[:space:]]on[a-z]+[[:space:]]*=' "$file"; then
    fail "runs script"
fi
if grep -niE '(src|href|action|data)[[:space:]]*=[[:space:]]*["'\'']?[[:space:]]*([a-z][a-z0-9+.-]*:|//)' "$file"; then
    fail "refers to something outside the page"
fi
if grep -niE 'url[[:space:]]*\(|@import' "$file"; then
    fail "loads style resources"
fi

# Every link is to a place on the page, and every such place exists once.
ids=$(grep -oE '[[:space:]]id="[^"]*"' "$file" | sed -E 's/.*id="([^"]*)"/\1/' | sort)
dups=$(printf '%s\n' "$ids" | uniq -d)
[ -z "$dups" ] || fail "repeats the id(s): $dups"
while read -r target; do
    [ -n "$target" ] || continue
    case "$target" in
    '#'*) printf '%s\n' "$ids" | grep -qxF "${target#\#}" || fail "links to $target, which is not on the page" ;;
    *) fail "links to $target, which is not shipped beside it" ;;
    esac
done < <(grep -oE 'href="[^"]*"' "$file" | sed -E 's/href="([^"]*)"/\1/')

for name in TALVENIK.INI NAME TIMERLOOP upskin.bmp lowskin.bmp about.txt '~/.config/talvenik' \
    '$XDG_CONFIG_HOME/talvenik' talvenik-cli 変換 データシート エレメント一覧 マグエサ \
    タイマーの起動/停止 リピート 経過時間表示のスキップ 通知音選択; do
    grep -qF -- "$name" "$file" || fail "never mentions $name"
done
