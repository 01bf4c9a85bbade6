#!/usr/bin/env bash
# Builds the Debian package of the tree without its test suite, and checks
# it: lintian without errors, the files it must hold, the menu entry, the
# AppStream metainfo and the manual page through their validators, and the
# packaged game playing headless with each renderer from wherever its files
# are unpacked. Pictures are compared with the build folder's when build/vorna
# exists. The package and its files are left in a temporary folder that is
# removed at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
source=$PWD
./tools/install-deps.sh --packaging

work=$(mktemp -d /tmp/vorna-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_debian_package: $*" >&2; exit 1; }

version=$(sed -n '1s/^vorna (\([^)]*\)).*/\1/p' debian/changelog)
[ -n "$version" ] || fail "cannot read the version from debian/changelog"
deb=$work/vorna_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb

echo "== Debian package: build =="
# dpkg-buildpackage writes the package beside the source tree: build a copy
# of the tree's files (without build folders) in the temporary folder.
mkdir "$work/vorna"
git ls-files -z --cached --others --exclude-standard | tar -c --null -T - | tar -x -C "$work/vorna"
(cd "$work/vorna" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -b -uc -us >"$work/build.log" 2>&1) ||
  { tail -n 60 "$work/build.log"; fail "dpkg-buildpackage failed"; }
[ -f "$deb" ] || fail "no $(basename "$deb") was built"

echo "== Debian package: lintian =="
lintian --fail-on error "$work"/vorna_"${version}"_*.changes || fail "lintian reports errors"

echo "== Debian package: contents =="
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
expected=(
  /usr/games/vorna
  /usr/games/vorna-levels
  /usr/lib/vorna/vornaogl.so
  /usr/lib/vorna/vorna3dfx.so
  /usr/lib/vorna/libglide3x.so
  /usr/share/games/vorna/ldata.txt
  /usr/share/games/vorna/textures/font.mip
  /usr/share/games/vorna/sfx/taghit.wav
  /usr/share/games/vorna/Music/Music1.xm
  /usr/share/games/vorna/resources/banner.bmp
  /usr/share/games/vorna/resources/icon.bmp
  /usr/share/applications/vorna.desktop
  /usr/share/icons/hicolor/32x32/apps/vorna.png
  /usr/share/icons/hicolor/64x64/apps/vorna.png
  /usr/share/icons/hicolor/128x128/apps/vorna.png
  /usr/share/icons/hicolor/256x256/apps/vorna.png
  /usr/share/metainfo/org.example.vorna.metainfo.xml
  /usr/share/man/man6/vorna.6.gz
  /usr/share/man/man6/vorna-levels.6.gz
  /usr/share/doc/vorna/copyright
  /usr/share/doc/vorna/README.md.gz
)
for file in "${expected[@]}"; do
  grep -qxF "$file" "$work/contents" || fail "the package lacks $file"
done
textures=$(grep -c '^/usr/share/games/vorna/textures/.*\.mip$' "$work/contents" || true)
[ "$textures" -eq 38 ] || fail "the package holds $textures textures, not 38"
echo "$(wc -l <"$work/contents") entries, the ${#expected[@]} checked ones and 38 textures among them"
dpkg-deb -f "$deb" Depends

echo "== Debian package: validators =="
root=$work/unpacked
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/vorna.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.vorna.metainfo.xml" ||
  fail "appstreamcli validate"
for page in vorna vorna-levels; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/$page.6.gz" >"$work/man.txt" \
      2>"$work/man-warnings.txt" || fail "man cannot render the manual page $page.6"
  [ ! -s "$work/man-warnings.txt" ] || { cat "$work/man-warnings.txt"; fail "the manual page $page.6 renders with warnings"; }
done

echo "== Debian package: the packaged game plays =="
mkdir "$work/elsewhere" "$work/home"
play() {
  (cd "$work/elsewhere" && env -u LD_LIBRARY_PATH HOME="$work/home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
      VORNA_NO_MESSAGE_BOX=1 LIBGL_ALWAYS_SOFTWARE=1 "$1" --no-setup --windowed --renderer "$2" --seed 7 \
      --fixed-step 0.02 --frames 30 --screenshot "30:$3")
}
for renderer in glide opengl; do
  play "$root/usr/games/vorna" "$renderer" "packaged-$renderer.png" || fail "the packaged game failed with $renderer"
  [ -s "$work/elsewhere/packaged-$renderer.png" ] || fail "the packaged game saved no picture with $renderer"
  if [ -x "$source/build/vorna" ]; then
    play "$source/build/vorna" "$renderer" "built-$renderer.png" || fail "build/vorna failed with $renderer"
    cmp -s "$work/elsewhere/packaged-$renderer.png" "$work/elsewhere/built-$renderer.png" ||
      fail "the packaged game draws another picture than build/vorna with $renderer"
  fi
  echo "$renderer: plays"
done
echo "Debian package $(basename "$deb") checked"
