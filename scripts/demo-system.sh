#!/usr/bin/env bash
# Sets up the demo system anew in $XJ_SYSTEM_DIR: an empty simulated system, the driver package's
# models, the printer "XJ Label 1" and the printer "XJ Options 1" with every device option. Usage: demo-system.sh BIN_DIR PACKAGE_DIR
# The main job runs it with what it built; the tests run it with theirs.
set -euo pipefail
bin=$1
package=$2
: "${XJ_SYSTEM_DIR:?names the folder of the demo system}"
rm -rf "$XJ_SYSTEM_DIR"
"$bin/xjsystem" create
# The package's maker is the drivers' provider, by which the print page finds its partner printers.
"$bin/xjsystem" install-models --from "$package" --version 2.6.0.0 --date 12/13/2026 \
  --provider "Pell Quorvant GmbH"
"$bin/xjsystem" add-printer "XJ Label 1" --driver "XJ T400" --port "LPT1:"
# Some of the driver's printer fonts, from the package, so that the barcode page offers its 1D, 2D
# and command-font modes and the font page its vector-font choices and command group.
for file in XJCMDLP.TTF TT0003M_.TTF code128.TTF ean13.TTF qrcode.TTF datamatr.TTF; do
  "$bin/xjsystem" install-font "$package/$file" >/dev/null
done
# The size group offers the user-defined form. (The system's user, anna, is an administrator and
# may change every page; "XJ_USER=ben" shows them as a user who may only print sees them.)
"$bin/xjsystem" printer-data "XJ Label 1" EnableUserForm --type dword --data 1 >/dev/null
# A second printer of the model with its dispenser, cutter, scanner and applicator mounted and
# active (the model's own settings mount three of them, none active), so that the document sheet
# shows the device-options page with all four groups.
"$bin/xjsystem" add-printer "XJ Options 1" --driver "XJ T400" --port "LPT1:"
"$bin/xjsystem" printer-data "XJ Options 1" PrinterOptions --type binary \
  --data "11111111 00000000 11000000 0100 0100 0100 0100 0000 0000 0000 0000" >/dev/null
# Two print modules of the model with both module types: as installed, the i type with the product
# module; and the c type mounted and active in its place.
"$bin/xjsystem" add-printer "XJ Module i" --driver "XJ M600V" --port "LPT1:"
"$bin/xjsystem" add-printer "XJ Module c" --driver "XJ M600V" --port "LPT1:"
"$bin/xjsystem" printer-data "XJ Module c" PrinterOptions --type binary \
  --data "00000000 11000001 11000000 0000 0000 0000 0000 0000 0000 0000 0000" >/dev/null
# A printer of a model with the image-quality path, whose file group offers preview images.
"$bin/xjsystem" add-printer "XJ Colour 1" --driver "XJ C600" --port "LPT1:"
