// The document readers of the settings XML: they store groups into a private DEVMODE and into the
// barcode tables. A missing item stores its standard value where it has one and otherwise leaves
// the field as it was; flag items only ever set their bit. A null record is left alone.
#pragma once

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/models/barcode_tables.h"
#include "settings/xml/xml_item_source.h"

// Characters of a material name in the "MaterialName" list (the whole list with its nulls holds
// at most kMaterialNameMaxChars, the limit of its readers).
inline constexpr size_t kMaterialNameChars = 100;

// "MaterialMulticol": label type (continuous material, 1, whatever the file says when the
// device-option mask has a print module), gap, material, document offset and font, multi-track
// settings. With "Material1" the material names (each cut to kMaterialNameChars characters) are
// collected up to the first missing or empty one or the one numbered "MaxMaterial", as far as
// they fit the list; when the first name has more than five characters the list is stored as the
// printer data value "MaterialName" (REG_MULTI_SZ).
void GetMaterialMulticolFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode, DWORD deviceOptions);

// "LayoutSize": rotation, mirroring, alignment, orientation and the paper size and copies.
// Returns the absolute value of "Correction" (also stored as wPrioritaet), 0 when it is missing.
DWORD GetLayoutSizeFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode);

// "PrintParameter"/"Print", or "LayoutSize"/"Print" of older files when "Contrast" is missing.
void GetPrintParameterFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode);

// "Printjob": job printing and collation, copies per page, print order (emptied when missing).
void GetPrintjobFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode);

// "ColorPrint": colour offsets, ribbon, corrections and the two printers of a split colour job.
void GetColorPrintFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode);

// "PrintQuality": print mode, filters, sensitivity (128 when missing) and brightness.
void GetPrintQualitySettingsFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode);

// "Fonts": the four Unicode fonts, the single-character stop, the variable texts and the fonts
// page's switches ("TTF_use" and "BMP_use" stored negated).
void GetFontSettingsFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode);

// "Printer": the fixed printer data from head width, resolution (300 when missing, 0 or less)
// and printable size, and the widths derived from them. TRUE when "HeadWidthByte" was found.
BOOL GetFixedPrinterSettingsFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode);

// "Barcode": the printer barcodes' base point, rotation and end flags; every block into its entry
// of table1D (unless "Code39_21" lacks three of its first four items); the correction flags.
// Without standards, for a table that holds stored values, a missing module width keeps the
// entry's instead of taking 3.
void GetBarcodeSettingsFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode, BARCODES_1D* table1D,
                               bool standards = true);

// One block of "Barcode" into a table entry. The first returns how many of "AutoModus",
// "Drehung", "Hoehe" and "V1Dick" are missing, and reads the rest only when one was there; the
// others read their block only when "AutoModus" is there.
INT GetBarcode1DFromXML(HANDLE hPrinter, LPCWSTR blockTag, BARCODE_1D* entry);
void GetBarcode1DEanFromXML(HANDLE hPrinter, LPCWSTR blockTag, BARCODE_1D_EAN* entry);
void GetBarcode1DModulFromXML(HANDLE hPrinter, LPCWSTR blockTag, BARCODE_1D_MODUL* entry);

// "Barcode_2D_TTF": each block whose "AutoModus" is there into its block of table2D.
void GetBarcode2D_TTFSettingsFromXML(HANDLE hPrinter, BARCODES_2D* table2D);

// The DEVMODE readers on any item source. hPrinter receives "MaterialName" where the source's
// profile collects material names.
void ReadMaterialMulticol(XmlItemSource& source, XJ_DEVMODE& devmode, DWORD deviceOptions,
                          HANDLE hPrinter);
DWORD ReadLayoutSize(XmlItemSource& source, XJ_DEVMODE& devmode);
void ReadPrintParameter(XmlItemSource& source, XJ_DEVMODE& devmode);
void ReadPrintjob(XmlItemSource& source, XJ_DEVMODE& devmode);
void ReadColorPrint(XmlItemSource& source, XJ_DEVMODE& devmode);
void ReadPrintQuality(XmlItemSource& source, XJ_DEVMODE& devmode);
void ReadFontSettings(XmlItemSource& source, XJ_DEVMODE& devmode);
BOOL ReadFixedPrinterSettings(XmlItemSource& source, XJ_DEVMODE& devmode);
