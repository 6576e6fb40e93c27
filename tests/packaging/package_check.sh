#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and runs what it installed.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/*.deb)
dpkg-deb -x "$deb" "$work/root"
root=$work/root

for f in usr/bin/kxlink usr/bin/kxlink-cli usr/bin/kx300-sim \
         usr/share/kxlink/KXLINK/contents.html usr/share/kxlink/KX300M.PDF usr/share/kxlink/KXLINKSC.PDF \
         usr/share/applications/kxlink.desktop usr/share/icons/hicolor/scalable/apps/kxlink.svg \
         usr/share/mime/packages/kxlink.xml usr/share/metainfo/example.norvik.kxlink.metainfo.xml; do
    [ -e "$root/$f" ] || fail "the package lacks $f"
done

# The manual pages and the completion, as the package lists them (not only as unpacked).
listing=$(dpkg-deb -c "$deb")
for f in usr/share/man/man1/kxlink.1.gz usr/share/man/man1/kxlink-cli.1.gz usr/share/man/man1/kx300-sim.1.gz \
         usr/share/bash-completion/completions/kxlink-cli usr/share/kxlink/KXLINK/pictures/TMainForm.png; do
    grep -q " \./$f\$" <<<"$listing" || fail "dpkg-deb -c does not list $f"
done
for page in kxlink kxlink-cli kx300-sim; do
    LC_ALL=C MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>"$work/man.err" | grep "^NAME" >/dev/null ||
        fail "the installed $page.1.gz does not render"
    [ -s "$work/man.err" ] && { cat "$work/man.err"; fail "the installed $page.1.gz renders with warnings"; }
done
bash -n "$root/usr/share/bash-completion/completions/kxlink-cli" || fail "the completion is no bash"
# Every picture an installed help page shows is installed too.
for page in "$root"/usr/share/kxlink/KXLINK/*.html; do
    for picture in $(grep -oE '<img src="[^"]+"' "$page" | sed -E 's/<img src="([^"]+)"/\1/'); do
        [ -f "$root/usr/share/kxlink/KXLINK/$picture" ] || fail "$(basename "$page") shows $picture, not installed"
    done
done

for program in kxlink kxlink-cli kx300-sim; do
    got=$("$root/usr/bin/$program" --version)
    [ "$got" = "$program $version" ] || fail "$program --version printed '$got'"
done
"$root/usr/bin/kxlink" --help | grep -q "usage: kxlink" || fail "kxlink --help"

# The installed tool prints the same program memory as the one just built.
"$root/usr/bin/kxlink-cli" params --type 21 >"$work/installed.txt"
"$build/src/cli/kxlink-cli" params --type 21 >"$work/built.txt"
[ "$(wc -l <"$work/installed.txt")" -gt 190 ] || fail "params printed too few lines"
cmp -s "$work/installed.txt" "$work/built.txt" || fail "installed params differ from the build's"

depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libqt6core6*) ;; *) fail "Depends lacks the Qt libraries: $depends" ;; esac

desktop-file-validate "$root/usr/share/applications/kxlink.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.norvik.kxlink.metainfo.xml" >"$work/as.log" 2>&1 ||
    { cat "$work/as.log"; fail "metainfo"; }
xmllint --noout "$root/usr/share/mime/packages/kxlink.xml" || fail "mime types"
echo "package ok: $(basename "$deb")"
