// The command font: text in the face "XJPL Command LP" carries printer commands. It is not
// printed but collected, run by run, into the page's command entries with their printer positions
// and colours, which the end of the page sends as printer commands.
#pragma once

#include "platform.h"
#include "renderer/state/oem_pdev.h"
#include "settings/devmode/xj_devmode.h"

// The flag of dwKommandoFontFlags ("Single_Sign_Stop") by which a line end or a single blank
// finishes the pending command.
inline constexpr DWORD kSingleSignStop = 0x2;

// Collects the text's glyph runs as command entries; FALSE without a string object or memory, or
// when a run could not be collected (the rest of the text is not collected). *pdwStop is 1 when
// the last run was a stop character.
BOOL CommandTextOut(POEMPDEV pOemPDev, STROBJ* pstro, DWORD* pdwStop, DWORD dwKommandoFontFlags,
                    XJ_DEVMODE* pDevmode);

// One run of cGlyphs characters with its glyph positions; pwszText is zero-terminated behind the
// run's characters (the rest of the string follows them). The run joins the pending command, or
// starts a new entry at its position (on a new line, or with a new field definition, field
// content, barcode line or special command, the pending text first goes into the list). With
// kSingleSignStop, a line end or a single blank finishes the pending command (*pdwStop 1) and is
// not collected. FALSE without the job's blocks, a text or positions, when the run cannot be
// converted, or when it follows text of another kind that the command text was not ended by.
BOOL DrawCommandGlyphs(POEMPDEV pOemPDev, ULONG cGlyphs, LPCWSTR pwszText, const GLYPHPOS* pgp,
                       DWORD* pdwStop, DWORD dwKommandoFontFlags, XJ_DEVMODE* pDevmode);
