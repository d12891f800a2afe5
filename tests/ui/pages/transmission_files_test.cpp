// The file and backup groups of the data-transmission page: which copy, log, trace and preview
// files are written, how they are named and how many stay, their folder; the backup of print-data
// copies with its CSV job list and folder. Rows, entries and selections, the enable rules at
// filling and on change, the folder picker, the limits of the three numbers and the stored bytes;
// and the shortened path text as a table.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "pages/transmission_page_fixture.h"
#include "platform/sim_ui.h"
#include "settings/records/printer_records.h"
#include "support/test_support.h"
#include "ui/pages/transmission/transmission_paths.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"

namespace {

using namespace xjtransmtest;

constexpr int kFilesTab = 6080, kBackupTab = 6085;
constexpr int kBrowse = 6314, kPathFrame = 6331, kPathIcon = 5247;
constexpr int kLogPath = 6115, kLogFullPath = 6118, kBackupPath = 6117, kBackupFullPath = 6134;

// The file group's rows.
constexpr int kPrintDataCombo = 6220, kJobLogCombo = 6221, kTraceCombo = 6222,
              kTimeStampCombo = 6223, kPreviewCombo = 6226, kRatioCombo = 6228;
constexpr int kTimeStampLabel = 6153, kCountLabel = 6154, kFolderLabel = 6155;
constexpr int kCountEdit = 6114, kWidthEdit = 6137, kHeightEdit = 6138;
constexpr int kWidthLabel = 6177, kHeightLabel = 6178;
// The rows that matter only when some file is written.
constexpr int kFileRows[] = {kCountLabel, kCountEdit, kTimeStampLabel, kTimeStampCombo,
                             kBrowse,     kLogPath,   kPathFrame,      kFolderLabel};
// The preview image's size and ratio.
constexpr int kPreviewSizeRows[] = {6157,        6158,       kWidthLabel, kHeightLabel,
                                    kRatioCombo, kWidthEdit, kHeightEdit};
// Every value control of the file group.
constexpr int kFilesControls[] = {6150, 6151, 6152, 6153, 6154, 6155, 6156, 6157,
                                  6158, 6220, 6221, 6222, 6223, 6226, 6228, 6114,
                                  6137, 6138, 6177, 6178, 6314, 6115, 6331};

// The backup group's rows.
constexpr int kBackupCombo = 6220, kCsvCombo = 6221, kHeadlineCombo = 6224;
// The rows that matter only with backups, and the CSV file's headline.
constexpr int kBackupRows[] = {6151, 6152, 6153, 6155, 6221, 6222, 6223, kBrowse, kBackupPath};
constexpr int kHeadlineRow[] = {6154, kHeadlineCombo};

// The interface record's fields of the two groups, as they are stored.
constexpr size_t kPrnFileCommentAt = offsetof(PRN_INTERFACE, dwPrnFileComment);
constexpr size_t kLogFileEnableAt = offsetof(PRN_INTERFACE, bLogFileEnable);
constexpr size_t kDebugFileAt = offsetof(PRN_INTERFACE, dwDebugFile);
constexpr size_t kTimeStampAt = offsetof(PRN_INTERFACE, dwLogFileTimeStamp);
constexpr size_t kFilesCountAt = offsetof(PRN_INTERFACE, dwLogFilesCount);
constexpr size_t kLogFilePathAt = offsetof(PRN_INTERFACE, szLogFilePath);
constexpr size_t kPreviewFileAt = offsetof(PRN_INTERFACE, wPreviewFile);
constexpr size_t kPreviewWidthAt = offsetof(PRN_INTERFACE, wPreviewWidth);
constexpr size_t kPreviewHeightAt = offsetof(PRN_INTERFACE, wPreviewHeight);
constexpr size_t kPreviewRatioAt = offsetof(PRN_INTERFACE, wPreviewRatio);
constexpr size_t kEnableBackupAt = offsetof(PRN_INTERFACE, bEnableBackup);
constexpr size_t kEnableCsvAt = offsetof(PRN_INTERFACE, dwEnableCSV);
constexpr size_t kBackupFormatAt = offsetof(PRN_INTERFACE, dwBackupFormat);
constexpr size_t kBackupFilePathAt = offsetof(PRN_INTERFACE, szBackupFilePath);
constexpr size_t kPathCombineAt = offsetof(PRN_INTERFACE, dwBackupPathCombine);
constexpr size_t kCsvHeadlineAt = offsetof(PRN_INTERFACE, dwBackupCSVKopf);

// A folder that no test creates.
constexpr char16_t kMissingFolder[] = u"C:\\Jobs\\missing";

class TransmissionFilesTest : public TransmissionPageTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TransmissionPageTest::SetUp());
    documents_ = UserFolder(CSIDL_PERSONAL);
    logFolder_ = documents_ + u"\\Pell Quorvant GmbH\\Driver\\logfiles";
    // A model with preview images, printing in a mode that makes them.
    StoreDevmode(1, 1);
    interface_.dwLogFilesCount = 50;
    interface_.wPreviewWidth = 500;
    interface_.wPreviewHeight = 400;
    interface_.wPreviewRatio = 2;
    SetPath(interface_.szLogFilePath, documents_);
    SetPath(interface_.szBackupFilePath, documents_);
  }

  // Opens the page with the fixture's rights and shows the group of the switch button.
  void OpenGroup(int tab) {
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
    Block()->dwDeviceOptions = deviceOptions_;
    Block()->dwBerechtigung = rights_;
    Block()->dwDisableNothing = disableNothing_;
    ASSERT_NO_FATAL_FAILURE(OpenPage());
    Click(tab);
    xjsim::ui::ClearEvents();
  }

  // Opens afresh for the next case of a table.
  void Reopen() {
    TearDown();
    SetUp();
  }

  // Sends CBN_SELENDOK for a selection the user cannot make in a disabled list.
  void SelectDisabled(int combo, int index) {
    SendDlgItemMessageW(page_, combo, CB_SETCURSEL, index, 0);
    SendMessageW(page_, WM_COMMAND, MAKEWPARAM(combo, CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(GetDlgItem(page_, combo)));
  }

  template <size_t N>
  void ExpectEnabled(const int (&ids)[N], bool enabled) const {
    for (const int id : ids) EXPECT_EQ(Enabled(id), enabled) << id;
  }

  static std::vector<std::string> PickerEvents() {
    std::vector<std::string> found;
    for (const std::string& event : xjsim::ui::Events())
      if (event.rfind("IFileOpenDialog", 0) == 0) found.push_back(event);
    return found;
  }

  std::u16string documents_;
  std::u16string logFolder_;
  DWORD rights_ = kRightsFull;
  DWORD disableNothing_ = 0;
};

// ---------------------------------------------------------------------------
// The file group

TEST_F(TransmissionFilesTest, ShowsItsRowsWithTheirTextsAndTheRecordsValues) {
  interface_.dwPrnFileComment = 3;
  interface_.bLogFileEnable = 1;
  interface_.dwDebugFile = 2;
  interface_.dwLogFileTimeStamp = 1;
  interface_.dwLogFilesCount = 120;
  interface_.wPreviewFile = 2;
  interface_.wPreviewWidth = 640;
  interface_.wPreviewHeight = 1234;
  interface_.wPreviewRatio = 1;
  OpenGroup(kFilesTab);
  EXPECT_EQ(Text(kTabs[2]), u"[ Files ]");
  const struct {
    int label;
    std::u16string text;
    int combo;
    std::vector<std::u16string> entries;
    LRESULT selection;
  } rows[] = {
      {6150,
       u"Print data (*.prn):",
       kPrintDataCombo,
       {u"Do not create a file", u"Create with comments", u"Create without comments",
        u"Create with comments and image"},
       3},
      {6151, u"Print settings (*.log):", kJobLogCombo, {u"Do not create a file", u"Create"}, 1},
      {6152,
       u"Debug file (*.txt):",
       kTraceCombo,
       {u"Do not create a file", u"Create at dialogs", u"Create while printing",
        u"Create while printing and dialogs"},
       2},
      {6153, u"File name:", kTimeStampCombo, {u"Without time stamp", u"With time stamp"}, 1},
      {6156,
       u"Preview image:",
       kPreviewCombo,
       {u"Do not create a file", u"Create BMP image", u"Create JPG image"},
       2},
      {6158,
       u"Preview image ratio:",
       kRatioCombo,
       {u"fixed width", u"fixed height", u"variable"},
       1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.combo);
    EXPECT_EQ(Text(row.label), row.text);
    EXPECT_EQ(Items(row.combo), row.entries);
    EXPECT_EQ(Selection(row.combo), row.selection);
  }
  EXPECT_EQ(Text(6154), u"Max. number of files:");
  EXPECT_EQ(Text(6155), u"File path:");
  EXPECT_EQ(Text(6157), u"Preview image size:");
  EXPECT_EQ(Text(kWidthLabel), u"Width");
  EXPECT_EQ(Text(kHeightLabel), u"Height");
  EXPECT_EQ(Text(kBrowse), u"...");
  EXPECT_EQ(Text(kCountEdit), u"120");
  EXPECT_EQ(Text(kWidthEdit), u"640");
  EXPECT_EQ(Text(kHeightEdit), u"1234");
  EXPECT_EQ(Text(kLogFullPath), documents_);
  EXPECT_EQ(Text(kLogPath), u"Documents");
  for (const int id : kFilesControls) EXPECT_TRUE(Shown(id)) << id;
  for (const int id : {6224, 6225, 6227, 6112, 6117, 6311, 6316, 6330, 6332, 6263, 6264, 5244,
                       kPathIcon, kEnable, kNote})
    EXPECT_FALSE(Shown(id)) << id;
  // A fixed height leaves the width to the picture.
  for (const int id : kFilesControls)
    EXPECT_EQ(Enabled(id), id != kWidthLabel && id != kWidthEdit) << id;
}

// "Create with comments and image" needs a model with preview images; a stored DEVMODE of a model
// without them also hides the preview rows.
TEST_F(TransmissionFilesTest, ImagesNeedAModelWithImageQuality) {
  const struct {
    const char* name;
    std::optional<DWORD> bQuality;  // none: no stored DEVMODE
    size_t printDataEntries;
    bool previewRows;
  } cases[] = {
      {"image quality", 1, 4, true},
      {"no image quality", 0, 3, false},
      {"no stored DEVMODE", std::nullopt, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bQuality)
      StoreDevmode(*c.bQuality, 1);
    else
      storedDevmode_.reset();
    ASSERT_NO_FATAL_FAILURE(OpenGroup(kFilesTab));
    EXPECT_EQ(Items(kPrintDataCombo).size(), c.printDataEntries);
    for (const int id : {6226, 6228, 6137, 6138, 6156, 6157, 6158, 6177, 6178})
      EXPECT_EQ(Shown(id), c.previewRows) << id;
    for (const int id : {6150, 6151, 6152, 6153, 6154, 6155, 6220, 6221, 6222, 6223, 6114, 6314})
      EXPECT_TRUE(Shown(id)) << id;
    Reopen();
  }
}

// Without a print mode (or without a stored DEVMODE) no preview image is made: the choice is
// "Do not create a file", stored so, and cannot be changed.
TEST_F(TransmissionFilesTest, NoPreviewImageWithoutAPrintMode) {
  const struct {
    const char* name;
    bool storedDevmode;
    WORD wDruckmodus;
    WORD previewFile;
  } cases[] = {
      {"print mode", true, 1, 2},
      {"no print mode", true, 0, 0},
      {"no stored DEVMODE", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.storedDevmode)
      StoreDevmode(1, c.wDruckmodus);
    else
      storedDevmode_.reset();
    interface_.wPreviewFile = 2;
    ASSERT_NO_FATAL_FAILURE(OpenGroup(kFilesTab));
    EXPECT_EQ(Record().wPreviewFile, c.previewFile);
    EXPECT_EQ(Selection(kPreviewCombo), c.previewFile);
    EXPECT_EQ(Enabled(6156), c.previewFile != 0);
    EXPECT_EQ(Enabled(kPreviewCombo), c.previewFile != 0);
    ExpectEnabled(kPreviewSizeRows, c.previewFile != 0);
    Apply();
    EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kPreviewFileAt, 2), c.previewFile);
    Reopen();
  }
}

// The file name, count and folder rows matter only when some file is written: the print-data
// copy, the job log, the trace file or the preview image.
TEST_F(TransmissionFilesTest, WithoutAnyFileTheNameCountAndFolderRowsAreDisabled) {
  interface_.dwLogFileTimeStamp = 1;
  OpenGroup(kFilesTab);
  ExpectEnabled(kFileRows, false);
  for (const int id : {kPrintDataCombo, kJobLogCombo, kTraceCombo, kPreviewCombo})
    EXPECT_TRUE(Enabled(id)) << id;
  for (const int combo : {kPrintDataCombo, kJobLogCombo, kTraceCombo, kPreviewCombo}) {
    SCOPED_TRACE(combo);
    Pick(combo, 1);
    ExpectEnabled(kFileRows, true);
    Pick(combo, 0);
    ExpectEnabled(kFileRows, false);
  }
  EXPECT_EQ(Changes(), 4);
}

// A stored copy "with comments and image" on a model without images has no entry to select, but
// the copy is still written: a change of another list keeps the file rows, and the record keeps
// the choice.
TEST_F(TransmissionFilesTest, AnUnlistedPrintDataChoiceStillWritesAFile) {
  StoreDevmode(0, 1);
  interface_.dwPrnFileComment = 3;
  interface_.dwLogFileTimeStamp = 1;
  OpenGroup(kFilesTab);
  EXPECT_EQ(Selection(kPrintDataCombo), CB_ERR);
  ExpectEnabled(kFileRows, true);
  Pick(kJobLogCombo, 1);
  Pick(kJobLogCombo, 0);
  ExpectEnabled(kFileRows, true);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kPrnFileCommentAt), 3u);
}

// "Max. number of files" counts only time-stamped files, of any kind the group writes.
TEST_F(TransmissionFilesTest, TheCountNeedsTimeStampsAndSomeFile) {
  const struct {
    DWORD printData, jobLog, trace;
    WORD preview;
    DWORD timeStamps;
    bool count;
  } cases[] = {
      {1, 0, 0, 0, 1, true}, {0, 1, 0, 0, 1, true},  {0, 0, 3, 0, 1, true},
      {0, 0, 0, 1, 1, true}, {2, 1, 0, 0, 0, false}, {0, 0, 0, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.printData << c.jobLog << c.trace << c.preview << c.timeStamps);
    interface_.dwPrnFileComment = c.printData;
    interface_.bLogFileEnable = c.jobLog;
    interface_.dwDebugFile = c.trace;
    interface_.wPreviewFile = c.preview;
    interface_.dwLogFileTimeStamp = c.timeStamps;
    ASSERT_NO_FATAL_FAILURE(OpenGroup(kFilesTab));
    EXPECT_EQ(Enabled(kCountLabel), c.count);
    EXPECT_EQ(Enabled(kCountEdit), c.count);
    Reopen();
  }

  interface_.dwPrnFileComment = 1;
  interface_.dwLogFileTimeStamp = 0;
  OpenGroup(kFilesTab);
  Pick(kTimeStampCombo, 1);
  EXPECT_TRUE(Enabled(kCountLabel));
  EXPECT_TRUE(Enabled(kCountEdit));
  EXPECT_EQ(Changes(), 1);
  Pick(kTimeStampCombo, 0);
  EXPECT_FALSE(Enabled(kCountLabel));
  EXPECT_FALSE(Enabled(kCountEdit));
  EXPECT_EQ(Changes(), 1);
}

// Files written straight into the user's profile folder get no time stamps, so neither the file
// name nor the count is offered there, whatever is chosen; another folder offers both again.
TEST_F(TransmissionFilesTest, TheProfileFolderHasNoTimeStamps) {
  const std::u16string profile = UserFolder(CSIDL_PROFILE);
  interface_.dwPrnFileComment = 1;
  SetPath(interface_.szLogFilePath, profile);
  OpenGroup(kFilesTab);
  const int nameAndCount[] = {kTimeStampLabel, kTimeStampCombo, kCountLabel, kCountEdit};
  ExpectEnabled(nameAndCount, false);
  for (const int id : {kBrowse, kLogPath, kPathFrame, kFolderLabel}) EXPECT_TRUE(Enabled(id)) << id;

  SelectDisabled(kTimeStampCombo, 1);
  ExpectEnabled(nameAndCount, false);
  Pick(kJobLogCombo, 1);
  ExpectEnabled(nameAndCount, false);

  PickFolder(documents_);
  ExpectEnabled(nameAndCount, true);
  PickFolder(profile);
  ExpectEnabled(nameAndCount, false);
  Apply();
  EXPECT_EQ(StoredPath(PrinterData("PrinterInterface"), kLogFilePathAt), profile);
}

// Width and height follow the ratio: a fixed width leaves the height to the picture and the
// other way round; at filling and on change.
TEST_F(TransmissionFilesTest, TheRatioChoosesTheSidesThatAreSet) {
  const struct {
    WORD ratio;
    bool width, height;
  } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ratio);
    interface_.wPreviewFile = 1;
    interface_.wPreviewRatio = c.ratio;
    ASSERT_NO_FATAL_FAILURE(OpenGroup(kFilesTab));
    const auto expectSides = [&] {
      EXPECT_EQ(Enabled(kWidthLabel), c.width);
      EXPECT_EQ(Enabled(kWidthEdit), c.width);
      EXPECT_EQ(Enabled(kHeightLabel), c.height);
      EXPECT_EQ(Enabled(kHeightEdit), c.height);
    };
    expectSides();
    Pick(kRatioCombo, c.ratio == 2 ? 0 : 2);
    Pick(kRatioCombo, c.ratio);
    expectSides();
    Apply();
    EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kPreviewRatioAt, 2), c.ratio);
    Reopen();
  }
}

// Choosing a preview image offers its size and ratio (the ratio still deciding the sides) and the
// file rows; "Do not create a file" takes them back.
TEST_F(TransmissionFilesTest, ThePreviewChoiceOffersItsSizeAndRatio) {
  interface_.wPreviewRatio = 1;
  interface_.dwLogFileTimeStamp = 1;
  OpenGroup(kFilesTab);
  ExpectEnabled(kPreviewSizeRows, false);
  Pick(kPreviewCombo, 2);
  for (const int id : {6157, 6158, kRatioCombo, kHeightLabel, kHeightEdit})
    EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_FALSE(Enabled(kWidthLabel));
  EXPECT_FALSE(Enabled(kWidthEdit));
  ExpectEnabled(kFileRows, true);
  EXPECT_EQ(Changes(), 1);
  Pick(kPreviewCombo, 0);
  ExpectEnabled(kPreviewSizeRows, false);
  ExpectEnabled(kFileRows, false);
  Pick(kPreviewCombo, 1);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kPreviewFileAt, 2), 1u);
}

// Colours split onto two printers: the print-data copy is not the group's to choose.
TEST_F(TransmissionFilesTest, SplitColoursKeepThePrintDataChoice) {
  StoreDevmode(1, 1, 1);
  interface_.dwPrnFileComment = 2;
  OpenGroup(kFilesTab);
  EXPECT_FALSE(Enabled(6150));
  EXPECT_FALSE(Enabled(kPrintDataCombo));
  Pick(kJobLogCombo, 1);
  EXPECT_FALSE(Enabled(kPrintDataCombo));
  for (const int id : {6151, kJobLogCombo, kTraceCombo, kPreviewCombo, kBrowse})
    EXPECT_TRUE(Enabled(id)) << id;
}

// Without the right to change the transmission (and without "DisableNothing") both groups are
// read-only.
TEST_F(TransmissionFilesTest, WithoutTheRightBothGroupsAreReadOnly) {
  const struct {
    const char* name;
    DWORD rights, disableNothing;
    bool enabled;
  } cases[] = {
      {"full rights", kRightsFull, 0, true},
      {"no right", kRightsFull & ~kRightManagePrinter, 0, false},
      {"no right, disable nothing", kRightPrint, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    interface_.dwPrnFileComment = 1;
    interface_.dwLogFileTimeStamp = 1;
    interface_.wPreviewFile = 1;
    interface_.bEnableBackup = 1;
    interface_.dwEnableCSV = 1;
    rights_ = c.rights;
    disableNothing_ = c.disableNothing;
    ASSERT_NO_FATAL_FAILURE(OpenGroup(kFilesTab));
    for (const int id : kFilesControls) EXPECT_EQ(Enabled(id), c.enabled) << id;
    Click(kBackupTab);
    for (const int id :
         {6150, 6151, 6152, 6153, 6154, 6155, 6220, 6221, 6222, 6223, 6224, 6314, kBackupPath})
      EXPECT_EQ(Enabled(id), c.enabled) << id;
    Reopen();
  }
}

// The three numbers within their limits when the group is saved: the count rounded to tens, the
// preview sides not rounded.
TEST_F(TransmissionFilesTest, TheNumbersAreKeptWithinTheirLimits) {
  const struct {
    std::u16string count, width, height;
    DWORD storedCount, storedWidth, storedHeight;
  } cases[] = {
      {u"1234", u"1234", u"1234", 1230, 1234, 1234},
      {u"5", u"5", u"5", 10, 10, 10},
      {u"12000", u"3000", u"3000", 9999, 2600, 2600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(xjtest::Narrow(c.count));
    interface_.dwPrnFileComment = 1;
    interface_.dwLogFileTimeStamp = 1;
    interface_.wPreviewFile = 1;
    ASSERT_NO_FATAL_FAILURE(OpenGroup(kFilesTab));
    Type(kCountEdit, c.count);
    Type(kWidthEdit, c.width);
    Type(kHeightEdit, c.height);
    Apply();
    const std::vector<BYTE> stored = PrinterData("PrinterInterface");
    EXPECT_EQ(FieldAt(stored, kFilesCountAt), c.storedCount);
    EXPECT_EQ(FieldAt(stored, kPreviewWidthAt, 2), c.storedWidth);
    EXPECT_EQ(FieldAt(stored, kPreviewHeightAt, 2), c.storedHeight);
    Reopen();
  }
}

TEST_F(TransmissionFilesTest, StoresTheChosenFiles) {
  OpenGroup(kFilesTab);
  Pick(kPrintDataCombo, 3);
  Pick(kJobLogCombo, 1);
  Pick(kTraceCombo, 3);
  Pick(kTimeStampCombo, 1);
  Pick(kPreviewCombo, 2);
  Pick(kRatioCombo, 0);
  EXPECT_EQ(Changes(), 6);
  Apply();
  const std::vector<BYTE> stored = PrinterData("PrinterInterface");
  EXPECT_EQ(FieldAt(stored, kPrnFileCommentAt), 3u);
  EXPECT_EQ(FieldAt(stored, kLogFileEnableAt), 1u);
  EXPECT_EQ(FieldAt(stored, kDebugFileAt), 3u);
  EXPECT_EQ(FieldAt(stored, kTimeStampAt), 1u);
  EXPECT_EQ(FieldAt(stored, kPreviewFileAt, 2), 2u);
  EXPECT_EQ(FieldAt(stored, kPreviewRatioAt, 2), 0u);
}

// A stored folder that is empty or names no folder becomes the user's log folder of the driver as
// soon as the group is filled; one cut at its first control character is kept as cut, letters
// beyond ASCII stay. A folder that does not exist is marked with the icon and stays.
TEST_F(TransmissionFilesTest, TheStoredLogFolderAsTheGroupKeepsIt) {
  const struct {
    std::u16string stored;
    std::u16string kept;  // empty: the driver's log folder
    std::u16string shown;
    bool icon;
  } cases[] = {
      {u"", u"", u"Documents\\Pell Quorvant GmbH\\Driver\\logfiles", false},
      {u"logfiles", u"", u"Documents\\Pell Quorvant GmbH\\Driver\\logfiles", false},
      {kMissingFolder, kMissingFolder, kMissingFolder, true},
      {u"C:\\Jobs\\logs\told", u"C:\\Jobs\\logs", u"C:\\Jobs\\logs", true},
      {u"C:\\Jobs\\logs\u00e4\\old", u"C:\\Jobs\\logs\u00e4\\old", u"C:\\Jobs\\logs\u00e4\\old",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(xjtest::Narrow(c.kept));
    interface_.dwPrnFileComment = 1;
    SetPath(interface_.szLogFilePath, c.stored);
    ASSERT_NO_FATAL_FAILURE(OpenGroup(kFilesTab));
    const std::u16string kept = c.kept.empty() ? logFolder_ : c.kept;
    EXPECT_EQ(std::u16string(Record().szLogFilePath), kept);
    EXPECT_EQ(Text(kLogFullPath), kept);
    EXPECT_EQ(Text(kLogPath), c.shown);
    EXPECT_EQ(Shown(kPathIcon), c.icon);
    Apply();
    EXPECT_EQ(StoredPath(PrinterData("PrinterInterface"), kLogFilePathAt), kept);
    Reopen();
  }
}

// The picker starts from the folder shown and picks folders; the chosen one is shown shortened,
// clears the icon, marks the page changed and is stored on Apply.
TEST_F(TransmissionFilesTest, AChosenLogFolderIsShownAndStored) {
  const std::u16string chosen =
      u"C:\\Users\\anna\\Eigene Dateien\\Pell Quorvant GmbH\\Driver\\logfiles";
  interface_.dwPrnFileComment = 1;
  SetPath(interface_.szLogFilePath, kMissingFolder);
  OpenGroup(kFilesTab);
  ASSERT_TRUE(Shown(kPathIcon));
  PickFolder(chosen);
  const std::vector<std::string> picks = PickerEvents();
  ASSERT_EQ(picks.size(), 1u);
  const size_t options = picks[0].find("options=0x");
  ASSERT_NE(options, std::string::npos) << picks[0];
  EXPECT_NE(std::stoul(picks[0].substr(options + 8), nullptr, 16) & 0x20, 0u) << picks[0];
  EXPECT_EQ(Text(kLogPath), u"...Pell Quorvant GmbH\\Driver\\logfiles");
  EXPECT_EQ(Text(kLogFullPath), chosen);
  EXPECT_FALSE(Shown(kPathIcon));
  EXPECT_EQ(Changes(), 1);
  EXPECT_EQ(std::u16string(Record().szLogFilePath), kMissingFolder);
  Apply();
  EXPECT_EQ(StoredPath(PrinterData("PrinterInterface"), kLogFilePathAt), chosen);
}

// Cancel, or the folder already shown, changes nothing.
TEST_F(TransmissionFilesTest, CancelOrTheSameFolderChangesNothing) {
  const struct {
    const char* name;
    std::optional<std::u16string> chosen;
  } cases[] = {
      {"cancelled", std::nullopt},
      {"same folder", kMissingFolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    interface_.dwPrnFileComment = 1;
    SetPath(interface_.szLogFilePath, kMissingFolder);
    ASSERT_NO_FATAL_FAILURE(OpenGroup(kFilesTab));
    PickFolder(c.chosen);
    EXPECT_EQ(PickerEvents().size(), 1u);
    EXPECT_EQ(Text(kLogFullPath), kMissingFolder);
    EXPECT_EQ(Text(kLogPath), kMissingFolder);
    EXPECT_TRUE(Shown(kPathIcon));
    EXPECT_EQ(Changes(), 0);
    Apply();
    EXPECT_EQ(StoredPath(PrinterData("PrinterInterface"), kLogFilePathAt), kMissingFolder);
    Reopen();
  }
}

// Only a group that was shown is read back: neither its fields nor the replacements of its
// filling reach the record otherwise.
TEST_F(TransmissionFilesTest, AGroupNeverShownStoresNothingOfItsOwn) {
  storedDevmode_.reset();
  interface_.dwPrnFileComment = 3;
  interface_.dwLogFilesCount = 1234;
  interface_.wPreviewFile = 1;
  interface_.wPreviewWidth = 3000;
  interface_.bEnableBackup = 1;
  interface_.dwBackupFormat = 4;
  SetPath(interface_.szLogFilePath, u"");
  SetPath(interface_.szBackupFilePath, u"");
  OpenAll();
  Apply();
  const std::vector<BYTE> stored = PrinterData("PrinterInterface");
  EXPECT_EQ(FieldAt(stored, kPrnFileCommentAt), 3u);
  EXPECT_EQ(FieldAt(stored, kFilesCountAt), 1234u);
  EXPECT_EQ(FieldAt(stored, kPreviewFileAt, 2), 1u);
  EXPECT_EQ(FieldAt(stored, kPreviewWidthAt, 2), 3000u);
  EXPECT_EQ(FieldAt(stored, kEnableBackupAt), 1u);
  EXPECT_EQ(FieldAt(stored, kBackupFormatAt), 4u);
  EXPECT_EQ(StoredPath(stored, kLogFilePathAt), u"");
  EXPECT_EQ(StoredPath(stored, kBackupFilePathAt), u"");
}

// ---------------------------------------------------------------------------
// The backup group

TEST_F(TransmissionFilesTest, BackupShowsItsRowsWithTheirTextsAndTheRecordsValues) {
  interface_.bEnableBackup = 1;
  interface_.dwEnableCSV = 1;
  interface_.dwBackupFormat = 4;
  interface_.dwBackupPathCombine = 2;
  interface_.dwBackupCSVKopf = 1;
  OpenGroup(kBackupTab);
  EXPECT_EQ(Text(kTabs[3]), u"[ Back up ]");
  const struct {
    std::u16string label;
    std::vector<std::u16string> entries;
    LRESULT selection;
  } rows[] = {
      {u"Back up prn files:", {u"No", u"Yes"}, 1},
      {u"CSV file:", {u"Do not create a file", u"Create"}, 1},
      {u"Path date format:",
       {u"Month (01 ...12)", u"Month-Year (01-2016)", u"Day-Month-Year (31-01-2016)",
        u"Year-Month (2015-01)", u"Year-Month-Day (2015-01-31)", u"Month-Day-Year (01-31-2016)"},
       4},
      {u"Path combination:", {u"Only date", u"Date printer name", u"Printer name date"}, 2},
      {u"CSV file headline:", {u"Yes", u"No"}, 1},
  };
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Text(kLabels[row]), rows[row].label);
    EXPECT_EQ(Items(kCombos[row]), rows[row].entries);
    EXPECT_EQ(Selection(kCombos[row]), rows[row].selection);
  }
  EXPECT_EQ(Text(6155), u"File path:");
  EXPECT_EQ(Text(kBrowse), u"...");
  EXPECT_EQ(Text(kBackupFullPath), documents_);
  EXPECT_EQ(Text(kBackupPath), u"Documents");
  for (const int id : {6150, 6151, 6152, 6153, 6154, 6155, 6220, 6221, 6222, 6223, 6224,
                       kBackupPath, kBrowse, kPathFrame}) {
    EXPECT_TRUE(Shown(id)) << id;
    EXPECT_TRUE(Enabled(id)) << id;
  }
  for (const int id :
       {6156, 6157, 6158, 6225, 6226, 6227, 6228, 6114, 6115, 6137,      6138,    6177,
        6178, 6112, 6311, 6316, 6330, 6332, 6263, 6264, 5244, kPathIcon, kEnable, kNote})
    EXPECT_FALSE(Shown(id)) << id;
}

// "Back up prn files" "No" leaves nothing else to choose; the CSV file's headline needs the CSV
// file.
TEST_F(TransmissionFilesTest, NoBackupDisablesTheOtherRows) {
  const struct {
    DWORD backup, csv;
    bool rows, headline;
  } cases[] = {
      {0, 0, false, false},
      {0, 1, false, false},
      {1, 0, true, false},
      {1, 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.backup << c.csv);
    interface_.bEnableBackup = c.backup;
    interface_.dwEnableCSV = c.csv;
    ASSERT_NO_FATAL_FAILURE(OpenGroup(kBackupTab));
    ExpectEnabled(kBackupRows, c.rows);
    ExpectEnabled(kHeadlineRow, c.headline);
    EXPECT_TRUE(Enabled(6150));
    EXPECT_TRUE(Enabled(kBackupCombo));
    Reopen();
  }
}

TEST_F(TransmissionFilesTest, SwitchingTheBackupOnLeavesTheHeadlineToTheCsvFile) {
  OpenGroup(kBackupTab);
  Pick(kBackupCombo, 1);
  ExpectEnabled(kBackupRows, true);
  ExpectEnabled(kHeadlineRow, false);
  EXPECT_EQ(Changes(), 1);
  Pick(kCsvCombo, 1);
  ExpectEnabled(kHeadlineRow, true);
  Pick(kBackupCombo, 0);
  ExpectEnabled(kBackupRows, false);
  ExpectEnabled(kHeadlineRow, false);
  Pick(kBackupCombo, 1);
  ExpectEnabled(kBackupRows, true);
  ExpectEnabled(kHeadlineRow, true);
}

TEST_F(TransmissionFilesTest, StoresTheBackupChoices) {
  OpenGroup(kBackupTab);
  Pick(kBackupCombo, 1);
  Pick(kCsvCombo, 1);
  Pick(kCombos[2], 5);
  Pick(kCombos[3], 1);
  Pick(kHeadlineCombo, 1);
  EXPECT_EQ(Changes(), 5);
  Apply();
  const std::vector<BYTE> stored = PrinterData("PrinterInterface");
  EXPECT_EQ(FieldAt(stored, kEnableBackupAt), 1u);
  EXPECT_EQ(FieldAt(stored, kEnableCsvAt), 1u);
  EXPECT_EQ(FieldAt(stored, kBackupFormatAt), 5u);
  EXPECT_EQ(FieldAt(stored, kPathCombineAt), 1u);
  EXPECT_EQ(FieldAt(stored, kCsvHeadlineAt), 1u);
}

// The stored backup folder: an empty one becomes the driver's log folder, one that does not
// exist gets the icon and stays in the record.
TEST_F(TransmissionFilesTest, TheStoredBackupFolderAsTheGroupKeepsIt) {
  const struct {
    std::u16string stored;
    std::u16string kept;  // empty: the driver's log folder
    bool icon;
  } cases[] = {
      {u"", u"", false},
      {kMissingFolder, kMissingFolder, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(xjtest::Narrow(c.stored));
    interface_.bEnableBackup = 1;
    SetPath(interface_.szBackupFilePath, c.stored);
    ASSERT_NO_FATAL_FAILURE(OpenGroup(kBackupTab));
    const std::u16string kept = c.kept.empty() ? logFolder_ : c.kept;
    EXPECT_EQ(std::u16string(Record().szBackupFilePath), kept);
    EXPECT_EQ(Shown(kPathIcon), c.icon);
    if (!c.icon) {
      EXPECT_EQ(Text(kBackupFullPath), kept);
      EXPECT_EQ(Text(kBackupPath), u"Documents\\Pell Quorvant GmbH\\Driver\\logfiles");
    }
    Apply();
    EXPECT_EQ(StoredPath(PrinterData("PrinterInterface"), kBackupFilePathAt), kept);
    Reopen();
  }
}

// The backup folder's picker works on the backup folder only; Cancel changes nothing.
TEST_F(TransmissionFilesTest, AChosenBackupFolderIsShownAndStored) {
  const std::u16string chosen = u"D:\\Eigene Dateien\\Sicherung\\Etiketten";
  interface_.bEnableBackup = 1;
  SetPath(interface_.szBackupFilePath, kMissingFolder);
  OpenGroup(kBackupTab);
  PickFolder(std::nullopt);
  EXPECT_TRUE(Shown(kPathIcon));
  EXPECT_EQ(Changes(), 0);
  PickFolder(chosen);
  EXPECT_EQ(PickerEvents().size(), 2u);
  EXPECT_EQ(Text(kBackupPath), u"...Sicherung\\Etiketten");
  EXPECT_EQ(Text(kBackupFullPath), chosen);
  EXPECT_EQ(Text(kLogFullPath), u"");
  EXPECT_FALSE(Shown(kPathIcon));
  EXPECT_EQ(Changes(), 1);
  Apply();
  const std::vector<BYTE> stored = PrinterData("PrinterInterface");
  EXPECT_EQ(StoredPath(stored, kBackupFilePathAt), chosen);
  EXPECT_EQ(StoredPath(stored, kLogFilePathAt), documents_);
}

// ---------------------------------------------------------------------------
// The shortened path text

TEST(TransmissionShortPathTest, ShowsThePathFromTheUsersDocumentsOn) {
  const std::u16string longName(300, u'a');
  const struct {
    std::u16string path;
    std::u16string shown;
  } cases[] = {
      {u"C:\\Users\\anna\\Eigene Dateien\\Pell Quorvant GmbH\\Driver\\logfiles",
       u"...Pell Quorvant GmbH\\Driver\\logfiles"},
      {u"C:\\Documents\\Eigene Dateien\\logs", u"...logs"},
      {u"C:\\Documents and Settings\\anna\\My Documents\\logs", u"My Documents\\logs"},
      {u"C:\\Users\\anna\\Documents\\logs", u"Documents\\logs"},
      {u"D:\\Jobs\\logs", u"D:\\Jobs\\logs"},
      {u"", u""},
      {u"D:\\" + longName, (u"D:\\" + longName).substr(0, 259)},
      {u"C:\\Eigene Dateien\\" + longName, (u"..." + longName).substr(0, 259)},
      {u"C:\\Users\\anna\\Eigene Dateien", u"..."},
      {u"C:\\Users\\anna\\Eigene Dateien\\", u"..."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShortPathText(c.path), c.shown) << xjtest::Narrow(c.path.substr(0, 60));
}

}  // namespace
