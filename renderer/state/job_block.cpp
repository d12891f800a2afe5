/*
 * Takes and frees the job block that hangs off the PDEV. VisitPart ties each JobBlockPart to its
 * pointer, heap-handle field, byte size and trace name, so AllocateJobBlockPart and ReleasePart
 * work from one table. AllocateOemOp must run first, and each part then fills its own fields. The
 * character buffer is carved into KVBB_BUFFER, and the RGB buffer into BILDVERARBEITUNG, only when
 * those already exist, so those two parts must be taken first. ReleaseJobBlock frees the parts in
 * a fixed order and frees OEM_OP last.
 */
#include "renderer/state/job_block.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <iterator>

#include "renderer/state/page_objects.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

// Calls visit(pointer, heap handle, size in bytes, name) with the fields of one part.
template <typename Visitor>
void VisitPart(OEM_OP& op, JobBlockPart part, Visitor&& visit) {
  switch (part) {
    case JobBlockPart::PrivDevmode:
      // The private DEVMODE slot holds the job's barcode tables, so its size is that of
      // JobBarcodeTables.
      return visit(op.pPrivDevmode, op.hPrivDevmodeHeap, sizeof(JobBarcodeTables),
                   TEXT("pPrivDevmode"));
    case JobBlockPart::TreiberPfadDatei:
      return visit(op.pTreiberPfadDatei, op.hTreiberPfadDateiHeap, sizeof(TREIBER_PFAD_DATEI),
                   TEXT("pTreiberPfadDatei"));
    case JobBlockPart::Treiberstrukturen:
      return visit(op.pTreiberstrukturen, op.hTreiberstrukturenHeap, sizeof(TREIBERSTRUKTUREN),
                   TEXT("pTreiberstrukturen"));
    case JobBlockPart::DruckDaten:
      return visit(op.pDruckDaten, op.hDruckDatenHeap, sizeof(DRUCKDATEN), TEXT("pDruckDaten"));
    case JobBlockPart::DocDaten:
      return visit(op.pDocDaten, op.hDocDatenHeap, sizeof(DOCDATEN), TEXT("pDocDaten"));
    case JobBlockPart::Bildanteile:
      return visit(op.pBildanteile, op.hBildanteileHeap, sizeof(BILDANTEILE), TEXT("pBildanteile"));
    case JobBlockPart::KVBBBuffer:
      return visit(op.pKVBBBuffer, op.hKVBBBufferHeap, sizeof(KVBB_BUFFER), TEXT("pKVBBBuffer"));
    case JobBlockPart::Bildverarbeitung:
      return visit(op.pBildverarbeitung, op.hBildverarbeitungHeap, sizeof(BILDVERARBEITUNG),
                   TEXT("pBildverarbeitung"));
    case JobBlockPart::ZeichenBuffer:
      return visit(op.pZeichenBuffer, op.hZeichenBufferHeap, kZeichenBufferSize,
                   TEXT("pZeichenBuffer"));
    case JobBlockPart::RGBBuffer:
      // Three palettes of 256 four-byte RGBQUAD entries: 3 * 256 * 4 = 3072 bytes.
      return visit(op.pRGBBuffer, op.hRGBBufferHeap,
                   sizeof(RGBQUAD) * kPaletteEntries * kRgbPalettes, TEXT("pRGBBuffer"));
    case JobBlockPart::GraphBuf:
      return visit(op.pGraphBuf, op.hGraphBufHeap, kGraphBufSize, TEXT("pGraphBuf"));
  }
}

// Frees one part to its heap and clears its fields; a missing part is traced by name.
void ReleasePart(OEM_OP& op, JobBlockPart part) {
  // pBlock and hHeap are references to the OEM_OP fields, so clearing them clears the job block;
  // auto*& lets one lambda serve every part type.
  VisitPart(op, part, [](auto*& pBlock, HANDLE& hHeap, size_t, LPCWSTR name) {
    if (pBlock == nullptr) {
      DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_block.cpp", "ReleaseJobBlock() %s missing \r\n"),
                  name);
      return;
    }
    // The part goes back to the heap remembered when it was taken, not to a heap looked up now.
    HeapFree(hHeap, 0, pBlock);
    pBlock = nullptr;
    hHeap = nullptr;
  });
}

// The pending texts and the command list lie in the character buffer.
void CarveCharacterBuffer(OEM_OP& op) {
  // Without a KVBB_BUFFER the text pointers stay null, so KVBBBuffer must be taken before
  // ZeichenBuffer for the carving to happen.
  if (op.pKVBBBuffer == nullptr) return;
  KVBB_BUFFER& kvbb = *op.pKVBBBuffer;
  // With pZeichenBuffer at address B, the command list starts at B and the barcode text at B +
  // 7000, and its 4000 bytes end at the buffer's end at B + 11000.
  kvbb.szCommands = op.pZeichenBuffer + kCommandsOffset;
  kvbb.szKommandoZeichen = op.pZeichenBuffer + kKommandoZeichenOffset;
  kvbb.szVektorZeichen = op.pZeichenBuffer + kVektorZeichenOffset;
  kvbb.szBitmapZeichen = op.pZeichenBuffer + kBitmapZeichenOffset;
  kvbb.szBarcodeZeichen = op.pZeichenBuffer + kBarcodeZeichenOffset;
  // The sizes start at 0, so each pending text begins empty.
  kvbb.dwKommandoSize = 0;
  kvbb.dwVektorSize = 0;
  kvbb.dwBitmapSize = 0;
  kvbb.dwBarcodeSize = 0;
}

// The page image's three palettes lie one after the other in the RGB buffer.
void PointToPalettes(OEM_OP& op) {
  // As with the character buffer, BILDVERARBEITUNG must exist before RGBBuffer is taken, or the
  // palette pointers stay null.
  if (op.pBildverarbeitung == nullptr) return;
  op.pBildverarbeitung->prgbq = op.pRGBBuffer;
  // Pointer steps count RGBQUAD entries: the second palette starts 256 entries (1024 bytes) into
  // the buffer, and the third starts at entry 512.
  op.pBildverarbeitung->prgbq250Grey = op.pRGBBuffer + kPaletteEntries;
  op.pBildverarbeitung->prgbq6Colors = op.pRGBBuffer + 2 * kPaletteEntries;
}

// A page image that a page left behind goes back to its heap with the block that holds it, and
// the blocks kept for the job's pages to the process heap.
void ReleasePageImage(OEM_OP& op) {
  if (op.pBildverarbeitung == nullptr) return;
  // The kept blocks are freed even when no page image is left.
  FreeKeptBlocks(op.pBildverarbeitung->keptBlocks);
  if (op.pBildverarbeitung->pBufStart == nullptr) return;
  // The image goes back only to hBufferHeap; its pointer and size are cleared either way.
  if (op.hBufferHeap != nullptr) HeapFree(op.hBufferHeap, 0, op.pBildverarbeitung->pBufStart);
  op.pBildverarbeitung->pBufStart = nullptr;
  op.pBildverarbeitung->dwBufSize = 0;
}

}  // namespace

HRESULT AllocateOemOp(POEMPDEV pOemPDev) {
  // This is checked in debug builds only: the PDEV must exist and hold no job block yet.
  assert(pOemPDev != nullptr && pOemPDev->pOp == nullptr);
  const HANDLE hHeap = GetProcessHeap();
  auto* pOp = static_cast<OEM_OP*>(HeapAlloc(hHeap, HEAP_ZERO_MEMORY, sizeof(OEM_OP)));
  if (pOp == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "job_block.cpp", "AllocateOemOp() pOp Alloc ERROR \r\n"));
    return E_FAIL;
  }
  // pOp and hOpHeap are set only on success, so a failure leaves the PDEV as it was.
  pOemPDev->pOp = pOp;
  pOemPDev->hOpHeap = hHeap;
  return S_OK;
}

HRESULT AllocateJobBlockPart(OEM_OP& op, JobBlockPart part) {
  HRESULT hr = S_OK;
  VisitPart(op, part, [&hr](auto*& pBlock, HANDLE& hHeap, size_t bytes, LPCWSTR name) {
    // A part taken twice trips this check in debug builds.
    assert(pBlock == nullptr);
    const HANDLE hProcessHeap = GetProcessHeap();
    pBlock = static_cast<std::remove_reference_t<decltype(pBlock)>>(
        HeapAlloc(hProcessHeap, HEAP_ZERO_MEMORY, bytes));
    if (pBlock == nullptr) {
      DebugPrintW(
          XJ_TRACE_LINE("ERROR UNI", "job_block.cpp", "AllocateJobBlockPart() %s Alloc ERROR \r\n"),
          name);
      hr = E_FAIL;
      return;
    }
    // On failure the pointer stays null and the heap handle keeps its old value; hr carries E_FAIL
    // out of the lambda.
    hHeap = hProcessHeap;
  });
  if (hr != S_OK) return hr;
  // Carving runs only after a successful allocation, pointing the sub-structures into the new
  // buffer.
  if (part == JobBlockPart::ZeichenBuffer) CarveCharacterBuffer(op);
  if (part == JobBlockPart::RGBBuffer) PointToPalettes(op);
  return S_OK;
}

void ReleaseJobBlock(POEMPDEV pOemPDev) {
  if (pOemPDev == nullptr || pOemPDev->pOp == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_block.cpp", "ReleaseJobBlock() pOp missing \r\n"));
    return;
  }
  OEM_OP& op = *pOemPDev->pOp;
  // The raster-line buffer exists only off the quality path; the flag goes with pDruckDaten.
  const bool qualityPath =
      op.pDruckDaten != nullptr && (op.pDruckDaten->dwDocFeatures & DOC_FEATURE_QUALITY) != 0;
  // The trace setting is read before pTreiberstrukturen is freed in the loop below.
  if (op.pTreiberstrukturen != nullptr && op.pTreiberstrukturen->Interface.dwDebugFile > 1)
    CloseDebugFile();
  // Objects of a page that no END_PAGE sent go with the job.
  DeletePrnObject(pOemPDev);

  for (JobBlockPart part :
       {JobBlockPart::Treiberstrukturen, JobBlockPart::DruckDaten, JobBlockPart::DocDaten,
        JobBlockPart::Bildanteile, JobBlockPart::KVBBBuffer}) {
    ReleasePart(op, part);
  }
  // On the quality path a null pGraphBuf is expected and skipped without a trace. Off the quality
  // path, a null pGraphBuf is traced as missing.
  if (!qualityPath || op.pGraphBuf != nullptr) ReleasePart(op, JobBlockPart::GraphBuf);
  // This must come before pBildverarbeitung is freed, because it reads that part's pBufStart and
  // keptBlocks.
  ReleasePageImage(op);
  for (JobBlockPart part :
       {JobBlockPart::Bildverarbeitung, JobBlockPart::RGBBuffer, JobBlockPart::ZeichenBuffer,
        JobBlockPart::TreiberPfadDatei, JobBlockPart::PrivDevmode}) {
    ReleasePart(op, part);
  }
  // OEM_OP goes last because every step above reads fields of it.
  HeapFree(pOemPDev->hOpHeap, 0, pOemPDev->pOp);
  pOemPDev->pOp = nullptr;
  pOemPDev->hOpHeap = nullptr;
}

void ResetCommandAttributes(DOCDATEN& doc) {
  doc.dwRotate = 0;
  doc.dwFusspunkt = 0;
  doc.dwInvers = 0;
}

void EmptyCommandList(OEM_OP& op) {
  if (op.pKVBBBuffer != nullptr) {
    // Only the counts go to 0; the list's bytes behind szCommands stay in place but are no longer
    // counted.
    op.pKVBBBuffer->nCmdSize = 0;
    op.pKVBBBuffer->nCommands = 0;
    // All 150 colour entries go back to 0, meaning no colour.
    std::fill(std::begin(op.pKVBBBuffer->wCommandColor), std::end(op.pKVBBBuffer->wCommandColor),
              WORD{0});
  }
  if (op.pDocDaten != nullptr) ResetCommandAttributes(*op.pDocDaten);
}

OEM_OP* JobBlockOf(PDEVOBJ pdevobj) {
  // A device object without a plug-in PDEV gives null, just like one without a job block.
  if (pdevobj == nullptr || pdevobj->pdevOEM == nullptr) return nullptr;
  return static_cast<POEMPDEV>(pdevobj->pdevOEM)->pOp;
}
