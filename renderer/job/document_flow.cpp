#include "renderer/job/document_flow.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "renderer/commands/device_params.h"
#include "renderer/commands/document_commands.h"
#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/prefix_suffix_file.h"
#include "renderer/commands/send_path.h"
#include "renderer/job/start_of_job.h"
#include "renderer/page/band_images.h"
#include "renderer/readers/job_tools.h"
#include "renderer/state/job_block.h"
#include "renderer/state/job_framing.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

static_assert(sizeof(XJ_DEVMODE::szPassword) == sizeof(DEVMODE_PASSWORT),
              "the integrity string fills its field with its terminator");

// "SendJobName" 2 or more: no job name, and no job id of the page either.
constexpr DWORD kNoJobName = 2;
// Characters of each object text that a new page clears.
constexpr size_t kClearedTextChars = 130;
// A multi-page document prints at most ten pages by its print order.
constexpr DWORD kMaxOrderedPages = 10;
constexpr DWORD kHighestOrderedNumber = 11;
constexpr int kOrderPasses = 5;
constexpr size_t kPrintOrderChars = 32;  // with the terminator
constexpr DWORD kCutterModeInterval = 4;
constexpr DWORD kCutterModeEndCut = 6;
constexpr DWORD kMultiColumnCutPauseMs = 1500;

POEMPDEV PdevOf(PDEVOBJ pdevobj) {
  return pdevobj != nullptr ? static_cast<POEMPDEV>(pdevobj->pdevOEM) : nullptr;
}

XJ_DEVMODE* JobDevmodeOf(PDEVOBJ pdevobj) { return static_cast<XJ_DEVMODE*>(pdevobj->pOEMDM); }

// The blocks every step of the document needs; without one the step logs stepName's error line
// ("\r\n [START_DOC] ERROR ...") and ends with E_FAIL.
OEM_OP* FlowBlocksOf(PDEVOBJ pdevobj, LPCWSTR stepName) {
  OEM_OP* pOp = JobBlockOf(pdevobj);
  if (pOp == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "document_flow.cpp", "%s pOp ERROR \r\n"), stepName);
    return nullptr;
  }
  if (pOp->pDruckDaten != nullptr && pOp->pBildverarbeitung != nullptr &&
      pOp->pTreiberstrukturen != nullptr) {
    return pOp;
  }
  if (CLogFile* log = JobLogOf(pOp))
    log->Write(TEXT("\r\n [%s] ERROR mind. eine Struktur = NULL"), stepName);
  DebugPrintW(
      XJ_TRACE_LINE("ERROR UNI", "document_flow.cpp", "%s ERROR mind. eine Struktur = NULL \r\n"),
      stepName);
  return nullptr;
}

void WriteLog(const OEM_OP& op, LPCWSTR line) {
  if (CLogFile* log = JobLogOf(&op)) log->Write(TEXT("%s"), line);
}

// A comment line that goes out only while the job wants comment lines.
void SendComment(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, LPCSTR text, LPCSTR value) {
  if (JobWantsCommentLines(JobBlockOf(pdevobj)))
    static_cast<void>(SendeKommentar(text, value, pdevobj, pUniDrv));
}

// ---------------------------------------------------------------------------
// START_PAGE

// The object tables and the page image of the page before are cleared.
void ResetPageImage(POEMPDEV pOemPDev) {
  OEM_OP& op = *pOemPDev->pOp;
  if (BILDANTEILE* parts = op.pBildanteile) {
    parts->wBildTeile = 0;
    parts->dwAMSatzBildteile = 1;
    parts->lGlyphPosY_Old = 0;
    for (size_t i = 0; i < kPageObjectEntries; ++i) {
      parts->iAMSatzImBildteilNr[i] = 0;
      std::fill_n(parts->szAMSatzText[i], kClearedTextChars, u'\0');
    }
    std::fill(std::begin(parts->iBildTeilePosY), std::end(parts->iBildTeilePosY), 0);
    std::fill(std::begin(parts->iBildTeilePosX), std::end(parts->iBildTeilePosX), 0);
    std::fill(std::begin(parts->lAMSatzTextYPos), std::end(parts->lAMSatzTextYPos), 0);
    parts->iAnzahlAMSaetze = 0;
  }
  // The headers are cleared even without a page image: a page whose image was lost keeps them,
  // and its last bands would otherwise refuse this page's.
  BILDVERARBEITUNG& image = *op.pBildverarbeitung;
  if (image.pBufStart != nullptr && op.hBufferHeap != nullptr) vFreeBuffer(pOemPDev);
  image.bHeadersFilled = 0;
  image.bmFileHeader = {};
  image.bmInfoHeader = {};
  image.bPaletteUsed = 0;
}

// The page's job id: the page number, as many characters as fit in the record's eight.
void FormatJobId(XjplRecordBuffer& record, XjplFraming f, DWORD page) {
  if (page < 1000) {
    record.Format<XjplRecord::FBEB_SpacePage>(f.cSoh, page, f.cEtb);
  } else if (page < 10000) {
    record.Format<XjplRecord::FBEB_Page>(f.cSoh, page, f.cEtb);
  } else if (page < 100000) {
    record.Format<XjplRecord::FBEB_SpaceHash>(f.cSoh, page, f.cEtb);
  } else if (page <= 999999) {
    record.Format<XjplRecord::FBEB_Hash>(f.cSoh, page, f.cEtb);
  } else {
    record.Format<XjplRecord::FBEB>(f.cSoh, page, f.cEtb);
  }
}

// Page number of a multi-page job, the page's job id and the code page.
void SendPageNumbers(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op,
                     const XJ_DEVMODE* dm) {
  const DRUCKDATEN& print = *op.pDruckDaten;
  const PRN_INTERFACE& iface = op.pTreiberstrukturen->Interface;
  const XjplFraming f = FramingOfJob(&op);
  const CommentValue page("%d", print.dwPage);
  XjplRecordBuffer record;
  if (print.bMultiPage == 1) {
    record.Format<XjplRecord::FBG>(f.cSoh, print.dwPage, f.cEtb);
    static_cast<void>(
        SendRecordAndComment(pdevobj, pUniDrv, record, "\t\t\t// Page #", page.Text()));
  }
  if (iface.dwSendJobName < kNoJobName &&
      op.pTreiberstrukturen->SuppFeatures.dwFeature[FEATURE_FENWOLD] == 0 &&
      GroupOn(iface.dwDlgEnable, kDlgEnableSecondGroup) && print.dwSendParam < 2) {
    FormatJobId(record, f, print.dwPage);
    static_cast<void>(
        SendRecordAndComment(pdevobj, pUniDrv, record, "\t\t// Job ID ", page.Text()));
  }
  if (dm != nullptr && dm->bSendCodepage == 1 && print.dwSendParam == 0) {
    const DWORD codepage = dm->wCodepage;
    if (codepage <= 9) {
      record.Format<XjplRecord::FCCN>(f.cSoh, codepage, f.cEtb);
    } else {
      record.Format<XjplRecord::FCCN_2Digits>(f.cSoh, codepage, f.cEtb);
    }
    static_cast<void>(SendRecordAndComment(pdevobj, pUniDrv, record, "\t// Codepage ",
                                           CommentValue("%d ", codepage).Text()));
  }
}

// Device parameters of a multi-page job, then label size, rotation, options and device settings.
void SendPageSetup(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op, XJ_DEVMODE* dm) {
  const DRUCKDATEN& print = *op.pDruckDaten;
  if (print.bMultiPage == 1 && print.dwSendParam == 0) {
    static_cast<void>(SendPrinterParam(pdevobj, pUniDrv, nullptr, nullptr));
  }
  if (print.dwSendParam >= 2) return;
  static_cast<void>(SendLabelSize(pdevobj, pUniDrv));
  if (dm == nullptr) return;
  if (SUCCEEDED(SendRotateMirror(pdevobj, pUniDrv, dm))) SendComment(pdevobj, pUniDrv, "\t\t", "");
  SendDevmodePrinterParam(pdevobj, pUniDrv, dm);
  SendDeviceSettingsParam(pdevobj, pUniDrv, dm);
}

// Inverse print, the "[POST_DOCUMENT]" section, and the line end that stands for the comments.
void SendPageEnd(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, OEM_OP& op, const XJ_DEVMODE* dm) {
  const XjplFraming f = FramingOfJob(&op);
  XjplRecordBuffer record;
  if (dm != nullptr && (dm->dwFlags & PDMFLAG_INVERS) != 0) {
    record.Format<XjplRecord::FCDH_1>(f.cSoh, f.cEtb);
    static_cast<void>(SendRecordAndComment(pdevobj, pUniDrv, record, "\t// Inverse print ", " "));
  } else {
    record.Format<XjplRecord::FCDH_0>(f.cSoh, f.cEtb);
    static_cast<void>(SendRecordAndComment(pdevobj, pUniDrv, record, "\t// Normal print ", " "));
  }
  if (PrePostCommandsWanted(&op))
    static_cast<void>(ReadPrePostCommands(pdevobj, pUniDrv, kSectionPostDocument));
  if (!JobWantsCommentLines(&op)) static_cast<void>(SendeKommentar("", "", pdevobj, pUniDrv));
  op.pBildverarbeitung->bFarbdrucker = 0;
  // A printer without the graphics path is told the page number in binary; either byte may be 0.
  const DRUCKDATEN& print = *op.pDruckDaten;
  if ((print.dwDocFeatures & DOC_FEATURE_QUALITY) == 0 && print.bCompress == 1) {
    record.Format<XjplRecord::PageStart>(f.cSoh, static_cast<char>(print.dwPage & 0xFF),
                                         static_cast<char>((print.dwPage >> 8) & 0xFF), f.cEtb);
    static_cast<void>(SendRecord(pdevobj, pUniDrv, record));
  }
}

// ---------------------------------------------------------------------------
// END_DOC

// Overwrites the page numbers above pages in the print order: the first occurrence of each number
// per pass with ';' (the 10 with ';' and a blank). True when anything was overwritten.
bool CorrectPrintOrder(WCHAR (&order)[kPrintOrderChars], DWORD pages) {
  bool replaced = false;
  for (int pass = 0; pass < kOrderPasses; ++pass) {
    for (DWORD n = pages + 1; n <= kHighestOrderedNumber; ++n) {
      WCHAR number[4] = {};
      StringCchPrintfW(number, std::size(number), TEXT("%u"), n);
      const std::u16string_view text(order);
      const size_t at = text.find(number);
      if (at == std::u16string_view::npos) continue;
      order[at] = u';';
      if (n == 10 && pages < 10) order[at + 1] = u' ';
      replaced = true;
    }
  }
  return replaced;
}

// The pages a multi-page document prints, in its print order, then the print start.
void SendPrintOrder(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op) {
  DRUCKDATEN& print = *op.pDruckDaten;
  print.dwPage = std::min(print.dwPage, kMaxOrderedPages);
  WCHAR order[kPrintOrderChars] = TEXT("1");
  if (const XJ_DEVMODE* dm = JobDevmodeOf(pdevobj)) {
    StringCchCopyNW(order, kPrintOrderChars, dm->szPrintOrder, kPrintOrderChars - 1);
  }
  if (order[0] != 0 && CorrectPrintOrder(order, print.dwPage)) {
    if (CLogFile* log = JobLogOf(&op)) {
      log->Write(TEXT("\r\nKorrigierter pPrintOrderString = %s (CMDID_END_DOC) "), order);
    }
  }
  const XjplFraming f = FramingOfJob(&op);
  XjplRecordBuffer record;
  if (order[0] == 0) {
    record.Format<XjplRecord::FBH_1To>(f.cSoh, print.dwPage, f.cEtb);
  } else {
    char narrow[kPrintOrderChars] = {};
    if (WideCharToMultiByte(CP_ACP, 0, order, -1, narrow, sizeof(narrow), nullptr, nullptr) == 0)
      narrow[0] = 0;
    // The order comes from the DEVMODE: nothing in it may end its record.
    NeutraliseRecordText(narrow, f);
    record.Format<XjplRecord::FBH>(f.cSoh, static_cast<const char*>(narrow), f.cEtb);
  }
  if (SendRecordAndComment(pdevobj, pUniDrv, record, "\t\t\t// Pages to print ", " ") == S_OK) {
    static_cast<void>(SendStartPrint(pdevobj, pUniDrv));
  }
}

// The single cut at the end of a single-page document whose cutter parameters went out. In the
// interval mode the printer has cut the last label itself when the labels fill whole intervals.
void SendEndCut(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op) {
  const XJ_DEVMODE* dm = JobDevmodeOf(pdevobj);
  const DRUCKDATEN& print = *op.pDruckDaten;
  const DWORD mode = dm != nullptr ? dm->cutter_dwMode : 0;
  if (op.pTreiberstrukturen->SuppFeatures.dwFeature[FEATURE_CUTTER] == 0) return;
  if (print.bEndCut != 1 && mode != kCutterModeInterval && mode != kCutterModeEndCut) return;
  if ((op.pTreiberstrukturen->dwSentParamGroups & kSentCutter) == 0) return;
  if (op.pDocDaten == nullptr || op.pDocDaten->dwNo_FBC != 0) return;
  if (mode == kCutterModeInterval) {
    const DWORD interval = std::max<DWORD>(dm->cutter_dwInterval, 1);
    if ((print.dwCopies * print.dwPage) % interval == 0) return;
  }
  if (dm != nullptr && (dm->dwFlags & PDMFLAG_MULTICOL) != 0)
    WaitMilliseconds(kMultiColumnCutPauseMs);
  const XjplFraming f = FramingOfJob(&op);
  XjplRecordBuffer record;
  record.Format<XjplRecord::EC>(f.cSoh, f.cEtb);
  static_cast<void>(SendRecordAndComment(pdevobj, pUniDrv, record, "\t// Cutter Singlecut ", ""));
}

}  // namespace

HRESULT StartDoc(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  POEMPDEV pOemPDev = PdevOf(pdevobj);
  if (pOemPDev == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "document_flow.cpp", "StartDoc() pOemPDev ERROR \r\n"));
    return E_FAIL;
  }
  // A document without START_JOB sets up its job here.
  if (pOemPDev->pOp == nullptr) static_cast<void>(StartJob(pdevobj, pUniDrv));
  if (pOemPDev->pOp == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "document_flow.cpp", "StartDoc() pOp ERROR \r\n"));
    return E_FAIL;
  }
  WriteLog(*pOemPDev->pOp, TEXT("\r\n [START_DOC]"));
  OEM_OP* pOp = FlowBlocksOf(pdevobj, TEXT("START_DOC"));
  if (pOp == nullptr) return E_FAIL;
  if (JobWantsCommentLines(pOp)) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    static_cast<void>(SendTimeComment("\t// START_DOC ", now, "  \r\n", pdevobj, pUniDrv));
  }
  pOp->pDruckDaten->dwPage = 0;
  if (XJ_DEVMODE* dm = JobDevmodeOf(pdevobj)) {
    if (std::memcmp(dm->szPassword, DEVMODE_PASSWORT, sizeof(DEVMODE_PASSWORT)) == 0) {
      static_cast<void>(SendMaterial(pdevobj, pUniDrv, dm));
    } else {
      WriteLog(
          *pOp,
          TEXT(
              "\r\n [START_DOC] Achtung, Probleme mit pXJ_Devmode - Bitte ein Treiberreset durchführen."));
    }
  }
  return S_OK;
}

HRESULT StartPage(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  OEM_OP* pOp = FlowBlocksOf(pdevobj, TEXT("START_PAGE"));
  if (pOp == nullptr) return E_FAIL;
  ResetPageImage(PdevOf(pdevobj));
  DRUCKDATEN& print = *pOp->pDruckDaten;
  print.dwPage += 1;
  print.dwLine = 0;
  print.dwCursorX = static_cast<DWORD>(print.nCursorOriginX);
  print.dwFields = 0;
  if (pOp->pDocDaten != nullptr) ResetCommandAttributes(*pOp->pDocDaten);
  SendComment(pdevobj, pUniDrv, "\r\n\t// START_PAGE ", " ");
  WriteLog(*pOp, TEXT("\r\n [START_PAGE]"));
  XJ_DEVMODE* dm = JobDevmodeOf(pdevobj);
  SendPageNumbers(pdevobj, pUniDrv, *pOp, dm);
  SendPageSetup(pdevobj, pUniDrv, *pOp, dm);
  SendPageEnd(pdevobj, pUniDrv, *pOp, dm);
  return S_OK;
}

HRESULT EndDoc(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  OEM_OP* pOp = FlowBlocksOf(pdevobj, TEXT("END_DOC"));
  if (pOp == nullptr) return E_FAIL;
  WriteLog(*pOp, TEXT("\r\n [END_DOC]"));
  SendComment(pdevobj, pUniDrv, "\t// END_DOC ", " ");
  if (pOp->pDruckDaten->bMultiPage == 1) {
    SendPrintOrder(pdevobj, pUniDrv, *pOp);
  } else {
    SendEndCut(pdevobj, pUniDrv, *pOp);
  }
  if (PrePostCommandsWanted(pOp))
    static_cast<void>(ReadPrePostCommands(pdevobj, pUniDrv, kSectionPostPrintStart));
  return S_OK;
}
