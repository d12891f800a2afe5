// The worker's body without a thread: copying, loading and registering the selected fonts in a
// fresh simulated system, with a recording user interface in place of the status dialog.
#include "install/fonts/font_install_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "install/fonts/resource_ids.h"
#include "platform.h"
#include "platform/sim_fonts.h"
#include "platform/simulation.h"
#include "registered_font.h"
#include "support/pipe_watchdog.h"
#include "support/test_support.h"

namespace {

constexpr char16_t kSourceFolder[] = u"D:\\Pkg\\TTF\\";
constexpr char16_t kFontsFolder[] = u"C:\\Windows\\Fonts\\";
using xjtest::kFontsKey;
using xjtest::RegisteredFontFile;

const PrinterFontEntry& kZevor = PrinterFontTable::TextFaces[1];        // TT0003M_.TTF
const PrinterFontEntry& kCode128 = PrinterFontTable::BarcodeFaces[11];  // code128.TTF

// Records what the worker tells and asks; cancels from the given poll on and answers boxes from a
// queue (IDOK when it is empty).
class RecordingUi : public FontInstallUi {
 public:
  int cancelFromPoll = 0;  // 0: never
  std::deque<int> answers;
  std::vector<std::string> log;
  std::vector<std::pair<std::u16string, UINT>> boxes;

  bool CancelRequested() override {
    ++polls_;
    return cancelFromPoll != 0 && polls_ >= cancelFromPoll;
  }
  void ShowFace(LPCWSTR face) override { log.push_back("face " + xjtest::Narrow(face)); }
  void Step() override {
    if (!log.empty() && log.back().rfind("steps ", 0) == 0) {
      log.back() = "steps " + std::to_string(std::stoi(log.back().substr(6)) + 1);
    } else {
      log.push_back("steps 1");
    }
  }
  void ShowCount(int installed) override { log.push_back("count " + std::to_string(installed)); }
  int Ask(LPCWSTR text, UINT type) override {
    boxes.emplace_back(text, type);
    log.push_back("ask");
    if (answers.empty()) return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }

 private:
  int polls_ = 0;
};

class FontInstallWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const SYSTEMTIME now{2026, 12, 2, 15, 10, 30, 0, 0};
    ASSERT_TRUE(xjsim::PinClock(&now));
    ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
    // Fonts an earlier test of the process loaded are gone with its system.
    xjsim::ui::SetInstalledFonts(std::nullopt);
    ASSERT_TRUE(CreateDirectoryW(u"D:\\Pkg", nullptr));
    ASSERT_TRUE(CreateDirectoryW(u"D:\\Pkg\\TTF", nullptr));
    request_.fontFolder = kSourceFolder;
    request_.fontsKeyPath = FontsKeyPath();
    request_.languageOffset = IDS_OFFSET_ENGLISH;
  }
  void TearDown() override { SetDiskFullForTesting(false); }

  // A font file of the stand-in's text form that tells the row's face.
  static bool PutFontFile(const std::u16string& path, const PrinterFontEntry& row) {
    return xjtest::WritePlatformFile(path, "XJ-FONT family=" + xjtest::Narrow(row.face) + "\n");
  }
  static bool PutSource(const PrinterFontEntry& row) {
    return PutFontFile(std::u16string(kSourceFolder) + row.file, row);
  }
  // The host path of the row's file in the source folder.
  static std::string SourceHostPath(const PrinterFontEntry& row) {
    return xjsim::SystemDir() + "/drive_d/Pkg/TTF/" + xjtest::Narrow(row.file);
  }

  static bool InFontsFolder(const PrinterFontEntry& row) {
    return GetFileAttributesW((std::u16string(kFontsFolder) + row.file).c_str()) !=
           INVALID_FILE_ATTRIBUTES;
  }

  // The full names the enumeration reports for the face in this process.
  static std::vector<std::string> Loaded(const PrinterFontEntry& row) {
    std::vector<std::string> names;
    EnumFontFamiliesW(
        nullptr, row.face,
        [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM out) {
          reinterpret_cast<std::vector<std::string>*>(out)->push_back(
              xjtest::Narrow(reinterpret_cast<const ENUMLOGFONTW*>(font)->elfFullName));
          return 1;
        },
        reinterpret_cast<LPARAM>(&names));
    return names;
  }

  static std::vector<std::string> Faces(const std::vector<CString>& faces) {
    std::vector<std::string> out;
    for (const CString& face : faces) out.push_back(xjtest::Narrow(static_cast<LPCWSTR>(face)));
    return out;
  }

  FontInstallRequest request_;
  RecordingUi ui_;
  std::vector<CString> installed_;
};

TEST_F(FontInstallWorkerTest, InstallsTwoFontsAndRegistersTheirFileNames) {
  ASSERT_TRUE(PutSource(kZevor));
  ASSERT_TRUE(PutSource(kCode128));
  request_.rows = {&kZevor, &kCode128};
  const ULONGLONG start = GetTickCount64();

  EXPECT_EQ(InstallFonts(ui_, request_, installed_), FontInstallEnd::Done);

  const std::vector<std::string> expected = {"face Zevor 721 AR", "steps 9", "count 1",
                                             "face XJ Code 128",  "steps 9", "count 2"};
  EXPECT_EQ(ui_.log, expected);
  EXPECT_TRUE(InFontsFolder(kZevor));
  EXPECT_TRUE(InFontsFolder(kCode128));
  // The value names the file alone, with the text's terminating zero stored.
  EXPECT_EQ(RegisteredFontFile(kZevor), std::string("TT0003M_.TTF") + '\0');
  EXPECT_EQ(RegisteredFontFile(kCode128), std::string("code128.TTF") + '\0');
  EXPECT_EQ(Loaded(kZevor), std::vector<std::string>{"Zevor 721 AR"});
  EXPECT_EQ(Loaded(kCode128), std::vector<std::string>{"XJ Code 128"});
  EXPECT_EQ(Faces(installed_), (std::vector<std::string>{"Zevor 721 AR", "XJ Code 128"}));
  // Nine pauses of 145 / 2 ms a font.
  EXPECT_EQ(GetTickCount64() - start, 2u * 9u * 72u);
}

TEST_F(FontInstallWorkerTest, CancelAfterTheFirstKeepsItAndLeavesTheSecond) {
  ASSERT_TRUE(PutSource(kZevor));
  ASSERT_TRUE(PutSource(kCode128));
  request_.rows = {&kZevor, &kCode128};
  ui_.cancelFromPoll = 2;

  EXPECT_EQ(InstallFonts(ui_, request_, installed_), FontInstallEnd::Aborted);

  EXPECT_EQ(ui_.log, (std::vector<std::string>{"face Zevor 721 AR", "steps 9", "count 1"}));
  EXPECT_EQ(RegisteredFontFile(kZevor), std::string("TT0003M_.TTF") + '\0');
  EXPECT_FALSE(InFontsFolder(kCode128));
  EXPECT_EQ(RegisteredFontFile(kCode128), "missing");
  EXPECT_EQ(Faces(installed_), std::vector<std::string>{"Zevor 721 AR"});
}

TEST_F(FontInstallWorkerTest, AFontAlreadyInTheFontsFolderIsNotCopiedButRegistered) {
  // The Fonts folder's file tells another face, so a copy would show; the source is missing.
  ASSERT_TRUE(PutFontFile(std::u16string(kFontsFolder) + kZevor.file, kCode128));
  request_.rows = {&kZevor};

  EXPECT_EQ(InstallFonts(ui_, request_, installed_), FontInstallEnd::Done);

  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(xjtest::ReadPlatformFile((std::u16string(kFontsFolder) + kZevor.file).c_str()),
            "XJ-FONT family=XJ Code 128\n");
  EXPECT_EQ(RegisteredFontFile(kZevor), std::string("TT0003M_.TTF") + '\0');
  EXPECT_EQ(Faces(installed_), std::vector<std::string>{"Zevor 721 AR"});
}

TEST_F(FontInstallWorkerTest, AFailedCopyIsReportedAndTheFontNeitherLoadedNorRegistered) {
  ASSERT_TRUE(PutSource(kCode128));  // Zevor's file is missing
  request_.rows = {&kZevor, &kCode128};
  ui_.answers = {IDCANCEL};  // go on with the next font

  EXPECT_EQ(InstallFonts(ui_, request_, installed_), FontInstallEnd::Done);

  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].first, u"File Error - Errorcode: 2 ");
  EXPECT_EQ(ui_.boxes[0].second, static_cast<UINT>(MB_OKCANCEL | MB_ICONERROR));
  const std::vector<std::string> expected = {"face Zevor 721 AR", "steps 3", "ask",
                                             "face XJ Code 128",  "steps 9", "count 1"};
  EXPECT_EQ(ui_.log, expected);
  EXPECT_EQ(RegisteredFontFile(kZevor), "missing");
  EXPECT_TRUE(Loaded(kZevor).empty());
  EXPECT_EQ(RegisteredFontFile(kCode128), std::string("code128.TTF") + '\0');
  EXPECT_EQ(Faces(installed_), std::vector<std::string>{"XJ Code 128"});
}

TEST_F(FontInstallWorkerTest, OkOnACopyErrorAbortsTheRun) {
  ASSERT_TRUE(PutSource(kCode128));
  request_.rows = {&kZevor, &kCode128};
  ui_.answers = {IDOK};

  EXPECT_EQ(InstallFonts(ui_, request_, installed_), FontInstallEnd::Aborted);

  EXPECT_FALSE(InFontsFolder(kCode128));
  EXPECT_EQ(RegisteredFontFile(kCode128), "missing");
  EXPECT_TRUE(installed_.empty());
}

// A source that is no regular file is not copied: the copy is denied at once, and the box says
// the file failed, not the registry. A pipe would wait for a writer, /dev/zero fill the disk.
enum class SourceEntry { Folder, Pipe, LinkToDevZero };

struct DeniedSourceCase {
  const char* name;
  SourceEntry entry;
};

class DeniedSourceTest : public FontInstallWorkerTest,
                         public ::testing::WithParamInterface<DeniedSourceCase> {};

TEST_P(DeniedSourceTest, IsReportedAtOnceAndNothingRegistered) {
  const std::string source = SourceHostPath(kZevor);
  switch (GetParam().entry) {
    case SourceEntry::Folder:
      ASSERT_TRUE(std::filesystem::create_directory(source));
      break;
    case SourceEntry::Pipe:
      ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::Pipe, source));
      break;
    case SourceEntry::LinkToDevZero:
      ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::LinkToDevZero, source));
      break;
  }
  request_.rows = {&kZevor};
  ui_.answers = {IDCANCEL};

  // Should the copy wait on the pipe or read /dev/zero, the watchdog and the small disk end it.
  SetDiskFreeBytesForTesting(1 << 20);
  const xjtest::PipeWatchdog watchdog(source, std::chrono::seconds(5));
  EXPECT_EQ(InstallFonts(ui_, request_, installed_), FontInstallEnd::Done);

  EXPECT_FALSE(watchdog.Fired());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].first,
            u"File Error \r\nAccess denied \r\nPlease run with administrator rights");
  EXPECT_EQ(ui_.boxes[0].second, static_cast<UINT>(MB_OKCANCEL | MB_ICONERROR));
  EXPECT_FALSE(InFontsFolder(kZevor));
  EXPECT_EQ(RegisteredFontFile(kZevor), "missing");
  EXPECT_TRUE(installed_.empty());
}

INSTANTIATE_TEST_SUITE_P(Sources, DeniedSourceTest,
                         ::testing::Values(DeniedSourceCase{"Folder", SourceEntry::Folder},
                                           DeniedSourceCase{"Pipe", SourceEntry::Pipe},
                                           DeniedSourceCase{"LinkToDevZero",
                                                            SourceEntry::LinkToDevZero}),
                         [](const auto& info) { return std::string(info.param.name); });

// A package font that is a file of the kernel reporting size 0 (a link to pagemap, which reads on
// for about 256 GB, or to mem, which fails its first read) is copied no further than its size: the
// copy fails as damaged or unreadable, the box names the file error, nothing is left in the Fonts
// folder and nothing is registered.
struct LyingSourceCase {
  xjtest::HostileFile kind;
  const char16_t* box;
  friend void PrintTo(const LyingSourceCase& c, std::ostream* out) { *out << NameOf(c.kind); }
};

class LyingSourceTest : public FontInstallWorkerTest,
                        public ::testing::WithParamInterface<LyingSourceCase> {};

TEST_P(LyingSourceTest, IsReportedAsAFileErrorAndNothingRegistered) {
  ASSERT_TRUE(xjtest::MakeHostileFile(GetParam().kind, SourceHostPath(kZevor)));
  request_.rows = {&kZevor};
  ui_.answers = {IDCANCEL};

  // Should the copy read on, the small disk ends it.
  SetDiskFreeBytesForTesting(1 << 20);
  EXPECT_EQ(InstallFonts(ui_, request_, installed_), FontInstallEnd::Done);

  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].first, GetParam().box);
  EXPECT_EQ(ui_.boxes[0].second, static_cast<UINT>(MB_OKCANCEL | MB_ICONERROR));
  EXPECT_FALSE(InFontsFolder(kZevor));
  EXPECT_EQ(RegisteredFontFile(kZevor), "missing");
  EXPECT_TRUE(installed_.empty());
}

INSTANTIATE_TEST_SUITE_P(Sources, LyingSourceTest,
                         ::testing::Values(LyingSourceCase{xjtest::HostileFile::LinkToProcPagemap,
                                                           u"File Error - Errorcode: 1392 "},
                                           LyingSourceCase{xjtest::HostileFile::LinkToProcMem,
                                                           u"File Error - Errorcode: 30 "}),
                         [](const auto& info) { return xjtest::NameOf(info.param.kind); });

// A package font larger than any font file the system reads is damaged: nothing of it is copied,
// the box tells the file error, nothing is registered, and the next font installs. A font of the
// largest size the system reads installs.
struct FontSizeCase {
  const char* name;
  std::uintmax_t bytes;
  bool installed;
  friend void PrintTo(const FontSizeCase& c, std::ostream* out) { *out << c.name; }
};

class FontSizeTest : public FontInstallWorkerTest,
                     public ::testing::WithParamInterface<FontSizeCase> {};

TEST_P(FontSizeTest, RefusesAFileLargerThanAFont) {
  const FontSizeCase& c = GetParam();
  ASSERT_TRUE(PutSource(kZevor));
  std::filesystem::resize_file(SourceHostPath(kZevor), c.bytes);
  ASSERT_TRUE(PutSource(kCode128));
  request_.rows = {&kZevor, &kCode128};
  ui_.answers = {IDCANCEL};  // go on with the next font

  EXPECT_EQ(InstallFonts(ui_, request_, installed_), FontInstallEnd::Done);

  EXPECT_EQ(InFontsFolder(kZevor), c.installed);
  EXPECT_EQ(RegisteredFontFile(kZevor),
            c.installed ? std::string("TT0003M_.TTF") + '\0' : std::string("missing"));
  if (c.installed) {
    EXPECT_TRUE(ui_.boxes.empty());
  } else {
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].first, u"File Error - Errorcode: 223 ");
    EXPECT_EQ(ui_.boxes[0].second, static_cast<UINT>(MB_OKCANCEL | MB_ICONERROR));
    EXPECT_EQ(xjtest::FolderEntries(u"C:\\Windows\\Fonts"),
              std::set<std::u16string>{kCode128.file});
  }
  EXPECT_TRUE(InFontsFolder(kCode128));
  EXPECT_EQ(RegisteredFontFile(kCode128), std::string("code128.TTF") + '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FontSizeTest,
    ::testing::Values(FontSizeCase{"TheLargestTheSystemReads", xjsim::kMaxFontFileBytes, true},
                      FontSizeCase{"OneByteMore", xjsim::kMaxFontFileBytes + 1, false},
                      FontSizeCase{"ThreeGigabytes", std::uintmax_t{3} << 30, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontInstallWorkerTest, CancelDuringADeniedCopyStopsBeforeTheNextFont) {
  // The first font's file is a pipe; the user cancels while its box is shown and goes on.
  const std::string pipe = SourceHostPath(kZevor);
  ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::Pipe, pipe));
  ASSERT_TRUE(PutSource(kCode128));
  request_.rows = {&kZevor, &kCode128};
  ui_.answers = {IDCANCEL};
  ui_.cancelFromPoll = 2;

  const xjtest::PipeWatchdog watchdog(pipe, std::chrono::seconds(5));
  EXPECT_EQ(InstallFonts(ui_, request_, installed_), FontInstallEnd::Aborted);

  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(ui_.log, (std::vector<std::string>{"face Zevor 721 AR", "steps 3", "ask"}));
  EXPECT_FALSE(InFontsFolder(kCode128));
  EXPECT_EQ(RegisteredFontFile(kCode128), "missing");
  EXPECT_TRUE(installed_.empty());
}

TEST_F(FontInstallWorkerTest, AFontsKeyThatCannotBeWrittenIsReported) {
  ASSERT_TRUE(PutSource(kZevor));
  ASSERT_EQ(xjsim::SetRegistryKeyReadOnly(kFontsKey, true), static_cast<DWORD>(ERROR_SUCCESS));
  request_.rows = {&kZevor};

  EXPECT_EQ(InstallFonts(ui_, request_, installed_), FontInstallEnd::Done);

  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].first,
            u"Registry Error \r\nAccess denied \r\nPlease run with administrator rights");
  EXPECT_EQ(ui_.boxes[0].second, static_cast<UINT>(MB_OK | MB_ICONERROR));
  EXPECT_EQ(ui_.log, std::vector<std::string>{"ask"});
  EXPECT_FALSE(InFontsFolder(kZevor));
  EXPECT_TRUE(installed_.empty());
  EXPECT_EQ(xjsim::SetRegistryKeyReadOnly(kFontsKey, false), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(FontInstallWorkerTest, NothingSelectedDoesNothing) {
  EXPECT_EQ(InstallFonts(ui_, request_, installed_), FontInstallEnd::Done);
  EXPECT_TRUE(ui_.log.empty());
}

TEST_F(FontInstallWorkerTest, AnEntryWithoutARowIsSkipped) {
  ASSERT_TRUE(PutSource(kZevor));
  request_.rows = {nullptr, &kZevor};

  EXPECT_EQ(InstallFonts(ui_, request_, installed_), FontInstallEnd::Done);

  EXPECT_EQ(ui_.log, (std::vector<std::string>{"face Zevor 721 AR", "steps 9", "count 1"}));
  EXPECT_EQ(Faces(installed_), std::vector<std::string>{"Zevor 721 AR"});
}

}  // namespace
