#!/usr/bin/env bash
# The manual page orvanta-cli(1) against the program's own help: groff reads
# it without a warning, and it shows every command of "orvanta-cli --help"
# with its usage line and summary, every option of those usage lines, and
# every exit status.
#
#   check-manpage.sh ORVANTA_CLI PAGE
set -euo pipefail
cli="$1"
page="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_DATA_HOME="$work/data" LC_ALL=C.UTF-8 MANWIDTH=250
status=0
problem() {
  echo "$1"
  status=1
}

man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>"$work/warnings" >/dev/null
[ -s "$work/warnings" ] && problem "groff warns about $page: $(cat "$work/warnings")"
man -l "$page" 2>/dev/null | col -bx | sed 's/^ *//' >"$work/page"

section() { sed -n "/^$1\$/,/^[A-Z][A-Z ]*\$/p" "$work/page"; }
# Read once: a "section ... | grep -q" pipeline fails under pipefail whenever
# grep has its match and exits before sed has written the rest.
commands_section="$(section COMMANDS)"
options_section="$(section OPTIONS)"
exit_section="$(section 'EXIT STATUS' | tr '\n' ' ')"

help="$("$cli" --help)"
commands="$(sed -n '/^Commands:$/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p' <<<"$help")"
[ -n "$commands" ] || problem "no commands found in orvanta-cli --help"
usages="$(sed -n '/^Usage: /,/^$/s/^\(Usage:\)\? *\(orvanta-cli .*\)/\2/p' <<<"$help")"

for command in $commands; do
  command_help="$("$cli" "$command" --help)"
  usage="$(sed -n '1s/^Usage: //p' <<<"$command_help")"
  summary="$(sed -n '3p' <<<"$command_help")"
  grep -qxF "$command" <<<"$commands_section" || problem "no section for the command $command"
  grep -qxF "$usage" <<<"$commands_section" || problem "no usage line '$usage'"
  grep -qxF "$summary" <<<"$commands_section" || problem "no summary '$summary' of $command"
  usages+=$'\n'"$usage"
done

options="$(grep -oE -- '(^|[][ (|])--?[a-z][a-z-]*' <<<"$usages" | sed 's/^[][ (|]//' | sort -u)"
for option in $options; do
  grep -q -- "^$option\b" <<<"$options_section" || problem "the option $option is not under OPTIONS"
done

for code in $(grep -o '\b[0-9] when' <<<"$help" | cut -c1); do
  grep -q "\b$code when" <<<"$exit_section" || problem "exit status $code is missing"
done

exit "$status"
