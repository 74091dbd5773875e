#!/usr/bin/env bash
# Frame cost of the release build on the five heavy views, at the two sizes
# that matter on a software rasteriser: 640x360 low and 1280x720 medium.
# Run ./run.sh --version first (it builds build/DorvikEngine).
#
#   bench/render.sh [SCENE...]       default: city crash coast causeway forest
#   DV_BENCH_ENGINE=path             another build of the game
#   DV_BENCH_FRAMES=N                frames per run (default 150)
#
# One line per run. Besides the benchmark report's own figures it gives the
# first frame (a separate one-frame run) and the process CPU time per frame
# (user + sys of the long run minus the one-frame run, over the frames between
# them), which survives a busy machine better than wall-clock FPS.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
source tools/setup.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${DV_BENCH_UNDER_XVFB:-}" ]; then
  export DV_BENCH_UNDER_XVFB=1
  exec xvfb-run -a -s "$dvXvfbArgs" "$self" "$@"
fi

engine=${DV_BENCH_ENGINE:-build/DorvikEngine}
frames=${DV_BENCH_FRAMES:-150}
if [ ! -x "$engine" ]; then
  echo "bench/render.sh: $engine is missing; run ./run.sh --version first" >&2
  exit 1
fi
scenes=("$@")
[ ${#scenes[@]} -eq 0 ] && scenes=(city crash coast causeway forest)
runs=("640 360 low" "1280 720 medium")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "FRAMES_RENDERED CPU_SECONDS" of one benchmark run; the report lands in $work/report.txt.
runOnce() {
  local scene=$1 w=$2 h=$3 preset=$4 n=$5
  /usr/bin/time -f "%U %S" -o "$work/time.txt" \
    "$engine" --hidden --mute --width "$w" --height "$h" --preset "$preset" --scene "$scene" \
    --benchmark "$n" --report "$work/report.txt" >/dev/null 2> >(grep -v '^Programs linked inside frames: ' >&2)
  local measured warm
  measured=$(sed -n 's/^Frames: \([0-9]*\), warm-up: \([0-9]*\)$/\1/p' "$work/report.txt")
  warm=$(sed -n 's/^Frames: \([0-9]*\), warm-up: \([0-9]*\)$/\2/p' "$work/report.txt")
  echo "$((measured + warm)) $(awk '{print $1 + $2}' "$work/time.txt")"
}

field() { sed -n "s|^$1||p" "$work/report.txt" | head -1; }

echo "# $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)," \
     "LP_NUM_THREADS=${LP_NUM_THREADS:-unset}, $frames frames"
echo "| scene | size | preset | mean FPS | p99 ms | longest ms | CPU render ms | first frame ms | CPU ms/frame |"
echo "|---|---|---|---|---|---|---|---|---|"
for scene in "${scenes[@]}"; do
  for run in "${runs[@]}"; do
    read -r w h preset <<<"$run"
    read -r oneFrames oneCpu < <(runOnce "$scene" "$w" "$h" "$preset" 1)
    first=$(field "Longest frame (ms): ")
    read -r allFrames allCpu < <(runOnce "$scene" "$w" "$h" "$preset" "$frames")
    fps=$(field "Mean FPS: ")
    p99=$(field "Frame time p50/p95/p99 (ms): " | awk -F' / ' '{print $3}')
    longest=$(field "Longest frame (ms): ")
    cpuRender=$(field "CPU render (scene build + GL submit): " | awk '{print $1}')
    perFrame=$(awk -v a="$allCpu" -v b="$oneCpu" -v n="$allFrames" -v m="$oneFrames" \
      'BEGIN { printf "%.1f", (a - b) * 1000 / ((n - m) > 0 ? n - m : 1) }')
    echo "| $scene | ${w}x$h | $preset | $fps | $p99 | $longest | $cpuRender | $first | $perFrame |"
  done
done
echo "# load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
