// Declarations shared by the property sheet, its pages, the common property sheet service and
// the scripted user: the page records behind HPROPSHEETPAGE, the running sheet behind its frame
// window, and the sheet's operations that a user's tab and button clicks start.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/property_sheets.h"

namespace xj::ui {

// Pixels at 96 dpi to pixels at the pinned dpi, for the layouts of the sheet and its pages.
int ScaledPixels(int pixels);

// ---------------------------------------------------------------------------
// Pages (sheet_pages.cpp)

// What HPROPSHEETPAGE stands for: the sheet's own copy of the page record and of its title.
struct PageSource {
  std::unique_ptr<BYTE[]> record;  // dwSize bytes; pszTitle points into `title`
  std::u16string title;
  int templateId = 0;  // 0 for a template in memory
  SIZE size{};         // of the template, in pixels
  PROPSHEETPAGEW& Page() const { return *reinterpret_cast<PROPSHEETPAGEW*>(record.get()); }
};

// The page behind a handle; null when the handle names none.
PageSource* FindPageSource(HPROPSHEETPAGE page);
// Frees a page, telling its callback (PSPCB_RELEASE).
void ReleasePageSource(HPROPSHEETPAGE page);
// Makes the page's dialog as a child of the sheet (hidden, its caption and frame styles
// removed); WM_INITDIALOG gets the sheet's copy of the record. Null when it cannot be made.
HWND CreatePageWindow(const PageSource& page, HWND sheet);

// ---------------------------------------------------------------------------
// The sheet (property_sheet.cpp)

// What makes a sheet: PropertySheetW and the common property sheet service fill it.
struct SheetSetup {
  HWND owner = nullptr;
  std::u16string caption;
  std::vector<HPROPSHEETPAGE> pages;  // owned by the sheet from now on
  int startPage = 0;
  DWORD flags = 0;  // PSH_NOAPPLYNOW, PSH_MODELESS, PSH_USECALLBACK
  PFNPROPSHEETCALLBACK callback = nullptr;
  // Runs after every created page accepted PSN_APPLY, before the changed marks are cleared.
  std::function<void()> afterApply;
};

// Runs the sheet: modal, the result of PropertySheetW; PSH_MODELESS, the frame window.
INT_PTR RunPropertySheet(SheetSetup setup);

// The sheet a step of the scripted user acts on: the innermost modal sheet of the calling
// thread, else its most recent visible sheet; null when none.
HWND CurrentSheetFrame();
// The current page's window of a sheet; null when the window is no sheet.
HWND CurrentPageOfSheet(HWND frame);
// The 0-based index of the first page whose title starts with `prefix` (not case-sensitive);
// -1 when none.
int FindSheetPage(HWND frame, std::u16string_view prefix);
int SheetPageCount(HWND frame);
// A click on a page's tab; "" or why it could not be done.
std::string ClickSheetTab(HWND frame, int index);
// The dump's words for a sheet frame or a page window; "" for other windows.
std::string SheetDetails(HWND window);

// ---------------------------------------------------------------------------
// The options page of the common property sheet service (options_page.cpp)

// The dump lines of an options page's items, hidden ones too; "" for other windows.
std::string OptionItemLines(HWND window, int depth);

}  // namespace xj::ui
