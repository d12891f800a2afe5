#!/usr/bin/env bash
# Installs what the build needs, builds the deliverables and hosts (no tests), sets up a fresh
# simulated system with the driver package and a sample printer, prints the sample label through
# the print host, and asks the parameter-export library for the printer's parameters.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake --preset main >/dev/null
cmake --build --preset main -j"$(nproc)" --target xjsystem xjprint xjparams driver_package
export XJ_SYSTEM_DIR="$PWD/build/demo-system"
rm -rf "$XJ_SYSTEM_DIR"
bin=build/main/bin
printer="XJ Label 1"
"$bin/xjsystem" create
"$bin/xjsystem" install-models --from build/main/package --version 2.6.0.0 --date 12/13/2026
"$bin/xjsystem" add-printer "$printer" --driver "XJ T400" --port "LPT1:"
"$bin/xjprint" examples/label.json -o build/label.prn
echo "command stream (build/label.prn):"
od -A d -c build/label.prn | head -40

# A stored record in hexadecimal: SIZE zero bytes but for the values given as OFFSET=NUMBER (a
# 32-bit little-endian word) or OFFSET=text:TEXT (UTF-16 characters).
record() {
  local size=$1 hex pair offset value bytes i
  shift
  hex=$(printf '%*s' $((size * 2)) '' | tr ' ' 0)
  for pair in "$@"; do
    offset=${pair%%=*}
    value=${pair#*=}
    bytes=""
    if [[ $value == text:* ]]; then
      value=${value#text:}
      for ((i = 0; i < ${#value}; i++)); do bytes+=$(printf '%02x00' "'${value:i:1}"); done
    else
      bytes=$(printf '%08x' "$value")
      bytes=${bytes:6:2}${bytes:4:2}${bytes:2:2}${bytes:0:2}
    fi
    hex=${hex:0:offset*2}$bytes${hex:offset*2+${#bytes}}
  done
  echo "$hex"
}
store() {
  "$bin/xjsystem" printer-data "$printer" "$1" --type binary --data "$(record "${@:2}")" >/dev/null
}

# The printer's stored settings as the user-interface plug-in stores them when a printer is
# installed (until that plug-in joins the package): the model's feature words; the interface
# with compression, a queued job, data memory 1, English and its groups on; ribbon control; a
# mounted and active cutter; the facts for the label-design application; and the private DEVMODE
# (header, 100 x 60 mm, contrast and speed 100, the integrity string, cutter mode 2 at 20 mm).
store SuppFeatures 48 0=0x5 4=0x1f 8=0x8b 12=0x9 16=0x3 20=0x1
store PrinterInterface 2228 0=1 40=1 72=1 2192=1 2208=0x1111
store PhotocellParam 24 8=1 16=0x11
store PrinterOptions 28 0=0x1100 8=0x11 12=0x10000
store EkOffice 96 4=160 8=1084 12=300 24=1252 28=text:2.6.0.0 64=text:XJT400-300
store PrivateDevmode 2216 0=2216 4=0x4D444A58 8=593 20=0x03e80258 100=100 104=100 \
  112=text:Xq#7j 2008=2 2016=200
echo "printer parameters (xjparams --comments \"$printer\", SOH and ETB shown as ^A and ^W):"
"$bin/xjparams" --comments "$printer" | cat -v
echo "XML parameter document (xjparams --xml \"$printer\"):"
"$bin/xjparams" --xml "$printer"
