// The device-settings page of the device sheet (template 5112): the photocell record (photocell
// type, ribbon control, ribbon saving) and the shift-optimisation record, stored with the
// printer's parameters on Apply.
#pragma once

#include "platform.h"
#include "ui/state/state_blocks.h"

// Adds the page to the device sheet with the sheet's DEVICE_OPTIONS_UI as its parameter, titled
// "Printer Settings". The sheet's answer.
LONG_PTR AddDeviceSettingsPage(PPROPSHEETUI_INFO info, PDEVICE_OPTIONS_UI options,
                               BOOL showHelpButton);

INT_PTR CALLBACK DeviceSettingsProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
