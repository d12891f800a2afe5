// The progress bar's arithmetic while the installer waits for the printer installation.
#include "install/installer/install_progress.h"

bool StartNextPass(int& ticks, int& overrun) {
  ticks = ticks / 2 - overrun;
  overrun += kOverrunStep;
  return overrun <= kLastOverrun;
}
