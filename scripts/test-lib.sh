# Sourced by ./test and the scripts it calls: keeps their output short when
# all is well and complete when something fails.
#
#   phase NAME COMMAND...   runs COMMAND as one phase of ./test: a heading,
#                           whatever COMMAND prints, and a closing line with
#                           the phase's time and outcome. A failed phase is
#                           remembered (phases_failed) and the next one runs.
#   quietly WHAT COMMAND... runs COMMAND with its output kept aside; prints
#                           "WHAT: N s" when it succeeds, and the whole output
#                           when it fails (then returns its status).
#   run_ctest FOLDER [ARGS] runs CTest in FOLDER: a line per test suite, a line
#                           per reason tests were skipped for, and the full
#                           output of every failing test.
# A script that adds a phase prints its own short lines (one per suite or
# step) and uses quietly for anything verbose.

PHASES_FAILED=()

phase() {
	local name=$1 start=$SECONDS status=0
	shift
	echo "== $name"
	"$@" || status=$?
	if [ $status -eq 0 ]; then
		echo "== $name: passed ($((SECONDS - start)) s)"
	else
		echo "== $name: FAILED ($((SECONDS - start)) s)"
		PHASES_FAILED+=("$name")
	fi
	return 0
}

phases_failed() {
	[ ${#PHASES_FAILED[@]} -gt 0 ]
}

quietly() {
	local what=$1 start=$SECONDS status=0 log
	shift
	log=$(mktemp)
	"$@" >"$log" 2>&1 || status=$?
	if [ $status -eq 0 ]; then
		echo "  $what: $((SECONDS - start)) s"
	else
		cat "$log"
		echo "  $what FAILED (exit code $status)"
	fi
	rm -f "$log"
	return $status
}

# The tests of CTest's JUnit report that did not run and the first line of
# their skip message, grouped by that line: "REASON<TAB>NAME NAME...".
junit_skips() {
	awk '
		/<testcase / { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
			notrun = ($0 ~ /status="notrun"/); next_is_reason = 0 }
		notrun && next_is_reason { reason = $0; next_is_reason = 0
			if (!(reason in names)) order[++n] = reason
			names[reason] = names[reason] " " name; notrun = 0; next }
		notrun && /: Skipped$/ { next_is_reason = 1 }
		END { for (i = 1; i <= n; i++) print order[i] "\t" substr(names[order[i]], 2) }
	' "$1" | sed 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/'"'"'/g; s/&amp;/\&/g'
}

# The output of every failed test in CTest's JUnit report.
junit_failures() {
	awk '
		/<testcase / { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
			failed = ($0 ~ /status="fail"/); printing = 0 }
		failed && /<system-out>/ { printing = 1; print "---- " name; sub(/.*<system-out>/, "") }
		printing && /<\/system-out>/ { sub(/<\/system-out>.*/, ""); print; printing = 0; next }
		printing { print }
	' "$1" | sed 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/'"'"'/g; s/&amp;/\&/g'
}

run_ctest() {
	local folder=$1 jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)} status=0 log junit
	shift
	log=$(mktemp)
	junit=$(mktemp)
	(cd "$folder" && ctest -j"$jobs" --output-junit "$junit" "$@") >"$log" 2>&1 || status=$?
	# "Label     =   1.83 sec*proc (200 tests)": one label per suite.
	sed -n '/^Label Time Summary:/,/^$/p' "$log" | awk -F'[=()]' 'NR > 1 && NF >= 3 {
		gsub(/ /, "", $1); split($3, n, " "); sub(/ *sec\*proc */, "", $2); gsub(/ /, "", $2)
		print "  " $1 ": " n[1] " tests, " $2 " s" }'
	junit_skips "$junit" | while IFS=$'\t' read -r reason names; do
		echo "  skipped $(wc -w <<<"$names") test(s), $reason: $names"
	done
	if [ $status -ne 0 ]; then
		if [ -s "$junit" ]; then
			junit_failures "$junit"
		fi
		# The summary (or, when CTest itself failed, everything it said).
		sed -n '/tests passed, /,$p' "$log" | grep -v '^Label\|sec\*proc' | grep . || cat "$log"
	else
		awk '/tests passed, / { print "  all " $NF " tests passed" }' "$log"
	fi
	rm -f "$log" "$junit"
	return $status
}
