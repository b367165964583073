#!/bin/sh
# Cold start to an interactive window with 10,000 requests in 1,000 folders, and the window's
# resident memory once idle. Runs the real app under Xvfb; prints the figures.
# usage: bench/app/startup.sh [build dir]   (default build/release)
set -eu
BUILD="${1:-build/release}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/config/com.zantro.vexlo" "$WORK/data" && mkdir -m 700 "$WORK/runtime"
"$BUILD/bench/app/make_startup_db" "$WORK/config/com.zantro.vexlo/zantro.db"

run() {
  env HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK/runtime" \
      QT_QPA_PLATFORM=xcb VEXLO_EXIT_WHEN_READY="${1}" \
      xvfb-run -a -s "-screen 0 1280x800x24" "$BUILD/src/app/vexlo" 2>&1 | grep '^ready' || true
}
run 0 >/dev/null  # warm the file cache: "cold" here means a new process, not an empty page cache
echo "cold start to the first frame after loading (ms), five runs:"
for i in 1 2 3 4 5; do run 0; done
echo "idle resident memory, two seconds after start-up:"
run 2000
