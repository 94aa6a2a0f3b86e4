# Sourced by ./test, ./run, ./fuzz and the test scripts: installs the Debian
# packages the build needs when they are missing (as root), or says which
# ones are missing. `ensure_packages` checks what the Linux build and tests
# need; `ensure_packages windows` adds the cross compiler and Wine;
# `ensure_packages clang` adds clang with its sanitizer runtimes;
# `ensure_packages fuzz` adds those, libFuzzer's runtime and valgrind;
# `ensure_packages package` adds what ./package and its tests use: the
# Debian package tools, the cross compiler, lintian, groff and unzip.
# Several groups may be named at once.
ensure_packages() {
	local missing=() group
	for group in "$@"; do
		case $group in
		windows | clang | fuzz | package) ;;
		*)
			echo "ensure_packages: no group $group" >&2
			exit 1
			;;
		esac
	done
	command -v cmake >/dev/null 2>&1 || missing+=(cmake)
	command -v g++ >/dev/null 2>&1 || missing+=(g++)
	command -v make >/dev/null 2>&1 || missing+=(make)
	[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
	[ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
	[ -f /usr/include/stb/stb_image_write.h ] || missing+=(libstb-dev)
	# The report's page is opened in a real browser, headless.
	command -v chromium >/dev/null 2>&1 || missing+=(chromium)
	command -v python3 >/dev/null 2>&1 || missing+=(python3)
	if [[ " $* " == *" windows "* ]]; then
		command -v flock >/dev/null 2>&1 || missing+=(util-linux)
		# The cross build compiles GoogleTest from Debian's sources.
		[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(libgtest-dev)
		command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || missing+=(g++-mingw-w64-x86-64-posix)
		[ -x /usr/lib/wine/wine64 ] || command -v wine64 >/dev/null 2>&1 || missing+=(wine64)
	fi
	if [[ " $* " == *" clang "* || " $* " == *" fuzz "* ]]; then
		command -v clang++-14 >/dev/null 2>&1 || missing+=(clang-14)
		compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.asan-$(uname -m).a" >/dev/null || missing+=(libclang-rt-14-dev)
	fi
	if [[ " $* " == *" fuzz "* ]]; then
		command -v flock >/dev/null 2>&1 || missing+=(util-linux)
		compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-$(uname -m).a" >/dev/null || missing+=(libclang-rt-14-dev)
		command -v valgrind >/dev/null 2>&1 || missing+=(valgrind)
	fi
	if [[ " $* " == *" package "* ]]; then
		# CPack's Debian generator asks dpkg-shlibdeps for the Depends line;
		# the package build takes its flags from dpkg-buildflags.
		command -v dpkg-shlibdeps >/dev/null 2>&1 || missing+=(dpkg-dev)
		command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || missing+=(g++-mingw-w64-x86-64-posix)
		[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(libgtest-dev)
		command -v lintian >/dev/null 2>&1 || missing+=(lintian)
		command -v groff >/dev/null 2>&1 || missing+=(groff-base)
		command -v unzip >/dev/null 2>&1 || missing+=(unzip)
	fi
	[ ${#missing[@]} -eq 0 ] && return 0
	# Some packages may be listed twice.
	mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
	if [ "$(id -u)" -ne 0 ]; then
		echo "missing packages: ${missing[*]}; run as root or install them with apt-get" >&2
		exit 1
	fi
	echo "  installing ${missing[*]}"
	apt-get update -qq
	DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

