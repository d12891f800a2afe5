/*
 * Reads a printer's GPD and answers questions about it. PrinterGpdPath finds the driver's data
 * file; ReadWholeFile loads it, and ReadPrinterGpd joins the two with a message naming the printer
 * or file. ParseGpd turns the text into a tree of entries, keeping a stack of the child lists
 * still open. Find, Items, ToNumber and the helpers built on them then read first matches,
 * bracketed lists and numbers from that tree.
 */
#include "host/common/gpd_entries.h"

#include <sstream>

#include "host/common/system_error.h"
#include "platform/sim_spooler.h"

namespace xjhost {
namespace {

std::string Trim(const std::string& text) {
  // Strips spaces, tabs and carriage returns; getline splits only on '\n', so the '\r' of CRLF
  // lines goes here. A line of only blanks becomes "".
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::u16string PrinterGpdPath(HANDLE printer) {
  DWORD needed = 0;
  // The first call only asks for the size; an empty result comes back when that size is 0, the
  // second call fails or pDataFile is null.
  GetXJInstallW(printer, nullptr, 3, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  if (needed == 0 || !GetXJInstallW(printer, nullptr, 3, buffer.data(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  return info->pDataFile != nullptr ? info->pDataFile : u"";
}

bool ParseGpd(const std::string& text, std::vector<GpdEntry>& entries, std::string& error) {
  // open[0] is the top-level list; "{" pushes the children of the entry just read, "}" pops. After
  // "*Feature: PaperSize" and "{", each "*Option" lands in that Feature's children.
  std::vector<std::vector<GpdEntry>*> open{&entries};
  std::istringstream lines(text);
  size_t number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    line = Trim(line);
    // "*%" comment lines and blanks are skipped; other lines that are neither braces nor start
    // with '*' are dropped without an error.
    if (line.empty() || line.rfind("*%", 0) == 0) continue;
    if (line == "{") {
      if (open.back()->empty()) {
        error = "line " + std::to_string(number) + ": \"{\" without an entry";
        return false;
      }
      // The pointer stays valid: while a child list is open, entries go only into it, so the
      // parent vector holding the entry is never resized.
      open.push_back(&open.back()->back().children);
    } else if (line == "}") {
      if (open.size() == 1) {
        error = "line " + std::to_string(number) + ": \"}\" without \"{\"";
        return false;
      }
      open.pop_back();
    } else if (line[0] == '*') {
      // The keyword is the text after '*' up to the first colon and the value is the rest:
      // "*MasterUnits: PAIR(300, 300)" gives "MasterUnits" and "PAIR(300, 300)". A line without a
      // colon is all keyword, with an empty value.
      const size_t colon = line.find(':');
      GpdEntry entry;
      entry.keyword =
          Trim(line.substr(1, colon == std::string::npos ? std::string::npos : colon - 1));
      if (colon != std::string::npos) entry.value = Trim(line.substr(colon + 1));
      open.back()->push_back(entry);
    }
  }
  if (open.size() != 1) {
    // An unclosed brace is found only at the end of the text, so this message names no line.
    error = "a \"{\" is not closed";
    return false;
  }
  return true;
}

const GpdEntry* Find(const std::vector<GpdEntry>& entries, const std::string& keyword,
                     const std::string& value) {
  // Searches only this level, not children, and returns the first match in file order; an empty
  // value matches any value.
  for (const GpdEntry& entry : entries) {
    if (entry.keyword == keyword && (value.empty() || entry.value == value)) return &entry;
  }
  return nullptr;
}

std::vector<std::string> Items(const std::string& value) {
  std::vector<std::string> items;
  // Takes the text between the first '(' and the last ')', splits it at commas, trims each item
  // and drops empty ones: "PAIR(600, 600)" gives "600" and "600".
  const size_t open = value.find('('), close = value.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return items;
  std::istringstream list(value.substr(open + 1, close - open - 1));
  for (std::string item; std::getline(list, item, ',');) {
    if (!Trim(item).empty()) items.push_back(Trim(item));
  }
  return items;
}

bool ToNumber(const std::string& text, LONG& number) {
  // Digits only, so signs and spaces fail; nine digits reach at most 999999999, which fits a
  // 32-bit LONG.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
    return false;
  number = static_cast<LONG>(std::stol(text));
  return true;
}

LONG MasterUnitOf(const std::vector<GpdEntry>& gpd, LONG fallback) {
  const GpdEntry* units = Find(gpd, "MasterUnits");
  if (units == nullptr) return fallback;
  const std::vector<std::string> pair = Items(units->value);
  LONG x = 0;
  // Only the first item is used: "PAIR(300, 300)" gives 300; zero or a non-number gives the
  // fallback.
  return !pair.empty() && ToNumber(pair[0], x) && x > 0 ? x : fallback;
}

bool PairOf(const GpdEntry& entry, const std::string& keyword, LONG& first, LONG& second) {
  const GpdEntry* found = Find(entry.children, keyword);
  if (found == nullptr) return false;
  const std::vector<std::string> pair = Items(found->value);
  // When the first number reads but the second does not, first has already been written even
  // though the result is false.
  return pair.size() == 2 && ToNumber(pair[0], first) && ToNumber(pair[1], second);
}

bool PageDimensionsOf(const GpdEntry& option, LONG& width, LONG& length) {
  return PairOf(option, "PageDimensions", width, length);
}

std::string Unquoted(const std::string& value) {
  // Both ends must be quotes; a value with only one quote comes back unchanged.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return value.substr(1, value.size() - 2);
  return value;
}

std::vector<GpdOption> OptionsOf(const GpdEntry& feature) {
  std::vector<GpdOption> options;
  for (const GpdEntry& entry : feature.children) {
    if (entry.keyword != "Option") continue;
    GpdOption option;
    option.option = entry.value;
    const GpdEntry* name = Find(entry.children, "Name");
    option.name = name != nullptr ? Unquoted(name->value) : entry.value;
    LONG width = 0, length = 0;
    // Width and length stay 0 unless both dimensions read as positive numbers.
    if (PageDimensionsOf(entry, width, length) && width > 0 && length > 0) {
      option.width = width;
      option.length = length;
    }
    options.push_back(std::move(option));
  }
  return options;
}

bool ReadWholeFile(const std::u16string& path, std::string& text, std::string& failedCall,
                   DWORD& error) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    failedCall = "CreateFileW";
    error = GetLastError();
    return false;
  }
  text.clear();
  char block[4096];
  DWORD read = 0;
  BOOL ok = FALSE;
  // Reads 4096-byte blocks until ReadFile fails or reports 0 bytes, which marks the end of the
  // file.
  while ((ok = ReadFile(file, block, sizeof block, &read, nullptr)) != FALSE && read > 0)
    text.append(block, read);
  // GetLastError is taken after every read, so error is filled even when the read succeeds.
  error = GetLastError();
  CloseHandle(file);
  if (ok != FALSE) return true;
  failedCall = "ReadFile";
  return false;
}

bool ReadPrinterGpd(HANDLE printer, const std::u16string& printerName, std::u16string& path,
                    std::string& text, std::string& error) {
  path = PrinterGpdPath(printer);
  if (path.empty()) {
    error =
        "the driver of printer \"" + xjsim::ToUtf8(printerName) + "\" has no GPD as its data file";
    return false;
  }
  std::string failedCall;
  DWORD failure = 0;
  if (ReadWholeFile(path, text, failedCall, failure)) return true;
  // An open failure names both the file and the printer; a read failure names only the file.
  error = "the GPD \"" + xjsim::ToUtf8(path) + "\"" +
          (failedCall == "CreateFileW"
               ? " of printer \"" + xjsim::ToUtf8(printerName) + "\" cannot be opened"
               : std::string(" cannot be read")) +
          ": " + ErrorName(failure);
  return false;
}

}  // namespace xjhost
