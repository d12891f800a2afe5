// The worker's body: copies the selected printer fonts into the system's Fonts folder, loads them
// and registers them for all users, telling its progress and asking its questions through an
// interface, so that it runs the same beside the status dialog and in a test without a thread.
#pragma once

#include <vector>

#include "install/printer_fonts/printer_font_table.h"
#include "platform/class_library.h"

// What the worker tells the user and asks.
class FontInstallUi {
 public:
  virtual ~FontInstallUi() = default;
  // The user asked to cancel; polled once per font, before it.
  virtual bool CancelRequested() = 0;
  // The face being installed.
  virtual void ShowFace(LPCWSTR face) = 0;
  // One of the nine progress steps of a font.
  virtual void Step() = 0;
  // The number of fonts installed so far.
  virtual void ShowCount(int installed) = 0;
  // A message box with this text and type; its answer (IDOK, IDCANCEL).
  virtual int Ask(LPCWSTR text, UINT type) = 0;
};

struct FontInstallRequest {
  // The rows of the selected entries in list order; null for an entry without a row.
  std::vector<const PrinterFontEntry*> rows;
  CString fontFolder;    // the source folder, ending in a backslash
  CString fontsKeyPath;  // below HKEY_LOCAL_MACHINE
  WORD languageOffset = 0;
};

enum class FontInstallEnd {
  Done,     // every selected font was handled, or there was nothing to do
  Aborted,  // the user cancelled, or chose OK on an error
};

// Installs the requested fonts; each face installed is appended to installedFaces. A font whose
// copy failed is neither loaded nor registered nor counted. A Fonts key that cannot be opened for
// writing, or a Windows folder that cannot be read, is reported and ends the run.
FontInstallEnd InstallFonts(FontInstallUi& ui, const FontInstallRequest& request,
                            std::vector<CString>& installedFaces);

// The fonts key below HKEY_LOCAL_MACHINE of the running system.
CString FontsKeyPath();
