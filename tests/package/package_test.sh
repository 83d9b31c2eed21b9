#!/usr/bin/env bash
# The Debian package, built by CPack from a built tree into a folder of the
# test's own and checked as a user's machine would take it: its contents, its
# dependencies, lintian's verdict, its desktop entry and metadata by Debian's
# own validators, its file type, the icons both name, the program the type
# opens, and the program started from the unpacked files on a display of the
# pool, in each language.
# The slow steps (the build of the package, Debian's checkers, the program
# started) each end when their program does, all within one bound of
# QV_PACKAGE_TEST_SECONDS (1200 unless given), however busy the machine; a
# step not done within it fails the test and is named. Each says how long it
# took.
#   package_test.sh BUILD_DIR ON_DISPLAY POOL GUI_TESTS
set -euo pipefail
build=$1 on_display=$2 pool=$3 gui_tests=$4
id=com.zorvekcontrol.quorvelis
type=application/x-quorvelis-settings
here=$(dirname "$0")

work=$(mktemp -d /tmp/qv-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
# Failures and the steps' times go to the test's own error output, also from
# a step whose output is kept elsewhere.
exec 3>&2
fail() {
    echo "package_test: $*" >&3
    exit 1
}
limit=${QV_PACKAGE_TEST_SECONDS:-1200}
end=$((SECONDS + limit))
# STEP COMMAND...: the command within what is left of the bound; its status.
step() {
    local name=$1 left=$((end - SECONDS)) began=$SECONDS status=0
    shift
    [ $left -gt 0 ] || fail "$name: not begun within the test's bound of $limit s"
    timeout "$left" "$@" || status=$?
    [ $status -ne 124 ] || fail "$name: not done within the test's bound of $limit s"
    echo "package: $name took $((SECONDS - began)) s" >&3
    return $status
}

step "the package's build" cpack --config "$build/CPackConfig.cmake" -B "$work/out" \
    >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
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
    /usr/share/metainfo/$id.metainfo.xml /usr/share/icons/hicolor/scalable/apps/$id.svg
    /usr/share/doc/quorvelis/copyright /usr/share/doc/quorvelis/changelog.gz
    /usr/share/doc/quorvelis/MANUAL.md.gz /usr/share/man/man1/quorvelis.1.gz /usr/share/lintian/overrides/quorvelis)
file_icon=${type/\//-}
for size in 16 22 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
        "/usr/share/icons/hicolor/${size}x${size}/mimetypes/$file_icon.png")
done
expected+=("/usr/share/icons/hicolor/scalable/mimetypes/$file_icon.svg")
for path in "${expected[@]}"; do
    grep -qx -- "$path" "$work/contents" || fail "the package lacks $path"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
[ "$(readlink "$root/usr/bin/quorvelis")" = ../lib/quorvelis/quorvelis ] ||
    fail "/usr/bin/quorvelis is not a link to the program"

# An icon the desktop names is found at every size the package draws any
# icon in, and scalable: the theme picks the size, not the package.
hicolor=$root/usr/share/icons/hicolor
icon_at_every_size() { # NAME CONTEXT WHAT
    local dir size got
    for dir in "$hicolor"/*x*; do
        size=${dir##*/}
        [ -f "$dir/$2/$1.png" ] || fail "$3 $1 is not installed at $size"
        # A PNG's width and height follow its signature and the header's tag.
        got=$(od -An -tx1 -j16 -N8 "$dir/$2/$1.png" | tr -d ' ')
        [ "$got" = "$(printf '%08x%08x' "${size%x*}" "${size#*x}")" ] || fail "$3 at $size is not $size"
    done
    [ -f "$hicolor/scalable/$2/$1.svg" ] || fail "$3 $1 has no scalable picture"
}

# What the manual page points the reader to is in the package.
named=$(zcat "$root/usr/share/man/man1/quorvelis.1.gz" | grep -o '/usr/share/doc/[^ ,]*') ||
    fail "the manual page names no installed manual"
for path in $named; do
    [ -f "$root$path" ] || fail "the manual page names $path, which the package lacks"
done

desktop=$root/usr/share/applications/$id.desktop
step "desktop-file-validate" desktop-file-validate "$desktop" || fail "desktop-file-validate"
# The menu and a file manager hand a double-clicked file over by Exec's field code.
grep -Eq '^Exec=.*[[:space:]]%[fFuU]([[:space:]]|$)' "$desktop" ||
    fail "the desktop entry's Exec passes no file: $(grep '^Exec=' "$desktop")"
icon_at_every_size "$(sed -n 's/^Icon=//p' "$desktop")" apps "the desktop entry's icon"
# Pedantic: every remark fails, not only errors and warnings.
for check in "validate --no-net --pedantic $root/usr/share/metainfo/$id.metainfo.xml" \
    "validate-tree --no-net --pedantic $root"; do
    # shellcheck disable=SC2086
    if ! out=$(step "appstreamcli ${check%% *}" appstreamcli $check 2>&1) ||
        grep -q '^[EWIP]: ' <<<"$out"; then
        echo "$out" >&2
        fail "appstreamcli $check"
    fi
done
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metadata's release is not the package's version $version"

# The file type, by name and by content, and the program that opens it, seen
# from the unpacked share folder alone (no user's or system's choices) and
# the common types of the system's database, rebuilt in the test's folder so
# that a copy of the package installed on this machine hides no fault.
XDG_DATA_DIRS=$root/usr/share step "the package's file types" update-mime-database \
    "$root/usr/share/mime"
base=$work/base/share
mkdir -p "$base/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$base/mime/packages/"
XDG_DATA_DIRS=$base step "the common file types" update-mime-database "$base/mime"
# A file manager draws the type with the icon its definition names, else
# the one named after the type itself.
named=$(sed -n "s,^$type:,,p" "$root/usr/share/mime/icons" 2>/dev/null || true)
icon_at_every_size "${named:-$file_icon}" mimetypes "the settings file's icon"
mkdir "$work/home"
printf 'Quorvelis\0' >"$work/settings"
head -c 131062 /dev/zero >>"$work/settings"
cp "$work/settings" "$work/plant.qv"
printf 'Quorvelis settings, as text\n' >"$work/notes"
# Any .qv is a settings file by its name, whatever it holds.
printf 'Plant 3\n' >"$work/named.qv"
xdg() {
    step "xdg-mime $1 $2" env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home" \
        XDG_CONFIG_HOME="$work/home" XDG_CONFIG_DIRS="$work/home" \
        XDG_DATA_DIRS="$root/usr/share:$base" xdg-mime "$@"
}
for file in plant.qv named.qv settings; do
    got=$(xdg query filetype "$work/$file" || true)
    [ "$got" = "$type" ] || fail "xdg-mime names $file $got, not $type"
done
got=$(xdg query filetype "$work/notes" || true)
[ "$got" != "$type" ] || fail "a text that begins with the product name is taken for $type"
got=$(xdg query default "$type" || true)
[ "$got" = "$id.desktop" ] || fail "xdg-mime opens $type with '$got', not $id.desktop"

# Debian's own checks last: the ones above name a fault more plainly.
TMPDIR=$work step "lintian" "$here/lintian_check.sh" "$deb" || fail "lintian"
changelog=$(zcat "$root/usr/share/doc/quorvelis/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog" = "$version" ] || fail "the changelog's last entry is $changelog, not the package's version $version"

# The program itself, from the unpacked files.
QV_PACKAGE_ROOT=$root step "the program from the package" "$on_display" "$pool" bare "$gui_tests" \
    --gtest_filter='*InstalledPackageTest*'
