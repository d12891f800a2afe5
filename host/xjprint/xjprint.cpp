// xjprint: prints one job description on a printer of the simulated system (XJ_SYSTEM_DIR, else
// the default folder), playing the universal printer driver and the spooler around the printer's
// rendering plug-in. The plug-in's bytes go into a spooled job, or with -o into a file.
#include "host/xjprint/xjprint.h"

#include <iostream>
#include <string>
#include <vector>

namespace xjprint {
namespace {

int Usage(std::ostream& out, int code) {
  out << "usage: xjprint [-o FILE] [--page-images DIR] [--fail-spool-after N] [--skip-end-job] "
         "JOBFILE\n"
         "  -o FILE                the plug-in's bytes go to FILE instead of the spooled job\n"
         "  --page-images DIR      each page as the host drew it goes to DIR/page-N.png\n"
         "  --fail-spool-after N   the Nth write of the plug-in into the spool fails (for tests)\n"
         "  --skip-end-job         END_JOB never comes: the job ends with DisablePDEV (for tests)\n";
  return code;
}

// A whole positive number.
bool ParseCount(const std::string& text, DWORD& count) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  count = static_cast<DWORD>(std::stoul(text));
  return count != 0;
}

// Reads the command line; false (after a complaint) when it is wrong.
bool ParseOptions(const std::vector<std::string>& words, Options& options) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "-o" || word == "--fail-spool-after" || word == "--page-images") {
      if (i + 1 >= words.size()) {
        Complain(word + " needs a value");
        return false;
      }
      const std::string& value = words[++i];
      if (word == "-o") {
        options.outputPath = value;
      } else if (word == "--page-images") {
        options.pageImagesDir = value;
      } else if (!ParseCount(value, options.failSpoolAfter)) {
        Complain("--fail-spool-after needs a number from 1 up, not \"" + value + "\"");
        return false;
      }
    } else if (word == "--skip-end-job") {
      options.skipEndJob = true;
    } else if (word.size() > 1 && word[0] == '-') {
      Complain("unknown option " + word);
      return false;
    } else if (!options.jobPath.empty()) {
      Complain("one job file at a time");
      return false;
    } else {
      options.jobPath = word;
    }
  }
  if (options.jobPath.empty()) Complain("no job file given");
  return !options.jobPath.empty();
}

int Run(const std::vector<std::string>& words) {
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) return Usage(std::cout, kOk);
  Options options;
  if (!ParseOptions(words, options)) return Usage(std::cerr, kBadInput);
  Job job;
  std::string error;
  if (!ReadJob(options.jobPath, job, error)) {
    Complain(error);
    return kBadInput;
  }
  if (!xjsim::SystemExists()) {
    Complain("no simulated system in " + xjsim::SystemDir() + " (run: xjsystem create)");
    return kFailed;
  }
  // A job adds its record and ends it; the next command of the system moves the store's log into
  // its file, so the job's end waits for the disk once, for its own commit.
  xjsim::LeaveStoreLogAtExit();
  return PrintJob(job, options);
}

}  // namespace

void Complain(const std::string& message) { std::cerr << "xjprint: " << message << "\n"; }

}  // namespace xjprint

int main(int argc, char** argv) {
  try {
    return xjprint::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    xjprint::Complain(xjhost::UnexpectedFailureText(error));
    return xjprint::kFailed;
  }
}
