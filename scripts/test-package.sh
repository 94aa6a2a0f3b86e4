#!/usr/bin/env bash
# The package phase of ./test: builds the packages with ./package and tries
# each one as a user would, against the plain build in build/ (or the
# folder given) on the demo cache:
#   - cmake --install of the build into a temporary prefix: exactly the
#     files of an installation, and the programs from there sort and
#     restore as the build's own do (log, console, report, trees);
#   - the Debian package, unpacked with dpkg-deb -x (never installed): its
#     files and control fields, lintian without errors and without the
#     tags of a weak build, its programs as above;
#   - the README of every package is the users' one, without build steps;
#   - its manual pages render without warnings and name every option of
#     the programs' --help texts; its bash completion offers them, and
#     folders where the programs take folders;
#   - the Windows zip: its files, the texts in CR LF, no DLL of the
#     compiler imported, and both programs under Wine give the results of
#     the Linux programs, as tests/windows/run compares them.
# One line per step, the details when one fails. Exits non-zero on any
# failure.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
source scripts/ensure-packages.sh
source scripts/test-lib.sh
source scripts/windows-forms.sh

BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
DEMO_CACHE=$BUILD/tests/vellimor-demo-cache
if [ ! -x "$BUILD/vellimor" ] || [ ! -x "$BUILD/vellimor-restore" ] || [ ! -x "$BUILD/vellimor-report" ] || [ ! -x "$DEMO_CACHE" ]; then
	echo "package: build ${BUILD#"$ROOT"/} first (./test does)" >&2
	exit 1
fi
ensure_packages package windows
quietly "packages (./package)" ./package || exit 1

VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-package/CMakeCache.txt)
ARCH=$(dpkg --print-architecture)
DEB=dist/vellimor_${VERSION}_${ARCH}.deb
ZIP=dist/vellimor-${VERSION}-windows.zip
LINUX_PLATFORM="Linux $(uname -m)"
WINDOWS_PLATFORM="Windows x86_64"
# What every installation holds, below its prefix.
INSTALLED="bin/vellimor
bin/vellimor-report
bin/vellimor-restore
share/bash-completion/completions/vellimor
share/bash-completion/completions/vellimor-report
share/bash-completion/completions/vellimor-restore
share/doc/vellimor/LICENSE
share/doc/vellimor/README.md
share/doc/vellimor/changelog.gz
share/doc/vellimor/copyright
share/man/man1/vellimor-report.1.gz
share/man/man1/vellimor-restore.1.gz
share/man/man1/vellimor.1.gz"
ZIPPED="LICENSE.txt
README.txt
Vellimor.exe
vellimor-report.exe
vellimor-restore.exe"

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINE" ] || WINE=$(command -v wine64)
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
export WINEPREFIX=$ROOT/build-package-win/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

WORK=$(mktemp -d)
# The Wine server of this prefix is ours; it goes when the script ends.
trap '"$WINESERVER" -k >/dev/null 2>&1 || true; rm -rf "$WORK"' EXIT
FAILED=()

# check WHAT FUNCTION ARGS...: one step. FUNCTION prints a short summary
# when it passes, and what is wrong when it fails.
check() {
	local what=$1 out status=0
	shift
	out=$("$@" 2>&1) || status=$?
	if [ $status -eq 0 ]; then
		echo "  $what: $out"
	else
		printf '%s\n' "$out"
		echo "  $what FAILED"
		FAILED+=("$what")
	fi
}

# list_equal WHAT EXPECTED ACTUAL: the two lists of lines, sorted, match.
list_equal() {
	diff -u --label "expected $1" --label "$1" <(LC_ALL=C sort <<<"$2") <(LC_ALL=C sort <<<"$3")
}

# run_sort DIR PROGRAM [windows]: PROGRAM sorts a fresh demo cache in
# DIR/run; keeps the console output, the log without its clock lines, the
# scan's own log lines and the sorted tree. With "windows", the output and
# the log of a Windows program are put into the Linux form first
# (scripts/windows-forms.sh).
run_sort() {
	local dir=$1 program=$2 form=${3:-} code=0
	mkdir -p "$dir/run"
	"$DEMO_CACHE" "$dir/run/Cache" >/dev/null
	(cd "$dir/run" && "$program" Cache) >"$dir/out" 2>&1 </dev/null || code=$?
	echo "exit code $code" >>"$dir/out"
	if [ "$form" = windows ]; then
		posix_cache_paths <"$dir/out" >"$dir/out.posix" && mv "$dir/out.posix" "$dir/out"
		posix_log "$dir/run/Vellimor.log" >"$dir/run/Vellimor.posix.log" && mv "$dir/run/Vellimor.posix.log" "$dir/run/Vellimor.log"
	fi
	same_log_folder <"$dir/out" >"$dir/out.same" && mv "$dir/out.same" "$dir/out"
	same_log_folder <"$dir/run/Vellimor.log" >"$dir/run/Vellimor.same.log" && mv "$dir/run/Vellimor.same.log" "$dir/run/Vellimor.log"
	grep -v -e '^Log: Log file open, ' -e '^Uninitialized: Log file closed, ' -e '^Init: CPU Speed=' \
		"$dir/run/Vellimor.log" >"$dir/log" 2>&1
	# The machine's start-up lines differ between systems; the scan's do not.
	sed -n '/^Init: Vellimor tool/,/^Exit: Preparing to exit\./p' "$dir/run/Vellimor.log" >"$dir/scan" 2>&1
	(cd "$dir/run/Cache" && find . -type f -exec md5sum {} + | LC_ALL=C sort -k2) >"$dir/tree"
}

# run_restore DIR PROGRAM [windows]: PROGRAM restores a fresh demo cache
# into an empty game folder in DIR/run, with a report; keeps the console
# output (no progress: it goes to no file), the report and both trees.
# With "windows", the destinations of a Windows program are put into the
# Linux form first.
run_restore() {
	local dir=$1 program=$2 form=${3:-} code=0 convert=cat
	[ "$form" = windows ] && convert=posix_destinations
	mkdir -p "$dir/run/Game"
	"$DEMO_CACHE" "$dir/run/Cache" >/dev/null
	(cd "$dir/run" && "$program" --json report.json Cache Game) >"$dir/raw" 2>&1 </dev/null || code=$?
	$convert <"$dir/raw" >"$dir/out"
	echo "exit code $code" >>"$dir/out"
	if [ -f "$dir/run/report.json" ]; then
		$convert <"$dir/run/report.json" >"$dir/report.json"
	else
		echo "no report" >"$dir/report.json"
	fi
	(cd "$dir/run/Game" && find . -type f -exec md5sum {} + | LC_ALL=C sort -k2) >"$dir/game"
	(cd "$dir/run/Cache" && find . -type f -exec md5sum {} + | LC_ALL=C sort -k2) >"$dir/cache"
}

# run_report DIR PROGRAM: PROGRAM writes the page of a fresh demo cache;
# keeps the console output and the page without the line that names the
# system it was built for.
run_report() {
	local dir=$1 program=$2 code=0
	mkdir -p "$dir/run"
	"$DEMO_CACHE" "$dir/run/Cache" >/dev/null
	(cd "$dir/run" && "$program" Cache) >"$dir/raw" 2>&1 </dev/null || code=$?
	tr -d '\r' <"$dir/raw" >"$dir/out"
	echo "exit code $code" >>"$dir/out"
	grep -v '^<tr><th>Written by</th>' "$dir/run/vellimor-report.html" >"$dir/page" 2>&1
}

# reports_alike NAME REPORT PLATFORM: the report program prints its version
# for PLATFORM and writes the page of build/'s program.
reports_alike() {
	local name=$1 report=$2 platform=$3 version
	version=$("$report" --version 2>&1)
	[ "$version" = "vellimor-report, Vellimor $VERSION ($platform)" ] || { echo "$report --version: $version"; return 1; }
	run_report "$WORK/$name-report" "$report"
	same_results "$WORK/ref-report" "$WORK/$name-report" out page || return 1
	echo "--version \"vellimor-report, Vellimor $VERSION ($platform)\"; the page of build/ ($(wc -c <"$WORK/$name-report/page") bytes)"
}

# same_results REFERENCE DIR FILE...: the kept files of two runs match.
same_results() {
	local reference=$1 dir=$2 file ok=0
	shift 2
	for file in "$@"; do
		diff -u --label "build/ $file" --label "package $file" "$reference/$file" "$dir/$file" || ok=1
	done
	return $ok
}

# sorts_and_restores_alike NAME SORT RESTORE PLATFORM LOG [windows]: the
# programs SORT and RESTORE print their version for PLATFORM and give the
# results of build/'s programs; LOG is the log file kept to compare: the
# whole log ("log") or the scan's lines ("scan"). "windows": they are
# Windows programs, whose results are compared in the Linux form.
sorts_and_restores_alike() {
	local name=$1 sort=$2 restore=$3 platform=$4 log=$5 form=${6:-} version
	version=$("$sort" --version 2>&1)
	[ "$version" = "Vellimor $VERSION ($platform)" ] || { echo "$sort --version: $version"; return 1; }
	version=$("$restore" --version 2>&1)
	[ "$version" = "vellimor-restore, Vellimor $VERSION ($platform)" ] || { echo "$restore --version: $version"; return 1; }
	run_sort "$WORK/$name-sort" "$sort" "$form"
	run_restore "$WORK/$name-restore" "$restore" "$form"
	same_results "$WORK/ref-sort" "$WORK/$name-sort" out "$log" tree &&
		same_results "$WORK/ref-restore" "$WORK/$name-restore" out report.json game cache || return 1
	[ -s "$WORK/$name-sort/scan" ] || { echo "$sort wrote no scan lines"; return 1; }
	echo "--version \"Vellimor $VERSION ($platform)\"; $(grep -c . "$WORK/$name-sort/$log") log lines," \
		"$(grep -c . "$WORK/$name-restore/out") restore lines and both trees as from build/"
}

install_files() {
	local prefix=$WORK/prefix
	cmake --install "$BUILD" --prefix "$prefix" >"$WORK/install.out" 2>&1 || { cat "$WORK/install.out"; return 1; }
	list_equal "installed files" "$INSTALLED" "$(cd "$prefix" && find . ! -type d | sed 's|^\./||')" || return 1
	echo "exactly the $(wc -l <<<"$INSTALLED") files of an installation"
}

deb_contents() {
	local listing files
	[ -f "$DEB" ] || { echo "no $DEB"; ls dist; return 1; }
	listing=$(dpkg-deb -c "$DEB") || return 1
	# Folders and plain files only, owned by root.
	if grep -v '^[d-][rwx-]\{9\} root/root ' <<<"$listing"; then
		echo "entries above are not root's folders or files"
		return 1
	fi
	files=$(grep '^-' <<<"$listing" | awk '{ print $6 }' | sed 's|^\./usr/||')
	list_equal "files of $DEB" "$INSTALLED" "$files" || return 1
	dpkg-deb -x "$DEB" "$WORK/deb" || return 1
	echo "${DEB#dist/}: the $(wc -l <<<"$files") files of an installation in /usr"
}

deb_control() {
	local field value
	for field in Package:vellimor Version:"$VERSION" Architecture:"$ARCH"; do
		value=$(dpkg-deb -f "$DEB" "${field%%:*}")
		[ "$value" = "${field#*:}" ] || { echo "${field%%:*}: \"$value\", not \"${field#*:}\""; return 1; }
	done
	value=$(dpkg-deb -f "$DEB" Section)
	[[ $value == utils || $value == games ]] || { echo "Section: \"$value\""; return 1; }
	value=$(dpkg-deb -f "$DEB" Maintainer)
	[[ $value =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] || { echo "Maintainer: \"$value\""; return 1; }
	# dpkg-shlibdeps names the C and C++ run-times.
	value=$(dpkg-deb -f "$DEB" Depends)
	[[ $value == *"libc6 ("* && $value == *"libstdc++6 ("* ]] || { echo "Depends: \"$value\""; return 1; }
	[ "$(dpkg-deb -f "$DEB" Description | wc -l)" -ge 2 ] || { echo "Description: no long description"; return 1; }
	value=$(dpkg-deb -f "$DEB" Recommends)
	[[ $value == *bash-completion* ]] || { echo "Recommends: \"$value\", not bash-completion"; return 1; }
	value=$(head -n 1 "$WORK/deb/usr/share/doc/vellimor/copyright")
	[ "$value" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
		{ echo "copyright: $value"; return 1; }
	cmp -s <(zcat "$WORK/deb/usr/share/doc/vellimor/changelog.gz" | head -n 1) <(echo "vellimor ($VERSION) unstable; urgency=medium") ||
		{ echo "changelog: $(zcat "$WORK/deb/usr/share/doc/vellimor/changelog.gz" | head -n 1)"; return 1; }
	echo "Package, Version $VERSION, Architecture, Section, Maintainer, Recommends, Depends: $(dpkg-deb -f "$DEB" Depends)"
}

# Tags of a build that is not hardened or stripped as Debian's own are,
# whatever their level.
WEAK_BUILD_TAGS="hardening-no-bindnow hardening-no-pie hardening-no-relro hardening-no-fortify-functions binary-has-unneeded-section unstripped-binary-or-object"

deb_lintian() {
	local out errors warnings tag
	out=$(lintian --info "$DEB" 2>&1 | grep -v 'running with root privileges')
	errors=$(grep -c '^E: ' <<<"$out")
	warnings=$(grep -c '^W: ' <<<"$out")
	if [ "$errors" -ne 0 ]; then
		printf '%s\n' "$out"
		return 1
	fi
	for tag in $WEAK_BUILD_TAGS; do
		if grep -E "^[A-Z]: vellimor[: ].* $tag( |$)" <<<"$out"; then
			echo "lintian finds $tag"
			return 1
		fi
	done
	echo "$errors errors, $warnings warnings, none of: $WEAK_BUILD_TAGS"
}

# What the users' README may not hold: the steps of building and testing
# from the source tree, which mean nothing to someone who installed a
# package.
BUILD_STEPS='\./(run|test|package|bench|fuzz)\b|cmake|apt-get|apt install|build/|DEVELOPING|BENCHMARKS|<!--'

# users_readme FILE...: each FILE (CR LF ends dropped) is the users' README
# made from README.md, and that holds no build step.
users_readme() {
	local expected=$WORK/README.users.md file
	cmake -DFROM="$ROOT/README.md" -DTO="$expected" -P "$ROOT/cmake/UsersReadme.cmake" || return 1
	if grep -nE "$BUILD_STEPS" "$expected"; then
		echo "the users' README holds the build steps above"
		return 1
	fi
	grep -q '^## What it never does' "$expected" || { echo "the users' README has no \"What it never does\""; return 1; }
	for file in "$@"; do
		tr -d '\r' <"$file" | cmp -s - "$expected" || { echo "${file#"$WORK"/} is not the users' README"; return 1; }
	done
	echo "$(wc -l <"$expected") lines, no build step, in $#: ${*#"$WORK"/}"
}

# The options that a --help text names: words that start with "-" or are
# "/?", after a blank or a bracket.
help_options() {
	"$1" --help | grep -oE '(^|[][ (,|])(--?[A-Za-z][A-Za-z0-9-]*|--|/\?)' | sed 's/^[][ (,|]//' | LC_ALL=C sort -u
}

man_pages() {
	local page program text warnings option missing summary=
	for page in vellimor vellimor-restore vellimor-report; do
		program=$WORK/deb/usr/bin/$page
		warnings=$(zcat "$WORK/deb/usr/share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1)
		[ -z "$warnings" ] || { echo "$page(1):"; printf '%s\n' "$warnings"; return 1; }
		text=$(zcat "$WORK/deb/usr/share/man/man1/$page.1.gz" | groff -man -Tascii -P-cbou -rHY=0 -rLL=200n 2>&1)
		grep -q "Vellimor $VERSION" <<<"$(tail -n 1 <<<"$text")" || { echo "$page(1) does not name version $VERSION"; return 1; }
		missing=()
		while IFS= read -r option; do
			grep -qE "(^|[^A-Za-z0-9-])$(sed 's/[?]/[?]/g' <<<"$option")([^A-Za-z0-9-]|$)" <<<"$text" || missing+=("$option")
		done < <(help_options "$program")
		[ ${#missing[@]} -eq 0 ] || { echo "$page(1) lacks the options of $page --help: ${missing[*]}"; return 1; }
		summary+="${summary:+, }$page(1) names its $(help_options "$program" | wc -l) options"
	done
	echo "$summary; no warnings"
}

# completes COMPLETION WORD...: the words bash's completion of COMPLETION
# offers after the command line WORD... (the last word is the one completed).
completes() {
	bash -c 'source "$1"; shift
		function=$(complete -p "$1" | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
		COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "$function"
		printf "%s\n" "${COMPREPLY[@]}"' completes "$@" | LC_ALL=C sort
}

bash_completion() {
	local program completion folder=$WORK/complete offered wanted
	mkdir -p "$folder/Cache" "$folder/My Game"
	touch "$folder/report.json"
	for program in vellimor vellimor-restore vellimor-report; do
		completion=$WORK/deb/usr/share/bash-completion/completions/$program
		offered=$(completes "$completion" "$program" -)
		wanted=$(help_options "$WORK/deb/usr/bin/$program" | grep '^-')
		list_equal "options $program offers" "$wanted" "$offered" || return 1
		offered=$(cd "$folder" && completes "$completion" "$program" "")
		list_equal "folders $program offers" "Cache
My Game" "$offered" || return 1
	done
	offered=$(cd "$folder" && completes "$completion" vellimor-restore --json "")
	list_equal "files after --json" "Cache
My Game
report.json" "$offered" || return 1
	offered=$(cd "$folder" && completes "$completion" vellimor-report -o "")
	list_equal "files after -o" "Cache
My Game
report.json" "$offered" || return 1
	echo "the options of every --help text, folders for the folders, files for --json and -o"
}

zip_contents() {
	[ -f "$ZIP" ] || { echo "no $ZIP"; ls dist; return 1; }
	list_equal "files of $ZIP" "$ZIPPED" "$(unzip -Z1 "$ZIP")" || return 1
	unzip -q "$ZIP" -d "$WORK/zip" || return 1
	local text source
	for text in LICENSE.txt:LICENSE; do
		source=${text#*:}
		text=$WORK/zip/${text%%:*}
		[ "$(grep -c $'\r$' "$text")" -eq "$(wc -l <"$text")" ] || { echo "${text##*/}: not every line ends in CR LF"; return 1; }
		tr -d '\r' <"$text" | cmp -s - "$source" || { echo "${text##*/} is not $source"; return 1; }
	done
	local exe dlls all=
	for exe in Vellimor.exe vellimor-restore.exe vellimor-report.exe; do
		dlls=$(x86_64-w64-mingw32-objdump -p "$WORK/zip/$exe" | sed -n 's/^\s*DLL Name: //p')
		if grep -iE '^lib|stdc\+\+|gcc|pthread|mingw' <<<"$dlls"; then
			echo "$exe imports the DLLs above"
			return 1
		fi
		all+=" $dlls"
	done
	[ "$(grep -c $'\r$' "$WORK/zip/README.txt")" -eq "$(wc -l <"$WORK/zip/README.txt")" ] ||
		{ echo "README.txt: not every line ends in CR LF"; return 1; }
	echo "${ZIP#dist/}: $(wc -l <<<"$ZIPPED") files, the texts in CR LF; imports only$(tr ' ' '\n' <<<"$all" | grep . | LC_ALL=C sort -uf | tr '\n' ' ' | sed 's/ $//; s/^/ /')"
}

# Made on first use (wine-run); once here, so that the runs do not wait.
wine_prefix() {
	build-package-win/wine-run cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
	"$WINESERVER" -k >/dev/null 2>&1 || true
	"$WINESERVER" -p
}

# The zip's programs under Wine, as Linux programs for run_sort and the like.
wine_programs() {
	local exe
	for exe in Vellimor vellimor-restore vellimor-report; do
		printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$ROOT/build-package-win/wine-run" "$WORK/zip/$exe.exe" >"$WORK/$exe-wine"
		chmod +x "$WORK/$exe-wine"
	done
}

run_sort "$WORK/ref-sort" "$BUILD/vellimor"
run_restore "$WORK/ref-restore" "$BUILD/vellimor-restore"
run_report "$WORK/ref-report" "$BUILD/vellimor-report"

check "cmake --install ${BUILD#"$ROOT"/} into a prefix" install_files
check "programs installed from ${BUILD#"$ROOT"/}" sorts_and_restores_alike prefix "$WORK/prefix/bin/vellimor" "$WORK/prefix/bin/vellimor-restore" "$LINUX_PLATFORM" log
check "report program installed from ${BUILD#"$ROOT"/}" reports_alike prefix "$WORK/prefix/bin/vellimor-report" "$LINUX_PLATFORM"
check "Debian package" deb_contents
if [ -d "$WORK/deb" ]; then
	check "Debian package control fields" deb_control
	check "lintian" deb_lintian
	check "programs of the Debian package" sorts_and_restores_alike deb "$WORK/deb/usr/bin/vellimor" "$WORK/deb/usr/bin/vellimor-restore" "$LINUX_PLATFORM" log
	check "report program of the Debian package" reports_alike deb "$WORK/deb/usr/bin/vellimor-report" "$LINUX_PLATFORM"
	check "manual pages" man_pages
	check "bash completion" bash_completion
fi
check "Windows zip" zip_contents
READMES=("$WORK/prefix/share/doc/vellimor/README.md")
[ -d "$WORK/deb" ] && READMES+=("$WORK/deb/usr/share/doc/vellimor/README.md")
[ -d "$WORK/zip" ] && READMES+=("$WORK/zip/README.txt")
check "users' README" users_readme "${READMES[@]}"
if [ -d "$WORK/zip" ]; then
	quietly "Wine prefix" wine_prefix || FAILED+=("Wine prefix")
	wine_programs
	check "programs of the Windows zip under Wine" sorts_and_restores_alike zip "$WORK/Vellimor-wine" "$WORK/vellimor-restore-wine" "$WINDOWS_PLATFORM" scan windows
	check "report program of the Windows zip under Wine" reports_alike zip "$WORK/vellimor-report-wine" "$WINDOWS_PLATFORM"
fi

if [ ${#FAILED[@]} -gt 0 ]; then
	echo "  package tests FAILED: ${FAILED[*]}" >&2
	exit 1
fi
