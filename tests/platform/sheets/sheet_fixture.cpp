/*
 * Implements the fake property sheet page. The page procedure finds its FakePage through the page
 * record that the sheet hands over with WM_INITDIALOG. For each message it watches, it appends a
 * line to the shared log, and it answers notifications with the values the FakePage holds.
 * FakePageRecord builds the record that carries the FakePage's address in lParam, so the FakePage
 * must outlive the page window.
 */
#include "sheet_fixture.h"

namespace xjtest {
namespace {

// DWLP_USER holds the PROPSHEETPAGEW pointer stored at WM_INITDIALOG, and that record's lParam is
// the FakePage address FakePageRecord put there; this is only valid once WM_INITDIALOG has run.
FakePage& PageOf(HWND page) {
  const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(GetWindowLongPtrW(page, DWLP_USER));
  return *reinterpret_cast<FakePage*>(record->lParam);
}

std::string NotificationName(UINT code) {
  switch (code) {
    case PSN_SETACTIVE:
      return "PSN_SETACTIVE";
    case PSN_KILLACTIVE:
      return "PSN_KILLACTIVE";
    case PSN_APPLY:
      return "PSN_APPLY";
    case PSN_RESET:
      return "PSN_RESET";
    case PSN_HELP:
      return "PSN_HELP";
    case PSN_QUERYCANCEL:
      return "PSN_QUERYCANCEL";
    default:
      // A code without a name is logged as its signed number.
      return std::to_string(static_cast<int>(code));
  }
}

INT_PTR Answer(HWND page, LRESULT value) {
  // A dialog procedure returns a notification's result through DWLP_MSGRESULT; returning TRUE
  // tells the dialog manager to take it from there.
  SetWindowLongPtrW(page, DWLP_MSGRESULT, value);
  return TRUE;
}

INT_PTR OnNotify(HWND page, FakePage& fake, const PSHNOTIFY& notify) {
  std::string line = fake.name + " " + NotificationName(notify.hdr.code);
  // Only PSN_APPLY adds its lParam to the logged line.
  if (notify.hdr.code == PSN_APPLY) line += " " + std::to_string(notify.lParam);
  fake.log->push_back(line);
  switch (notify.hdr.code) {
    case PSN_KILLACTIVE:
      return Answer(page, fake.killActiveAnswer);
    case PSN_APPLY:
      return Answer(page, fake.applyAnswer);
    case PSN_QUERYCANCEL:
      return Answer(page, fake.queryCancelAnswer);
    // Every other notification, PSN_SETACTIVE for one, is answered with 0.
    default:
      return Answer(page, 0);
  }
}

}  // namespace

INT_PTR CALLBACK FakePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // This must be stored before PageOf is called, because PageOf reads it back.
    SetWindowLongPtrW(page, DWLP_USER, lParam);
    FakePage& fake = PageOf(page);
    const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    fake.log->push_back(fake.name + " WM_INITDIALOG \"" + Narrow(record->pszTitle) + "\"");
    // Tells the sheet the page has changed as soon as it opens, with the same message an edit in
    // IDC_PAGE_EDIT sends.
    if (fake.changedAtInit)
      SendMessageW(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
    return TRUE;
  }
  // Messages that arrive before WM_INITDIALOG find no record yet and are left unhandled.
  if (GetWindowLongPtrW(page, DWLP_USER) == 0) return FALSE;
  FakePage& fake = PageOf(page);
  switch (message) {
    case WM_NOTIFY:
      return OnNotify(page, fake, *reinterpret_cast<const PSHNOTIFY*>(lParam));
    case WM_DESTROY:
      fake.log->push_back(fake.name + " WM_DESTROY");
      return TRUE;
    case WM_ACTIVATEAPP:
      fake.log->push_back(fake.name + " WM_ACTIVATEAPP " + std::to_string(wParam));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_PAGE_EDIT && HIWORD(wParam) == EN_CHANGE)
        SendMessageW(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
      if (LOWORD(wParam) == IDC_PAGE_BUTTON && HIWORD(wParam) == BN_CLICKED && fake.onButton)
        fake.onButton(page);
      return TRUE;
    default:
      return FALSE;
  }
}

PROPSHEETPAGEW FakePageRecord(HMODULE module, int templateId, FakePage& page, DWORD flags,
                              LPCWSTR title) {
  PROPSHEETPAGEW record{};
  record.dwSize = sizeof record;
  // PSP_USETITLE is added only when a title is given.
  record.dwFlags = flags | (title != nullptr ? PSP_USETITLE : 0);
  record.hInstance = module;
  record.pszTemplate = MAKEINTRESOURCEW(templateId);
  record.pszTitle = title;
  record.pfnDlgProc = FakePageProc;
  // The FakePage is referenced by address, not copied, so it must stay alive as long as the page
  // exists.
  record.lParam = reinterpret_cast<LPARAM>(&page);
  return record;
}

}  // namespace xjtest
