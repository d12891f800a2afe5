// The scripted user: a queue of steps that message loops take when nothing else is pending. A
// step acts on its dialog (the one it names, else the active window) and waits while that dialog
// is not on screen; a step that cannot act on its control is a script error, which drops the
// steps left and cancels the innermost modal dialog so that the process unwinds.
#include <deque>
#include <mutex>

#include "controls/controls_internal.h"
#include "internal/unicode.h"
#include "platform/sim_ui.h"
#include "platform/time_identity.h"
#include "sheets/sheets_internal.h"
#include "ui_sim/ui_sim_internal.h"
#include "windows/windows_internal.h"

namespace xj::ui {
namespace {

using xjsim::ui::Step;

// A queued step: `order` is its place in the queue, which identifies it; `number` its place among
// the script's own steps, from 1, as messages name it. A Call step runs the caller's code between
// the user's steps and has no number (0).
struct NumberedStep {
  size_t order = 0;
  size_t number = 0;
  Step step;
};

// One instance is shared by every caller and guarded by `mutex`. waitEnd is 0 when no wait runs,
// else the tick count at which the last Wait ends. Errors pile up until Reset. Reset restarts
// nextNumber but not nextOrder, so orders stay unique across resets.
struct ScriptState {
  std::mutex mutex;
  std::deque<NumberedStep> steps;
  size_t nextOrder = 1;
  size_t nextNumber = 1;
  ULONGLONG waitEnd = 0;
  std::vector<std::string> errors;
};

ScriptState& TheScript() {
  // Allocated once and never deleted, so the state stays usable even while statics are being
  // destroyed at exit.
  static ScriptState* state = new ScriptState;
  return *state;
}

// Returns a copy, so the caller can inspect the step without the lock; the queue may change before
// PopStep is called.
std::optional<NumberedStep> FrontStep() {
  ScriptState& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  if (script.steps.empty()) return std::nullopt;
  return script.steps.front();
}

// Pops the front step only if it is still the one with that order. False means another loop,
// nested inside the caller's, has already taken it.
bool PopStep(size_t order) {
  ScriptState& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  if (script.steps.empty() || script.steps.front().order != order) return false;
  script.steps.pop_front();
  return true;
}

// The visible dialog of this thread made from that template, the most recent one first.
HWND FindDialog(int templateId) {
  HWND found = nullptr;
  // Walks every window depth-first, top-level window by top-level window. A later match overwrites
  // an earlier one, so the last match in walk order wins; the result is null when none matches.
  const std::function<void(HWND)> visit = [&](HWND handle) {
    const WindowPtr window = Find(handle);
    if (!window) return;
    if (window->dialog && window->dialog->templateId == templateId && IsWindowVisible(handle))
      found = handle;
    for (HWND child : std::vector<HWND>(window->children)) visit(child);
  };
  for (HWND top : TopLevelWindowsOf(std::this_thread::get_id())) visit(top);
  return found;
}

// The dialog a step acts on; null when it is not on screen or takes no input.
HWND TargetOf(const Step& step) {
  // A step with no dialog id acts on ActiveWindow: the innermost modal dialog or the active
  // window, or its current page when that is a sheet.
  const HWND dialog = step.dialog != 0 ? FindDialog(step.dialog) : xjsim::ui::ActiveWindow();
  if (dialog == nullptr || !IsWindowVisible(dialog) || !IsWindowEnabled(dialog)) return nullptr;
  return dialog;
}

bool Ready(const Step& step) {
  // Steps that answer a call never run from here. They stay at the front, blocking every later
  // step, until that call takes them through TakeAnsweringStep or TakeScriptedShellResult.
  if (xjsim::ui::AnswersACall(step.kind)) return false;  // taken only by the call it answers
  switch (step.kind) {
    case Step::Kind::Wait:
    case Step::Kind::Call:
    case Step::Kind::Activate:
      return true;
    // An In step is ready only once that dialog is the active window. Running it does nothing, so
    // it only holds the queue until then.
    case Step::Kind::In: {
      const HWND active = xjsim::ui::ActiveWindow();
      return active != nullptr && xjsim::ui::TemplateIdOf(active) == step.dialog;
    }
    case Step::Kind::Page:
    // Page and Button steps act on the current sheet frame rather than on a dialog found by
    // TargetOf.
    case Step::Kind::Button: {
      const HWND sheet = CurrentSheetFrame();
      return sheet != nullptr && IsWindowVisible(sheet) && IsWindowEnabled(sheet);
    }
    default:
      return TargetOf(step) != nullptr;
  }
}

// The control a step acts on, or why it cannot act on it.
HWND ControlOfStep(const Step& step, HWND dialog, std::string& error) {
  // `error` must be empty on entry. The control is returned only when it exists, is visible and is
  // enabled. For example, a hidden control 6110 sets "6110 is hidden" and returns null.
  const HWND control = GetDlgItem(dialog, step.id);
  const std::string id = std::to_string(step.id);
  if (control == nullptr) {
    error = "dialog " + std::to_string(xjsim::ui::TemplateIdOf(dialog)) + " has no control " + id;
  } else if (!IsWindowVisible(control)) {
    error = id + " is hidden";
  } else if (!IsWindowEnabled(control)) {
    error = id + " is disabled";
  }
  return error.empty() ? control : nullptr;
}

std::string Mismatch(const std::string& what, const std::string& expected,
                     const std::string& found) {
  return what + " is " + found + ", expected " + expected;
}

std::string YesNo(bool value) { return value ? "true" : "false"; }

// Only the fields the expectation sets are compared, in this order, and the first mismatch is
// reported. `checked` compares against BST_CHECKED alone, so an indeterminate box counts as false.
// Expecting text "160" when the control holds "16" gives `6110 text is "16", expected "160"`.
std::string CheckExpectation(const xjsim::ui::Expectation& expect, HWND dialog) {
  const HWND control = GetDlgItem(dialog, expect.id);
  const std::string id = std::to_string(expect.id);
  if (control == nullptr)
    return "dialog " + std::to_string(xjsim::ui::TemplateIdOf(dialog)) + " has no control " + id;
  const xjsim::ui::WindowState state = xjsim::ui::StateOf(control);
  if (expect.visible && *expect.visible != state.ownVisible)
    return Mismatch(id + " visible", YesNo(*expect.visible), YesNo(state.ownVisible));
  if (expect.enabled && *expect.enabled != state.enabled)
    return Mismatch(id + " enabled", YesNo(*expect.enabled), YesNo(state.enabled));
  if (expect.checked && *expect.checked != (state.check == BST_CHECKED))
    return Mismatch(id + " checked", YesNo(*expect.checked), YesNo(state.check == BST_CHECKED));
  if (expect.text && *expect.text != state.text)
    return Mismatch(id + " text", Quoted(*expect.text), Quoted(state.text));
  if (expect.sel && *expect.sel != state.curSel)
    return Mismatch(id + " selection", std::to_string(*expect.sel), std::to_string(state.curSel));
  return "";
}

// Shift-Tab maps to VK_TAB as well; Act passes the shift flag separately. A key not listed gives
// 0.
WPARAM VirtualKey(xjsim::ui::StepKey key) {
  switch (key) {
    case xjsim::ui::StepKey::Tab:
    case xjsim::ui::StepKey::ShiftTab:
      return VK_TAB;
    case xjsim::ui::StepKey::Enter:
      return VK_RETURN;
    case xjsim::ui::StepKey::Esc:
      return VK_ESCAPE;
    case xjsim::ui::StepKey::F1:
      return VK_F1;
  }
  return 0;
}

// A pick by index passes step.index through unchecked. A pick by text searches the whole list (a
// start of -1) and fails with a message when the search returns a negative index.
std::string PickIndex(const Step& step, HWND control, int& index) {
  index = step.index;
  if (!step.byText) return "";
  const WindowPtr window = Find(control);
  const bool combo = window && EqualsNoCase(window->cls->name, WC_COMBOBOXW);
  index = static_cast<int>(SendMessageW(control, combo ? CB_FINDSTRING : LB_FINDSTRING,
                                        static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(step.text.c_str())));
  return index < 0 ? std::to_string(step.id) + " has no entry " + Quoted(step.text) : "";
}

// The gestures on one control.
std::string ActOnControl(const Step& step, HWND control) {
  int index = -1;
  switch (step.kind) {
    case Step::Kind::Click:
      return ClickControl(control);
    case Step::Kind::Check:
      // Clicks only when the current check differs from the wanted one. Because an indeterminate
      // box reads as unchecked, Check(id, false) leaves it as it is, while Check(id, true) clicks
      // once.
      if ((SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) == step.state) return "";
      return ClickControl(control);
    case Step::Kind::Type:
      return TypeIntoEdit(control, step.text, step.paste);
    case Step::Kind::Pick: {
      const std::string failed = PickIndex(step, control, index);
      return failed.empty() ? PickEntry(control, index) : failed;
    }
    case Step::Kind::Select:
      return SelectEntries(control, step.indexes);
    case Step::Kind::DoubleClick:
      return DoubleClickEntry(control, step.index);
    case Step::Kind::Focus:
      // Focus and Notify steps always succeed once the control is found.
      FocusDialogControl(control);
      return "";
    case Step::Kind::Notify:
      xj::ui::Notify(control, step.code);
      return "";
    default:
      return "";
  }
}

int SheetButtonId(xjsim::ui::SheetButton button) {
  switch (button) {
    case xjsim::ui::SheetButton::Ok:
      return IDOK;
    case xjsim::ui::SheetButton::Cancel:
      return IDCANCEL;
    case xjsim::ui::SheetButton::Apply:
      return ID_APPLY_NOW;
    case xjsim::ui::SheetButton::Help:
      return IDHELP;
  }
  return 0;
}

// A click on a tab or a button of the current sheet.
std::string ActOnSheet(const Step& step) {
  const HWND sheet = CurrentSheetFrame();
  if (sheet == nullptr) return "no sheet on screen";
  if (step.kind == Step::Kind::Page) {
    // Page(number) stores number - 1, so Page(1) is the first tab. An index is not range-checked
    // here; a title that matches no page fails.
    const int index = step.byText ? FindSheetPage(sheet, step.text) : step.index;
    if (step.byText && index < 0) return "the sheet has no page " + Quoted(step.text);
    return ClickSheetTab(sheet, index);
  }
  const HWND button = GetDlgItem(sheet, SheetButtonId(step.button));
  // The caption is read before the null check; it is used only in the "disabled" message.
  const std::string name = button != nullptr ? Utf16ToUtf8(xjsim::ui::StateOf(button).text) : "";
  if (button == nullptr) return "the sheet has no such button";
  if (!IsWindowEnabled(button)) return name + " is disabled";
  return ClickControl(button);
}

// A mouse step: the cursor to `at` in the client area of its control (of the dialog for id 0),
// then the move or the wheel there.
std::string ActWithMouse(const Step& step, HWND dialog) {
  HWND area = dialog;
  std::string error;
  // An id of 0 uses the dialog's own client area. `at` is in client coordinates and is converted
  // to screen coordinates, and the move or wheel goes to the dialog's root window.
  if (step.id != 0) area = ControlOfStep(step, dialog, error);
  if (area == nullptr) return error;
  POINT screen = step.at;
  ClientToScreen(area, &screen);
  const HWND root = GetAncestor(dialog, GA_ROOT);
  if (step.kind == Step::Kind::Wheel) {
    TurnMouseWheel(root, screen, step.delta);
  } else {
    MoveMouse(root, screen);
  }
  return "";
}

// Runs one step; "" or why it failed.
std::string Act(const Step& step) {
  // These kinds do nothing when run: In has already done its work by becoming ready, and the
  // answer kinds are consumed by the calls they answer.
  switch (step.kind) {
    case Step::Kind::In:
    case Step::Kind::Answer:
    case Step::Kind::Color:
    case Step::Kind::File:
    case Step::Kind::Folder:
    case Step::Kind::Shell:
    case Step::Kind::Port:
      return "";
    case Step::Kind::Wait: {
      ScriptState& script = TheScript();
      std::lock_guard<std::mutex> lock(script.mutex);
      // The step returns at once; it only records the deadline that ScriptWaitEnd reports.
      script.waitEnd = GetTickCount64() + step.ms;
      return "";
    }
    case Step::Kind::Call:
      if (step.call) step.call();
      return "";
    case Step::Kind::Activate:
      ActivateApplication(step.state);
      return "";
    case Step::Kind::Page:
    case Step::Kind::Button:
      return ActOnSheet(step);
    default:
      break;
  }
  const HWND dialog = TargetOf(step);
  if (dialog == nullptr) return "no dialog on screen to act on";
  if (step.kind == Step::Kind::Key) {
    DialogKey(dialog, VirtualKey(step.key), step.key == xjsim::ui::StepKey::ShiftTab);
    return "";
  }
  if (step.kind == Step::Kind::Expect) return CheckExpectation(step.expect, dialog);
  if (step.kind == Step::Kind::Wheel || step.kind == Step::Kind::Mouse)
    return ActWithMouse(step, dialog);
  std::string error;
  const HWND control = ControlOfStep(step, dialog, error);
  if (control == nullptr) return error;
  const std::string failed = ActOnControl(step, control);
  // A failure from the control gesture is prefixed with the step's control id.
  return failed.empty() ? "" : std::to_string(step.id) + " " + failed;
}

// A failed step: the error, no more steps, and the innermost modal dialog cancelled.
void Fail(size_t number, const std::string& why) {
  AddScriptError("step " + std::to_string(number) + ": " + why);
  {
    ScriptState& script = TheScript();
    std::lock_guard<std::mutex> lock(script.mutex);
    script.steps.clear();
    script.waitEnd = 0;
  }
  // The script's lock is released before the cancel, so code run by the cancel can call the script
  // functions, which take that lock.
  const std::vector<HWND>& modal = CurrentQueue().modal;
  if (!modal.empty()) CancelModalDialog(modal.back());
}

// Why a step was left when nothing else could happen.
std::string WhyNotTaken(Step::Kind kind) {
  if (kind == Step::Kind::Answer) return "no message box came to answer";
  if (kind == Step::Kind::Color) return "no colour chooser came to answer";
  if (kind == Step::Kind::File) return "no file dialog came to answer";
  if (kind == Step::Kind::Folder) return "no folder picker came to answer";
  if (kind == Step::Kind::Shell) return "no shell call came to answer";
  if (kind == Step::Kind::Port) return "no port monitor's dialog came to answer";
  return "no dialog on screen to act on";
}

void Queue(const xjsim::ui::Script& script) {
  ScriptState& state = TheScript();
  std::lock_guard<std::mutex> lock(state.mutex);
  for (const Step& step : script.steps) {
    // Call steps take number 0 and do not use up a user number. In Click(1).Call(f).Click(2), the
    // two clicks are steps 1 and 2.
    const size_t number = step.kind == Step::Kind::Call ? 0 : state.nextNumber++;
    state.steps.push_back({state.nextOrder++, number, step});
  }
}

// Messages that are pending now, as a loop would dispatch them. False when WM_QUIT came (it is
// left for the caller's loop).
bool DispatchPending() {
  MSG message;
  while (TakeQueuedMessage(message, nullptr, 0, 0, true)) {
    if (message.message == WM_QUIT) {
      // WM_QUIT is posted again with the same exit code, so the caller's loop still receives it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    DispatchMessageW(&message);
  }
  return true;
}

}  // namespace

// Steps run strictly in queue order; a front step that is not ready blocks all the others. The
// result is None when the queue is empty, and Ran even when a nested loop took the step first.
StepResult RunNextStepIfReady() {
  const std::optional<NumberedStep> front = FrontStep();
  if (!front) return StepResult::None;
  if (!Ready(front->step)) return StepResult::NotReady;
  if (!PopStep(front->order)) return StepResult::Ran;  // taken meanwhile by a nested loop
  const std::string failed = Act(front->step);
  if (!failed.empty()) Fail(front->number, failed);
  return StepResult::Ran;
}

ULONGLONG ScriptWaitEnd() {
  ScriptState& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  // An expired deadline is cleared, so a nonzero result always means a wait is still running.
  if (script.waitEnd != 0 && script.waitEnd <= GetTickCount64()) script.waitEnd = 0;
  return script.waitEnd;
}

// The number of the user's next step; the caller holds the script's lock.
size_t NextNumberLocked(const ScriptState& script) {
  for (const NumberedStep& queued : script.steps) {
    if (queued.number != 0) return queued.number;
  }
  return script.nextNumber;
}

namespace {

// The next step when it is the answer of a call (an Answer, Color or File step), taken off the
// queue.
// When other steps wait, the call has no answer: nullopt and an event naming `call`.
std::optional<Step> TakeAnsweringStep(Step::Kind kind, const std::string& call) {
  // Only the front step can answer. An empty queue gives nullopt without recording an event.
  ScriptState& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  if (script.steps.empty()) return std::nullopt;
  if (script.steps.front().step.kind == kind) {
    Step step = std::move(script.steps.front().step);
    script.steps.pop_front();
    return step;
  }
  RecordEvent(call + " has no scripted answer: step " + std::to_string(NextNumberLocked(script)) +
              " is next");
  return std::nullopt;
}

}  // namespace

int TakeScriptedAnswer(std::u16string_view caption, std::u16string_view text) {
  const std::optional<Step> step = TakeAnsweringStep(
      Step::Kind::Answer, "MessageBoxW caption=" + Quoted(caption) + " text=" + Quoted(text));
  // Gives 0 when no Answer step was at the front.
  return step ? step->answer : 0;
}

bool TakeScriptedColor(const std::string& call, std::optional<COLORREF>& color) {
  const std::optional<Step> step = TakeAnsweringStep(Step::Kind::Color, call);
  if (!step) return false;
  // The answering step may carry no colour; true only means a Color step was taken.
  color = step->color;
  return true;
}

bool TakeScriptedPath(Step::Kind kind, const std::string& call,
                      std::optional<std::u16string>& path) {
  std::optional<Step> step = TakeAnsweringStep(kind, call);
  if (!step) return false;
  path = std::move(step->file);
  return true;
}

int TakeScriptedShellResult() {
  ScriptState& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  // When no Shell step is at the front, the result is kShellSuccess and, unlike TakeAnsweringStep,
  // no event is recorded.
  if (script.steps.empty() || script.steps.front().step.kind != Step::Kind::Shell)
    return xjsim::ui::kShellSuccess;
  const int result = script.steps.front().step.shellResult;
  script.steps.pop_front();
  return result;
}

size_t NextStepNumber() {
  ScriptState& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  return NextNumberLocked(script);
}

void AddScriptError(std::string message) {
  // The event is recorded before the lock is taken, so the lock is held only while the message is
  // stored.
  RecordEvent("script error: " + message);
  ScriptState& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  script.errors.push_back(std::move(message));
}

}  // namespace xj::ui

using xjsim::ui::Script;
using xjsim::ui::Step;

bool xjsim::ui::AnswersACall(Step::Kind kind) {
  switch (kind) {
    case Step::Kind::Answer:
    case Step::Kind::Color:
    case Step::Kind::File:
    case Step::Kind::Folder:
    case Step::Kind::Shell:
    case Step::Kind::Port:
      return true;
    default:
      return false;
  }
}

namespace {

Script& Add(Script& script, Step step) {
  script.steps.push_back(std::move(step));
  return script;
}

// An id of 0 means the step targets no control; mouse steps read it as the dialog's own area.
Step Make(Step::Kind kind, int id = 0) {
  Step step;
  step.kind = kind;
  step.id = id;
  return step;
}

}  // namespace

Script& Script::In(int templateId) {
  Step step = Make(Step::Kind::In);
  step.dialog = templateId;
  return Add(*this, std::move(step));
}

Script& Script::Click(int id) { return Add(*this, Make(Step::Kind::Click, id)); }

Script& Script::Check(int id, bool state) {
  Step step = Make(Step::Kind::Check, id);
  step.state = state;
  return Add(*this, std::move(step));
}

Script& Script::Type(int id, std::u16string text, bool paste) {
  Step step = Make(Step::Kind::Type, id);
  step.text = std::move(text);
  step.paste = paste;
  return Add(*this, std::move(step));
}

Script& Script::Pick(int id, int index) {
  Step step = Make(Step::Kind::Pick, id);
  step.index = index;
  return Add(*this, std::move(step));
}

Script& Script::PickText(int id, std::u16string text) {
  Step step = Make(Step::Kind::Pick, id);
  step.text = std::move(text);
  step.byText = true;
  return Add(*this, std::move(step));
}

Script& Script::Select(int id, std::vector<int> indexes) {
  Step step = Make(Step::Kind::Select, id);
  step.indexes = std::move(indexes);
  return Add(*this, std::move(step));
}

Script& Script::DoubleClick(int id, int index) {
  Step step = Make(Step::Kind::DoubleClick, id);
  step.index = index;
  return Add(*this, std::move(step));
}

Script& Script::Focus(int id) { return Add(*this, Make(Step::Kind::Focus, id)); }

Script& Script::Key(xjsim::ui::StepKey key) {
  Step step = Make(Step::Kind::Key);
  step.key = key;
  return Add(*this, std::move(step));
}

Script& Script::Answer(int answer) {
  Step step = Make(Step::Kind::Answer);
  step.answer = answer;
  return Add(*this, std::move(step));
}

Script& Script::Color(std::optional<COLORREF> color) {
  Step step = Make(Step::Kind::Color);
  step.color = color;
  return Add(*this, std::move(step));
}

Script& Script::File(std::optional<std::u16string> path) {
  Step step = Make(Step::Kind::File);
  step.file = std::move(path);
  return Add(*this, std::move(step));
}

Script& Script::Folder(std::optional<std::u16string> path) {
  Step step = Make(Step::Kind::Folder);
  step.file = std::move(path);
  return Add(*this, std::move(step));
}

Script& Script::Port(std::optional<std::u16string> name) {
  Step step = Make(Step::Kind::Port);
  step.file = std::move(name);
  return Add(*this, std::move(step));
}

Script& Script::Shell(int result) {
  Step step = Make(Step::Kind::Shell);
  step.shellResult = result;
  return Add(*this, std::move(step));
}

Script& Script::Wait(DWORD ms) {
  Step step = Make(Step::Kind::Wait);
  step.ms = ms;
  return Add(*this, std::move(step));
}

Script& Script::Notify(int id, WORD code) {
  Step step = Make(Step::Kind::Notify, id);
  step.code = code;
  return Add(*this, std::move(step));
}

Script& Script::Expect(xjsim::ui::Expectation expectation) {
  Step step = Make(Step::Kind::Expect, expectation.id);
  step.expect = std::move(expectation);
  return Add(*this, std::move(step));
}

Script& Script::Call(std::function<void()> call) {
  Step step = Make(Step::Kind::Call);
  step.call = std::move(call);
  return Add(*this, std::move(step));
}

Script& Script::Page(std::u16string title) {
  Step step = Make(Step::Kind::Page);
  step.text = std::move(title);
  step.byText = true;
  return Add(*this, std::move(step));
}

Script& Script::Page(int number) {
  Step step = Make(Step::Kind::Page);
  step.index = number - 1;
  return Add(*this, std::move(step));
}

Script& Script::Button(xjsim::ui::SheetButton button) {
  Step step = Make(Step::Kind::Button);
  step.button = button;
  return Add(*this, std::move(step));
}

Script& Script::Wheel(int id, int delta, POINT at) {
  Step step = Make(Step::Kind::Wheel, id);
  step.delta = delta;
  step.at = at;
  return Add(*this, std::move(step));
}

Script& Script::Mouse(int id, POINT at) {
  Step step = Make(Step::Kind::Mouse, id);
  step.at = at;
  return Add(*this, std::move(step));
}

Script& Script::Activate(bool active) {
  Step step = Make(Step::Kind::Activate);
  step.state = active;
  return Add(*this, std::move(step));
}

Script& Script::Revert() { return Click(xjsim::ui::kRestoreDefaultsId); }

Script& Script::Within(int templateId) {
  // Sets the dialog only of the last step added, e.g. Click(1).Within(5116). On an empty script it
  // does nothing.
  if (!steps.empty()) steps.back().dialog = templateId;
  return *this;
}

// Only queues the steps; they run later as message loops take them.
void xjsim::ui::Start(const Script& script) { xj::ui::Queue(script); }

// Loops until WM_QUIT arrives, until no steps or wait remain, or until nothing more can happen. In
// that last case the front step fails with the reason it was never taken, using the next user
// step's number.
void xjsim::ui::Run(const Script& script) {
  xj::ui::Queue(script);
  for (;;) {
    // The user acts on a settled screen: what is pending runs first.
    if (!xj::ui::DispatchPending()) return;
    if (PendingSteps() == 0 && xj::ui::ScriptWaitEnd() == 0) return;
    if (xj::ui::WaitWhileIdle()) continue;
    if (const auto front = xj::ui::FrontStep()) {
      xj::ui::Fail(xj::ui::NextStepNumber(), xj::ui::WhyNotTaken(front->step.kind));
    }
    return;
  }
}

std::vector<std::string> xjsim::ui::ScriptErrors() {
  xj::ui::ScriptState& script = xj::ui::TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  return script.errors;
}

size_t xjsim::ui::PendingSteps() {
  xj::ui::ScriptState& script = xj::ui::TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  return script.steps.size();
}

std::vector<size_t> xjsim::ui::UnrunStepNumbers() {
  xj::ui::ScriptState& script = xj::ui::TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  std::vector<size_t> numbers;
  for (const xj::ui::NumberedStep& queued : script.steps) {
    if (queued.number != 0) numbers.push_back(queued.number);
  }
  return numbers;
}

// Destroys this thread's top-level windows and clears its focus, activation, modal stack, posted
// messages, quit flag and timers. It then empties the script and errors and restarts step
// numbering at 1, sets the CreateProcess result to success and clears the events.
void xjsim::ui::Reset() {
  for (HWND window : xj::ui::TopLevelWindowsOf(std::this_thread::get_id())) {
    if (IsWindow(window)) DestroyWindow(window);
  }
  xj::ui::ThreadQueue& queue = xj::ui::CurrentQueue();
  queue.focus = queue.active = nullptr;
  queue.modal.clear();
  {
    std::lock_guard<std::mutex> lock(xj::ui::Lock());
    queue.posted.clear();
    queue.quit = false;
    queue.timers.clear();
  }
  {
    xj::ui::ScriptState& script = xj::ui::TheScript();
    std::lock_guard<std::mutex> lock(script.mutex);
    script.steps.clear();
    script.errors.clear();
    script.waitEnd = 0;
    script.nextNumber = 1;
  }
  SetCreateProcessResult(ERROR_SUCCESS);
  ClearEvents();
}

HWND xjsim::ui::ActiveWindow() {
  xj::ui::ThreadQueue& queue = xj::ui::CurrentQueue();
  // The innermost modal dialog comes first; otherwise the active window, if it still exists;
  // otherwise null.
  const HWND top = !queue.modal.empty()     ? queue.modal.back()
                   : IsWindow(queue.active) ? queue.active
                                            : nullptr;
  // A sheet's user acts on its current page.
  if (const HWND page = xj::ui::CurrentPageOfSheet(top)) return page;
  return top;
}
