// The page's command list: pending command-font text moved in as entries with their printer
// positions, the attributes their markers set for the next objects, and the position and unit
// conversions of the entries.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/page/device_fonts.h"
#include "renderer/page/printer_objects.h"
#include "renderer/page/printer_objects_internal.h"
#include "renderer/page/text_buffers.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"

namespace {

// Command texts of at most this many characters are no command: a single character (a blank of a
// line end) is never moved into the list.
constexpr size_t kShortestCommand = 2;
// Quarter turns of a rotation marker "<@90>", "<@180>", "<@270>"; any other angle is 0.
constexpr LONG kMarkerAngles[] = {90, 180, 270};

bool Contains(LPCSTR text, LPCSTR part) { return std::strstr(text, part) != nullptr; }

// The attributes of a marker "<@angle;...>": its rotation, ";i" for inverse text and the base
// point behind the first ";". They wait in the document's text state for the next object.
void TakeRotationMarker(LPCSTR text, DOCDATEN& doc) {
  const char* marker = std::strstr(text, "<@");
  if (marker == nullptr || !Contains(text, ">")) return;
  const char* after = marker + 2;
  const LONGLONG angle = DecimalPrefix(after, kMaxDecimalPrefix);
  doc.dwRotate = 0;
  for (DWORD turns = 1; turns <= std::size(kMarkerAngles); ++turns) {
    if (angle == kMarkerAngles[turns - 1]) doc.dwRotate = turns;
  }
  if (Contains(after, ";i") || Contains(after, ";I")) doc.dwInvers = 1;
  if (const char* semicolon = std::strchr(after, ';')) {
    doc.dwFusspunkt = static_cast<DWORD>(DecimalPrefix(semicolon + 1, kMaxDecimalPrefix));
  }
}

// Field definitions, field contents, barcode lines and special commands place themselves.
void DropRotationOfPlacedCommands(LPCSTR text, DOCDATEN& doc) {
  for (LPCSTR marker : {"<#", "<!", "AM[", "BM["}) {
    if (Contains(text, marker)) doc.dwRotate = 0;
  }
}

// The list's positions and colours hold kPageObjectEntries entries each.
bool CommandListFull(const KVBB_BUFFER& kvbb) { return kvbb.nCommands >= kPageObjectEntries; }

void EmptyCommandSlot(KVBB_BUFFER& kvbb) {
  kvbb.dwKommandoSize = 0;
  std::memset(kvbb.szKommandoZeichen, 0, kSlotSize);
}

}  // namespace

LONGLONG DecimalPrefix(LPCSTR text, LONGLONG limit) {
  if (text == nullptr) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  LONGLONG value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    const int digit = *text - '0';
    value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
  }
  return negative ? -value : value;
}

void CheckKommandoBuffer(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode) {
  OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (pOp == nullptr || pOp->pKVBBBuffer == nullptr) {
    DebugPrintW(TEXT("ERROR UNI(ddiTextOutUni.cpp):  CheckKommandoBuffer() pKVBBBuffer nicht ")
                    TEXT("gesetzt \r\n"));
    return;
  }
  KVBB_BUFFER& kvbb = *pOp->pKVBBBuffer;
  if (kvbb.dwKommandoSize == 0 || kvbb.szKommandoZeichen == nullptr ||
      std::strlen(kvbb.szKommandoZeichen) < kShortestCommand || pOp->pDruckDaten == nullptr ||
      kvbb.dwCurrentFont != kCommandFontText) {
    return;
  }
  LPCSTR text = kvbb.szKommandoZeichen;
  POINTL printer{};
  GetPrnObjectPos(pOemPDev, &kvbb.ptlKommandoPos, &printer,
                  pOp->pDruckDaten->bLandscape_CC != 0 ? 3 : 0, pDevmode);
  // The attributes act only with their command: an entry the list cannot take sets none.
  if (!CommandListFull(kvbb) && pOp->pDocDaten != nullptr) {
    DOCDATEN& doc = *pOp->pDocDaten;
    TakeRotationMarker(text, doc);
    DropRotationOfPlacedCommands(text, doc);
    if (Contains(text, "<!ROTATE>")) doc.bRotateCommand = 1;
  }
  AppendCommandEntry(*pOp, text, printer);
  EmptyCommandSlot(kvbb);
}

BOOL AppendCommandEntry(OEM_OP& op, LPCSTR pszText, POINTL ptlPrinter) {
  KVBB_BUFFER& kvbb = *op.pKVBBBuffer;
  if (CommandListFull(kvbb)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "command_list.cpp",
                              "AppendCommandEntry() %lu entries, command not stored \r\n"),
                kvbb.nCommands);
    if (CLogFile* log = JobLogOf(&op)) {
      log->Write(TEXT("\r\n [TextOut] ERROR the page's command list is full (%u entries): %S"),
                 kvbb.nCommands, pszText);
    }
    return FALSE;
  }
  // The text ends below the list's last byte, so that at least one closing zero always fits.
  const size_t room = kCommandsSize - 1 - kvbb.nCmdSize;
  const size_t length = std::min(std::strlen(pszText), room);
  std::memcpy(kvbb.szCommands + kvbb.nCmdSize, pszText, length);
  kvbb.nCmdSize += static_cast<DWORD>(length);
  for (int zero = 0; zero < 2; ++zero) {
    kvbb.szCommands[kvbb.nCmdSize] = 0;
    if (kvbb.nCmdSize + 1 < kCommandsSize) ++kvbb.nCmdSize;
  }
  kvbb.ptlCommandPos[kvbb.nCommands] = ptlPrinter;
  ++kvbb.nCommands;
  return TRUE;
}

void MovePendingCommand(POEMPDEV pOemPDev, const XJ_DEVMODE* pDevmode) {
  OEM_OP& op = *pOemPDev->pOp;
  KVBB_BUFFER& kvbb = *op.pKVBBBuffer;
  const BILDANTEILE& parts = *op.pBildanteile;
  POINTL printer{};
  GetPrnObjectPos(pOemPDev, &kvbb.ptlKommandoPos, &printer, 0, pDevmode);
  if (printer.x < 0) printer.x += parts.wBildTeile * parts.iBildTeilePosX[1];
  printer.y += ImagePartOffsetY(parts);
  AppendCommandEntry(op, kvbb.szKommandoZeichen, printer);
  EmptyCommandSlot(kvbb);
  kvbb.dwCurrentFont = kNoFont;
}

void StartCommandEntry(KVBB_BUFFER& kvbb, ULONG ulTextColor) {
  if (!CommandListFull(kvbb)) kvbb.wCommandColor[kvbb.nCommands] = LOWORD(ulTextColor);
}

void GetPrnObjectPos(POEMPDEV pOemPDev, const POINTL* pptlDevice, POINTL* pptlOut, DWORD dwRotation,
                     const XJ_DEVMODE* pDevmode) {
  PrinterPositionOf(pOemPDev, pptlDevice, pptlOut, dwRotation, pDevmode, &MasterUnitToMm100_TextOut,
                    TEXT("GetPrnObjectPos"));
}

LONG MasterUnitToMm100_TextOut(LONG value, DWORD dwMasterUnit) {
  if (dwMasterUnit == 0) {
    DebugPrintW(TEXT("UNI(ddiTextOutUni.cpp):  MasterUnitToMm100() ERROR dwMasterUnit auf 300 ")
                    TEXT("festgelegt \r\n"));
    dwMasterUnit = kDefaultMasterUnit;
  }
  return MulDiv(value, 2540, static_cast<INT>(dwMasterUnit));
}
