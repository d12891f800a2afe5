// A printer's GPD as the hosts read it, the way the universal driver sees it: nested entries,
// "*Keyword: value" lines, an entry's own entries between "{" and "}" on lines of their own, "*%"
// comment lines. xjprint takes a job's commands from it, xjuidriver the choices of the options
// page.
#pragma once

#include <string>
#include <vector>

#include "platform.h"

namespace xjhost {

struct GpdEntry {
  std::string keyword;  // without its "*"
  std::string value;    // trimmed, quotes kept
  std::vector<GpdEntry> children;
};

// The entries of the GPD text; false with a message naming the line when braces do not match.
bool ParseGpd(const std::string& text, std::vector<GpdEntry>& entries, std::string& error);

// The first entry with the keyword (and the value, when one is given); null when there is none.
const GpdEntry* Find(const std::vector<GpdEntry>& entries, const std::string& keyword,
                     const std::string& value = "");

// "PAIR(600, 600)" or "LIST(a, b)": the items between the brackets.
std::vector<std::string> Items(const std::string& value);

// A whole number of at most nine digits; false for anything else.
bool ToNumber(const std::string& text, LONG& number);

// The first number of *MasterUnits, or the fallback when the GPD has none that is positive.
LONG MasterUnitOf(const std::vector<GpdEntry>& gpd, LONG fallback);

// The two numbers of an entry's own entry with the keyword, such as "*MaxSize: PAIR(1370, 14173)";
// false when it has none that reads as two numbers.
bool PairOf(const GpdEntry& entry, const std::string& keyword, LONG& first, LONG& second);

// An option's *PageDimensions: PAIR(width, length) in master units; false when it has none that
// reads as two numbers.
bool PageDimensionsOf(const GpdEntry& option, LONG& width, LONG& length);

// "\"Label 80 x 50 mm\"": the text between the quotes; a value without quotes as it stands.
std::string Unquoted(const std::string& value);

// One *Option of a feature as the universal driver reads it.
struct GpdOption {
  std::string option;  // its keyword in the GPD ("LABEL80X50", "CUSTOMSIZE")
  std::string name;    // its *Name unquoted, else its keyword
  LONG width = 0;      // *PageDimensions in master units; 0 when it has none of positive size
  LONG length = 0;
};

// The *Option entries of a feature in GPD order.
std::vector<GpdOption> OptionsOf(const GpdEntry& feature);

// A whole file's bytes; false with the call that failed ("CreateFileW" or "ReadFile") and its
// error.
bool ReadWholeFile(const std::u16string& path, std::string& text, std::string& failedCall,
                   DWORD& error);

// The path of the GPD that is the data file of the printer's driver; empty when it has none.
std::u16string PrinterGpdPath(HANDLE printer);

// The text of the GPD that is the data file of the printer's driver, and that file's path; false
// with a message naming the printer or the file when the driver has none or it cannot be read.
bool ReadPrinterGpd(HANDLE printer, const std::u16string& printerName, std::u16string& path,
                    std::string& text, std::string& error);

}  // namespace xjhost
