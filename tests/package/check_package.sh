#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from the build folder, unpacks it into a throwaway
# root and checks it as the desktop and a player would meet it: every file in
# the place the desktop looks, nothing else, dependencies declared, the
# command-line companion working, and lintian without errors or hardening
# tags.
#
#   check_package.sh BUILD_DIR APP_ID SOURCE_DIR LIBDIR
#
# LIBDIR is the install tree's library folder (lib, or lib/<multiarch> under /usr).
set -euo pipefail
build=$1
id=$2
source=$3
libdir=$4
fail() { echo "package: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack failed"
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
root=$work/root
dpkg-deb -x "$deb" "$root"

# Exactly these files, so that a stray install rule shows up too.
expected=(
    usr/bin/talvenik
    usr/bin/talvenik-cli
    "usr/$libdir/talvenik/modules/libtalvenik_sound_module.so"
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/16x16/apps/$id.png"
    "usr/share/icons/hicolor/24x24/apps/$id.png"
    "usr/share/icons/hicolor/32x32/apps/$id.png"
    "usr/share/icons/hicolor/48x48/apps/$id.png"
    "usr/share/icons/hicolor/64x64/apps/$id.png"
    "usr/share/icons/hicolor/128x128/apps/$id.png"
    "usr/share/icons/hicolor/256x256/apps/$id.png"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    usr/share/talvenik/manual.htm
    usr/share/talvenik/about.txt
    usr/share/talvenik/chime.wav
    usr/share/man/man1/talvenik.1.gz
    usr/share/man/man1/talvenik-cli.1.gz
    usr/share/bash-completion/completions/talvenik-cli
    usr/share/zsh/vendor-completions/_talvenik-cli
    usr/share/fish/vendor_completions.d/talvenik-cli.fish
    usr/share/doc/talvenik/copyright
    usr/share/doc/talvenik/changelog.gz
)
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
    diff <(printf '%s\n' "$wanted") <(printf '%s\n' "$actual") >&2 || true
    fail "the package's files differ from the expected list (< missing, > unexpected)"
fi

for program in talvenik talvenik-cli; do
    [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is not executable"
done
# The icons at the sizes their folders promise (PNG header: width, height).
for size in 16 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
    w=$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))
    h=$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))
    [ "$w" -eq "$size" ] && [ "$h" -eq "$size" ] || fail "$png is ${w}x${h}"
done

for file in manual.htm about.txt; do
    cmp -s "$root/usr/share/talvenik/$file" "$source/resources/$file" || fail "usr/share/talvenik/$file differs from the shipped one"
done
# The alarm chime the build synthesised, where the program looks for it.
[ "$(head -c 4 "$root/usr/share/talvenik/chime.wav")" = RIFF ] &&
    [ "$(dd if="$root/usr/share/talvenik/chime.wav" bs=1 skip=8 count=4 2>/dev/null)" = WAVE ] ||
    fail "usr/share/talvenik/chime.wav is no WAV file"
grep -qaF "../share/talvenik/" "$root/usr/bin/talvenik" || fail "usr/bin/talvenik does not look for usr/share/talvenik/chime.wav"
for gz in "$root"/usr/share/man/man1/*.gz "$root/usr/share/doc/talvenik/changelog.gz"; do
    gzip -t "$gz" || fail "$gz is not gzip"
done
man -l "$root/usr/share/man/man1/talvenik-cli.1.gz" 2>/dev/null | grep -q 'EXIT STATUS' || fail "talvenik-cli(1) does not read"

# The desktop entry starts a program the package holds and names its icons.
entry="$root/usr/share/applications/$id.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no program in usr/bin"
[ "$(sed -n 's/^Icon=//p' "$entry")" = "$id" ] || fail "Icon= is not $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo does not launch $id.desktop"
grep -qF "<id>$id</id>" "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the metainfo's id is not $id"

# The sound module is loaded from beside the program's own folder, by path.
module="$libdir/talvenik/modules/libtalvenik_sound_module.so"
bash "$(dirname "$0")/check_search_path.sh" "$root/usr/bin/talvenik" "$root/usr/bin/talvenik-cli" \
    "$root/usr/$module" || fail "an installed file carries a library search path"
[ ! -x "$root/usr/$module" ] || fail "usr/$module is executable"
grep -qaF "../$libdir/talvenik/modules/" "$root/usr/bin/talvenik" || fail "usr/bin/talvenik does not look for usr/$module"

# AppStream's own view of the installed tree: metainfo, desktop entry and icons together.
if ! appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1; then
    cat "$work/appstream.log" >&2
    fail "appstreamcli rejects the installed tree"
fi

# Declared, not bundled.
[ "$(dpkg-deb -f "$deb" Package)" = talvenik ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = 0.4a ] || fail "version is $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in fonts-ipafont-gothic qt6-translations-l10n libqt6widgets6 libc6; do
    [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ "$recommends" == *gstreamer1.0-plugins-good* ]] || fail "Recommends lacks the sound back end: $recommends"

# The shells find the completions where the package puts them, and read them.
bash -n "$root/usr/share/bash-completion/completions/talvenik-cli" || fail "the bash completion does not parse"
words=$(bash -c 'source "$1"; COMP_WORDS=(talvenik-cli pl); COMP_CWORD=1; _talvenik_cli; echo "${COMPREPLY[*]}"' \
    _ "$root/usr/share/bash-completion/completions/talvenik-cli")
[ "$words" = plan ] || fail "the bash completion completes 'talvenik-cli pl' to: $words"
if command -v zsh >/dev/null; then
    zsh -n "$root/usr/share/zsh/vendor-completions/_talvenik-cli" || fail "the zsh completion does not parse"
fi
if command -v fish >/dev/null; then
    fish -n "$root/usr/share/fish/vendor_completions.d/talvenik-cli.fish" || fail "the fish completion does not parse"
fi

# The unpacked companion runs on its own.
out=$("$root/usr/bin/talvenik-cli" id Alice)
[ "$out" = $'Alice\tYELLOWBOZE' ] || fail "talvenik-cli id Alice printed: $out"

if ! lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    fail "lintian reports errors"
fi
cat "$work/lintian.log"
# Built as Debian builds its packages: no hardening tag, even a pedantic one.
lintian --pedantic --tag-display-limit 0 "$deb" >"$work/lintian-pedantic.log" 2>&1 || true
if grep -E '^[A-Z]: [^ ]+: hardening-' "$work/lintian-pedantic.log" >&2; then
    fail "lintian reports missing hardening"
fi
echo "package: $(basename "$deb") checked"
