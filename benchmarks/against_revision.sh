#!/usr/bin/env bash
# Runs job_benchmark side by side against the print host of an earlier revision of this repository:
# builds that revision's xjprint, xjsystem and driver package in a worktree of its own, sets up its
# simulated system as job_benchmark sets up its own, writes its two jobs of the 4 x 6 label, and
# passes the commands that print them to job_benchmark --against.
#
#   benchmarks/against_revision.sh REVISION [ROUNDS]     (from the repository's top folder, after
#                                                         the default build; ROUNDS default 15)
set -euo pipefail

revision=${1:?usage: benchmarks/against_revision.sh REVISION [ROUNDS]}
rounds=${2:-15}
top=$(git rev-parse --show-toplevel)
work=$(mktemp -d "${TMPDIR:-/tmp}/xjagainst.XXXXXX")
trap 'git -C "$top" worktree remove --force "$work/tree" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

git -C "$top" worktree add --quiet --detach "$work/tree" "$revision" >/dev/null
(cd "$work/tree" && cmake --preset default >/dev/null &&
  cmake --build build/default -j"$(nproc)" --target xjprint xjsystem driver_package >/dev/null)
bin=$work/tree/build/default/bin
export XJ_SYSTEM_DIR=$work/system
"$bin/xjsystem" create >/dev/null
"$bin/xjsystem" install-models --from "$work/tree/build/default/package" --version 2.6.0.0 \
  --date 12/13/2026 >/dev/null
"$bin/xjsystem" add-printer "XJ Label 1" --driver "XJ T400" --port LPT1: >/dev/null
unset XJ_SYSTEM_DIR
benchmark=$top/build/default/bin/job_benchmark
"$benchmark" --write-job 4x6 1 "$work/one.json"
"$benchmark" --write-job 4x6 100 "$work/hundred.json"

echo "reference: xjprint of $(git -C "$top" rev-parse --short "$revision"); load: $(cut -d' ' -f1-3 /proc/loadavg)"
"$benchmark" --repetitions "$rounds" --against \
  "XJ_SYSTEM_DIR=$work/system $bin/xjprint -o $work/one.bin $work/one.json" \
  "XJ_SYSTEM_DIR=$work/system $bin/xjprint -o $work/hundred.bin $work/hundred.json"
