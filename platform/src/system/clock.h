// What other areas of the stand-in ask of the simulated clock.
#pragma once

namespace xj {

// True while the clock is fixed (XJ_CLOCK or xjsim::PinClock): time then moves only through
// Sleep, so waiting code advances the clock instead of waiting.
bool ClockIsFixed();

}  // namespace xj
