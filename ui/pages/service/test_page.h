// The driver's test page: one RAW job that prints a label of fixed objects (the maker's name,
// frames, lines, the plug-in's version, the driver's name, the system and the user), leaving out
// the objects that do not fit on the label of the stored DEVMODE.
#pragma once

#include <string>
#include <vector>

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "ui/state/state_blocks.h"

// The texts of the page's variable objects, each a complete record body.
struct TestPageTexts {
  std::string pluginVersion;   // "BM[5]Printer driver version: ..."
  std::string driverName;      // "BM[6]Printer name: ..."
  std::string windowsVersion;  // "BM[8]..."
  std::string userLine;        // "BM[9]Workstation ..., User: ..." and the like
};

// The label length in the page's units: the stored paper length (0.1 mm, signed) times ten, taken
// as an unsigned number; 0 without a stored DEVMODE.
DWORD TestPageLength(const XJ_DEVMODE* stored);

// The bodies of the page's object records for the label length, in the order they are sent; the
// field count and the print start follow them.
std::vector<std::string> TestPageObjects(DWORD length, const TestPageTexts& texts);

// Sends the test page; TRUE when every record was sent.
BOOL SendTestPage(PDEVICE_OPTIONS_UI options);
