#!/usr/bin/env bash
# The manual pages render without a warning, and every command and option that a program's own
# --help lists is described in its page.
set -uo pipefail
build=$1
man=$2
fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }

# Wide, plain and unhyphenated, so every option stands whole on one line.
render() { LC_ALL=C MANWIDTH=1000 man --warnings=w -l "$1"; }

for page in kxlink kxlink-cli kx300-sim; do
    file=$man/$page.1
    warnings=$(groff -man -ww -z "$file" 2>&1)
    [ -z "$warnings" ] || problem "groff warns on $page.1: $warnings"
    render "$file" >/dev/null 2>"$build/man-$page.err"
    [ -s "$build/man-$page.err" ] && problem "man -l warns on $page.1: $(cat "$build/man-$page.err")"
    [ "$(render "$file" 2>/dev/null | wc -l)" -gt 30 ] || problem "$page.1 renders almost nothing"
done

# Options a help text names, each once (Qt's --help-all included).
options_of() { grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u; }

check_options() {
    local page=$1 text=$2 opt
    local rendered
    [ -n "$(options_of <<<"$text")" ] || { problem "no options from the --help of $page"; return; }
    rendered=$(render "$man/$page.1" 2>/dev/null)
    for opt in $(options_of <<<"$text"); do
        grep -qE -- "(^|[^a-z0-9-])${opt}([^a-z0-9-]|\$)" <<<"$rendered" ||
            problem "$page.1 does not describe $opt"
    done
}

cli=$build/src/cli/kxlink-cli
export QT_QPA_PLATFORM=offscreen
help=$("$cli" --help)
commands=$(sed -n '/^commands:/,/^$/p' <<<"$help" | grep -oE '^  [a-z][a-z-]*' | sort -u)
[ -n "$commands" ] || problem "kxlink-cli --help lists no commands"
all=$help
cli_page=$(render "$man/kxlink-cli.1" 2>/dev/null)
for c in $commands; do
    grep -qE "^ +$c( |\$)" <<<"$cli_page" || problem "kxlink-cli.1 has no entry for the command $c"
    all+=$'\n'$("$cli" "$c" --help 2>&1)
done
for verb in "trend record" "trend check" "trend csv" "project check" "definition check" "monitor check"; do
    # shellcheck disable=SC2086
    all+=$'\n'$("$cli" $verb --help 2>&1)
done
check_options kxlink-cli "$all"
check_options kxlink "$("$build/src/app/kxlink" --help)"
check_options kx300-sim "$("$build/src/sim/kx300-sim" --help)"

[ $fail -eq 0 ] && echo "man pages ok"
exit $fail
