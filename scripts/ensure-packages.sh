# Sourced by ./test and ./run: installs the Debian packages the build needs
# when they are missing (as root), or says which ones are missing.
ensure_packages() {
	local missing=()
	command -v cmake >/dev/null 2>&1 || missing+=(cmake)
	command -v g++ >/dev/null 2>&1 || missing+=(g++)
	command -v make >/dev/null 2>&1 || missing+=(make)
	[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
	[ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
	[ ${#missing[@]} -eq 0 ] && return 0
	if [ "$(id -u)" -ne 0 ]; then
		echo "missing packages: ${missing[*]}; run as root or install them with apt-get" >&2
		exit 1
	fi
	echo "installing ${missing[*]}"
	apt-get update -qq
	DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}
