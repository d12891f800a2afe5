// xjprefs: opens a printer's printing preferences (or, with --device, its properties) through its
// user-interface plug-in on the simulated system (XJ_SYSTEM_DIR), lets a scripted user act, and
// writes what the sheet showed and what was stored:
//
//   xjprefs [--device] [--script S.json] [--out DIR] [--all-pages] PRINTER
//
// Outputs in DIR (default ./xjprefs-out): sheet.txt (the sheet, its pages and each created page's
// dump), page-NN.png per created page, events.txt (the window events and the driver side's calls)
// and devmode.txt (public fields, the private part as hex, and whether it was stored).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/common/script_report.h"
#include "host/common/system_error.h"
#include "host/xjprefs/xjuidriver.h"
#include "platform/sim_spooler.h"
#include "platform/sim_ui.h"
#include "platform/simulation.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadInput = 2;

struct Options {
  bool device = false;
  bool allPages = false;
  std::string script;
  std::string out = "xjprefs-out";
  std::string printer;
};

void Complain(const std::string& message) { std::cerr << "xjprefs: " << message << "\n"; }

int Usage(std::ostream& stream, int code) {
  stream << "usage: xjprefs [--device] [--script S.json] [--out DIR] [--all-pages] PRINTER\n"
            "  --device          the printer's properties instead of its printing preferences\n"
            "  --script S.json   a scripted user acts on the sheet (steps numbered from 1);\n"
            "                    without a script the sheet closes with Cancel\n"
            "  --out DIR         sheet.txt, page-NN.png, events.txt and devmode.txt go to DIR\n"
            "                    (default xjprefs-out)\n"
            "  --all-pages       every page is shown once before the script's first step,\n"
            "                    each group of a page as page-NN-group-K.png\n";
  return code;
}

bool ParseOptions(const std::vector<std::string>& words, Options& options) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--device") {
      options.device = true;
    } else if (word == "--all-pages") {
      options.allPages = true;
    } else if (word == "--script" || word == "--out") {
      if (i + 1 == words.size()) {
        Complain(word + " needs a value");
        return false;
      }
      (word == "--script" ? options.script : options.out) = words[++i];
    } else if (word.starts_with("--")) {
      Complain("unknown option " + word);
      return false;
    } else if (!options.printer.empty()) {
      Complain("one printer at a time");
      return false;
    } else {
      options.printer = word;
    }
  }
  if (options.printer.empty()) Complain("no printer given");
  return !options.printer.empty();
}

bool ReadScript(const std::string& path, xjsim::ui::Script& script) {
  xjsim::ui::ParsedScript parsed = xjsim::ui::ReadScriptFile(path);
  if (!parsed.error.empty()) {
    Complain(parsed.error);
    return false;
  }
  if (parsed.dpi && !xjsim::ui::SetScreenDpi(*parsed.dpi)) {
    Complain(path + ": dpi " + std::to_string(*parsed.dpi) + " is out of range");
    return false;
  }
  script = std::move(parsed.script);
  return true;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}

char Hex(unsigned value) { return "0123456789ABCDEF"[value & 0xF]; }

// The switch buttons of the plug-in's pages, each showing one group of the page.
constexpr int kSwitchButtonIds[] = {6070, 6075, 6080, 6085};

// What the sheet shows now: its line, its pages and each created page's dump and picture.
class SheetWriter {
 public:
  explicit SheetWriter(std::filesystem::path out) : out_(std::move(out)) {}

  void Capture() {
    const HWND sheet = xjsim::ui::CurrentSheet();
    if (sheet == nullptr) return;
    captured_ = true;
    const std::vector<xjsim::ui::SheetPageState> pages = xjsim::ui::SheetPages(sheet);
    std::string text;
    created_ = 0;
    changed_ = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
      const xjsim::ui::SheetPageState& page = pages[i];
      char line[64];
      std::snprintf(line, sizeof line, "page %zu ", i + 1);
      text += std::string(line) + "\"" + xjsim::ToUtf8(page.title) +
              "\" template=" + std::to_string(page.templateId) +
              (page.window != nullptr ? " created" : "") + (page.changed ? " changed" : "") +
              (page.current ? " current" : "") + "\n";
      if (page.changed) ++changed_;
      if (page.window == nullptr) continue;
      ++created_;
      char name[32];
      std::snprintf(name, sizeof name, "page-%02zu.png", i + 1);
      const std::string error = xjsim::ui::WritePng(page.window, (out_ / name).string());
      if (!error.empty()) Complain(name + std::string(": ") + error);
    }
    pages_ = pages.size();
    // The sheet's dump holds every created page's controls.
    sheetText_ = text + xjsim::ui::Dump(sheet);
  }

  // With more than one group behind switch buttons, a picture of each group of the page shown
  // now: page-NN-group-K.png; the page then shows its first group again.
  void CaptureGroups(size_t index) {
    const HWND sheet = xjsim::ui::CurrentSheet();
    const std::vector<xjsim::ui::SheetPageState> pages = xjsim::ui::SheetPages(sheet);
    if (index >= pages.size() || pages[index].window == nullptr) return;
    const HWND page = pages[index].window;
    std::vector<HWND> switches;
    for (const int id : kSwitchButtonIds) {
      const HWND button = GetDlgItem(page, id);
      if (button != nullptr && IsWindowVisible(button) && IsWindowEnabled(button))
        switches.push_back(button);
    }
    if (switches.size() < 2) return;
    for (size_t group = 0; group < switches.size(); ++group) {
      SendMessageW(switches[group], BM_CLICK, 0, 0);
      char name[64];
      std::snprintf(name, sizeof name, "page-%02zu-group-%zu.png", index + 1, group + 1);
      const std::string error = xjsim::ui::WritePng(page, (out_ / name).string());
      if (!error.empty()) Complain(name + std::string(": ") + error);
    }
    SendMessageW(switches.front(), BM_CLICK, 0, 0);
  }

  bool captured_ = false;
  size_t pages_ = 0;
  size_t created_ = 0;
  size_t changed_ = 0;
  std::string sheetText_;

 private:
  std::filesystem::path out_;
};

// The steps of the run: --all-pages visits each page (and each group of a page with switch
// buttons) and comes back to the first; the outputs are
// captured before each of the user's steps and after the last, so that they show the sheet as it
// stood when it closed or a step failed; without a script the sheet closes with Cancel. The
// host's own steps take no step number, so messages number the user's steps as the script does.
// A step that answers a call (a message box, the folder picker ...) follows the step before it
// directly: the call finds its answer only as the next step.
xjsim::ui::Script Steps(const xjsim::ui::Script& user, bool allPages, bool hasScript,
                        SheetWriter& writer) {
  xjsim::ui::Script steps;
  if (allPages) {
    steps.Call([&writer] {
      const HWND sheet = xjsim::ui::CurrentSheet();
      const size_t count = xjsim::ui::SheetPages(sheet).size();
      for (size_t i = 1; i <= count; ++i) {
        SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i % count), 0);
        // The page paints what it draws itself while it is shown, as a user's visit lets it.
        const HWND page = xjsim::ui::SheetPages(sheet)[i % count].window;
        if (page != nullptr) UpdateWindow(page);
        writer.CaptureGroups(i % count);
      }
    });
  }
  const auto capture = [&writer] { writer.Capture(); };
  for (const xjsim::ui::Step& step : user.steps) {
    if (!xjsim::ui::AnswersACall(step.kind)) steps.Call(capture);
    steps.steps.push_back(step);
  }
  steps.Call(capture);
  if (!hasScript) steps.Button(xjsim::ui::SheetButton::Cancel);
  return steps;
}

std::string DevModeText(const xjui::UniversalDriverUi& ui) {
  const std::vector<BYTE>& bytes = ui.DevModeBytes();
  std::string text;
  if (bytes.size() < sizeof(DEVMODEW)) return "no DEVMODE\n";
  const auto* dm = reinterpret_cast<const DEVMODEW*>(bytes.data());
  text += "dmDeviceName \"" + xjsim::ToUtf8(dm->dmDeviceName) + "\"\n";
  text += "dmSize " + std::to_string(dm->dmSize) + "\n";
  text += "dmDriverExtra " + std::to_string(dm->dmDriverExtra) + "\n";
  text += "dmFields " + std::to_string(dm->dmFields) + "\n";
  text += "dmOrientation " + std::to_string(dm->dmOrientation) + "\n";
  text += "dmPaperSize " + std::to_string(dm->dmPaperSize) + "\n";
  text += "dmPaperLength " + std::to_string(dm->dmPaperLength) + "\n";
  text += "dmPaperWidth " + std::to_string(dm->dmPaperWidth) + "\n";
  text += "dmCopies " + std::to_string(dm->dmCopies) + "\n";
  text += "dmColor " + std::to_string(dm->dmColor) + "\n";
  text += "dmFormName \"" + xjsim::ToUtf8(dm->dmFormName) + "\"\n";
  text += "private part:\n";
  for (size_t offset = sizeof(DEVMODEW); offset < bytes.size(); offset += 16) {
    char line[16];
    std::snprintf(line, sizeof line, "%06zX ", offset - sizeof(DEVMODEW));
    text += line;
    for (size_t i = offset; i < std::min(offset + 16, bytes.size()); ++i) {
      text += ' ';
      text += Hex(bytes[i] >> 4);
      text += Hex(bytes[i]);
    }
    text += "\n";
  }
  text += ui.Stored() ? "stored as the user's DEVMODE (SetPrinterW level 9)\n" : "not stored\n";
  return text;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

int Run(const std::vector<std::string>& words) {
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) return Usage(std::cout, kOk);
  Options options;
  if (!ParseOptions(words, options)) return Usage(std::cerr, kBadInput);
  xjsim::ui::Script user;
  if (!options.script.empty() && !ReadScript(options.script, user)) return kBadInput;
  if (!xjsim::SystemExists()) {
    Complain("no simulated system in " + xjsim::SystemDir() + " (run: xjsystem create)");
    return kFailed;
  }
  xjui::UniversalDriverUi ui(options.device ? xjui::SheetKind::Device : xjui::SheetKind::Document);
  if (!ui.Open(xjsim::ToUtf16(options.printer))) {
    Complain(ui.Error());
    return kFailed;
  }
  // The outputs' folder, once there is a sheet to write about.
  const std::filesystem::path out(options.out);
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    Complain(options.out + ": " + error.message());
    return kFailed;
  }
  SheetWriter writer(out);
  xjsim::ui::Start(Steps(user, options.allPages, !options.script.empty(), writer));
  const bool ran = ui.Run();
  std::string sheet = writer.sheetText_;
  sheet += std::string("result=") + (ui.Result() == CPSUI_OK ? "OK" : "Cancel") + "\n";
  std::vector<std::string> events = xjsim::ui::Events();
  events.insert(events.end(), ui.Log().begin(), ui.Log().end());
  if (!WriteText(out / "sheet.txt", sheet) || !WriteText(out / "events.txt", Lines(events)) ||
      !WriteText(out / "devmode.txt", DevModeText(ui))) {
    Complain(options.out + ": the outputs could not be written");
    return kFailed;
  }
  if (!ran) {
    Complain(ui.Error());
    return kFailed;
  }
  const bool scriptRan = xjhost::ReportScript("xjprefs", "the sheet");
  std::cout << "xjprefs: \"" << options.printer << "\" "
            << (options.device ? "printer properties" : "printing preferences") << ": "
            << writer.pages_ << (writer.pages_ == 1 ? " page (" : " pages (") << writer.created_
            << " shown, " << writer.changed_ << " changed), closed with "
            << (ui.Result() == CPSUI_OK ? "OK" : "Cancel")
            << (ui.Stored() ? ", DEVMODE stored" : "") << "\n";
  return scriptRan ? kOk : kFailed;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    Complain(xjhost::UnexpectedFailureText(error));
    return kFailed;
  }
}
