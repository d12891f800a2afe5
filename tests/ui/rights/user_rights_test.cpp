// The user's rights word and the network facts of a printer: from the printer's security
// descriptor (evaluated entry by entry for the token's user and groups), for printers of this
// computer, shared ones and ones of another server.
#include "ui/rights/user_rights.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"
#include "ui/rights/network_facts.h"

namespace {

// The three printers that SetUp adds: kLocal with no share, kShared under the share "xjshare", and
// kRemote, whose name starts with a server and so belongs to the other server \\PRINTSRV, as
// IsNetworkPrinter reports below.
constexpr char kLocal[] = "XJ Label";
constexpr char kShared[] = "XJ Shared";
constexpr char kRemote[] = "\\\\PRINTSRV\\Shipping";
// A preset that differs from every expected word, so each UseHandleTest case and
// NoHandleGivesNoRights show that SecurityTest wrote the word and did not just leave it.
constexpr DWORD kUntouched = 0xdeadbeef;
// The attributes of a group that is held and enabled; the group cases set SE_GROUP_MANDATORY alone
// for a disabled group and SE_GROUP_USE_FOR_DENY_ONLY for a deny-only one, to set them apart from
// this.
constexpr DWORD kEnabled = SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED;

// A system with the printers above and the users anna (administrator) and ben.
class RightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT in SetUp ends the test before its body runs, so no test body works against a
    // half-built system.
    ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
    xjsim::Driver driver;
    driver.name = "XJ Driver";
    driver.dataFile = "XJT400.GPD";
    ASSERT_EQ(xjsim::RegisterDriver(driver), ERROR_SUCCESS);
    // Each pair is a printer name and its share; an empty share leaves the printer unshared, which
    // the facts cases read back as bFreigabe 0.
    for (const auto& [name, share] :
         {std::pair{kLocal, ""}, std::pair{kShared, "xjshare"}, std::pair{kRemote, "ship"}}) {
      xjsim::Printer printer;
      printer.name = name;
      printer.driver = "XJ Driver";
      printer.port = "LPT1:";
      printer.share = share;
      // Streaming the name marks which of the three printers could not be added.
      ASSERT_EQ(xjsim::AddPrinter(printer), ERROR_SUCCESS) << name;
    }
  }
  // Each test pins its user; null is pinned here so that one test's user does not carry into the
  // next test.
  void TearDown() override { xjsim::PinUser(nullptr); }

  // Returns nullptr when OpenPrinterW fails, so callers can check the handle with ASSERT_NE before
  // they use it.
  static HANDLE Open(const char* name, ACCESS_MASK access) {
    std::u16string wide = xjsim::ToUtf16(name);
    // Only the desired access is set: no data type and no DEVMODE.
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE printer = nullptr;
    return OpenPrinterW(wide.data(), &printer, &defaults) ? printer : nullptr;
  }

  // The SDDL with every "%U" replaced by the user's SID.
  static std::string WithUserSid(std::string sddl, const std::string& user) {
    xjsim::UserToken token;
    // EXPECT rather than ASSERT, because an ASSERT can only stand in a function that returns void.
    EXPECT_EQ(xjsim::ReadUserToken(user, token), ERROR_SUCCESS);
    // The search starts again from the front after each replacement; it ends because a SID's text
    // ("S-1-...") holds no "%U".
    for (size_t at = sddl.find("%U"); at != std::string::npos; at = sddl.find("%U"))
      sddl.replace(at, 2, token.userSid);
    return sddl;
  }
};

// One row of the descriptor table: the printer, the DACL written after the handle is opened, the
// user and their groups, and the rights word that SecurityTest must report.
struct RightsCase {
  const char* name;
  const char* printer;
  const char* sddl;  // nullptr: the default descriptor; "%U" stands for the user's SID
  const char* user;
  // When this is not empty, it replaces the user's groups before the user is pinned; "WD" must
  // then be listed too if the Everyone entries are to match.
  std::vector<xjsim::TokenGroup> groups;  // empty: the user's default groups
  // The rights word is a bitwise OR of the entries that grant something: the documents entry alone
  // gives 1 and the print entry 4, so DocumentsAndPrint expects 5.
  DWORD rights;
};

class SecurityTestTable : public RightsTest, public ::testing::WithParamInterface<RightsCase> {};

// The handle is opened under the default descriptor, which lets everyone read it, and keeps that
// access when the descriptor changes: so the DACLs below need not grant the user a handle.
TEST_P(SecurityTestTable, GivesTheRightsOfTheDacl) {
  const RightsCase& c = GetParam();
  if (!c.groups.empty()) {
    // The groups are set before the user is pinned and the handle is opened.
    ASSERT_EQ(xjsim::SetUserGroups(c.user, c.groups), ERROR_SUCCESS);
  }
  xjsim::PinUser(xjsim::ToUtf16(c.user).c_str());
  HANDLE printer = Open(c.printer, PRINTER_READ);
  ASSERT_NE(printer, nullptr);
  // nullptr keeps the default descriptor that SetUp left; otherwise "%U" is replaced by the pinned
  // user's SID before it is written.
  if (c.sddl != nullptr) {
    ASSERT_EQ(xjsim::WritePrinterSecurity(c.printer, WithUserSid(c.sddl, c.user)), ERROR_SUCCESS);
  }
  // Zero-filled and then filled by IsNetworkPrinter, so SecurityTest gets the server and domain
  // facts of this very printer; the return of IsNetworkPrinter is not checked here.
  NETWORK_OPTIONS options{};
  IsNetworkPrinter(printer, &options);
  DWORD rights = 0;
  // 1 means the descriptor could be read; each of these rows expects it, including the ones whose
  // rights are 0.
  EXPECT_EQ(SecurityTest(printer, &rights, &options), 1u);
  // Worked rows: for DenyAdministratorsManage the deny of LC comes first and decides LC, so anna
  // keeps only print (4) although the second entry alone would give 6; for AllowBeforeDeny the
  // Everyone allow of SWRC comes before the deny for BU and decides it, giving 4.
  EXPECT_EQ(rights, c.rights);
  ClosePrinter(printer);
}

// Each row's name becomes its test's suffix, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, SecurityTestTable,
    ::testing::Values(
        RightsCase{.name = "AdministratorDefault",
                   .printer = kLocal,
                   .sddl = nullptr,
                   .user = "anna",
                   .groups = {},
                   .rights = 15},
        RightsCase{.name = "UserDefaultPrints",
                   .printer = kLocal,
                   .sddl = nullptr,
                   .user = "ben",
                   .groups = {},
                   .rights = 4},
        RightsCase{.name = "SharedUserDefaultPrints",
                   .printer = kShared,
                   .sddl = nullptr,
                   .user = "ben",
                   .groups = {},
                   .rights = 4},
        RightsCase{.name = "OwnEntryFullControl",
                   .printer = kLocal,
                   .sddl = "D:(A;;LCSWDTSDRCWDWO;;;%U)",
                   .user = "ben",
                   .groups = {},
                   .rights = 15},
        RightsCase{.name = "OwnEntryManagePrinter",
                   .printer = kLocal,
                   .sddl = "D:(A;;LCSWSDRCWDWO;;;%U)",
                   .user = "ben",
                   .groups = {},
                   .rights = 6},
        RightsCase{.name = "OwnEntriesPrinterAndDocuments",
                   .printer = kShared,
                   .sddl = "D:(A;;LCSWSDRCWDWO;;;%U)(A;OIIO;RPWPSDRCWDWO;;;%U)",
                   .user = "ben",
                   .groups = {},
                   .rights = 15},
        RightsCase{.name = "InheritedGenericAllAndPrinter",
                   .printer = kLocal,
                   .sddl = "D:(A;OICIIO;GA;;;BU)(A;;LCSWSDRCWDWO;;;BU)",
                   .user = "ben",
                   .groups = {},
                   .rights = 15},
        RightsCase{.name = "OwnEntryPrintOnly",
                   .printer = kLocal,
                   .sddl = "D:(A;;SWRC;;;%U)",
                   .user = "ben",
                   .groups = {},
                   .rights = 4},
        RightsCase{.name = "DocumentsOnly",
                   .printer = kLocal,
                   .sddl = "D:(A;OIIO;RPWPSDRCWDWO;;;BU)",
                   .user = "ben",
                   .groups = {},
                   .rights = 1},
        RightsCase{.name = "DocumentsAndPrint",
                   .printer = kLocal,
                   .sddl = "D:(A;OIIO;RPWPSDRCWDWO;;;BU)(A;;SWRC;;;WD)",
                   .user = "ben",
                   .groups = {},
                   .rights = 5},
        RightsCase{.name = "BuiltinUsersPrint",
                   .printer = kLocal,
                   .sddl = "D:(A;;SWRC;;;BU)",
                   .user = "ben",
                   .groups = {},
                   .rights = 4},
        RightsCase{.name = "DomainUsersManage",
                   .printer = kLocal,
                   .sddl = "D:(A;;LCSWSDRCWDWO;;;DU)",
                   .user = "ben",
                   .groups = {},
                   .rights = 6},
        // A deny entry is no grant, and the first entry that names a right decides it.
        RightsCase{.name = "DenyEntryIsNoGrant",
                   .printer = kLocal,
                   .sddl = "D:(D;;LCSWSDRCWDWO;;;BU)(A;;SWRC;;;WD)",
                   .user = "ben",
                   .groups = {},
                   .rights = 0},
        RightsCase{.name = "DenyOwnPrintBeforeEveryone",
                   .printer = kLocal,
                   .sddl = "D:(D;;SWRC;;;%U)(A;;SWRC;;;WD)",
                   .user = "ben",
                   .groups = {},
                   .rights = 0},
        RightsCase{.name = "AllowBeforeDeny",
                   .printer = kLocal,
                   .sddl = "D:(A;;SWRC;;;WD)(D;;SWRC;;;BU)",
                   .user = "ben",
                   .groups = {},
                   .rights = 4},
        RightsCase{.name = "DenyAdministratorsManage",
                   .printer = kLocal,
                   .sddl = "D:(D;;LC;;;BA)(A;;LCSWSDRCWDWO;;;BA)(A;;SWRC;;;WD)",
                   .user = "anna",
                   .groups = {},
                   .rights = 4},
        // Groups: held, not held, held for denial only, held but not enabled.
        RightsCase{.name = "GroupNotHeld",
                   .printer = kLocal,
                   .sddl = "D:(A;;LCSWSDRCWDWO;;;PU)(A;;SWRC;;;WD)",
                   .user = "ben",
                   .groups = {},
                   .rights = 4},
        RightsCase{.name = "GroupHeld",
                   .printer = kLocal,
                   .sddl = "D:(A;;LCSWSDRCWDWO;;;PU)(A;;SWRC;;;WD)",
                   .user = "ben",
                   .groups = {{"PU", kEnabled}, {"WD", kEnabled}},
                   .rights = 6},
        RightsCase{.name = "DomainGroupHeld",
                   .printer = kLocal,
                   .sddl = "D:(A;OIIO;RPWPSDRCWDWO;;;S-1-5-21-1-2-3-1107)(A;;SWRC;;;WD)",
                   .user = "ben",
                   .groups = {{"S-1-5-21-1-2-3-1107", kEnabled}, {"WD", kEnabled}},
                   .rights = 5},
        RightsCase{.name = "DenyOnlyGroupGrantsNothing",
                   .printer = kLocal,
                   .sddl = "D:(A;;LCSWSDRCWDWO;;;BA)(A;;SWRC;;;WD)",
                   .user = "ben",
                   .groups = {{"BA", SE_GROUP_USE_FOR_DENY_ONLY}, {"WD", kEnabled}},
                   .rights = 4},
        RightsCase{.name = "DenyOnlyGroupDenies",
                   .printer = kLocal,
                   .sddl = "D:(D;;SWRC;;;BA)(A;;SWRC;;;WD)",
                   .user = "ben",
                   .groups = {{"BA", SE_GROUP_USE_FOR_DENY_ONLY}, {"WD", kEnabled}},
                   .rights = 0},
        RightsCase{.name = "DisabledGroupGrantsNothing",
                   .printer = kLocal,
                   .sddl = "D:(A;;LCSWSDRCWDWO;;;PU)(A;;SWRC;;;WD)",
                   .user = "ben",
                   .groups = {{"PU", SE_GROUP_MANDATORY}, {"WD", kEnabled}},
                   .rights = 4},
        // The default descriptor's entries of the document owner stand for no one in a token.
        RightsCase{.name = "CreatorOwnerIsNoOne",
                   .printer = kLocal,
                   .sddl = "D:(A;OIIO;RPWPSDRCWDWO;;;CO)(A;;SWRC;;;WD)",
                   .user = "ben",
                   .groups = {},
                   .rights = 4},
        RightsCase{.name = "NullDaclGrantsAll",
                   .printer = kLocal,
                   .sddl = "D:NO_ACCESS_CONTROL",
                   .user = "ben",
                   .groups = {},
                   .rights = 15},
        // This computer has a domain: the token counts for the other server's printer too.
        RightsCase{.name = "RemoteWithDomainUsesTheToken",
                   .printer = kRemote,
                   .sddl = nullptr,
                   .user = "ben",
                   .groups = {},
                   .rights = 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RightsTest, NoMatchingEntryLeavesTheWord) {
  // ben holds no "PU" by default (see GroupNotHeld), so the only entry written below matches
  // nobody.
  xjsim::PinUser(u"ben");
  HANDLE printer = Open(kLocal, PRINTER_READ);
  ASSERT_NE(printer, nullptr);
  ASSERT_EQ(xjsim::WritePrinterSecurity(kLocal, "D:(A;;LCSWSDRCWDWO;;;PU)"), ERROR_SUCCESS);
  // A preset bit that SecurityTest would have no reason to set: it stays, which shows that no
  // entry added to or cleared the word.
  DWORD rights = 0x40;
  // No options are passed here, so SecurityTest works without any network facts.
  EXPECT_EQ(SecurityTest(printer, &rights, nullptr), 1u);
  EXPECT_EQ(rights, 0x40u);
  ClosePrinter(printer);
}

// An application's handle may only print; the test then reads the descriptor through a handle of
// its own, and grants nothing when the user may not read the descriptor at all.
struct UseHandleCase {
  // The test's suffix.
  const char* name;
  // Written before the user is pinned and the handle opened, so this descriptor already decides
  // whether the print handle can be opened at all.
  const char* sddl;  // nullptr: the default descriptor
  const char* user;
  // SecurityTest's return: 1 when the descriptor could be read, 0 when it could not.
  DWORD result;
  // The word expected after the call; kUntouched is preset, so a 0 here shows that the word was
  // cleared.
  DWORD rights;
};

// The fixture's printers and users, with one UseHandleCase for each test.
class UseHandleTest : public RightsTest, public ::testing::WithParamInterface<UseHandleCase> {};

TEST_P(UseHandleTest, ReadsTheDescriptorWhereItMay) {
  const UseHandleCase& c = GetParam();
  if (c.sddl != nullptr) {
    ASSERT_EQ(xjsim::WritePrinterSecurity(kLocal, c.sddl), ERROR_SUCCESS);
  }
  xjsim::PinUser(xjsim::ToUtf16(c.user).c_str());
  // PRINTER_ACCESS_USE alone, the access an application's handle has; SecurityTest must then read
  // the descriptor through a handle of its own.
  HANDLE printer = Open(kLocal, PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  DWORD rights = kUntouched;
  // No options: the descriptor is evaluated for the token without any network facts.
  EXPECT_EQ(SecurityTest(printer, &rights, nullptr), c.result);
  EXPECT_EQ(rights, c.rights);
  ClosePrinter(printer);
}

INSTANTIATE_TEST_SUITE_P(
    Users, UseHandleTest,
    ::testing::Values(
        UseHandleCase{
            .name = "Administrator", .sddl = nullptr, .user = "anna", .result = 1, .rights = 15},
        UseHandleCase{
            .name = "UserWhoPrints", .sddl = nullptr, .user = "ben", .result = 1, .rights = 4},
        UseHandleCase{.name = "ReadControlNotGranted",
                      .sddl = "D:(A;;LCSWSDRCWDWO;;;BA)(A;;SW;;;WD)",
                      .user = "ben",
                      .result = 0,
                      .rights = 0},
        UseHandleCase{.name = "ReadControlDenied",
                      .sddl = "D:(D;;RC;;;BU)(A;;SWRC;;;WD)",
                      .user = "ben",
                      .result = 0,
                      .rights = 0}),
    [](const auto& info) { return std::string(info.param.name); });

// No printer is opened: the handle is null.
TEST_F(RightsTest, NoHandleGivesNoRights) {
  DWORD rights = kUntouched;
  // With a null handle the call returns 0 and sets the word to 0 rather than leaving kUntouched.
  EXPECT_EQ(SecurityTest(nullptr, &rights, nullptr), 0u);
  EXPECT_EQ(rights, 0u);
}

// Another server's printer while this computer has no domain: the server's administrators'
// entries are evaluated, whoever the user is; with "DisableServer" the token counts again.
TEST_F(RightsTest, ForeignServerWithoutDomainEvaluatesAdministrators) {
  // The descriptor is written before ben opens the handle; the Everyone entry grants SWRC, so ben
  // can still open it for reading.
  ASSERT_EQ(xjsim::WritePrinterSecurity(kRemote, "D:(A;;LCSWSDRCWDWO;;;BA)(A;;SWRC;;;WD)"),
            ERROR_SUCCESS);
  xjsim::PinUser(u"ben");
  HANDLE printer = Open(kRemote, PRINTER_READ);
  ASSERT_NE(printer, nullptr);
  NETWORK_OPTIONS options{};
  IsNetworkPrinter(printer, &options);
  // IsNetworkPrinter takes the server part of the printer's name.
  EXPECT_EQ(std::u16string(options.szServerName), u"\\\\PRINTSRV");
  // Only the first character is cleared, which makes the domain name empty and stands for this
  // computer being in no domain.
  options.szDomainName[0] = 0;  // this computer in no domain
  DWORD rights = 0;
  EXPECT_EQ(SecurityTest(printer, &rights, &options), 1u);
  // 6 comes from the BA entry although ben is no administrator: for another server's printer with
  // no domain, the administrators' entries are evaluated.
  EXPECT_EQ(rights, 6u);
  // bServerSperren set to 1, which the comment above calls "DisableServer", makes the token count
  // again.
  options.bServerSperren = 1;
  rights = 0;
  EXPECT_EQ(SecurityTest(printer, &rights, &options), 1u);
  // Now only the Everyone entry matches ben, which gives print alone (4).
  EXPECT_EQ(rights, 4u);
  ClosePrinter(printer);
}

TEST_F(RightsTest, UserSidIsTheTokensOwn) {
  xjsim::PinUser(u"ben");
  xjsim::UserToken token;
  ASSERT_EQ(xjsim::ReadUserToken("ben", token), ERROR_SUCCESS);
  // kSidTextSize is the buffer size that the user-rights header gives for a SID as text;
  // GetUserSid takes the size in characters.
  WCHAR sid[kSidTextSize];
  ASSERT_TRUE(GetUserSid(sid, kSidTextSize));
  EXPECT_EQ(xjsim::ToUtf8(sid), token.userSid);
  WCHAR small[10];
  // A 10-character buffer is too small for the SID: the call fails and the buffer is left as an
  // empty string.
  EXPECT_FALSE(GetUserSid(small, 10));
  EXPECT_EQ(small[0], 0);

  // S-1-5-32-545 is the Builtin Users group, which ben holds; S-1-5-32-544, Builtin
  // Administrators, he does not.
  EXPECT_TRUE(SearchTokenGroupsForSID(u"S-1-5-32-545"));
  EXPECT_FALSE(SearchTokenGroupsForSID(u"S-1-5-32-544"));
  // Only the token's groups are searched, not its user SID.
  EXPECT_FALSE(SearchTokenGroupsForSID(xjsim::ToUtf16(token.userSid).c_str()))
      << "the user is no group";
  // Once ben holds Administrators as deny-only, neither the group search nor the membership check
  // counts it.
  ASSERT_EQ(xjsim::SetUserGroups("ben", {{"BA", SE_GROUP_USE_FOR_DENY_ONLY}}), ERROR_SUCCESS);
  EXPECT_FALSE(SearchTokenGroupsForSID(u"S-1-5-32-544"));
  EXPECT_FALSE(IsBuiltinGroupMember(DOMAIN_ALIAS_RID_ADMINS));
  xjsim::PinUser(u"anna");
  // anna holds Administrators as an enabled group, so the same check succeeds for her.
  EXPECT_TRUE(IsBuiltinGroupMember(DOMAIN_ALIAS_RID_ADMINS));
}

// One printer's expected network facts as IsNetworkPrinter fills them for the pinned user.
struct FactsCase {
  const char* name;
  const char* printer;
  const char* user;
  // 1 for anna, the administrator, 0 for ben.
  DWORD administrator;
  // 1 only for the other server's printer.
  DWORD networkPrinter;
  const char16_t* serverName;
  DWORD shared;
  const char16_t* shareName;
  const char16_t* portName;
  // "Local Port" for a port of this computer; for the other server's printer it is the server's
  // name.
  const char16_t* portDescription;
  // The port's type from the server's port list; 0 when the port is not found there.
  DWORD portType;
};

class NetworkFactsTest : public RightsTest, public ::testing::WithParamInterface<FactsCase> {};

TEST_P(NetworkFactsTest, FillsTheRecord) {
  const FactsCase& c = GetParam();
  xjsim::PinUser(xjsim::ToUtf16(c.user).c_str());
  HANDLE printer = Open(c.printer, PRINTER_READ);
  ASSERT_NE(printer, nullptr);
  NETWORK_OPTIONS options;
  // Filled with 0xbd so that any field IsNetworkPrinter leaves unwritten cannot equal what is
  // expected, strings included, since none of them would end where they should.
  std::memset(&options, 0xbd, sizeof options);
  // 0 is the success return here, unlike SecurityTest, which returns 1.
  EXPECT_EQ(IsNetworkPrinter(printer, &options), 0u);
  EXPECT_EQ(options.bAdministrator, c.administrator);
  EXPECT_EQ(options.bNetworkPrinter, c.networkPrinter);
  EXPECT_EQ(std::u16string(options.szServerName), c.serverName);
  EXPECT_EQ(options.bFreigabe, c.shared);
  EXPECT_EQ(std::u16string(options.szFreigabeName), c.shareName);
  EXPECT_EQ(std::u16string(options.szPortName), c.portName);
  EXPECT_EQ(std::u16string(options.szPortDescription), c.portDescription);
  EXPECT_EQ(options.dwPortType, c.portType);
  EXPECT_EQ(std::u16string(options.szUserName), xjsim::ToUtf16(c.user));
  // The machine name, domain and empty operator, client and terminal fields are the simulated
  // system's and are the same for every row.
  EXPECT_EQ(std::u16string(options.szComputerName), u"XJPC01");
  EXPECT_EQ(std::u16string(options.szDomainName), u"XJDOMAIN");
  EXPECT_EQ(options.szPrintOperatorNames[0], 0);
  EXPECT_EQ(options.bServer, 0u);
  EXPECT_EQ(options.bRemoteDesktop, 0u);
  EXPECT_EQ(options.bTerminalServer, 0u);
  EXPECT_EQ(options.szClientName[0], 0);
  // The record keeps the handle that it was filled from.
  EXPECT_EQ(options.hPrinter, printer);
  ClosePrinter(printer);
}

// The type that each port shown in these rows reports.
constexpr DWORD kLocalPortType = PORT_TYPE_WRITE | PORT_TYPE_READ;

INSTANTIATE_TEST_SUITE_P(Printers, NetworkFactsTest,
                         ::testing::Values(FactsCase{.name = "LocalAdministrator",
                                                     .printer = kLocal,
                                                     .user = "anna",
                                                     .administrator = 1,
                                                     .networkPrinter = 0,
                                                     .serverName = u"",
                                                     .shared = 0,
                                                     .shareName = u"",
                                                     .portName = u"LPT1:",
                                                     .portDescription = u"Local Port",
                                                     .portType = kLocalPortType},
                                           FactsCase{.name = "SharedUser",
                                                     .printer = kShared,
                                                     .user = "ben",
                                                     .administrator = 0,
                                                     .networkPrinter = 0,
                                                     .serverName = u"",
                                                     .shared = 1,
                                                     .shareName = u"xjshare",
                                                     .portName = u"LPT1:",
                                                     .portDescription = u"Local Port",
                                                     .portType = kLocalPortType},
                                           FactsCase{.name = "OtherServer",
                                                     .printer = kRemote,
                                                     .user = "ben",
                                                     .administrator = 0,
                                                     .networkPrinter = 1,
                                                     .serverName = u"\\\\PRINTSRV",
                                                     .shared = 1,
                                                     .shareName = u"ship",
                                                     .portName = u"LPT1:",
                                                     .portDescription = u"\\\\PRINTSRV",
                                                     .portType = kLocalPortType}),
                         [](const auto& info) { return std::string(info.param.name); });

// The port is matched by its exact name; a name the port list spells otherwise is not found.
TEST_F(RightsTest, PortNotInTheServersListLeavesTypeAndDescriptionEmpty) {
  xjsim::Printer printer;
  printer.name = "On lpt1";
  printer.driver = "XJ Driver";
  // Lower case, while the port list spells the port "LPT1:".
  printer.port = "lpt1:";
  ASSERT_EQ(xjsim::AddPrinter(printer), ERROR_SUCCESS);
  HANDLE handle = Open("On lpt1", PRINTER_READ);
  ASSERT_NE(handle, nullptr);
  NETWORK_OPTIONS options{};
  IsNetworkPrinter(handle, &options);
  EXPECT_EQ(std::u16string(options.szPortName), u"lpt1:");
  // The port name is kept as the printer holds it, but because no port of the list matches it
  // exactly, both the type and the description stay empty.
  EXPECT_EQ(options.dwPortType, 0u);
  EXPECT_EQ(options.szPortDescription[0], 0);
  ClosePrinter(handle);
}

}  // namespace
