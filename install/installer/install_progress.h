// The progress bar's arithmetic while the installer waits for the system's printer installation.
#pragma once

// The bar's first pass: 250 ticks of 400 ms.
inline constexpr int kProgressTicks = 250;
// The overrun counter's start, its step and the last value that still waits.
inline constexpr int kFirstOverrun = 5;
inline constexpr int kOverrunStep = 5;
inline constexpr int kLastOverrun = 50;

// A pass has run out: the tick counter goes back to ticks / 2 - overrun and the overrun grows.
// False when the installer gives up waiting (the overrun has passed kLastOverrun).
bool StartNextPass(int& ticks, int& overrun);
