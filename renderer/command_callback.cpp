// Placeholder until the command callback and the job steps are built: every id is accepted and
// does nothing.
#include "renderer/command_callback.h"

HRESULT CommandCallback(PDEVOBJ, DWORD, DWORD, PDWORD, INT* piResult, IPrintOemDriverUni*) {
  if (piResult != nullptr) *piResult = 0;
  return S_OK;
}
