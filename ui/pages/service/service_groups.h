// The four groups of the service page (printer properties) and the controls each one shows.
#pragma once

#include "platform.h"

enum ServiceGroup : WORD {
  kServiceSettingsGroup = 1,    // reset, export and import of the driver's settings
  kServiceCommandsGroup = 2,    // printer commands
  kServiceLanguageGroup = 3,    // the language of the driver's dialogs
  kServiceAutoImportGroup = 4,  // the settings files of "<$1>" to "<$5>"
};

// Hides the controls of the other three groups and shows those of `group`.
void ShowServiceGroup(HWND hDlg, ServiceGroup group);
