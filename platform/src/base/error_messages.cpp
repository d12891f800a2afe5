// The system's message texts of the error codes the stand-in sets, and FormatMessageW over them.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/base.h"
#include "platform/setup_api.h"

namespace {

// One system message: the code FindMessage matches, and the text FormatMessageW hands out with a
// line end appended.
struct ErrorMessage {
  DWORD code;
  std::u16string_view text;
};

// FindMessage searches this table from the top, so if a code appeared twice the first entry would
// win. A code missing from the table fails with ERROR_MR_MID_NOT_FOUND. Texts holding "%" can only
// be returned when the caller passes FORMAT_MESSAGE_IGNORE_INSERTS, and then the "%1" stays in the
// output as written.
constexpr ErrorMessage kErrorMessages[] = {
    {ERROR_SUCCESS, u"The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, u"Incorrect function."},
    {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified."},
    {ERROR_ACCESS_DENIED, u"Access is denied."},
    {ERROR_INVALID_HANDLE, u"The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY,
     u"Not enough memory resources are available to process this command."},
    {ERROR_INVALID_DATA, u"The data is invalid."},
    {ERROR_OUTOFMEMORY, u"Not enough memory resources are available to complete this operation."},
    {ERROR_READ_FAULT, u"The system cannot read from the specified device."},
    {ERROR_SHARING_VIOLATION,
     u"The process cannot access the file because it is being used by another process."},
    {ERROR_NOT_SUPPORTED, u"The request is not supported."},
    {ERROR_FILE_EXISTS, u"The file exists."},
    {ERROR_INVALID_PARAMETER, u"The parameter is incorrect."},
    {ERROR_DISK_FULL, u"There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, u"The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_INVALID_LEVEL, u"The system call level is not correct."},
    {ERROR_MOD_NOT_FOUND, u"The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, u"The specified procedure could not be found."},
    {ERROR_DIR_NOT_EMPTY, u"The directory is not empty."},
    {ERROR_BAD_ARGUMENTS, u"One or more arguments are not correct."},
    {ERROR_BUSY, u"The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists."},
    {ERROR_BAD_EXE_FORMAT, u"%1 is not a valid Win32 application."},
    {ERROR_FILE_TOO_LARGE, u"The file size exceeds the limit allowed and cannot be saved."},
    {ERROR_MORE_DATA, u"More data is available."},
    {ERROR_NO_MORE_ITEMS, u"No more data is available."},
    {ERROR_DIRECTORY, u"The directory name is invalid."},
    {ERROR_ELEVATION_REQUIRED, u"The requested operation requires elevation."},
    {ERROR_MR_MID_NOT_FOUND,
     u"The system cannot find message text for message number 0x%1 in the message file for %2."},
    {ERROR_NOACCESS, u"Invalid access to memory location."},
    {ERROR_INVALID_FLAGS, u"Invalid flags."},
    {ERROR_OLD_WIN_VERSION, u"The specified program requires a newer version of Windows."},
    {ERROR_CANCELLED, u"The operation was canceled by the user."},
    {ERROR_FILE_CORRUPT, u"The file or directory is corrupted and unreadable."},
    {ERROR_UNKNOWN_PORT, u"The specified port is unknown."},
    {ERROR_UNKNOWN_PRINTER_DRIVER, u"The printer driver is unknown."},
    {ERROR_INVALID_PRINTER_NAME, u"The printer name is invalid."},
    {ERROR_PRINTER_ALREADY_EXISTS, u"The printer already exists."},
    {ERROR_INVALID_DATATYPE, u"The specified datatype is invalid."},
    {ERROR_INVALID_ENVIRONMENT, u"The environment specified is invalid."},
    {ERROR_RESOURCE_DATA_NOT_FOUND,
     u"The specified image file did not contain a resource section."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND,
     u"The specified resource type cannot be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND,
     u"The specified resource name cannot be found in the image file."},
    {ERROR_RESOURCE_LANG_NOT_FOUND,
     u"The specified resource language ID cannot be found in the image file."},
    {ERROR_PRINTER_DELETED, u"The specified printer has been deleted."},
    {ERROR_INVALID_PRINTER_STATE, u"The state of the printer is invalid."},
    {ERROR_PRINTER_DRIVER_IN_USE, u"The specified printer driver is currently in use."},
    {ERROR_WRONG_INF_STYLE, u"The style of the INF is different than what was requested."},
    {ERROR_SECTION_NOT_FOUND, u"The required section was not found in the INF."},
    {ERROR_LINE_NOT_FOUND, u"The required line was not found in the INF."},
    {ERROR_CLASS_MISMATCH,
     u"The INF or the device information set or element does not match the specified install "
     u"class."},
};

// Appended to every text, so each returned length counts two more characters than the table entry.
constexpr std::u16string_view kLineEnd = u"\r\n";

// A successful call never returns 0, because every text plus its line end has at least two
// characters, so 0 here unambiguously means failure.
DWORD Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// A linear scan over the table; returns null when the code has no entry.
const ErrorMessage* FindMessage(DWORD code) {
  const auto found = std::find_if(std::begin(kErrorMessages), std::end(kErrorMessages),
                                  [code](const ErrorMessage& entry) { return entry.code == code; });
  return found == std::end(kErrorMessages) ? nullptr : found;
}

// Writes the text with its null into a block of its own (at least `size` characters).
DWORD AllocateOut(const std::u16string& text, DWORD size, LPWSTR* out) {
  // nSize is honoured as a minimum. A 19-character text with nSize 0 gets 20 characters; with
  // nSize 100 it gets 100.
  const SIZE_T characters = std::max<SIZE_T>(size, text.size() + 1);
  // LPTR asks for a zero-filled block, so the terminating null is already there; the copy below
  // writes only the text's characters.
  auto* block = static_cast<LPWSTR>(LocalAlloc(LPTR, characters * sizeof(WCHAR)));
  // On failure *out is left as it was.
  if (block == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  std::copy(text.begin(), text.end(), block);
  *out = block;
  // The count excludes the null, as in the copying path.
  return static_cast<DWORD>(text.size());
}

}  // namespace

// Only system messages are served. The source, language and argument parameters are ignored.
DWORD FormatMessageW(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPWSTR lpBuffer, DWORD nSize,
                     void*) {
  const DWORD source = dwFlags & (FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE |
                                  FORMAT_MESSAGE_FROM_SYSTEM);
  // Exactly FORMAT_MESSAGE_FROM_SYSTEM must be chosen; adding FROM_STRING or FROM_HMODULE is
  // refused. A null lpBuffer is refused in both modes, including the allocating one, where it
  // holds the address of the pointer.
  if (source != FORMAT_MESSAGE_FROM_SYSTEM || lpBuffer == nullptr)
    return Fail(ERROR_INVALID_PARAMETER);
  const ErrorMessage* message = FindMessage(dwMessageId);
  if (message == nullptr) return Fail(ERROR_MR_MID_NOT_FOUND);
  const bool hasInserts = message->text.find(u'%') != std::u16string_view::npos;
  // Inserts are never expanded, so a text with "%" is refused unless the caller asked to ignore
  // inserts.
  if (hasInserts && (dwFlags & FORMAT_MESSAGE_IGNORE_INSERTS) == 0)
    return Fail(ERROR_INVALID_PARAMETER);
  // For ERROR_ACCESS_DENIED, "Access is denied." has 17 characters, so text has 19.
  const std::u16string text = std::u16string(message->text) + std::u16string(kLineEnd);
  if ((dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0)
    return AllocateOut(text, nSize, reinterpret_cast<LPWSTR*>(lpBuffer));
  // There must be room for the null as well: a 19-character text fails with nSize 19 and fits with
  // 20.
  if (nSize <= text.size()) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::copy(text.begin(), text.end(), lpBuffer);
  lpBuffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}
