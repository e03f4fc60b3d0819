#!/usr/bin/env bash
# Installs a build into a temporary prefix, checks the files a desktop and a
# packager expect, then starts the installed game headless from outside the
# source tree, where it must find its installed assets by itself.
#   installed_game.sh BUILD_DIR BINDIR DATADIR
set -euo pipefail
build=$1 bindir=$2 datadir=$3
prefix=$(mktemp -d /tmp/well-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in "$bindir/well" \
         "$datadir/well/assets/art" "$datadir/well/assets/sounds" "$datadir/well/assets/content" \
         "$datadir/applications/jp.well.omu.desktop" \
         "$datadir/icons/hicolor/scalable/apps/jp.well.omu.svg" \
         "$datadir/metainfo/jp.well.omu.metainfo.xml"; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
version=$("$prefix/$bindir/well" --version)
grep -q "<release version=\"${version#well }\"" "$prefix/$datadir/metainfo/jp.well.omu.metainfo.xml" ||
  { echo "the metainfo does not name version '${version#well }'"; exit 1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/$datadir/applications/jp.well.omu.desktop"
fi

cd "$prefix"
env -u WELL_ASSETS_DIR XDG_DATA_DIRS=/nonexistent \
  "$prefix/$bindir/well" --headless --frames 60 --store-dir "$prefix/store" --screenshot "60:$prefix/shot.png"
[ -s "$prefix/shot.png" ] || { echo "no screenshot written"; exit 1; }
echo "installed game ran: $version"
