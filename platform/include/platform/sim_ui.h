// Controls of the windows and dialogs for the hosts and the tests: the simulated screen, a
// scripted user whose steps the message loops take when nothing else is pending, queries of a
// window's state, the event log (with the drawing log), a message spy, the text dump of a window
// tree and its picture (snapshot, PNG). Deliverables never include this header.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base.h"
#include "platform/dialogs.h"
#include "platform/printer_ui.h"

namespace xjsim::ui {

// ---------------------------------------------------------------------------
// Screen: its resolution in dots per inch (XJ_SCREEN_DPI, else 96). Values below 48 or above 480
// are refused.
bool SetScreenDpi(int dpi);
int ScreenDpi();

// ---------------------------------------------------------------------------
// The scripted user

enum class StepKey { Tab, ShiftTab, Enter, Esc, F1 };
// The buttons of a property sheet.
enum class SheetButton { Ok, Cancel, Apply, Help };
// The "Restore defaults" button of the options page of the common property sheet service.
inline constexpr int kRestoreDefaultsId = 1999;

// What an Expect step checks of a control; unset fields are not checked.
struct Expectation {
  int id = 0;
  std::optional<bool> visible = std::nullopt;  // the control's own WS_VISIBLE
  std::optional<bool> enabled = std::nullopt;
  std::optional<bool> checked = std::nullopt;
  std::optional<std::u16string> text = std::nullopt;
  std::optional<int> sel = std::nullopt;  // the current selection of a combo or list box
};

struct Step {
  enum class Kind {
    In,           // waits until the active window is the dialog `dialog`
    Click,        // a mouse click on control `id`
    Check,        // a click only when the check state differs from `state`
    Type,         // `text` typed (or pasted) into edit `id`
    Pick,         // entry `index`, or the first entry starting with `text`, of a combo or list box
    Select,       // `indexes` of an extended-selection list, one control-click each
    DoubleClick,  // entry `index` of a list box
    Focus,        // the focus to control `id`
    Key,          // Tab, Shift+Tab, Enter, Esc, F1
    Answer,       // the answer of the next message box
    Color,        // the answer of the next colour chooser: `color`, or none for Cancel
    File,         // the answer of the next file dialog: `file`, or none for Cancel
    Folder,       // the answer of the next folder picker: `file`, or none for Cancel
    Shell,        // the result of the next ShellExecuteExW: `shellResult`
    Port,         // the answer of the next port monitor's dialog (AddPortW): the port name in
                  // `file`, or none for Cancel
    Wait,         // lets the pinned clock run `ms` milliseconds (timers fire in order)
    Notify,       // sends WM_COMMAND `code` from control `id`, which no gesture produces
    Expect,       // checks a control's state
    Call,         // runs test or host code on the thread that takes the step; no step number
    Page,         // a click on the sheet's tab: page `index` (0-based), or the first whose title
                  // starts with `text`
    Button,       // a click on the sheet's button `button`
    Wheel,        // the cursor to `at` in control `id` (0: the dialog itself), the wheel turned
                  // by `delta`
    Mouse,        // the cursor moved to `at` in control `id` (0: the dialog itself)
    Activate,     // the application activated (`state` true) or deactivated
  };
  Kind kind = Kind::Click;
  int dialog = 0;  // the dialog template the step acts in; 0: the active window
  int id = 0;
  std::u16string text;
  bool byText = false;
  int index = -1;
  bool state = false;
  bool paste = false;
  std::vector<int> indexes;
  StepKey key = StepKey::Tab;
  SheetButton button = SheetButton::Ok;
  int answer = 0;
  std::optional<COLORREF> color = std::nullopt;
  std::optional<std::u16string> file = std::nullopt;  // the path of a File or Folder step, the
                                                      // name of a Port step
  int shellResult = 0;
  POINT at{5, 5};  // client coordinates
  int delta = 0;
  DWORD ms = 0;
  WORD code = 0;
  Expectation expect;
  std::function<void()> call;
};

// True for the steps that answer a call (Answer, Color, File, Folder, Shell, Port): the call takes
// its step only while that step is the next in the queue, so nothing may be queued between the step
// that leads to the call and its answer.
bool AnswersACall(Step::Kind kind);

// The shell's result when it opens a file (any value above 32 is a success).
inline constexpr int kShellSuccess = 42;

// A builder of steps: Script().Click(6075).Type(6112, u"12,5").Within(5116) ...
class Script {
 public:
  Script& In(int templateId);
  Script& Click(int id);
  Script& Check(int id, bool state);
  Script& Type(int id, std::u16string text, bool paste = false);
  Script& Pick(int id, int index);
  Script& PickText(int id, std::u16string text);
  Script& Select(int id, std::vector<int> indexes);
  Script& DoubleClick(int id, int index);
  Script& Focus(int id);
  Script& Key(StepKey key);
  Script& Answer(int answer);
  // The colour the user picks in the next colour chooser (OK); nullopt: the user cancels.
  Script& Color(std::optional<COLORREF> color);
  // The path the user chooses in the next file dialog (OK); nullopt: the user cancels.
  Script& File(std::optional<std::u16string> path);
  // The folder the user picks in the next folder picker (the shell's file-open dialog or its
  // folder browser) (OK); nullopt: the user cancels. The folder browser checks that the folder
  // exists; the file-open dialog does not.
  Script& Folder(std::optional<std::u16string> path);
  // The shell's result of the next ShellExecuteExW: above 32 it opened the file, 32 or below is
  // its SE_ERR_* failure. Without the step the shell succeeds with kShellSuccess.
  Script& Shell(int result);
  // The port name the user enters in the dialog a port monitor shows for AddPortW (OK); nullopt:
  // the user cancels.
  Script& Port(std::optional<std::u16string> name);
  Script& Wait(DWORD ms);
  Script& Notify(int id, WORD code);
  Script& Expect(Expectation expectation);
  Script& Call(std::function<void()> call);
  // The sheet's tab of the page whose title starts with `title` (not case-sensitive), or of page
  // `number` (1-based).
  Script& Page(std::u16string title);
  Script& Page(int number);
  Script& Button(SheetButton button);
  // The cursor to `at` in the client area of control `id` of the active dialog or current page
  // (id 0: of the dialog or page itself), then WM_MOUSEWHEEL with `delta` (120 a notch, negative
  // towards the user) and the cursor's screen point to the deepest visible, enabled window under
  // it (group boxes and statics without SS_NOTIFY let it through). Edits, statics, buttons and
  // closed combo boxes pass it to their parent; list boxes scroll.
  Script& Wheel(int id, int delta, POINT at = {5, 5});
  // The cursor to `at` as Wheel does, then WM_MOUSEMOVE with the point in the client coordinates
  // of the window under it.
  Script& Mouse(int id, POINT at);
  // The application activated or deactivated: WM_ACTIVATEAPP (wParam TRUE or FALSE) to every
  // top-level window of the thread; a property sheet hands it on to its current page.
  Script& Activate(bool active = true);
  // "Restore defaults" on the options page.
  Script& Revert();
  // The last step acts in that dialog template instead of the active window.
  Script& Within(int templateId);

  std::vector<Step> steps;
};

// The JSON form of a script: {"dpi": 96, "steps": [{"click": 6075}, {"type": 6112, "text": "12,5"},
// ...]} or the bare list of steps. error: "step 3: unknown key \"clik\"" and the like.
struct ParsedScript {
  Script script;
  std::optional<int> dpi;
  std::string error;
};
ParsedScript ParseScriptJson(std::string_view json);
// The script of a file of this machine (a regular file of at most 4 MiB; a pipe or a device is
// refused without waiting); error names the file: "S.json: cannot be read: it is a pipe, not a
// regular file", "S.json: step 3: unknown key \"clik\"".
ParsedScript ReadScriptFile(const std::string& hostPath);

// Queues the steps for the process; message loops take them when nothing else is pending.
void Start(const Script& script);
// Queues the steps and takes them now on the calling thread (modeless windows); a step that opens
// a modal dialog returns when its loop ends, and that loop takes the steps after it.
void Run(const Script& script);
// Script errors ("step 4: 6090 is disabled"), oldest first. A failing step also cancels the
// innermost modal dialog (IDCANCEL).
std::vector<std::string> ScriptErrors();
// The steps not taken yet, Call steps included.
size_t PendingSteps();
// The numbers of the user's steps not taken yet (a script's steps are numbered from 1; Call
// steps have none), in their order.
std::vector<size_t> UnrunStepNumbers();
// Forgets steps, errors, events and the scripted CreateProcessW result; destroys the calling
// thread's windows and empties its queue (posted messages, WM_QUIT, timers), so that a test
// starts on an empty screen.
void Reset();

// ---------------------------------------------------------------------------
// Event log and message spy

// One line per noteworthy thing, oldest first: "EndDialog 5116 value=8195", "MessageBeep 0x10",
// "SetWindowPos id=6221 x=10 y=70 w=100 h=21", "MessageBoxW type=0x30 caption=\"...\" text=\"...\"
// answer=IDYES", spied messages ("5117 WM_COMMAND 6110 EN_CHANGE") and script errors.
std::vector<std::string> Events();
void ClearEvents();
// Records every message the window receives as an event.
void Spy(HWND window, bool on);
// "5117 WM_COMMAND 6110 EN_CHANGE": the window's dialog template or control id, the message and,
// for WM_COMMAND, the control and its notification.
std::string DescribeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------
// Programs: CreateProcessW records "CreateProcessW app=\"...\" cmd=\"...\" flags=0x4000000" and
// answers from this result: ERROR_SUCCESS (the default, and again after Reset) starts the program
// (processes.h; sim_processes.h for its run time), any other error is a failure with that last
// error, which starts nothing.
void SetCreateProcessResult(DWORD error);

// ---------------------------------------------------------------------------
// COM objects: those of CoCreateInstance and the items they hand out that are not released yet,
// in the whole process (a caller that forgets a Release leaves one).
size_t LiveComObjects();

// ---------------------------------------------------------------------------
// Queries

struct ItemState {
  std::u16string text;
  ULONG_PTR data = 0;
  bool selected = false;
};

struct WindowState {
  std::u16string className;
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  std::u16string text;
  bool ownVisible = false;  // WS_VISIBLE of the window itself
  bool visible = false;     // and of every ancestor
  bool enabled = false;
  bool focus = false;
  RECT rect{};  // in the parent's client coordinates (top-level: the screen)
  UINT check = 0;
  std::vector<ItemState> items;
  int curSel = -1;
  DWORD selStart = 0;
  DWORD selEnd = 0;
  int rangeMin = 0;
  int rangeMax = 0;
  int pos = 0;
  int step = 0;
  int imageId = 0;  // the resource id of an icon or bitmap static
};
WindowState StateOf(HWND window);

// The text dump of a window and its children, one line a window (UTF-8).
std::string Dump(HWND window);

// ---------------------------------------------------------------------------
// Pictures

// What a window shows, drawn by the stand-in (modest and stable): a top-level window's frame and
// caption, the background its dialog procedure's WM_CTLCOLORDLG brush gives, what the code drew
// on it, then each visible child by kind (texts in the cell font, frames, check marks, combo
// selections, lists, progress bars, bitmaps), disabled ones in grey. Sends WM_CTLCOLOR* only.
struct Picture {
  LONG width = 0;
  LONG height = 0;
  std::vector<COLORREF> pixels;  // rows top to bottom

  COLORREF At(LONG x, LONG y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// The picture of the window and its children, its rectangle's size; empty for no window and for
// one of more than 64 million pixels.
Picture Snapshot(HWND window);
// Writes the window's picture as a 24-bit PNG file (host path). "" or why it could not.
std::string WritePng(HWND window, const std::string& hostPath);

// The cell font of the pictures: each character of U+0020 to U+00FF in a cell of 6 x 13 pixels,
// a row a byte with the leftmost pixel in bit 7; other characters are a hollow box.
inline constexpr int kCellWidth = 6;
inline constexpr int kCellHeight = 13;
std::array<BYTE, kCellHeight> CellGlyph(char16_t c);

// The innermost modal dialog of the calling thread, else its active window; for a property
// sheet, its current page.
HWND ActiveWindow();
// The resource id of the template a dialog was made from; 0 for other windows.
int TemplateIdOf(HWND dialog);

// Called on the dialog's thread when a top-level dialog is first shown (after WM_INITDIALOG),
// once per dialog; an empty function removes the hook. For hosts that keep what a program showed.
void OnDialogFirstShown(std::function<void(HWND dialog)> hook);

// ---------------------------------------------------------------------------
// Property sheets. Events: "PSM_CHANGED page=2", "PSM_UNCHANGED page=2", "Apply enabled",
// "Apply disabled", "PSN_APPLY page=1 result=0", "PSN_KILLACTIVE page=1 kept the page",
// "CPSUI callback reason=6 item=FORMNAME action=0" (pages numbered from 1 in sheet order).

// The innermost modal sheet of the calling thread, else its most recent visible one; null when
// none.
HWND CurrentSheet();

struct SheetPageState {
  std::u16string title;
  int templateId = 0;     // 0 for a template in memory (the options page)
  HWND window = nullptr;  // null until the page is first shown
  bool changed = false;
  bool current = false;
};
std::vector<SheetPageState> SheetPages(HWND sheet);

// Shows an option item's state (its selection, enabled and shown) on the options page of the
// current sheet that lists it, as the universal driver does when its plug-in reports a changed
// item (DrvUpdateUISetting); false when no shown options page lists the item.
bool RefreshOptionItem(const OPTITEM* item);

}  // namespace xjsim::ui
