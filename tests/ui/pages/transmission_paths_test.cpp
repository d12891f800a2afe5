// The folders and files of the data-transmission page on their way through the settings file: a
// stored path with letters beyond ASCII stays whole when its group is shown and applied, and
// comes back whole from an export of the sheet and an import of that file; a folder that the file
// cannot carry is refused when it is picked.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pages/transmission_page_fixture.h"
#include "platform/sim_modules.h"
#include "platform/sim_ui.h"
#include "settings/records/printer_records.h"
#include "ui/resource_ids.h"
#include "ui/settings_files/settings_export.h"
#include "ui/settings_files/settings_import.h"

namespace {

using namespace xjtransmtest;

constexpr int kParameterTab = 6075, kFilesTab = 6080, kBackupTab = 6085;
constexpr char16_t kSettingsFile[] = u"C:\\export.xml";

using PathField = WCHAR (PRN_INTERFACE::*)[MAX_PATH];

struct KeptPathCase {
  const char* name;
  int tab;  // the switch button of the group that shows the path
  PathField field;
  const char16_t* path;
  bool folder;  // the path names a folder, else a file
};

class TransmissionPathsTest : public TransmissionPageTest {
 protected:
  // Opens the page on a printer that has a private DEVMODE to export, and shows the group.
  void OpenGroup(int tab) {
    StoreDevmode(1, 1);
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
    Block()->dwDeviceOptions = deviceOptions_;
    ASSERT_NO_FATAL_FAILURE(OpenPage());
    Click(tab);
  }

  // The stored interface record, in a zero-filled record of full size.
  static PRN_INTERFACE StoredInterface() {
    PRN_INTERFACE record{};
    const std::vector<BYTE> bytes = PrinterData("PrinterInterface");
    std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
    return record;
  }

  // The device sheet's block, which the sheet hands every page as its parameter.
  PDEVICE_OPTIONS_UI SheetBlock() const {
    return reinterpret_cast<PDEVICE_OPTIONS_UI>(PageCall()->page.lParam);
  }
};

class KeptPathTest : public TransmissionPathsTest,
                     public ::testing::WithParamInterface<KeptPathCase> {};

// Each character up to 255 is one byte of the settings file: the page keeps such a path as it is
// stored, and the service page's export and import carry it over unchanged.
TEST_P(KeptPathTest, LettersBeyondAsciiSurviveThePageExportAndImport) {
  const KeptPathCase& c = GetParam();
  if (c.folder) {
    ASSERT_EQ(SHCreateDirectoryExW(nullptr, c.path, nullptr), ERROR_SUCCESS);
  } else {
    ASSERT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\Daten", nullptr), ERROR_SUCCESS);
    ASSERT_TRUE(WritePlatformFile(c.path, "x"));
  }
  SetPath(interface_.*c.field, c.path);
  ASSERT_NO_FATAL_FAILURE(OpenGroup(c.tab));
  EXPECT_EQ(std::u16string(Record().*c.field), c.path);
  Apply();
  EXPECT_EQ(std::u16string(StoredInterface().*c.field), c.path);

  ASSERT_EQ(SaveSettingsXML(page_, SheetBlock(), 0, kSettingsFile, 0), kSettingsExportWritten);
  PRN_INTERFACE emptied = StoredInterface();
  SetPath(emptied.*c.field, u"");
  SetData(kPrinter, "PrinterInterface", REG_BINARY, BytesOf(emptied));
  ASSERT_EQ(ImportSettingsFile(param_.hPrinter, kPrinterW, kSettingsFile, &param_),
            SettingsFileImport::Imported);
  EXPECT_EQ(std::u16string(StoredInterface().*c.field), c.path);
}

const KeptPathCase kKeptPaths[] = {
    {.name = "LogFolder",
     .tab = kFilesTab,
     .field = &PRN_INTERFACE::szLogFilePath,
     .path = u"C:\\D\u00f6kumente\\logs",
     .folder = true},
    {.name = "BackupFolder",
     .tab = kBackupTab,
     .field = &PRN_INTERFACE::szBackupFilePath,
     .path = u"C:\\Sicherung\\B\u00e4nder \u00a0\u00ff",
     .folder = true},
    {.name = "CommandFile",
     .tab = kParameterTab,
     .field = &PRN_INTERFACE::szPreSufFilePath,
     .path = u"C:\\Daten\\Pr\u00e4fix.txt",
     .folder = false},
    {.name = "ExternalFile",
     .tab = kParameterTab,
     .field = &PRN_INTERFACE::szExternalFilePath,
     .path = u"C:\\Daten\\\u00c4u\u00dferes.prn",
     .folder = false},
};

INSTANTIATE_TEST_SUITE_P(Paths, KeptPathTest, ::testing::ValuesIn(kKeptPaths),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedFolderCase {
  const char* name;
  int tab;
  PathField field;
  int wholePath;  // the hidden static that the group reads the folder back from
};

// A folder with a character above 255 would make the settings export fail: the picker refuses it
// with a message box in the page's language, and the folder shown and stored stays.
TEST_F(TransmissionPathsTest, ThePickerRefusesAFolderThatTheSettingsFileCannotCarry) {
  constexpr char16_t kKept[] = u"C:\\D\u00f6kumente";
  constexpr char16_t kRefused[] = u"C:\\\u0141\u00f3d\u017a\\logs";
  const RefusedFolderCase cases[] = {
      {.name = "LogFolder",
       .tab = kFilesTab,
       .field = &PRN_INTERFACE::szLogFilePath,
       .wholePath = 6118},
      {.name = "BackupFolder",
       .tab = kBackupTab,
       .field = &PRN_INTERFACE::szBackupFilePath,
       .wholePath = 6134},
  };
  for (const RefusedFolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SHCreateDirectoryExW(nullptr, kKept, nullptr), ERROR_SUCCESS);
    // Some file written and backups on, so that both pickers are offered.
    interface_.dwPrnFileComment = 1;
    interface_.bEnableBackup = 1;
    SetPath(interface_.*c.field, kKept);
    ASSERT_NO_FATAL_FAILURE(OpenGroup(c.tab));
    xjsim::ClearRecordedMessageBoxes();
    xjsim::ui::Run(xjsim::ui::Script()
                       .Click(IDC_TRANSM_BROWSE_2)
                       .Within(IDD_TRANSMISSION_PAGE)
                       .Folder(kRefused)
                       .Answer(IDOK));
    const std::vector<xjsim::MessageBoxRecord> boxes = xjsim::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].hasOwner);
    EXPECT_EQ(boxes[0].caption, u"Error");
    EXPECT_EQ(boxes[0].text,
              u"The name of this folder holds characters that the driver's settings file cannot "
              u"store. Please choose another folder.\n\n" +
                  std::u16string(kRefused));
    EXPECT_EQ(boxes[0].type, static_cast<unsigned>(MB_ICONERROR | MB_OK));
    EXPECT_EQ(Text(c.wholePath), kKept);
    EXPECT_EQ(Changes(), 0);
    Apply();
    EXPECT_EQ(std::u16string(StoredInterface().*c.field), kKept);
    TearDown();
    SetUp();
  }
}

}  // namespace
