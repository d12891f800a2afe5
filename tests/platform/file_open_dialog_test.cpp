// The shell's file-open dialog as a folder picker: the script's Folder step answers Show with a
// folder or a cancel, the event log records the options and the answer, the chosen folder comes
// back as a shell item whose path the caller frees, and every reference is released.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/sim_ui.h"
#include "support/test_support.h"

namespace {

// Each test starts a fresh simulated UI and COM apartment and holds one file-open dialog; it sets
// the options, starts a script of user answers, and each Show takes the next step. A result is
// read back through GetResult as a shell item that the reader releases, while the dialog keeps a
// reference of its own. TearDown releases the dialog and then requires that no COM object is
// alive, that the script reported no errors and that no step is left unused, so a test that leaves
// steps on purpose must reset the UI itself. kLogs is the folder the scripts answer with; it is
// compared as a string and, escaped, in the event log.
constexpr char16_t kLogs[] = u"C:\\Users\\anna\\Documents\\logs";
// Show returns this for a scripted cancel and also when the script has no step that fits the
// dialog.
constexpr HRESULT kCancelled = HRESULT_FROM_WIN32(ERROR_CANCELLED);

class FolderPickerTest : public ::testing::Test {
 protected:
  // Reset comes first so the script, events and object counts of an earlier test cannot leak in;
  // COM is initialised before CoCreateInstance, and a failed ASSERT leaves dialog_ null, which
  // TearDown accepts.
  void SetUp() override {
    xjsim::ui::Reset();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE), S_OK);
    void* object = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IFileOpenDialog, &object),
              S_OK);
    // The test owns this one reference; TearDown releases it and expects the count to reach zero.
    dialog_ = static_cast<IFileOpenDialog*>(object);
  }

  void TearDown() override {
    if (dialog_ != nullptr) {
      // Zero proves no other reference to the dialog is left; a test that released it already sets
      // dialog_ to null so it is not released twice.
      EXPECT_EQ(dialog_->Release(), 0u);
    }
    // Counted after the dialog is released and before CoUninitialize, so a shell item a test
    // forgot to release fails the test here.
    EXPECT_EQ(xjsim::ui::LiveComObjects(), 0u) << "a reference was not released";
    CoUninitialize();
    // Checked after COM is torn down: any script error or unused step fails the test, and the
    // Reset after it leaves a clean state for the next test.
    EXPECT_EQ(xjsim::ui::ScriptErrors(), std::vector<std::string>());
    EXPECT_EQ(xjsim::ui::PendingSteps(), 0u);
    xjsim::ui::Reset();
  }

  // The dialog set to pick folders, as a caller does: its options with FOS_PICKFOLDERS added.
  void PickFolders() {
    // Read, then written back with FOS_PICKFOLDERS added, so the defaults are kept and the event
    // log shows them together with that flag.
    FILEOPENDIALOGOPTIONS options = 0;
    ASSERT_EQ(dialog_->GetOptions(&options), S_OK);
    ASSERT_EQ(dialog_->SetOptions(options | FOS_PICKFOLDERS), S_OK);
  }

  // The file-system path of the dialog's result; nullopt when it has none.
  std::optional<std::u16string> ResultPath() {
    IShellItem* item = nullptr;
    // On failure the out-pointer must stay null, and the nullopt returned is what the cancel cases
    // compare against.
    if (dialog_->GetResult(&item) != S_OK) {
      EXPECT_EQ(item, nullptr);
      return std::nullopt;
    }
    LPWSTR name = nullptr;
    EXPECT_EQ(item->GetDisplayName(SIGDN_FILESYSPATH, &name), S_OK);
    std::optional<std::u16string> path;
    // Copied into the optional before CoTaskMemFree frees the caller-owned string; a null name
    // leaves the path empty.
    if (name != nullptr) path = name;
    CoTaskMemFree(name);
    // GetResult adds a reference for the caller; releasing it must leave exactly the dialog's one,
    // so a result handed out without AddRef or with an extra reference fails here.
    EXPECT_EQ(item->Release(), 1u) << "the dialog keeps its own reference";
    return path;
  }

  IFileOpenDialog* dialog_ = nullptr;
};

TEST_F(FolderPickerTest, ANewDialogHasTheDefaultOptions) {
  FILEOPENDIALOGOPTIONS options = 0;
  ASSERT_EQ(dialog_->GetOptions(&options), S_OK);
  // A new dialog starts with these three flags; PickFolders adds to them.
  EXPECT_EQ(options, FOS_NOCHANGEDIR | FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST);
  // A null out-pointer is refused with E_POINTER rather than written through.
  EXPECT_EQ(dialog_->GetOptions(nullptr), E_POINTER);
}

struct PickCase {
  const char* name;
  xjsim::ui::Script script;  // what the user does when the dialog is shown
  HRESULT shown;
  std::optional<std::u16string> path;  // the result's path
  // The whole event log, in order, that the case must produce.
  std::vector<std::string> events;
};
void PrintTo(const PickCase& c, std::ostream* out) { *out << c.name; }

class PickTest : public FolderPickerTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, AnswersFromTheScript) {
  const PickCase& c = GetParam();
  PickFolders();
  xjsim::ui::Start(c.script);
  EXPECT_EQ(dialog_->Show(nullptr), c.shown);
  EXPECT_EQ(ResultPath(), c.path);
  EXPECT_EQ(xjsim::ui::Events(), c.events);
  xjsim::ui::Reset();  // drops the steps a case leaves on purpose
}

// NoStepsLeft shows that an empty script cancels; in the last case a File step does not answer a
// folder picker, so the dialog logs that step 1 is next, cancels, and leaves that step pending,
// which the Reset in the test body clears.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickTest,
    ::testing::Values(
        PickCase{.name = "Picked",
                 .script = xjsim::ui::Script().Folder(kLogs),
                 .shown = S_OK,
                 .path = kLogs,
                 .events = {"IFileOpenDialog options=0x1828 "
                            "answer=\"C:\\\\Users\\\\anna\\\\Documents\\\\logs\""}},
        PickCase{.name = "Cancelled",
                 .script = xjsim::ui::Script().Folder(std::nullopt),
                 .shown = kCancelled,
                 .path = std::nullopt,
                 .events = {"IFileOpenDialog options=0x1828 answer=cancel"}},
        PickCase{.name = "NoStepsLeft",
                 .script = xjsim::ui::Script(),
                 .shown = kCancelled,
                 .path = std::nullopt,
                 .events = {"IFileOpenDialog options=0x1828 answer=cancel"}},
        PickCase{.name = "AFileDialogsAnswerIsNotThePickers",
                 .script = xjsim::ui::Script().File(kLogs),
                 .shown = kCancelled,
                 .path = std::nullopt,
                 .events = {"IFileOpenDialog options=0x1828 has no scripted answer: step 1 is "
                            "next",
                            "IFileOpenDialog options=0x1828 answer=cancel"}}),
    [](const auto& info) { return std::string(info.param.name); });

// SetOptions replaces the options outright, so the log shows only FOS_PICKFOLDERS, as 0x20,
// without the defaults.
TEST_F(FolderPickerTest, RecordsTheOptionsAsSet) {
  ASSERT_EQ(dialog_->SetOptions(FOS_PICKFOLDERS), S_OK);
  xjsim::ui::Start(xjsim::ui::Script().Folder(kLogs));
  ASSERT_EQ(dialog_->Show(nullptr), S_OK);
  EXPECT_EQ(
      xjsim::ui::Events(),
      std::vector<std::string>{
          "IFileOpenDialog options=0x20 answer=\"C:\\\\Users\\\\anna\\\\Documents\\\\logs\""});
}

TEST_F(FolderPickerTest, ACancelForgetsTheFolderOfTheShowBefore) {
  PickFolders();
  xjsim::ui::Start(xjsim::ui::Script().Folder(kLogs).Folder(std::nullopt));
  ASSERT_EQ(dialog_->Show(nullptr), S_OK);
  // The caller takes its own reference to the first result before the second Show replaces it.
  IShellItem* kept = nullptr;
  ASSERT_EQ(dialog_->GetResult(&kept), S_OK);
  // The second step cancels, and the cancel clears the result the dialog held.
  EXPECT_EQ(dialog_->Show(nullptr), kCancelled);
  EXPECT_EQ(ResultPath(), std::nullopt);
  LPWSTR name = nullptr;
  ASSERT_EQ(kept->GetDisplayName(SIGDN_FILESYSPATH, &name), S_OK)
      << "an item the caller holds outlives the dialog's result";
  EXPECT_EQ(std::u16string(name), kLogs);
  CoTaskMemFree(name);
  // The caller's reference was the last one, so the count reaches zero.
  EXPECT_EQ(kept->Release(), 0u);
}

TEST_F(FolderPickerTest, AnItemOutlivesItsDialog) {
  PickFolders();
  xjsim::ui::Start(xjsim::ui::Script().Folder(kLogs));
  ASSERT_EQ(dialog_->Show(nullptr), S_OK);
  IShellItem* item = nullptr;
  ASSERT_EQ(dialog_->GetResult(&item), S_OK);
  // The dialog can be released while its result is held: the item is a separate COM object.
  EXPECT_EQ(dialog_->Release(), 0u);
  // Nulled so TearDown does not release the dialog a second time.
  dialog_ = nullptr;
  EXPECT_EQ(xjsim::ui::LiveComObjects(), 1u) << "the item alone";
  // The item's last release brings the live count to zero for TearDown's check.
  EXPECT_EQ(item->Release(), 0u);
}

TEST_F(FolderPickerTest, TheItemAnswersOnlyForItsPathAndItsInterfaces) {
  PickFolders();
  xjsim::ui::Start(xjsim::ui::Script().Folder(kLogs));
  ASSERT_EQ(dialog_->Show(nullptr), S_OK);
  IShellItem* item = nullptr;
  ASSERT_EQ(dialog_->GetResult(&item), S_OK);
  // Preset to a non-null value so the test sees the refused call clear it.
  LPWSTR name = reinterpret_cast<LPWSTR>(0x1);
  // A display-name kind other than SIGDN_FILESYSPATH, here 0, is refused as an argument error and
  // the name is set to null.
  EXPECT_EQ(item->GetDisplayName(static_cast<SIGDN>(0), &name), E_INVALIDARG);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(item->GetDisplayName(SIGDN_FILESYSPATH, nullptr), E_POINTER);
  void* same = nullptr;
  // QueryInterface for IShellItem hands back the same pointer with a reference added, released on
  // the next line.
  ASSERT_EQ(item->QueryInterface(IID_IShellItem, &same), S_OK);
  EXPECT_EQ(same, item);
  static_cast<IShellItem*>(same)->Release();
  // An interface the item does not have gives E_NOINTERFACE and nulls the out-pointer.
  EXPECT_EQ(item->QueryInterface(IID_IFileOpenDialog, &same), E_NOINTERFACE);
  EXPECT_EQ(same, nullptr);
  // After the caller's release only the dialog's own reference remains.
  EXPECT_EQ(item->Release(), 1u);
}

TEST_F(FolderPickerTest, TheJsonFormPicksOrCancels) {
  // The JSON form of a script: a folder string picks that folder, null cancels, and the steps run
  // in array order.
  const xjsim::ui::ParsedScript parsed = xjsim::ui::ParseScriptJson(
      R"([{"folder": "C:\\Users\\anna\\Documents\\logs"}, {"folder": null}])");
  ASSERT_EQ(parsed.error, "");
  PickFolders();
  xjsim::ui::Start(parsed.script);
  ASSERT_EQ(dialog_->Show(nullptr), S_OK);
  EXPECT_EQ(ResultPath(), kLogs);
  // The second step, null, cancels; both steps are now used, so TearDown finds none pending.
  EXPECT_EQ(dialog_->Show(nullptr), kCancelled);
}

}  // namespace
