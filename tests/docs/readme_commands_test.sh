#!/usr/bin/env bash
# Runs the commands the READMEs show, as written, against a demo system set up by the main job's
# own steps, and checks that every host they name is one the main job builds.
# Usage: readme_commands_test.sh SOURCE_DIR BIN_DIR PACKAGE_DIR
set -uo pipefail
src=$1
bin=$2
package=$3
docs=("$src/README.md" "$src/examples/README.md" "$src"/host/*/README.md)
failed=0

fail() {
  echo "FAILED: $*"
  failed=1
}

# The hosts the main job builds, from its --target list.
built=$(sed -n '/--target/,/driver_package/p' "$src/scripts/run-main-job.sh")
for doc in "${docs[@]}"; do
  for tool in $(grep -o 'build/main/bin/[A-Za-z0-9_]*' "$doc" | sort -u | sed 's|.*/||'); do
    grep -qw -- "$tool" <<<"$built" || fail "$doc runs $tool, which the main job does not build"
  done
  # A host of the default build runs only on a line that builds it first.
  if grep -n 'build/default/bin/xj' "$doc" | grep -v 'cmake --build --preset default'; then
    fail "$doc runs a host from build/default, which the main job does not build"
  fi
done

# The documented commands: every block of indented lines whose first line runs a host the main job
# built on a system folder of build/ (the demo system, or one the block creates), each line a
# command (a line ending in a backslash goes on in the next).
commands_of() {
  awk '
    /^    +[^ ]/ {
      line = $0; sub(/^ +/, "", line)
      if (!inblock) { inblock = 1; run = (line ~ /^XJ_SYSTEM_DIR=build\/[a-z-]+ build\/main\/bin\//) }
      if (!run) next
      if (line ~ /\\$/) { sub(/\\$/, "", line); pending = pending line; next }
      print pending line; pending = ""
      next
    }
    { inblock = 0 }
  ' "$1"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build/main"
ln -s "$bin" "$work/build/main/bin"
ln -s "$package" "$work/build/main/package"
ln -s "$src/examples" "$work/examples"
ran=0
for doc in "${docs[@]}"; do
  mapfile -t commands < <(commands_of "$doc")
  [ ${#commands[@]} -gt 0 ] || continue
  # Each document's commands in their order, on a demo system of their own.
  (cd "$work" && XJ_SYSTEM_DIR="$work/build/demo-system" \
    bash "$src/scripts/demo-system.sh" build/main/bin build/main/package >/dev/null) ||
    fail "setting up the demo system for $doc"
  for command in "${commands[@]}"; do
    ran=$((ran + 1))
    if ! output=$(cd "$work" && bash -c "$command" 2>&1 </dev/null); then
      fail "$doc: $command"
      echo "$output" | tail -5
    fi
  done
done
[ "$ran" -gt 0 ] || fail "no documented command found"
echo "$ran documented commands run"
exit $failed
