#!/usr/bin/env bash
# The bash completion of kxlink-cli offers every command and every option the program's own --help
# lists, the file types each argument takes, the values of the options that have a fixed set, and
# serial ports for --port.
set -uo pipefail
build=$1
completion=$2
fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }

# shellcheck source=/dev/null
source "$completion"
# What Tab offers after the words given (the last one is the word being completed).
offers() {
    COMP_WORDS=(kxlink-cli "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _kxlink_cli 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}"
}
expect() { # expect WORD "what" WORDS...: WORD is among the offers
    local want=$1 what=$2
    shift 2
    offers "$@" | grep -xF -- "$want" >/dev/null || problem "$what: '$want' not offered after '$*'"
}
refuse() {
    local unwanted=$1 what=$2
    shift 2
    offers "$@" | grep -xF -- "$unwanted" >/dev/null && problem "$what: '$unwanted' offered after '$*'"
}

cli=$build/src/cli/kxlink-cli
export QT_QPA_PLATFORM=offscreen
commands=$("$cli" --help | sed -n '/^commands:/,/^$/p' | grep -oE '^  [a-z][a-z-]*' | sort -u)
[ -n "$commands" ] || problem "kxlink-cli --help lists no commands"
for c in $commands; do
    expect "$c" "command" ""
done
expect export "a started command" ex

options_of() { grep -oE -- '--[a-z0-9][a-z0-9-]*' | grep -vx -- '--help-all' | sort -u; }
for words in params read-register write-register scan read write compare backup "trend record"; do
    # shellcheck disable=SC2086
    for opt in $("$cli" $words --help 2>&1 | sed -n '/^Options:/,$p' | options_of); do
        # shellcheck disable=SC2086
        expect "$opt" "option of $words" $words --
    done
done
for opt in --format --out --view --search --title-info --advanced --yes; do expect "$opt" "export" export --; done
for opt in --answer --scaling; do expect "$opt" "trend check" trend check --; done
expect --answer "diff" diff --

# Fixed values.
for f in txt rtf htm xhtml xls pdf bmp gif jpg wmf emf; do expect "$f" "--format" export a.KX3 --format ""; done
for p in none odd even; do expect "$p" "--parity" read --parity ""; done
for b in 1200 2400 4800 9600; do expect "$b" "--baud" scan --baud ""; done
expect record "trend verb" trend ""

# Ports: Com1..Com8 and the devices present.
for n in 1 2 3 4 5 6 7 8; do expect "Com$n" "--port" scan --port ""; done
for d in /dev/ttyUSB0 /dev/ttyS0; do
    [ -e "$d" ] && expect "$d" "--port" scan --port "/dev/tty"
done

# File types per argument, in any case of the extension; folders stay offered.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sub
touch a.KX3 b.kx3 c.KXO d.txt e.KXB f.KXF g.KXM
expect a.KX3 "project for write" write ""
expect b.kx3 "lower-case project for write" write ""
expect sub "folder for write" write ""
refuse c.KXO "trend file for write" write ""
refuse d.txt "text file for write" write ""
expect c.KXO "trend check" trend check ""
refuse a.KX3 "project for trend check" trend check ""
expect e.KXB "backup --out" backup --out ""
expect f.KXF "definition check" definition check ""
expect g.KXM "monitor check" monitor check ""
expect f.KXF "params --definition" params --definition ""

[ $fail -eq 0 ] && echo "completion ok"
exit $fail
