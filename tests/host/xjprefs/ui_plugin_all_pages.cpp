// The user-interface plug-in built with every page of its sheets handed to the sheet, including
// the pages whose dialogs are not built yet (tab title and template only), so that a host test sees
// both sheets' whole page lists through the plug-in as the universal driver loads it.
#include "ui/sheets/property_sheets.h"

namespace {

const bool gAllPages = [] {
  AddPagesNotBuiltForTesting(true);
  return true;
}();

}  // namespace
