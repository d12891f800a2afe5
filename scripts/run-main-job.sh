#!/usr/bin/env bash
# Installs what the build needs, builds the deliverables and hosts (no tests), sets up a fresh
# simulated system with the driver package and a sample printer (which the driver's printer event
# sets up with its model's settings), and prints the sample label through the print host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake --preset main >/dev/null
cmake --build --preset main -j"$(nproc)" --target xjsystem xjprint xjparams driver_package
export XJ_SYSTEM_DIR="$PWD/build/demo-system"
rm -rf "$XJ_SYSTEM_DIR"
bin=build/main/bin
"$bin/xjsystem" create
"$bin/xjsystem" install-models --from build/main/package --version 2.6.0.0 --date 12/13/2026
"$bin/xjsystem" add-printer "XJ Label 1" --driver "XJ T400" --port "LPT1:"
"$bin/xjprint" examples/label.json -o build/label.prn --page-images build/label-pages
echo "page image as the host drew it: build/label-pages/page-1.png"
echo "command stream (build/label.prn):"
od -A d -c build/label.prn | sed -n 1,40p  # sed reads to the end; head would stop od early

