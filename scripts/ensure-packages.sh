# Sourced by ./test, ./run and tests/windows/run: installs the Debian
# packages the build needs when they are missing (as root), or says which
# ones are missing. `ensure_packages` checks what the Linux build and tests
# need; `ensure_packages windows` adds the cross compiler and Wine.
ensure_packages() {
	local missing=()
	command -v cmake >/dev/null 2>&1 || missing+=(cmake)
	command -v g++ >/dev/null 2>&1 || missing+=(g++)
	command -v make >/dev/null 2>&1 || missing+=(make)
	[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
	[ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
	if [ "${1:-}" = windows ]; then
		command -v flock >/dev/null 2>&1 || missing+=(util-linux)
		# The cross build compiles GoogleTest from Debian's sources.
		[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(libgtest-dev)
		command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || missing+=(g++-mingw-w64-x86-64-posix)
		[ -x /usr/lib/wine/wine64 ] || command -v wine64 >/dev/null 2>&1 || missing+=(wine64)
	fi
	[ ${#missing[@]} -eq 0 ] && return 0
	# libgtest-dev may be listed twice.
	mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
	if [ "$(id -u)" -ne 0 ]; then
		echo "missing packages: ${missing[*]}; run as root or install them with apt-get" >&2
		exit 1
	fi
	echo "  installing ${missing[*]}"
	apt-get update -qq
	DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
