// The shell's file-open dialog without a screen: the scripted user's Folder step answers Show,
// the event log records the call with the dialog's options and the answer, and the chosen path
// comes back as a shell item. A Show whose answer the script does not hold is cancelled.
#include "platform/file_open_dialog.h"

#include <cstdio>
#include <optional>
#include <string>

#include "internal/unicode.h"
#include "shell/com_internal.h"
#include "windows/windows_internal.h"

namespace {

constexpr FILEOPENDIALOGOPTIONS kDefaultOptions =
    FOS_NOCHANGEDIR | FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST;

// An item of the file system, known by its path.
class ShellItem final : public xj::com::ComObject<IShellItem, IID_IShellItem> {
 public:
  explicit ShellItem(std::u16string path) : path_(std::move(path)) {}

  STDMETHODIMP GetDisplayName(SIGDN sigdnName, LPWSTR* ppszName) override {
    if (ppszName == nullptr) return E_POINTER;
    *ppszName = nullptr;
    if (sigdnName != SIGDN_FILESYSPATH) return E_INVALIDARG;
    auto* text = static_cast<LPWSTR>(xj::com::TaskMemAlloc((path_.size() + 1) * sizeof(WCHAR)));
    if (text == nullptr) return E_OUTOFMEMORY;
    path_.copy(text, path_.size());
    text[path_.size()] = u'\0';
    *ppszName = text;
    return S_OK;
  }

 private:
  const std::u16string path_;
};

// The dialog: its options, and the item chosen in its last Show.
class FileOpenDialog final : public xj::com::ComObject<IFileOpenDialog, IID_IFileOpenDialog> {
 public:
  ~FileOpenDialog() override { ReleaseResult(); }

  STDMETHODIMP Show(HWND /*hwndOwner*/) override {
    ReleaseResult();
    char options[16];
    std::snprintf(options, sizeof options, "0x%X", options_);
    const std::string call = std::string("IFileOpenDialog options=") + options;
    std::optional<std::u16string> chosen;
    if (!xj::ui::TakeScriptedPath(xjsim::ui::Step::Kind::Folder, call, chosen)) chosen.reset();
    xj::ui::RecordEvent(call + " answer=" + (chosen ? xj::Quoted(*chosen) : std::string("cancel")));
    if (!chosen) return HRESULT_FROM_WIN32(ERROR_CANCELLED);
    result_ = new ShellItem(std::move(*chosen));
    return S_OK;
  }

  STDMETHODIMP SetOptions(FILEOPENDIALOGOPTIONS fos) override {
    options_ = fos;
    return S_OK;
  }
  STDMETHODIMP GetOptions(FILEOPENDIALOGOPTIONS* pfos) override {
    if (pfos == nullptr) return E_POINTER;
    *pfos = options_;
    return S_OK;
  }
  STDMETHODIMP GetResult(IShellItem** ppsi) override {
    if (ppsi == nullptr) return E_POINTER;
    *ppsi = result_;
    if (result_ == nullptr) return E_UNEXPECTED;
    result_->AddRef();
    return S_OK;
  }

 private:
  // Lets go of the item of the last Show.
  void ReleaseResult() {
    if (result_ != nullptr) result_->Release();
    result_ = nullptr;
  }

  FILEOPENDIALOGOPTIONS options_ = kDefaultOptions;
  IShellItem* result_ = nullptr;  // the dialog's own reference
};

}  // namespace

HRESULT xj::com::CreateFileOpenDialog(REFIID riid, void** ppv) {
  auto* dialog = new FileOpenDialog();
  const HRESULT result = dialog->QueryInterface(riid, ppv);
  dialog->Release();  // the caller's reference, if any, stays
  return result;
}
