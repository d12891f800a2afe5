#include "renderer/plugin/command_callback.h"

#include <iterator>

#include "renderer/commands/send_path.h"
#include "renderer/job/document_flow.h"
#include "renderer/job/end_of_job.h"
#include "renderer/job/start_of_job.h"
#include "renderer/page/end_of_page.h"
#include "renderer/state/job_block.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/gpd/command_ids.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

// The names the entry trace line shows, by id; ids 50 and 51 have none.
constexpr const char* kCommandNames[] = {
    "NULL",
    "CMDID_START_JOB",
    "CMDID_START_DOC",
    "CMDID_START_PAGE",
    "CMDID_END_PAGE",
    "CMDID_END_DOC",
    "CMDID_END_JOB",
    "CMDID_COPIES",
    "CMDID_PORTRAIT",
    "CMDID_LANDSCAPE",
    "CMDID_YMOVE_ABS",
    "CMDID_YMOVE_RELUP",
    "CMDID_YMOVE_RELDOWN",
    "CMDID_XMOVE_ABS",
    "CMDID_XMOVE_RELLEFT",
    "CMDID_XMOVE_RELRIGHT",
    "CMDID_CR",
    "CMDID_LF",
    "CMDID_FF",
    "CMDID_PAPERSIZE",
    "CMDID_CUSTOM_PAPERSIZE",
    "CMDID_RIGHT_MODULE",
    "CMDID_LEFT_MODULE",
    " ",
    " ",
    "CMDID_RESOLUTION",
    " ",
    " ",
    " ",
    " ",
    "CMDID_SEND_MAGENTA",
    "CMDID_SEND_YELLOW",
    "CMDID_SEND_CYAN",
    "CMDID_SEND_BLACK",
    "CMDID_SEND_RED",
    "CMDID_SEND_GREEN",
    "CMDID_SEND_BLUE",
    "NULL",
};

// The raw line feed: ESC 'B' 0x00 and a 16-bit dot count; a longer move takes several.
constexpr BYTE kLineFeedEsc = 0x1B;
constexpr BYTE kLineFeedCode = 'B';
constexpr DWORD kMostDotsPerLineFeed = 0xFFFF;

// Rotation of the page: 90, 180 and 270 degrees are these quarter turns of the page output.
struct AngleTurns {
  DWORD angle;
  DWORD turns;
};
constexpr AngleTurns kAngleTurns[] = {{90, 3}, {180, 2}, {270, 1}};

// The parameters of one call; a parameter the call does not have counts as 0.
struct Params {
  DWORD count;
  const DWORD* values;
  DWORD operator[](DWORD i) const { return values != nullptr && i < count ? values[i] : 0; }
};

// The entry line with up to three of the parameters, one form for each number shown, so that
// nothing is formatted while no trace is open (cursor moves come by the thousand a page).
constexpr LPCWSTR kEntryLines[] = {
    XJ_TRACE_LINE("UNI", "command_callback.cpp", "CommandCallback() %S (%u) dwCount %u: \r\n"),
    XJ_TRACE_LINE("UNI", "command_callback.cpp", "CommandCallback() %S (%u) dwCount %u: %u \r\n"),
    XJ_TRACE_LINE("UNI", "command_callback.cpp",
                  "CommandCallback() %S (%u) dwCount %u: %u %u \r\n"),
    XJ_TRACE_LINE("UNI", "command_callback.cpp",
                  "CommandCallback() %S (%u) dwCount %u: %u %u %u \r\n"),
};

void TraceEntry(DWORD id, const Params& params) {
  const char* name = id < std::size(kCommandNames) ? kCommandNames[id] : "";
  const DWORD shown = params.values == nullptr ? 0 : params.count < 3 ? params.count : 3;
  DebugPrintW(kEntryLines[shown], name, id, params.count, params[0], params[1], params[2]);
}

const XJ_DEVMODE* PrivateDevmodeOf(PDEVOBJ pdevobj) {
  return static_cast<const XJ_DEVMODE*>(pdevobj->pOEMDM);
}

// The number of copies, and the copies record unless the module sends its copies with the page's
// objects or the page holds several columns.
HRESULT Copies(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, OEM_OP& op, DWORD copies) {
  const XJ_DEVMODE* pDevmode = PrivateDevmodeOf(pdevobj);
  DRUCKDATEN& print = *op.pDruckDaten;
  print.dwCopies = pDevmode != nullptr && (pDevmode->dwFlags & PDMFLAG_COPIES) != 0
                       ? pDevmode->dwAnzahlKopien
                       : copies;
  if (pDevmode == nullptr || (pDevmode->dwFlags & PDMFLAG_MULTICOL) != 0 ||
      op.pTreiberstrukturen == nullptr ||
      op.pTreiberstrukturen->SuppFeatures.dwFeature[FEATURE_FENWOLD] != 0) {
    return S_OK;
  }
  XjplRecordBuffer record;
  record.Format<XjplRecord::FBBA>(print.cSoh, print.dwCopies, print.cEtb);
  char value[16];
  StringCchPrintfA(value, std::size(value), "%d", static_cast<INT>(print.dwCopies));
  return SendRecordAndComment(pdevobj, pUniDrv, record, "\t// Copies ", value,
                              CopyFiles::EveryOpen);
}

HRESULT FormFeed(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const DRUCKDATEN& print) {
  XjplRecordBuffer record;
  record.Format<XjplRecord::FE>(print.cSoh, print.cEtb);
  return SendRecordAndComment(pdevobj, pUniDrv, record, "\t// FormFeed ", " ",
                              CopyFiles::EveryOpen);
}

// The head width in bytes to the left of a narrower label (none when positions count from the
// head's fixed edge), and the dots of a wider label beyond the head.
INT LeftMarginOf(const DRUCKDATEN& print, DWORD headBytes) {
  const ULONGLONG headDots = static_cast<ULONGLONG>(headBytes) * 8;
  if (print.bCorrectXPos != 0 || print.dwLabelWidth >= headDots) return 0;
  return static_cast<INT>(headBytes - print.dwLabelWidth / 8);
}
INT RightMarginOf(const DRUCKDATEN& print, DWORD headBytes) {
  const ULONGLONG headDots = static_cast<ULONGLONG>(headBytes) * 8;
  return print.dwLabelWidth > headDots ? static_cast<INT>(print.dwLabelWidth - headDots) : 0;
}
DWORD HeadBytesOf(const XJ_DEVMODE* pDevmode) {
  return pDevmode != nullptr ? pDevmode->FixedData.dwHeadWidthByte : 0;
}

void PaperSize(const XJ_DEVMODE* pDevmode, DRUCKDATEN& print, const Params& params) {
  print.dwLabelLength = params[0];
  print.dwLabelWidth = params[1];
  // Without the DEVMODE the head width is unknown: no corrections.
  print.nLeftMargin = pDevmode != nullptr ? LeftMarginOf(print, HeadBytesOf(pDevmode)) : 0;
  print.nRightMargin = pDevmode != nullptr ? RightMarginOf(print, HeadBytesOf(pDevmode)) : 0;
}

// The page's angle and quarter turns from the DEVMODE's rotation and the orientation.
void RotationOf(const XJ_DEVMODE* pDevmode, DRUCKDATEN& print) {
  const DWORD flags = pDevmode != nullptr ? pDevmode->dwFlags : 0;
  print.dwWinkel_CC = (flags & PDMFLAG_DREHEN) != 0 ? pDevmode->dwWinkel : 0;
  print.dwRotation_CC = 0;
  const bool landscape = print.bLandscape_CC == 1 && (flags & PDMFLAG_LANDSCAPE_DISABLE) == 0;
  const bool landscapeByPriority =
      pDevmode != nullptr && pDevmode->wPrioritaet == 1 && pDevmode->dmOrientation == 2;
  if (landscape || landscapeByPriority) print.dwWinkel_CC += 90;
  if (print.dwWinkel_CC > 359) print.dwWinkel_CC -= 360;
  for (const AngleTurns& entry : kAngleTurns) {
    if (print.dwWinkel_CC == entry.angle) print.dwRotation_CC = entry.turns;
  }
}

void CustomPaperSize(const XJ_DEVMODE* pDevmode, DRUCKDATEN& print, const Params& params) {
  print.dwLabelLength = params[0];
  print.dwLabelWidth = params[1];
  // A landscape page the DEVMODE does not allow is taken upright with length and width swapped.
  if (print.bLandscape_CC == 1 && pDevmode != nullptr &&
      (pDevmode->dwFlags & PDMFLAG_LANDSCAPE_DISABLE) != 0) {
    print.dwLabelLength = params[1];
    print.dwLabelWidth = params[0];
    print.bLandscape_CC = 0;
  }
  RotationOf(pDevmode, print);
  if (params.count >= 3) print.nCursorOriginX = static_cast<INT>(params[2]);
  const DWORD headBytes = HeadBytesOf(pDevmode);
  if (print.bCorrectXPos == 1 || pDevmode == nullptr) {
    print.nLeftMargin = 0;
  } else if (print.nCursorOriginX == 0) {
    print.nLeftMargin = LeftMarginOf(print, headBytes);
  }
  print.nRightMargin = pDevmode != nullptr ? RightMarginOf(print, headBytes) : 0;
}

// The raster row moved to, with the raw line feed in compressed transmission.
void MoveToRow(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, DRUCKDATEN& print, DWORD row,
               DWORD dots) {
  print.dwLine = row;
  if (print.bCompress == 1) static_cast<void>(SendLineFeed(pdevobj, pUniDrv, dots));
}

// The ids that work on the job's print state; false for an id that is not one of them.
bool PrintStateCommand(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, DWORD id, const Params& params,
                       HRESULT& hr) {
  OEM_OP* pOp = JobBlockOf(pdevobj);
  DRUCKDATEN* pPrint = pOp != nullptr ? pOp->pDruckDaten : nullptr;
  switch (id) {
    case CMDID_COPIES:
    case CMDID_PORTRAIT:
    case CMDID_LANDSCAPE:
    case CMDID_YMOVE_ABS:
    case CMDID_YMOVE_RELDOWN:
    case CMDID_XMOVE_ABS:
    case CMDID_CR:
    case CMDID_FF:
    case CMDID_PAPERSIZE:
    case CMDID_CUSTOM_PAPERSIZE:
    case CMDID_RIGHT_MODULE:
    case CMDID_LEFT_MODULE:
    case CMDID_MEMCARD_OFF:
    case CMDID_MEMCARD_ON:
      break;
    default:
      return false;
  }
  hr = S_OK;
  if (pPrint == nullptr) return true;
  DRUCKDATEN& print = *pPrint;
  switch (id) {
    case CMDID_COPIES:
      hr = Copies(pdevobj, pUniDrv, *pOp, params[0]);
      break;
    case CMDID_PORTRAIT:
      print.bLandscape_CC = 0;
      break;
    case CMDID_LANDSCAPE:
      print.bLandscape_CC = 1;
      break;
    case CMDID_YMOVE_ABS:
      MoveToRow(pdevobj, pUniDrv, print, params[0], params[0]);
      break;
    case CMDID_YMOVE_RELDOWN:
      MoveToRow(pdevobj, pUniDrv, print, print.dwLine + params[0], params[0]);
      break;
    case CMDID_XMOVE_ABS:
      print.dwCursorX = params[0];
      break;
    case CMDID_CR:
      print.dwCursorX = 0;
      break;
    case CMDID_FF:
      hr = FormFeed(pdevobj, pUniDrv, print);
      break;
    case CMDID_PAPERSIZE:
      PaperSize(PrivateDevmodeOf(pdevobj), print, params);
      break;
    case CMDID_CUSTOM_PAPERSIZE:
      CustomPaperSize(PrivateDevmodeOf(pdevobj), print, params);
      break;
    case CMDID_RIGHT_MODULE:
      print.bCorrectXPos = 0;
      break;
    case CMDID_LEFT_MODULE:
      print.bCorrectXPos = 1;
      break;
    case CMDID_MEMCARD_OFF:
      print.bMemCard = 0;
      break;
    case CMDID_MEMCARD_ON:
      print.bMemCard = 1;
      break;
  }
  return true;
}

}  // namespace

HRESULT CommandCallback(PDEVOBJ pdevobj, DWORD dwCallbackID, DWORD dwCount, PDWORD pdwParams,
                        INT* piResult, IPrintOemDriverUni* pUniDrv) {
  const Params params{dwCount, pdwParams};
  if (piResult != nullptr) *piResult = 0;
  TraceEntry(dwCallbackID, params);
  // The cursor moves hand their parameter back whether or not a job is open.
  if (piResult != nullptr &&
      (dwCallbackID == CMDID_YMOVE_ABS || dwCallbackID == CMDID_YMOVE_RELDOWN ||
       dwCallbackID == CMDID_XMOVE_ABS)) {
    *piResult = static_cast<INT>(params[0]);
  }
  HRESULT hr = S_OK;
  switch (dwCallbackID) {
    case CMDID_START_JOB:
      return StartJob(pdevobj, pUniDrv);
    case CMDID_END_JOB:
      return EndJob(pdevobj, pUniDrv);
    case CMDID_RESOLUTION:
      return S_OK;
    case CMDID_START_DOC:
      hr = StartDoc(pdevobj, pUniDrv);
      break;
    case CMDID_START_PAGE:
      hr = StartPage(pdevobj, pUniDrv);
      break;
    case CMDID_END_PAGE:
      hr = EndPage(pdevobj, pUniDrv);
      break;
    case CMDID_END_DOC:
      hr = EndDoc(pdevobj, pUniDrv);
      break;
    default:
      if (!PrintStateCommand(pdevobj, pUniDrv, dwCallbackID, params, hr)) {
        DebugPrintW(
            XJ_TRACE_LINE("UNI", "command_callback.cpp", "dwCallbackID %u not supported. \r\n"),
            dwCallbackID);
        return E_FAIL;
      }
      break;
  }
  // A step whose senders went on after a failed write still fails (START_JOB and END_JOB see to
  // that themselves).
  return JobStepResult(JobBlockOf(pdevobj), hr);
}

HRESULT SendLineFeed(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, DWORD dots) {
  const OEM_OP* pOp = JobBlockOf(pdevobj);
  if (pOp == nullptr || pOp->pDruckDaten == nullptr ||
      (pOp->pDruckDaten->dwDocFeatures & DOC_FEATURE_QUALITY) != 0) {
    return S_OK;
  }
  // A move beyond one line feed's 16 bits goes as several line feeds.
  HRESULT hr = S_OK;
  do {
    const DWORD step = dots > kMostDotsPerLineFeed ? kMostDotsPerLineFeed : dots;
    const BYTE lineFeed[] = {kLineFeedEsc, kLineFeedCode, 0x00, static_cast<BYTE>(step & 0xFF),
                             static_cast<BYTE>((step >> 8) & 0xFF)};
    hr = SendData(pdevobj, pUniDrv, lineFeed, sizeof(lineFeed), FALSE, TRUE, CopyFiles::EveryOpen);
    dots -= step;
  } while (dots > 0 && SUCCEEDED(hr));
  return hr;
}
