#!/usr/bin/env bash
# Renders icons/icon.svg into every icon file of the program: the host's window icon and the
# package's icons (icons/), and the page's icons (assets/public/). The results are committed, so a
# build never runs this; run it again after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Debian's ImageMagick reads no SVG without an extra package, so Chromium (which the browser
# tests need anyway) draws the SVG once, large, on a transparent background.
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
  --default-background-color=00000000 --window-size=1024,1024 \
  --screenshot="$work/1024.png" "file://$PWD/icons/icon.svg" >/dev/null 2>&1
[[ -s $work/1024.png ]] || { echo "make-icons: chromium drew nothing" >&2; exit 1; }

# 8-bit RGBA without time stamps, so that an unchanged drawing gives unchanged files.
png() { convert "$work/1024.png" -filter Lanczos -resize "$1x$1" -strip -define png:exclude-chunks=date,time "PNG32:$2"; }
for size in 16 24 32 48 64 128 256 512; do png "$size" "$work/$size.png"; done

# Every size of the desktop's icon theme (the package installs them into hicolor).
for size in 16 24 32 48 64 128 256 512; do cp "$work/$size.png" "icons/${size}x$size.png"; done
convert "$work"/{16,24,32,48,64,256}.png icons/icon.ico
node scripts/pack-icns.mjs icons/icon.icns \
  icp4="$work/16.png" icp5="$work/32.png" icp6="$work/64.png" ic07="$work/128.png" ic08="$work/256.png" \
  ic09="$work/512.png" ic10="$work/1024.png" ic11="$work/32.png" ic12="$work/64.png" ic13="$work/256.png" \
  ic14="$work/512.png"

mkdir -p assets/public
cp "$work/256.png" assets/public/icon.png
cp icons/icon.ico assets/public/icon.ico
echo "make-icons: wrote icons/{16x16,24x24,32x32,48x48,64x64,128x128,256x256,512x512}.png, icon.ico, icon.icns and assets/public/icon.{png,ico}"
