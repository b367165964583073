#!/bin/sh
# Start-up against the floor, in one run: a bare Qt Quick Controls window and Vexlo with 10,000
# requests in 1,000 folders, started alternately under one Xvfb server, on the OpenGL scene graph
# (Mesa llvmpipe here), on the software one, and on each program's own choice ("auto": no
# variable set; the bare window takes Qt's default, Vexlo the software one on a CPU rasterizer).
# For each: the time from exec to its first frame (Vexlo's first frame after loading), the whole
# process from exec until it has exited right after that frame, its peak resident memory, and the
# resident memory once idle (two seconds after the first frame). Prints medians, spreads and ratios.
# usage: bench/app/startup.sh [build dir] [runs]   (default build/release, 7 runs)
set -eu
BUILD="${1:-build/release}"
RUNS="${2:-7}"
WORK="$(mktemp -d)"
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
mkdir -p "$WORK/config/com.zantro.vexlo" "$WORK/data" && mkdir -m 700 "$WORK/runtime"
"$BUILD/bench/app/make_startup_db" "$WORK/config/com.zantro.vexlo/zantro.db"

# One X server for the whole run: starting one per process would dominate the figures.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
while [ ! -s "$WORK/display" ]; do sleep 0.05; done
DISPLAY=":$(cat "$WORK/display")"
export DISPLAY

BARE="$BUILD/bench/app/bare_window"
APP="$BUILD/src/app/vexlo"

# run <program> <scene graph> <linger ms>:
# prints "<exec to first frame ms> <peak kB> <last printed rss kB> <exec to exit ms>"
run() {
  case "$2" in
    software) backend="QT_QUICK_BACKEND=software" ;;
    opengl) backend="QSG_RHI_BACKEND=opengl" ;;
    *) backend="VEXLO_BENCH_GRAPH=auto" ;;  # a variable that chooses nothing
  esac
  start=$(date +%s%N)
  env HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK/runtime" \
      QT_QPA_PLATFORM=xcb VEXLO_EXIT_WHEN_READY="$3" "$backend" \
      /usr/bin/time -f "peak %M" "$1" >"$WORK/out" 2>&1 || true
  end=$(date +%s%N)
  peak=$(sed -n 's/^peak \([0-9]*\)$/\1/p' "$WORK/out" | tail -1)
  rss=$(sed -n 's/.*rss \([0-9]*\) kB$/\1/p' "$WORK/out" | tail -1)
  ready=$(sed -n 's/^ready at \([0-9]*\) us.*/\1/p' "$WORK/out" | head -1)
  if [ -z "$ready" ]; then echo "no first frame from $1:" >&2; cat "$WORK/out" >&2; exit 1; fi
  echo "$(( (ready * 1000 - start) / 1000000 )) ${peak:-0} ${rss:-0} $(( (end - start) / 1000000 ))"
}

# stats <file> <column>: "median min max" of a column
stats() {
  cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%d %d %d\n", m, v[1], v[NR] }'
}

for graph in opengl software auto; do
  run "$BARE" "$graph" 0 >/dev/null  # warm the file cache: "cold" means a new process
  run "$APP" "$graph" 0 >/dev/null
  : >"$WORK/bare.$graph"; : >"$WORK/app.$graph"
  i=0
  while [ "$i" -lt "$RUNS" ]; do
    run "$BARE" "$graph" 0 >>"$WORK/bare.$graph"
    run "$APP" "$graph" 0 >>"$WORK/app.$graph"
    i=$((i + 1))
  done
  run "$BARE" "$graph" 2000 >"$WORK/bare.idle.$graph"
  run "$APP" "$graph" 2000 >"$WORK/app.idle.$graph"
done

printf '%-10s %-26s %-26s %s\n' "graph" "bare window" "Vexlo, 10k requests" "Vexlo vs bare"
for graph in opengl software auto; do
  set -- $(stats "$WORK/bare.$graph" 1); bt=$1; btl=$2; bth=$3
  set -- $(stats "$WORK/app.$graph" 1); at=$1; atl=$2; ath=$3
  set -- $(stats "$WORK/bare.$graph" 2); bp=$1
  set -- $(stats "$WORK/app.$graph" 2); ap=$1
  set -- $(stats "$WORK/bare.$graph" 4); bx=$1
  set -- $(stats "$WORK/app.$graph" 4); ax=$1
  bi=$(cut -d' ' -f3 "$WORK/bare.idle.$graph"); ai=$(cut -d' ' -f3 "$WORK/app.idle.$graph")
  ratio=$(awk -v a="$at" -v b="$bt" 'BEGIN { printf "%.2f", a / b }')
  exitRatio=$(awk -v a="$ax" -v b="$bx" 'BEGIN { printf "%.2f", a / b }')
  printf '%-10s %-26s %-26s %s\n' "$graph" "frame ${bt} ms (${btl}-${bth})" "frame ${at} ms (${atl}-${ath})" "${ratio}x"
  printf '%-10s %-26s %-26s %s\n' "" "exit ${bx} ms" "exit ${ax} ms" "${exitRatio}x"
  printf '%-10s %-26s %-26s %s\n' "" "peak $((bp / 1024)) MB" "peak $((ap / 1024)) MB" "+$(( (ap - bp) / 1024 )) MB"
  printf '%-10s %-26s %-26s %s\n' "" "idle $((bi / 1024)) MB" "idle $((ai / 1024)) MB" "+$(( (ai - bi) / 1024 )) MB"
done
echo "($RUNS runs each, alternating; frame: median (min-max) from exec to the first frame;"
echo " exit: median from exec until the process has ended, right after that frame)"
