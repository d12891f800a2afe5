#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every
# test, and checks the house rules of the driver code.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
bash scripts/lint.sh
# As many jobs as the machine has cores, and at least the presets' four: the tests mostly wait on
# the programs they run.
jobs=$(nproc)
((jobs >= 4)) || jobs=4
cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"
