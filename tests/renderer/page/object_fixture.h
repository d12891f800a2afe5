// A job as the printer objects see it: every block they read, at 254 dots per inch so that a dot is
// 0.1 mm and every 1/100 mm value of a record is ten times its dots. The label is 1000 dots wide
// and 800 long (10000 by 8000 in 1/100 mm), portrait, in the extended protocol, with the barcode
// tables at their defaults, framed with SOH and ETB and without comment lines.
#pragma once

#include <string>
#include <vector>

#include "job_fixture.h"
#include "renderer/page/printer_objects.h"
#include "settings/models/barcode_tables.h"

namespace xjtest {

// The device position most objects are drawn at: printer (7000, 1500) in 1/100 mm, (700, 150) in
// dots.
inline constexpr POINTL kAt = {300, 150};

inline DESCRIPTION DeviceFont(WORD id) {
  DESCRIPTION d{};
  d.wFontKind = 2;
  d.wId = id;
  d.FontType = {2, 1};  // zoom 2
  return d;
}

inline DESCRIPTION VectorFont(WORD id, LONG size) {
  DESCRIPTION d{};
  d.wFontKind = 1;
  d.wId = id;
  d.FontType = {size, size};
  return d;
}

// A barcode 10 high with elements 3 and 1, human-readable line, standard base point.
inline DESCRIPTION Barcode(WORD id) {
  DESCRIPTION d{};
  d.wFontKind = 3;
  d.wId = id;
  d.wHeight = 10;
  d.wThick = 3;
  d.wThin = 1;
  d.wBaseline = 7;
  d.wHumanReadable = 1;
  return d;
}

// What a case may set up before its objects are drawn.
struct ObjectSetup {
  XJ_DEVMODE& dm;
  DRUCKDATEN& print;
  DOCDATEN& doc;
  TREIBERSTRUKTUREN& settings;
  BILDVERARBEITUNG& image;
  BILDANTEILE& parts;
  KVBB_BUFFER& commands;
  JobBarcodeTables& tables;
};
using SetupObjects = void (*)(ObjectSetup&);

inline void NoSetup(ObjectSetup&) {}

// One command entry at printer position (2000, 3000), as command-font text leaves it.
inline void OneCommandEntry(ObjectSetup& s) {
  s.commands.nCommands = 1;
  s.commands.ptlCommandPos[0] = {2000, 3000};
}

// A job whose colour objects (text colour 3 on ribbon 2) print with the second head.
inline void ColourJob(ObjectSetup& s) {
  s.image.dmColor = 2;
  s.image.ulTextColor = 3;
  s.print.dwDocFeatures |= 0x800;  // DOC_FEATURE_COLORPRINT
  s.dm.wFarbband = 2;
}

class ObjectTest : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    for (JobBlockPart part :
         {JobBlockPart::DocDaten, JobBlockPart::Bildanteile, JobBlockPart::KVBBBuffer,
          JobBlockPart::Bildverarbeitung, JobBlockPart::ZeichenBuffer, JobBlockPart::PrivDevmode}) {
      ASSERT_EQ(AllocateJobBlockPart(*pdev_.pOp, part), S_OK);
    }
    Init1DBarcodes(&Tables().barcodes1D, 0);
    Init2DBarcodes(&Tables().barcodes2D, 0);
    devmode_.FixedData.wMasterUnit = 254;
    Interface().bExtendedProtocol = 1;
    Print().dwLabelWidth = 1000;
    Print().dwLabelLength = 800;
    Doc().sPaperOrientation = 1;
    Image().dmColor = 1;
    pdev_.cPalColors = 2;
  }
  void TearDown() override {
    DeletePrnObject(&pdev_);
    EXPECT_EQ(pdev_.iNewZaehler, 0);
    EXPECT_EQ(pdev_.iHAllocZaehler, 0);
    JobTest::TearDown();
  }

  DOCDATEN& Doc() { return *pdev_.pOp->pDocDaten; }
  BILDANTEILE& Parts() { return *pdev_.pOp->pBildanteile; }
  KVBB_BUFFER& Commands() { return *pdev_.pOp->pKVBBBuffer; }
  BILDVERARBEITUNG& Image() { return *pdev_.pOp->pBildverarbeitung; }
  JobBarcodeTables& Tables() { return *pdev_.pOp->pPrivDevmode; }

  void Apply(SetupObjects setup) {
    ObjectSetup s{devmode_, Print(), Doc(), Settings(), Image(), Parts(), Commands(), Tables()};
    setup(s);
  }

  // Draws a text, as the text path hands it over, and returns DrawGlyphs' answer.
  BOOL Draw(const std::string& text, DESCRIPTION d, POINTL at = kAt) {
    std::string copy = text;
    return DrawGlyphs(&pdev_, copy.data(), &at, &d, &devmode_);
  }

  std::vector<const PRN_OBJECT*> Objects() {
    std::vector<const PRN_OBJECT*> objects;
    for (const PRN_OBJECT* o = Print().pObjectList; o != nullptr; o = o->pNext)
      objects.push_back(o);
    return objects;
  }

  // The records of every object of the page, one after the other.
  std::string Records() {
    std::string records;
    for (const PRN_OBJECT* o : Objects()) records.append(o->pszSendData, o->cbSendData);
    return records;
  }
};

}  // namespace xjtest
