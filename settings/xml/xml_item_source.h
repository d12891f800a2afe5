// What the group readers of the settings XML stand on: where a reader takes its values from (an
// item source), the rules by which the plug-ins' readers differ (a profile), the conversion of
// value texts, and tables that bind items to the fields of a record.
//
// Each group reader is written once against XmlItemSource. The user-interface plug-in's readers
// read through ReadXML with kUiXmlProfile; another plug-in passes its own source (its own reader
// state and tag rules) and its own profile.
#pragma once

#include <cstddef>
#include <span>

#include "platform.h"
#include "settings/xml/settings_xml.h"

// Where the plug-ins' readers differ. The user-interface plug-in's rules are kUiXmlProfile.
struct XmlReaderProfile {
  LPCWSTR tracePrefix;           // "UI(xmlUI.cpp):  "
  LPCWSTR errorPrefix;           // "ERROR UI(xmlUI.cpp):  "
  SHORT paperLengthStandard;     // "PaperLength" when missing
  WORD photocellPwmStandard;     // "PhotocellPWM" when missing
  bool legacyDeviceItems;        // "PrintParameter" also gives CutterMode ... ValScanPosition
  bool backupNeedsEnableBackup;  // a missing "EnableBackup" leaves the rest of its block unread
  bool languageFromSystem;       // a missing "Language" is the system's language
  bool materialList;             // "MaxMaterial" 0 when missing; the names become "MaterialName"
  bool colorRibbonStandard;      // "ColorRibbon" 1 when missing
  bool printOrderEmptied;        // a missing "PrintOrder" empties the print order
  bool fontCodepage;             // "FontDlg" gives the code page
  INT (*round)(double);          // rounding of the derived fixed printer data
};

extern const XmlReaderProfile kUiXmlProfile;

// One value of the settings XML as ReadXML finds it: the block as its start tag ("<Dispenser>",
// "<Dispenser_Max>"), a single-line item's start tag with a null item, or a bare word ("Short").
class XmlItemSource {
 public:
  explicit XmlItemSource(const XmlReaderProfile& profile) : profile_(profile) {}
  XmlItemSource(const XmlItemSource&) = delete;
  XmlItemSource& operator=(const XmlItemSource&) = delete;

  // An XML_* result; value (kXmlValueChars characters) holds the text on XML_OK.
  virtual INT Read(LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR value) = 0;
  const XmlReaderProfile& profile() const { return profile_; }

 protected:
  ~XmlItemSource() = default;

 private:
  const XmlReaderProfile& profile_;
};

// The user-interface plug-in's source: ReadXML for a printer, within one reader session for the
// source's life, so that a per-model file that the reads open is closed when the reader ends.
class PrinterXmlSource final : public XmlItemSource {
 public:
  explicit PrinterXmlSource(HANDLE hPrinter) : XmlItemSource(kUiXmlProfile), hPrinter_(hPrinter) {}
  INT Read(LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR value) override;
  HANDLE printer() const { return hPrinter_; }

 private:
  HANDLE hPrinter_;
  SettingsXmlSession session_;
};

// The number of a value text: leading blanks skipped, a sign taken, the first other character
// ends it; 0 for an empty or non-numeric text.
LONG XmlNumber(LPCWSTR value);

// An item's number; false (number untouched) when the item is missing.
bool ReadXmlNumber(XmlItemSource& source, LPCWSTR group, LPCWSTR block, LPCWSTR item, LONG& number);

// An item's text cut to maxChars characters into text (maxChars + 1 characters at least); false
// (text untouched) when the item is missing.
bool ReadXmlText(XmlItemSource& source, LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR text,
                 size_t maxChars);

// The "<name>" tag of a block, with "_Min" for limit type 2 and "_Max" for 3 before the ">".
inline constexpr DWORD kLimitStandard = 1;
inline constexpr DWORD kLimitMinimum = 2;
inline constexpr DWORD kLimitMaximum = 3;
inline constexpr size_t kXmlTagChars = 64;
void BuildLimitTag(LPCWSTR name, DWORD limitType, WCHAR (&tag)[kXmlTagChars]);

// How an item's number goes into its field.
enum class XmlField {
  Long,              // a 32-bit field
  Word,              // a 16-bit field: the low 16 bits
  WordSignExtended,  // a 32-bit field from the low 16 bits, sign-extended
  WordZeroExtended,  // a 32-bit field from the low 16 bits, zero-extended
  OrLong,            // ORed into a 32-bit switch word
};

// An item of a block and its field in a record; a missing item stores the standard value, or
// leaves the field as it was.
struct XmlNumberItem {
  LPCWSTR item;
  XmlField field;
  size_t offset;
  bool hasStandard;
  LONG standard;
};

// Stores a number into the field at offset of record.
void StoreXmlNumber(void* record, size_t offset, XmlField field, LONG number);

// Reads each item of one block into record. With a null block the items are single-line items of
// the group, each named by its start tag ("<MasterUnit>"). Without standards a missing item leaves
// its field as it was also where the item has a standard value.
void ReadXmlNumberItems(XmlItemSource& source, LPCWSTR group, LPCWSTR block,
                        std::span<const XmlNumberItem> items, void* record, bool standards = true);

// An item that sets a flag bit when its number is 1.
struct XmlFlagItem {
  LPCWSTR item;
  DWORD bit;
};

// Sets into flags the bit of each item of one block (or single-line item, as above) whose number
// is 1; never clears one.
void ReadXmlFlagItems(XmlItemSource& source, LPCWSTR group, LPCWSTR block,
                      std::span<const XmlFlagItem> items, DWORD& flags);

// An item whose missing value depends on the limit type: the standard, minimum or maximum value.
// A missing OrLong item ORs its first value into the switch word, whatever the limit type.
struct XmlLimitItem {
  LPCWSTR item;
  size_t offset;
  XmlField field;
  bool hasStandard;
  LONG standard[3];  // for kLimitStandard, kLimitMinimum, kLimitMaximum
};

// A block that may also stand with "_Min" and "_Max" appended to its name.
struct XmlLimitBlock {
  LPCWSTR reader;  // the reader's name, for the trace
  LPCWSTR group;
  LPCWSTR name;
  bool withLimits;  // false: always the block under its own name
  std::span<const XmlLimitItem> items;
};

// The value of a missing item for the limit type; false when none is stored (no standard value,
// or a limit type other than the three).
bool XmlLimitValue(const XmlLimitItem& item, DWORD limitType, LONG& value);

// Reads the items of the block of the limit type into record; a missing switch word is traced.
void ReadXmlLimitItems(XmlItemSource& source, const XmlLimitBlock& block, DWORD limitType,
                       void* record);
