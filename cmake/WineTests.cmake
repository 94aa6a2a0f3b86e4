# Runs the Windows test programs of a cross build under Wine, headless, in
# a prefix of the build's own (made on first use). Writes two scripts into
# the build folder:
#   wine-run PROGRAM ARGS...   a Windows program under that prefix; it is
#                              the emulator through which CTest runs tests
#   vellimor-wine ARGS...      Vellimor.exe, for VELLIMOR_BIN of the
#                              Linux end-to-end tests
#   vellimor-restore-wine ARGS...  vellimor-restore.exe, beside it
#   vellimor-report-wine ARGS...   vellimor-report.exe, beside it
find_program(VELLIMOR_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(VELLIMOR_WINE NAMES wine64 wine)
find_program(VELLIMOR_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(VELLIMOR_WINESERVER NAMES wineserver64 wineserver)
if(NOT VELLIMOR_WINE OR NOT VELLIMOR_WINESERVER)
  message(STATUS "Wine not found: the Windows tests are built but cannot run here")
  return()
endif()

set(VELLIMOR_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(VELLIMOR_SCRIPT_DIR ${CMAKE_BINARY_DIR}/CMakeFiles/wine-scripts)

# The prefix is made once, under a lock, so that tests started together
# do not race to create it. mscoree and mshtml stay off: no prompts for
# Mono or Gecko.
file(WRITE ${VELLIMOR_SCRIPT_DIR}/wine-run "#!/bin/sh
# Runs a Windows program under Wine in this build's own prefix.
WINEPREFIX='${VELLIMOR_WINE_PREFIX}'
WINEDEBUG=-all
WINEDLLOVERRIDES='mscoree,mshtml='
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
if [ ! -f \"$WINEPREFIX/system.reg\" ]; then
	(
		flock 9
		if [ ! -f \"$WINEPREFIX/system.reg\" ]; then
			'${VELLIMOR_WINE}' wineboot --init >/dev/null 2>&1
			'${VELLIMOR_WINESERVER}' -w 2>/dev/null || true
		fi
	) 9>\"$WINEPREFIX.lock\"
fi
# Now and then Wine ends at once with status 1 before the program has
# started (about one start in a few thousand, more on a busy machine).
# The programs run here never end with status 1 without a word, so status
# 1 with no output at all is taken for such a start and the program is
# started again after a moment, at most three times; each retry is noted
# in $WINEPREFIX.retries.
# Wine runs as a child, so the signals the tests send are passed on to it.
dir=$(mktemp -d) || exit 1
trap 'rm -rf \"$dir\"' EXIT
tries=0
while :; do
	'${VELLIMOR_WINE}' \"$@\" <&0 >\"$dir/out\" 2>\"$dir/err\" &
	pid=$!
	for signal in INT QUIT HUP TERM; do
		trap \"kill -$signal $pid 2>/dev/null\" $signal
	done
	wait $pid
	status=$?
	# A signal ends the wait early; the child is waited for again.
	while kill -0 $pid 2>/dev/null; do
		wait $pid
		status=$?
	done
	trap - INT QUIT HUP TERM
	if [ $status -eq 1 ] && [ ! -s \"$dir/out\" ] && [ ! -s \"$dir/err\" ] && [ $tries -lt 3 ]; then
		tries=$((tries + 1))
		sleep 0.1
		echo \"$*\" >>\"$WINEPREFIX.retries\"
		continue
	fi
	cat \"$dir/out\"
	cat \"$dir/err\" >&2
	exit $status
done
")
file(WRITE ${VELLIMOR_SCRIPT_DIR}/vellimor-wine "#!/bin/sh
# Vellimor.exe under Wine.
exec '${CMAKE_BINARY_DIR}/wine-run' '${CMAKE_BINARY_DIR}/Vellimor.exe' \"$@\"
")
file(WRITE ${VELLIMOR_SCRIPT_DIR}/vellimor-restore-wine "#!/bin/sh
# vellimor-restore.exe under Wine.
exec '${CMAKE_BINARY_DIR}/wine-run' '${CMAKE_BINARY_DIR}/vellimor-restore.exe' \"$@\"
")
file(WRITE ${VELLIMOR_SCRIPT_DIR}/vellimor-report-wine "#!/bin/sh
# vellimor-report.exe under Wine.
exec '${CMAKE_BINARY_DIR}/wine-run' '${CMAKE_BINARY_DIR}/vellimor-report.exe' \"$@\"
")
file(COPY ${VELLIMOR_SCRIPT_DIR}/wine-run ${VELLIMOR_SCRIPT_DIR}/vellimor-wine ${VELLIMOR_SCRIPT_DIR}/vellimor-restore-wine ${VELLIMOR_SCRIPT_DIR}/vellimor-report-wine DESTINATION ${CMAKE_BINARY_DIR}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
