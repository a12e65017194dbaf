#!/usr/bin/env bash
# Builds the .deb from a build tree and checks what it holds: exactly the files of the
# installed layout, the Debian runtime dependencies, and a program folder that works when
# unpacked into a root-less prefix.
#     check_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/velorin-ruru_*_*.deb)

# Files and links only; the folders follow from them.
dpkg-deb --contents "$deb" | awk '$NF !~ /\/$/ { print $6 }' | sort > "$work/files"
sort > "$work/expected" <<'LIST'
./usr/bin/ruru
./usr/bin/velorin-ruru
./usr/lib/velorin-ruru/data
./usr/lib/velorin-ruru/help
./usr/lib/velorin-ruru/velorin-ruru
./usr/share/applications/velorin-ruru.desktop
./usr/share/doc/velorin-ruru/changelog.gz
./usr/share/doc/velorin-ruru/copyright
./usr/share/icons/hicolor/128x128/apps/velorin-ruru.png
./usr/share/icons/hicolor/16x16/apps/velorin-ruru.png
./usr/share/icons/hicolor/256x256/apps/velorin-ruru.png
./usr/share/icons/hicolor/32x32/apps/velorin-ruru.png
./usr/share/icons/hicolor/48x48/apps/velorin-ruru.png
./usr/share/icons/hicolor/64x64/apps/velorin-ruru.png
./usr/share/man/man1/ruru.1.gz
./usr/share/man/man1/velorin-ruru.1.gz
./usr/share/mime/packages/velorin-ruru.xml
./usr/share/velorin-ruru/data/about.bmp
./usr/share/velorin-ruru/data/catadd.ico
./usr/share/velorin-ruru/data/catedit.ico
./usr/share/velorin-ruru/data/csortdown.ico
./usr/share/velorin-ruru/data/csortup.ico
./usr/share/velorin-ruru/data/icons/hicolor/128x128/apps/velorin-ruru.png
./usr/share/velorin-ruru/data/icons/hicolor/16x16/apps/velorin-ruru.png
./usr/share/velorin-ruru/data/icons/hicolor/256x256/apps/velorin-ruru.png
./usr/share/velorin-ruru/data/icons/hicolor/32x32/apps/velorin-ruru.png
./usr/share/velorin-ruru/data/icons/hicolor/48x48/apps/velorin-ruru.png
./usr/share/velorin-ruru/data/icons/hicolor/64x64/apps/velorin-ruru.png
./usr/share/velorin-ruru/data/markdone.ico
./usr/share/velorin-ruru/data/taskadd.ico
./usr/share/velorin-ruru/data/taskdel.ico
./usr/share/velorin-ruru/data/taskedit.ico
./usr/share/velorin-ruru/data/tsortdown.ico
./usr/share/velorin-ruru/data/tsortup.ico
./usr/share/velorin-ruru/data/viewexternal.ico
./usr/share/velorin-ruru/help/index.htm
LIST
diff -u "$work/expected" "$work/files" || fail "the package holds other files than the installed layout"

depends=$(dpkg-deb --field "$deb" Depends)
for package in libc6 libqt6core6 libqt6widgets6 libpng16-16 libtiff6 libsdl2-2.0-0 libvorbisfile3 libical3 \
               qt6-qpa-plugins xdg-utils; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends lacks $package: $depends"
done

# Unpacked without root: the links resolve, the commands run, the entry is valid.
dpkg-deb -x "$deb" "$work/root"
[[ $(readlink "$work/root/usr/bin/velorin-ruru") == ../lib/velorin-ruru/velorin-ruru ]] ||
  fail "velorin-ruru on PATH does not point into the program folder"
for file in data/about.bmp data/taskadd.ico data/icons/hicolor/48x48/apps/velorin-ruru.png help/index.htm; do
  [[ -f "$work/root/usr/lib/velorin-ruru/$file" ]] || fail "the program folder lacks $file"
done
[[ -x "$work/root/usr/bin/velorin-ruru" ]] || fail "velorin-ruru is not executable"
categories=$("$work/root/usr/bin/ruru" categories "$source/tests/cli/fixtures/garden.vlr")
[[ $categories == $'Home\nWork\nCaf\xe9' ]] || fail "the packaged ruru printed: $categories"
desktop-file-validate "$work/root/usr/share/applications/velorin-ruru.desktop" ||
  fail "the desktop entry is not valid"
grep -qx 'Exec=velorin-ruru %f' "$work/root/usr/share/applications/velorin-ruru.desktop" ||
  fail "the desktop entry does not start velorin-ruru with the file"
for page in ruru.1 velorin-ruru.1; do
  zcat "$work/root/usr/share/man/man1/$page.gz" | cmp -s - "$source/packaging/$page" ||
    fail "the installed $page is not packaging/$page"
done
echo "check_package: $(basename "$deb") holds the installed layout"
