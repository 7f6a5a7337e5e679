#!/usr/bin/env bash
# cmake --install into a temporary prefix: every installed file is where the manual
# says, and the installed zeq and zeq-pictures work on a copy of the installed sample.
set -euo pipefail
cmake=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }
p=$tmp/prefix
for f in bin/zeq bin/zeq-pictures; do [ -x "$p/$f" ] || fail "$f is not an installed program"; done
for f in share/zeq/pass.gp share/zeq/coast.dat share/man/man1/zeq.1 share/zeq/sample/zeq/zeq.ini \
         share/zeq/sample/zeq/myqth.dat share/zeq/sample/zeq/nasa.dat share/zeq/sample/zeq/mode.dat \
         share/zeq/sample/zeq/qth.dat share/zeq/sample/work/README.md; do
  [ -f "$p/$f" ] || fail "$f is not installed"
done

# A first run with no data set says where the installed sample is.
mkdir -p "$tmp/fresh/work"
status=0
(cd "$tmp/fresh/work" && "$p/bin/zeq" a </dev/null >"$tmp/fresh.txt") || status=$?
[ "$status" = 255 ] || fail "zeq a without a data set: status $status"
grep -qF "cp -r $(realpath "$p")/share/zeq/sample DIR" "$tmp/fresh.txt" || fail "no hint at the sample: $(cat "$tmp/fresh.txt")"

# The installed program on a copy of the installed sample, from another directory.
cp -r "$p/share/zeq/sample" "$tmp/run"
sed -i '4s/^0/1/' "$tmp/run/zeq/zeq.ini"
cd "$tmp/run/work"
"$p/bin/zeq" d </dev/null >"$tmp/dump.txt" || fail "zeq d: status $?"
grep -q 'ISS' "$tmp/dump.txt" || fail "zeq d does not list ISS: $(cat "$tmp/dump.txt")"
printf '\n1\n-30\npass.txt\n' | "$p/bin/zeq" p ISS >"$tmp/p.txt" || fail "zeq p ISS: status $?"
grep -q 'Prediction Date' pass.txt || fail "pass.txt holds no block"
[ -f azel0.dat ] && [ -f plotrun.dat ] || fail "no plot files"

# The installed picture script finds its gnuplot script in share/zeq.
if command -v gnuplot >/dev/null; then
  "$p/bin/zeq-pictures" 0 >"$tmp/pictures.txt" 2>&1 || fail "zeq-pictures 0: $(cat "$tmp/pictures.txt")"
  [ -s pass0-sky.png ] && [ -s pass0-map.png ] || fail "zeq-pictures wrote no pictures"
elif [ -n "${CI:-}" ]; then
  fail "gnuplot is not installed"
fi
echo "installed tree and programs: ok"
