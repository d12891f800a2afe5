// Declarations shared by the window manager, the dialogs, the controls and the scripted user: the
// window records behind HWND, the window classes, the message queue of each thread, and the hooks
// between the loops and the script.
//
// Locking: one process-wide mutex guards the table of windows and classes and every thread's
// queue (its posted and sent messages, quit flag and timers). A window record's own fields are
// touched only by the thread that owns the window, which is also the only thread that runs its
// procedure; procedures always run without the lock held.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/sim_ui.h"

namespace xj::gdi {
struct Surface;
}

namespace xj::ui {

// The platform's error codes of windows and classes (GetLastError).
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;
inline constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;

// ---------------------------------------------------------------------------
// Records

struct WindowClass {
  std::u16string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HBRUSH background = nullptr;
  bool builtIn = false;
};

// The state a control class keeps in its window.
struct ControlState {
  virtual ~ControlState() = default;
};

// What a dialog window knows of itself beyond its extra bytes (DWLP_*).
struct DialogState {
  int templateId = 0;  // 0 for a template in memory
  HINSTANCE module = nullptr;
  bool modal = false;
  bool initializing = false;
  bool ended = false;
  bool shown = false;  // shown once already
  INT_PTR result = 0;
  WORD defaultId = IDOK;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<const WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;
  std::u16string text;
  HWND parent = nullptr;       // child windows
  HWND owner = nullptr;        // top-level windows
  std::vector<HWND> children;  // creation order: z-order and tab order
  RECT rect{};  // window rectangle: in the parent's client coordinates, top-level on the screen
  std::thread::id thread;
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;
  bool invalid = false;  // has an update region
  bool erase = false;
  RECT update{};  // its bounding rectangle, client coordinates
  HFONT font = nullptr;
  HICON icon = nullptr;
  bool destroying = false;
  bool spied = false;
  std::unique_ptr<DialogState> dialog;
  std::unique_ptr<ControlState> control;
  // The pixels the code drew through the window's DCs, made by its first DC (platform/src/gdi).
  std::shared_ptr<gdi::Surface> surface;
};
using WindowPtr = std::shared_ptr<Window>;

std::mutex& Lock();

// The record of a window; null when the handle names none (no last error set).
WindowPtr Find(HWND handle);
// As Find, setting ERROR_INVALID_WINDOW_HANDLE when it fails.
WindowPtr FindOrFail(HWND handle);
// Top-level windows of the process (of one thread, when given) in creation order.
std::vector<HWND> TopLevelWindows();
std::vector<HWND> TopLevelWindowsOf(std::thread::id thread);

// The control state of a window when it has that kind; null otherwise.
template <typename State>
State* ControlOf(const WindowPtr& window) {
  return window ? dynamic_cast<State*>(window->control.get()) : nullptr;
}

// Runs the window's procedure (recording the message when the window is spied).
LRESULT Deliver(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// WM_COMMAND(MAKEWPARAM(id, code), control) to the control's parent.
void Notify(HWND control, WORD code);

// WM_CTLCOLORMSGBOX ... WM_CTLCOLORSTATIC: a control asks its parent for a brush.
inline bool IsControlColorMessage(UINT message) {
  return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// True for the window and every ancestor carrying WS_VISIBLE and none carrying WS_DISABLED.
bool CanTakeInput(HWND handle);

// ---------------------------------------------------------------------------
// Geometry

int ScreenDpi();
// The frame of a top-level window (left and right border, top with caption, bottom).
RECT FrameOf(const Window& window);
// Screen position of the window's client area origin.
POINT ClientOrigin(HWND handle);
// Client size from the window rectangle.
SIZE ClientSize(const Window& window);
// Dialog units to pixels at the pinned dpi.
LONG DialogUnitsToPixelsX(LONG units);
LONG DialogUnitsToPixelsY(LONG units);

// ---------------------------------------------------------------------------
// Message queues

struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  ULONGLONG due = 0;
  TIMERPROC proc = nullptr;
};

struct ThreadQueue;
struct SentMessage {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<ThreadQueue> sender;
};

struct ThreadQueue {
  std::thread::id thread;
  DWORD threadId = 0;
  // Guarded by Lock().
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  std::condition_variable wake;
  // The thread's turn, guarded by Lock(): inside a blocking call of the stand-in (a cross-thread
  // send, Sleep, a wait) or held suspended, with the test that tells it may go on (the thread
  // runs as soon as that holds, before it has woken); in a message loop's idle wait; the state
  // count when its Sleep began (0 outside Sleep); ended; the state count when it last found its
  // loop idle.
  int blocked = 0;
  std::function<bool()> released;
  bool idleWaiting = false;
  unsigned long long sleepingSince = 0;
  bool ended = false;
  unsigned long long idleSeen = 0;
  // Touched by the owning thread only.
  HWND focus = nullptr;
  HWND active = nullptr;
  std::vector<HWND> modal;  // the modal dialogs, innermost last
};

// The calling thread's queue, made on first use.
ThreadQueue& CurrentQueue();
std::shared_ptr<ThreadQueue> QueueOfThread(std::thread::id thread);

// ---------------------------------------------------------------------------
// Turns of the threads (message_queue.cpp). A thread with a queue runs unless it is blocked
// inside the stand-in, waits idle in a message loop or has ended. A loop's idle actions wait while
// another thread runs; on the pinned clock Sleep returns only once every other thread is blocked,
// has ended or has found its loop idle since the Sleep began.

// A queue for a thread that CreateThread starts: registered at once under the host thread's id,
// so that the thread counts before it first runs; the thread adopts it with AdoptQueue.
std::shared_ptr<ThreadQueue> RegisterQueueOf(std::thread::id thread);
void AdoptQueue(std::shared_ptr<ThreadQueue> queue);
// The calling thread's queue when it has one, else null (no queue is made).
ThreadQueue* ExistingQueue();
// Records a change of some thread's state and wakes every waiting thread. Lock held.
void ThreadStateChangedLocked();
// Wakes every waiting thread to test its condition again, without a change of state. Lock held.
void WakeAllLocked();
// True while the thread runs: it has not ended, is not blocked (or may go on already) and does
// not wait idle with nothing queued. Lock held.
bool RunsLocked(const ThreadQueue& queue);
// True while another thread of the process runs. Lock held.
bool OtherThreadRunningLocked(const ThreadQueue& self);
// Waits on the calling thread's queue, counted as blocked, until ready() (at most timeoutMs
// milliseconds; INFINITE: no limit). Returns ready(); when it holds, take() runs before the lock
// is let go (an automatic event clears). Takes Lock(); ready() runs under it, also on the threads
// that ask whether this one runs.
bool WaitBlocked(const std::function<bool()>& ready, DWORD timeoutMs,
                 const std::function<void()>& take = nullptr);
// The pinned clock's pause after Sleep moved it on (see above); nothing for a thread without a
// queue or without others.
void PauseForOtherThreads();

// Takes the next message in the platform's order (sent messages from other threads are handled,
// not returned; then posted, WM_QUIT, WM_PAINT, WM_TIMER). False when there is none.
bool TakeQueuedMessage(MSG& message, HWND filter, UINT first, UINT last, bool remove);
// What an empty queue does while a loop waits: a scripted wait or step, the clock's jump to the
// next timer, a real wait for other threads. False when nothing can ever arrive.
bool WaitWhileIdle();
// Records that a loop waits with nothing to come; `dialog` the innermost modal dialog or null.
void ReportNothingToDo(HWND dialog);

// Timers of the calling thread's queue that are due now, and the earliest due time.
bool NextTimerDue(ThreadQueue& queue, ULONGLONG& due);
void RemoveTimersOf(HWND window);

// ---------------------------------------------------------------------------
// Focus and dialogs

// The dialog a window belongs to: itself when it is a dialog, else the nearest dialog ancestor.
HWND DialogOf(HWND handle);
// Moves the focus as the dialog manager does: an edit gets its whole text selected.
void FocusDialogControl(HWND control);
// Tab, Shift+Tab, Enter, Esc and F1 within the dialog.
bool DialogKey(HWND dialog, WPARAM key, bool shift);
// The dialog's first control with WS_TABSTOP that is visible and enabled, or null.
HWND FirstTabStop(HWND dialog);
// Cancels a modal dialog as a user's Esc would (EndDialog IDCANCEL).
void CancelModalDialog(HWND dialog);
// The modal loop of a dialog (or a property sheet's frame) until done() or WM_QUIT: the owner is
// disabled meanwhile and the dialog is the thread's innermost modal one. WM_QUIT is told to
// onQuit and posted again for the loop outside.
void RunModalLoop(HWND dialog, const std::function<bool()>& done,
                  const std::function<void()>& onQuit);
// A modeless dialog from DLGTEMPLATEEX bytes, recorded as made from template `templateId` (the
// property sheet makes its pages so); null when anything fails.
HWND CreateDialogFromTemplate(HINSTANCE module, int templateId, const BYTE* bytes, size_t size,
                              HWND parent, DLGPROC proc, LPARAM param);

// The application activated or deactivated: WM_ACTIVATEAPP to each top-level window of the
// calling thread.
void ActivateApplication(bool active);

// ---------------------------------------------------------------------------
// The mouse (mouse_input.cpp)

// The deepest visible, enabled window at a screen point, from `root` down (root itself when no
// child takes the point).
HWND WindowAtScreenPoint(HWND root, POINT screen);
// The cursor to the screen point, then WM_MOUSEMOVE (client coordinates) to the window under it.
void MoveMouse(HWND root, POINT screen);
// The cursor to the screen point, then WM_MOUSEWHEEL (delta in the high word of wParam, the
// screen point in lParam) to the window under it.
void TurnMouseWheel(HWND root, POINT screen, int delta);

// ---------------------------------------------------------------------------
// Procedures of the built-in classes

LRESULT CALLBACK DialogWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ProgressProc(HWND, UINT, WPARAM, LPARAM);

// ---------------------------------------------------------------------------
// Events and the script (platform/src/ui_sim)

void RecordEvent(std::string line);
// Runs the hook of xjsim::ui::OnDialogFirstShown, if any.
void DialogFirstShown(HWND dialog);

enum class StepResult { None, Ran, NotReady };
// Runs the next step of the script when it can act now.
StepResult RunNextStepIfReady();
// The end of a scripted wait that is still running; 0 when none.
ULONGLONG ScriptWaitEnd();
// The answer for a message box when the next step is one; 0 otherwise (the box then falls back,
// with an event when steps were waiting).
int TakeScriptedAnswer(std::u16string_view caption, std::u16string_view text);
// The colour chooser's answer when the next step is one: true with the colour, or with nullopt
// for Cancel. False when no answer is scripted (with an event naming `call` when steps wait).
bool TakeScriptedColor(const std::string& call, std::optional<COLORREF>& color);
// The answer of a file dialog (a File step) or folder picker (a Folder step), as
// TakeScriptedColor: true with the path, or with nullopt for Cancel; a port monitor's dialog (a
// Port step) the same with the port name.
bool TakeScriptedPath(xjsim::ui::Step::Kind kind, const std::string& call,
                      std::optional<std::u16string>& path);
// The shell's result when the next step is a Shell step (taken off), else kShellSuccess.
int TakeScriptedShellResult();
// The number the next step would have, for messages.
size_t NextStepNumber();
void AddScriptError(std::string message);

}  // namespace xj::ui
