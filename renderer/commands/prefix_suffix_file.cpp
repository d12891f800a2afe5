#include "renderer/commands/prefix_suffix_file.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/send_path.h"
#include "renderer/state/job_framing.h"
#include "settings/library/trace_output.h"

namespace {

// A line of the file and a record built from it hold at most 259 characters.
constexpr size_t kLineSize = 260;
// The largest command file read: a thousand lines of the longest record, far more than the few
// commands that its five sections hold.
constexpr DWORD kMaxCommandFileBytes = 1000 * kLineSize;

struct Section {
  const char* name;    // matched anywhere in a line, case-sensitive
  const char* marker;  // appended behind the record when comment lines are on
};

constexpr Section kSections[] = {
    {"POST_DEVICE", "\t// PS POST_DEVICE \n"},
    {"POST_DOCUMENT", "\t// PS POST_DOCUMENT \n"},
    {"POST_DATA", "\t// PS POST_DATA \n"},
    {"PRE_PRINTSTART", "\t// PS PRE_PRINTSTART \n"},
    {"POST_PRINTSTART", "\t// PS POST_PRINTSTART \n"},
};

// The file's lines, without their line ends, numbered from 1; a line longer than a record can
// hold is read to its end and marked. Reading stops once more than kMaxCommandFileBytes have been
// read, so that a file that grows while it is read cannot keep the job reading.
class LineReader {
 public:
  explicit LineReader(FILE* file) : file_(file) {}

  bool Next() {
    if (Exhausted() || std::fgets(text_, static_cast<int>(kLineSize), file_) == nullptr)
      return false;
    ++number_;
    char* end = std::strchr(text_, '\n');
    read_ += std::strlen(text_);
    tooLong_ = end == nullptr && !std::feof(file_);
    if (end != nullptr) *end = 0;
    for (int c = 0; tooLong_ && c != '\n' && c != EOF && !Exhausted(); ++read_)
      c = std::fgetc(file_);
    return true;
  }

  const char* Text() const { return text_; }
  bool TooLong() const { return tooLong_; }
  DWORD Number() const { return number_; }
  bool Exhausted() const { return read_ > kMaxCommandFileBytes; }

 private:
  FILE* file_;
  char text_[kLineSize] = {};
  bool tooLong_ = false;
  DWORD number_ = 0;
  size_t read_ = 0;  // characters read so far
};

// A line ends the section when it is empty or holds another section's name.
bool EndsSection(const char* line, DWORD section) {
  if (line[0] == 0) return true;
  for (DWORD i = 1; i <= std::size(kSections); ++i) {
    if (i != section && std::strstr(line, kSections[i - 1].name) != nullptr) return true;
  }
  return false;
}

// The narrow text as wide text for the job log.
void ToWide(const char* text, WCHAR (&wide)[kLineSize]) {
  if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kLineSize) == 0) wide[0] = 0;
}

// What one call works on.
struct SectionJob {
  PDEVOBJ pdevobj;
  IPrintOemDriverUni* pUniDrv;
  DWORD section;
  LPCWSTR path;
  CLogFile* log;  // null without a job log
  bool pathLogged = false;
};

// Sends one content line as S, the line, E and (with comment lines on) the section's marker in
// one write, its result into *result. A record that would not fit is left out with a log line:
// false, nothing sent.
bool SendLine(SectionJob& job, const LineReader& line, HRESULT* result) {
  const OEM_OP* pOp = JobBlockOf(job.pdevobj);
  const XjplFraming f = FramingOfJob(pOp);
  const char* marker = JobWantsCommentLines(pOp) ? kSections[job.section - 1].marker : "";
  char record[kLineSize];
  char* end = record;
  if (line.TooLong() || FAILED(StringCchPrintfExA(record, kLineSize, &end, nullptr, 0, "%c%s%c%s",
                                                  f.cSoh, line.Text(), f.cEtb, marker))) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "prefix_suffix_file.cpp",
                              "ReadPrePostCommands() line %lu too long \r\n"),
                line.Number());
    if (job.log != nullptr) {
      job.log->Write(TEXT("Prefix/Suffix ERROR [%d]: line %u too long, not sent"), job.section,
                     line.Number());
    }
    return false;
  }
  if (job.log != nullptr) {
    if (!job.pathLogged) job.log->Write(TEXT("Prefix/Suffix [%s]"), job.path);
    job.pathLogged = true;
    WCHAR wide[kLineSize];
    ToWide(line.Text(), wide);
    job.log->Write(TEXT("Prefix/Suffix [%d]: %s"), job.section, wide);
  }
  *result = SendData(job.pdevobj, job.pUniDrv, record, static_cast<DWORD>(end - record), FALSE,
                     TRUE, CopyFiles::EveryOpen);
  return true;
}

// Finds the section and sends its lines; the result of the last line sent, E_INVALIDARG when none
// was. Reading that stops within the file's first two lines with no section open is logged as an
// error with the last line read.
HRESULT SendSection(SectionJob& job, LineReader& line) {
  bool started = false;
  bool ended = false;
  bool anySent = false;
  HRESULT hr = E_INVALIDARG;
  while (line.Next()) {
    if (!started) {
      started = std::strstr(line.Text(), kSections[job.section - 1].name) != nullptr;
      continue;
    }
    if (EndsSection(line.Text(), job.section)) {
      ended = true;
      break;
    }
    if (SendLine(job, line, &hr)) anySent = true;
  }
  if (job.log != nullptr && (!started || ended) && line.Number() <= 2) {
    WCHAR wide[kLineSize];
    ToWide(line.Number() == 0 ? "" : line.Text(), wide);
    job.log->Write(TEXT("Prefix/Suffix ERROR [%d]: %s"), job.section, wide);
  }
  return anySent ? hr : E_INVALIDARG;
}

// The command file opened for reading in text mode; null when it cannot be opened or is larger
// than any command file (traced).
FILE* OpenCommandFile(LPCWSTR path) {
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (GetFileAttributesExW(path, GetFileExInfoStandard, &attributes) &&
      (attributes.nFileSizeHigh != 0 || attributes.nFileSizeLow > kMaxCommandFileBytes)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "prefix_suffix_file.cpp",
                              "ReadPrePostCommands() %s ist größer als %lu Bytes \r\n"),
                path, kMaxCommandFileBytes);
    return nullptr;
  }
  return _wfopen(path, TEXT("r"));
}

}  // namespace

bool PrePostCommandsWanted(const OEM_OP* pOp) {
  if (pOp == nullptr || pOp->pTreiberstrukturen == nullptr) return false;
  const PRN_INTERFACE& iface = pOp->pTreiberstrukturen->Interface;
  return GroupOn(iface.dwDlgEnable, kDlgEnableSecondGroup) && iface.dwPrePostFix != 0;
}

HRESULT ReadPrePostCommands(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, DWORD dwSection) {
  OEM_OP* pOp = JobBlockOf(pdevobj);
  if (pOp == nullptr || pOp->pTreiberstrukturen == nullptr || dwSection < 1 ||
      dwSection > std::size(kSections)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "prefix_suffix_file.cpp",
                              "ReadPrePostCommands() section %lu: no job \r\n"),
                dwSection);
    return E_INVALIDARG;
  }
  SectionJob job{pdevobj, pUniDrv, dwSection, pOp->pTreiberstrukturen->Interface.szPreSufFilePath,
                 JobLogOf(pOp)};
  FILE* file = job.path[0] != 0 ? OpenCommandFile(job.path) : nullptr;
  if (file == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("UNI", "prefix_suffix_file.cpp", "ReadPrePostCommands() keine Datei %s \r\n"),
        job.path);
    if (job.log != nullptr) job.log->Write(TEXT("keine Prefix/Suffix Datei [%s]"), job.path);
    return S_OK;
  }
  LineReader lines(file);
  const HRESULT hr = SendSection(job, lines);
  std::fclose(file);
  if (lines.Exhausted()) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "prefix_suffix_file.cpp",
                              "ReadPrePostCommands() %s: nach %lu Bytes nicht weiter gelesen \r\n"),
                job.path, kMaxCommandFileBytes);
  }
  return hr;
}
