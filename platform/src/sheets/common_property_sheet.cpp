// The common property sheet service of the printer user interface: sheet functions add pages
// (their own, an options page of option items, or further sheet functions) through
// pfnComPropSheet at REASON_INIT; the pages then run as one property sheet, and every sheet
// function hears the result and its end, the one added last first.
#include <algorithm>
#include <memory>
#include <vector>

#include "internal/unicode.h"
#include "platform/printer_ui.h"
#include "sheets/options_page.h"
#include "sheets/sheets_internal.h"
#include "windows/windows_internal.h"

namespace xj::ui {
namespace {

// Sheet functions may nest; deeper than this is taken for a function adding itself.
constexpr int kMaxNesting = 8;

struct Session;

// One sheet function; its address is the hComPropSheet it is given.
struct SheetFunction {
  Session* session = nullptr;
  SheetFunction* parent = nullptr;
  int depth = 0;
  PFNPROPSHEETUI function = nullptr;
  PROPSHEETUI_INFO info{};
};

struct Session {
  HWND owner = nullptr;
  std::vector<std::unique_ptr<SheetFunction>> functions;  // in the order they were added
  std::vector<HPROPSHEETPAGE> pages;                      // until the sheet takes them
  std::vector<std::unique_ptr<OptionsPage>> optionsPages;
  bool running = false;
};

// The sessions running on this thread, the innermost last.
thread_local std::vector<Session*> tSessions;

LONG_PTR CALLBACK ComPropSheet(HANDLE hComPropSheet, UINT Function, LPARAM lParam1, LPARAM lParam2);

SheetFunction* FindFunction(HANDLE handle) {
  for (Session* session : tSessions) {
    for (const auto& function : session->functions) {
      if (function.get() == handle) return function.get();
    }
  }
  return nullptr;
}

LONG Call(SheetFunction& function, WORD reason, LPARAM lParam) {
  function.info.Reason = reason;
  return function.function(&function.info, lParam);
}

SheetFunction& Register(Session& session, SheetFunction* parent, PFNPROPSHEETUI pfn,
                        LPARAM lParamInit) {
  auto function = std::make_unique<SheetFunction>();
  function->session = &session;
  function->parent = parent;
  function->depth = parent != nullptr ? parent->depth + 1 : 0;
  function->function = pfn;
  function->info.cbSize = sizeof(PROPSHEETUI_INFO);
  function->info.Version = PROPSHEETUI_INFO_VERSION;
  function->info.Flags = PSUIINFO_UNICODE;
  function->info.hComPropSheet = function.get();
  function->info.pfnComPropSheet = &ComPropSheet;
  function->info.lParamInit = lParamInit;
  session.functions.push_back(std::move(function));
  return *session.functions.back();
}

// REASON_INIT; a function that fails it is told REASON_DESTROY and taken out again.
bool Initialize(Session& session, SheetFunction& function) {
  const LONG answer = Call(function, PROPSHEETUI_REASON_INIT, function.info.lParamInit);
  if (answer > 0) return true;
  RecordEvent("CPSUI sheet function failed INIT: " + std::to_string(answer));
  Call(function, PROPSHEETUI_REASON_DESTROY, 0);
  std::erase_if(session.functions, [&](const auto& entry) { return entry.get() == &function; });
  return false;
}

LONG_PTR AddPage(Session& session, HPROPSHEETPAGE page) {
  if (page == nullptr) return ERR_CPSUI_GETLASTERROR;
  session.pages.push_back(page);
  return reinterpret_cast<LONG_PTR>(page);
}

// The option items' records must hold what the options page reads.
LONG_PTR CheckOptionItems(const COMPROPSHEETUI& ui) {
  if (ui.pOptItem == nullptr || ui.cOptItem == 0) return ERR_CPSUI_NULL_POPTITEM;
  for (WORD i = 0; i < ui.cOptItem; ++i) {
    const OPTITEM& item = ui.pOptItem[i];
    if (item.cbSize != sizeof(OPTITEM)) return ERR_CPSUI_INVALID_OPTITEM_CBSIZE;
    if (item.pOptType != nullptr && item.pOptType->Count > 0 && item.pOptType->pOptParam == nullptr)
      return ERR_CPSUI_NULL_POPTPARAM;
  }
  return 0;
}

LONG_PTR AddOptionsPage(Session& session, const COMPROPSHEETUI* ui) {
  if (ui == nullptr || ui->cbSize < sizeof(COMPROPSHEETUI)) return ERR_CPSUI_INVALID_LPARAM;
  if (const LONG_PTR error = CheckOptionItems(*ui)) return error;
  auto page = std::make_unique<OptionsPage>(*ui);
  const HPROPSHEETPAGE made = page->MakePage();
  if (made == nullptr) return ERR_CPSUI_GETLASTERROR;
  session.optionsPages.push_back(std::move(page));
  return AddPage(session, made);
}

LONG_PTR AddSheetFunction(SheetFunction& caller, PFNPROPSHEETUI pfn, LPARAM lParamInit) {
  if (pfn == nullptr) return ERR_CPSUI_INVALID_LPARAM;
  if (caller.depth + 1 >= kMaxNesting) {
    RecordEvent("CPSUI sheet functions nested too deep");
    return ERR_CPSUI_INTERNAL_ERROR;
  }
  Session& session = *caller.session;
  SheetFunction& added = Register(session, &caller, pfn, lParamInit);
  if (!Initialize(session, added)) return ERR_CPSUI_GETLASTERROR;
  return reinterpret_cast<LONG_PTR>(&added);
}

// REASON_SET_RESULT to the function named and then its parents, until one answers below 1;
// the number of functions told.
LONG_PTR PassResult(SheetFunction* function, HANDLE named, LRESULT result) {
  LONG_PTR told = 0;
  for (; function != nullptr; function = function->parent) {
    SETRESULT_INFO info{sizeof(SETRESULT_INFO), 0, named, result};
    ++told;
    if (Call(*function, PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&info)) < 1) break;
  }
  return told;
}

LONG_PTR CALLBACK ComPropSheet(HANDLE hComPropSheet, UINT Function, LPARAM lParam1,
                               LPARAM lParam2) {
  SheetFunction* caller = FindFunction(hComPropSheet);
  if (caller == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERR_CPSUI_GETLASTERROR;
  }
  Session& session = *caller->session;
  const bool adds =
      Function == CPSFUNC_ADD_PROPSHEETPAGEW || Function == CPSFUNC_ADD_HPROPSHEETPAGE ||
      Function == CPSFUNC_ADD_PCOMPROPSHEETUIW || Function == CPSFUNC_ADD_PFNPROPSHEETUIW;
  if (adds && session.running) {
    RecordEvent("CPSUI function " + std::to_string(Function) + ": the sheet is already shown");
    return ERR_CPSUI_INTERNAL_ERROR;
  }
  switch (Function) {
    case CPSFUNC_ADD_PROPSHEETPAGEW:
      return AddPage(session,
                     CreatePropertySheetPageW(reinterpret_cast<LPCPROPSHEETPAGEW>(lParam1)));
    case CPSFUNC_ADD_HPROPSHEETPAGE: {
      const auto page = reinterpret_cast<HPROPSHEETPAGE>(lParam1);
      if (FindPageSource(page) == nullptr) return ERR_CPSUI_INVALID_LPARAM;
      return AddPage(session, page);
    }
    case CPSFUNC_ADD_PCOMPROPSHEETUIW:
      return AddOptionsPage(session, reinterpret_cast<const COMPROPSHEETUI*>(lParam1));
    case CPSFUNC_ADD_PFNPROPSHEETUIW:
      return AddSheetFunction(*caller, reinterpret_cast<PFNPROPSHEETUI>(lParam1), lParam2);
    case CPSFUNC_GET_PAGECOUNT:
      return static_cast<LONG_PTR>(session.pages.size());
    case CPSFUNC_SET_RESULT: {
      const HANDLE named = lParam1 != 0 ? reinterpret_cast<HANDLE>(lParam1) : hComPropSheet;
      SheetFunction* function = FindFunction(named);
      if (function == nullptr) return -1;
      return PassResult(function, named, static_cast<LRESULT>(lParam2));
    }
    default:
      RecordEvent("CPSUI function " + std::to_string(Function) + " is not implemented");
      return ERR_CPSUI_FUNCTION_NOT_IMPLEMENTED;
  }
}

// The caption from the first function's header: exactly its title, with " Properties", or with
// " Printing Preferences" (the printer user interface's document sheet).
std::u16string Caption(SheetFunction& root, HWND owner) {
  PROPSHEETUI_INFO_HEADER header{};
  header.cbSize = sizeof header;
  header.hWndParent = owner;
  Call(root, PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&header));
  std::u16string caption = header.pTitle != nullptr ? header.pTitle : u"";
  if ((header.Flags & PSUIHDRF_EXACT_PTITLE) != 0) return caption;
  return caption +
         ((header.Flags & PSUIHDRF_PROPTITLE) != 0 ? u" Properties" : u" Printing Preferences");
}

// REASON_SET_RESULT (when the sheet ran) and REASON_DESTROY, the function added last first.
void EndFunctions(Session& session, bool shown, LONG result) {
  for (auto it = session.functions.rbegin(); shown && it != session.functions.rend(); ++it) {
    SETRESULT_INFO info{sizeof(SETRESULT_INFO), 0, (*it)->info.hComPropSheet, result};
    Call(**it, PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&info));
  }
  for (auto it = session.functions.rbegin(); it != session.functions.rend(); ++it)
    Call(**it, PROPSHEETUI_REASON_DESTROY, shown ? TRUE : FALSE);
}

// Runs the pages as one sheet; CPSUI_OK or CPSUI_CANCEL, or a negative error.
LONG RunSheet(Session& session, SheetFunction& root) {
  SheetSetup setup;
  setup.owner = session.owner;
  setup.caption = Caption(root, session.owner);
  setup.pages = std::move(session.pages);
  session.pages.clear();
  setup.afterApply = [&session] {
    for (const auto& page : session.optionsPages) page->ApplyNow();
  };
  session.running = true;
  const INT_PTR shown = RunPropertySheet(std::move(setup));
  session.running = false;
  if (shown < 0) return ERR_CPSUI_GETLASTERROR;
  return shown > 0 ? CPSUI_OK : CPSUI_CANCEL;
}

LONG RunSession(Session& session, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam, LPDWORD pResult) {
  SheetFunction& root = Register(session, nullptr, pfnPropSheetUI, lParam);
  if (!Initialize(session, root)) return ERR_CPSUI_GETLASTERROR;
  if (session.pages.empty()) {
    RecordEvent("CommonPropertySheetUIW: no page");
    EndFunctions(session, false, CPSUI_CANCEL);
    return ERR_CPSUI_NO_PROPSHEETPAGE;
  }
  const LONG result = RunSheet(session, root);
  EndFunctions(session, result >= 0, std::max(result, CPSUI_CANCEL));
  if (result < 0) return result;
  if (pResult != nullptr) *pResult = static_cast<DWORD>(result);
  RecordEvent("CommonPropertySheetUIW result=" + std::to_string(result));
  return 1;
}

}  // namespace
}  // namespace xj::ui

LONG CommonPropertySheetUIW(HWND hWndOwner, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam,
                            LPDWORD pResult) {
  if (pfnPropSheetUI == nullptr) return ERR_CPSUI_INVALID_LPARAM;
  xj::ui::Session session;
  session.owner = hWndOwner;
  xj::ui::tSessions.push_back(&session);
  const LONG answer = xj::ui::RunSession(session, pfnPropSheetUI, lParam, pResult);
  std::erase(xj::ui::tSessions, &session);
  // Pages that no sheet took over (a failure before it ran).
  for (HPROPSHEETPAGE page : session.pages) xj::ui::ReleasePageSource(page);
  return answer;
}
