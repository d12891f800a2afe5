// Item sources, value conversion and the item tables of the settings XML readers.
#include "settings/xml/xml_item_source.h"

#include <cstring>

#include "settings/library/text_helpers.h"
#include "settings/library/trace_output.h"

// The readers consult these values through source.profile(). For example, a missing "PaperLength"
// gives 500, a missing "PhotocellPWM" gives 18, and material names are collected.
const XmlReaderProfile kUiXmlProfile{
    .tracePrefix = TEXT("UI(xmlUI.cpp):  "),
    .errorPrefix = TEXT("ERROR UI(xmlUI.cpp):  "),
    .paperLengthStandard = 500,
    .photocellPwmStandard = 18,
    .legacyDeviceItems = true,
    .backupNeedsEnableBackup = true,
    .languageFromSystem = true,
    .materialList = true,
    .colorRibbonStandard = true,
    .printOrderEmptied = true,
    .fontCodepage = true,
    .round = RoundToInt,
};

INT PrinterXmlSource::Read(LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR value) {
  // The result is passed back unchanged; callers count only XML_OK as found.
  return ReadXML(hPrinter_, group, block, item, value, TRUE);
}

// _wtol takes the leading digits, so "12abc" gives 12, and text that is not a number gives 0, as
// does a null value.
LONG XmlNumber(LPCWSTR value) { return value != nullptr ? _wtol(value) : 0; }

bool ReadXmlNumber(XmlItemSource& source, LPCWSTR group, LPCWSTR block, LPCWSTR item,
                   LONG& number) {
  WCHAR value[kXmlValueChars] = {};
  // Any result other than XML_OK leaves number untouched, which lets callers preset it to a
  // standard.
  if (source.Read(group, block, item, value) != XML_OK) return false;
  number = XmlNumber(value);
  return true;
}

bool ReadXmlText(XmlItemSource& source, LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR text,
                 size_t maxChars) {
  WCHAR value[kXmlValueChars] = {};
  if (source.Read(group, block, item, value) != XML_OK) return false;
  // At most maxChars characters are copied, followed by a null, so text must hold maxChars + 1. A
  // 40-character value with maxChars 29 keeps its first 29.
  static_cast<void>(StringCchCopyNW(text, maxChars + 1, value, maxChars));
  return true;
}

void BuildLimitTag(LPCWSTR name, DWORD limitType, WCHAR (&tag)[kXmlTagChars]) {
  // Any limit type other than the minimum or maximum gives no suffix. "Speed" with the maximum
  // becomes "<" + "Speed" + kXmlMaxSuffix + ">".
  LPCWSTR suffix = limitType == kLimitMinimum   ? kXmlMinSuffix
                   : limitType == kLimitMaximum ? kXmlMaxSuffix
                                                : TEXT("");
  static_cast<void>(StringCchPrintfW(tag, kXmlTagChars, TEXT("<%s%s>"), name, suffix));
}

void StoreXmlNumber(void* record, size_t offset, XmlField field, LONG number) {
  BYTE* place = static_cast<BYTE*>(record) + offset;
  const WORD low = static_cast<WORD>(number);
  DWORD wide = static_cast<DWORD>(number);
  switch (field) {
    case XmlField::Long:
      break;
    // Only two bytes are written; the upper half of the place is not touched.
    case XmlField::Word:
      std::memcpy(place, &low, sizeof(low));
      return;
    case XmlField::WordSignExtended:
      // The low word is taken as signed. 65535 becomes 0xFFFF, then -1, then 0xFFFFFFFF.
      wide = static_cast<DWORD>(static_cast<LONG>(static_cast<SHORT>(low)));
      break;
    case XmlField::WordZeroExtended:
      // The low word is taken as unsigned. 65535 becomes 0x0000FFFF, and 70000 becomes 4464.
      wide = low;
      break;
    // The read bits are ORed into the stored value, so this kind only ever adds bits.
    case XmlField::OrLong: {
      DWORD old = 0;
      std::memcpy(&old, place, sizeof(old));
      wide |= old;
      break;
    }
  }
  // Copying by bytes makes no assumption about the alignment of the offset.
  std::memcpy(place, &wide, sizeof(wide));
}

namespace {

// An item of a block, or with a null block a single-line item whose start tag is given as item.
bool ReadTableNumber(XmlItemSource& source, LPCWSTR group, LPCWSTR block, LPCWSTR item,
                     LONG& number) {
  // With a null block, the item's text is the tag and is passed as the block.
  return block != nullptr ? ReadXmlNumber(source, group, block, item, number)
                          : ReadXmlNumber(source, group, item, nullptr, number);
}

}  // namespace

void ReadXmlNumberItems(XmlItemSource& source, LPCWSTR group, LPCWSTR block,
                        std::span<const XmlNumberItem> items, void* record, bool standards) {
  for (const XmlNumberItem& item : items) {
    LONG number = 0;
    if (ReadTableNumber(source, group, block, item.item, number)) {
      StoreXmlNumber(record, item.offset, item.field, number);
    } else if (item.hasStandard && standards) {
      StoreXmlNumber(record, item.offset, item.field, item.standard);
    }
  }
}

void ReadXmlFlagItems(XmlItemSource& source, LPCWSTR group, LPCWSTR block,
                      std::span<const XmlFlagItem> items, DWORD& flags) {
  for (const XmlFlagItem& item : items) {
    LONG number = 0;
    // Only the value 1 sets the bit. Values 0 and 2 and a missing item do nothing, so no bit is
    // ever cleared here.
    if (ReadTableNumber(source, group, block, item.item, number) && number == 1) flags |= item.bit;
  }
}

bool XmlLimitValue(const XmlLimitItem& item, DWORD limitType, LONG& value) {
  // The limit type must lie from kLimitStandard to kLimitMaximum. It picks its standard by its
  // distance from kLimitStandard.
  if (!item.hasStandard || limitType < kLimitStandard || limitType > kLimitMaximum) return false;
  value = item.standard[limitType - kLimitStandard];
  return true;
}

void ReadXmlLimitItems(XmlItemSource& source, const XmlLimitBlock& block, DWORD limitType,
                       void* record) {
  WCHAR tag[kXmlTagChars];
  // A block without limits is always read from its standard tag, whatever limit type is asked for.
  BuildLimitTag(block.name, block.withLimits ? limitType : kLimitStandard, tag);
  for (const XmlLimitItem& item : block.items) {
    LONG number = 0;
    if (ReadXmlNumber(source, block.group, tag, item.item, number)) {
      StoreXmlNumber(record, item.offset, item.field, number);
    } else if (item.field == XmlField::OrLong && item.hasStandard) {
      StoreXmlNumber(record, item.offset, item.field, item.standard[0]);
      DWORD enable = 0;
      std::memcpy(&enable, static_cast<BYTE*>(record) + item.offset, sizeof(enable));
      DebugPrintW(TEXT("%s%s() %s dwDlgEnable: 0x%x \r\n"), source.profile().tracePrefix,
                  block.reader, tag, enable);
    } else if (XmlLimitValue(item, limitType, number)) {
      StoreXmlNumber(record, item.offset, item.field, number);
    }
  }
}
