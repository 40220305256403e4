# Sourced by the benchmark scripts: builds the release host and the bench programs when stale.
# shellcheck shell=bash
if [[ -d build/release ]]; then cmake --build build/release >/dev/null; else
  cmake --preset release >/dev/null && cmake --build build/release >/dev/null; fi

mkdir -p build/bench
build_if_stale() { # output source pkg-config-modules
  local output=$1 source=$2
  shift 2
  if [[ ! -x $output || $source -nt $output ]]; then
    # shellcheck disable=SC2046  # pkg-config prints several flags
    gcc -O2 -Wall -Wextra -o "$output" "$source" $(pkg-config --cflags --libs "$@")
  fi
}
build_if_stale build/bench/floor bench/floor/floor.c webkit2gtk-4.1 gtk+-3.0
build_if_stale build/bench/first_paint bench/probe/first_paint.c x11

# Runs node with a benchmark under a fresh Xvfb and a private D-Bus session. The private bus's
# daemon and the services it activates write to the session's output; their lines are dropped.
run_on_private_display() {
  xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" dbus-run-session -- node "$@" 2>&1 |
    { grep --line-buffered -v -e '^dbus-daemon\[' -e '^SpiRegistry daemon' || true; }
}
