// Placeholder until the renderer's DEVMODE operations are built: every request is refused, so the
// universal driver keeps a zero-filled private part; there is no cache to empty.
#include "renderer/renderer_devmode.h"

HRESULT hrOEMDevMode(DWORD, POEMDMPARAM) { return E_NOTIMPL; }

void ResetDevmodeCache() {}
