#!/usr/bin/env bash
# The fuzzing phase of ./test: every fuzz target for 20 seconds on the
# sanitizer build (./fuzz 20). Prints its summary line; on a failure, the
# whole output of ./fuzz. Exits non-zero on a crash or a failed build.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build-fuzz
LOG=build-fuzz/test-fuzz.log
if ./fuzz 20 >"$LOG" 2>&1; then
	echo "  $(tail -n 1 "$LOG")"
else
	cat "$LOG" >&2
	exit 1
fi
