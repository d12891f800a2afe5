// SIDs: their binary layout, their text form "S-1-..." and the two-letter aliases of SDDL.
#include <cstring>

#include "internal/unicode.h"
#include "platform/sim_security.h"
#include "security/security_internal.h"

namespace xj::sec {
namespace {

// Revision byte, count byte and the six-byte identifier authority.
constexpr size_t kSidHeaderBytes = 8;
// The authority is six bytes, so it has at most 48 bits.
constexpr std::uint64_t kLargestAuthority = 0xFFFFFFFFFFFFull;

// An alias and the SID it stands for: a full text form, or a relative id below the account
// domain (domain true).
struct SidAlias {
  char16_t alias[3];
  const char16_t* sid;
  bool domain;
};
// AliasSidText places entries with domain true below the account domain's SID.
constexpr SidAlias kAliases[] = {
    {u"AN", u"S-1-5-7", false},      {u"AO", u"S-1-5-32-548", false},
    {u"AU", u"S-1-5-11", false},     {u"BA", u"S-1-5-32-544", false},
    {u"BG", u"S-1-5-32-546", false}, {u"BO", u"S-1-5-32-551", false},
    {u"BU", u"S-1-5-32-545", false}, {u"CG", u"S-1-3-1", false},
    {u"CO", u"S-1-3-0", false},      {u"DA", u"512", true},
    {u"DC", u"515", true},           {u"DD", u"516", true},
    {u"DG", u"514", true},           {u"DU", u"513", true},
    {u"IU", u"S-1-5-4", false},      {u"LA", u"500", true},
    {u"LG", u"501", true},           {u"LS", u"S-1-5-19", false},
    {u"NO", u"S-1-5-32-556", false}, {u"NS", u"S-1-5-20", false},
    {u"NU", u"S-1-5-2", false},      {u"PA", u"520", true},
    {u"PO", u"S-1-5-32-550", false}, {u"PS", u"S-1-5-10", false},
    {u"PU", u"S-1-5-32-547", false}, {u"RC", u"S-1-5-12", false},
    {u"RD", u"S-1-5-32-555", false}, {u"RE", u"S-1-5-32-552", false},
    {u"RU", u"S-1-5-32-554", false}, {u"SO", u"S-1-5-32-549", false},
    {u"SU", u"S-1-5-6", false},      {u"SY", u"S-1-5-18", false},
    {u"WD", u"S-1-1-0", false},
};

// Reads a decimal number (or, with allowHex, "0x" and hexadecimal digits) at the start of text up
// to limit; advances text past it. nullopt when there are no digits or the number is too large.
std::optional<std::uint64_t> ReadNumber(std::u16string_view& text, std::uint64_t limit,
                                        bool allowHex) {
  // The hex prefix is recognised only when more text follows it, so "0x" alone reads as 0 and
  // leaves "x".
  int base = 10;
  if (allowHex && text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  std::uint64_t value = 0;
  size_t digits = 0;
  for (; digits < text.size(); ++digits) {
    const char16_t c = text[digits];
    int digit = -1;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    if (digit < 0) break;
    value = value * base + static_cast<std::uint64_t>(digit);
    // Checked after every digit, so with limits of at most 48 bits, value * base never overflows
    // 64 bits.
    if (value > limit) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return value;
}

// Requires "S-1-", an authority, then one to SID_MAX_SUB_AUTHORITIES sub-authorities, each after a
// dash; anything left over fails. "S-1-5-32-544" gives authority 5, two sub-authorities and 16
// bytes.
std::optional<SidBytes> ParseSidText(std::u16string_view text) {
  if (text.substr(0, 4) != u"S-1-") return std::nullopt;
  text.remove_prefix(4);
  const std::optional<std::uint64_t> authority = ReadNumber(text, kLargestAuthority, true);
  if (!authority) return std::nullopt;
  std::vector<DWORD> subs;
  while (!text.empty()) {
    if (text[0] != u'-' || subs.size() == SID_MAX_SUB_AUTHORITIES) return std::nullopt;
    text.remove_prefix(1);
    const std::optional<std::uint64_t> sub = ReadNumber(text, 0xFFFFFFFFu, false);
    if (!sub) return std::nullopt;
    subs.push_back(static_cast<DWORD>(*sub));
  }
  if (subs.empty()) return std::nullopt;
  SidBytes sid(kSidHeaderBytes + subs.size() * sizeof(DWORD));
  sid[0] = SID_REVISION;
  sid[1] = static_cast<BYTE>(subs.size());
  // The authority is stored big-endian: 5 becomes 00 00 00 00 00 05.
  for (int i = 0; i < 6; ++i) sid[2 + i] = static_cast<BYTE>(*authority >> (8 * (5 - i)));
  // Sub-authorities are copied in the machine's byte order.
  std::memcpy(sid.data() + kSidHeaderBytes, subs.data(), subs.size() * sizeof(DWORD));
  return sid;
}

// A domain alias's text is the account domain SID, a dash and the relative id.
std::u16string AliasSidText(const SidAlias& alias) {
  return alias.domain ? Utf8ToUtf16(xjsim::kAccountDomainSid) + u"-" + alias.sid
                      : std::u16string(alias.sid);
}

}  // namespace

size_t SidLength(const BYTE* sid, size_t available) {
  if (sid == nullptr || available < kSidHeaderBytes || sid[0] != SID_REVISION ||
      sid[1] > SID_MAX_SUB_AUTHORITIES) {
    return 0;
  }
  // A count of 2 gives 8 + 2 * 4 = 16 bytes.
  const size_t length = kSidHeaderBytes + sid[1] * sizeof(DWORD);
  return length <= available ? length : 0;
}

std::optional<SidBytes> ParseSid(std::u16string_view text) {
  // Any two-character text is looked up only as an alias, case-sensitively; an unknown one fails
  // rather than being read as a SID.
  if (text.size() == 2) {
    for (const SidAlias& alias : kAliases) {
      if (text == alias.alias) return ParseSidText(AliasSidText(alias));
    }
    return std::nullopt;
  }
  return ParseSidText(text);
}

// Expects a valid SID; its bytes are read without checks.
std::u16string FormatSid(const BYTE* sid) {
  std::uint64_t authority = 0;
  for (int i = 0; i < 6; ++i) authority = (authority << 8) | sid[2 + i];
  std::string text = "S-1-";
  // Authorities that fit in 32 bits are written in decimal; larger ones as "0x" and twelve hex
  // digits.
  if (authority <= 0xFFFFFFFFu) {
    text += std::to_string(authority);
  } else {
    static constexpr char kHex[] = "0123456789ABCDEF";
    text += "0x";
    for (int shift = 44; shift >= 0; shift -= 4) text += kHex[(authority >> shift) & 0xF];
  }
  for (BYTE i = 0; i < sid[1]; ++i) {
    DWORD sub = 0;
    std::memcpy(&sub, sid + kSidHeaderBytes + i * sizeof(DWORD), sizeof sub);
    text += "-" + std::to_string(sub);
  }
  return Utf8ToUtf16(text);
}

std::u16string FormatSidOrAlias(const BYTE* sid) {
  const std::u16string text = FormatSid(sid);
  for (const SidAlias& alias : kAliases) {
    // The full text is compared with each alias's text, so the first matching alias in table order
    // is used.
    if (text == AliasSidText(alias)) return alias.alias;
  }
  return text;
}

}  // namespace xj::sec
