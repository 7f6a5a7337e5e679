#!/usr/bin/env bash
# Compares the AOS/LOS tables of two zeq binaries character for character: `zeq a` and
# `zeq A` at many instants (the clock stopped at each with faketime -f) from three stations (the
# equator, 52 N, 78 N) on one element file. Prints the number of runs compared and the
# differing runs; exits 1 when any run differs.
#
#   bench/compare_aos_tables.sh OLD_ZEQ NEW_ZEQ ELEMENTS [INSTANTS]
set -euo pipefail
old=$(realpath "$1") new=$(realpath "$2") elements=$(realpath "$3") instants=${4:-200}
command -v faketime >/dev/null || { echo "faketime is needed" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

stations=("EQUATOR 0.0 30.0" "N52 52.0 5.0" "N78 78.0 15.6")
for s in "${stations[@]}"; do
  read -r name lat lon <<<"$s"
  mkdir -p "$root/$name/zeq" "$root/$name/work"
  cp "$here/sample/zeq/zeq.ini" "$root/$name/zeq/"
  cp "$elements" "$root/$name/zeq/nasa.dat"
  printf '%s\n%s\n%s\n10.0\n0 0\n' "$name" "$lat" "$lon" >"$root/$name/zeq/myqth.dat"
done

runs=0 differing=0
start=$(date -u -d '2026-11-20 00:00:00' +%s)
for ((i = 0; i < instants; i++)); do
  # 7 h 13 min 17 s apart: every time of day and weekday comes round.
  at=$(date -u -d "@$((start + i * 26000 - i % 7 * 1000 + i * 17))" '+%Y-%m-%d %H:%M:%S')
  for s in "${stations[@]}"; do
    read -r name _ <<<"$s"
    for option in a A; do
      a=$(cd "$root/$name/work" && TZ=UTC faketime -f "$at" "$old" "$option" 2>&1 </dev/null; echo "status $?")
      b=$(cd "$root/$name/work" && TZ=UTC faketime -f "$at" "$new" "$option" 2>&1 </dev/null; echo "status $?")
      runs=$((runs + 1))
      if [ "$a" != "$b" ]; then
        differing=$((differing + 1))
        echo "differs: $name zeq $option at $at"
        diff <(echo "$a") <(echo "$b") | head -6 || true
      fi
    done
  done
done
echo "$runs runs compared ($instants instants, ${#stations[@]} stations, options a and A), $differing differ"
[ "$differing" -eq 0 ]
