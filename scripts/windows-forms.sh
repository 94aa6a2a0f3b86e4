# Sourced by tests/windows/run and scripts/test-package.sh, which compare
# what the Windows programs write under Wine with what the Linux ones write.
#
# Each system writes for people in its own form: the Linux programs join
# paths with '/' and write the log in UTF-8 with LF; the Windows ones join
# with '\' and write the log in 8-bit text with CR LF. The Windows side is
# put into the Linux form where exactly that differs, and must then be the
# same byte for byte.

# The Windows tool's paths in the cache folder ("cache\utx\X.uxx", or
# "Cache\...") with '/'; nothing else in a line changes.
posix_cache_paths() {
	sed -E -e ':a' -e "s#((^|[^[:alnum:]_])[Cc]ache(/[^/\\ '=]+)*)\\\\#\\1/#" -e 'ta'
}

# The summary's line that names the log file, with the folder it lies in
# as <FOLDER>: each run sorts in a folder of its own, and the Windows
# programs under Wine see it on the drive Z:. The file's name stays.
same_log_folder() {
	sed -E 's#^((Log: )?Summary: log written to ).*[/\\]([^/\\]*)$#\1<FOLDER>/\3#'
}

# The Windows log in the Linux form: LF line ends, UTF-8, '/' in paths.
# Every line must have ended in CR LF.
posix_log() {
	local file=$1
	if grep -qv $'\r$' "$file"; then
		echo "a line of the Windows log does not end in CR LF: $file" >&2
		return 1
	fi
	sed 's/\r$//' "$file" | iconv -f ISO-8859-1 -t UTF-8 | posix_cache_paths
}

# Restore's destinations (relative to GAME: "Textures\X.utx") with '/',
# in its lines and in its report.
posix_destinations() {
	sed -E -e 's#(-> [^ \\]+)\\#\1/#' -e 's#("destination": "[^"\\]*)\\\\#\1/#' \
		-e '/^Search paths: |^Searched only|^The game deletes |\(as |\(another version at /s#\\#/#g' \
		-e '/^ *"(ini|iniNote|installedAs|otherVersionAt|folder)": |^ *"detail": "(as |another version at )/s#\\\\#/#g'
}
