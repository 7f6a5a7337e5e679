#!/usr/bin/env bash
# The manual passes groff's warnings (all of them, as errors would be) without a word.
set -euo pipefail
if ! command -v groff >/dev/null; then
  # CI installs groff: there a missing one is a failure, not a skip.
  [ -n "${CI:-}" ] && { echo "FAIL: groff is not installed" >&2; exit 1; }
  echo "groff is not installed: skipped"
  exit 77
fi
out=$(groff -ww -man -z "$1" 2>&1)
if [ -n "$out" ]; then
  echo "FAIL: groff -ww -man -z $1 reports:" >&2
  echo "$out" >&2
  exit 1
fi
echo "man page: ok"
