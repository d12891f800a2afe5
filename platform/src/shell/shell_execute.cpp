// ShellExecuteExW: recorded in the event log with its verb, file and result, answered by the
// scripted user's Shell step (success without one); nothing is opened.
#include "platform/shell_execute.h"

#include <string>

#include "files/files_internal.h"
#include "internal/unicode.h"
#include "windows/windows_internal.h"

namespace {

// The system error that goes with a failure code of the shell.
DWORD LastErrorOf(UINT_PTR shellError) {
  switch (shellError) {
    case SE_ERR_FNF:
      return ERROR_FILE_NOT_FOUND;
    case SE_ERR_ACCESSDENIED:
      return ERROR_ACCESS_DENIED;
    case SE_ERR_NOASSOC:
      return ERROR_NO_ASSOCIATION;
    default:
      return static_cast<DWORD>(shellError);
  }
}

}  // namespace

BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW pExecInfo) {
  if (pExecInfo == nullptr || pExecInfo->cbSize != sizeof(SHELLEXECUTEINFOW))
    return xj::FailWith(ERROR_INVALID_PARAMETER);
  const int result = xj::ui::TakeScriptedShellResult();
  xj::ui::RecordEvent("ShellExecuteExW verb=" + xj::Quoted(xj::WideView(pExecInfo->lpVerb)) +
                      " file=" + xj::Quoted(xj::WideView(pExecInfo->lpFile)) +
                      " result=" + std::to_string(result));
  pExecInfo->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(result));
  pExecInfo->hProcess = nullptr;
  if (result <= 32) return xj::FailWith(LastErrorOf(static_cast<UINT_PTR>(result)));
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
