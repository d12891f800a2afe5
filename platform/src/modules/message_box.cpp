// Message boxes without a screen: each box is answered from the script (in-process answers, else
// XJ_MESSAGEBOX_ANSWERS), else with its default button, and recorded in the process and in the
// system's "messageboxes.log".
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "internal/system_root.h"
#include "internal/unicode.h"
#include "platform/modules.h"
#include "platform/sim_modules.h"
#include "ui_sim/ui_sim_internal.h"
#include "windows/windows_internal.h"

namespace {

struct AnswerName {
  int answer;
  const char* name;
};
constexpr AnswerName kAnswerNames[] = {
    {IDOK, "IDOK"},       {IDCANCEL, "IDCANCEL"},     {IDABORT, "IDABORT"},
    {IDRETRY, "IDRETRY"}, {IDIGNORE, "IDIGNORE"},     {IDYES, "IDYES"},
    {IDNO, "IDNO"},       {IDTRYAGAIN, "IDTRYAGAIN"}, {IDCONTINUE, "IDCONTINUE"},
};

// The buttons of each box type, left to right.
struct Buttons {
  int ids[3];
  int count;
};
constexpr Buttons kButtons[] = {
    {{IDOK}, 1},                              // MB_OK
    {{IDOK, IDCANCEL}, 2},                    // MB_OKCANCEL
    {{IDABORT, IDRETRY, IDIGNORE}, 3},        // MB_ABORTRETRYIGNORE
    {{IDYES, IDNO, IDCANCEL}, 3},             // MB_YESNOCANCEL
    {{IDYES, IDNO}, 2},                       // MB_YESNO
    {{IDRETRY, IDCANCEL}, 2},                 // MB_RETRYCANCEL
    {{IDCANCEL, IDTRYAGAIN, IDCONTINUE}, 3},  // MB_CANCELTRYCONTINUE
};

std::mutex boxMutex;
bool scriptLoaded = false;
std::deque<int> scriptedAnswers;
std::vector<xjsim::MessageBoxRecord> recordedBoxes;

const char* AnswerText(int answer) {
  for (const AnswerName& entry : kAnswerNames) {
    if (entry.answer == answer) return entry.name;
  }
  return "ID?";
}

// "IDNO,IDYES" (names, or numbers) into answers; unknown names are skipped.
std::deque<int> ParseAnswers(const char* text) {
  std::deque<int> answers;
  std::string list = text != nullptr ? text : "";
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string item = list.substr(start, end - start);
    item.erase(0, item.find_first_not_of(" \t"));
    item.erase(item.find_last_not_of(" \t") + 1);
    for (const AnswerName& entry : kAnswerNames) {
      if (item == entry.name || item == std::to_string(entry.answer))
        answers.push_back(entry.answer);
    }
    start = end + 1;
  }
  return answers;
}

// The default button (MB_DEFBUTTONn when the box has that many buttons, else the first).
int DefaultAnswer(UINT type) {
  const UINT kind = type & MB_TYPEMASK;
  const Buttons& buttons = kind < std::size(kButtons) ? kButtons[kind] : kButtons[0];
  const int chosen = static_cast<int>((type & MB_DEFMASK) >> 8);
  return buttons.ids[chosen < buttons.count ? chosen : 0];
}

// One line in the system's record; a single write, so lines of several processes stay whole.
void AppendToLog(const xjsim::MessageBoxRecord& box) {
  static const char kHex[] = "0123456789abcdef";
  std::string line = std::string("answer=") + AnswerText(box.answer) + " type=0x";
  for (int shift = 28; shift >= 0; shift -= 4) line += kHex[(box.type >> shift) & 0xF];
  line += " caption=" + xj::Quoted(box.caption) + " text=" + xj::Quoted(box.text) + "\n";
  const int fd =
      open(xjsim::MessageBoxLogPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return;
  const ssize_t written = write(fd, line.data(), line.size());
  (void)written;  // a lost record line does not change the answer
  close(fd);
}

}  // namespace

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  xjsim::MessageBoxRecord box;
  box.hasOwner = hWnd != nullptr;
  box.text = xj::WideView(lpText);
  // Without a caption the platform shows "Error".
  box.caption = lpCaption != nullptr ? std::u16string(lpCaption) : std::u16string(u"Error");
  box.type = uType;
  const int scripted = xj::ui::TakeScriptedAnswer(box.caption, box.text);
  {
    std::lock_guard<std::mutex> lock(boxMutex);
    if (!scriptLoaded) {
      scriptedAnswers = ParseAnswers(std::getenv("XJ_MESSAGEBOX_ANSWERS"));
      scriptLoaded = true;
    }
    box.answer = DefaultAnswer(uType);
    box.answered = scripted != 0 || !scriptedAnswers.empty();
    if (scripted != 0) {
      box.answer = scripted;
    } else if (!scriptedAnswers.empty()) {
      box.answer = scriptedAnswers.front();
      scriptedAnswers.pop_front();
    }
    recordedBoxes.push_back(box);
  }
  AppendToLog(box);
  char type[16];
  std::snprintf(type, sizeof type, "0x%X", uType);
  xj::ui::RecordEvent(std::string("MessageBoxW type=") + type +
                      " caption=" + xj::Quoted(box.caption) + " text=" + xj::Quoted(box.text) +
                      " answer=" + AnswerText(box.answer));
  return box.answer;
}

int xj::ui::AnswerCode(std::string_view name) {
  for (const AnswerName& entry : kAnswerNames) {
    if (name == entry.name) return entry.answer;
  }
  return 0;
}

void xjsim::ScriptMessageBoxAnswers(const std::vector<int>& answers) {
  std::lock_guard<std::mutex> lock(boxMutex);
  scriptedAnswers.assign(answers.begin(), answers.end());
  scriptLoaded = true;
}

std::vector<xjsim::MessageBoxRecord> xjsim::RecordedMessageBoxes() {
  std::lock_guard<std::mutex> lock(boxMutex);
  return recordedBoxes;
}

void xjsim::ClearRecordedMessageBoxes() {
  std::lock_guard<std::mutex> lock(boxMutex);
  recordedBoxes.clear();
}

std::string xjsim::MessageBoxLogPath() { return xj::SystemRoot() + "/messageboxes.log"; }
