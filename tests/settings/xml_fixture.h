// Settings XML files for the tests of the settings core: fixture files of tests/data/settings/xml,
// small files written by a test, printers whose driver folder holds a per-model settings file, and
// the dialog trace captured as text.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "printer_fixture.h"
#include "settings/library/trace_output.h"
#include "settings/xml/settings_xml.h"

namespace xjsettest {

// The 32-bit words of a record.
template <typename Record>
std::vector<DWORD> Words(const Record& record) {
  static_assert(sizeof(Record) % sizeof(DWORD) == 0);
  std::vector<DWORD> words(sizeof(Record) / sizeof(DWORD));
  std::memcpy(words.data(), &record, sizeof(Record));
  return words;
}

// A field (at most 4 bytes) of a record, zero-extended.
template <typename Record>
DWORD FieldAt(const Record& record, xjtest::FieldSpan field) {
  DWORD value = 0;
  std::memcpy(&value, reinterpret_cast<const BYTE*>(&record) + field.offset, field.width);
  return value;
}

// Every test starts and ends with the module's reader closed.
class XmlTest : public PrinterTest {
 protected:
  void TearDown() override {
    CloseDebugFile();
    while (CloseXML() == 1) {
    }
    PrinterTest::TearDown();
  }

  // The platform path of a fixture file of tests/data/settings/xml.
  static std::u16string FixturePath(const std::string& name) {
    return xjtest::HostFileAsPlatformPath(DataFile("xml/" + name));
  }

  static void OpenFixture(const std::string& name) {
    ASSERT_EQ(OpenXML(nullptr, FixturePath(name).c_str()), XML_OK);
  }

  // Writes lines joined by CR LF, as the settings export writes them, into a new host file.
  static std::string WriteXmlFile(const std::string& fileName,
                                  const std::vector<std::string>& lines) {
    const std::string path = xjtest::MakeTempDir("xml") + "/" + fileName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
    return path;
  }

  // Installs a printer of a driver whose folder holds the GPD fixture gpd/XJ4T.GPD, the settings
  // file at xmlHostPath as the per-model file of the model driverName (printer data "DriverName"
  // and "Model") and the further files given, with the driver version given.
  void InstallModel(const std::string& printer, const std::string& driverName,
                    const std::string& xmlHostPath, std::vector<std::string> files = {},
                    const std::string& version = "2.6.0.3") {
    const std::string folder = xjtest::MakeTempDir(("model-" + driverName).c_str());
    const std::string perModel = folder + "/" + driverName + ".XML";
    std::filesystem::copy_file(xmlHostPath, perModel,
                               std::filesystem::copy_options::overwrite_existing);
    files.push_back(DataFile("gpd/XJ4T.GPD"));
    files.push_back(perModel);
    InstallPrinter(printer, "Pell " + driverName, files, version);
    SetText(printer, "DriverName", xjsim::ToUtf16(driverName));
    SetText(printer, "Model", xjsim::ToUtf16(driverName));
  }
};

// Replaces the bytes of a host file and gives it the last write time it had, moved by shift.
inline void RewriteHostFile(const std::string& path, const std::string& bytes,
                            std::chrono::seconds shift) {
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(path);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  std::filesystem::last_write_time(path, written + shift);
}

// Writes a settings file at host and rewrites it, checking each time what masterUnit(result) gives,
// which opens the file, reads "MasterUnit" of "Printer" expecting result and closes it: the file
// is read again when its size or its last write time has changed, and keeps the value read before
// when it was rewritten with its size and time kept; a removed file is missing (missingValue).
template <typename MasterUnit>
void ExpectReadAgainWhenChanged(const std::string& host, MasterUnit masterUnit,
                                const std::u16string& missingValue) {
  using std::chrono::seconds;
  std::ofstream(host, std::ios::binary) << "<Printer>\r\n<MasterUnit>203</MasterUnit>\r\n";
  EXPECT_EQ(masterUnit(XML_OK), u"203");
  RewriteHostFile(host, "<Printer>\r\n<MasterUnit>300</MasterUnit>\r\n", seconds(1));
  EXPECT_EQ(masterUnit(XML_OK), u"300");
  RewriteHostFile(host, "<Printer>\r\n<MasterUnit>1200</MasterUnit>\r\n", seconds(0));
  EXPECT_EQ(masterUnit(XML_OK), u"1200");
  RewriteHostFile(host, "<Printer>\r\n<MasterUnit>2400</MasterUnit>\r\n", seconds(0));
  EXPECT_EQ(masterUnit(XML_OK), u"1200");
  std::filesystem::remove(host);
  EXPECT_EQ(masterUnit(XML_KEINE_DATEI), missingValue);
}

// A copy of a settings file with a comment line of 2 MB behind the first line that holds after.
inline std::string WithLongLine(const std::string& text, const std::string& after) {
  const size_t lineEnd = text.find('\n', text.find(after)) + 1;
  return text.substr(0, lineEnd) + "\t<!-- " + std::string(2 << 20, 'x') + " -->\r\n" +
         text.substr(lineEnd);
}

// The dialog trace of a test, read back as the file holds it: each line's final LF dropped by the
// writer, so a line "... \r\n" ends in "... \r"; "ö" in code page 1252.
class TraceCapture {
 public:
  TraceCapture() {
    // A test may capture several traces one after the other.
    const int made = SHCreateDirectoryExW(nullptr, u"C:\\trace", nullptr);
    EXPECT_TRUE(made == ERROR_SUCCESS || made == ERROR_ALREADY_EXISTS) << made;
    EXPECT_TRUE(OpenDlgDebugFile(kPath));
  }

  // Closes the trace and returns what it holds behind its opening line.
  std::string Close() {
    CloseDebugFile();
    std::string text = xjtest::ReadPlatformFile(kPath);
    const size_t opened = text.find('\r');
    text.erase(0, opened == std::string::npos ? text.size() : opened + 1);
    const size_t closed = text.rfind("xjdrvlib:  CloseDebugFile()");
    if (closed != std::string::npos) text.erase(closed);
    return text;
  }

 private:
  static constexpr char16_t kPath[] = u"C:\\trace\\xml-dlg-dbg.txt";
};

}  // namespace xjsettest
