#!/usr/bin/env bash
# Stands in for the app binary when WebKitWebDriver launches it: runs the real binary with the
# driver's arguments, writes the app's pid to $STILLWANDER_E2E_PID_FILE and, once it ends, its exit
# status to $STILLWANDER_E2E_EXIT_FILE (128 + n for signal n). The driver only sees this script,
# so the tests signal and clean up the app through the pid file.
set -u
"$STILLWANDER_E2E_BINARY" "$@" &
app=$!
echo "$app" >"$STILLWANDER_E2E_PID_FILE"
wait "$app"
status=$?
echo "$status" >"$STILLWANDER_E2E_EXIT_FILE.tmp"
mv "$STILLWANDER_E2E_EXIT_FILE.tmp" "$STILLWANDER_E2E_EXIT_FILE"
exit "$status"
