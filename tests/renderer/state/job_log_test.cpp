// The job log: opening (appending, or starting over at 512000 bytes), lines cut to their buffers,
// the time line, failures, and the dumps of the DEVMODEs, the printer, the driver and the printer
// parameters, byte for byte.
#include "renderer/state/job_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "job_files_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"

namespace {

using xjtest::HexDump;
using xjtest::kJobTimeLine;
using xjtest::ReadPlatformFile;

// The base name of the log without its extension; Initialize adds ".log" to it, so this base gives
// kLogPath, and "C:\missing\job" below gives "C:\missing\job.log".
constexpr char16_t kBase[] = u"C:\\logs\\job";
constexpr char16_t kLogPath[] = u"C:\\logs\\job.log";

// Fixture for one CLogFile per test. The log's folder is made before each test, and the log is
// closed again after it, so every test starts without an open handle.
class JobLogTest : public xjtest::JobFilesTest {
 protected:
  // The folder must exist before Open, since Initialize creates the file but not its folder;
  // without it the log stays closed with ERROR_PATH_NOT_FOUND, as the test of a missing folder
  // shows.
  void SetUp() override {
    JobFilesTest::SetUp();
    MakeFolder(u"C:\\logs");
  }
  void TearDown() override {
    // Close runs here even after Closed() has already closed the log; a second Close only leaves
    // the handle at INVALID_HANDLE_VALUE, as the test of a log that never opened shows.
    log_.Close();
    JobFilesTest::TearDown();
  }

  // Initialize reports true even when the file cannot be created, so this assertion does not prove
  // the log is open; tests that need that check m_bOpened or the bytes written.
  void Open(const char16_t* base = kBase) { ASSERT_TRUE(log_.Initialize(nullptr, base, nullptr)); }
  // The log's bytes after closing it.
  std::string Closed(const char16_t* path = kLogPath) {
    // Closing before reading means the file is read only after every write through the handle has
    // finished.
    log_.Close();
    return ReadPlatformFile(path);
  }

  // A zero-filled CLogFile has a null m_hFile, not INVALID_HANDLE_VALUE; the test of a
  // never-opened log depends on this.
  CLogFile log_{};  // zero-filled, as in a new job block
};

TEST_F(JobLogTest, LinesEndInCarriageReturnAndLineFeed) {
  Open();
  // Initialize marks the log opened and fixes its size limit at 512000 bytes, the limit the
  // append-or-start-over cases test.
  EXPECT_EQ(log_.m_bOpened, 1u);
  EXPECT_EQ(log_.m_dwMaxSize, 512000u);
  EXPECT_TRUE(log_.Write(u"[CMDID_START_JOB]"));
  EXPECT_TRUE(log_.Write(u"Pages: %d", 2));
  // With FALSE no line end is written, so the next WriteLine continues the same line: "narrow "
  // and "Grün" become one line. The wide text reaches the file one byte per character, so ü is the
  // single byte 0xFC.
  EXPECT_TRUE(log_.WriteLine(nullptr, "narrow ", FALSE));
  EXPECT_TRUE(log_.WriteLine(u"Gr\u00fcn", nullptr, TRUE));
  // Two null texts with TRUE still end the line, which writes the empty "\r\n".
  EXPECT_TRUE(log_.WriteLine(nullptr, nullptr, TRUE));
  EXPECT_TRUE(log_.WriteTime());
  EXPECT_EQ(HexDump(Closed()), HexDump(std::string("[CMDID_START_JOB]\r\n"
                                                   "Pages: 2\r\n"
                                                   "narrow Gr\xfcn\r\n"
                                                   "\r\n") +
                                       kJobTimeLine));
}

// Each route into the file has its own limit. A formatted Write of 300 characters keeps 255. A
// narrow or a wide WriteLine of 1000 characters keeps 779 of them; the cut text is then written
// with or without its line end as requested.
TEST_F(JobLogTest, LongLinesAreCutAtTheirBuffers) {
  Open();
  const std::u16string formatted(300, u'a');
  EXPECT_TRUE(log_.Write(u"%s", formatted.c_str()));
  const std::string narrow(1000, 'b');
  EXPECT_TRUE(log_.WriteLine(nullptr, narrow.c_str(), TRUE));
  const std::u16string wide(1000, u'c');
  EXPECT_TRUE(log_.WriteLine(wide.c_str(), nullptr, FALSE));
  // The wide line was written with FALSE, so the file ends on its last 'c' and not on a line end.
  EXPECT_EQ(Closed(), std::string(255, 'a') + "\r\n" + std::string(779, 'b') + "\r\n" +
                          std::string(779, 'c'));
}

// One file size found before opening: name becomes the test's suffix, size is the number of 'x'
// bytes already in the log, and kept says whether the new line is appended to them or they are
// discarded.
struct ExistingLogCase {
  const char* name;
  size_t size;
  bool kept;
};

class ExistingLogTest : public JobLogTest, public ::testing::WithParamInterface<ExistingLogCase> {};

// The cases place the limit exactly. With 511999 bytes the old file is kept and the line appended;
// with 512000 it is started over. A file reaching m_dwMaxSize is therefore emptied before the
// first write.
TEST_P(ExistingLogTest, AppendsOrStartsOver) {
  const ExistingLogCase& c = GetParam();
  const std::string old(c.size, 'x');
  WriteFile(kLogPath, old);
  Open();
  EXPECT_TRUE(log_.Write(u"[CMDID_START_JOB]"));
  EXPECT_EQ(Closed(), (c.kept ? old : std::string()) + "[CMDID_START_JOB]\r\n");
}

// The name lambda turns each case into a readable test name such as
// Sizes/ExistingLogTest.AppendsOrStartsOver/AtTheLimit.
INSTANTIATE_TEST_SUITE_P(Sizes, ExistingLogTest,
                         ::testing::Values(ExistingLogCase{"Small", 100000, true},
                                           ExistingLogCase{"JustBelowTheLimit", 511999, true},
                                           ExistingLogCase{"AtTheLimit", 512000, false},
                                           ExistingLogCase{"Larger", 600000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second Initialize on an opened log neither replaces the handle nor creates a file for the new
// base name, so everything still goes into job.log.
TEST_F(JobLogTest, ALogOpensOnlyOnce) {
  Open();
  const HANDLE first = log_.m_hFile;
  Open(u"C:\\logs\\other");
  EXPECT_EQ(log_.m_hFile, first);
  EXPECT_TRUE(log_.Write(u"one"));
  EXPECT_EQ(Closed(), "one\r\n");
  EXPECT_FALSE(Exists(u"C:\\logs\\other.log"));
}

// With an empty base name and an interface record, the name is built from the record's folder, the
// printer's name and, since dwLogFileTimeStamp is 1, the job's stamp, as the expected path
// "Dummy-Printer-05032026-143059-123.log" shows.
TEST_F(JobLogTest, WithoutABaseNameTheLogNamesItself) {
  PRN_INTERFACE iface{};
  // At most 259 characters are copied; the zero-filled record supplies the terminator for the
  // shorter folder name.
  std::u16string_view(u"C:\\logs").copy(iface.szLogFilePath, 259);
  iface.dwLogFileTimeStamp = 1;
  iface.dwLogFilesCount = 50;
  ASSERT_TRUE(log_.Initialize(nullptr, u"", &iface));
  EXPECT_TRUE(log_.Write(u"line"));
  EXPECT_EQ(Closed(u"C:\\logs\\Dummy-Printer-05032026-143059-123.log"), "line\r\n");

  // A missing folder is replaced for the log's name only; the job's record stays as it was.
  CLogFile other{};
  // A null base name takes the same naming route as an empty one. Here the record's folder does
  // not exist, so the log is made in the fixture's fallback folder, while the record itself still
  // reads C:\missing afterwards.
  std::u16string_view(u"C:\\missing").copy(iface.szLogFilePath, 259);
  ASSERT_TRUE(other.Initialize(nullptr, nullptr, &iface));
  EXPECT_TRUE(other.Write(u"line"));
  other.Close();
  EXPECT_EQ(xjtest::Narrow(iface.szLogFilePath), "C:\\missing");
  EXPECT_EQ(ReadPlatformFile((std::u16string(xjtest::kBensLogFolder) +
                              u"\\Dummy-Printer-05032026-143059-123.log")
                                 .c_str()),
            "line\r\n");
}

// Creating the file fails here, yet Initialize returns true: the log stays unopened with an
// invalid handle and the system error 3 kept in m_dwLastError. Later writes and the time line then
// return false and leave the state as it is.
TEST_F(JobLogTest, ALogThatCannotBeCreatedStaysClosed) {
  EXPECT_TRUE(log_.Initialize(nullptr, u"C:\\missing\\job", nullptr));
  EXPECT_EQ(log_.m_bOpened, 0u);
  EXPECT_EQ(log_.m_hFile, INVALID_HANDLE_VALUE);
  EXPECT_EQ(log_.m_dwLastError, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(log_.Write(u"lost"));
  EXPECT_FALSE(log_.WriteTime());
  // Exactly one trace line from job_log.cpp: the failing call, the error number and the full path
  // that was tried.
  EXPECT_EQ(
      TraceLinesOf("job_log.cpp"),
      std::vector<std::string>{
          "ERROR UNI(job_log.cpp):  CLogFile::Initialize() CreateFile Error = 3 - C:\\missing\\job.log "});
}

// On a log that Initialize never saw, Write fails and leaves the zero handle null. WriteLine fails
// as well but sets the handle to INVALID_HANDLE_VALUE. WritePrinterParam and Close then return and
// leave it at that value.
TEST_F(JobLogTest, ALogThatWasNeverOpenedWritesNothing) {
  EXPECT_FALSE(log_.Write(u"lost"));
  EXPECT_EQ(log_.m_hFile, nullptr);
  EXPECT_FALSE(log_.WriteLine(u"lost", nullptr, TRUE));
  EXPECT_EQ(log_.m_hFile, INVALID_HANDLE_VALUE);
  log_.WritePrinterParam(nullptr);
  log_.Close();
  EXPECT_EQ(log_.m_hFile, INVALID_HANDLE_VALUE);
}

// A failed write keeps the log open: it returns false, stores ERROR_DISK_FULL and keeps the
// handle, so writing resumes once space is back. The lost line never appears in the file.
TEST_F(JobLogTest, AFailedWriteKeepsTheLogOpen) {
  Open();
  SetDiskFullForTesting(true);
  EXPECT_FALSE(log_.Write(u"lost"));
  EXPECT_EQ(log_.m_dwLastError, static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_NE(log_.m_hFile, INVALID_HANDLE_VALUE);
  // Giving the volume free space again ends the disk-full state set above.
  SetDiskFreeBytesForTesting(xjtest::kPlentyOfSpace);
  EXPECT_TRUE(log_.Write(u"kept"));
  EXPECT_EQ(Closed(), "kept\r\n");
  // After Closed() the log is closed, so a further Write returns false.
  EXPECT_FALSE(log_.Write(u"after closing"));
}

// ---------------------------------------------------------------------------
// Dumps

// A DEVMODE as the public part of a job.
DEVMODEW PublicDevmode() {
  // Starts from a zeroed DEVMODEW, so dmFields is 0 and every field reads "not used" until a test
  // sets its bits. The negative paper width shows the public dump printing it as a signed number.
  DEVMODEW dm{};
  // The name is copied up to CCHDEVICENAME characters; shorter names keep the zero from the
  // initializer as their terminator.
  std::u16string_view(u"XJ Label").copy(dm.dmDeviceName, CCHDEVICENAME);
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmOrientation = 1;
  dm.dmPaperSize = 256;
  dm.dmPaperLength = 1000;
  dm.dmPaperWidth = -5;
  dm.dmScale = 100;
  dm.dmCopies = 3;
  dm.dmPrintQuality = 300;
  dm.dmYResolution = 203;
  dm.dmColor = 1;
  dm.dmCollate = 1;
  return dm;
}

// Each line says "valid" when the field's DM_ bit is set in dmFields and "not used" otherwise; the
// values are printed either way. dmColor 1 reads MONOCHROME. The form-name, bits-per-pel and
// pels-height lines are absent here, where those fields are zero, and appear in the next test,
// where they are set.
TEST_F(JobLogTest, PublicDevmodeMarksEachFieldByItsBit) {
  Open();
  DEVMODEW dm = PublicDevmode();
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLOR | DM_COLLATE;
  log_.WritePublicDevMode(&dm);
  EXPECT_EQ(HexDump(Closed()),
            HexDump(std::string("\r\nPublic DEVMODE (used for printing CMDID_END_JOB) at: ") +
                    kJobTimeLine +
                    "  DeviceName \t= XJ Label\r\n"
                    "  Orientation \t\t= 1 - valid\r\n"
                    "  PaperSize   \t\t= 256 - valid\r\n"
                    "  PaperLength \t\t= 1000 - not used\r\n"
                    "  PaperWidth  \t\t= -5 - not used\r\n"
                    "  Scale  \t\t\t= 100 - not used\r\n"
                    "  Copies \t\t\t= 3 - valid\r\n"
                    "  PrintQuality X \t= 300 - not used\r\n"
                    "  PrintQuality Y \t= 203 - not used\r\n"
                    "  Color \t\t\t= MONOCHROME - valid\r\n"
                    "  dmCollate \t\t= 1 - valid\r\n"));
}

// Every bit from the first test is cleared and others are set, so the markings swap. dmColor 2
// reads COLOR. BitsPerPel is shown with its value 24 although DM_BITSPERPEL is not set.
TEST_F(JobLogTest, PublicDevmodeWithFormNameColourAndPixels) {
  Open();
  DEVMODEW dm = PublicDevmode();
  // A device name that fills its field has no null.
  std::u16string_view(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345").copy(dm.dmDeviceName, CCHDEVICENAME);
  std::u16string_view(u"Etikett 100x60").copy(dm.dmFormName, CCHFORMNAME);
  dm.dmColor = 2;
  dm.dmBitsPerPel = 24;
  dm.dmPelsHeight = 480;
  // DM_PRINTQUALITY marks the X line valid and DM_YRESOLUTION the Y line, so each bit covers one
  // of the two resolution lines.
  dm.dmFields = DM_FORMNAME | DM_PRINTQUALITY | DM_YRESOLUTION | DM_PELSHEIGHT;
  log_.WritePublicDevMode(&dm);
  // A null DEVMODE writes nothing, not even the heading, as the expected bytes end with the first
  // dump.
  log_.WritePublicDevMode(nullptr);
  EXPECT_EQ(HexDump(Closed()),
            HexDump(std::string("\r\nPublic DEVMODE (used for printing CMDID_END_JOB) at: ") +
                    kJobTimeLine +
                    "  DeviceName \t= ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\r\n"
                    "  Orientation \t\t= 1 - not used\r\n"
                    "  PaperSize   \t\t= 256 - not used\r\n"
                    "  PaperLength \t\t= 1000 - not used\r\n"
                    "  PaperWidth  \t\t= -5 - not used\r\n"
                    "  FormName   \t\t= Etikett 100x60 - valid\r\n"
                    "  Scale  \t\t\t= 100 - not used\r\n"
                    "  Copies \t\t\t= 3 - not used\r\n"
                    "  PrintQuality X \t= 300 - valid\r\n"
                    "  PrintQuality Y \t= 203 - valid\r\n"
                    "  Color \t\t\t= COLOR - not used\r\n"
                    "  BitsPerPel \t= 24 - not used\r\n"
                    "  PelsHeight \t= 480 - valid\r\n"
                    "  dmCollate \t\t= 1 - not used\r\n"));
}

// A private DEVMODE with every line of the dump in use.
XJ_DEVMODE FullPrivateDevmode() {
  // The dmOEMExtra header's size, signature and version let the dump accept the DEVMODE as its own
  // kind; the test of another kind changes the first two.
  XJ_DEVMODE dm{};
  dm.dmOEMExtra = {kXjDevmodeSize, kXjDevmodeSignature, kXjDevmodeVersion};
  // The hex line shows all six flags; the named list shows five of them, PDMFLAG_COPIES having no
  // name there. MULTICOL makes the Mehrbahnen block appear.
  dm.dwFlags = PDMFLAG_ROTATED | PDMFLAG_MULTICOL | PDMFLAG_BARCODE_DESEGMENT | PDMFLAG_JOBDRUCK |
               PDMFLAG_ENABLE_FITTOPAGE | PDMFLAG_COPIES;
  dm.dwLabelType = 2;
  dm.dwGap = 30;
  dm.dwMaterial = 7;
  dm.dmPaperWidth = 600;
  // -1 in dmPaperLength is printed unsigned as 4294967295, while dispenser_dwOffset, stored from
  // -2, is printed signed as -2.
  dm.dmPaperLength = -1;
  dm.dmPaperSize = 256;
  dm.dmOrientation = 2;
  dm.dwAusrichtung = 1;
  dm.lXOffset = -15;
  dm.lYOffset = 20;
  dm.dwContrast = 55;
  dm.dwSpeed = 4;
  dm.lTearOffOffset = -3;
  dm.wAbtastPosition = 12;
  dm.sMultiColNumber = 3;
  dm.dwMultiLabelWidth = 250;
  dm.dwMultiGapWidth = 20;
  dm.wDruckmodus = 1;
  dm.wGrafikFilter = 2;
  // A ribbon number other than 0 (here 3, printed "Grün") brings in the Farboptimierung,
  // Farbtoleranz, Farbsaum and Farbkorrektur lines; with 0 they are left out.
  dm.wFarbband = 3;
  dm.dwColorTolerance = 10;
  dm.wFarbsaum = 2;
  dm.wFarbkanal = 1;
  dm.wPrioritaet = 2;
  dm.wCodepage = 5;
  dm.dispenser_dwMode = 1;
  dm.dispenser_dwLevel = 40;
  dm.dispenser_dwOffset = static_cast<DWORD>(-2);
  dm.cutter_dwMode = 4;  // no cutter is mounted: not shown
  dm.applicator_dwMode = 2;
  dm.applicator_dwApplMode = 1;
  dm.applicator_dwDelayAirOn = 100;
  dm.applicator_dwDelayAirOff = 200;
  dm.applicator_dwVacuumControl = 1;
  dm.applicator_dwBlowtime = 50;
  dm.applicator_dwRollTime = 30;
  dm.rzti_dwMode = 9;  // no i-type module: not shown
  dm.rztc_dwMode = 1;
  dm.rztc_dwOffset = 150;
  dm.rztc_dwOffsetUnit = 2;
  dm.rztc_dwCycle = 4;
  return dm;
}

// Stores the printer's mounted equipment in ben's copy of its settings.
void StoreMountedEquipment(DWORD ausstattung, DWORD ausstattungRzt) {
  // Only the two equipment words are set; the whole record is stored as REG_BINARY bytes under the
  // driver's HKCU key, from where the private dump reads which equipment sections to show.
  PRINTER_OPTIONS options{};
  options.dwAusstattung = ausstattung;
  options.dwAusstattungRZT = ausstattungRzt;
  const auto* bytes = reinterpret_cast<const BYTE*>(&options);
  ASSERT_EQ(
      xjsim::WriteRegistryValue("HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\XJ Label",
                                {"PrinterOptions", REG_BINARY, {bytes, bytes + sizeof options}}),
      static_cast<DWORD>(ERROR_SUCCESS));
}

// With a dispenser, an applicator and RZTc stored, exactly those sections follow the Device
// section. The cutter and the i-type module are not mounted and are left out, although their modes
// are set. WaitPosition prints 0 because the DEVMODE leaves it unset.
TEST_F(JobLogTest, PrivateDevmodeWithItsMountedEquipment) {
  StoreMountedEquipment(P_OPTIONS_DISPENSER | P_OPTIONS_APPLICATOR, P_OPTIONS_RZTC);
  Open();
  const XJ_DEVMODE dm = FullPrivateDevmode();
  // The heading takes the command name given here; the last argument is null in every call shown.
  log_.WritePrivateDevMode(&dm, u"CMDID_START_JOB", u"XJ Label", nullptr);
  EXPECT_EQ(HexDump(Closed()),
            HexDump(std::string("\r\nPrivate DEVMODE (CMDID_START_JOB) at: ") + kJobTimeLine +
                    "\t Flags       \t\t = 0x10014409\r\n"
                    "\t Flags       \t\t = ROTATED MULTICOL BARCODE_DESEGMENT JOBDRUCK "
                    "ENABLE_FITTOPAGE\r\n"
                    "\t LabelType     \t = 2 DOCUMENT_LABEL\r\n"
                    "\t Gap           \t = 30\r\n"
                    "\t Material      \t = 7\r\n"
                    "\t dmPaperWidth  \t = 600\r\n"
                    "\t dmPaperLength \t = 4294967295\r\n"
                    "\t dmPaperSize   \t = 256\r\n"
                    "\t dmOrientation \t = 2 Landscape\r\n"
                    "\t dwAusrichtung \t = 1 Mitte\r\n"
                    "\t lXOffset     \t = -15\r\n"
                    "\t lYOffset     \t = 20\r\n"
                    "\t dwContrast   \t = 55\r\n"
                    "\t dwSpeed      \t = 4\r\n"
                    "\t lTearOffOffset   \t = -3\r\n"
                    "\t wAbtastPosition  \t = 12\r\n"
                    "\t Mehrbahnen: \r\n"
                    "\t Anzahl der Spalten\t\t = 3\r\n"
                    "\t Etikettenbreite\t\t = 250\r\n"
                    "\t Spaltbreite\t\t\t = 20\r\n"
                    "\t wDruckmodus  \t = 1 Grafik\r\n"
                    "\t wGrafikFilter \t = 2\r\n"
                    "\t wPhotoFilter \t = 0\r\n"
                    "\t wFarbband    \t = 3 Gr\xfcn\r\n"
                    "\t Farboptimierung = 1\r\n"
                    "\t Farbtoleranz  \t = 10\r\n"
                    "\t Farbsaum      \t = 2\r\n"
                    "\t Farbkorrektur \t = 1\r\n"
                    "\t Gr.verwaltung \t = 2 Intern Gr\xf6\xdf"
                    "e\r\n"
                    "\t wCodepage \t = 5\r\n"
                    " \r\n"
                    "\t Device\r\n"
                    "\t   TearOffOffset  \t = -3\r\n"
                    "\t   ScanPosition   \t = 12\r\n"
                    "\t Dispenser\r\n"
                    "\t   Mode\t         \t = 1\r\n"
                    "\t   PhotocellLevel \t = 40\r\n"
                    "\t   Offset       \t = -2\r\n"
                    "\t Applicator\r\n"
                    "\t   Mode           \t = 2\r\n"
                    "\t   ApplMode      \t = 1\r\n"
                    "\t   DelayAirOn    \t = 100\r\n"
                    "\t   DelayAirOff   \t = 200\r\n"
                    "\t   VacuumControl \t = 1\r\n"
                    "\t   Blowtime      \t = 50\r\n"
                    "\t   WaitPosition  \t = 0\r\n"
                    "\t   RollTime      \t = 30\r\n"
                    "\t RZTc\r\n"
                    "\t   Mode        \t = 1\r\n"
                    "\t   Offset      \t = 150\r\n"
                    "\t   OffsetUnit  \t = 2\r\n"
                    "\t   Cycle       \t = 4\r\n"));
}

// A zeroed DEVMODE with no equipment stored and no ribbon: flags 0 give an empty name list, type 0
// reads ADHESIVE_LABEL, and wDruckmodus 5 is printed without a name. Without MULTICOL there is no
// Mehrbahnen block, without a ribbon no colour lines, and only Device follows the blank line.
TEST_F(JobLogTest, PrivateDevmodeWithoutRibbonMulticolumnOrEquipment) {
  Open();
  XJ_DEVMODE dm{};
  dm.dmOEMExtra = {kXjDevmodeSize, kXjDevmodeSignature, kXjDevmodeVersion};
  dm.dmOrientation = 1;
  dm.dwAusrichtung = 3;
  dm.wDruckmodus = 5;            // no name
  dm.bKeineFarboptimierung = 1;  // shown with a ribbon only
  dm.wPrioritaet = 3;
  log_.WritePrivateDevMode(&dm, u"CMDID_START_JOB", u"XJ Label", nullptr);
  EXPECT_EQ(HexDump(Closed()),
            HexDump(std::string("\r\nPrivate DEVMODE (CMDID_START_JOB) at: ") + kJobTimeLine +
                    "\t Flags       \t\t = 0\r\n"
                    "\t Flags       \t\t =\r\n"
                    "\t LabelType     \t = 0 ADHESIVE_LABEL\r\n"
                    "\t Gap           \t = 0\r\n"
                    "\t Material      \t = 0\r\n"
                    "\t dmPaperWidth  \t = 0\r\n"
                    "\t dmPaperLength \t = 0\r\n"
                    "\t dmPaperSize   \t = 0\r\n"
                    "\t dmOrientation \t = 1 Portrait\r\n"
                    "\t dwAusrichtung \t = 3 Nicht senden\r\n"
                    "\t lXOffset     \t = 0\r\n"
                    "\t lYOffset     \t = 0\r\n"
                    "\t dwContrast   \t = 0\r\n"
                    "\t dwSpeed      \t = 0\r\n"
                    "\t lTearOffOffset   \t = 0\r\n"
                    "\t wAbtastPosition  \t = 0\r\n"
                    "\t wDruckmodus  \t = 5\r\n"
                    "\t wGrafikFilter \t = 0\r\n"
                    "\t wPhotoFilter \t = 0\r\n"
                    "\t Gr.verwaltung \t = 3 Extern Gr\xf6\xdf"
                    "e\r\n"
                    "\t wCodepage \t = 0\r\n"
                    " \r\n"
                    "\t Device\r\n"
                    "\t   TearOffOffset  \t = 0\r\n"
                    "\t   ScanPosition   \t = 0\r\n"));
}

// A DEVMODE with a foreign signature, or one byte shorter than kXjDevmodeSize, gets its heading
// and time line but no fields.
TEST_F(JobLogTest, PrivateDevmodeOfAnotherKindGetsTheHeadingOnly) {
  Open();
  XJ_DEVMODE wrongSignature = FullPrivateDevmode();
  wrongSignature.dmOEMExtra.dwSignature = 0x12345678;
  XJ_DEVMODE tooSmall = FullPrivateDevmode();
  tooSmall.dmOEMExtra.dwSize = kXjDevmodeSize - 1;
  log_.WritePrivateDevMode(&wrongSignature, u"A", u"XJ Label", nullptr);
  log_.WritePrivateDevMode(&tooSmall, u"B", u"XJ Label", nullptr);
  EXPECT_EQ(Closed(), std::string("\r\nPrivate DEVMODE (A) at: ") + kJobTimeLine +
                          "\r\nPrivate DEVMODE (B) at: " + kJobTimeLine);
  // Each rejected DEVMODE leaves one trace line from the dumps' source, two in all.
  EXPECT_EQ(TraceLinesOf("job_log_dumps.cpp").size(), 2u);
}

// The driver's key receives the three values the driver dump reads besides those of the installed
// driver. The version text is passed in by the caller and written unchanged, byte 0xE9 included.
TEST_F(JobLogTest, PrinterAndDriverInformation) {
  AddLabelPrinter();
  const std::string driverKey =
      "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\XJ Driver";
  const std::u16string hardwareId = u"xj_4000";
  const std::u16string infPath = u"C:\\Windows\\INF\\oem7.inf";
  // The string's UTF-16 bytes with their terminating zero, the form REG_SZ data takes.
  auto text = [](const std::u16string& value) {
    const auto* bytes = reinterpret_cast<const BYTE*>(value.c_str());
    return std::vector<BYTE>(bytes, bytes + (value.size() + 1) * sizeof(char16_t));
  };
  ASSERT_EQ(xjsim::WriteRegistryValue(driverKey, {"HardwareID", REG_SZ, text(hardwareId)}), 0u);
  ASSERT_EQ(xjsim::WriteRegistryValue(driverKey, {"InfPath", REG_SZ, text(infPath)}), 0u);
  // The DWORD 1 as its four little-endian bytes, printed as DriverAttributes 0x1.
  ASSERT_EQ(
      xjsim::WriteRegistryValue(driverKey, {"PrinterDriverAttributes", REG_DWORD, {1, 0, 0, 0}}),
      0u);
  Open();
  const HANDLE printer = OpenPrinter(u"XJ Label");
  log_.WritePrinterInfos(printer, u"CMDID_START_JOB");
  log_.WriteDriverInfos(printer, u"CMDID_START_JOB", "2.6.0.3 - 0503.2026.1430 \xe9");
  EXPECT_EQ(
      HexDump(Closed()),
      HexDump(std::string("\r\nPrinter Information[PRINTER_INFO_2] (CMDID_START_JOB) at: ") +
              kJobTimeLine +
              "  ServerName  \t= (null)\r\n"
              "  PrinterName \t= XJ Label\r\n"
              "  PortName    \t= LPT1:\r\n"
              "  DriverName  \t= XJ Driver\r\n"
              "  Priority    \t= 1\r\n"
              "  Status      \t= 0x0\r\n"
              "  Jobs        \t= 0\r\n"
              "\r\nDriver Information[DRIVER_INFO_8] (CMDID_START_JOB) at: " +
              kJobTimeLine +
              "  Name           \t= XJ Driver\r\n"
              "  Environment    \t= Windows x64\r\n"
              "  DataFile       \t= C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJ4000.GPD\r\n"
              "  HardwareID     \t= xj_4000\r\n"
              "  Provider       \t= Pell Quorvant\r\n"
              "  DriverDate (inf) \t= 17.3.2025\r\n"
              "  InfPath        \t= C:\\Windows\\INF\\oem7.inf\r\n"
              "  DriverAttributes \t= 0x1\r\n"
              "  DriverVersion  \t= 2.6.0.3 - 0503.2026.1430 \xe9\r\n"));
}

// When the printer's information cannot be read, here with a null handle, neither dump writes
// anything, not even its heading, so the file stays empty.
TEST_F(JobLogTest, InformationThatCannotBeReadIsNotLogged) {
  Open();
  log_.WritePrinterInfos(nullptr, u"CMDID_START_JOB");
  log_.WriteDriverInfos(nullptr, u"CMDID_START_JOB", "2.6.0.3");
  EXPECT_EQ(Closed(), "");
}

// The parameter dump writes its heading, the Printer section and the Photocell values set here. A
// null record adds nothing.
TEST_F(JobLogTest, PrinterParameters) {
  Open();
  PRINTER_PARAM param{};
  param.Photocell.dwPhotocellType = 2;
  param.Photocell.dwRibbonControl = 1;
  log_.WritePrinterParam(&param);
  log_.WritePrinterParam(nullptr);
  EXPECT_EQ(HexDump(Closed()),
            HexDump(std::string("\r\nPrinterParameter (SendPrinterParam) at: ") + kJobTimeLine +
                    "\t Printer\r\n"
                    "\t Photocell\r\n"
                    "\t   PhotocellType  \t = 2\r\n"
                    "\t   RibbonControl  \t = 1\r\n"
                    " \r\n"));
}

}  // namespace
