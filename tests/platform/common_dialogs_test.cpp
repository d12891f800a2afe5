// The colour chooser, the file dialogs and the folder browser: answered by the script's colour,
// file and folder steps, cancelled, refused for a bad record or a folder that does not exist, and
// cancelled with a warning when the script holds no answer for them.
#include <array>
#include <optional>
#include <string>

#include "dialog_ids.h"
#include "support/ui_fixture.h"

namespace {

constexpr COLORREF kStart = RGB(0x10, 0x20, 0x30);
constexpr COLORREF kOrange = RGB(0xFF, 0x80, 0x00);
// Its bytes read as red 0xEF, green 0xBE, blue 0xAD, which is why the JSON test's first event
// prints it as #EFBEAD; the top byte is dropped.
constexpr COLORREF kUntouched = 0xDEADBEEF;

// Returning TRUE for WM_INITDIALOG lets the dialog set its default focus; every other message is
// left to default handling.
INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// One colour chooser case: the script and request fields fed in, then the return value, extended
// error, final rgbResult and the ChooseColorW events expected.
struct ColorCase {
  const char* name;
  xjsim::ui::Script script;  // what the user does; steps after the chooser stay for the dialog
  DWORD structSize;
  bool customColors;
  BOOL result;
  DWORD extendedError;
  COLORREF rgbResult;
  std::vector<std::string> events;
};
void PrintTo(const ColorCase& c, std::ostream* out) { *out << c.name; }

class CommonDialogTest : public xjtest::UiTest {
 protected:
  const char* ModulePath() const override { return XJ_TEST_DIALOGS; }

  // A shown dialog (template 100) to own the common dialog.
  HWND ShownOwner() {
    // Shown so the common dialog has a visible owner; the events name it owner=100, and a null
    // result is left for the caller's ASSERT to catch.
    const HWND owner =
        CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_CONTROLS), nullptr, QuietProc, 0);
    if (owner != nullptr) ShowWindow(owner, SW_SHOW);
    return owner;
  }
};

class ColorChooserTest : public CommonDialogTest,
                         public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorChooserTest, AnswersFromTheScript) {
  const ColorCase& c = GetParam();
  const HWND owner = ShownOwner();
  ASSERT_NE(owner, nullptr);
  std::array<COLORREF, 16> custom{};
  // Distinct values, the largest RGB(15, 30, 45), so any write by the chooser shows up in the
  // comparison with customBefore.
  for (size_t i = 0; i < custom.size(); ++i) custom[i] = RGB(i, 2 * i, 3 * i);
  const std::array<COLORREF, 16> customBefore = custom;
  CHOOSECOLORW request{};
  request.lStructSize = c.structSize;
  request.hwndOwner = owner;
  request.rgbResult = kStart;
  // A null array is refused with CDERR_INITIALIZATION and no event, as the NoCustomColours case
  // expects.
  request.lpCustColors = c.customColors ? custom.data() : nullptr;
  // CC_RGBINIT | CC_FULLOPEN, logged as flags=0x3.
  request.Flags = CC_RGBINIT | CC_FULLOPEN;
  xjsim::ui::Start(c.script);
  // Cleared after the script starts so only this call's events are compared below.
  xjsim::ui::ClearEvents();

  EXPECT_EQ(ChooseColorW(&request), c.result);
  EXPECT_EQ(CommDlgExtendedError(), c.extendedError);
  EXPECT_EQ(request.rgbResult, c.rgbResult);
  EXPECT_EQ(custom, customBefore) << "the custom colours stay as passed";
  EXPECT_EQ(EventsStartingWith("ChooseColorW"), c.events);
  xjsim::ui::Run(xjsim::ui::Script());  // the steps left act on the dialog
}

// In WrongSize and NoCustomColours the request is refused before any event, and rgbResult keeps
// kStart. In NoAnswerScripted the next step is a click, so the chooser logs a warning naming step
// 1 and cancels without an extended error; the click then runs on the owner.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorChooserTest,
    ::testing::Values(
        ColorCase{.name = "Answered",
                  .script = xjsim::ui::Script().Color(kOrange),
                  .structSize = sizeof(CHOOSECOLORW),
                  .customColors = true,
                  .result = TRUE,
                  .extendedError = 0,
                  .rgbResult = kOrange,
                  .events = {"ChooseColorW owner=100 rgb=#102030 flags=0x3 answer=#FF8000"}},
        ColorCase{.name = "Cancelled",
                  .script = xjsim::ui::Script().Color(std::nullopt),
                  .structSize = sizeof(CHOOSECOLORW),
                  .customColors = true,
                  .result = FALSE,
                  .extendedError = 0,
                  .rgbResult = kStart,
                  .events = {"ChooseColorW owner=100 rgb=#102030 flags=0x3 answer=cancel"}},
        ColorCase{.name = "WrongSize",
                  .script = xjsim::ui::Script(),
                  .structSize = sizeof(CHOOSECOLORW) - 8,
                  .customColors = true,
                  .result = FALSE,
                  .extendedError = CDERR_STRUCTSIZE,
                  .rgbResult = kStart,
                  .events = {}},
        ColorCase{.name = "NoCustomColours",
                  .script = xjsim::ui::Script(),
                  .structSize = sizeof(CHOOSECOLORW),
                  .customColors = false,
                  .result = FALSE,
                  .extendedError = CDERR_INITIALIZATION,
                  .rgbResult = kStart,
                  .events = {}},
        ColorCase{.name = "NoAnswerScripted",
                  .script = xjsim::ui::Script().Click(IDC_AUTOCHECK),
                  .structSize = sizeof(CHOOSECOLORW),
                  .customColors = true,
                  .result = FALSE,
                  .extendedError = 0,
                  .rgbResult = kStart,
                  .events = {"ChooseColorW owner=100 rgb=#102030 flags=0x3 has no scripted "
                             "answer: step 1 is next",
                             "ChooseColorW owner=100 rgb=#102030 flags=0x3 answer=cancel"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed call sets the extended error; the next cancel clears it again.
TEST_F(CommonDialogTest, ACancelAfterAFailureReportsNoError) {
  CHOOSECOLORW request{};
  request.lStructSize = 1;
  ASSERT_FALSE(ChooseColorW(&request));
  ASSERT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  COLORREF custom[16] = {};
  // Only the size and custom colours are fixed; the same record then reaches the scripted cancel.
  request.lStructSize = sizeof request;
  request.lpCustColors = custom;
  xjsim::ui::Start(xjsim::ui::Script().Color(std::nullopt));
  EXPECT_FALSE(ChooseColorW(&request));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(CommonDialogTest, TheJsonFormNamesTheColourAsRedGreenBlue) {
  const xjsim::ui::ParsedScript parsed =
      xjsim::ui::ParseScriptJson(R"([{"color": "#ff8000"}, {"color": null}])");
  ASSERT_EQ(parsed.error, "");
  xjsim::ui::Start(parsed.script);
  COLORREF custom[16] = {};
  CHOOSECOLORW request{};
  request.lStructSize = sizeof request;
  request.lpCustColors = custom;
  request.rgbResult = kUntouched;
  EXPECT_TRUE(ChooseColorW(&request));
  // The JSON names red 0xFF, green 0x80, blue 0x00; COLORREF keeps red in the low byte, giving
  // 0x000080FF.
  EXPECT_EQ(request.rgbResult, 0x000080FFu) << "red in the low byte";
  // The cancel leaves rgbResult at #FF8000, which the second event shows as its starting colour;
  // owner=none and flags=0x0 come from the zeroed record.
  EXPECT_FALSE(ChooseColorW(&request));
  EXPECT_EQ(
      EventsStartingWith("ChooseColorW"),
      (std::vector<std::string>{"ChooseColorW owner=none rgb=#EFBEAD flags=0x0 answer=#FF8000",
                                "ChooseColorW owner=none rgb=#FF8000 flags=0x0 answer=cancel"}));
}

// ---------------------------------------------------------------------------
// The file dialogs

constexpr char16_t kFilter[] = u"Bitmap file  (*.bmp)\0*.bmp\0All (*.*)\0*.*\0";  // and a null
// Cases that cancel or are refused expect this name still in the buffer, unchanged.
constexpr char16_t kInitialFile[] = u"XJ*-OriginalImage.bmp";
// What every request of the table shows in its event before the answer.
constexpr char kRequest[] =
    R"( owner=100 flags=0x1004 filter="Bitmap file  (*.bmp)|*.bmp|All (*.*)|*.*" )"
    R"(dir="C:\\Users\\anna" file="XJ*-OriginalImage.bmp" ext="bmp" title="Select a bitmap file ...")";

enum class FileDialog { Open, Save };

// Defaults describe a valid open request that fails with no error; each case sets only what
// differs, and an empty events list means no event is expected.
struct FileCase {
  const char* name;
  xjsim::ui::Script script;
  FileDialog dialog = FileDialog::Open;
  DWORD structSize = sizeof(OPENFILENAMEW);
  DWORD maxFile = 260;
  BOOL result = FALSE;
  DWORD extendedError = 0;
  std::u16string file = {};  // lpstrFile afterwards
  // nFileOffset and nFileExtension index into lpstrFile: the first character of the file name and
  // the character after its dot, as the table's numbers show.
  WORD fileOffset = 0;
  WORD fileExtension = 0;
  std::u16string fileTitle = {};
  std::vector<std::string> events = {};  // after the function's name and the request
};
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class FileDialogTest : public CommonDialogTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileDialogTest, AnswersFromTheScript) {
  const FileCase& c = GetParam();
  const HWND owner = ShownOwner();
  ASSERT_NE(owner, nullptr);
  std::array<WCHAR, 260> file{};
  // copy writes no terminator; the zeroed array supplies it.
  std::u16string(kInitialFile).copy(file.data(), file.size());
  std::array<WCHAR, 260> title{};
  OPENFILENAMEW request{};
  request.lStructSize = c.structSize;
  request.hwndOwner = owner;
  // The filter's pairs are split by embedded nulls and ended by the literal's last \0 plus the
  // implicit one; the event joins them with |.
  request.lpstrFilter = kFilter;
  request.nFilterIndex = 1;
  request.lpstrFile = file.data();
  // The buffer always holds 260 characters; nMaxFile is what the dialog is told, 30 in
  // BufferTooSmall and 0 in NoFileBuffer.
  request.nMaxFile = c.maxFile;
  request.lpstrFileTitle = title.data();
  request.nMaxFileTitle = static_cast<DWORD>(title.size());
  request.lpstrInitialDir = u"C:\\Users\\anna";
  request.lpstrTitle = u"Select a bitmap file ...";
  // OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, logged as flags=0x1004.
  request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  request.lpstrDefExt = u"bmp";
  xjsim::ui::Start(c.script);
  xjsim::ui::ClearEvents();

  const bool open = c.dialog == FileDialog::Open;
  EXPECT_EQ(open ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request), c.result);
  EXPECT_EQ(CommDlgExtendedError(), c.extendedError);
  EXPECT_EQ(xjtest::Narrow(file.data()), xjtest::Narrow(c.file));
  EXPECT_EQ(request.nFileOffset, c.fileOffset);
  EXPECT_EQ(request.nFileExtension, c.fileExtension);
  EXPECT_EQ(xjtest::Narrow(title.data()), xjtest::Narrow(c.fileTitle));
  const std::string function = open ? "GetOpenFileNameW" : "GetSaveFileNameW";
  std::vector<std::string> events;
  // Each expected tail is prefixed with the function's name and kRequest; a case with no tails
  // expects no event at all.
  for (const std::string& tail : c.events) events.push_back(function + kRequest + tail);
  EXPECT_EQ(EventsStartingWith(function), events);
  xjsim::ui::Run(xjsim::ui::Script());  // the steps left act on the dialog
}

// Answered traced: in C:\Users\anna\x.bmp the x is at index 14 and the b after the dot at 16.
// DefaultExtensionAdded appends lpstrDefExt to a name without a dot, giving 8 and 13. In
// SaveDialog the dot in out.v2 is not taken, so the extension index is 12. OlderRecordSize shows
// the smaller record size is accepted. BufferTooSmall changes only the first character and still
// logs the scripted answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileDialogTest,
    ::testing::Values(
        FileCase{.name = "Answered",
                 .script = xjsim::ui::Script().File(u"C:\\Users\\anna\\x.bmp"),
                 .result = TRUE,
                 .file = u"C:\\Users\\anna\\x.bmp",
                 .fileOffset = 14,
                 .fileExtension = 16,
                 .fileTitle = u"x.bmp",
                 .events = {R"( answer="C:\\Users\\anna\\x.bmp")"}},
        FileCase{.name = "DefaultExtensionAdded",
                 .script = xjsim::ui::Script().File(u"C:\\pics\\page"),
                 .result = TRUE,
                 .file = u"C:\\pics\\page.bmp",
                 .fileOffset = 8,
                 .fileExtension = 13,
                 .fileTitle = u"page.bmp",
                 .events = {R"( answer="C:\\pics\\page.bmp")"}},
        FileCase{.name = "Cancelled",
                 .script = xjsim::ui::Script().File(std::nullopt),
                 .file = kInitialFile,
                 .events = {" answer=cancel"}},
        FileCase{.name = "SaveDialog",
                 .script = xjsim::ui::Script().File(u"D:\\out.v2\\a.bmp"),
                 .dialog = FileDialog::Save,
                 .result = TRUE,
                 .file = u"D:\\out.v2\\a.bmp",
                 .fileOffset = 10,
                 .fileExtension = 12,
                 .fileTitle = u"a.bmp",
                 .events = {R"( answer="D:\\out.v2\\a.bmp")"}},
        FileCase{.name = "OlderRecordSize",
                 .script = xjsim::ui::Script().File(u"C:\\x.bmp"),
                 .structSize = OPENFILENAME_SIZE_VERSION_400W,
                 .result = TRUE,
                 .file = u"C:\\x.bmp",
                 .fileOffset = 3,
                 .fileExtension = 5,
                 .fileTitle = u"x.bmp",
                 .events = {R"( answer="C:\\x.bmp")"}},
        // 38 characters and the null do not fit 30: the first WORD tells the 39 needed.
        FileCase{.name = "BufferTooSmall",
                 .script = xjsim::ui::Script().File(u"C:\\Users\\anna\\Documents\\pictures\\x.bmp"),
                 .maxFile = 30,
                 .extendedError = FNERR_BUFFERTOOSMALL,
                 .file = std::u16string(1, char16_t{39}) + (kInitialFile + 1),
                 .events = {R"( answer="C:\\Users\\anna\\Documents\\pictures\\x.bmp")"}},
        FileCase{.name = "WrongSize",
                 .script = xjsim::ui::Script(),
                 .structSize = sizeof(OPENFILENAMEW) - 8,
                 .extendedError = CDERR_STRUCTSIZE,
                 .file = kInitialFile},
        FileCase{.name = "NoFileBuffer",
                 .script = xjsim::ui::Script(),
                 .maxFile = 0,
                 .extendedError = CDERR_INITIALIZATION,
                 .file = kInitialFile},
        FileCase{.name = "NoAnswerScripted",
                 .script = xjsim::ui::Script().Click(IDC_AUTOCHECK),
                 .file = kInitialFile,
                 .events = {" has no scripted answer: step 1 is next", " answer=cancel"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommonDialogTest, TheJsonFormAnswersTheFileDialog) {
  // JSON's escaped backslashes become single ones, matching the raw string checked below; the
  // second step cancels the next call, which leaves no extended error.
  const xjsim::ui::ParsedScript parsed =
      xjsim::ui::ParseScriptJson(R"([{"file": "C:\\Users\\anna\\x.bmp"}, {"file": null}])");
  ASSERT_EQ(parsed.error, "");
  xjsim::ui::Start(parsed.script);
  std::array<WCHAR, 64> file{};
  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.lpstrFile = file.data();
  request.nMaxFile = static_cast<DWORD>(file.size());
  EXPECT_TRUE(GetOpenFileNameW(&request));
  EXPECT_EQ(xjtest::Narrow(file.data()), R"(C:\Users\anna\x.bmp)");
  EXPECT_FALSE(GetOpenFileNameW(&request));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// ---------------------------------------------------------------------------
// The folder browser

constexpr UINT kFontFolderFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
// BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON make flags=0x241.
constexpr char kBrowse[] = R"(SHBrowseForFolderW flags=0x241 title="True Type Font Directory")";

struct BrowseCase {
  const char* name;
  xjsim::ui::Script script;  // steps after the browser's answer stay for the owner
  std::optional<std::u16string> path = std::nullopt;  // the folder the browser gives
  std::u16string displayName;
  std::vector<std::string> events;  // after kBrowse
  // Errors the script run reports, read through ScriptErrors after the remaining steps run.
  std::vector<std::string> scriptErrors = {};
};
void PrintTo(const BrowseCase& c, std::ostream* out) { *out << c.name; }

class FolderBrowserTest : public CommonDialogTest,
                          public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(FolderBrowserTest, AnswersFromTheScript) {
  const BrowseCase& c = GetParam();
  // Answered needs D:\Fonts to exist; an already existing folder is accepted so runs can repeat.
  // D:\Fonts\Missing is never created.
  ASSERT_TRUE(CreateDirectoryW(u"D:\\Fonts", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  const HWND owner = ShownOwner();
  ASSERT_NE(owner, nullptr);
  std::array<WCHAR, MAX_PATH> displayName{};
  // A marker that only a successful answer replaces with the folder's last name.
  std::u16string(u"untouched").copy(displayName.data(), displayName.size());
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pszDisplayName = displayName.data();
  info.lpszTitle = u"True Type Font Directory";
  info.ulFlags = kFontFolderFlags;
  xjsim::ui::Start(c.script);
  xjsim::ui::ClearEvents();

  const PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
  // A list comes back exactly when the case expects a path.
  ASSERT_EQ(list != nullptr, c.path.has_value());
  if (list != nullptr) {
    std::array<WCHAR, MAX_PATH> path{};
    EXPECT_TRUE(SHGetPathFromIDListW(list, path.data()));
    EXPECT_EQ(xjtest::Narrow(path.data()), xjtest::Narrow(*c.path));
    // The list is freed with CoTaskMemFree after its path is read.
    CoTaskMemFree(list);
  }
  EXPECT_EQ(xjtest::Narrow(displayName.data()), xjtest::Narrow(c.displayName));
  std::vector<std::string> events;
  for (const std::string& tail : c.events) events.push_back(kBrowse + tail);
  EXPECT_EQ(EventsStartingWith("SHBrowseForFolderW"), events);
  xjsim::ui::Run(xjsim::ui::Script());  // the steps left act on the owner
  EXPECT_EQ(xjsim::ui::ScriptErrors(), c.scriptErrors);
  xjsim::ui::Reset();  // the errors were expected
}

// MissingFolder cancels as if by the user, leaves the display name alone, and reports the missing
// folder as a script error rather than an event. NoAnswerScripted warns, cancels and leaves the
// click for the owner.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderBrowserTest,
    ::testing::Values(
        BrowseCase{.name = "Answered",
                   .script = xjsim::ui::Script().Folder(u"D:\\Fonts"),
                   .path = u"D:\\Fonts",
                   .displayName = u"Fonts",
                   .events = {R"( answer="D:\\Fonts")"}},
        BrowseCase{.name = "Cancelled",
                   .script = xjsim::ui::Script().Folder(std::nullopt),
                   .displayName = u"untouched",
                   .events = {" answer=cancel"}},
        BrowseCase{.name = "MissingFolder",
                   .script = xjsim::ui::Script().Folder(u"D:\\Fonts\\Missing"),
                   .displayName = u"untouched",
                   .events = {" answer=cancel"},
                   .scriptErrors = {R"(SHBrowseForFolderW: the folder "D:\\Fonts\\Missing" does )"
                                    "not exist"}},
        BrowseCase{.name = "NoAnswerScripted",
                   .script = xjsim::ui::Script().Click(IDC_AUTOCHECK),
                   .displayName = u"untouched",
                   .events = {" has no scripted answer: step 1 is next", " answer=cancel"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A null list makes SHGetPathFromIDListW fail and empty the buffer, so the x placed first is
// overwritten with the terminator.
TEST_F(CommonDialogTest, AnItemListWithoutAFolderGivesNoPath) {
  std::array<WCHAR, MAX_PATH> path{};
  path[0] = u'x';
  EXPECT_FALSE(SHGetPathFromIDListW(nullptr, path.data()));
  EXPECT_EQ(path[0], u'\0');
}

}  // namespace
