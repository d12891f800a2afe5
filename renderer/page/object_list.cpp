#include "renderer/page/object_list.h"

#include <cstdint>
#include <iterator>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/send_path.h"
#include "renderer/page/object_tables.h"
#include "renderer/page/printer_objects_internal.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

// Barcode numbers begin here; texts of vector fonts have lower ones.
constexpr LONG kFirstBarcodeNumber = 30;
// Objects whose rebuilt records are shorter than this are traced.
constexpr size_t kTracedRecordSize = 100;
constexpr int kNoEntry = -1;

// The page's image-part table as the output reads it. Each entry with an object text of its own
// (below iAnzahlAMSaetze) keeps the chain of entries whose texts were joined into it, and the
// object made from it.
struct PageTexts {
  DWORD count = 0;
  int head[kPageObjectEntries];
  int tail[kPageObjectEntries];
  int next[kPageObjectEntries];
  const PRN_OBJECT* objectOf[kPageObjectEntries] = {};
  bool variable[kPageObjectEntries] = {};  // the text was replaced by a variable's text

  PageTexts(const BILDANTEILE& parts, const PRN_OBJECT* list) {
    count = parts.iAnzahlAMSaetze < kPageObjectEntries ? parts.iAnzahlAMSaetze : kPageObjectEntries;
    for (DWORD e = 0; e < kPageObjectEntries; ++e) {
      head[e] = tail[e] = static_cast<int>(e);
      next[e] = kNoEntry;
    }
    for (const PRN_OBJECT* object = list; object != nullptr; object = object->pNext) {
      if (object->iImagePart < count) objectOf[object->iImagePart] = object;
    }
  }

  // The texts of entry k follow those of entry i; k keeps none.
  void Join(DWORD i, DWORD k) {
    if (head[k] == kNoEntry) return;
    if (head[i] == kNoEntry) {
      head[i] = head[k];
    } else {
      next[tail[i]] = head[k];
    }
    tail[i] = tail[k];
    head[k] = tail[k] = kNoEntry;
  }
};

// The table text of an entry in the ANSI code page.
void AppendTableText(ObjectRecord& record, const WCHAR* text) {
  char narrow[kObjectTextChars * 2] = {};
  WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, static_cast<INT>(std::size(narrow)), nullptr,
                      nullptr);
  record.Append(narrow);
}

// The joined content of an entry: its variable's text, or the object texts of its chain (the table
// text where an entry made no object), whole.
void JoinedContent(ObjectRecord& content, const BILDANTEILE& parts, const PageTexts& texts,
                   DWORD entry) {
  if (texts.variable[entry]) return AppendTableText(content, parts.szAMSatzText[entry]);
  for (int e = texts.head[entry]; e != kNoEntry; e = texts.next[e]) {
    if (const PRN_OBJECT* object = texts.objectOf[e]; object != nullptr && object->pszText) {
      content.Append(object->pszText);
    } else {
      AppendTableText(content, parts.szAMSatzText[e]);
    }
  }
}

// The recorded Y corrections, in master units, in 1/100 mm.
void ConvertCorrections(BILDANTEILE& parts, DWORD count, DWORD masterUnit) {
  for (DWORD i = 0; i < count; ++i) {
    const auto product =
        static_cast<int32_t>(static_cast<uint32_t>(parts.lAMSatzTextYPosKorr[i]) * 2540u);
    parts.lAMSatzTextYPosKorr[i] = product / static_cast<int32_t>(masterUnit);
  }
}

// Appends the table text of k to that of i, at most 149 characters in all.
void AppendEntryText(BILDANTEILE& parts, DWORD i, DWORD k) {
  WCHAR* to = parts.szAMSatzText[i];
  const size_t used = static_cast<size_t>(lstrlenW(to));
  if (used + 1 < kObjectTextChars)
    StringCchCopyNW(to + used, kObjectTextChars - used, parts.szAMSatzText[k],
                    kObjectTextChars - 1 - used);
  parts.szAMSatzText[k][0] = 0;
}

// A barcode drawn as two parts in neighbouring image parts, at the same Y with the same number,
// becomes one: the later part's text follows the earlier's.
void JoinBarcodeParts(BILDANTEILE& parts, PageTexts& texts) {
  const int64_t lastPart = static_cast<int64_t>(parts.wBildTeile) - 1;
  for (DWORD i = 0; i < texts.count; ++i) {
    if (parts.iAMSatzImBildteilNr[i] == lastPart) break;
    const LONG font = parts.lAMSatzTextFontID[i];
    for (DWORD k = 1; k < texts.count; ++k) {
      if (font < kFirstBarcodeNumber || parts.lAMSatzTextFontID[k] != font ||
          parts.lAMSatzTextYPos[k] != parts.lAMSatzTextYPos[i] ||
          parts.iAMSatzImBildteilNr[k] != static_cast<int64_t>(parts.iAMSatzImBildteilNr[i]) + 1) {
        continue;
      }
      AppendEntryText(parts, i, k);
      parts.bMerged[i] = parts.bMerged[k] = 1;
      texts.Join(i, k);
    }
  }
}

// A text that is exactly a variable's tag takes the DEVMODE's text of that variable.
void ReplaceVariableTexts(BILDANTEILE& parts, PageTexts& texts, const XJ_DEVMODE& dm) {
  for (DWORD i = 1; i < texts.count; ++i) {
    for (const VariableText& variable : kVariableTexts) {
      if (lstrcmpW(parts.szAMSatzText[i], variable.tag) != 0) continue;
      DebugPrintW(
          TEXT("UNI(XjDrvUni.cpp):  SendObjectList() %s gefunden und noch nicht ersetzt \r\n"),
          variable.tag);
      StringCchCopyNW(parts.szAMSatzText[i], kObjectTextChars, dm.*variable.text,
                      kObjectTextChars - 1);
      texts.variable[i] = true;
      break;
    }
  }
}

// Sends every object as it was made; the first failed send ends the output.
HRESULT SendStandard(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const DRUCKDATEN& print) {
  int n = 0;
  for (const PRN_OBJECT* object = print.pObjectList; object != nullptr; object = object->pNext) {
    ++n;
    if (object->pszSendData == nullptr) continue;
    DebugPrintA("UNI(XjDrvUni.cpp):  SendObjectList(STANDARD) %d: %s \r\n", n, object->pszSendData);
    const HRESULT hr = SendData(pdevobj, pUniDrv, object->pszSendData, object->cbSendData,
                                object->bColorObject, FALSE);
    if (hr != S_OK) return hr;
  }
  return S_OK;
}

// The object's records with field number and Y, and the given content in place of its own.
void RebuildFieldRecords(ObjectRecord& record, const ObjectJob& job, const PRN_OBJECT& object,
                         DWORD field, LONG y, LPCSTR content) {
  record.Append(job.framing.cSoh);
  record.Format<XjplRecord::AM>(field, y, object.dwFieldX, object.wFieldType);
  record.Append(object.pszSendData + object.cbParameters, object.cbContent - object.cbParameters);
  DWORD scanNumber = object.dwScanNumber;
  WriteFieldContent(record, job, object.wFontKind == kBarcodeFontKind, field,
                    content != nullptr ? content : object.pszText, &scanNumber);
  AppendTrailer(record, object, job.framing, field);
}

// An object left out takes its field number back.
void LeaveOut(DRUCKDATEN& print, const PRN_OBJECT& object) {
  DWORD& fields = object.bColorSeries != 0 ? print.dwColorFields : print.dwFields;
  if (fields > 0) --fields;
}

class ImagePartOutput {
 public:
  ImagePartOutput(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const ObjectJob& job)
      : pdevobj_(pdevobj),
        pUniDrv_(pUniDrv),
        job_(job),
        parts_(*job.op->pBildanteile),
        texts_(parts_, job.op->pDruckDaten->pObjectList) {}

  HRESULT Run() {
    ConvertCorrections(parts_, texts_.count, job_.dm->FixedData.wMasterUnit);
    const SHORT orientation = job_.op->pDocDaten->sPaperOrientation;
    if (orientation == kLandscape) {
      for (DWORD i = 0; i < texts_.count; ++i) parts_.bMerged[i] = 0;
      if ((job_.dm->dwFlags & PDMFLAG_SPLITKORR) != 0) JoinBarcodeParts(parts_, texts_);
      ReplaceVariableTexts(parts_, texts_, *job_.dm);
    }
    HRESULT result = S_OK;
    int n = 0;
    for (const PRN_OBJECT* object = job_.op->pDruckDaten->pObjectList; object != nullptr;
         object = object->pNext) {
      ++n;
      if (object->pszSendData == nullptr) {
        DebugPrintW(
            TEXT("UNI(XjDrvUni.cpp):  SendObjectList() pObjectList->pszSendData ERROR \r\n"));
      } else if (object->cbParameters == 0) {
        result = Send(object->pszSendData, object->cbSendData, *object);
      } else {
        SendField(*object, n, orientation, result);
      }
    }
    return result;
  }

 private:
  // A field definition rebuilt with its corrections, or left out.
  void SendField(const PRN_OBJECT& object, int n, SHORT orientation, HRESULT& result) {
    const DWORD entry = object.iImagePart;
    const bool ownEntry = entry < texts_.count;
    LONG y = object.lFieldY;
    ObjectRecord content;
    bool joined = false;
    if (y >= 0 && ownEntry && orientation == kLandscape && parts_.bMerged[entry] != 0) {
      joined = true;
      JoinedContent(content, parts_, texts_, entry);
    }
    const bool turned = (job_.dm->dwFlags & PDMFLAG_DREHEN) != 0 && job_.dm->dwWinkel != 0;
    if (y >= 0 && ownEntry && orientation == kPortrait && !turned &&
        parts_.lAMSatzTextYPosKorr[entry] != 0) {
      y = parts_.lAMSatzTextYPosKorr[entry];
    }
    const DWORD series = object.bColorSeries != 0 ? 1 : 0;
    if (y < 0 || (joined && content.Ok() && content.Size() == 0)) {
      LeaveOut(*job_.op->pDruckDaten, object);
      ++leftOut_[series];
      return;
    }
    ObjectRecord record;
    if (content.Ok()) {
      RebuildFieldRecords(record, job_, object, object.dwField - leftOut_[series], y,
                          joined ? content.Data() : nullptr);
    }
    if (!content.Ok() || !record.Ok()) {
      DebugPrintW(TEXT("UNI(XjDrvUni.cpp):  SendObjectList() szSendData Alloc ERROR \r\n"));
      if (CLogFile* log = JobLogOf(job_.op))
        log->Write(
            TEXT("\r\n [END_PAGE] Object %d: its records could not be built, object left out"), n);
      LeaveOut(*job_.op->pDruckDaten, object);
      ++leftOut_[series];
      return;
    }
    if (record.Size() < kTracedRecordSize)
      DebugPrintA("UNI(XjDrvUni.cpp):  SendObjectList() Objekt %d: %s \r\n", n, record.Data());
    result = Send(record.Data(), record.Size(), object);
  }

  HRESULT Send(const char* text, size_t length, const PRN_OBJECT& object) {
    return SendData(pdevobj_, pUniDrv_, text, static_cast<DWORD>(length), object.bColorObject,
                    FALSE);
  }

  PDEVOBJ pdevobj_;
  IPrintOemDriverUni* pUniDrv_;
  const ObjectJob& job_;
  BILDANTEILE& parts_;
  PageTexts texts_;
  DWORD leftOut_[2] = {0, 0};  // objects left out so far, of the black and of the colour series
};

}  // namespace

HRESULT SendObjectList(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  const POEMPDEV pOemPDev = pdevobj != nullptr ? static_cast<POEMPDEV>(pdevobj->pdevOEM) : nullptr;
  auto* pDevmode = pdevobj != nullptr ? static_cast<XJ_DEVMODE*>(pdevobj->pOEMDM) : nullptr;
  const OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (pDevmode == nullptr || pOp == nullptr || pOp->pDruckDaten == nullptr ||
      pDevmode->FixedData.wMasterUnit == 0) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "object_list.cpp",
                      "SendObjectList() pOemPDev %p, pXJ_Devmode %p, pOp %p, no master unit \r\n"),
        static_cast<void*>(pOemPDev), static_cast<void*>(pDevmode), static_cast<const void*>(pOp));
    return E_FAIL;
  }
  const DRUCKDATEN& print = *pOp->pDruckDaten;
  if (pDevmode->wDruckmodus == 0 && (print.dwDocFeatures & DOC_FEATURE_COLORPRINT) == 0)
    return SendStandard(pdevobj, pUniDrv, print);
  ObjectJob job{};
  if (!ObjectJobOf(pOemPDev, pDevmode, TEXT("SendObjectList"), job)) return E_FAIL;
  return ImagePartOutput(pdevobj, pUniDrv, job).Run();
}
