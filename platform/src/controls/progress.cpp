// Progress bars: a range, a position kept inside it, a step. PBM_STEPIT past the maximum starts
// again at the minimum; the setters return the old value.
#include <algorithm>

#include "controls/controls_internal.h"

namespace xj::ui {
namespace {

// Runs progress bars. ProgressProc creates a ProgressState on WM_CREATE, and the setters go
// through SetRange, SetPosition and StepIt, which return the old value and keep pos inside the
// range. Every change that reaches the end of the procedure repaints without erasing. The getters
// and PBM_SETSTEP return early with no repaint. PackedRange packs low and high into 16-bit words
// for PBM_SETRANGE's result.
LRESULT PackedRange(const ProgressState& state) {
  return MAKELRESULT(static_cast<WORD>(state.low), static_cast<WORD>(state.high));
}

LRESULT SetRange(ProgressState& state, int low, int high) {
  const LRESULT old = PackedRange(state);
  state.low = low;
  state.high = high;
  // The bounds are ordered with min and max, so a range with low above high still clamps the
  // position.
  state.pos = std::clamp(state.pos, std::min(low, high), std::max(low, high));
  return old;
}

LRESULT SetPosition(ProgressState& state, int pos) {
  const int old = state.pos;
  state.pos = std::clamp(pos, std::min(state.low, state.high), std::max(state.low, state.high));
  return old;
}

LRESULT StepIt(ProgressState& state) {
  const int old = state.pos;
  const int next = state.pos + state.step;
  // Example: range 0..100, step 10, pos 95 gives next 105, which is above 100, so pos becomes 0. A
  // negative step that falls below low jumps to high.
  state.pos = next > state.high ? state.low : next < state.low ? state.high : next;
  return old;
}

}  // namespace

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const WindowPtr window = Find(hwnd);
  if (!window) return 0;
  if (message == WM_CREATE) {
    window->control = std::make_unique<ProgressState>();
    return 0;
  }
  ProgressState* state = ControlOf<ProgressState>(window);
  if (state == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  switch (message) {
    case PBM_SETRANGE:
      result =
          SetRange(*state, static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
      break;
    case PBM_SETRANGE32:
      result = SetRange(*state, static_cast<int>(wParam), static_cast<int>(lParam));
      break;
    case PBM_GETRANGE:
      if (lParam != 0) *reinterpret_cast<PBRANGE*>(lParam) = {state->low, state->high};
      // A nonzero wParam asks for the low end, zero for the high end.
      return wParam != 0 ? state->low : state->high;
    case PBM_SETPOS:
      result = SetPosition(*state, static_cast<int>(wParam));
      break;
    case PBM_DELTAPOS:
      // The delta is added to the current position and the sum is then clamped like PBM_SETPOS.
      result = SetPosition(*state, state->pos + static_cast<int>(wParam));
      break;
    case PBM_GETPOS:
      return state->pos;
    case PBM_SETSTEP:
      result = state->step;
      state->step = static_cast<int>(wParam);
      // Returns before the repaint, since the step is not drawn.
      return result;
    case PBM_STEPIT:
      result = StepIt(*state);
      break;
    case PBM_SETBARCOLOR:
      result = state->barColor;
      state->barColor = static_cast<COLORREF>(lParam);
      break;
    case WM_KILLFOCUS:
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  return result;
}

}  // namespace xj::ui
