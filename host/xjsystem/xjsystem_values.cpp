// Registry values on the command line: parsed from --type and --data, printed with their type,
// binary data as hexadecimal bytes.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "host/xjsystem/xjsystem.h"
#include "platform/registry.h"

namespace xjsystem {
namespace {

// ShownType reads this table; ParseValue matches the --type texts itself, so entries without an
// option can only be shown, never parsed.
struct TypeName {
  const char* option;  // as --type takes it
  const char* shown;
  DWORD type;
};
constexpr TypeName kTypes[] = {
    {"dword", "REG_DWORD", REG_DWORD},         {"sz", "REG_SZ", REG_SZ},
    {"binary", "REG_BINARY", REG_BINARY},      {"multi_sz", "REG_MULTI_SZ", REG_MULTI_SZ},
    {nullptr, "REG_EXPAND_SZ", REG_EXPAND_SZ}, {nullptr, "REG_NONE", REG_NONE},
};

// Width of one dump line, and also the largest value that PrintValue shows on a single line
// without offsets.
constexpr size_t kBytesPerLine = 16;

// Adds one terminating NUL character in native byte order; "ab" becomes 6 bytes, the last two
// zero.
std::vector<BYTE> WideData(const std::u16string& text) {
  std::vector<BYTE> data((text.size() + 1) * sizeof(char16_t), 0);
  std::memcpy(data.data(), text.data(), text.size() * sizeof(char16_t));
  return data;
}

// An odd trailing byte is dropped because the length is divided by two.
std::u16string TextOf(const std::vector<BYTE>& data) {
  std::u16string text(data.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
  return text;
}

// "0x1f", "31": a 32-bit number; false for anything else.
bool ParseDword(const std::string& text, DWORD& value) {
  // A leading minus is refused because stoull would accept "-1" and wrap it to a huge value.
  if (text.empty() || text[0] == '-') return false;
  size_t used = 0;
  unsigned long long number = 0;
  try {
    // Base 0 picks the radix from the prefix: "0x1f" is hex, "010" is octal 8, "31" decimal;
    // non-numbers and overflow throw.
    number = std::stoull(text, &used, 0);
  } catch (const std::exception&) {
    return false;
  }
  // Trailing text such as "12abc" leaves used short of the length and is refused.
  if (used != text.size() || number > 0xFFFFFFFFull) return false;
  value = static_cast<DWORD>(number);
  return true;
}

// "01 0a ff" or "010aff": bytes; false for an odd number of digits or another character.
bool ParseHex(const std::string& text, std::vector<BYTE>& data) {
  std::string digits;
  for (char c : text) {
    // Separators are dropped before pairing, so digits pair across them: "0 1 0a" gives bytes 01
    // 0a.
    if (c == ' ' || c == ':' || c == ',') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    digits += c;
  }
  if (digits.size() % 2 != 0) return false;
  for (size_t i = 0; i < digits.size(); i += 2) {
    // Bytes are appended to whatever data already holds; ParseValue clears it first.
    data.push_back(static_cast<BYTE>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  }
  return true;
}

std::string Hex(const BYTE* bytes, size_t count) {
  std::ostringstream out;
  for (size_t i = 0; i < count; ++i) {
    out << (i == 0 ? "" : " ") << std::hex << std::setw(2) << std::setfill('0')
        << static_cast<unsigned>(bytes[i]);
  }
  return out.str();
}

// The bytes of the dump lines from offset on that hold nothing but zero bytes.
size_t ZeroLinesAt(const std::vector<BYTE>& data, size_t offset) {
  // Advances whole lines from offset and stops at the first line with a nonzero byte; a short
  // final line counts if it is all zero. Forty zero bytes from offset 0 give 16, 32, then 40.
  size_t end = offset;
  while (end < data.size()) {
    const size_t lineEnd = std::min(end + kBytesPerLine, data.size());
    if (std::any_of(data.begin() + static_cast<std::ptrdiff_t>(end),
                    data.begin() + static_cast<std::ptrdiff_t>(lineEnd),
                    [](BYTE b) { return b != 0; }))
      break;
    end = lineEnd;
  }
  return end - offset;
}

const char* ShownType(DWORD type) {
  for (const TypeName& name : kTypes) {
    // The first entry with the type wins; an unlisted type shows as REG_UNKNOWN.
    if (name.type == type) return name.shown;
  }
  return "REG_UNKNOWN";
}

}  // namespace

int ParseValue(const std::string& name, const Arguments& args, xjsim::RegistryValue& value) {
  const std::string type = args.Get("--type");
  const auto found = args.options.find("--data");
  if (type.empty() || found == args.options.end())
    return Complain("a value needs --type and --data", kUsage);
  const std::vector<std::string>& data = found->second;
  value.name = name;
  value.data.clear();
  if (type == "dword") {
    DWORD number = 0;
    if (data.size() != 1 || !ParseDword(data[0], number))
      return Complain("not a 32-bit number: " + data[0], kUsage);
    value.type = REG_DWORD;
    value.data.resize(sizeof number);
    // The four bytes are copied in the machine's byte order.
    std::memcpy(value.data.data(), &number, sizeof number);
  } else if (type == "sz") {
    value.type = REG_SZ;
    // With several --data texts only the last one is stored.
    value.data = WideData(xjsim::ToUtf16(data.back()));
  } else if (type == "binary") {
    value.type = REG_BINARY;
    if (data.size() != 1 || !ParseHex(data[0], value.data))
      return Complain("not hexadecimal bytes: " + data[0], kUsage);
  } else if (type == "multi_sz") {
    // Each --data is one item; the list ends with an empty item.
    std::u16string joined;
    // Each item gets its own NUL and WideData adds the final one: "a", "b" becomes a\0b\0\0.
    for (const std::string& item : data) joined += xjsim::ToUtf16(item) + u'\0';
    value.type = REG_MULTI_SZ;
    value.data = WideData(joined);
  } else {
    return Complain("unknown value type: " + type + " (dword, sz, binary or multi_sz)", kUsage);
  }
  return kOk;
}

void PrintValue(std::ostream& out, const xjsim::RegistryValue& value, Dump dump) {
  out << (value.name.empty() ? "(default)" : value.name) << "  " << ShownType(value.type) << "  ";
  const std::vector<BYTE>& data = value.data;
  // A DWORD value whose data is not exactly four bytes falls through to the byte dump.
  if (value.type == REG_DWORD && data.size() == sizeof(DWORD)) {
    DWORD number = 0;
    std::memcpy(&number, data.data(), sizeof number);
    out << "0x" << std::hex << std::setw(8) << std::setfill('0') << number << std::dec << " ("
        << number << ")\n";
  } else if (value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ) {
    std::u16string text = TextOf(data);
    while (!text.empty() && text.back() == u'\0') text.pop_back();
    // The items of a list are shown one after the other, each in quotes.
    for (size_t start = 0;;) {
      const size_t end = text.find(u'\0', start);
      out << (start == 0 ? "" : ", ") << '"' << xjsim::ToUtf8(text.substr(start, end - start))
          << '"';
      if (end == std::u16string::npos) break;
      start = end + 1;
    }
    out << "\n";
  } else if (data.size() <= kBytesPerLine) {
    out << Hex(data.data(), data.size()) << "\n";
  } else {
    out << data.size() << " bytes\n";
    for (size_t offset = 0; offset < data.size();) {
      out << "    " << std::hex << std::setw(4) << std::setfill('0') << offset << std::dec << ": ";
      // A run is folded only when it exceeds one line, so a single zero line still prints its
      // bytes.
      const size_t zeros = dump == Dump::ZeroRunsFolded ? ZeroLinesAt(data, offset) : 0;
      if (zeros > kBytesPerLine) {
        out << zeros << " zero bytes\n";
        // The offset stays a multiple of 16 or reaches the end, because ZeroLinesAt counts whole
        // lines.
        offset += zeros;
        continue;
      }
      const size_t count = std::min(kBytesPerLine, data.size() - offset);
      out << Hex(data.data() + offset, count) << "\n";
      offset += count;
    }
  }
}

}  // namespace xjsystem
