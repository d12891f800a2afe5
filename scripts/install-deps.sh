#!/usr/bin/env bash
# Installs the Debian packages that are missing: "build" those the deliverables and hosts need,
# "test" (the default) those and the test and benchmark tools.
set -euo pipefail
build=(cmake g++ make pkg-config libsqlite3-dev nlohmann-json3-dev libfreetype-dev libpng-dev
  fonts-dejavu-core)
test=(libgtest-dev libbenchmark-dev netpbm clang-format)
case "${1:-test}" in
  build) packages=("${build[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}") ;;
  *) echo "usage: install-deps.sh [build|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
