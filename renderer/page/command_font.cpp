// The command font's runs: a stop character, a new line or a new command ends the pending entry,
// every other run joins it or starts the next one at its position, in the colour of its text.
#include "renderer/page/command_font.h"

#include <cstring>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/page/device_fonts.h"
#include "renderer/page/text_buffers.h"

namespace {

// A pending command text longer than this goes on in the next entry without a position of its own.
constexpr DWORD kLongCommand = 170;
// Field definitions, field contents, barcode lines and special commands each begin an entry.
constexpr const char* kCommandStarts[] = {"AM[", "BM[", "<#", "<!", "<@"};

// The blocks the command font works on.
bool HasCommandBlocks(const OEM_OP* pOp) {
  return pOp != nullptr && pOp->pKVBBBuffer != nullptr && pOp->pDruckDaten != nullptr &&
         pOp->pDocDaten != nullptr && pOp->pBildanteile != nullptr &&
         pOp->pKVBBBuffer->szKommandoZeichen != nullptr && pOp->pKVBBBuffer->szCommands != nullptr;
}

// A run of one line end or blank, or one character followed by a line end in the string.
bool IsStopRun(LPCWSTR text, ULONG count) {
  if (count != 1) return false;
  const auto lineEnd = [](WCHAR c) { return c == kCarriageReturn || c == kLineFeed; };
  return lineEnd(text[0]) || lineEnd(text[1]) || text[0] == kBlank;
}

bool BeginsCommand(LPCSTR run) {
  for (const char* start : kCommandStarts) {
    if (std::strstr(run, start) != nullptr) return true;
  }
  return false;
}

// The position of a run that starts an entry: the first glyph's, moved by the page's image parts.
POINTL EntryPosition(const OEM_OP& op, const GLYPHPOS* pgp) {
  const BILDANTEILE& parts = *op.pBildanteile;
  POINTL position = pgp[0].ptl;
  const SHORT orientation = op.pDocDaten->sPaperOrientation;
  if (orientation == kPortrait) position.y += ImagePartOffsetY(parts);
  if (orientation == kLandscape) position.x += parts.wBildTeile * parts.iBildTeilePosX[1];
  return position;
}

void Append(KVBB_BUFFER& kvbb, LPCSTR run) {
  AppendPendingText(kvbb.szKommandoZeichen, &kvbb.dwKommandoSize, kSlotSize, run,
                    static_cast<DWORD>(std::strlen(run)));
}

}  // namespace

BOOL CommandTextOut(POEMPDEV pOemPDev, STROBJ* pstro, DWORD* pdwStop, DWORD dwKommandoFontFlags,
                    XJ_DEVMODE* pDevmode) {
  if (pdwStop != nullptr) *pdwStop = 0;
  if (pstro == nullptr) return FALSE;
  GlyphRuns runs(pstro);
  if (!runs.HasText()) return FALSE;
  ULONG count = 0;
  GLYPHPOS* pgp = nullptr;
  LPWSTR text = nullptr;
  while (runs.Next(&count, &pgp, &text)) {
    if (!DrawCommandGlyphs(pOemPDev, count, text, pgp, pdwStop, dwKommandoFontFlags, pDevmode))
      return FALSE;
  }
  return TRUE;
}

BOOL DrawCommandGlyphs(POEMPDEV pOemPDev, ULONG cGlyphs, LPCWSTR pwszText, const GLYPHPOS* pgp,
                       DWORD* pdwStop, DWORD dwKommandoFontFlags, XJ_DEVMODE* pDevmode) {
  DWORD stop = 0;
  if (pdwStop == nullptr) pdwStop = &stop;
  *pdwStop = 0;
  OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (!HasCommandBlocks(pOp) || pwszText == nullptr || pgp == nullptr || pDevmode == nullptr)
    return FALSE;
  if (cGlyphs == 0) return TRUE;
  KVBB_BUFFER& kvbb = *pOp->pKVBBBuffer;
  BILDANTEILE& parts = *pOp->pBildanteile;
  const LONG y = pgp[0].ptl.y;
  const bool newLine =
      pDevmode->wTTFDesegm == 0 && parts.lGlyphPosY_Old > 0 && parts.lGlyphPosY_Old != y;
  HeapBlock<char> run(
      static_cast<char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size_t{cGlyphs} + 1)));
  if (run == nullptr ||
      WideCharToMultiByte(CP_ACP, 0, pwszText, static_cast<INT>(cGlyphs), run.get(),
                          static_cast<INT>(cGlyphs), nullptr, nullptr) == 0) {
    return FALSE;
  }
  if ((dwKommandoFontFlags & kSingleSignStop) != 0 && IsStopRun(pwszText, cGlyphs)) {
    *pdwStop = 1;
    CheckKommandoBuffer(pOemPDev, pDevmode);
    kvbb.dwCurrentFont = kNoFont;
    return TRUE;
  }
  const bool longPending = kvbb.dwKommandoSize > kLongCommand;
  // A new line or a new command ends the pending entry, the page's first one too: were the first
  // entry to take every line until a text of another kind comes, a page's command lines would
  // reach the printer as one line and be lost.
  if (kvbb.dwKommandoSize > 0 &&
      (newLine || (kvbb.dwCurrentFont == kCommandFontText && BeginsCommand(run.get())))) {
    MovePendingCommand(pOemPDev, pDevmode);
  }
  if (kvbb.dwKommandoSize == 0) {
    const ULONG colour =
        pOp->pBildverarbeitung != nullptr ? pOp->pBildverarbeitung->ulTextColor : 0;
    StartCommandEntry(kvbb, colour);
    // A long text moved on goes on in this entry from the place it had.
    if (!longPending) {
      kvbb.ptlKommandoPos = EntryPosition(*pOp, pgp);
      parts.lGlyphPosY_Old = kvbb.ptlKommandoPos.y;
    }
  } else if (kvbb.dwCurrentFont != kCommandFontText && !longPending) {
    return FALSE;
  }
  Append(kvbb, run.get());
  return TRUE;
}
