// The rendering plug-in's settings XML group readers: the settings core's readers
// (settings/xml/xml_record_readers.h, settings/xml/xml_document_readers.h) read through the
// renderer's reader (renderer/readers/renderer_xml.h) with the renderer's profile kXmlProfile. Each
// takes the job's PDEV first and fills the caller's record; a null record is left alone. A reader
// that cannot have its value buffer of 260 characters (counted in the PDEV's iNewZaehler while it
// is held) reads nothing. The names are those of the settings core's readers, kept apart in the
// namespace uni.
#pragma once

#include "platform.h"
#include "renderer/state/oem_pdev.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"
#include "settings/xml/xml_item_source.h"

namespace uni {

// Where the renderer's readers differ from the user-interface plug-in's: "PaperLength" 50 and
// "PhotocellPWM" 14 when missing; no device items of older files in "PrintParameter"; the whole
// "Backup" block without "EnableBackup"; no system language, no material list, no standard ribbon,
// no emptied print order, no code page of the fonts page; Round_GraphicsUni for derived widths.
extern const XmlReaderProfile kXmlProfile;

// "Features": the twelve words, zeroed first; *size (optional) is 48 in every case.
void GetFeaturesFromXML(POEMPDEV pOemPDev, DWORD* size, SUPP_FEATURES* features);

// "DeviceSettings"/"Shiftopt" and "DeviceSettings"/"Photocell" with their standard values; the
// record is zeroed first and the limit type is not used.
void GetShiftoptFromXML(POEMPDEV pOemPDev, DWORD limitType, SHIFT_OPTIM_PARAM* shiftOptim);
void GetPhotocellFromXML(POEMPDEV pOemPDev, DWORD limitType, PHOTOCELL_PARAM* photocell);

// "DataTransmission" into the zeroed interface record.
void GetDataTransmissionParamFromXML_new(POEMPDEV pOemPDev, PRN_INTERFACE* prnInterface);

// The DEVMODE groups; a missing item keeps its field or takes its standard value.
void GetMaterialMulticolFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode);
void GetPrintParameterFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode);
void GetLayoutSizeFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode);
void GetColorPrintFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode);
void GetPrintjobFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode);
void GetPrintQualitySettingsFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode);
void GetFontSettingsFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode);

// "Printer": the fixed printer data and the widths derived from them. TRUE when "HeadWidthByte"
// was found.
BOOL GetFixedPrinterSettingsFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode);

}  // namespace uni
