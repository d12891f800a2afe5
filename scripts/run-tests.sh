#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every
# test, and checks the house rules of the driver code.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
bash scripts/lint.sh
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize
