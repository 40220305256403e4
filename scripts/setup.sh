#!/usr/bin/env bash
# Installs what building, running and testing Stillwander needs, and nothing twice:
# Debian packages through apt-get (as root or with sudo) and the UI's npm packages.
set -euo pipefail
cd "$(dirname "$0")/.."

DEBIAN_PACKAGES=(
  # host build
  build-essential cmake ninja-build pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libayatana-appindicator3-dev libx11-dev libxss-dev
  nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev libsodium-dev libbrotli-dev
  libgtest-dev libgmock-dev
  # the history database, and its command line for the host tests that read it; the time zones
  # its unit tests count local days in
  libsqlite3-dev sqlite3 tzdata
  # the C++ format check of ./test's lint suite
  clang-format
  # the lint suite's check that core compiles for Windows
  g++-mingw-w64-x86-64-posix
  # fuzzing harnesses: libFuzzer needs clang, and its runtime comes apart from the compiler
  clang-16 libclang-rt-16-dev
  # UI build and browser tests
  nodejs npm chromium
  # host tests: virtual display, private D-Bus, driver, window tools, screenshots, signing
  xvfb xauth x11-utils xdotool imagemagick dbus libglib2.0-bin webkit2gtk-driver minisign
  # host tests: a real XEmbed system tray
  trayer
  # publishing a release (scripts/release.sh): signing is minisign, above; the manifest is jq's
  jq
  # the Debian package (scripts/package.sh: its dependencies from dpkg-shlibdeps) and the
  # validators of the package, its desktop entry and its AppStream metadata
  dpkg-dev lintian desktop-file-utils appstream
  # the emoji of the UI (break types, sidebar footer) in both the web view and Chromium
  fonts-noto-color-emoji
)

missing_packages() {
  local pkg
  for pkg in "${DEBIAN_PACKAGES[@]}"; do
    # The machine image may carry its own Node.js; Debian's would be older, so leave it be.
    if [[ $pkg == nodejs || $pkg == npm ]] && command -v "${pkg/nodejs/node}" >/dev/null; then continue; fi
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || echo "$pkg"
  done
}

mapfile -t missing < <(missing_packages)
if ((${#missing[@]})); then
  echo "setup: installing Debian packages: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm ci only when the lockfile changed since the last install.
if [[ ! -f node_modules/.package-lock.json ]] || ! cmp -s package-lock.json node_modules/.setup-lock; then
  echo "setup: installing npm packages (npm ci)"
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.setup-lock
fi
