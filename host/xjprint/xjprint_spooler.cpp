// The spooler's side of a job: the printer and its stored DEVMODE, the driver's rendering plug-in,
// and the spooled job that receives the plug-in's bytes (or records the output file that does).
#include <algorithm>

#include "host/common/gpd_entries.h"
#include "host/common/host_paths.h"
#include "host/common/ui_plugin_file.h"
#include "host/xjprint/xjprint.h"

namespace xjprint {
namespace {

// The level of the driver's record that lists its files.
constexpr DWORD kDriverLevel = 3;

std::string Utf8(std::u16string_view text) { return xjsim::ToUtf8(text); }

}  // namespace

PrinterConnection::~PrinterConnection() {
  RemoveOutputFile();
  if (jobOpen_) AbortPrinter(handle_);
  if (handle_ != nullptr) ClosePrinter(handle_);
}

bool PrinterConnection::Open(const std::string& name) {
  name_ = xjsim::ToUtf16(name);
  if (!OpenPrinterW(name_.data(), &handle_, nullptr)) {
    handle_ = nullptr;
    Complain(xjhost::PrinterOpenError(name, GetLastError()));
    return false;
  }
  return true;
}

// Asks the spooler twice: for the size, then into a buffer of that size. call names the query in
// messages.
bool PrinterConnection::Query(const std::string& call, const SpoolerQuery& query,
                              std::vector<BYTE>& buffer) {
  DWORD needed = 0;
  buffer.clear();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (query(buffer.data(), static_cast<DWORD>(buffer.size()), &needed)) return true;
    const DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER || attempt == 1) {
      Complain(SystemError(call + " of \"" + Utf8(name_) + "\"", error));
      return false;
    }
    buffer.assign(needed, 0);
  }
  return false;
}

// The user's DEVMODE (level 9), as printing preferences stored it, else the printer's (level 2).
bool PrinterConnection::ReadStoredDevMode() {
  std::vector<BYTE> buffer;
  const auto userQuery = [this](LPBYTE data, DWORD size, LPDWORD needed) {
    return GetPrinterW(handle_, 9, data, size, needed);
  };
  if (!Query("GetPrinterW level 9", userQuery, buffer)) return false;
  const DEVMODEW* devMode = reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data())->pDevMode;
  if (devMode == nullptr) {
    const auto query = [this](LPBYTE data, DWORD size, LPDWORD needed) {
      return GetPrinterW(handle_, 2, data, size, needed);
    };
    if (!Query("GetPrinterW level 2", query, buffer)) return false;
    devMode = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->pDevMode;
  }
  storedDevMode_.clear();
  if (devMode == nullptr) return true;
  // The DEVMODE lies in the buffer behind the record; never read past the buffer.
  const auto* start = reinterpret_cast<const BYTE*>(devMode);
  const size_t available = static_cast<size_t>(buffer.data() + buffer.size() - start);
  const size_t size = std::min<size_t>(available, size_t{devMode->dmSize} + devMode->dmDriverExtra);
  storedDevMode_.assign(start, start + size);
  return true;
}

bool PrinterConnection::FindRenderer(std::u16string& path) {
  std::vector<BYTE> buffer;
  const auto query = [this](LPBYTE data, DWORD size, LPDWORD needed) {
    return GetXJInstallW(handle_, nullptr, kDriverLevel, data, size, needed);
  };
  if (!Query("GetXJInstallW level 3", query, buffer)) return false;
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  dataFile_ = info->pDataFile != nullptr ? info->pDataFile : u"";
  std::vector<std::u16string> files;
  if (info->pDriverPath != nullptr) files.emplace_back(info->pDriverPath);
  for (LPCWSTR file = info->pDependentFiles; file != nullptr && *file != 0;
       file += lstrlenW(file) + 1) {
    files.emplace_back(file);
  }
  for (const std::u16string& file : files) {
    if (xjhost::IsDriverFile(file, xjhost::kRendererPluginFile)) {
      path = file;
      return true;
    }
  }
  Complain("the driver \"" + Utf8(info->pName != nullptr ? info->pName : u"") + "\" of printer \"" +
           Utf8(name_) + "\" has no rendering plug-in " + Utf8(xjhost::kRendererPluginFile) +
           " among its files");
  return false;
}

bool PrinterConnection::ReadGpd(std::string& text) const {
  if (dataFile_.empty()) {
    Complain("the driver of printer \"" + Utf8(name_) + "\" has no GPD as its data file");
    return false;
  }
  std::string failedCall;
  DWORD error = 0;
  if (xjhost::ReadWholeFile(dataFile_, text, failedCall, error)) return true;
  Complain(SystemError(failedCall + "(\"" + Utf8(dataFile_) + "\")", error));
  return false;
}

bool PrinterConnection::StartJob(const std::string& document, const std::string& outputPath,
                                 size_t pages) {
  std::u16string documentName = xjsim::ToUtf16(document);
  outputPath_ = outputPath;
  // The job names its output file by the platform path the file is written at.
  if (!outputPath.empty()) outputPlatformPath_ = xjhost::PlatformPathOfHostFile(outputPath);
  std::u16string datatype = u"RAW";
  DOC_INFO_1W info{documentName.data(), outputPath.empty() ? nullptr : outputPlatformPath_.data(),
                   datatype.data()};
  jobId_ = StartDocPrinterW(handle_, 1, reinterpret_cast<LPBYTE>(&info));
  jobOpen_ = jobId_ != 0;
  if (!jobOpen_) {
    Complain(SystemError("StartDocPrinterW(\"" + document + "\")", GetLastError()));
    return false;
  }
  // The document's pages are spooled before the driver renders them, so the job knows their count.
  for (size_t page = 0; page < pages; ++page) {
    if (!StartPagePrinter(handle_) || !EndPagePrinter(handle_)) {
      Complain(SystemError("StartPagePrinter", GetLastError()));
      return false;
    }
  }
  return true;
}

bool PrinterConnection::WriteBytes(const std::vector<BYTE>& bytes) {
  if (outputPath_.empty()) {
    if (bytes.empty()) return true;
    DWORD done = 0;
    const bool written = WritePrinter(handle_, const_cast<BYTE*>(bytes.data()),
                                      static_cast<DWORD>(bytes.size()), &done) &&
                         done == bytes.size();
    if (!written) Complain(SystemError("WritePrinter", GetLastError()));
    return written;
  }
  // The output file is written through the platform's file calls, so that its bytes take up the
  // simulated free space as every write of the system does.
  if (outputFile_ == INVALID_HANDLE_VALUE) {
    outputFile_ = CreateFileW(outputPlatformPath_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (outputFile_ == INVALID_HANDLE_VALUE) {
      Complain("cannot write the output file " + outputPath_ + ": " +
               SystemError("CreateFileW", GetLastError()));
      return false;
    }
  }
  DWORD written = 0;
  const auto size = static_cast<DWORD>(bytes.size());
  if (WriteFile(outputFile_, bytes.data(), size, &written, nullptr) && written == size) return true;
  const DWORD error = GetLastError();
  RemoveOutputFile();
  Complain("cannot write the output file " + outputPath_ + ": " + SystemError("WriteFile", error) +
           "; nothing of it is left");
  return false;
}

void PrinterConnection::RemoveOutputFile() {
  if (outputFile_ == INVALID_HANDLE_VALUE) return;
  CloseHandle(outputFile_);
  outputFile_ = INVALID_HANDLE_VALUE;
  DeleteFileW(outputPlatformPath_.c_str());
}

bool PrinterConnection::FinishJob(const std::vector<BYTE>& bytes) {
  // A job whose bytes did not all arrive stays open, for the caller to abort.
  if (!WriteBytes(bytes)) return false;
  if (outputFile_ != INVALID_HANDLE_VALUE) {
    CloseHandle(outputFile_);
    outputFile_ = INVALID_HANDLE_VALUE;
  }
  jobOpen_ = false;
  if (EndDocPrinter(handle_)) return true;
  Complain(SystemError("EndDocPrinter", GetLastError()));
  return false;
}

void PrinterConnection::AbortJob() {
  RemoveOutputFile();
  if (!AbortPrinter(handle_)) Complain(SystemError("AbortPrinter", GetLastError()));
  jobOpen_ = false;
  Complain(outputPath_.empty()
               ? "the job failed: spooled job " + std::to_string(jobId_) + " deleted"
               : "the job failed: nothing written to " + outputPath_);
}

}  // namespace xjprint
