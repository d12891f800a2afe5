#!/usr/bin/env bash
# Runs the commands the READMEs show, as written, from the top of a copy of the source tree whose
# build/ holds this build's programs, each README's commands in order against a demo system set up
# by the main job's own steps. Checks that every host they name is one the main job builds, and
# that the commands changed nothing of the copy outside what .gitignore lists.
# Usage: readme_commands_test.sh SOURCE_DIR BIN_DIR PACKAGE_DIR
#
# A command is a line of a ```sh block (a line ending in a backslash goes on in the next); other
# fenced blocks hold output and synopses, and an indented code block or a fence without a language
# fails the test, so that no command goes unseen. Not run (not_run below says why): the two set-up
# commands, the cmake lines, job_benchmark's whole run and benchmarks/against_revision.sh. The other
# benchmarks run with their shortest setting.
set -uo pipefail
src=$1
bin=$2
package=$3
failed=0

fail() {
  echo "FAILED: $*"
  failed=1
}

# The copy: the source tree as it is (changes not yet committed included), without build/ and the
# repository's own folder, in a scratch repository whose index holds every file it copied.
work=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$work" "$home"' EXIT
tar -C "$src" --anchored --exclude=./build --exclude=./.git -cf - . | tar -C "$work" -xf - ||
  fail "copying $src"
git -C "$work" init -q && git -C "$work" add -A || fail "indexing the copy of $src"
mkdir -p "$work/build/main" "$work/build/default"
ln -s "$bin" "$work/build/main/bin"
ln -s "$package" "$work/build/main/package"
ln -s "$bin" "$work/build/default/bin"

mapfile -t docs < <(cd "$work" && find . -path ./build -prune -o -name README.md -print |
  sed 's|^\./||' | sort)

# The hosts the main job builds, from its --target list.
built=$(sed -n '/--target/,/driver_package/p' "$work/scripts/run-main-job.sh")
for doc in "${docs[@]}"; do
  for tool in $(grep -o 'build/main/bin/[A-Za-z0-9_]*' "$work/$doc" | sort -u | sed 's|.*/||'); do
    grep -qw -- "$tool" <<<"$built" || fail "$doc runs $tool, which the main job does not build"
  done
  # A program of the default build runs only after a line of the same README that builds it.
  for tool in $(grep -o 'build/default/bin/[A-Za-z0-9_]*' "$work/$doc" | sort -u | sed 's|.*/||'); do
    grep 'cmake --build --preset default' "$work/$doc" | grep -qw -- "$tool" ||
      fail "$doc runs $tool of build/default, which none of its lines builds"
  done
done

# The lines of a README's fenced blocks, each marked: "run" for a command of a ```sh block,
# "untagged" for a fence without a language, "indented" for an indented code block.
blocks_of() {
  awk '
    BEGIN { blank = 1 }
    /^ *```/ {
      if (!fence) {
        tag = $0; sub(/^ *```/, "", tag)
        if (tag == "") print "untagged\t" FNR
        run = (tag == "sh"); fence = 1
      } else {
        fence = 0
      }
      blank = 0; next
    }
    fence && run {
      line = $0; sub(/^ +/, "", line)
      if (line == "" || line ~ /^#/) next
      if (line ~ /\\$/) { sub(/\\$/, "", line); pending = pending line; next }
      print "run\t" pending line; pending = ""
      next
    }
    !fence && blank && /^    / { print "indented\t" FNR }
    { blank = ($0 ~ /^ *$/) }
  ' "$1"
}

# Why a command is not run, or nothing when it is.
not_run() {
  case "$1" in
    "bash scripts/run-main-job.sh") echo "it builds the programs this test runs" ;;
    "bash scripts/run-tests.sh") echo "it runs this test" ;;
    "cmake "*) echo "this build has the programs" ;;
    "build/default/bin/job_benchmark") echo "its 1000-page jobs take minutes" ;;
    "bash benchmarks/against_revision.sh "*) echo "it builds an earlier revision" ;;
  esac
}

# A benchmark of the benchmark library with its shortest setting: options given last win.
as_run() {
  case "$1" in
    build/default/bin/job_benchmark*) echo "$1" ;;
    build/default/bin/*_benchmark*) echo "$1 --benchmark_min_time=0.001 --benchmark_repetitions=1" ;;
    *) echo "$1" ;;
  esac
}

ran=0
for doc in "${docs[@]}"; do
  commands=()
  while IFS=$'\t' read -r kind text; do
    case "$kind" in
      untagged) fail "$doc:$text: a fenced block without a language (sh runs, text does not)" ;;
      indented) fail "$doc:$text: an indented code block (fence it as sh or text)" ;;
      run) commands+=("$text") ;;
    esac
  done < <(blocks_of "$work/$doc")
  [ ${#commands[@]} -gt 0 ] || continue
  # Each README's commands in their order, on a demo system of their own.
  (cd "$work" && XJ_SYSTEM_DIR="$work/build/demo-system" \
    bash scripts/demo-system.sh build/main/bin build/main/package >/dev/null) ||
    fail "setting up the demo system for $doc"
  for command in "${commands[@]}"; do
    reason=$(not_run "$command")
    if [ -n "$reason" ]; then
      echo "not run: $doc: $command ($reason)"
      continue
    fi
    ran=$((ran + 1))
    # No system folder but the ones a command names, and a home of the test's own.
    if ! output=$(cd "$work" && env -u XJ_SYSTEM_DIR -u XDG_DATA_HOME HOME="$home" \
      bash -c "$(as_run "$command")" 2>&1 </dev/null); then
      fail "$doc: $command"
      echo "$output" | tail -5
    fi
  done
done
[ "$ran" -gt 0 ] || fail "no documented command found"
echo "$ran documented commands run"

# What the commands changed or left outside build/ and what .gitignore lists.
changes=$(cd "$work" && git diff --name-status && git ls-files --others --exclude-standard)
if [ -n "$changes" ]; then
  fail "the commands changed the tree outside build/:"
  echo "$changes"
fi
exit $failed
