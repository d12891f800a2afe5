// The facts about a printer, the user and the network that the sheets show and test rights by.
#pragma once

#include "platform.h"
#include "ui/state/network_options.h"

// TRUE when the token of the calling thread (else of the process) holds the built-in alias
// S-1-5-32-rid as an enabled group. Every failure counts as not held.
BOOL IsBuiltinGroupMember(DWORD rid);

// Fills options from the printer's level-2 record, the user, the computer and the printer's port
// (EnumPortsW level 2 on the printer's server). A field whose source fails stays empty or 0.
// Returns 0.
DWORD IsNetworkPrinter(HANDLE hPrinter, NETWORK_OPTIONS* options);
