#!/usr/bin/env bash
# Runs a command on the current display, or on a virtual one (Xvfb) when there is none.
set -euo pipefail
if [[ -n ${DISPLAY:-} ]]; then exec "$@"; fi
for n in $(seq 90 140); do [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break; done
echo "No display found: using the virtual display :$n (Xvfb, 1280x800)." >&2
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null' EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
DISPLAY=":$n" "$@"
