// The page's command list sent as printer commands: the lines that a label application wrote in
// the command font become field records renumbered to the page's field count, barcode objects,
// device commands and page flags of the specials "<!KEYWORD value>", and automatic settings
// imports ("<$1>" to "<$5>").
#pragma once

#include "platform.h"
#include "renderer/state/oem_pdev.h"

// A line of the command list, with its closing zero.
inline constexpr DWORD kCommandLineSize = 4000;

// Sends the page's command list, after moving a pending command text into it, and empties it.
// S_OK when there was nothing to send or every record was written; otherwise the first failed
// write's result (the later lines are still sent).
HRESULT SendCommands(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);

// Writes "\r\n  undefined or unknown: <line> " into the job log while the job keeps one and the
// line is shorter than cbLine bytes (at most kCommandLineSize).
void SendUnknownCommandLog(POEMPDEV pOemPDev, LPCSTR pszLine, DWORD cbLine);
