// The device sheet's blocks as a page reaches them through its parameter, DEVICE_OPTIONS_UI.
#pragma once

#include "platform.h"
#include "ui/state/state_blocks.h"

// Either may be null; the printer block is null when the sheet could not make it.
struct DeviceRecords {
  PDEVICE_OPTIONS_UI options = nullptr;
  PPRINTER_UI block = nullptr;
};
DeviceRecords DeviceRecordsOf(LPARAM pageParam);
