// The file dialogs without a screen: the scripted user's File step answers them. The call is an
// event with its owner, flags, filter, initial folder and file, default extension, title and the
// answer; a call whose answer the script does not hold is cancelled.
#include <cstdio>
#include <optional>
#include <string>

#include "common_dialogs/common_dialogs_internal.h"
#include "internal/unicode.h"
#include "platform/common_dialogs.h"
#include "windows/windows_internal.h"

namespace {

// The filter's pairs as "Text (*.txt)|*.txt|All (*.*)|*.*": its strings up to the empty one.
std::u16string FilterText(LPCWSTR filter) {
  std::u16string text;
  for (LPCWSTR part = filter; part != nullptr && *part != u'\0'; part += xj::WideLength(part) + 1) {
    if (!text.empty()) text += u'|';
    text += xj::WideView(part);
  }
  return text;
}

// The initial file name in lpstrFile: up to its null, at most nMaxFile characters.
std::u16string InitialFile(const OPENFILENAMEW& request) {
  std::u16string name;
  for (DWORD i = 0; i < request.nMaxFile && request.lpstrFile[i] != u'\0'; ++i)
    name += request.lpstrFile[i];
  return name;
}

// 'GetOpenFileNameW owner=100 flags=0x1004 filter="..." dir="..." file="..." ext="..." title=".."'.
std::string DescribeCall(const char* function, const OPENFILENAMEW& request) {
  char flags[16];
  std::snprintf(flags, sizeof flags, "0x%X", request.Flags);
  return std::string(function) + " owner=" + xj::ui::OwnerLabel(request.hwndOwner) +
         " flags=" + flags + " filter=" + xj::Quoted(FilterText(request.lpstrFilter)) +
         " dir=" + xj::Quoted(xj::WideView(request.lpstrInitialDir)) +
         " file=" + xj::Quoted(InitialFile(request)) +
         " ext=" + xj::Quoted(xj::WideView(request.lpstrDefExt)) +
         " title=" + xj::Quoted(xj::WideView(request.lpstrTitle));
}

// Why the record cannot start the dialog: a CDERR_* code, 0 when it can.
DWORD RequestError(const OPENFILENAMEW* request) {
  if (request == nullptr) return CDERR_INITIALIZATION;
  if (request->lStructSize != sizeof(OPENFILENAMEW) &&
      request->lStructSize != OPENFILENAME_SIZE_VERSION_400W)
    return CDERR_STRUCTSIZE;
  if (request->lpstrFile == nullptr || request->nMaxFile == 0) return CDERR_INITIALIZATION;
  return 0;
}

// Where the file name of a path starts: after its last separator.
size_t NameStart(const std::u16string& path) {
  const size_t separator = path.find_last_of(u"\\/");
  return separator == std::u16string::npos ? 0 : separator + 1;
}

// The chosen path with the default extension added when its name has none.
std::u16string WithDefaultExtension(std::u16string path, LPCWSTR defaultExtension) {
  const std::u16string_view extension = xj::WideView(defaultExtension);
  if (!extension.empty() && path.find(u'.', NameStart(path)) == std::u16string::npos) {
    path += u'.';
    path += extension;
  }
  return path;
}

// Hands the chosen path back in the record; false (with the extended error) when it does not fit.
bool ReturnPath(OPENFILENAMEW& request, const std::u16string& path) {
  if (path.size() + 1 > request.nMaxFile) {
    request.lpstrFile[0] = static_cast<WCHAR>(path.size() + 1);
    xj::ui::SetCommonDialogError(FNERR_BUFFERTOOSMALL);
    return false;
  }
  path.copy(request.lpstrFile, path.size());
  request.lpstrFile[path.size()] = u'\0';
  const size_t nameAt = NameStart(path);
  const size_t dot = path.find_last_of(u'.');
  request.nFileOffset = static_cast<WORD>(nameAt);
  request.nFileExtension =
      static_cast<WORD>(dot != std::u16string::npos && dot >= nameAt ? dot + 1 : 0);
  const std::u16string name = path.substr(nameAt);
  if (request.lpstrFileTitle != nullptr && name.size() < request.nMaxFileTitle) {
    name.copy(request.lpstrFileTitle, name.size());
    request.lpstrFileTitle[name.size()] = u'\0';
  }
  return true;
}

BOOL RunFileDialog(const char* function, LPOPENFILENAMEW request) {
  const DWORD error = RequestError(request);
  xj::ui::SetCommonDialogError(error);
  if (error != 0) return FALSE;
  const std::string call = DescribeCall(function, *request);
  std::optional<std::u16string> chosen;
  if (!xj::ui::TakeScriptedPath(xjsim::ui::Step::Kind::File, call, chosen)) chosen.reset();
  if (chosen) chosen = WithDefaultExtension(std::move(*chosen), request->lpstrDefExt);
  xj::ui::RecordEvent(call + " answer=" + (chosen ? xj::Quoted(*chosen) : std::string("cancel")));
  return chosen && ReturnPath(*request, *chosen) ? TRUE : FALSE;
}

}  // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn) { return RunFileDialog("GetOpenFileNameW", lpofn); }

BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn) { return RunFileDialog("GetSaveFileNameW", lpofn); }
