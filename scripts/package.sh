#!/usr/bin/env bash
# Makes the Debian package of the release build: build/package/stillwander_<version>_<arch>.deb.
#   scripts/package.sh
# Reuses build/release (configures it only when missing) and builds no more than the executable.
#
# The package is put together with dpkg-deb rather than CPack's DEB generator: what goes where is
# CMake's install rules either way (so `cmake --install` serves other systems too), and the rest
# is small and Debian's own business: the control file, dependencies from dpkg-shlibdeps on the
# very executable shipped, the changelog and the md5sums, each a few plain lines here rather than
# CPack settings that turn into them.
set -euo pipefail
cd "$(dirname "$0")/.."
umask 022

build=build/release
[[ -f $build/build.ninja ]] || cmake --preset release >/dev/null
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
# A packaged copy is the package manager's to update, never its own.
endpoint=$(cache_value STILLWANDER_UPDATER_ENDPOINT)
if [[ -n $endpoint ]]; then
  echo "package: the build checks $endpoint for updates; a package is updated by the package manager." >&2
  echo "  configure it without a release channel: cmake --preset release -DSTILLWANDER_UPDATER_ENDPOINT=" >&2
  exit 1
fi
cmake --build "$build" --target stillwander
version=$(cache_value CMAKE_PROJECT_VERSION)
release_date=$(cache_value STILLWANDER_RELEASE_DATE)
maintainer="$(cache_value STILLWANDER_AUTHOR) <$(cache_value STILLWANDER_CONTACT)>"
homepage=$(cache_value STILLWANDER_HOMEPAGE)
arch=$(dpkg --print-architecture)
# Every file is dated by the release, so one version always packs into the same bytes.
SOURCE_DATE_EPOCH=$(date -u -d "$release_date" +%s)
export SOURCE_DATE_EPOCH

out=build/package
root=$out/root
rm -rf "$out"
mkdir -p "$root/DEBIAN"
DESTDIR=$PWD/$root cmake --install "$build" --prefix /usr >/dev/null
# As Debian's own packages are: no symbols or debugging sections, nor the compiler's notes.
strip --remove-section=.comment --remove-section=.note "$root/usr/bin/stillwander"
gzip -9n "$root/usr/share/man/man1/stillwander.1"

doc=$root/usr/share/doc/stillwander
mkdir -p "$doc"
{ cat packaging/copyright; node scripts/npm-copyright.mjs; } >"$doc/copyright"
gzip -9n >"$doc/changelog.gz" <<CHANGELOG
stillwander ($version) unstable; urgency=medium

  * Release $version.

 -- $maintainer  $(date -u -R -d "@$SOURCE_DATE_EPOCH")
CHANGELOG

# dpkg-shlibdeps reads the source package's control file, so it runs beside a minimal one.
shlibdeps_dir=$(mktemp -d)
trap 'rm -rf "$shlibdeps_dir"' EXIT
mkdir "$shlibdeps_dir/debian"
printf 'Source: stillwander\n\nPackage: stillwander\nArchitecture: any\n' >"$shlibdeps_dir/debian/control"
depends=$(cd "$shlibdeps_dir" && dpkg-shlibdeps -O "$OLDPWD/$root/usr/bin/stillwander" | sed -n 's/^shlibs:Depends=//p')
[[ -n $depends ]] || { echo "package: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

cat >"$root/DEBIAN/control" <<CONTROL
Package: stillwander
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends
Section: utils
Priority: optional
Homepage: $homepage
Description: break timer for productivity, health and focus
 Stillwander alternates focus periods with short health breaks while you
 work at a computer. It announces each break with a desktop notification,
 guides you through stretching and eye exercises, and lives in the system
 tray while its window is closed.
CONTROL
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

deb=$out/stillwander_${version}_$arch.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
