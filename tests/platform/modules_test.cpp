// Loading modules: the test module installed in the simulated driver folder under a platform
// name, its exports, DllMain, reference counts, its own handle, and the file name probe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "../data/platform/test_module_ids.h"
#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

// Put into the last error before a call, so a check can tell a call that set no error from one
// that set the expected code.
constexpr DWORD kUntouched = 0xdeadbeef;
// Fills buffers before a call, so a check can see exactly which characters the call wrote.
constexpr WCHAR kFill = 0xbdbd;
constexpr char16_t kDriverModule[] =
    u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJDRVUI-260.DLL";

// A copy of the test module installed as the driver's user-interface module.
class ModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Platform paths on C: lie below SystemDir()/drive_c on the host, so this host folder is where
    // kDriverModule resolves.
    const std::filesystem::path folder =
        std::filesystem::path(xjsim::SystemDir()) / "drive_c/Windows/System32/spool/drivers/x64/3";
    std::filesystem::create_directories(folder);
    // Overwriting keeps SetUp repeatable when an earlier test already left a copy there.
    std::filesystem::copy_file(XJ_TEST_MODULE, folder / "XJDRVUI-260.DLL",
                               std::filesystem::copy_options::overwrite_existing);
    // The test module appends "attach" and "detach" lines to this log from DllMain, and refuses to
    // attach while the .refuse file exists. Both files are removed so each test starts with an
    // empty log and a module that accepts.
    std::filesystem::remove(LogPath());
    std::filesystem::remove(xjsim::SystemDir() + "/test_module.refuse");
  }

  static std::string LogPath() { return xjsim::SystemDir() + "/test_module.log"; }
};

// An export as the function type it has (through void (*)(), which converts to any).
template <typename Function>
Function Export(HMODULE module, const char* name) {
  // GetProcAddress returns one generic function pointer type, and going through void (*)() lets it
  // be reinterpret_cast to the export's real signature. A missing export stays null, so the
  // ASSERT_NE checks still work.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

TEST_F(ModulesTest, LoadsByPlatformPathAndCallsDllMain) {
  HMODULE module = LoadLibraryExW(kDriverModule, nullptr, 0);
  ASSERT_NE(module, nullptr) << GetLastError() << " " << xjsim::ModuleLoadErrorText();
  // DllMain has run once, for the attach, before LoadLibraryExW returned.
  EXPECT_EQ(xjtest::ReadHostFile(LogPath()), "attach\n");

  auto answer = Export<INT_PTR (*)()>(module, "TestModuleAnswer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  // The module's own handle: the one DllMain got, and the one found from its code.
  EXPECT_EQ(Export<HINSTANCE (*)()>(module, "TestModuleAttachedInstance")(), module);
  EXPECT_EQ(Export<HMODULE (*)()>(module, "TestModuleOwnHandle")(), module);
  // Its resources.
  WCHAR text[32];
  // LoadStringW returns the number of characters copied without the terminator, and
  // "Etikettenrolle" has 14.
  EXPECT_EQ(LoadStringW(module, IDS_TRAY_NAME, text, 32), 14);
  EXPECT_EQ(std::u16string(text), u"Etikettenrolle");

  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(xjtest::ReadHostFile(LogPath()), "attach\ndetach\n");
}

TEST_F(ModulesTest, FindsOnlyTheModulesOwnExports) {
  HMODULE module = LoadLibraryW(kDriverModule);
  ASSERT_NE(module, nullptr);
  struct Case {
    const char* name;
    LPCSTR procName;
  };
  // Each lookup must fail with ERROR_PROC_NOT_FOUND: a name the module lacks, a name only a
  // dependency exports, and ordinal 1, passed as a small integer in place of the name pointer.
  const Case cases[] = {
      {"Missing", "NoSuchExport"},
      {"ExportOfADependency", "malloc"},  // the C library's, which the module uses
      {"Ordinal", reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kUntouched);
    EXPECT_EQ(GetProcAddress(module, c.procName), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  }
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModulesTest, CountsReferences) {
  // References are taken by both LoadLibraryW calls and by GetModuleHandleExW with flags 0, while
  // GetModuleHandleW takes none. That makes three references, so the third FreeLibrary below is
  // the one that unloads.
  HMODULE first = LoadLibraryW(kDriverModule);
  ASSERT_NE(first, nullptr);
  // A bare name finds the loaded module regardless of case; so does GetModuleHandleW.
  HMODULE second = LoadLibraryW(u"xjdrvui-260.dll");
  EXPECT_EQ(second, first);
  EXPECT_EQ(GetModuleHandleW(u"XJDRVUI-260.dll"), first);
  EXPECT_EQ(GetModuleHandleW(kDriverModule), first);
  HMODULE third = nullptr;
  EXPECT_TRUE(GetModuleHandleExW(0, u"XJDRVUI-260.DLL", &third));
  EXPECT_EQ(third, first);

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_TRUE(FreeLibrary(first));
  // After two of the three frees the module is still loaded and DllMain has logged no detach.
  EXPECT_EQ(xjtest::ReadHostFile(LogPath()), "attach\n");
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(xjtest::ReadHostFile(LogPath()), "attach\ndetach\n");

  SetLastError(kUntouched);
  EXPECT_EQ(GetModuleHandleW(u"XJDRVUI-260.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  // Once the module is unloaded its handle is no longer valid, so FreeLibrary fails rather than
  // counting below zero.
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(ModulesTest, FailsWhenDllMainRefuses) {
  // This marker file makes the test module's DllMain refuse the attach.
  std::ofstream(xjsim::SystemDir() + "/test_module.refuse") << "";
  SetLastError(kUntouched);
  EXPECT_EQ(LoadLibraryW(kDriverModule), nullptr);
  // A refused attach fails the load with ERROR_DLL_INIT_FAILED. The log still gets the detach that
  // follows it, and the module is not left loaded under its name.
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
  EXPECT_EQ(xjtest::ReadHostFile(LogPath()), "attach\ndetach\n");
  EXPECT_EQ(GetModuleHandleW(u"XJDRVUI-260.DLL"), nullptr);
}

TEST_F(ModulesTest, KeepsAPinnedModule) {
  const std::filesystem::path pinned =
      std::filesystem::path(xjsim::SystemDir()) / "drive_c/pinned.dll";
  // A second copy in the root of C:, loaded by its full path and then found by its bare name
  // regardless of case.
  std::filesystem::copy_file(XJ_TEST_MODULE, pinned);
  HMODULE module = LoadLibraryW(u"C:\\pinned.dll");
  ASSERT_NE(module, nullptr);
  HMODULE same = nullptr;
  // After pinning, neither of the two frees below unloads the module: it is still found by name,
  // and no detach is logged.
  EXPECT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, u"PINNED.DLL", &same));
  EXPECT_EQ(same, module);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleW(u"pinned.dll"), module);
  EXPECT_EQ(xjtest::ReadHostFile(LogPath()), "attach\n");
}

TEST_F(ModulesTest, DataFileLoadRunsNothing) {
  // Loaded as a data file, nothing of the module runs. There is no DllMain, no export, no file
  // name, and GetModuleHandleW does not find it; only its resources can be read.
  HMODULE module = LoadLibraryExW(kDriverModule, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(xjtest::ReadHostFile(LogPath()), "");
  WCHAR text[32];
  // IDS_ENGLISH_OFFSET selects the English copy of the same string, and "Label roll" has 10
  // characters.
  EXPECT_EQ(LoadStringW(module, IDS_TRAY_NAME + IDS_ENGLISH_OFFSET, text, 32), 10);
  EXPECT_EQ(std::u16string(text), u"Label roll");

  SetLastError(kUntouched);
  EXPECT_EQ(GetProcAddress(module, "TestModuleAnswer"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetModuleFileNameW(module, text, 32), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(GetModuleHandleW(u"XJDRVUI-260.DLL"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModulesTest, LoadsWithoutDllMainWhenReferencesAreNotResolved) {
  // With references left unresolved, the exports are still found, but DllMain runs neither on load
  // nor on free, so the log stays empty.
  HMODULE module = LoadLibraryExW(kDriverModule, nullptr, DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "TestModuleAnswer"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(xjtest::ReadHostFile(LogPath()), "");
}

TEST_F(ModulesTest, SearchesBareNamesInTheSystemFolder) {
  // Writes a module that holds only a string table into the system folder; an empty result means
  // the write succeeded.
  ASSERT_EQ(
      xjsim::WriteResourceOnlyModule(xjsim::SystemDir() + "/drive_c/Windows/System32/xjtexts.dll",
                                     "STRINGTABLE { 7 \"sieben\" }"),
      "");
  // Without an extension ".dll" is added.
  HMODULE module = LoadLibraryW(u"XJTEXTS");
  ASSERT_NE(module, nullptr) << GetLastError();
  WCHAR text[16];
  EXPECT_EQ(LoadStringW(module, 7, text, 16), 6);
  EXPECT_EQ(std::u16string(text), u"sieben");
  WCHAR path[64];
  const std::u16string expectedPath = u"C:\\Windows\\System32\\xjtexts.dll";
  // The result is the platform path of the file that was found, in the case it was written with,
  // and its length without the terminator.
  EXPECT_EQ(GetModuleFileNameW(module, path, 64), expectedPath.size());
  EXPECT_EQ(std::u16string(path), expectedPath);
  SetLastError(kUntouched);
  EXPECT_EQ(GetProcAddress(module, "Anything"), nullptr);  // a resource-only module has no code
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModulesTest, ReportsWhatCannotBeLoaded) {
  // A file that exists but is not a module, for the bad-format cases.
  std::ofstream(xjsim::SystemDir() + "/drive_c/notes.txt") << "not a module\n";
  struct Case {
    const char* name;
    LPCWSTR fileName;
    HANDLE file;
    DWORD flags;
    DWORD expectedError;
  };
  // Every case fails before DllMain could run, which is why the log must stay empty at the end. A
  // file handle or an unknown flag is refused with ERROR_INVALID_PARAMETER, even with the real
  // driver module's name.
  const Case cases[] = {
      {.name = "MissingPath",
       .fileName = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\MISSING.DLL",
       .file = nullptr,
       .flags = 0,
       .expectedError = ERROR_MOD_NOT_FOUND},
      {.name = "MissingBareName",
       .fileName = u"missing.dll",
       .file = nullptr,
       .flags = 0,
       .expectedError = ERROR_MOD_NOT_FOUND},
      {.name = "MissingAsDataFile",
       .fileName = u"C:\\missing.dll",
       .file = nullptr,
       .flags = LOAD_LIBRARY_AS_DATAFILE,
       .expectedError = ERROR_MOD_NOT_FOUND},
      {.name = "NotAModule",
       .fileName = u"C:\\notes.txt",
       .file = nullptr,
       .flags = 0,
       .expectedError = ERROR_BAD_EXE_FORMAT},
      {.name = "NotAModuleAsDataFile",
       .fileName = u"C:\\notes.txt",
       .file = nullptr,
       .flags = LOAD_LIBRARY_AS_DATAFILE,
       .expectedError = ERROR_BAD_EXE_FORMAT},
      {.name = "FileHandle",
       .fileName = kDriverModule,
       .file = INVALID_HANDLE_VALUE,
       .flags = 0,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "UnknownFlag",
       .fileName = kDriverModule,
       .file = nullptr,
       .flags = 0x00010000,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "NoName",
       .fileName = nullptr,
       .file = nullptr,
       .flags = 0,
       .expectedError = ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kUntouched);
    EXPECT_EQ(LoadLibraryExW(c.fileName, c.file, c.flags), nullptr);
    EXPECT_EQ(GetLastError(), c.expectedError);
  }
  EXPECT_EQ(xjtest::ReadHostFile(LogPath()), "");
}

TEST(ExecutableModuleTest, IsTheNullModule) {
  // A null name gives the program's own module, which is never null.
  HMODULE byNull = GetModuleHandleW(nullptr);
  ASSERT_NE(byNull, nullptr);
  HMODULE byAddress = nullptr;
  // A static object lies in the program's image, so its address leads back to the program's
  // module. The unchanged-refcount flag takes no reference.
  static const int kInThisProgram = 0;
  EXPECT_TRUE(GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&kInThisProgram), &byAddress));
  EXPECT_EQ(byAddress, byNull);
  WCHAR path[512];
  const DWORD length = GetModuleFileNameW(nullptr, path, 512);
  // The file name is the running executable's host path, read from /proc/self/exe, turned into the
  // platform path that maps to it.
  EXPECT_EQ(
      std::u16string(path, length),
      xjtest::HostFileAsPlatformPath(std::filesystem::read_symlink("/proc/self/exe").string()));
  // The program is never unloaded.
  EXPECT_TRUE(FreeLibrary(byNull));
  EXPECT_EQ(GetModuleHandleW(nullptr), byNull);
}

TEST(GetModuleHandleExTest, ChecksItsArguments) {
  // Starts as a non-null value, so the checks can see that a failing call sets the out handle to
  // null.
  HMODULE module = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(kUntouched));
  SetLastError(kUntouched);
  // Pin and unchanged-refcount together are refused, as are a null address with FROM_ADDRESS and a
  // null out pointer. A name that is not loaded fails with ERROR_MOD_NOT_FOUND instead.
  EXPECT_FALSE(GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr,
      &module));
  EXPECT_EQ(module, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, nullptr, &module));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(GetModuleHandleExW(0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(kUntouched);
  EXPECT_FALSE(GetModuleHandleExW(0, u"not-loaded.dll", &module));
  EXPECT_EQ(module, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

struct FileNameCase {
  const char* name;
  DWORD size;
  // Expected: the result, the characters written before the null, and whether the buffer was
  // too small.
  DWORD expectedResult;
  size_t expectedChars;
  bool tooSmall;
};
void PrintTo(const FileNameCase& c, std::ostream* out) { *out << c.name; }

// Derives from ModulesTest so that its SetUp installs the driver module before each size case.
class GetModuleFileNameTest : public ModulesTest,
                              public ::testing::WithParamInterface<FileNameCase> {};

// The driver path's length without the terminator, 55 characters, counted at compile time.
constexpr DWORD kPathLength = std::char_traits<char16_t>::length(kDriverModule);

TEST_P(GetModuleFileNameTest, ReportsThePlatformPath) {
  const FileNameCase& c = GetParam();
  HMODULE module = LoadLibraryW(kDriverModule);
  ASSERT_NE(module, nullptr);
  WCHAR buffer[128];
  std::fill(std::begin(buffer), std::end(buffer), kFill);
  SetLastError(kUntouched);
  // A buffer that is too small gets the path cut to size - 1 characters plus a null, the result
  // equals size, and the last error is ERROR_INSUFFICIENT_BUFFER. With size 10 that is 9
  // characters and a result of 10. When the path and its null fit, the result is the path length
  // and the last error is left untouched.
  EXPECT_EQ(GetModuleFileNameW(module, buffer, c.size), c.expectedResult);
  EXPECT_EQ(GetLastError(), c.tooSmall ? ERROR_INSUFFICIENT_BUFFER : kUntouched);
  // Size 0 writes nothing at all, not even a null.
  if (c.size == 0) {
    EXPECT_EQ(buffer[0], kFill);
  } else {
    EXPECT_EQ(std::u16string_view(buffer, c.expectedChars),
              std::u16string_view(kDriverModule, c.expectedChars));
    EXPECT_EQ(buffer[c.expectedChars], 0);
    // The fill still standing after the null shows nothing was written beyond it. At most this
    // reads index 56, well inside the 128-character buffer.
    EXPECT_EQ(buffer[c.expectedChars + 1], kFill);
  }
  EXPECT_TRUE(FreeLibrary(module));
}

// NoRoomForNull and Exact sit on the edge: the 55 characters count as fitting only with 56 slots,
// one of them for the null.
INSTANTIATE_TEST_SUITE_P(Sizes, GetModuleFileNameTest,
                         ::testing::Values(FileNameCase{.name = "Empty",
                                                        .size = 0,
                                                        .expectedResult = 0,
                                                        .expectedChars = 0,
                                                        .tooSmall = true},
                                           FileNameCase{.name = "TooSmall",
                                                        .size = 10,
                                                        .expectedResult = 10,
                                                        .expectedChars = 9,
                                                        .tooSmall = true},
                                           FileNameCase{.name = "NoRoomForNull",
                                                        .size = kPathLength,
                                                        .expectedResult = kPathLength,
                                                        .expectedChars = kPathLength - 1,
                                                        .tooSmall = true},
                                           FileNameCase{.name = "Exact",
                                                        .size = kPathLength + 1,
                                                        .expectedResult = kPathLength,
                                                        .expectedChars = kPathLength,
                                                        .tooSmall = false},
                                           FileNameCase{.name = "Large",
                                                        .size = 128,
                                                        .expectedResult = kPathLength,
                                                        .expectedChars = kPathLength,
                                                        .tooSmall = false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
