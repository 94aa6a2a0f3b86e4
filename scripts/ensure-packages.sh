# Sourced by ./test and ./run: installs the Debian packages the build needs
# when they are missing (as root), or says which ones are missing.
ensure_packages() {
	local missing=()
	command -v cmake >/dev/null 2>&1 || missing+=(cmake)
	command -v g++ >/dev/null 2>&1 || missing+=(g++)
	command -v make >/dev/null 2>&1 || missing+=(make)
	[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
	[ ${#missing[@]} -eq 0 ] && return 0
	if [ "$(id -u)" -ne 0 ]; then
		echo "missing packages: ${missing[*]}; run as root or install them with apt-get" >&2
		exit 1
	fi
	echo "installing ${missing[*]}"
	apt-get update -qq
	DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

# Sourced by ./fuzz and the fuzzing and valgrind phases of ./test: clang
# with its libFuzzer runtime, and valgrind, installed the same way.
ensure_fuzz_packages() {
	local missing=()
	command -v clang++-14 >/dev/null 2>&1 || missing+=(clang-14)
	compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-$(uname -m).a" >/dev/null || missing+=(libclang-rt-14-dev)
	command -v valgrind >/dev/null 2>&1 || missing+=(valgrind)
	[ ${#missing[@]} -eq 0 ] && return 0
	if [ "$(id -u)" -ne 0 ]; then
		echo "missing packages: ${missing[*]}; run as root or install them with apt-get" >&2
		exit 1
	fi
	echo "installing ${missing[*]}"
	apt-get update -qq
	DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}
