#!/usr/bin/env bash
# docs-agree.sh PROGRAM MANPAGE README: the words around a program agree
# with what it says of itself.
#   - the options that PROGRAM --help names are exactly those that the
#     OPTIONS section of MANPAGE (its roff source) describes in its tags;
#   - the options of the manual page's SYNOPSIS are among them;
#   - README carries the usage line of --help, word for word;
#   - every option that a command line in README gives PROGRAM is one that
#     --help names.
# Prints what disagrees and exits 1; prints a one-line summary when all agree.
set -uo pipefail
PROGRAM=$1
MANPAGE=$2
README=$3
NAME=$(basename "$MANPAGE" .1.in)
FAILED=0

disagree() {
	echo "$NAME: $*"
	FAILED=1
}

# The options named in a text: words that start with "-" or are "/?",
# after the line's start, a blank, a bracket, a comma or a bar.
options_in() {
	grep -oE '(^|[][ (,|])(--?[A-Za-z][A-Za-z0-9-]*|--|/\?)' | sed 's/^[][ (,|]//' | LC_ALL=C sort -u
}

# The roff source of the manual page as plain words: "\-" is "-", font
# changes, "\c", "\&" and the quotes around arguments go.
man_text() {
	sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\[c&]//g' -e 's/"//g' "$MANPAGE"
}

# man_section NAME: the lines of the section .SH NAME, up to the next .SH.
man_section() {
	man_text | awk -v name="$1" '/^\.SH / { on = ($0 == ".SH " name); next } on'
}

# The tags of the OPTIONS section: the line after each .TP, and each .TQ's.
man_option_tags() {
	man_section OPTIONS | awk '/^\.(TP|TQ)/ { tag = 1; next } tag { print; tag = 0 }'
}

# The usage of --help: each form of its "Usage:" lines, with the indented
# lines that go on from it (those that start with "["), as one line of
# single blanks.
help_usage() {
	awk '
		/^Usage: / { on = 1; sub(/^Usage: /, ""); line = $0; next }
		on && /^[ \t]+\[/ { line = line " " $0; next }
		on && /^[ \t]/ { print line; sub(/^[ \t]+/, ""); line = $0; next }
		on { print line; on = 0 }
		END { if (on) print line }
	' <<<"$HELP" | tr -s ' \t' '  ' | sed 's/ $//'
}

# The command lines of README inside code blocks, each with the indented
# lines that go on from it (those that start with "["), as one line of
# single blanks; and the inline code that starts with a program's name.
readme_commands() {
	awk '
		/^ *```/ { if (line != "") print line; line = ""; code = !code; next }
		code && /^[ \t]+\[/ && line != "" { line = line " " $0; next }
		code { if (line != "") print line; line = $0; next }
		{ if (line != "") print line; line = "" }
		END { if (line != "") print line }
	' "$README" | tr -s ' \t' '  '
	grep -oE '`[^`]+`' "$README" | tr -d '`'
}

# The words of a command line of PROGRAM that come after its name, up to
# the end of the command ("|", ";", "&&") or "--", after which come folders.
commands_of_program() {
	local pattern="(^|[ /\$])$NAME(\\.exe)?( |$)"
	grep -iE "$pattern" | sed -E "s@.*(^|[ /\$])$NAME(\\.exe)?( |\$)@@I" |
		sed -E 's/ (\||;|&&|2?>).*//; s/(^| )--( .*|$)//'
}

HELP=$("$PROGRAM" --help 2>&1) || { disagree "$PROGRAM --help failed"; exit 1; }
HELP_OPTIONS=$(options_in <<<"$HELP")
[ -n "$HELP_OPTIONS" ] || disagree "--help names no option"

MAN_OPTIONS=$(man_option_tags | options_in)
diff --label "$NAME --help" --label "OPTIONS of $NAME(1)" <(echo "$HELP_OPTIONS") <(echo "$MAN_OPTIONS") >/dev/null ||
	disagree "the options of --help and of the manual page's OPTIONS differ:" \
		"$(diff <(echo "$HELP_OPTIONS") <(echo "$MAN_OPTIONS") | grep '^[<>]' | sed 's/^</only in --help:/; s/^>/only in the manual page:/' | tr '\n' ' ')"

for option in $(man_section SYNOPSIS | options_in); do
	grep -qxF -- "$option" <<<"$HELP_OPTIONS" || disagree "the SYNOPSIS of the manual page names $option, which --help does not"
done

USAGE=$(help_usage)
[ -n "$USAGE" ] || disagree "--help has no \"Usage:\" line"
README_COMMANDS=$(readme_commands | sed 's/^\$ //; s/ $//')
while IFS= read -r usage; do
	[ -z "$usage" ] || grep -qxF -- "$usage" <<<"$README_COMMANDS" ||
		disagree "${README##*/} lacks the usage line of --help: $usage"
done <<<"$USAGE"


COMMANDS=$(readme_commands | commands_of_program)
for option in $(options_in <<<"$COMMANDS"); do
	grep -qxF -- "$option" <<<"$HELP_OPTIONS" || disagree "${README##*/} gives $NAME the option $option, which --help does not name"
done

[ $FAILED -eq 0 ] || exit 1
echo "$NAME: --help, $NAME(1) and ${README##*/} agree on $(wc -l <<<"$HELP_OPTIONS") options:" $HELP_OPTIONS
