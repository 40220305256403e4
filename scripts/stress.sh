#!/usr/bin/env bash
# Stress loops on the host built with AddressSanitizer and UndefinedBehaviorSanitizer (the "asan"
# preset, in build/asan): the updater's checks hanging on a trickling server while the page keeps
# calling the bridge, round after round (e2e/stress/). Fails on the first sanitizer report.
#   scripts/stress.sh            one minute
#   scripts/stress.sh <seconds>  for that long: scripts/stress.sh 1800
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "stress: the time is a whole number of seconds" >&2; exit 2; }
scripts/setup.sh
[[ -f build/asan/build.ninja ]] || cmake --preset asan >/dev/null
cmake --build --preset asan --target stillwander-updater-test-current
STILLWANDER_STRESS_SECONDS=$seconds xvfb-run -a -s "-screen 0 1280x800x24" \
  dbus-run-session -- npx vitest run --config e2e/vitest.stress.config.ts
