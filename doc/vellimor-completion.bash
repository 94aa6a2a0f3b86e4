# Bash completion for vellimor, vellimor-restore and vellimor-report: the options, and
# folders where the programs want folders. Installed under each name in
# bash-completion's completions folder, so that any of the commands loads it.

# vellimor [--dry-run] [--log FILE] [--] [CACHE]: the options come first; the first
# other word starts the folder, which runs to the end of the line, so only
# that word is completed.
_vellimor()
{
	local cur=${COMP_WORDS[COMP_CWORD]} at=$((COMP_CWORD - 1)) word i
	COMPREPLY=()
	# Bash splits "--log=FILE" at the "="; the option is the word before it.
	if [[ $cur == = ]]; then
		cur=
	elif ((at >= 1)) && [[ ${COMP_WORDS[at]} == = ]]; then
		at=$((at - 1))
	fi
	if ((at >= 1)) && [[ ${COMP_WORDS[at]} == --log ]]; then
		compopt -o filenames 2>/dev/null
		mapfile -t COMPREPLY < <(compgen -f -- "$cur")
		return 0
	fi
	local options_end=0
	for ((i = 1; i < COMP_CWORD; i++)); do
		word=${COMP_WORDS[i]}
		if [[ $word == --log ]]; then
			[[ ${COMP_WORDS[i + 1]:-} == = ]] && i=$((i + 1))
			i=$((i + 1))
		elif [[ $word == --dry-run ]]; then
			:
		elif [[ $word == -- ]]; then
			options_end=1
			((i == COMP_CWORD - 1)) || return 0
		else
			# The folder has begun.
			return 0
		fi
	done
	if ((!options_end)) && [[ $cur == -* ]]; then
		mapfile -t COMPREPLY < <(compgen -W "--dry-run --log --help -h --version --" -- "$cur")
		return 0
	fi
	compopt -o filenames 2>/dev/null
	mapfile -t COMPREPLY < <(compgen -d -- "$cur")
}

# vellimor-restore [--dry-run] [--min-rate R] [--json FILE] [--folder EXT=DIR]...
#                  [--ini FILE] [--known DIR]... [--] [CACHE] GAME
_vellimor_restore()
{
	local cur=${COMP_WORDS[COMP_CWORD]} at=$((COMP_CWORD - 1)) option word i folders=0 options_end=0
	COMPREPLY=()
	# Bash splits "--json=FILE" at the "="; the option is the word before it.
	if [[ $cur == = ]]; then
		cur=
	elif ((at >= 1)) && [[ ${COMP_WORDS[at]} == = ]]; then
		at=$((at - 1))
	fi
	option=${COMP_WORDS[at]}
	# The DIR of "--folder EXT=DIR" lies below the game folder, unknown here.
	((at >= 1)) && [[ ${COMP_WORDS[at - 1]} == --folder && $option != --* ]] && return 0
	# The folders given so far, option values left out.
	for ((i = 1; i < COMP_CWORD; i++)); do
		word=${COMP_WORDS[i]}
		if ((options_end)); then
			folders=$((folders + 1))
		elif [[ $word == --dry-run ]]; then
			:
		elif [[ $word == -- ]]; then
			options_end=1
		elif [[ $word == --min-rate || $word == --json || $word == --folder || $word == --ini || $word == --known ]]; then
			# The value follows, as the next word or after "=".
			[[ ${COMP_WORDS[i + 1]:-} == = ]] && i=$((i + 1))
			i=$((i + 1))
		elif [[ $word != -* && $word != = ]]; then
			folders=$((folders + 1))
		fi
	done
	if ((!options_end)); then
		case $option in
		--min-rate)
			# A number from 0 to 100.
			return 0
			;;
		--json | --ini)
			compopt -o filenames 2>/dev/null
			mapfile -t COMPREPLY < <(compgen -f -- "$cur")
			return 0
			;;
		--known)
			compopt -o filenames 2>/dev/null
			mapfile -t COMPREPLY < <(compgen -d -- "$cur")
			return 0
			;;
		--folder)
			# EXT=DIR: the usual extensions; DIR lies below the game folder.
			compopt -o nospace 2>/dev/null
			mapfile -t COMPREPLY < <(compgen -W "u= unr= utx= uax= umx= usm=" -- "$cur")
			return 0
			;;
		esac
		if [[ $cur == -* ]]; then
			mapfile -t COMPREPLY < <(compgen -W "--dry-run --min-rate --json --folder --ini --known --help -h --version --" -- "$cur")
			return 0
		fi
	fi
	# CACHE, then GAME (or GAME alone).
	((folders < 2)) || return 0
	compopt -o filenames 2>/dev/null
	mapfile -t COMPREPLY < <(compgen -d -- "$cur")
}

# vellimor-report [-o FILE] [--ini FILE] [--known DIR]... [--] CACHE [GAME]
_vellimor_report()
{
	local cur=${COMP_WORDS[COMP_CWORD]} at=$((COMP_CWORD - 1)) option word i folders=0 options_end=0
	COMPREPLY=()
	if [[ $cur == = ]]; then
		cur=
	elif ((at >= 1)) && [[ ${COMP_WORDS[at]} == = ]]; then
		at=$((at - 1))
	fi
	option=${COMP_WORDS[at]}
	for ((i = 1; i < COMP_CWORD; i++)); do
		word=${COMP_WORDS[i]}
		if ((options_end)); then
			folders=$((folders + 1))
		elif [[ $word == -- ]]; then
			options_end=1
		elif [[ $word == -o || $word == --ini || $word == --known ]]; then
			[[ ${COMP_WORDS[i + 1]:-} == = ]] && i=$((i + 1))
			i=$((i + 1))
		elif [[ $word != -* && $word != = ]]; then
			folders=$((folders + 1))
		fi
	done
	if ((!options_end)); then
		case $option in
		-o | --ini)
			compopt -o filenames 2>/dev/null
			mapfile -t COMPREPLY < <(compgen -f -- "$cur")
			return 0
			;;
		--known)
			compopt -o filenames 2>/dev/null
			mapfile -t COMPREPLY < <(compgen -d -- "$cur")
			return 0
			;;
		esac
		if [[ $cur == -* ]]; then
			mapfile -t COMPREPLY < <(compgen -W "-o --ini --known --help -h --version --" -- "$cur")
			return 0
		fi
	fi
	# CACHE, then GAME (or GAME alone).
	((folders < 2)) || return 0
	compopt -o filenames 2>/dev/null
	mapfile -t COMPREPLY < <(compgen -d -- "$cur")
}

complete -F _vellimor vellimor
complete -F _vellimor_restore vellimor-restore
complete -F _vellimor_report vellimor-report
