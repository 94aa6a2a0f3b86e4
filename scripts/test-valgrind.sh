#!/usr/bin/env bash
# The valgrind phase of ./test: the end-to-end suite of the plain build
# (build/, or the folder given) once more, with every run of the programs
# (vellimor, vellimor-restore and vellimor-report) under valgrind memcheck. Any error memcheck reports (invalid reads and writes,
# uses of uninitialised values, bad frees, memory lost for good) fails the
# run of the tool (--error-exitcode) and the phase. The suite runs in
# shards side by side. Prints one summary line; on a failure, the failed
# tests and memcheck's reports.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages fuzz

BUILD=${1:-build}
SUITE=$PWD/$BUILD/tests/EndToEndTests
OUT=$PWD/$BUILD/valgrind
SHARDS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$SHARDS" -gt 8 ] && SHARDS=8
if [ ! -x "$BUILD/vellimor" ] || [ ! -x "$BUILD/vellimor-restore" ] || [ ! -x "$BUILD/vellimor-report" ] || [ ! -x "$SUITE" ]; then
	echo "valgrind: build $BUILD first (./test does)" >&2
	exit 1
fi
rm -rf "$OUT"
mkdir -p "$OUT/memcheck"
# Some tests run the tool as another user.
chmod 1777 "$OUT/memcheck"

# The tests run the programs through VELLIMOR_BIN, VELLIMOR_RESTORE_BIN and
# VELLIMOR_REPORT_BIN; these run them under memcheck. VELLIMOR_CHECKER tells the few tests that
# cannot hold under a checker (it opens files of its own first) to skip.
for PROGRAM in vellimor vellimor-restore vellimor-report; do
	cat >"$OUT/$PROGRAM" <<WRAPPER
#!/bin/sh
exec valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect \\
	--errors-for-leak-kinds=definite,indirect --log-file="$OUT/memcheck/%p.log" "$PWD/$BUILD/$PROGRAM" "\$@"
WRAPPER
	chmod +x "$OUT/$PROGRAM"
done

PIDS=()
for ((i = 0; i < SHARDS; i++)); do
	(cd "$BUILD/tests" && VELLIMOR_CHECKER=memcheck VELLIMOR_BIN="$OUT/vellimor" VELLIMOR_RESTORE_BIN="$OUT/vellimor-restore" VELLIMOR_REPORT_BIN="$OUT/vellimor-report" GTEST_TOTAL_SHARDS=$SHARDS GTEST_SHARD_INDEX=$i \
		"$SUITE" >"$OUT/shard-$i.txt" 2>&1) &
	PIDS+=($!)
done
FAILED=0
for ((i = 0; i < SHARDS; i++)); do
	wait "${PIDS[$i]}" || FAILED=1
done

RUNS=$(find "$OUT/memcheck" -name '*.log' | wc -l)
REPORTS=$(find "$OUT/memcheck" -name '*.log' -size +0 | wc -l)
if [ "$FAILED" -ne 0 ] || [ "$REPORTS" -ne 0 ]; then
	grep -h -E '^\[  FAILED  \]|Failure' "$OUT"/shard-*.txt >&2 || true
	find "$OUT/memcheck" -name '*.log' -size +0 -exec cat {} + >&2
	echo "valgrind: the end-to-end tests failed under memcheck ($REPORTS runs with reports; details in $OUT)" >&2
	exit 1
fi
TESTS=$(cat "$OUT"/shard-*.txt | grep -c '^\[       OK \]' || true)
echo "  valgrind: $TESTS end-to-end tests, $RUNS runs of the programs under memcheck, 0 errors"
