#!/bin/sh
# Downloads one large body (default 1 GiB) from a loopback server with `curl -o /dev/null` and with
# `vexlo-cli invoke execute_http`, and prints wall times and peak RSS. The body spills to a private
# temporary directory that is removed afterwards.
# usage: bench/http/large_body.sh <build dir> [bytes] [runs]   (needs curl and GNU time)
set -eu
BUILD=${1:?build directory}
BYTES=${2:-1073741824}
RUNS=${3:-3}
SERVER="$BUILD/bench/http/http_bench_server"
CLI="$BUILD/src/app/vexlo-cli"
WORK=$(mktemp -d)
trap 'kill "$SERVER_PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT INT TERM

"$SERVER" 0 > "$WORK/port" &
SERVER_PID=$!
while [ ! -s "$WORK/port" ]; do sleep 0.05; done
PORT=$(cat "$WORK/port")
URL="http://127.0.0.1:$PORT/bytes/$BYTES"
request() {
  printf '{"requestId":"bench","req":{"method":"GET","url":"%s","headers":[],"bodyMode":"none","followRedirects":true,"timeoutMs":600000,"verifyTls":true}}' "$1"
}

# measure <label> <command…>: best wall time (s) and the largest peak RSS (KiB) over $RUNS runs.
measure() {
  label=$1; shift
  best=""; rss=0
  i=0
  while [ "$i" -lt "$RUNS" ]; do
    /usr/bin/time -f "%e %M" -o "$WORK/time" "$@" > /dev/null
    read -r wall kib < "$WORK/time"
    if [ -z "$best" ] || awk "BEGIN { exit !($wall < $best) }"; then best=$wall; fi
    if [ "$kib" -gt "$rss" ]; then rss=$kib; fi
    rm -rf "$WORK/tmp"; mkdir -p "$WORK/tmp"
    i=$((i + 1))
  done
  printf '%-28s wall %6.2f s   peak RSS %8d KiB\n' "$label" "$best" "$rss"
  eval "${label}_wall=$best ${label}_rss=$rss"
}

mkdir -p "$WORK/tmp"
export TMPDIR="$WORK/tmp"
measure curl curl -s -o /dev/null "$URL"
# The engine must store the body in its spill file; this is the same work done by curl.
measure curl_file curl -s -o "$WORK/tmp/curl.bin" "$URL"
measure vexlo_small "$CLI" invoke execute_http "$(request "http://127.0.0.1:$PORT/bytes/1")"
measure vexlo_large "$CLI" invoke execute_http "$(request "$URL")"

echo "wall ratio vexlo/curl:      $(awk "BEGIN { printf \"%.3f\", $vexlo_large_wall / $curl_wall }")"
echo "wall ratio vexlo/curl-file: $(awk "BEGIN { printf \"%.3f\", $vexlo_large_wall / $curl_file_wall }")"
echo "peak RSS growth for body:   $(( (vexlo_large_rss - vexlo_small_rss) / 1024 )) MiB"
