#!/usr/bin/env bash
# Installs what the build needs, builds the deliverables and every host (no tests), sets up the demo
# system anew in build/demo-system (the driver package and a sample printer, which the driver's
# printer event sets up with its model's settings; whatever an earlier run left there is removed),
# and prints the sample label through the print host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake --preset main >/dev/null
cmake --build --preset main -j"$(nproc)" --target xjsystem xjprint xjparams xjprefs xjdialog XJInstall \
  driver_package
export XJ_SYSTEM_DIR="$PWD/build/demo-system"
bin=build/main/bin
echo "setting the demo system up anew in $XJ_SYSTEM_DIR"
bash scripts/demo-system.sh "$bin" build/main/package
"$bin/xjprint" examples/label.json -o build/label.prn --page-images build/label-pages
echo "page image as the host drew it: build/label-pages/page-1.png"
echo "command stream (build/label.prn):"
od -A d -c build/label.prn | sed -n 1,40p  # sed reads to the end; head would stop od early

