#!/usr/bin/env bash
# Compares the output of two zeq binaries character for character: `zeq a` and `zeq A`
# at many instants (the clock stopped at each with faketime -f) from three stations
# (the equator, 52 N, 78 N) on one element file, then `zeq p` with plot files (the
# report and every plot file) over several spans and steps. Prints the number of runs compared and the
# differing ones; exits 1 when any run differs.
#
#   bench/compare_outputs.sh OLD_ZEQ NEW_ZEQ ELEMENTS [INSTANTS]
# INSTANTS 0 leaves `a` and `A` out.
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

# `zeq p` with plot files for four satellites (low, high elliptic, geostationary) at a
# few instants, over 2 to 30 days at steps of 10 s to 2 min (rows of hhmm and of hhmmss):
# the whole working directory (console output, report, every plot file and plotrun.dat)
# compared byte for byte. The runs of a satellite go to the same directory one after
# another, so later runs replace and remove the plot files of earlier ones.
# AO-10's elements once more under a name that has the signal-to-noise estimate (its
# two columns end the azel lines).
plots=0 plotsDiffering=0 files=0 bytes=0
for s in "${stations[@]}"; do
  read -r name _ <<<"$s"
  sed -i '4s/.*/1/' "$root/$name/zeq/zeq.ini"
  grep -A2 '^PHASE 3B' "$elements" | sed '1s/.*/OSCAR 10/' >>"$root/$name/zeq/nasa.dat"
  for satellite in ISS "PHASE 3B" "ES'HAIL" "OSCAR 10"; do
    rm -rf "$root/$name/old" "$root/$name/new" && mkdir "$root/$name/old" "$root/$name/new"
    spans=("2 -30" "30 -30" "3 -10" "5 2")
    [ "$satellite" = "ES'HAIL" ] && spans=("2 -30" "1 -10" "3 2")
    [ "$satellite" = "OSCAR 10" ] && spans=("2 -30" "10 1")
    for ((i = 0; i < 3; i++)); do
      at=$(date -u -d "@$((start + i * 86400 * 3 + 3600 * 7))" '+%Y-%m-%d %H:%M:%S')
      day=$(date -u -d "$at" '+%m %d %Y')
      for span in "${spans[@]}"; do
        read -r days step <<<"$span"
        printf '%s\n%s\n%s\npass.txt\ny\n' "$day" "$days" "$step" >"$root/$name/answers"
        for which in old new; do
          (cd "$root/$name/$which" && TZ=UTC faketime -f "$at" "${!which}" p "$satellite" <"$root/$name/answers" \
            >console.txt 2>&1; echo "status $?" >>console.txt)
        done
        plots=$((plots + 1))
        files=$((files + $(find "$root/$name/new" -type f | wc -l)))
        bytes=$((bytes + $(du -sb "$root/$name/new" | cut -f1)))
        if ! diff -r "$root/$name/old" "$root/$name/new" >/dev/null; then
          plotsDiffering=$((plotsDiffering + 1))
          echo "differs: $name zeq p $satellite at $at, $days days at step $step"
          diff -r "$root/$name/old" "$root/$name/new" | head -6 || true
        fi
      done
    done
  done
  sed -i '4s/.*/0/' "$root/$name/zeq/zeq.ini"
done
echo "$plots prediction runs with plot files compared ($files files, $((bytes / 1000000)) MB), $plotsDiffering differ"
[ "$differing" -eq 0 ] && [ "$plotsDiffering" -eq 0 ]
