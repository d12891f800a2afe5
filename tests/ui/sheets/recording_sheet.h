// The universal driver's common property sheet as the sheet tests play it: records every call of
// pfnComPropSheet with a copy of the page it adds, and answers with a page handle (the page's
// number) or the error the test sets.
#pragma once

#include <string>
#include <vector>

#include "platform.h"

namespace xjuitest {

struct RecordedPage {
  UINT function = 0;
  PROPSHEETPAGEW page{};
  std::u16string title;  // copied when the page is added, as the sheet does
};

class RecordingSheet {
 public:
  // A PROPSHEETUI_INFO of the given reason whose sheet is this recorder.
  PROPSHEETUI_INFO Info(WORD reason, LPARAM lParamInit) {
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof info;
    info.Version = PROPSHEETUI_INFO_VERSION;
    info.Flags = PSUIINFO_UNICODE;
    info.Reason = reason;
    info.hComPropSheet = reinterpret_cast<HANDLE>(this);
    info.pfnComPropSheet = Call;
    info.lParamInit = lParamInit;
    return info;
  }

  // The template ids of the added pages, in order.
  std::vector<WORD> Templates() const {
    std::vector<WORD> ids;
    for (const RecordedPage& call : calls)
      ids.push_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(call.page.pszTemplate)));
    return ids;
  }

  std::vector<RecordedPage> calls;
  LONG_PTR error = 0;  // non-zero: the answer to every add

 private:
  static LONG_PTR CALLBACK Call(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM) {
    auto* self = reinterpret_cast<RecordingSheet*>(sheet);
    RecordedPage call;
    call.function = function;
    if (function == CPSFUNC_ADD_PROPSHEETPAGEW && lParam1 != 0) {
      call.page = *reinterpret_cast<const PROPSHEETPAGEW*>(lParam1);
      if (call.page.pszTitle != nullptr) call.title = call.page.pszTitle;
      call.page.pszTitle = nullptr;
    }
    self->calls.push_back(call);
    return self->error != 0 ? self->error : static_cast<LONG_PTR>(self->calls.size());
  }
};

}  // namespace xjuitest
