#!/usr/bin/env bash
# Compares the output of two zeq binaries character for character: `zeq a` and `zeq A`
# at many instants (the clock stopped at each with faketime -f) from three stations
# (the equator, 52 N, 78 N) on one element file, then two days of `zeq p` with plot
# files (the report and every plot file). Prints the number of runs compared and the
# differing ones; exits 1 when any run differs.
#
#   bench/compare_outputs.sh OLD_ZEQ NEW_ZEQ ELEMENTS [INSTANTS]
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

# Two days of `zeq p` at a 30 s step with plot files, for three satellites at a few
# instants: the report and every plot file compared byte for byte.
plots=0 plotsDiffering=0
for s in "${stations[@]}"; do
  read -r name _ <<<"$s"
  sed -i '4s/.*/1/' "$root/$name/zeq/zeq.ini"
  for satellite in ISS "PHASE 3B" "ES'HAIL"; do
    for ((i = 0; i < 3; i++)); do
      at=$(date -u -d "@$((start + i * 86400 * 3 + 3600 * 7))" '+%Y-%m-%d %H:%M:%S')
      day=$(date -u -d "$at" '+%m %d %Y')
      for which in old new; do
        rm -rf "$root/$name/$which" && mkdir "$root/$name/$which"
        printf '%s\n2\n-30\npass.txt\n' "$day" >"$root/$name/answers"
        (cd "$root/$name/$which" && TZ=UTC faketime -f "$at" "${!which}" p "$satellite" <"$root/$name/answers" \
          >console.txt 2>&1; echo "status $?" >>console.txt)
      done
      plots=$((plots + 1))
      if ! diff -r "$root/$name/old" "$root/$name/new" >/dev/null; then
        plotsDiffering=$((plotsDiffering + 1))
        echo "differs: $name zeq p $satellite at $at"
        diff -r "$root/$name/old" "$root/$name/new" | head -6 || true
      fi
    done
  done
  sed -i '4s/.*/0/' "$root/$name/zeq/zeq.ini"
done
echo "$plots prediction runs with plot files compared, $plotsDiffering differ"
[ "$differing" -eq 0 ] && [ "$plotsDiffering" -eq 0 ]
