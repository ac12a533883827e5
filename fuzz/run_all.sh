#!/usr/bin/env bash
# Runs every fuzz target for the time its source names in a "fuzz-seconds: N" line.
set -euo pipefail
build=${1:-build-fuzz}
here=$(cd "$(dirname "$0")" && pwd)
status=0
shopt -s nullglob
for src in "$here"/fuzz_*.cpp; do
  name=$(basename "$src" .cpp)
  secs=$(grep -oE 'fuzz-seconds: [0-9]+' "$src" | head -1 | awk '{print $2}')
  secs=${secs:-30}
  work=$(mktemp -d)
  echo "== $name for ${secs}s"
  if ! (cd "$work" && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
        "$OLDPWD/$build/bin/$name" -max_total_time="$secs" -rss_limit_mb=4096 -print_final_stats=1 >"$work/log" 2>&1); then
    tail -50 "$work/log"; status=1
  else
    tail -3 "$work/log"
  fi
  rm -rf "$work"
done
exit $status
