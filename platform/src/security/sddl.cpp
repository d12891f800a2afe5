// Security descriptors in their self-relative form and their text form (SDDL): reading a text
// into a descriptor, writing a descriptor's parts as text, and checking a descriptor's layout.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "internal/unicode.h"
#include "security/security_internal.h"

namespace xj::sec {
namespace {

// Size of the fixed descriptor header that ParseSddl reserves at offset 0. Every part appended
// after it gets a nonzero offset, so an offset of 0 can mean the part is absent.
constexpr size_t kHeaderBytes = sizeof(SECURITY_DESCRIPTOR_RELATIVE);
// Bytes before an entry's SID: the entry header and the mask. An entry's size is this plus its
// SID's size.
constexpr size_t kAceFixedBytes = offsetof(ACCESS_ALLOWED_ACE, SidStart);
// An ACL's size is held in a WORD, so a list built from text may not exceed this many bytes, its
// header included.
constexpr size_t kLargestAcl = 0xFFFF;

// Copies through memcpy, so values at unaligned offsets inside a descriptor can be read.
template <typename T>
T Read(const BYTE* at) {
  T value{};
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The caller must already have sized bytes to hold at + sizeof value; nothing is resized here.
template <typename T>
void Write(std::vector<BYTE>& bytes, size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Two-letter codes of SDDL and their bits.
struct Code {
  char16_t text[3];
  DWORD bits;
};

// Rights with one bit each, in the order of their bits; output uses only these.
constexpr Code kRightLetters[] = {
    {u"CC", 0x1},        {u"DC", 0x2},        {u"LC", 0x4},        {u"SW", 0x8},
    {u"RP", 0x10},       {u"WP", 0x20},       {u"DT", 0x40},       {u"LO", 0x80},
    {u"CR", 0x100},      {u"SD", 0x10000},    {u"RC", 0x20000},    {u"WD", 0x40000},
    {u"WO", 0x80000},    {u"GA", 0x10000000}, {u"GX", 0x20000000}, {u"GW", 0x40000000},
    {u"GR", 0x80000000},
};
// Rights that stand for several bits, read but never written.
constexpr Code kRightGroups[] = {
    {u"FA", 0x1F01FF}, {u"FR", 0x120089}, {u"FW", 0x120116}, {u"FX", 0x1200A0},
    {u"KA", 0xF003F},  {u"KR", 0x20019},  {u"KW", 0x20006},  {u"KX", 0x20019},
};
constexpr Code kAceFlags[] = {
    {u"OI", OBJECT_INHERIT_ACE},
    {u"CI", CONTAINER_INHERIT_ACE},
    {u"NP", NO_PROPAGATE_INHERIT_ACE},
    {u"IO", INHERIT_ONLY_ACE},
    {u"ID", INHERITED_ACE},
    {u"SA", SUCCESSFUL_ACCESS_ACE_FLAG},
    {u"FA", FAILED_ACCESS_ACE_FLAG},
};

// Linear, case-sensitive search of a code table; nullopt when the two letters match no entry.
std::optional<DWORD> CodeBits(std::u16string_view text, const Code* codes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (text == codes[i].text) return codes[i].bits;
  }
  return std::nullopt;
}

// One list of the text: its flags and entries, each entry already in its binary form.
struct ListText {
  // Set as soon as "D:" or "S:" is seen, which also makes ParseText refuse a second tag of the
  // same kind.
  bool present = false;
  bool null = false;  // "NO_ACCESS_CONTROL"
  // Only the protected, auto-inherit-request and auto-inherited bits of this one list.
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  // Entries lie back to back exactly as they will follow the ACL header in the descriptor.
  std::vector<BYTE> entries;
  // ParseAce keeps this below 0xFFFF so it fits the ACL header's WORD.
  WORD count = 0;
};

struct DescriptorText {
  std::optional<SidBytes> owner;
  std::optional<SidBytes> group;
  ListText dacl;
  ListText sacl;
};

// A text starting with a digit is one number read by strtoull with base 0, so "0x1F01FF" is hex, a
// leading 0 is octal and anything else decimal; the whole text must be consumed and fit in 32
// bits. Otherwise the text is two-letter codes, single-bit ones tried before groups, ORed
// together: "GAGR" gives 0x90000000 and an empty text gives 0.
DWORD ParseRights(std::u16string_view text, ACCESS_MASK& mask) {
  mask = 0;
  if (!text.empty() && text[0] >= u'0' && text[0] <= u'9') {
    const std::string narrow = Utf16ToUtf8(text);
    char* end = nullptr;
    const unsigned long long value = std::strtoull(narrow.c_str(), &end, 0);
    if (end == narrow.c_str() || *end != 0 || value > 0xFFFFFFFFull) return ERROR_INVALID_PARAMETER;
    mask = static_cast<ACCESS_MASK>(value);
    return ERROR_SUCCESS;
  }
  // An odd length cannot be split into two-letter codes.
  if (text.size() % 2 != 0) return ERROR_INVALID_PARAMETER;
  for (size_t i = 0; i < text.size(); i += 2) {
    const std::u16string_view code = text.substr(i, 2);
    std::optional<DWORD> bits = CodeBits(code, kRightLetters, std::size(kRightLetters));
    if (!bits) bits = CodeBits(code, kRightGroups, std::size(kRightGroups));
    if (!bits) return ERROR_INVALID_PARAMETER;
    mask |= *bits;
  }
  return ERROR_SUCCESS;
}

// Flags are ORed, so a repeated code is accepted and changes nothing; an empty text gives no
// flags. "FA" here is looked up only among entry flags, not among the rights groups.
DWORD ParseAceFlags(std::u16string_view text, BYTE& flags) {
  flags = 0;
  if (text.size() % 2 != 0) return ERROR_INVALID_PARAMETER;
  for (size_t i = 0; i < text.size(); i += 2) {
    const std::optional<DWORD> bits = CodeBits(text.substr(i, 2), kAceFlags, std::size(kAceFlags));
    if (!bits) return ERROR_INVALID_PARAMETER;
    flags = static_cast<BYTE>(flags | *bits);
  }
  return ERROR_SUCCESS;
}

// One entry "type;flags;rights;object;inherited object;sid" (without its parentheses), appended to
// the list in its binary form.
DWORD ParseAce(std::u16string_view text, bool system, ListText& list) {
  // Demands exactly five semicolons: a missing one before the last field, or one inside the last
  // field, fails. "A;;GA;;;SY" splits into A, empty, GA, empty, empty and SY.
  std::u16string_view fields[6];
  for (size_t i = 0; i < 6; ++i) {
    const size_t semicolon = text.find(u';');
    if ((semicolon == std::u16string_view::npos) != (i == 5)) return ERROR_INVALID_PARAMETER;
    fields[i] = text.substr(0, semicolon);
    text.remove_prefix(semicolon == std::u16string_view::npos ? text.size() : semicolon + 1);
  }
  BYTE type = 0;
  // Allow and deny entries are accepted only in the DACL, and audit entries only in the SACL.
  if (!system && fields[0] == u"A") {
    type = ACCESS_ALLOWED_ACE_TYPE;
  } else if (!system && fields[0] == u"D") {
    type = ACCESS_DENIED_ACE_TYPE;
  } else if (system && fields[0] == u"AU") {
    type = SYSTEM_AUDIT_ACE_TYPE;
  } else {
    return ERROR_INVALID_PARAMETER;
  }
  BYTE flags = 0;
  ACCESS_MASK mask = 0;
  if (const DWORD error = ParseAceFlags(fields[1], flags); error != ERROR_SUCCESS) return error;
  if (const DWORD error = ParseRights(fields[2], mask); error != ERROR_SUCCESS) return error;
  // Any text in the two object fields fails.
  if (!fields[3].empty() || !fields[4].empty()) return ERROR_INVALID_PARAMETER;
  const std::optional<SidBytes> sid = ParseSid(fields[5]);
  if (!sid) return ERROR_INVALID_SID;
  // For SY (S-1-5-18, a 12-byte SID) the entry is 8 + 12 = 20 bytes.
  const size_t aceSize = kAceFixedBytes + sid->size();
  // Rejects an entry that would push the list header plus entries past 0xFFFF bytes, or the count
  // past a WORD, so the casts in AppendList cannot wrap.
  if (sizeof(ACL) + list.entries.size() + aceSize > kLargestAcl || list.count == 0xFFFF)
    return ERROR_INVALID_PARAMETER;
  const size_t at = list.entries.size();
  list.entries.resize(at + aceSize);
  // The header carries the whole entry's size, which is what lets readers step from entry to
  // entry.
  const ACE_HEADER header{type, flags, static_cast<WORD>(aceSize)};
  Write(list.entries, at, header);
  Write(list.entries, at + offsetof(ACCESS_ALLOWED_ACE, Mask), mask);
  std::memcpy(list.entries.data() + at + kAceFixedBytes, sid->data(), sid->size());
  ++list.count;
  return ERROR_SUCCESS;
}

// The list behind "D:" or "S:" up to the next part.
DWORD ParseList(std::u16string_view& text, bool system, ListText& list) {
  list.present = true;
  // The same flag letters set DACL or SACL control bits, depending on which list is being read.
  const SECURITY_DESCRIPTOR_CONTROL protectedBit = system ? SE_SACL_PROTECTED : SE_DACL_PROTECTED;
  const SECURITY_DESCRIPTOR_CONTROL requestBit =
      system ? SE_SACL_AUTO_INHERIT_REQ : SE_DACL_AUTO_INHERIT_REQ;
  const SECURITY_DESCRIPTOR_CONTROL inheritedBit =
      system ? SE_SACL_AUTO_INHERITED : SE_DACL_AUTO_INHERITED;
  // Flag words may come in any order and may repeat. The loop ends at the first entry, at the end
  // of the text, or at anything else, which is left for ParseText as the next part's tag.
  while (!text.empty() && text[0] != u'(') {
    if (text.substr(0, 17) == u"NO_ACCESS_CONTROL") {
      list.null = true;
      text.remove_prefix(17);
    } else if (text[0] == u'P') {
      list.control |= protectedBit;
      text.remove_prefix(1);
    } else if (text.substr(0, 2) == u"AR") {
      list.control |= requestBit;
      text.remove_prefix(2);
    } else if (text.substr(0, 2) == u"AI") {
      list.control |= inheritedBit;
      text.remove_prefix(2);
    } else {
      break;  // the next part
    }
  }
  while (!text.empty() && text[0] == u'(') {
    const size_t close = text.find(u')');
    // The first ')' closes the entry, so an entry's text cannot contain one; any entry after
    // NO_ACCESS_CONTROL is refused.
    if (close == std::u16string_view::npos || list.null) return ERROR_INVALID_PARAMETER;
    if (const DWORD error = ParseAce(text.substr(1, close - 1), system, list);
        error != ERROR_SUCCESS) {
      return error;
    }
    text.remove_prefix(close + 1);
  }
  return ERROR_SUCCESS;
}

// With hex false, only 0–9 count.
bool IsDigit(char16_t c, bool hex) {
  return (c >= u'0' && c <= u'9') ||
         (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
}

// The SID behind "O:" or "G:": a text form up to its last digit, or a two-letter alias.
DWORD ParseOwnerSid(std::u16string_view& text, std::optional<SidBytes>& sid) {
  // An alias takes exactly two characters. The "S-" form is measured so the next part's tag stays
  // in text: "S-1-5-18G:BA" gives length 8.
  size_t length = 2;
  if (text.substr(0, 2) == u"S-") {
    // An authority written as "0x" is followed by hex digits before the dashes and decimal
    // sub-authorities.
    if (text.substr(length, 4) == u"1-0x") {
      length += 4;
      while (length < text.size() && IsDigit(text[length], true)) ++length;
    }
    while (length < text.size() && (IsDigit(text[length], false) || text[length] == u'-')) ++length;
  }
  // ParseSid rejects the measured text if it is not a SID.
  sid = ParseSid(text.substr(0, length));
  if (!sid) return ERROR_INVALID_SID;
  text.remove_prefix(length);
  return ERROR_SUCCESS;
}

// Each part is one letter and a colon. Parts may come in any order but each at most once, and an
// empty text succeeds with no parts.
DWORD ParseText(std::u16string_view text, DescriptorText& parts) {
  while (!text.empty()) {
    if (text.size() < 2 || text[1] != u':') return ERROR_INVALID_PARAMETER;
    const char16_t tag = text[0];
    text.remove_prefix(2);
    DWORD error = ERROR_SUCCESS;
    if (tag == u'O' && !parts.owner) {
      error = ParseOwnerSid(text, parts.owner);
    } else if (tag == u'G' && !parts.group) {
      error = ParseOwnerSid(text, parts.group);
    } else if (tag == u'D' && !parts.dacl.present) {
      error = ParseList(text, false, parts.dacl);
    } else if (tag == u'S' && !parts.sacl.present) {
      error = ParseList(text, true, parts.sacl);
    } else {
      error = ERROR_INVALID_PARAMETER;
    }
    if (error != ERROR_SUCCESS) return error;
  }
  return ERROR_SUCCESS;
}

// Appends a part and returns its offset.
DWORD Append(std::vector<BYTE>& descriptor, const BYTE* bytes, size_t size) {
  const DWORD at = static_cast<DWORD>(descriptor.size());
  descriptor.insert(descriptor.end(), bytes, bytes + size);
  return at;
}

DWORD AppendList(std::vector<BYTE>& descriptor, const ListText& list) {
  // 0 stands both for no list and for a null list; ParseSddl tells them apart by the present bits.
  if (!list.present || list.null) return 0;
  // AclSize fits a WORD because of ParseAce's size check; both reserved fields are 0.
  const ACL header{ACL_REVISION, 0, static_cast<WORD>(sizeof(ACL) + list.entries.size()),
                   list.count, 0};
  const DWORD at = Append(descriptor, reinterpret_cast<const BYTE*>(&header), sizeof header);
  descriptor.insert(descriptor.end(), list.entries.begin(), list.entries.end());
  return at;
}

// Bytes of a valid list at acl; 0 when it is not valid.
size_t AclLength(const BYTE* acl) {
  const ACL header = Read<ACL>(acl);
  // Both ACL revisions are accepted.
  if ((header.AclRevision != ACL_REVISION && header.AclRevision != ACL_REVISION_DS) ||
      header.AclSize < sizeof(ACL)) {
    return 0;
  }
  size_t at = sizeof(ACL);
  for (WORD i = 0; i < header.AceCount; ++i) {
    // Each step keeps at no greater than AclSize, so these unsigned subtractions cannot wrap.
    if (header.AclSize - at < kAceFixedBytes) return 0;
    const ACE_HEADER ace = Read<ACE_HEADER>(acl + at);
    // Each entry must hold at least its header and mask, fit in what remains of the list, and
    // carry a valid SID within its own bytes.
    if (ace.AceSize < kAceFixedBytes || ace.AceSize > header.AclSize - at ||
        SidLength(acl + at + kAceFixedBytes, ace.AceSize - kAceFixedBytes) == 0) {
      return 0;
    }
    at += ace.AceSize;
  }
  // The declared size is returned, so bytes after the last entry still count toward the list.
  return header.AclSize;
}

// Writes single-bit letters in table order. If any bit of the mask has no letter, the whole mask
// is written as one hex number instead: 0x3 gives "CCDC", while 0x1F01FF has bit 0x100000 with no
// letter and so gives "0x1F01FF".
std::u16string FormatRights(ACCESS_MASK mask) {
  std::u16string text;
  ACCESS_MASK covered = 0;
  for (const Code& code : kRightLetters) {
    if ((mask & code.bits) != 0) {
      text += code.text;
      covered |= code.bits;
    }
  }
  if (covered == mask) return text;
  char number[16];
  std::snprintf(number, sizeof number, "0x%X", static_cast<unsigned>(mask));
  return Utf8ToUtf16(number);
}

std::u16string FormatAce(const BYTE* ace) {
  const ACE_HEADER header = Read<ACE_HEADER>(ace);
  std::u16string text = u"(";
  // Any type other than allow or deny is written as AU.
  text += header.AceType == ACCESS_ALLOWED_ACE_TYPE  ? u"A"
          : header.AceType == ACCESS_DENIED_ACE_TYPE ? u"D"
                                                     : u"AU";
  text += u";";
  // Flags come out in table order, whatever order they were read in.
  for (const Code& flag : kAceFlags) {
    if ((header.AceFlags & flag.bits) != 0) text += flag.text;
  }
  text += u";" + FormatRights(Read<ACCESS_MASK>(ace + offsetof(ACCESS_ALLOWED_ACE, Mask)));
  // The two object fields are always written empty.
  return text + u";;;" + FormatSidOrAlias(ace + kAceFixedBytes) + u")";
}

// Relies on the descriptor having passed DescriptorLength, which checked every entry's size, so
// the walk stays inside the list.
std::u16string FormatList(const BYTE* descriptor, SECURITY_DESCRIPTOR_CONTROL control, DWORD offset,
                          bool system) {
  std::u16string text = system ? u"S:" : u"D:";
  // Control letters always come out as P, AR, AI, in that order.
  if ((control & (system ? SE_SACL_PROTECTED : SE_DACL_PROTECTED)) != 0) text += u"P";
  if ((control & (system ? SE_SACL_AUTO_INHERIT_REQ : SE_DACL_AUTO_INHERIT_REQ)) != 0)
    text += u"AR";
  if ((control & (system ? SE_SACL_AUTO_INHERITED : SE_DACL_AUTO_INHERITED)) != 0) text += u"AI";
  // A present list with offset 0 is a null list.
  if (offset == 0) return text + u"NO_ACCESS_CONTROL";
  const BYTE* acl = descriptor + offset;
  const ACL header = Read<ACL>(acl);
  size_t at = sizeof(ACL);
  for (WORD i = 0; i < header.AceCount; ++i) {
    text += FormatAce(acl + at);
    at += Read<ACE_HEADER>(acl + at).AceSize;
  }
  return text;
}

}  // namespace

// On a parse error, descriptor is left as it was; otherwise it is replaced. Header space is
// reserved first so Append's offsets land after it. The parts go in as owner, group, SACL, DACL,
// and the header is written last, once all offsets are known. "O:SYD:(A;;GA;;;SY)" gives a 20-byte
// header, the owner at 20 (12 bytes) and the DACL at 32 (8 + 20 bytes): 60 bytes in all.
DWORD ParseSddl(std::u16string_view text, std::vector<BYTE>& descriptor) {
  DescriptorText parts;
  if (const DWORD error = ParseText(text, parts); error != ERROR_SUCCESS) return error;
  descriptor.assign(kHeaderBytes, 0);
  SECURITY_DESCRIPTOR_RELATIVE header{};
  header.Revision = SECURITY_DESCRIPTOR_REVISION;
  header.Control = static_cast<SECURITY_DESCRIPTOR_CONTROL>(SE_SELF_RELATIVE | parts.dacl.control |
                                                            parts.sacl.control);
  // Present bits are set even for a null list, whose offset stays 0.
  if (parts.dacl.present) header.Control |= SE_DACL_PRESENT;
  if (parts.sacl.present) header.Control |= SE_SACL_PRESENT;
  if (parts.owner) header.Owner = Append(descriptor, parts.owner->data(), parts.owner->size());
  if (parts.group) header.Group = Append(descriptor, parts.group->data(), parts.group->size());
  header.Sacl = AppendList(descriptor, parts.sacl);
  header.Dacl = AppendList(descriptor, parts.dacl);
  Write(descriptor, 0, header);
  return ERROR_SUCCESS;
}

// The result is the end of the furthest part, so gaps between parts and their order don't matter;
// a header alone gives kHeaderBytes. Any part with a nonzero offset that is not valid makes the
// whole descriptor invalid. In the 60-byte example, the DACL's 32 + 28 decides.
size_t DescriptorLength(const BYTE* descriptor) {
  if (descriptor == nullptr) return 0;
  const auto header = Read<SECURITY_DESCRIPTOR_RELATIVE>(descriptor);
  if (header.Revision != SECURITY_DESCRIPTOR_REVISION || (header.Control & SE_SELF_RELATIVE) == 0)
    return 0;
  size_t end = kHeaderBytes;
  // extend returns false for a part whose measured length is 0, which is how an invalid part fails
  // the descriptor.
  const auto extend = [&](DWORD offset, size_t length) {
    if (length == 0) return false;
    end = std::max(end, static_cast<size_t>(offset) + length);
    return true;
  };
  // Owner and group SIDs are measured with the largest SID size as the available bytes, so only
  // their own sub-authority count bounds them.
  if (header.Owner != 0 &&
      !extend(header.Owner, SidLength(descriptor + header.Owner, SECURITY_MAX_SID_SIZE)))
    return 0;
  if (header.Group != 0 &&
      !extend(header.Group, SidLength(descriptor + header.Group, SECURITY_MAX_SID_SIZE)))
    return 0;
  if (header.Sacl != 0 && !extend(header.Sacl, AclLength(descriptor + header.Sacl))) return 0;
  if (header.Dacl != 0 && !extend(header.Dacl, AclLength(descriptor + header.Dacl))) return 0;
  return end;
}

// text is cleared first, so it is empty on failure. Parts come out in the order O, G, D, S, each
// only when requested and present.
DWORD FormatSddl(const BYTE* descriptor, SECURITY_INFORMATION information, std::u16string& text) {
  text.clear();
  if (DescriptorLength(descriptor) == 0) return ERROR_INVALID_SECURITY_DESCR;
  const auto header = Read<SECURITY_DESCRIPTOR_RELATIVE>(descriptor);
  if ((information & OWNER_SECURITY_INFORMATION) != 0 && header.Owner != 0)
    text += u"O:" + FormatSidOrAlias(descriptor + header.Owner);
  if ((information & GROUP_SECURITY_INFORMATION) != 0 && header.Group != 0)
    text += u"G:" + FormatSidOrAlias(descriptor + header.Group);
  if ((information & DACL_SECURITY_INFORMATION) != 0 && (header.Control & SE_DACL_PRESENT) != 0)
    text += FormatList(descriptor, header.Control, header.Dacl, false);
  if ((information & SACL_SECURITY_INFORMATION) != 0 && (header.Control & SE_SACL_PRESENT) != 0)
    text += FormatList(descriptor, header.Control, header.Sacl, true);
  return ERROR_SUCCESS;
}

}  // namespace xj::sec
