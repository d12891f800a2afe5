// The job block: its parts as the start of a job takes them, their sizes and heaps, where the
// pending texts and palettes lie, the fixed order of release and what it leaves behind when parts
// could not be had, and the end of a job that the PDEV's end finds still open.
#include "renderer/state/job_block.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "job_trace.h"
#include "platform.h"
#include "renderer/job/end_of_job.h"
#include "renderer/plugin/pdev_hooks.h"
#include "renderer/state/oem_pdev.h"
#include "settings/models/doc_features.h"

namespace {

using Part = JobBlockPart;

// The order in which the start of a job takes the parts (the raster-line buffer off the quality
// path).
constexpr Part kStartJobOrder[] = {
    Part::PrivDevmode, Part::TreiberPfadDatei, Part::Treiberstrukturen, Part::DruckDaten,
    Part::DocDaten,    Part::Bildanteile,      Part::KVBBBuffer,        Part::Bildverarbeitung,
    Part::RGBBuffer,   Part::GraphBuf,         Part::ZeichenBuffer};

const char* NameOf(Part part) {
  switch (part) {
    case Part::PrivDevmode:
      return "pPrivDevmode";
    case Part::TreiberPfadDatei:
      return "pTreiberPfadDatei";
    case Part::Treiberstrukturen:
      return "pTreiberstrukturen";
    case Part::DruckDaten:
      return "pDruckDaten";
    case Part::DocDaten:
      return "pDocDaten";
    case Part::Bildanteile:
      return "pBildanteile";
    case Part::KVBBBuffer:
      return "pKVBBBuffer";
    case Part::Bildverarbeitung:
      return "pBildverarbeitung";
    case Part::ZeichenBuffer:
      return "pZeichenBuffer";
    case Part::RGBBuffer:
      return "pRGBBuffer";
    case Part::GraphBuf:
      return "pGraphBuf";
  }
  return "";
}

// The part's block and heap as the job block holds them.
std::pair<const void*, HANDLE> PartOf(const OEM_OP& op, Part part) {
  switch (part) {
    case Part::PrivDevmode:
      return {op.pPrivDevmode, op.hPrivDevmodeHeap};
    case Part::TreiberPfadDatei:
      return {op.pTreiberPfadDatei, op.hTreiberPfadDateiHeap};
    case Part::Treiberstrukturen:
      return {op.pTreiberstrukturen, op.hTreiberstrukturenHeap};
    case Part::DruckDaten:
      return {op.pDruckDaten, op.hDruckDatenHeap};
    case Part::DocDaten:
      return {op.pDocDaten, op.hDocDatenHeap};
    case Part::Bildanteile:
      return {op.pBildanteile, op.hBildanteileHeap};
    case Part::KVBBBuffer:
      return {op.pKVBBBuffer, op.hKVBBBufferHeap};
    case Part::Bildverarbeitung:
      return {op.pBildverarbeitung, op.hBildverarbeitungHeap};
    case Part::ZeichenBuffer:
      return {op.pZeichenBuffer, op.hZeichenBufferHeap};
    case Part::RGBBuffer:
      return {op.pRGBBuffer, op.hRGBBufferHeap};
    case Part::GraphBuf:
      return {op.pGraphBuf, op.hGraphBufHeap};
  }
  return {nullptr, nullptr};
}

std::string MissingLine(Part part) {
  return std::string("ERROR UNI(job_block.cpp):  ReleaseJobBlock() ") + NameOf(part) + " missing ";
}
std::string AllocErrorLine(Part part) {
  return std::string("ERROR UNI(job_block.cpp):  AllocateJobBlockPart() ") + NameOf(part) +
         " Alloc ERROR ";
}

class JobBlockTest : public xjtest::JobTraceTest {
 protected:
  void SetUp() override {
    JobTraceTest::SetUp();
    heapBlocksBefore_ = OutstandingHeapBlocksForTesting();
  }
  void TearDown() override {
    FailHeapAllocationForTesting(0);
    if (pdev_.pOp != nullptr) ReleaseJobBlock(&pdev_);
    JobTraceTest::TearDown();
  }

  // Takes the parts in the start of the job's order, going on past a part that cannot be had.
  void TakeParts(std::initializer_list<Part> parts) {
    for (Part part : parts) (void)AllocateJobBlockPart(*pdev_.pOp, part);
  }
  void TakeAllParts() {
    for (Part part : kStartJobOrder) (void)AllocateJobBlockPart(*pdev_.pOp, part);
  }

  OEMPDEV pdev_{};
  LONG heapBlocksBefore_ = 0;
};

TEST_F(JobBlockTest, PartsAreZeroFilledBlocksOfTheProcessHeapWithTheirSizes) {
  ASSERT_EQ(AllocateOemOp(&pdev_), S_OK);
  ASSERT_NE(pdev_.pOp, nullptr);
  EXPECT_EQ(pdev_.hOpHeap, GetProcessHeap());
  for (Part part : kStartJobOrder)
    EXPECT_EQ(AllocateJobBlockPart(*pdev_.pOp, part), S_OK) << NameOf(part);

  struct Expected {
    Part part;
    SIZE_T bytes;
  };
  // The barcode tables are 776 and 300 bytes; the character buffer 11000, the three palettes of 256
  // four-byte entries 3072, the raster-line buffer 768.
  const Expected sizes[] = {
      {Part::PrivDevmode, 776 + 300},
      {Part::TreiberPfadDatei, sizeof(TREIBER_PFAD_DATEI)},
      {Part::Treiberstrukturen, sizeof(TREIBERSTRUKTUREN)},
      {Part::DruckDaten, sizeof(DRUCKDATEN)},
      {Part::DocDaten, sizeof(DOCDATEN)},
      {Part::Bildanteile, sizeof(BILDANTEILE)},
      {Part::KVBBBuffer, sizeof(KVBB_BUFFER)},
      {Part::Bildverarbeitung, sizeof(BILDVERARBEITUNG)},
      {Part::ZeichenBuffer, 11000},
      {Part::RGBBuffer, 3072},
      {Part::GraphBuf, 768},
  };
  for (const Expected& e : sizes) {
    SCOPED_TRACE(NameOf(e.part));
    const auto [block, heap] = PartOf(*pdev_.pOp, e.part);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap, GetProcessHeap());
    EXPECT_EQ(HeapSize(heap, 0, block), e.bytes);
  }
  // Nothing but the pointers into the shared buffers is set.
  const OEM_OP& op = *pdev_.pOp;
  EXPECT_EQ(std::string(op.pZeichenBuffer, 11000), std::string(11000, '\0'));
  EXPECT_EQ(op.pDruckDaten->bMemCard, 0u);
  EXPECT_EQ(op.pTreiberPfadDatei->hPrnFile, nullptr);
  EXPECT_EQ(op.pTreiberstrukturen->Interface.dwPrnFileComment, 0u);
}

TEST_F(JobBlockTest, PendingTextsAndPalettesLieInTheSharedBuffers) {
  ASSERT_EQ(AllocateOemOp(&pdev_), S_OK);
  TakeAllParts();
  const OEM_OP& op = *pdev_.pOp;
  const KVBB_BUFFER& kvbb = *op.pKVBBBuffer;
  EXPECT_EQ(kvbb.szCommands, op.pZeichenBuffer);
  EXPECT_EQ(kvbb.szKommandoZeichen, op.pZeichenBuffer + 4000);
  EXPECT_EQ(kvbb.szVektorZeichen, op.pZeichenBuffer + 5000);
  EXPECT_EQ(kvbb.szBitmapZeichen, op.pZeichenBuffer + 6000);
  EXPECT_EQ(kvbb.szBarcodeZeichen, op.pZeichenBuffer + 7000);
  EXPECT_EQ(kvbb.dwKommandoSize + kvbb.dwVektorSize + kvbb.dwBitmapSize + kvbb.dwBarcodeSize, 0u);
  EXPECT_EQ(op.pBildverarbeitung->prgbq, op.pRGBBuffer);
  EXPECT_EQ(op.pBildverarbeitung->prgbq250Grey, op.pRGBBuffer + 256);
  EXPECT_EQ(op.pBildverarbeitung->prgbq6Colors, op.pRGBBuffer + 512);
}

TEST_F(JobBlockTest, ReleaseFreesEveryPartAndAPageImageLeftBehind) {
  ASSERT_EQ(AllocateOemOp(&pdev_), S_OK);
  TakeAllParts();
  OEM_OP& op = *pdev_.pOp;
  op.hBufferHeap = GetProcessHeap();
  op.pBildverarbeitung->pBufStart = static_cast<BYTE*>(HeapAlloc(op.hBufferHeap, 0, 4096));
  op.pBildverarbeitung->dwBufSize = 4096;

  ReleaseJobBlock(&pdev_);
  EXPECT_EQ(pdev_.pOp, nullptr);
  EXPECT_EQ(pdev_.hOpHeap, nullptr);
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), heapBlocksBefore_);
  EXPECT_EQ(TraceLinesOf("job_block.cpp"), std::vector<std::string>{});
}

TEST_F(JobBlockTest, AnEmptyJobBlockNamesEveryMissingPartInReleaseOrder) {
  ASSERT_EQ(AllocateOemOp(&pdev_), S_OK);
  ReleaseJobBlock(&pdev_);
  EXPECT_EQ(pdev_.pOp, nullptr);
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), heapBlocksBefore_);
  const std::vector<std::string> expected = {
      MissingLine(Part::Treiberstrukturen), MissingLine(Part::DruckDaten),
      MissingLine(Part::DocDaten),          MissingLine(Part::Bildanteile),
      MissingLine(Part::KVBBBuffer),        MissingLine(Part::GraphBuf),
      MissingLine(Part::Bildverarbeitung),  MissingLine(Part::RGBBuffer),
      MissingLine(Part::ZeichenBuffer),     MissingLine(Part::TreiberPfadDatei),
      MissingLine(Part::PrivDevmode),
  };
  EXPECT_EQ(TraceLinesOf("job_block.cpp"), expected);
}

TEST_F(JobBlockTest, OnTheQualityPathTheRasterLineBufferIsNotMissed) {
  ASSERT_EQ(AllocateOemOp(&pdev_), S_OK);
  TakeParts({Part::PrivDevmode, Part::TreiberPfadDatei, Part::Treiberstrukturen, Part::DruckDaten,
             Part::DocDaten, Part::Bildanteile, Part::KVBBBuffer, Part::Bildverarbeitung,
             Part::RGBBuffer, Part::ZeichenBuffer});
  pdev_.pOp->pDruckDaten->dwDocFeatures = DOC_FEATURE_QUALITY;
  ReleaseJobBlock(&pdev_);
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), heapBlocksBefore_);
  EXPECT_EQ(TraceLinesOf("job_block.cpp"), std::vector<std::string>{});
}

// Each allocation of the start of the job failing in turn: the others are taken, and the release
// frees them all and names the one that is missing.
TEST_F(JobBlockTest, ReleaseAfterEachFailedAllocation) {
  for (size_t failing = 0; failing < std::size(kStartJobOrder); ++failing) {
    const Part part = kStartJobOrder[failing];
    SCOPED_TRACE(NameOf(part));
    ASSERT_TRUE(OpenDebugFile(xjtest::kJobTracePath));
    FailHeapAllocationForTesting(static_cast<DWORD>(failing) + 2);  // the first is OEM_OP itself
    ASSERT_EQ(AllocateOemOp(&pdev_), S_OK);
    for (Part taken : kStartJobOrder) {
      EXPECT_EQ(AllocateJobBlockPart(*pdev_.pOp, taken), taken == part ? E_FAIL : S_OK)
          << NameOf(taken);
      const auto [block, heap] = PartOf(*pdev_.pOp, taken);
      EXPECT_EQ(block == nullptr, taken == part) << NameOf(taken);
      EXPECT_EQ(heap == nullptr, taken == part) << NameOf(taken);
    }
    ReleaseJobBlock(&pdev_);
    EXPECT_EQ(pdev_.pOp, nullptr);
    EXPECT_EQ(OutstandingHeapBlocksForTesting(), heapBlocksBefore_);
    EXPECT_EQ(TraceLinesOf("job_block.cpp"),
              (std::vector<std::string>{AllocErrorLine(part), MissingLine(part)}));
  }
}

TEST_F(JobBlockTest, NoJobBlockWhenItsOwnAllocationFails) {
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(AllocateOemOp(&pdev_), E_FAIL);
  EXPECT_EQ(pdev_.pOp, nullptr);
  EXPECT_EQ(pdev_.hOpHeap, nullptr);
  EXPECT_EQ(
      TraceLinesOf("job_block.cpp"),
      std::vector<std::string>{"ERROR UNI(job_block.cpp):  AllocateOemOp() pOp Alloc ERROR "});
}

// A job trace kept for the job (dwDebugFile 2 or 3) is closed before the settings block goes; the
// missing document block is then no longer traced.
TEST_F(JobBlockTest, ReleaseClosesAJobTraceKeptForTheJob) {
  for (DWORD debugFile : {1u, 2u, 3u}) {
    SCOPED_TRACE(debugFile);
    ASSERT_TRUE(OpenDebugFile(xjtest::kJobTracePath));
    ASSERT_EQ(AllocateOemOp(&pdev_), S_OK);
    TakeParts({Part::PrivDevmode, Part::TreiberPfadDatei, Part::Treiberstrukturen, Part::DruckDaten,
               Part::Bildanteile, Part::KVBBBuffer, Part::Bildverarbeitung, Part::RGBBuffer,
               Part::GraphBuf, Part::ZeichenBuffer});
    pdev_.pOp->pTreiberstrukturen->Interface.dwDebugFile = debugFile;
    ReleaseJobBlock(&pdev_);
    EXPECT_EQ(TraceLinesOf("job_block.cpp"),
              debugFile > 1 ? std::vector<std::string>{}
                            : std::vector<std::string>{MissingLine(Part::DocDaten)});
  }
}

TEST_F(JobBlockTest, AJobIsStillOpenWhileItsSettingsBlockIsThere) {
  EXPECT_FALSE(JobStillOpen(nullptr));
  EXPECT_FALSE(JobStillOpen(&pdev_));
  ASSERT_EQ(AllocateOemOp(&pdev_), S_OK);
  EXPECT_FALSE(JobStillOpen(&pdev_));
  TakeParts({Part::Treiberstrukturen});
  EXPECT_TRUE(JobStillOpen(&pdev_));
}

// The end of a PDEV frees a job that was never ended, and what is left of one whose settings block
// could not be had.
TEST_F(JobBlockTest, DisablingThePdevFreesTheJobBlock) {
  for (bool withSettings : {true, false}) {
    SCOPED_TRACE(withSettings ? "open job" : "job without settings block");
    DEVOBJ devobj{};
    PDEVOEM pdevOem = nullptr;
    ASSERT_EQ(EnableOemPDev(&devobj, 0, nullptr, 0, nullptr, nullptr, &pdevOem), S_OK);
    devobj.pdevOEM = pdevOem;
    auto* pdev = static_cast<POEMPDEV>(pdevOem);
    ASSERT_EQ(AllocateOemOp(pdev), S_OK);
    for (Part part : kStartJobOrder) {
      if (withSettings || part != Part::Treiberstrukturen)
        (void)AllocateJobBlockPart(*pdev->pOp, part);
    }
    DisableOemPDev(&devobj);
    EXPECT_EQ(devobj.pdevOEM, nullptr);
    EXPECT_EQ(OutstandingHeapBlocksForTesting(), heapBlocksBefore_);
  }
}

}  // namespace
