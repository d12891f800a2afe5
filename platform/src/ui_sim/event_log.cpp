// The event log of the windows and dialogs, the message spy and the names of messages and
// notifications in it.
#include <cstdio>
#include <mutex>

#include "internal/unicode.h"
#include "platform/property_sheets.h"
#include "platform/sim_ui.h"
#include "ui_sim/ui_sim_internal.h"
#include "windows/windows_internal.h"

namespace xj::ui {
namespace {

// The shared list of recorded event lines. Every function in this file that reads or changes
// `lines` takes `mutex` first.
struct EventLog {
  std::mutex mutex;
  std::vector<std::string> lines;
};

EventLog& TheLog() {
  // The log is allocated once and never deleted, so it stays usable even from code that runs
  // during static destruction.
  static EventLog* log = new EventLog;
  return *log;
}

// Pairs a constant with its own spelling, so `{WM_CREATE, "WM_CREATE"}` comes from a single
// mention.
#define XJ_NAME(value) \
  { value, #value }
// Message names for spy lines. A message missing from this table prints as hex through NameIn.
constexpr CodeName kMessageNames[] = {
    XJ_NAME(WM_CREATE),
    XJ_NAME(WM_DESTROY),
    XJ_NAME(WM_MOVE),
    XJ_NAME(WM_SIZE),
    XJ_NAME(WM_ACTIVATE),
    XJ_NAME(WM_SETFOCUS),
    XJ_NAME(WM_KILLFOCUS),
    XJ_NAME(WM_ENABLE),
    XJ_NAME(WM_SETTEXT),
    XJ_NAME(WM_GETTEXT),
    XJ_NAME(WM_GETTEXTLENGTH),
    XJ_NAME(WM_PAINT),
    XJ_NAME(WM_CLOSE),
    XJ_NAME(WM_QUIT),
    XJ_NAME(WM_ERASEBKGND),
    XJ_NAME(WM_SHOWWINDOW),
    XJ_NAME(WM_ACTIVATEAPP),
    XJ_NAME(WM_FONTCHANGE),
    XJ_NAME(WM_DRAWITEM),
    XJ_NAME(WM_SETFONT),
    XJ_NAME(WM_GETFONT),
    XJ_NAME(WM_WINDOWPOSCHANGED),
    XJ_NAME(WM_NOTIFY),
    XJ_NAME(WM_HELP),
    XJ_NAME(WM_SETICON),
    XJ_NAME(WM_NCCREATE),
    XJ_NAME(WM_NCDESTROY),
    XJ_NAME(WM_KEYDOWN),
    XJ_NAME(WM_CHAR),
    XJ_NAME(WM_INITDIALOG),
    XJ_NAME(WM_COMMAND),
    XJ_NAME(WM_SYSCOMMAND),
    XJ_NAME(WM_TIMER),
    XJ_NAME(WM_CTLCOLOREDIT),
    XJ_NAME(WM_CTLCOLORLISTBOX),
    XJ_NAME(WM_CTLCOLORBTN),
    XJ_NAME(WM_CTLCOLORDLG),
    XJ_NAME(WM_CTLCOLORSTATIC),
    XJ_NAME(WM_MOUSEMOVE),
    XJ_NAME(WM_LBUTTONDOWN),
    XJ_NAME(WM_LBUTTONUP),
    XJ_NAME(WM_MOUSEWHEEL),
    XJ_NAME(DM_GETDEFID),
    XJ_NAME(PSM_CHANGED),
    XJ_NAME(PSM_UNCHANGED),
    XJ_NAME(BM_GETCHECK),
    XJ_NAME(BM_SETCHECK),
    XJ_NAME(BM_CLICK),
    XJ_NAME(EM_GETSEL),
    XJ_NAME(EM_SETSEL),
    XJ_NAME(EM_REPLACESEL),
    XJ_NAME(EM_LIMITTEXT),
    XJ_NAME(CB_ADDSTRING),
    XJ_NAME(CB_DELETESTRING),
    XJ_NAME(CB_GETCOUNT),
    XJ_NAME(CB_GETCURSEL),
    XJ_NAME(CB_GETLBTEXT),
    XJ_NAME(CB_INSERTSTRING),
    XJ_NAME(CB_RESETCONTENT),
    XJ_NAME(CB_FINDSTRING),
    XJ_NAME(CB_SELECTSTRING),
    XJ_NAME(CB_SETCURSEL),
    XJ_NAME(CB_GETITEMDATA),
    XJ_NAME(CB_SETITEMDATA),
    XJ_NAME(CB_FINDSTRINGEXACT),
    XJ_NAME(LB_ADDSTRING),
    XJ_NAME(LB_DELETESTRING),
    XJ_NAME(LB_RESETCONTENT),
    XJ_NAME(LB_SETCURSEL),
    XJ_NAME(LB_GETCURSEL),
    XJ_NAME(LB_GETTEXT),
    XJ_NAME(LB_GETCOUNT),
    XJ_NAME(LB_FINDSTRING),
    XJ_NAME(LB_SETITEMDATA),
    XJ_NAME(LB_GETITEMDATA),
    XJ_NAME(LB_FINDSTRINGEXACT),
    XJ_NAME(PBM_SETRANGE),
    XJ_NAME(PBM_SETPOS),
    XJ_NAME(PBM_STEPIT),
    XJ_NAME(PBM_SETRANGE32),
    XJ_NAME(PBM_GETPOS),
};

// Notification codes are kept per control class because their values overlap between classes
// (BN_CLICKED and STN_CLICKED share a value, for example). NotificationName therefore picks the
// table by the control's class.
constexpr CodeName kButtonCodes[] = {XJ_NAME(BN_CLICKED), XJ_NAME(BN_DBLCLK), XJ_NAME(BN_SETFOCUS),
                                     XJ_NAME(BN_KILLFOCUS)};
constexpr CodeName kStaticCodes[] = {XJ_NAME(STN_CLICKED), XJ_NAME(STN_DBLCLK)};
constexpr CodeName kEditCodes[] = {XJ_NAME(EN_SETFOCUS), XJ_NAME(EN_KILLFOCUS),
                                   XJ_NAME(EN_CHANGE),   XJ_NAME(EN_UPDATE),
                                   XJ_NAME(EN_ERRSPACE), XJ_NAME(EN_MAXTEXT)};
constexpr CodeName kComboBoxCodes[] = {XJ_NAME(CBN_SELCHANGE),  XJ_NAME(CBN_DBLCLK),
                                       XJ_NAME(CBN_SETFOCUS),   XJ_NAME(CBN_KILLFOCUS),
                                       XJ_NAME(CBN_EDITCHANGE), XJ_NAME(CBN_EDITUPDATE),
                                       XJ_NAME(CBN_DROPDOWN),   XJ_NAME(CBN_CLOSEUP),
                                       XJ_NAME(CBN_SELENDOK),   XJ_NAME(CBN_SELENDCANCEL)};
constexpr CodeName kListBoxCodes[] = {XJ_NAME(LBN_SELCHANGE), XJ_NAME(LBN_DBLCLK),
                                      XJ_NAME(LBN_SELCANCEL), XJ_NAME(LBN_SETFOCUS),
                                      XJ_NAME(LBN_KILLFOCUS)};
// Property sheet notification names. DescribeMessage reads them from the NMHDR of a WM_NOTIFY
// message.
constexpr CodeName kSheetCodes[] = {XJ_NAME(PSN_SETACTIVE), XJ_NAME(PSN_KILLACTIVE),
                                    XJ_NAME(PSN_APPLY),     XJ_NAME(PSN_RESET),
                                    XJ_NAME(PSN_HELP),      XJ_NAME(PSN_QUERYCANCEL)};
#undef XJ_NAME

// Linear search through the table. An unknown code becomes its hex spelling, so code 0x1234 gives
// "0x1234". The 16-byte buffer holds "0x", up to eight hex digits and the terminator.
template <size_t N>
std::string NameIn(const CodeName (&names)[N], UINT code) {
  for (const CodeName& entry : names) {
    if (entry.code == code) return entry.name;
  }
  char number[16];
  std::snprintf(number, sizeof number, "0x%X", code);
  return number;
}

// The notification names of a control's class.
std::string NotificationName(HWND control, WORD code) {
  // An unknown handle yields an empty class name. That matches no class, so it falls through to
  // the button table.
  const WindowPtr window = Find(control);
  const std::u16string name = window ? window->cls->name : u"";
  if (EqualsNoCase(name, WC_BUTTONW)) return NameIn(kButtonCodes, code);
  if (EqualsNoCase(name, WC_STATICW)) return NameIn(kStaticCodes, code);
  if (EqualsNoCase(name, WC_EDITW)) return NameIn(kEditCodes, code);
  if (EqualsNoCase(name, WC_COMBOBOXW)) return NameIn(kComboBoxCodes, code);
  if (EqualsNoCase(name, WC_LISTBOXW)) return NameIn(kListBoxCodes, code);
  // Any other class, and any unknown window, is named with the button codes.
  return NameIn(kButtonCodes, code);
}

}  // namespace

// Gives the short label used in log lines. A dialog is labelled by its template id and any other
// child by its control id. A top-level window is labelled by its class name, and an unknown handle
// by "?".
std::string WindowLabel(HWND handle) {
  const WindowPtr window = Find(handle);
  if (!window) return "?";
  if (window->dialog) return std::to_string(window->dialog->templateId);
  if (window->parent != nullptr) return std::to_string(window->id);
  return Utf16ToUtf8(window->cls->name);
}

// Maps a notification name from a script back to its code. It searches the button, static, edit,
// combo box and list box tables in that order, and the first table holding the name wins. The
// sheet codes are never searched.
std::optional<WORD> NotificationCode(std::string_view name) {
  const auto find = [name](const auto& names) -> std::optional<WORD> {
    for (const CodeName& entry : names) {
      if (name == entry.name) return static_cast<WORD>(entry.code);
    }
    return std::nullopt;
  };
  // The initializer list runs all five searches before the loop starts. The loop then returns the
  // first value that was found.
  for (const auto& found : {find(kButtonCodes), find(kStaticCodes), find(kEditCodes),
                            find(kComboBoxCodes), find(kListBoxCodes)}) {
    if (found) return found;
  }
  return std::nullopt;
}

// Appends the line under the log mutex. Lines stay in the log until ClearEvents empties it.
void RecordEvent(std::string line) {
  EventLog& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.lines.push_back(std::move(line));
}

}  // namespace xj::ui

namespace {

// The hook and its guard. OnDialogFirstShown writes the hook; DialogFirstShown reads it.
std::mutex shownHookMutex;
std::function<void(HWND)> shownHook;

}  // namespace

// Replaces any earlier hook. An empty function switches the hook off, because DialogFirstShown
// calls only a non-empty one.
void xjsim::ui::OnDialogFirstShown(std::function<void(HWND dialog)> hook) {
  std::lock_guard<std::mutex> lock(shownHookMutex);
  shownHook = std::move(hook);
}

void xj::ui::DialogFirstShown(HWND dialog) {
  // The hook is copied under the lock but called outside it. This lets the hook itself call
  // OnDialogFirstShown without locking the non-recursive mutex twice.
  std::function<void(HWND)> hook;
  {
    std::lock_guard<std::mutex> lock(shownHookMutex);
    hook = shownHook;
  }
  if (hook) hook(dialog);
}

// Returns a copy taken under the lock, so the caller can iterate over it while new events are
// recorded.
std::vector<std::string> xjsim::ui::Events() {
  xj::ui::EventLog& log = xj::ui::TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  return log.lines;
}

void xjsim::ui::ClearEvents() {
  xj::ui::EventLog& log = xj::ui::TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.lines.clear();
}

// Sets the window's spied flag. An unknown handle is ignored.
void xjsim::ui::Spy(HWND window, bool on) {
  if (const xj::ui::WindowPtr record = xj::ui::Find(window)) record->spied = on;
}

// Builds one spy line from an optional window label followed by the message name. For WM_COMMAND
// it adds the control id and a notification name chosen by the control's class. For WM_NOTIFY it
// adds a sheet code name. Example: WM_COMMAND with LOWORD(wParam) 1001 and HIWORD BN_CLICKED from
// a button gives "<label> WM_COMMAND 1001 BN_CLICKED".
std::string xjsim::ui::DescribeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::string line = window != nullptr ? xj::ui::WindowLabel(window) + " " : std::string();
  line += xj::ui::NameIn(xj::ui::kMessageNames, message);
  if (message == WM_COMMAND) {
    // lParam carries the control's handle. When it is null, the command gets only its id and no
    // notification name.
    const auto control = reinterpret_cast<HWND>(lParam);
    line += " " + std::to_string(LOWORD(wParam));
    if (control != nullptr) line += " " + xj::ui::NotificationName(control, HIWORD(wParam));
  } else if (message == WM_NOTIFY && lParam != 0) {
    // lParam is read as an NMHDR. Only the sheet table is consulted, so any other code prints as
    // hex.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    line += " " + xj::ui::NameIn(xj::ui::kSheetCodes, header->code);
  }
  return line;
}
