// make-package: the package folder that the installer starts from, laid out in the simulated
// system from the built driver package: the INF and driver files in WinDRV\, the font files in
// TTF\, the font-installation library beside them.
#include <filesystem>
#include <iostream>
#include <vector>

#include "host/common/host_paths.h"
#include "host/xjsystem/xjsystem.h"
#include "platform.h"

namespace xjsystem {
namespace {

constexpr char16_t kDriverFolder[] = u"WinDRV";
constexpr char16_t kFontFolder[] = u"TTF";
constexpr char16_t kFontLibrary[] = u"XJSetup.dll";

// Where a file of the built package goes in the package folder.
enum class Place { DriverFolder, FontFolder, Beside };

struct PackageFile {
  std::string hostPath;
  std::u16string name;
  Place place;
};

Place PlaceOf(const std::u16string& name) {
  if (lstrcmpiW(name.c_str(), kFontLibrary) == 0) return Place::Beside;
  if (HasExtension(name, u".ttf")) return Place::FontFolder;
  return Place::DriverFolder;
}

}  // namespace

bool IsDriverFileOfPackage(const std::u16string& name) {
  return PlaceOf(name) == Place::DriverFolder;
}

namespace {

// The files of the built package (its folders are not part of it).
std::vector<PackageFile> FilesOf(const std::string& from) {
  std::vector<PackageFile> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(from, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::u16string name = xjsim::ToUtf16(entry.path().filename().string());
    files.push_back({entry.path().string(), name, PlaceOf(name)});
  }
  return files;
}

// A folder of the simulated system: a drive letter, a colon and a separator; Z:, which is this
// machine's own root, is not one.
bool IsSystemFolder(const std::string& folder) {
  if (folder.size() < 3 || folder[1] != ':' || (folder[2] != '\\' && folder[2] != '/'))
    return false;
  const char drive = static_cast<char>(folder[0] | 0x20);
  return drive >= 'a' && drive < 'z';
}

// Deletes the files of a folder of the package that an earlier run made; a missing folder has
// none. ERROR_SUCCESS or the failing deletion's error.
DWORD EmptyFolder(const std::u16string& folder) {
  WIN32_FIND_DATAW found{};
  const HANDLE find = FindFirstFileW((folder + u"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return ERROR_SUCCESS;
  DWORD error = ERROR_SUCCESS;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    if (!DeleteFileW((folder + u"\\" + found.cFileName).c_str())) error = GetLastError();
  } while (error == ERROR_SUCCESS && FindNextFileW(find, &found));
  FindClose(find);
  return error;
}

// Makes the folder (with its parents) when it is missing, else empties it.
DWORD FreshFolder(const std::u16string& folder) {
  const INT made = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  if (made == ERROR_ALREADY_EXISTS) return EmptyFolder(folder);
  return static_cast<DWORD>(made);
}

DWORD RemoveOldFile(const std::u16string& file) {
  if (!PathFileExistsW(file.c_str()) || DeleteFileW(file.c_str())) return ERROR_SUCCESS;
  return GetLastError();
}

std::u16string TargetOf(const std::u16string& to, const PackageFile& file) {
  switch (file.place) {
    case Place::DriverFolder:
      return to + u"\\" + kDriverFolder + u"\\" + file.name;
    case Place::FontFolder:
      return to + u"\\" + kFontFolder + u"\\" + file.name;
    case Place::Beside:
      return to + u"\\" + file.name;
  }
  return {};
}

size_t CountOf(const std::vector<PackageFile>& files, Place place) {
  size_t count = 0;
  for (const PackageFile& file : files) count += file.place == place ? 1 : 0;
  return count;
}

// Replaces what an earlier run left in the package folder (its driver files, fonts and font
// library) with the files of the built package. kOk, or the exit code after a complaint.
int ReplacePackage(const std::u16string& target, const std::vector<PackageFile>& files) {
  for (const char16_t* folder : {kDriverFolder, kFontFolder}) {
    if (const DWORD error = FreshFolder(target + u"\\" + folder); error != ERROR_SUCCESS)
      return Fail(error, "make package: folder " + xjsim::ToUtf8(target + u"\\" + folder));
  }
  if (const DWORD error = RemoveOldFile(target + u"\\" + kFontLibrary); error != ERROR_SUCCESS)
    return Fail(error, "make package: remove the old " + xjsim::ToUtf8(kFontLibrary));
  for (const PackageFile& file : files) {
    const std::u16string copy = TargetOf(target, file);
    if (!CopyFileW(xjhost::PlatformPathOfHostFile(file.hostPath).c_str(), copy.c_str(), FALSE))
      return Fail(GetLastError(),
                  "make package: copy " + file.hostPath + " to " + xjsim::ToUtf8(copy));
  }
  return kOk;
}

}  // namespace

int MakePackageCommand(const Arguments& args) {
  if (!args.Has("--from") || !args.Has("--to"))
    return Complain("make-package needs --from and --to", kUsage);
  const std::string from = args.Get("--from");
  const std::string to = args.Get("--to");
  std::error_code folderError;
  if (!std::filesystem::is_directory(from, folderError))
    return Complain("make package: the folder " + from + " is missing");
  if (!IsSystemFolder(to)) {
    return Complain("make package: " + to +
                    " is no folder of the simulated system (a path with a drive letter, such as "
                    "\"D:\\XJ Driver\")");
  }
  const std::vector<PackageFile> files = FilesOf(from);
  bool hasInf = false;
  for (const PackageFile& file : files) hasInf = hasInf || HasExtension(file.name, u".inf");
  if (!hasInf) {
    return Complain("make package from " + from +
                    ": it holds no INF file (the built driver package has them, e.g. "
                    "build/main/package)");
  }
  std::u16string target = xjsim::ToUtf16(to);
  while (target.size() > 3 && (target.back() == u'\\' || target.back() == u'/')) target.pop_back();
  if (const int code = ReplacePackage(target, files); code != kOk) return code;
  std::cout << "made the package folder " << to << ": " << CountOf(files, Place::DriverFolder)
            << " files in WinDRV, " << CountOf(files, Place::FontFolder) << " fonts in TTF, "
            << (CountOf(files, Place::Beside) != 0 ? "with" : "without") << " XJSetup.dll\n";
  return kOk;
}

}  // namespace xjsystem
