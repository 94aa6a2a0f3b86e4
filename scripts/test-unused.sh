#!/usr/bin/env bash
# The functions of the project that no program uses: builds the programs
# (every executable of the build without tests) in build-gc/ with each
# function in a section of its own and without optimisation (so that
# nothing used disappears into its callers), links all of them into one
# image with every object of their libraries and each program's main as
# a root, and has the linker drop and list the functions that nothing
# reaches (--gc-sections --print-gc-sections). Fails when a function of
# the project is listed that scripts/unused-functions.txt does not allow;
# says which allowed ones it no longer lists.
#
#   scripts/test-unused.sh          (./test unused, after the plain phase)
#   UNUSED_LIST=1 scripts/test-unused.sh   prints the whole listing
#
# Not seen: functions defined in headers (inline, templates) that nothing
# instantiates or calls, since the compiler never emits them, and virtual
# functions, which their class's table keeps.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/test-lib.sh
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
FOLDER=build-gc
ALLOWED=scripts/unused-functions.txt

configure_and_build() {
	# Makefiles: the link lines are read from their link.txt files.
	cmake -S . -B "$FOLDER" -G "Unix Makefiles" -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
		-DCMAKE_CXX_FLAGS=-ffunction-sections -DVELLIMOR_TESTS=OFF -DVELLIMOR_SANITIZE=OFF \
		-DVELLIMOR_WERROR="${VELLIMOR_WERROR:-ON}" && cmake --build "$FOLDER" -j"$JOBS"
}

# The programs: the executables of the build (their link lines name an
# output with -o; the libraries' are archiver lines).
programs() {
	local link
	for link in "$FOLDER"/CMakeFiles/*.dir/link.txt; do
		grep -q -- ' -o ' "$link" && basename "$(dirname "$link")" .dir
	done
}

# link_all OUTPUT: every program's objects and all objects of its
# libraries in one image, whose roots are the programs' entry points (the
# second and further main renamed). Prints the linker's listing.
link_all() {
	local output=$1 program object copy archive count=0
	local -A seen=()
	local objects=() archives=() roots=()
	for program in $(programs); do
		while IFS= read -r object; do
			# An object built for several programs (the global new) counts once.
			[ -n "${seen[$object]:-}" ] && continue
			seen[$object]=1
			object=$FOLDER/CMakeFiles/$program.dir/$object
			if nm --defined-only "$object" | grep -qx '[0-9a-f]* T main'; then
				count=$((count + 1))
				if [ $count -gt 1 ]; then
					copy=$FOLDER/unused/main_$count.o
					objcopy --redefine-sym main=main_$count "$object" "$copy" || return 1
					object=$copy
					roots+=("-Wl,--undefined=main_$count")
				fi
			fi
			objects+=("$object")
		done < <(cd "$FOLDER/CMakeFiles/$program.dir" && find . -name '*.o' | sort)
		for archive in $(grep -o '[^" ]*\.a' "$FOLDER/CMakeFiles/$program.dir/link.txt"); do
			[ -n "${seen[$archive]:-}" ] && continue
			seen[$archive]=1
			archives+=("$FOLDER/$archive")
		done
	done
	g++ -o "$output" "${objects[@]}" -Wl,--whole-archive "${archives[@]}" -Wl,--no-whole-archive \
		"${roots[@]}" -Wl,--gc-sections -Wl,--print-gc-sections 2>&1
}

# unused LISTING IMAGE: the project's functions that the listing drops and
# the image does not hold, demangled, one per line; those of the libraries
# (the C++ library, nlohmann/json, stb) are left out. A function of a
# header has a copy in each object that uses it (a section group, "[...]"
# in the listing): it is unused only when no copy is left.
unused() {
	local listing=$1 image=$2 kept=$FOLDER/unused/kept.txt
	nm "$image" | awk '{ print $NF }' | c++filt | LC_ALL=C sort -u >"$kept"
	sed -n "s/^.*removing unused section '\.text\.\([^']*\)' in file '$FOLDER\/[^']*'$/\1/p" "$listing" |
		awk '{ grouped = index($0, "[") > 0; sub(/\[.*/, ""); print grouped "\t" $0 }' | LC_ALL=C sort -u | c++filt |
		awk -F'\t' -v kept="$kept" '
			BEGIN { while ((getline line < kept) > 0) held[line] = 1 }
			!($1 == 1 && ($2 in held)) { print $2 }' |
		grep -Ev '^([A-Za-z_:&* ]+ )?(std|__gnu_cxx|nlohmann)::|^stbi' | LC_ALL=C sort -u
}

# where LISTING NAMES: each function of the file NAMES with the object
# that holds it.
where() {
	sed -n "s/^.*removing unused section '\.text\.\([^'[]*\)[^']*' in file '$FOLDER\/\([^']*\)'$/\1\t\2/p" "$1" | c++filt |
		awk -F'\t' 'NR == FNR { wanted[$0] = 1; order[++n] = $0; next }
			($1 in wanted) && !($1 in at) { at[$1] = $2 }
			END { for (i = 1; i <= n; i++) print order[i] "   (" at[order[i]] ")" }' "$2" -
}

check() {
	quietly "build of the programs with a section per function ($FOLDER/)" configure_and_build || return 1
	mkdir -p "$FOLDER/unused"
	local listing=$FOLDER/unused/listing.txt found=$FOLDER/unused/functions.txt
	link_all "$FOLDER/unused/all-programs" >"$listing" || { cat "$listing"; echo "  the link of all programs FAILED"; return 1; }
	unused "$listing" "$FOLDER/unused/all-programs" >"$found"
	[ -n "${UNUSED_LIST:-}" ] && sed 's/^/  unused: /' "$found"

	local allowed new stale
	allowed=$(grep -v '^#' "$ALLOWED" | grep . | LC_ALL=C sort -u)
	new=$(LC_ALL=C comm -23 "$found" <(echo "$allowed") | grep .)
	stale=$(LC_ALL=C comm -13 "$found" <(echo "$allowed") | grep .)
	echo "  $(grep -c . "$found") functions that no program ($(programs | tr '\n' ' ' | sed 's/ $//')) uses"
	if [ -n "$stale" ]; then
		echo "  allowed by $ALLOWED but no longer listed, used or gone (they may leave it):"
		sed 's/^/    /' <<<"$stale"
	fi
	if [ -n "$new" ]; then
		echo "  not allowed by $ALLOWED (remove them, or allow one that the framework defines as its API, with the reason):"
		echo "$new" >"$FOLDER/unused/new.txt"
		where "$listing" "$FOLDER/unused/new.txt" | sed 's/^/    /'
		return 1
	fi
	echo "  all of them allowed by $ALLOWED"
}

check
