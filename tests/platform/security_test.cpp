// Security area: SIDs and their text forms, descriptors and SDDL, the users' tokens, a printer's
// descriptor through GetPrinterW level 3 and the ports of EnumPortsW level 2.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

// Written into outputs and the last error before calls, so a value still equal to it afterwards
// shows the call left that output untouched.
constexpr DWORD kJunk = 0xdeadbeef;
// Fill byte for probe and guard buffers; a byte that still holds it was not written by the call.
constexpr BYTE kFill = 0xbd;

// Rights of the printer entries as bits: LC 0x4, SW 0x8, RP 0x10, WP 0x20, SD, RC, WD, WO the
// standard rights 0x10000 to 0x80000.
constexpr ACCESS_MASK kManagePrinter = 0x000F000C;    // LCSWSDRCWDWO
constexpr ACCESS_MASK kManageDocuments = 0x000F0030;  // RPWPSDRCWDWO
constexpr ACCESS_MASK kPrint = 0x00020008;            // SWRC

// Copies a string returned by the SID and SDDL conversion functions and releases it with
// LocalFree, so callers can compare it without keeping the allocation; a null pointer yields an
// empty string.
std::u16string TakeText(LPWSTR text) {
  std::u16string copy = text != nullptr ? std::u16string(text) : std::u16string();
  LocalFree(text);
  return copy;
}

struct SidTextCase {
  const char* name;
  const char16_t* input;
  const char16_t* text;  // nullptr: not a SID
  // Expected GetLengthSid result: 8 bytes plus 4 per subauthority, so S-1-5-32-544 with two
  // subauthorities gives 16 and S-1-1-0 with one gives 12.
  DWORD length;
};

class SidTextTest : public ::testing::TestWithParam<SidTextCase> {};

// The SID and the last error are preset to kJunk, so a failing parse must set ERROR_INVALID_SID
// itself; a successful one is validated, measured and formatted back, which turns aliases such as
// BA into their numeric form.
TEST_P(SidTextTest, ParsesAndFormats) {
  const SidTextCase& c = GetParam();
  PSID sid = reinterpret_cast<PSID>(static_cast<uintptr_t>(kJunk));
  SetLastError(kJunk);
  const BOOL parsed = ConvertStringSidToSidW(c.input, &sid);
  if (c.text == nullptr) {
    EXPECT_FALSE(parsed);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_SID);
    return;
  }
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(IsValidSid(sid));
  EXPECT_EQ(GetLengthSid(sid), c.length);
  LPWSTR text = nullptr;
  ASSERT_TRUE(ConvertSidToStringSidW(sid, &text));
  EXPECT_EQ(TakeText(text), c.text);
  // ConvertStringSidToSidW allocates the SID for LocalFree, unlike AllocateAndInitializeSid, whose
  // SID goes to FreeSid in the next test.
  LocalFree(sid);
}

// LongestSid has 15 subauthorities (21 and fourteen times 4294967295), so 8 + 15 * 4 = 68 bytes,
// the maximum; SixteenSubAuthorities is one past it and fails. Aliases are accepted only in upper
// case, and an empty string is not a SID.
INSTANTIATE_TEST_SUITE_P(
    Sids, SidTextTest,
    ::testing::Values(
        SidTextCase{.name = "Administrators",
                    .input = u"S-1-5-32-544",
                    .text = u"S-1-5-32-544",
                    .length = 16},
        SidTextCase{.name = "AliasBA", .input = u"BA", .text = u"S-1-5-32-544", .length = 16},
        SidTextCase{.name = "AliasWD", .input = u"WD", .text = u"S-1-1-0", .length = 12},
        SidTextCase{.name = "AliasPU", .input = u"PU", .text = u"S-1-5-32-547", .length = 16},
        SidTextCase{.name = "AliasNO", .input = u"NO", .text = u"S-1-5-32-556", .length = 16},
        SidTextCase{.name = "DomainUser",
                    .input = u"S-1-5-21-1-2-3-1001",
                    .text = u"S-1-5-21-1-2-3-1001",
                    .length = 28},
        SidTextCase{.name = "LongestSid",
                    .input = u"S-1-5-21-4294967295-4294967295-4294967295-4294967295-4294967295-"
                             u"4294967295-4294967295-4294967295-4294967295-4294967295-"
                             u"4294967295-4294967295-4294967295-4294967295",
                    .text = u"S-1-5-21-4294967295-4294967295-4294967295-4294967295-4294967295-"
                            u"4294967295-4294967295-4294967295-4294967295-4294967295-"
                            u"4294967295-4294967295-4294967295-4294967295",
                    .length = SECURITY_MAX_SID_SIZE},
        SidTextCase{.name = "SixteenSubAuthorities",
                    .input = u"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16",
                    .text = nullptr,
                    .length = 0},
        SidTextCase{.name = "LowerCaseAlias", .input = u"ba", .text = nullptr, .length = 0},
        SidTextCase{.name = "NoNumber", .input = u"S-1-5-x", .text = nullptr, .length = 0},
        SidTextCase{.name = "Empty", .input = u"", .text = nullptr, .length = 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SidTest, AllocatedSidEqualsItsTextForm) {
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID built = nullptr;
  // Two subauthorities, 32 and the print operators RID, build S-1-5-32-550; the six trailing zeros
  // fill unused slots.
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                       DOMAIN_ALIAS_RID_PRINT_OPS, 0, 0, 0, 0, 0, 0, &built));
  PSID parsed = nullptr;
  ASSERT_TRUE(ConvertStringSidToSidW(u"S-1-5-32-550", &parsed));
  EXPECT_TRUE(EqualSid(built, parsed));
  PSID other = nullptr;
  ASSERT_TRUE(ConvertStringSidToSidW(u"BU", &other));
  // EqualSid returning FALSE for two valid but different SIDs is not a failure, so the last error
  // must be reset to ERROR_SUCCESS rather than left at kJunk.
  SetLastError(kJunk);
  EXPECT_FALSE(EqualSid(built, other));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  // Each SID is freed by its own allocator: FreeSid for the built one, LocalFree for the parsed
  // ones.
  FreeSid(built);
  LocalFree(parsed);
  LocalFree(other);
  PSID none = nullptr;
  SetLastError(kJunk);
  // A subauthority count of zero is rejected with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(AllocateAndInitializeSid(&nt, 0, 0, 0, 0, 0, 0, 0, 0, 0, &none));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// The entries of a descriptor's DACL as (type, flags, mask, SID text).
struct Entry {
  BYTE type;
  BYTE flags;
  ACCESS_MASK mask;
  std::u16string sid;
  bool operator==(const Entry&) const = default;
};

// Returns the DACL's entries in stored order; an empty vector covers both a missing and a null
// DACL, and reading stops at the first entry GetAce or SID conversion cannot handle. Every entry
// is read through the ACCESS_ALLOWED_ACE layout, which deny entries share.
std::vector<Entry> DaclEntries(PSECURITY_DESCRIPTOR descriptor) {
  BOOL present = FALSE;
  BOOL defaulted = TRUE;
  PACL dacl = nullptr;
  std::vector<Entry> entries;
  if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) || !present ||
      dacl == nullptr)
    return entries;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    LPVOID ace = nullptr;
    if (!GetAce(dacl, i, &ace)) break;
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(&allowed->SidStart, &text)) break;
    entries.push_back(
        {allowed->Header.AceType, allowed->Header.AceFlags, allowed->Mask, TakeText(text)});
  }
  return entries;
}

TEST(SddlTest, ReadsEntriesInOrderAndWritesThemBack) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ULONG size = kJunk;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
      u"O:SYG:SYD:(D;;SWRC;;;BU)(A;;LCSWSDRCWDWO;;;BA)(A;OIIO;RPWPSDRCWDWO;;;S-1-5-21-1-2-3-1001)"
      u"(A;;0x20008;;;WD)",
      SDDL_REVISION_1, &descriptor, &size));
  EXPECT_TRUE(IsValidSecurityDescriptor(descriptor));
  // Entries keep the text's order, the deny entry first; OIIO becomes OBJECT_INHERIT_ACE |
  // INHERIT_ONLY_ACE, and BU and BA resolve to S-1-5-32-545 and S-1-5-32-544.
  const std::vector<Entry> expected = {
      {ACCESS_DENIED_ACE_TYPE, 0, kPrint, u"S-1-5-32-545"},
      {ACCESS_ALLOWED_ACE_TYPE, 0, kManagePrinter, u"S-1-5-32-544"},
      {ACCESS_ALLOWED_ACE_TYPE, OBJECT_INHERIT_ACE | INHERIT_ONLY_ACE, kManageDocuments,
       u"S-1-5-21-1-2-3-1001"},
      {ACCESS_ALLOWED_ACE_TYPE, 0, kPrint, u"S-1-1-0"},
  };
  EXPECT_EQ(DaclEntries(descriptor), expected);

  LPWSTR text = nullptr;
  ULONG length = 0;
  // Only DACL_SECURITY_INFORMATION is requested, so the owner and group of the input are left out
  // of the text.
  ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
      descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, &length));
  const std::u16string dacl = TakeText(text);
  // The last entry was given as 0x20008, the same bits as SWRC, and the writer prints it as
  // letters.
  EXPECT_EQ(dacl,
            u"D:(D;;SWRC;;;BU)(A;;LCSWSDRCWDWO;;;BA)(A;OIIO;RPWPSDRCWDWO;;;S-1-5-21-1-2-3-1001)"
            u"(A;;SWRC;;;WD)");
  // The reported length counts the terminating null as well: characters plus one.
  EXPECT_EQ(length, dacl.size() + 1);
  LocalFree(descriptor);
}

TEST(SddlTest, NullDaclIsPresentAndEmpty) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // The size out-parameter may be null.
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
      u"D:NO_ACCESS_CONTROL", SDDL_REVISION_1, &descriptor, nullptr));
  BOOL present = FALSE;
  BOOL defaulted = TRUE;
  // Preset to kJunk so the null seen below must come from the call; NO_ACCESS_CONTROL gives a DACL
  // that is present but null, unlike a missing DACL, where present would be FALSE.
  PACL dacl = reinterpret_cast<PACL>(static_cast<uintptr_t>(kJunk));
  ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted));
  EXPECT_TRUE(present);
  EXPECT_EQ(dacl, nullptr);
  LocalFree(descriptor);
}

struct BadSddlCase {
  const char* name;
  const char16_t* text;
  DWORD revision;
  DWORD error;
};

class BadSddlTest : public ::testing::TestWithParam<BadSddlCase> {};

TEST_P(BadSddlTest, Fails) {
  const BadSddlCase& c = GetParam();
  PSECURITY_DESCRIPTOR descriptor = reinterpret_cast<PSECURITY_DESCRIPTOR>(1);
  SetLastError(kJunk);
  EXPECT_FALSE(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.text, c.revision, &descriptor,
                                                                    nullptr));
  EXPECT_EQ(GetLastError(), c.error);
}

// A bad right or broken syntax gives ERROR_INVALID_PARAMETER, an unknown SID alias
// ERROR_INVALID_SID, and revision 2 gives ERROR_UNKNOWN_REVISION even for text that parses at
// revision 1.
INSTANTIATE_TEST_SUITE_P(Texts, BadSddlTest,
                         ::testing::Values(BadSddlCase{.name = "UnclosedEntry",
                                                       .text = u"D:(A;;SWRC;;;WD",
                                                       .revision = 1,
                                                       .error = ERROR_INVALID_PARAMETER},
                                           BadSddlCase{.name = "UnknownRight",
                                                       .text = u"D:(A;;QQ;;;WD)",
                                                       .revision = 1,
                                                       .error = ERROR_INVALID_PARAMETER},
                                           BadSddlCase{.name = "UnknownSid",
                                                       .text = u"D:(A;;SWRC;;;ZZ)",
                                                       .revision = 1,
                                                       .error = ERROR_INVALID_SID},
                                           BadSddlCase{.name = "OtherRevision",
                                                       .text = u"D:(A;;SWRC;;;WD)",
                                                       .revision = 2,
                                                       .error = ERROR_UNKNOWN_REVISION}),
                         [](const auto& info) { return std::string(info.param.name); });

// The printer "XJ Label" in the fresh system of each test; the current user is anna.
class SecuritySystemTest : public ::testing::Test {
 protected:
  // Each test starts from a freshly created system, so descriptor and group changes do not carry
  // over; the pinned user decides whose token the platform calls see.
  void SetUp() override {
    ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
    ASSERT_EQ(xjtest::AddPrinterOfBareDriver("XJ Label", "XJ Driver"), ERROR_SUCCESS);
    xjsim::PinUser(u"anna");
  }

  // Unpins the user so later tests do not run as anna.
  void TearDown() override { xjsim::PinUser(nullptr); }

  // The name is copied into a mutable string because OpenPrinterW takes a non-const pointer; on
  // failure nullptr comes back and the last error stays as OpenPrinterW set it, which
  // PrinterAccessTest reads.
  static HANDLE Open(ACCESS_MASK access) {
    std::u16string name(u"XJ Label");
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE printer = nullptr;
    return OpenPrinterW(name.data(), &printer, &defaults) ? printer : nullptr;
  }

  // The DACL of the printer's descriptor as SDDL, read through level 3 with a size probe.
  static std::u16string PrinterDacl() {
    // PRINTER_READ includes READ_CONTROL, which level 3 needs (see DescriptorNeedsReadControl).
    HANDLE printer = Open(PRINTER_READ);
    // Failures return marker strings that can never equal SDDL, so the caller's comparison shows
    // which step failed.
    if (printer == nullptr) return u"<no handle>";
    std::vector<BYTE> small(4, kFill);
    DWORD needed = kJunk;
    // The 4-byte probe must fail and report the full size in needed.
    EXPECT_FALSE(GetPrinterW(printer, 3, small.data(), 4, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // One guard byte past needed; the call is told only needed bytes, so the guard still holding
    // kFill shows nothing was written past the reported size.
    std::vector<BYTE> buffer(needed + 1, kFill);
    std::u16string dacl = u"<no descriptor>";
    if (GetPrinterW(printer, 3, buffer.data(), needed, &needed)) {
      EXPECT_EQ(buffer[needed], kFill);
      PRINTER_INFO_3 info{};
      // The structure is copied out of the byte buffer rather than read through a cast; its
      // descriptor pointer is used while buffer is still alive.
      std::memcpy(&info, buffer.data(), sizeof info);
      LPWSTR text = nullptr;
      if (ConvertSecurityDescriptorToStringSecurityDescriptorW(
              info.pSecurityDescriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
        dacl = TakeText(text);
    }
    ClosePrinter(printer);
    return dacl;
  }
};

// The default grants Administrators printer and document management, everyone printing and
// reading, and creator owners inherit-only entries.
TEST_F(SecuritySystemTest, PrinterDescriptorDefaultsAndCanBeSet) {
  EXPECT_EQ(PrinterDacl(),
            u"D:(A;;LCSWSDRCWDWO;;;BA)(A;OIIO;RPWPSDRCWDWO;;;BA)(A;;SWRC;;;WD)"
            u"(A;CIIO;RC;;;CO)(A;OIIO;RPWPSDRCWDWO;;;CO)");
  // A deny entry for a group the reader, anna, is not in.
  ASSERT_EQ(xjsim::WritePrinterSecurity("XJ Label", "O:SYG:SYD:(D;;SWRC;;;PU)(A;;SWRC;;;WD)"),
            ERROR_SUCCESS);
  EXPECT_EQ(PrinterDacl(), u"D:(D;;SWRC;;;PU)(A;;SWRC;;;WD)");
  // The unclosed entry is rejected and the previous descriptor stays in place, as the next read
  // shows.
  EXPECT_EQ(xjsim::WritePrinterSecurity("XJ Label", "D:(A;;SWRC;;;WD"), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(PrinterDacl(), u"D:(D;;SWRC;;;PU)(A;;SWRC;;;WD)");
  // An empty text restores the default descriptor; only its first 26 characters, the first entry
  // and the start of the second, are compared.
  ASSERT_EQ(xjsim::WritePrinterSecurity("XJ Label", ""), ERROR_SUCCESS);
  EXPECT_EQ(PrinterDacl().substr(0, 26), u"D:(A;;LCSWSDRCWDWO;;;BA)(A");
  EXPECT_EQ(xjsim::WritePrinterSecurity("No Such", "D:(A;;SWRC;;;WD)"), ERROR_INVALID_PRINTER_NAME);
}

TEST_F(SecuritySystemTest, DescriptorNeedsReadControl) {
  // ben is pinned after SetUp, and PRINTER_ACCESS_USE carries no READ_CONTROL.
  xjsim::PinUser(u"ben");
  HANDLE printer = Open(PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  BYTE buffer[4];
  DWORD needed = kJunk;
  SetLastError(kJunk);
  // The buffer is also too small, yet the error is ERROR_ACCESS_DENIED and needed is 0: the access
  // check comes before the size check.
  EXPECT_FALSE(GetPrinterW(printer, 3, buffer, sizeof buffer, &needed));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(needed, 0u);
  ClosePrinter(printer);
}

// OpenPrinterW grants what the printer's descriptor grants the user's token.
struct PrinterAccessCase {
  const char* name;
  const char* sddl;  // nullptr: the default descriptor
  const char16_t* user;
  ACCESS_MASK desired;
  DWORD error;  // ERROR_SUCCESS: the printer opens
};

class PrinterAccessTest : public SecuritySystemTest,
                          public ::testing::WithParamInterface<PrinterAccessCase> {};

// The descriptor is written while anna is still pinned, before switching to the case's user.
TEST_P(PrinterAccessTest, FollowsTheDescriptor) {
  const PrinterAccessCase& c = GetParam();
  if (c.sddl != nullptr) {
    ASSERT_EQ(xjsim::WritePrinterSecurity("XJ Label", c.sddl), ERROR_SUCCESS);
  }
  xjsim::PinUser(c.user);
  SetLastError(kJunk);
  HANDLE printer = Open(c.desired);
  // Either the open succeeded or the error is what OpenPrinterW set after the kJunk reset.
  EXPECT_EQ(printer != nullptr ? ERROR_SUCCESS : GetLastError(), c.error);
  if (printer != nullptr) ClosePrinter(printer);
}

// ben is in BU, anna in BA. SW alone suffices for PRINTER_ACCESS_USE but not for READ_CONTROL; a
// deny entry ahead of a grant wins; denying only LC blocks PRINTER_ALL_ACCESS, which includes LC;
// GR is mapped to the printer read rights; an inherit-only entry grants nothing on the printer
// itself; a null DACL grants everything.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, PrinterAccessTest,
    ::testing::Values(PrinterAccessCase{.name = "DefaultUserPrints",
                                        .sddl = nullptr,
                                        .user = u"ben",
                                        .desired = PRINTER_READ,
                                        .error = ERROR_SUCCESS},
                      PrinterAccessCase{.name = "DefaultUserMayNotAdminister",
                                        .sddl = nullptr,
                                        .user = u"ben",
                                        .desired = PRINTER_ALL_ACCESS,
                                        .error = ERROR_ACCESS_DENIED},
                      PrinterAccessCase{.name = "DefaultAdministratorAdministers",
                                        .sddl = nullptr,
                                        .user = u"anna",
                                        .desired = PRINTER_ALL_ACCESS,
                                        .error = ERROR_SUCCESS},
                      PrinterAccessCase{.name = "PrintingWithoutReadControl",
                                        .sddl = "D:(A;;SW;;;WD)",
                                        .user = u"ben",
                                        .desired = PRINTER_ACCESS_USE,
                                        .error = ERROR_SUCCESS},
                      PrinterAccessCase{.name = "ReadControlNotGranted",
                                        .sddl = "D:(A;;SW;;;WD)",
                                        .user = u"ben",
                                        .desired = READ_CONTROL,
                                        .error = ERROR_ACCESS_DENIED},
                      PrinterAccessCase{.name = "ReadControlDeniedBeforeGranted",
                                        .sddl = "D:(D;;RC;;;BU)(A;;SWRC;;;WD)",
                                        .user = u"ben",
                                        .desired = READ_CONTROL,
                                        .error = ERROR_ACCESS_DENIED},
                      PrinterAccessCase{.name = "GroupManages",
                                        .sddl = "D:(A;;LCSWSDRCWDWO;;;BU)",
                                        .user = u"ben",
                                        .desired = PRINTER_ALL_ACCESS,
                                        .error = ERROR_SUCCESS},
                      PrinterAccessCase{.name = "AdministratorsDeniedAdministration",
                                        .sddl = "D:(D;;LC;;;BA)(A;;LCSWSDRCWDWO;;;BA)",
                                        .user = u"anna",
                                        .desired = PRINTER_ALL_ACCESS,
                                        .error = ERROR_ACCESS_DENIED},
                      PrinterAccessCase{.name = "GenericReadMapped",
                                        .sddl = "D:(A;;GR;;;WD)",
                                        .user = u"ben",
                                        .desired = PRINTER_READ,
                                        .error = ERROR_SUCCESS},
                      PrinterAccessCase{.name = "InheritOnlyEntryGrantsNothingHere",
                                        .sddl = "D:(A;OIIO;GA;;;WD)(A;;SW;;;WD)",
                                        .user = u"ben",
                                        .desired = READ_CONTROL,
                                        .error = ERROR_ACCESS_DENIED},
                      PrinterAccessCase{.name = "NullDaclGrantsAll",
                                        .sddl = "D:NO_ACCESS_CONTROL",
                                        .user = u"ben",
                                        .desired = PRINTER_ALL_ACCESS,
                                        .error = ERROR_SUCCESS}),
    [](const auto& info) { return std::string(info.param.name); });

// The token's user SID and group SIDs (enabled ones only) as text.
struct TokenFacts {
  // Empty when the token or its user could not be read.
  std::u16string user;
  std::vector<std::u16string> enabledGroups;
  // Groups that are not enabled but marked deny-only; a group with both flags counts only as
  // enabled, and groups with neither are dropped.
  std::vector<std::u16string> denyOnlyGroups;
};

// For TokenUser and then TokenGroups, a 4-byte probe must fail with ERROR_INSUFFICIENT_BUFFER and
// leave the probe untouched, then needed bytes plus a guard byte are read. A token that cannot be
// opened gives empty facts, and a class whose second read fails is skipped.
TokenFacts ReadProcessToken() {
  TokenFacts facts;
  HANDLE token = nullptr;
  // TOKEN_QUERY is the access GetTokenInformation needs, as ThreadsHaveNoTokenOfTheirOwn shows.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return facts;
  for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenGroups}) {
    DWORD needed = kJunk;
    std::vector<BYTE> small(4, kFill);
    SetLastError(kJunk);
    EXPECT_FALSE(GetTokenInformation(token, kind, small.data(), 4, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(small[0], kFill);
    std::vector<BYTE> buffer(needed + 1, kFill);
    if (!GetTokenInformation(token, kind, buffer.data(), needed, &needed)) continue;
    EXPECT_EQ(buffer[needed], kFill);
    LPWSTR text = nullptr;
    if (kind == TokenUser) {
      auto* user = reinterpret_cast<TOKEN_USER*>(buffer.data());
      if (ConvertSidToStringSidW(user->User.Sid, &text)) facts.user = TakeText(text);
      continue;
    }
    auto* groups = reinterpret_cast<TOKEN_GROUPS*>(buffer.data());
    for (DWORD i = 0; i < groups->GroupCount; ++i) {
      // text is reused for each group; every converted string is either taken into facts or freed
      // below.
      if (!ConvertSidToStringSidW(groups->Groups[i].Sid, &text)) continue;
      const DWORD attributes = groups->Groups[i].Attributes;
      if ((attributes & SE_GROUP_ENABLED) != 0)
        facts.enabledGroups.push_back(TakeText(text));
      else if ((attributes & SE_GROUP_USE_FOR_DENY_ONLY) != 0)
        facts.denyOnlyGroups.push_back(TakeText(text));
      else
        LocalFree(text);
    }
  }
  CloseHandle(token);
  return facts;
}

// Linear search for an exact SID string.
bool Holds(const std::vector<std::u16string>& groups, std::u16string_view sid) {
  for (const auto& group : groups)
    if (group == sid) return true;
  return false;
}

TEST_F(SecuritySystemTest, TokensCarryTheUsersSidAndGroups) {
  const TokenFacts anna = ReadProcessToken();
  // The user SID is the account domain SID followed by one more subauthority, hence the prefix
  // with a trailing dash; the domain with -513 appended is the domain users group.
  const std::u16string domain = xjsim::ToUtf16(xjsim::kAccountDomainSid);
  EXPECT_EQ(anna.user.substr(0, domain.size() + 1), domain + u"-");
  EXPECT_TRUE(Holds(anna.enabledGroups, u"S-1-5-32-544"));
  EXPECT_TRUE(Holds(anna.enabledGroups, u"S-1-1-0"));
  EXPECT_TRUE(Holds(anna.enabledGroups, domain + u"-513"));

  // The token read after pinning follows the newly pinned user.
  xjsim::PinUser(u"ben");
  const TokenFacts ben = ReadProcessToken();
  EXPECT_NE(ben.user, anna.user);
  EXPECT_FALSE(Holds(ben.enabledGroups, u"S-1-5-32-544"));
  EXPECT_TRUE(Holds(ben.enabledGroups, u"S-1-5-32-545"));

  // SetUserGroups replaces the whole group list: afterwards ben has exactly PU enabled and BA
  // deny-only, and none of his former groups.
  ASSERT_EQ(
      xjsim::SetUserGroups("ben", {{"PU", SE_GROUP_ENABLED}, {"BA", SE_GROUP_USE_FOR_DENY_ONLY}}),
      ERROR_SUCCESS);
  const TokenFacts changed = ReadProcessToken();
  EXPECT_EQ(changed.enabledGroups, std::vector<std::u16string>{u"S-1-5-32-547"});
  EXPECT_EQ(changed.denyOnlyGroups, std::vector<std::u16string>{u"S-1-5-32-544"});
  // An unknown alias fails with ERROR_INVALID_SID and leaves the groups set above unchanged.
  EXPECT_EQ(xjsim::SetUserGroups("ben", {{"QQ", SE_GROUP_ENABLED}}), ERROR_INVALID_SID);
  EXPECT_EQ(ReadProcessToken().enabledGroups, changed.enabledGroups);
}

TEST_F(SecuritySystemTest, ThreadsHaveNoTokenOfTheirOwn) {
  HANDLE token = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(kJunk));
  SetLastError(kJunk);
  // With no impersonation, a thread has no token and OpenThreadToken fails with ERROR_NO_TOKEN.
  EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token));
  EXPECT_EQ(GetLastError(), ERROR_NO_TOKEN);
  SetLastError(kJunk);
  // A thread handle is not accepted as a process handle.
  EXPECT_FALSE(OpenProcessToken(GetCurrentThread(), TOKEN_QUERY, &token));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // Opened with no access rights, so even the size query is refused with ERROR_ACCESS_DENIED
  // instead of reporting a size.
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), 0, &token));
  DWORD needed = 0;
  SetLastError(kJunk);
  EXPECT_FALSE(GetTokenInformation(token, TokenUser, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(CloseHandle(token));
}

TEST_F(SecuritySystemTest, PortsOfLevelTwoNameTheirMonitorAndType) {
  DWORD needed = kJunk;
  DWORD count = kJunk;
  std::vector<BYTE> small(4, kFill);
  SetLastError(kJunk);
  // The probe reports the size and sets count to 0, not leaving it at kJunk.
  EXPECT_FALSE(EnumPortsW(nullptr, 2, small.data(), 4, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(count, 0u);
  // One guard byte past needed, as in PrinterDacl.
  std::vector<BYTE> buffer(needed + 1, kFill);
  ASSERT_TRUE(EnumPortsW(nullptr, 2, buffer.data(), needed, &needed, &count));
  EXPECT_EQ(buffer[needed], kFill);
  // The order is LPT1: then FILE:; only the FILE: entry is checked for monitor, description and a
  // type that is both readable and writable.
  ASSERT_EQ(count, 2u);
  auto* ports = reinterpret_cast<PORT_INFO_2W*>(buffer.data());
  EXPECT_EQ(std::u16string(ports[0].pPortName), u"LPT1:");
  EXPECT_EQ(std::u16string(ports[1].pPortName), u"FILE:");
  EXPECT_EQ(std::u16string(ports[1].pMonitorName), u"Local Port");
  EXPECT_EQ(std::u16string(ports[1].pDescription), u"Local Port");
  EXPECT_EQ(ports[1].fPortType, PORT_TYPE_WRITE | PORT_TYPE_READ);
  SetLastError(kJunk);
  // Copied into a mutable string because EnumPortsW takes a non-const name; this server name is
  // rejected with ERROR_INVALID_NAME.
  std::u16string badServer(u"server");
  EXPECT_FALSE(EnumPortsW(badServer.data(), 2, buffer.data(), needed, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

}  // namespace
