// The data-transmission page of the device sheet (template 5111): how the print data are framed,
// compressed and accompanied (the protocol group), and the switches of the parameter, file and
// backup groups; stored with the printer's parameters and the label software's record on Apply.
#pragma once

#include "platform.h"
#include "ui/state/state_blocks.h"

// Adds the page to the device sheet with the sheet's DEVICE_OPTIONS_UI as its parameter, titled
// "Data Transmission". The sheet's answer.
LONG_PTR AddTransmissionPage(PPROPSHEETUI_INFO info, PDEVICE_OPTIONS_UI options,
                             BOOL showHelpButton);

INT_PTR CALLBACK TransmissionProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
