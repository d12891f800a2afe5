// The two limit readers: tables of items over the settings core's limit reader.
#include "paramexport/export_limits.h"

#include <cstddef>
#include <cstring>

#include "settings/xml/xml_item_source.h"
#include "settings/xml/xml_record_readers.h"

namespace ekx {

namespace {

// Each item gives the element name, its field's offset in FENWOLD_PARAM, and built-in values for
// kinds 1, 2 and 3. Contrast, for example, defaults to 70, with 50 as its minimum and 120 as its
// maximum. Enable is the one item marked false, and its built-ins are 0.
constexpr XmlLimitItem kFenwoldItems[] = {
    {TEXT("Send"), offsetof(FENWOLD_PARAM, dwSend), XmlField::Long, true, {127, 127, 127}},
    {TEXT("Contrast"), offsetof(FENWOLD_PARAM, dwContrast), XmlField::Long, true, {70, 50, 120}},
    {TEXT("XOffset"), offsetof(FENWOLD_PARAM, lXOffset), XmlField::Long, true, {0, 0, 990}},
    {TEXT("LabelOffset"),
     offsetof(FENWOLD_PARAM, dwLabelOffset),
     XmlField::Long,
     true,
     {0, 0, 9900}},
    {TEXT("Gap"), offsetof(FENWOLD_PARAM, dwGap), XmlField::Long, true, {0, 0, 9900}},
    {TEXT("Lanes"), offsetof(FENWOLD_PARAM, dwLanes), XmlField::Long, true, {1, 1, 99}},
    {TEXT("Enable"), offsetof(FENWOLD_PARAM, dwDlgEnable), XmlField::Long, false, {0, 0, 0}},
};

// The trace name, the settings file "Fenwold_Dlg" and the block "Options", which kinds 2 and 3
// read with "_Min" or "_Max" appended.
constexpr XmlLimitBlock kFenwoldBlock{TEXT("GetFenwoldOptionsFromXML"), TEXT("Fenwold_Dlg"),
                                      TEXT("Options"), true, kFenwoldItems};

// The partner module sends all its records unless its file says otherwise, whatever the kind.
constexpr DWORD kFenwoldSendAll = 127;

}  // namespace

void GetShiftOptimLimitsFromXML(SHIFT_OPTIM_PARAM* record, HANDLE hPrinter, DWORD kind) {
  if (record == nullptr) return;
  PrinterXmlSource source(hPrinter);
  ReadShiftOptimBlock(source, kind, *record);
  // The switch word is cleared whatever the XML held.
  record->dwDlgEnable = 0;
}

void GetFenwoldOptionsFromXML(FENWOLD_PARAM* record, HANDLE hPrinter, DWORD kind) {
  if (record == nullptr) return;
  // Zeroed first so that kind 0 leaves missing items 0. dwSend is then preset to 127, since the
  // items table carries the same value for every kind.
  std::memset(record, 0, sizeof(*record));
  record->dwSend = kFenwoldSendAll;
  PrinterXmlSource source(hPrinter);
  ReadXmlLimitItems(source, kFenwoldBlock, kind, record);
}

}  // namespace ekx
