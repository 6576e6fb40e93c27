#!/usr/bin/env bash
# Mutation measure: plants one slip at a time from a list into a scratch copy of the source tree,
# rebuilds, runs the tests and counts the slips the tests catch.
#
# usage: bench/mutation.sh LIST [--tests REGEX] [--build DIR] [--jobs N] [--timeout S] [--check]
#
# LIST: one slip a line, tab-separated: FILE, TEXT, REPLACEMENT, what it breaks. FILE is relative to
# the source tree's root; TEXT is taken literally (within one line) and must occur exactly once in
# FILE; REPLACEMENT may be empty (the slip drops TEXT). Lines starting with # and blank lines are
# skipped.
#
#   --tests REGEX  build and run only the ctest tests whose names match (default: the whole suite)
#   --build DIR    scratch folder: the copy of the tree in DIR/tree, its build in DIR/tree/build
#                  (default: build/mutation in the source tree). It is kept, so a later run only
#                  copies and rebuilds what changed.
#   --jobs N       build and ctest parallel jobs (default 2)
#   --timeout S    ctest's time limit per test in seconds (default 300): a slip that hangs a test
#                  is caught by it
#   --check        dry run: check every line of LIST against the tree, build nothing
#
# Each slip meets first the tests named after its subsystem (src/comm/... -> tests with "comm" in
# their names), built alone; only when all of those pass is the whole tree built and every other test
# run, the slow ones (over 15 s in the unchanged run) last. Each stage stops at its first failure, so
# a caught slip costs little and a surviving one has met every selected test.
#
# Prints per slip: killed (with the tests that failed), survived or not built (does not compile;
# not counted), then the score killed / (killed + survived). Exit 0 unless the script itself fails
# (an unreadable list, an unmodified tree that does not build or whose tests fail); --check exits 1
# when a line is refused.
set -euo pipefail

die() { echo "mutation: $*" >&2; exit 2; }

ROOT=$(git -C "$(dirname "$0")" rev-parse --show-toplevel) || die "not inside the source tree"
LIST= TESTS= SCRATCH= JOBS=2 TIMEOUT=300 CHECK=0
while [ $# -gt 0 ]; do
    case "$1" in
        --tests) [ $# -ge 2 ] || die "--tests needs a regular expression"; TESTS=$2; shift 2 ;;
        --build) [ $# -ge 2 ] || die "--build needs a folder"; SCRATCH=$2; shift 2 ;;
        --jobs) [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || die "--jobs needs a whole number"; JOBS=$2; shift 2 ;;
        --timeout) [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || die "--timeout needs seconds"; TIMEOUT=$2; shift 2 ;;
        --check) CHECK=1; shift ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        -*) die "unknown option $1" ;;
        *) [ -z "$LIST" ] || die "one LIST only"; LIST=$1; shift ;;
    esac
done
[ -n "$LIST" ] || die "usage: bench/mutation.sh LIST [--tests REGEX] [--build DIR] [--check]"
[ -r "$LIST" ] || die "cannot read $LIST"
LIST=$(realpath "$LIST")
SCRATCH=$(realpath -m "${SCRATCH:-$ROOT/build/mutation}")
TREE=$SCRATCH/tree
BUILD=$TREE/build

# The list's parsing, the planting and the copying of the tree, in one place so that bash never
# splits a line itself (an empty REPLACEMENT is two tabs in a row, which `read` would fold).
helper() {
    python3 - "$@" <<'PY'
import os, shutil, subprocess, sys

def faults(path):
    """(line number, fields or None, reason) for every line that is not a comment."""
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 4:
                yield n, None, f"{len(fields)} tab-separated fields, not 4"
            else:
                yield n, fields, None

def refusal(root, fields):
    file, text, repl, what = fields
    if not text:
        return "TEXT is empty"
    if text == repl:
        return "REPLACEMENT is the same as TEXT"
    if not what.strip():
        return "no description of what it breaks"
    path = os.path.join(root, file)
    if os.path.isabs(file) or os.path.normpath(file).startswith("..") or not os.path.isfile(path):
        return f"{file}: no such file in the tree"
    with open(path, encoding="utf-8", newline="") as f:
        count = f.read().count(text)
    if count != 1:
        return f"{file}: TEXT occurs {count} times, not once: {text}"
    return None

cmd = sys.argv[1]
if cmd == "check":  # check LIST ROOT: one line per slip, OK or REFUSED with the reason
    _, _, path, root = sys.argv
    for n, fields, reason in faults(path):
        reason = reason or refusal(root, fields)
        if reason:
            print(f"REFUSED\t{n}\t{reason}")
        else:
            print(f"OK\t{n}\t{fields[0]}\t{fields[3].strip()}")
elif cmd == "plant":  # plant LIST LINE TREE: put the slip of that line into the tree
    _, _, path, line, tree = sys.argv
    for n, fields, _ in faults(path):
        if n == int(line):
            file, text, repl, _ = fields
            target = os.path.join(tree, file)
            with open(target, encoding="utf-8", newline="") as f:
                content = f.read()
            if content.count(text) != 1:
                sys.exit(f"line {n}: TEXT no longer occurs once in {file}")
            with open(target, "w", encoding="utf-8", newline="") as f:
                f.write(content.replace(text, repl))
            break
    else:
        sys.exit(f"line {line}: not a slip")
elif cmd == "sync":  # sync ROOT TREE SCRATCH: make TREE hold the files of ROOT, touching only changes
    _, _, root, tree, scratch = sys.argv
    listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "-co", "--exclude-standard"],
                            check=True, capture_output=True).stdout.decode().split("\0")
    scratch_rel = os.path.relpath(scratch, root)
    keep = set()
    for rel in filter(None, listed):
        if rel == scratch_rel or rel.startswith(scratch_rel + os.sep):
            continue
        src, dst = os.path.join(root, rel), os.path.join(tree, rel)
        if not os.path.isfile(src):  # deleted in the working tree but not yet in the index
            continue
        keep.add(rel)
        with open(src, "rb") as f:
            data = f.read()
        if os.path.isfile(dst):
            with open(dst, "rb") as f:
                if f.read() == data:
                    continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        # A fresh time stamp, so the build sees the change.
        with open(dst, "wb") as f:
            f.write(data)
        shutil.copymode(src, dst)
    for top, dirs, files in os.walk(tree):
        if top == tree:
            dirs[:] = [d for d in dirs if d != "build"]
        for name in files:
            rel = os.path.relpath(os.path.join(top, name), tree)
            if rel not in keep:
                os.remove(os.path.join(top, name))
PY
}

checked=$(helper check "$LIST" "$ROOT") || die "cannot check $LIST"
refused=$(grep -c '^REFUSED' <<<"$checked" || true)
slips=$(grep -c '^OK' <<<"$checked" || true)
while IFS=$'\t' read -r status n rest; do
    [ "$status" = REFUSED ] && echo "refused     line $n: $rest"
done <<<"$checked"
if [ "$CHECK" = 1 ]; then
    echo "$slips slips apply, $refused refused"
    [ "$refused" = 0 ] && exit 0 || exit 1
fi
[ "$slips" -gt 0 ] || die "no slip in $LIST applies"

ctest_in_build() { # ARGS...: ctest in the scratch build
    (cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest -j "$JOBS" --timeout "$TIMEOUT" "$@") </dev/null
}
failed_tests() { # LOG: the names of the tests that failed, on one line
    local names
    names=$(sed -n '/The following tests FAILED:/,$p' "$1" | sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) .*/\1/p' |
        paste -sd ' ' -)
    echo "${names:-see $1}"
}
build() { # LOG [TARGET...]: everything, or only the targets named
    local log=$1
    shift
    cmake --build "$BUILD" -j "$JOBS" ${1:+--target "$@"} >>"$log" 2>&1 </dev/null
}
test_names() { # REGEX: the names of the tests that match, one a line
    (cd "$BUILD" && ctest -N -R "$1") | sed -n 's/^ *Test *#[0-9]*: \(.*\)$/\1/p'
}
# Each test is an executable of its own name, which pulls in what it links and the tools it
# depends on; a test run by a script has no such target, and then everything is built.
test_targets() { # REGEX: the build targets of the matching tests, or nothing when one has none
    local names known out=
    names=$(test_names "$1")
    known=$(ninja -C "$BUILD" -t targets all | sed -n 's/^\([^:/]*\): .*/\1/p')
    for name in $names; do
        grep -qxF "$name" <<<"$known" || return 0
        out+="$name "
    done
    echo "$out"
}
as_regex() { # NAME...: one regular expression matching exactly those test names
    local out= name
    for name in "$@"; do out+="${out:+|}^$name\$"; done
    echo "$out"
}

# A slip's verdict needs every selected test, but a caught slip needs only one failure. So a slip
# first meets the tests named after its subsystem (src/comm/... -> *comm*), built alone, and only
# when they all pass does the whole tree build and every other test run: the quick ones first, then
# the slow ones (over 15 s in the unchanged run). Each stage stops at its first failure.
SLOW=
near_tests() { # FILE: a regular expression for the tests of the file's subsystem, or nothing
    local sub
    sub=$(sed -n 's|^src/\([^/]*\)/.*|\1|p' <<<"$1")
    [ -n "$sub" ] || return 0
    local names
    names=$(test_names "${TESTS:-.}" | grep -F -- "$sub" || true)
    [ -n "$names" ] || return 0
    as_regex $names
}
verdict_of() { # FILE LOG: 0 killed, 1 survived, 2 not built
    local file=$1 log=$2 near rest
    : >"$log.build.log"
    near=$(near_tests "$file")
    if [ -n "$near" ]; then
        local targets
        targets=$(test_targets "$near")
        build "$log.build.log" $targets || return 2
        ctest_in_build --stop-on-failure -R "$near" >"$log.tests.log" 2>&1 || return 0
    fi
    build "$log.build.log" ${SELECTED_TARGETS} || return 2
    rest=$(test_names "${TESTS:-.}" | { if [ -n "$near" ]; then grep -Ev -- "$near"; else cat; fi; } || true)
    local quick slow
    quick=$(grep -Ev -- "${SLOW:-^\$^}" <<<"$rest" || true)
    slow=$(grep -E -- "${SLOW:-^\$^}" <<<"$rest" || true)
    if [ -n "$quick" ]; then
        ctest_in_build --stop-on-failure -R "$(as_regex $quick)" >>"$log.tests.log" 2>&1 || return 0
    fi
    if [ -n "$slow" ]; then
        ctest_in_build --stop-on-failure -R "$(as_regex $slow)" >>"$log.tests.log" 2>&1 || return 0
    fi
    return 1
}
slow_tests() { # the tests of the unchanged run that took more than 15 s, as one regular expression
    local costs=$BUILD/Testing/Temporary/CTestCostData.txt
    [ -r "$costs" ] || return 0
    as_regex $(awk '$1 == "---" { exit } $3 > 15 { print $1 }' "$costs")
}

mkdir -p "$TREE" "$SCRATCH/logs"
rm -f "$SCRATCH"/logs/*
helper sync "$ROOT" "$TREE" "$SCRATCH" || die "cannot copy the tree into $TREE"
echo "mutation: $slips slips, tree copied to $TREE; building it unchanged"
cmake -S "$TREE" -B "$BUILD" -G Ninja >"$SCRATCH/logs/configure.log" 2>&1 ||
    die "the unchanged tree does not configure (see $SCRATCH/logs/configure.log)"
SELECTED_TARGETS=
if [ -n "$TESTS" ]; then
    [ -n "$(test_names "$TESTS")" ] || die "no test matches --tests $TESTS"
    SELECTED_TARGETS=$(test_targets "$TESTS")
fi
: >"$SCRATCH/logs/baseline.log"
build "$SCRATCH/logs/baseline.log" $SELECTED_TARGETS ||
    die "the unchanged tree does not build (see $SCRATCH/logs/baseline.log)"
ctest_in_build --no-tests=error ${TESTS:+-R "$TESTS"} >"$SCRATCH/logs/baseline-tests.log" 2>&1 ||
    die "tests fail without any slip: $(failed_tests "$SCRATCH/logs/baseline-tests.log") (see $SCRATCH/logs/baseline-tests.log)"
echo "mutation: the unchanged tree builds and its tests pass"
SLOW=$(slow_tests)
[ -z "$SLOW" ] || echo "mutation: run last, only when the others pass: $SLOW"

# An interrupted run still leaves the copy as it was.
planted= backup=$SCRATCH/original
restore() { if [ -n "$planted" ]; then cp "$backup" "$TREE/$planted"; planted=; fi; }
trap restore EXIT
trap 'exit 130' INT TERM

killed=0 survived=0 unbuilt=0 survivors=() i=0
mapfile -t lines <<<"$checked"
for line in "${lines[@]}"; do
    IFS=$'\t' read -r status n file what <<<"$line"
    [ "$status" = OK ] || continue
    log=$SCRATCH/logs/line-$n
    i=$((i + 1))
    cp "$TREE/$file" "$backup"
    planted=$file
    helper plant "$LIST" "$n" "$TREE" || die "cannot plant line $n"
    start=$SECONDS
    outcome=0
    verdict_of "$file" "$log" || outcome=$?
    case $outcome in
        0) verdict=killed killed=$((killed + 1)) caught=" [$(failed_tests "$log.tests.log")]" ;;
        1) verdict=survived survived=$((survived + 1)) caught= survivors+=("line $n $file: $what") ;;
        *) verdict="not built" unbuilt=$((unbuilt + 1)) caught= ;;
    esac
    restore
    printf '[%d/%d] %-10s line %s %s: %s%s (%ss)\n' "$i" "$slips" "$verdict" "$n" "$file" "$what" "$caught" \
        $((SECONDS - start))
done

counted=$((killed + survived))
echo "killed $killed, survived $survived, not built $unbuilt, refused $refused"
if [ "$counted" -gt 0 ]; then
    awk -v k="$killed" -v c="$counted" 'BEGIN { printf "score: %d/%d = %.1f %%\n", k, c, 100 * k / c }'
else
    echo "score: none counted"
fi
for s in "${survivors[@]}"; do echo "survivor: $s"; done
echo "logs: $SCRATCH/logs"
