// The record builders of the settings XML: the supported-feature words, the interface record, the
// mounted equipment, and the photocell and shift-optimisation records with their limits (layouts
// in settings/records/printer_records.h). Each builder returns a new zero-filled record of the
// process heap that the caller frees with HeapFree, or null when memory is short. A missing item
// gives the field's standard value, or 0.
#pragma once

#include "platform.h"
#include "settings/records/printer_records.h"
#include "settings/xml/xml_item_source.h"

// Size of the feature words as the feature reader reports it.
inline constexpr DWORD kSuppFeaturesSize = sizeof(SUPP_FEATURES);

// "DeviceSettings"/"Shiftopt" of the limit type (settings/xml/xml_item_source.h); "Enable" is ORed
// into the switch word, 0x1100 when it is missing.
PSHIFT_OPTIM_PARAM GetShiftOptimParamFromXML(HANDLE hPrinter, DWORD limitType);

// "DeviceSettings"/"Photocell" of the limit type; "Enable" ORed in, 0x11 when it is missing.
PPHOTOCELL_PARAM GetPhotocellParamFromXML(HANDLE hPrinter, DWORD limitType);

// The four blocks of "DataTransmission". A path item is stored, cut to 259 characters, only when
// the path exists on this machine (a wrong path is traced and left empty).
PPRN_INTERFACE GetDataTransmissionParamFromXML_new(HANDLE hPrinter);

// "MountedOptions"/"Device"; "OptionEnable" is ORed into the switch word.
PPRINTER_OPTIONS GetAusstattungParamFromXML_new(HANDLE hPrinter);

// The blocks of "Features", one word each: a block without its first item gives 0; otherwise each
// item of value 1 sets its bit, and "Extended_Codepage" is set also when it is missing. *size
// (optional) receives kSuppFeaturesSize.
PSUPP_FEATURES GetFeaturesFromXML_new(HANDLE hPrinter, DWORD* size);

// The same readers on a caller's record, which they zero first, for any item source.
void ReadShiftOptimBlock(XmlItemSource& source, DWORD limitType, SHIFT_OPTIM_PARAM& record);
void ReadPhotocellBlock(XmlItemSource& source, DWORD limitType, PHOTOCELL_PARAM& record);
void ReadDataTransmission(XmlItemSource& source, PRN_INTERFACE& record);
void ReadMountedOptions(XmlItemSource& source, PRINTER_OPTIONS& record);
void ReadFeatureWords(XmlItemSource& source, SUPP_FEATURES& record);
