#!/bin/bash
# Times `statorium FILE` from the start of the process until the main window has painted the
# file's results (statorium_desktop_start, offscreen), against `statorium-cli describe FILE` from
# start to exit, in interleaved runs, and prints the best wall time of each and their ratio.
#   bench/desktop-start.sh BUILD_DIR RUNS FILE...
# BUILD_DIR holds bin/statorium-cli and bench/statorium_desktop_start
#   (nice ninja -C BUILD_DIR -j2 statorium-cli statorium_desktop_start).
# The program's settings (recent files, folders) go to a temporary folder, not the user's.
set -euo pipefail
build=$1
runs=$2
shift 2
cli="$build/bin/statorium-cli"
window="$build/bench/statorium_desktop_start"
config="$(mktemp -d "${TMPDIR:-/tmp}/statorium-start.XXXXXX")"
trap 'rm -rf "$config"' EXIT

now() { date +%s.%N; }
best() { sort -g | head -1; }

echo "load: $(uptime | sed 's/.*load average: //')"
printf '%-40s %10s %10s %7s\n' file "cli s" "window s" ratio
for file in "$@"; do
  : >"$config/cli" && : >"$config/window"
  for ((i = 0; i < runs; ++i)); do
    t0=$(now)
    "$cli" describe "$file" >/dev/null
    t1=$(now)
    echo "$t1 - $t0" | bc -l >>"$config/cli"
    t0=$(now)
    painted=$(XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen "$window" "$file")
    echo "$painted - $t0" | bc -l >>"$config/window"
  done
  c=$(best <"$config/cli")
  w=$(best <"$config/window")
  printf '%-40s %10.3f %10.3f %7.2f\n' "$(basename "$file")" "$c" "$w" "$(echo "$w / $c" | bc -l)"
done
echo "load: $(uptime | sed 's/.*load average: //')"
