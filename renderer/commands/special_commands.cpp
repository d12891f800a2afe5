// Placeholder until the special commands are built: SendCommands sends nothing and succeeds.
#include "renderer/commands/special_commands.h"

HRESULT SendCommands(PDEVOBJ /*pdevobj*/, IPrintOemDriverUni* /*pUniDrv*/) { return S_OK; }
