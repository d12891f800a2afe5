// The item tables that the settings XML readers and the settings export share, so that each item
// name has one home: the feature words, the device-option blocks, the mounted equipment, the
// protocol block and the barcode entries, each in the order in which the file holds its items.
#pragma once

#include <cstddef>
#include <span>

#include "platform.h"
#include "settings/xml/xml_item_source.h"

// An item of a "Features" block: one bit of its supported-feature word.
struct XmlFeatureItem {
  LPCWSTR item;
  DWORD bit;
  bool setWhenMissing;  // the reader sets the bit when the item is missing
  bool written = true;  // false: read, never written
};

// A block of "Features" ("<Interface>") and the word of SUPP_FEATURES it stands for.
struct XmlFeatureBlock {
  LPCWSTR tag;
  size_t word;
  LPCWSTR wordName;  // for the trace
  std::span<const XmlFeatureItem> items;
};

// A block of "Barcode_2D_TTF" ("<QRCode>"): where it lies in BARCODES_2D and its items behind
// "AutoModus". The last item of a block with lastReadOnly is read, never written.
struct XmlBarcode2DBlock {
  LPCWSTR tag;
  size_t offset;
  std::span<const XmlNumberItem> items;
  bool lastReadOnly = false;
};

// "Features": the blocks of words 0 to 6 and 8 to 10.
extern const std::span<const XmlFeatureBlock> kXmlFeatureBlocks;

// "DeviceOptions": the option blocks; the items' offsets are those of the option records
// (settings/xml/xml_option_readers.h), whose fields follow the DEVMODE's device blocks in order.
extern const XmlLimitBlock& kXmlDispenserBlock;
extern const XmlLimitBlock& kXmlCutterBlock;
extern const XmlLimitBlock& kXmlScannerBlock;
extern const XmlLimitBlock& kXmlApplicatorBlock;
extern const XmlLimitBlock& kXmlRztiBlock;
extern const XmlLimitBlock& kXmlRztcBlock;

// "MountedOptions"/"Device" over PRINTER_OPTIONS, and "DataTransmission"/"Protocol" over
// PRN_INTERFACE.
extern const std::span<const XmlNumberItem> kXmlMountedItems;
extern const std::span<const XmlNumberItem> kXmlProtocolItems;

// "Barcode": a BARCODE_1D entry's first four items and the rest; the items behind "AutoModus" of
// a BARCODE_1D_EAN and of a BARCODE_1D_MODUL entry.
extern const std::span<const XmlNumberItem> kXml1DHeadItems;
extern const std::span<const XmlNumberItem> kXml1DTailItems;
extern const std::span<const XmlNumberItem> kXmlEanItems;
extern const std::span<const XmlNumberItem> kXmlModulItems;

// "Barcode_2D_TTF": every block in file order.
extern const std::span<const XmlBarcode2DBlock> kXmlBarcode2DBlocks;
