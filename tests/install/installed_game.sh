#!/usr/bin/env bash
# Installs a build into a temporary prefix, checks the files a desktop and a
# packager expect (and validates them), then starts the installed game
# headless from outside the source tree, where it must find its installed
# assets by itself.
#   installed_game.sh BUILD_DIR BINDIR DATADIR DATAROOTDIR
set -euo pipefail
build=$1 bindir=$2 datadir=$3 datarootdir=$4
for tool in appstreamcli:appstream desktop-file-validate:desktop-file-utils; do
  command -v "${tool%%:*}" >/dev/null ||
    { echo "${tool%%:*} is missing (Debian package ${tool#*:}; ./dev test installs it)"; exit 1; }
done
prefix=$(mktemp -d /tmp/well-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
assets=$datadir/well/assets
desktop=$datarootdir/applications/jp.well.omu.desktop
metainfo=$datarootdir/metainfo/jp.well.omu.metainfo.xml
for f in "$bindir/well" "$assets/art" "$assets/sounds" "$assets/content" \
         "$desktop" "$datarootdir/icons/hicolor/scalable/apps/jp.well.omu.svg" "$metainfo"; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
notes=$(cd "$prefix/$assets" && find . -name '*.md')
[ -z "$notes" ] || { echo "developer notes installed with the assets: $notes"; exit 1; }

# The help names the assets folder of this layout among the places looked in.
help=$("$prefix/$bindir/well" --help)
grep -qF " $assets," <<<"$help" || { echo "well --help does not name the installed $assets:"; echo "$help"; exit 1; }

version=$("$prefix/$bindir/well" --version)
grep -q "<release version=\"${version#well }\"" "$prefix/$metainfo" ||
  { echo "the metainfo does not name version '${version#well }'"; exit 1; }
desktop-file-validate "$prefix/$desktop"
appstreamcli validate --no-net --strict "$prefix/$metainfo" >/dev/null ||
  { appstreamcli validate --no-net --strict "$prefix/$metainfo"; exit 1; }

cd "$prefix"
env -u WELL_ASSETS_DIR XDG_DATA_DIRS=/nonexistent \
  "$prefix/$bindir/well" --headless --frames 60 --store-dir "$prefix/store" --screenshot "60:$prefix/shot.png"
[ -s "$prefix/shot.png" ] || { echo "no screenshot written"; exit 1; }
echo "installed game ran: $version"
