#!/usr/bin/env bash
# The Debian package, built by CPack from a built tree into a folder of the
# test's own and checked as a user's machine would take it: its contents, its
# dependencies, its desktop entry and metadata by Debian's own validators,
# its file type and the program it opens, and the program started from the
# unpacked files on a display of the pool, in each language.
#   package_test.sh BUILD_DIR ON_DISPLAY POOL GUI_TESTS
set -euo pipefail
build=$1 on_display=$2 pool=$3 gui_tests=$4
id=com.zorvekcontrol.quorvelis
type=application/x-quorvelis-settings

work=$(mktemp -d /tmp/qv-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "package_test: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work/out"/quorvelis_*_"$(dpkg --print-architecture)".deb)
[ -f "${debs[0]}" ] || fail "no quorvelis_VERSION_ARCH.deb in $(ls "$work/out")"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libwxgtk3.2-1 libgtk-3-0 libc6 libcurl4; do
    [[ ", $depends," == *", $library"[\ ,]* ]] || fail "Depends does not name $library: $depends"
done

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's,^\./,/,' >"$work/contents"
expected=(/usr/bin/quorvelis /usr/lib/quorvelis/quorvelis /usr/lib/quorvelis/QVOpen.Opn
    /usr/lib/quorvelis/QvResEnu.so /usr/lib/quorvelis/QvResJpn.so /usr/lib/quorvelis/QvResChs.so
    /usr/share/applications/$id.desktop /usr/share/mime/packages/$id.xml
    /usr/share/metainfo/$id.metainfo.xml /usr/share/icons/hicolor/scalable/apps/$id.svg)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for path in "${expected[@]}"; do
    grep -qx -- "$path" "$work/contents" || fail "the package lacks $path"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
[ "$(readlink "$root/usr/bin/quorvelis")" = ../lib/quorvelis/quorvelis ] ||
    fail "/usr/bin/quorvelis is not a link to the program"
for size in 16 22 24 32 48 64 128 256; do
    # A PNG's width and height follow its signature and the header's tag.
    got=$(od -An -tx1 -j16 -N8 "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | tr -d ' ')
    [ "$got" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "the ${size}px icon is not ${size}x${size}"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
# Pedantic: every remark fails, not only errors and warnings.
for check in "validate --no-net --pedantic $root/usr/share/metainfo/$id.metainfo.xml" \
    "validate-tree --no-net --pedantic $root"; do
    # shellcheck disable=SC2086
    if ! out=$(appstreamcli $check 2>&1) || grep -q '^[EWIP]: ' <<<"$out"; then
        echo "$out" >&2
        fail "appstreamcli $check"
    fi
done
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metadata's release is not the package's version $version"

# The file type, by name and by content, and the program that opens it, seen
# from the unpacked share folder alone (no user's or system's choices).
XDG_DATA_DIRS=$root/usr/share update-mime-database "$root/usr/share/mime"
mkdir "$work/home"
printf 'Quorvelis\0' >"$work/settings"
head -c 131062 /dev/zero >>"$work/settings"
cp "$work/settings" "$work/plant.qv"
printf 'Quorvelis settings, as text\n' >"$work/notes"
xdg() {
    env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home" \
        XDG_CONFIG_HOME="$work/home" XDG_CONFIG_DIRS="$work/home" \
        XDG_DATA_DIRS="$root/usr/share:/usr/share" xdg-mime "$@"
}
for file in plant.qv settings; do
    got=$(xdg query filetype "$work/$file" || true)
    [ "$got" = "$type" ] || fail "xdg-mime names $file $got, not $type"
done
got=$(xdg query filetype "$work/notes" || true)
[ "$got" != "$type" ] || fail "a text that begins with the product name is taken for $type"
got=$(xdg query default "$type" || true)
[ "$got" = "$id.desktop" ] || fail "xdg-mime opens $type with '$got', not $id.desktop"

# The program itself, from the unpacked files.
QV_PACKAGE_ROOT=$root "$on_display" "$pool" bare "$gui_tests" --gtest_filter='*InstalledPackageTest*'
