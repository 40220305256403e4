#!/usr/bin/env bash
# Builds a release of Stillwander for Linux x86-64 and makes what its release server serves:
#   scripts/release.sh SECRET_KEY BASE_URL [NOTES] [OUT_DIR]
# SECRET_KEY: the maker's minisign secret key (minisign asks for its password).
# BASE_URL: where the files will be served from; the build's update endpoint must be
#   BASE_URL/latest.json (set with -DSTILLWANDER_UPDATER_ENDPOINT, see docs/releasing.md).
# Writes to OUT_DIR (default dist-release/<version>): the executable, its .minisig, latest.json.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 2 || $# -gt 4 ]]; then
  sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
secret_key=$1
base_url=${2%/}
notes=${3:-}
[[ -f $secret_key ]] || { echo "release: no secret key at $secret_key" >&2; exit 2; }
[[ $base_url == https://* ]] || { echo "release: the base URL must be https://..." >&2; exit 2; }

build=build/release
[[ -f $build/build.ninja ]] || cmake --preset release >/dev/null
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
endpoint=$(cache_value STILLWANDER_UPDATER_ENDPOINT)
pubkey=$(cache_value STILLWANDER_UPDATER_PUBKEY)
version=$(cache_value CMAKE_PROJECT_VERSION)
# A release that looks for its updates anywhere else could never update itself.
if [[ $endpoint != "$base_url/latest.json" ]]; then
  echo "release: the build checks $endpoint for updates, not $base_url/latest.json;" >&2
  echo "  configure it: cmake --preset release -DSTILLWANDER_UPDATER_ENDPOINT=$base_url/latest.json" >&2
  exit 1
fi

cmake --build "$build" --target stillwander

out=${4:-dist-release/$version}
mkdir -p "$out"
name="stillwander-$version-linux-x86_64"
cp "$build/stillwander" "$out/$name"
# The trusted comment, signed with the file, names the version: the program installs a file only
# when its signature names the version the manifest announces, and one newer than its own.
minisign -S -s "$secret_key" -m "$out/$name" -x "$out/$name.minisig" \
  -t "$(printf 'timestamp:%s\tfile:%s\tversion:%s' "$(date +%s)" "$name" "$version")"

# The file must verify with the key the build trusts, or the release could never be installed.
public_key_file=$(mktemp)
trap 'rm -f "$public_key_file"' EXIT
base64 -d <<<"$pubkey" >"$public_key_file"
if ! minisign -V -q -p "$public_key_file" -m "$out/$name" -x "$out/$name.minisig"; then
  echo "release: the signature does not verify with the build's STILLWANDER_UPDATER_PUBKEY;" >&2
  echo "  set it to the base64 of the public key that belongs to $secret_key" >&2
  exit 1
fi

jq -n --arg version "$version" --arg notes "$notes" --arg date "$(date -u +%Y-%m-%dT%H:%M:%SZ)" \
  --arg url "$base_url/$name" --arg signature "$(base64 -w0 "$out/$name.minisig")" \
  '{version: $version, notes: $notes, pub_date: $date,
    platforms: {"linux-x86_64": {url: $url, signature: $signature}}}' >"$out/latest.json"
echo "release: $out/latest.json, $out/$name and its signature; upload them to $base_url/"
