// xjsystem export-settings, run as a program: a printer of an installed model exports its stored
// settings into a file of this machine as the service page would, asks before it replaces the
// file, and fails clearly for a printer without stored settings or with a value that the file
// cannot carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "settings/devmode/xj_devmode.h"
#include "support/test_support.h"
#include "xjsystem_fixture.h"

namespace {

using Result = xjtest::ProgramResult;

class XjsystemExportTest : public xjtest::XjsystemProgramTest {
 protected:
  void SetUp() override {
    XjsystemProgramTest::SetUp();
    ASSERT_EQ(Run({"create"}).code, 0);
    const Result installed = Run({"install-models", "--from", XJ_PACKAGE_DIR});
    ASSERT_EQ(installed.code, 0) << installed.err;
    const Result added = Run({"add-printer", "Label", "--driver", "XJ T400"});
    ASSERT_EQ(added.code, 0) << added.err;
  }
  // Stores a private DEVMODE of the label size and user text as the printer's "PrivateDevmode".
  void StoreDevmode(SHORT length, std::u16string_view userText = u"") {
    XJ_DEVMODE devmode;
    std::memset(&devmode, 0, sizeof devmode);
    devmode.dmOEMExtra.dwSize = kXjDevmodeSize;
    devmode.dmOEMExtra.dwSignature = kXjDevmodeSignature;
    devmode.dmOEMExtra.dwVersion = kXjDevmodeVersion;
    devmode.dmPaperLength = length;
    std::copy(userText.begin(), userText.end(), devmode.szUserString);
    devmode.FixedData.dwHeadWidthByte = 160;
    const auto* bytes = reinterpret_cast<const BYTE*>(&devmode);
    xjsim::SetSystemDir(dir_);
    ASSERT_EQ(
        xjsim::WritePrinterDataValue("Label", {"PrivateDevmode", REG_BINARY,
                                               std::vector<BYTE>(bytes, bytes + sizeof devmode)}),
        static_cast<DWORD>(ERROR_SUCCESS));
  }
};

TEST_F(XjsystemExportTest, ExportsTheStoredSettingsAndAsksBeforeReplacingTheFile) {
  StoreDevmode(600);
  const std::string file = work_ + "/label.xml";
  Result result = Run({"export-settings", "Label", file});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.out, "exported the settings of Label to " + file + "\n");
  std::string text = xjtest::ReadHostFile(file);
  EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"));
  EXPECT_NE(text.find("\t\t\t<HeadWidthByte>160</HeadWidthByte>\r\n"), std::string::npos);
  EXPECT_NE(text.find("\t\t\t<PaperLength>600</PaperLength>\r\n"), std::string::npos);
  // The device sheet's blocks come from the model: its feature words and device options.
  EXPECT_NE(text.find("\t<DeviceSettings>\r\n"), std::string::npos);
  EXPECT_NE(text.find("\t\t<Dispenser>\r\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\r\n\r\n</XSDKVRConfig>\r\n"));

  StoreDevmode(700);
  result = Run({"export-settings", "Label", file}, {"XJ_MESSAGEBOX_ANSWERS=IDNO"});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err, "xjsystem: export-settings: " + file + " exists and was kept\n");
  EXPECT_EQ(xjtest::ReadHostFile(file), text);

  result = Run({"export-settings", "Label", file}, {"XJ_MESSAGEBOX_ANSWERS=IDYES"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_NE(xjtest::ReadHostFile(file).find("\t\t\t<PaperLength>700</PaperLength>\r\n"),
            std::string::npos);
}

TEST_F(XjsystemExportTest, FailsForAPrinterWithoutStoredSettings) {
  // Adding the printer imported its model's settings; a value of 4 bytes counts as none stored.
  xjsim::SetSystemDir(dir_);
  ASSERT_EQ(xjsim::WritePrinterDataValue("Label", {"PrivateDevmode", REG_BINARY, {1, 2, 3, 4}}),
            static_cast<DWORD>(ERROR_SUCCESS));
  const std::string file = work_ + "/label.xml";
  Result result = Run({"export-settings", "Label", file});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err, "xjsystem: export-settings: the settings of Label were not written to " +
                            file + " (no stored settings, or the file cannot be written)\n");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(Run({"export-settings", "No Such", file}).code, 1);
  EXPECT_EQ(Run({"export-settings", "Label"}).code, 2);
}

// A text beyond the file's 8-bit code is named, and no file is written in place of the value.
TEST_F(XjsystemExportTest, NamesAValueThatTheFileCannotCarry) {
  StoreDevmode(600, u"Gr\u00fc\u00dfe \u0141\u00f3d\u017a");
  const std::string file = work_ + "/label.xml";
  const Result result = Run({"export-settings", "Label", file});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err, "xjsystem: export-settings: the settings of Label were not written to " +
                            file +
                            ": UserString \"Gr\u00fc\u00dfe \u0141\u00f3d\u017a\" holds a "
                            "character above 255, which the settings file cannot carry\n");
  EXPECT_FALSE(std::filesystem::exists(file));
}

// A pipe or a device at FILE is not replaced with the settings file (as root, a device node would
// be gone for the whole machine): the export ends at once with one line naming FILE and what it
// is, and leaves it as it was, even for a user who would agree to replace a file.
struct NotAFileCase {
  xjtest::HostileFile kind;
  const char* what;
  std::filesystem::file_type type;  // what stands at FILE, unfollowed
};
void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << xjtest::NameOf(c.kind); }

class XjsystemExportNotAFileTest : public XjsystemExportTest,
                                   public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(XjsystemExportNotAFileTest, KeepsItAndSaysWhatItIs) {
  const NotAFileCase& c = GetParam();
  StoreDevmode(600);
  const std::string file = work_ + "/label.xml";
  ASSERT_TRUE(xjtest::MakeHostileFile(c.kind, file));
  const Result result = Run({"export-settings", "Label", file}, {"XJ_MESSAGEBOX_ANSWERS=IDYES"},
                            xjtest::TimeAllowed(30));
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err, "xjsystem: export-settings: the settings of Label were not written to " +
                            file + ": it is " + c.what + ", not a regular file\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(std::filesystem::symlink_status(file).type(), c.type);
  EXPECT_FALSE(std::filesystem::exists(file + ".xjtmp"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, XjsystemExportNotAFileTest,
                         ::testing::Values(NotAFileCase{xjtest::HostileFile::Pipe, "a pipe",
                                                        std::filesystem::file_type::fifo},
                                           NotAFileCase{xjtest::HostileFile::LinkToDevZero,
                                                        "a device",
                                                        std::filesystem::file_type::symlink}),
                         [](const auto& info) { return xjtest::NameOf(info.param.kind); });

}  // namespace
