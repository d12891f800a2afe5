// The object list output: the standard path that sends every object as it was made, and the path
// of a page in image parts with its Y corrections, the objects left out and renumbered, the
// barcodes joined across image parts and the variable texts of the image-part table.
#include "renderer/page/object_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "page/object_fixture.h"
#include "settings/devmode/xj_devmode.h"

namespace {

using xjtest::Barcode;
using xjtest::DeviceFont;
using xjtest::R;

class ObjectListTest : public xjtest::ObjectTest {
 protected:
  // Sends through the fixture's device object and driver stub. Every test that checks the spool
  // calls it after its objects are drawn.
  HRESULT Send() { return SendObjectList(&devobj_, &uniDrv_); }
  // Compares in hex so that a mismatch also shows the SOH and ETB framing bytes around each
  // record.
  std::string Spool() const { return xjtest::HexDump(uniDrv_.spool); }
  static std::string Hex(const std::string& bytes) { return xjtest::HexDump(bytes); }

  // The page is printed in image parts (graphics mode).
  void ImageParts(SHORT orientation = 1) {
    // wDruckmodus 1 selects the image-part path of SendObjectList. JoinTest passes orientation 2
    // for landscape; the default of 1 is portrait.
    devmode_.wDruckmodus = 1;
    Doc().sPaperOrientation = orientation;
  }

  // Drops the record text of the nth object (from 1).
  void DropRecordOf(size_t n) {
    // The cast lets the test free one record in the list, leaving the object in place without
    // record text.
    auto* object = const_cast<PRN_OBJECT*>(Objects()[n - 1]);
    HeapFree(GetProcessHeap(), 0, object->pszSendData);
    object->pszSendData = nullptr;
    // Keeps the allocation count in step with the free, because TearDown expects it to be zero
    // after DeletePrnObject.
    --pdev_.iHAllocZaehler;
  }
};

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The three records that Draw makes with device font 3 at x 300, 400 and 500, numbered in drawing
// order. They show how positions arrive: the Y comes first, so y 150 becomes 1500, and x 300, 400
// and 500 become 7000, 6000 and 5000.
const std::string kFirst = R("AM[1]1500;7000;0;1;0;3;1;2;0") + R("BM[1]A");
const std::string kSecond = R("AM[2]1500;6000;0;1;0;3;1;2;0") + R("BM[2]B");
const std::string kThird = R("AM[3]1500;5000;0;1;0;3;1;2;0") + R("BM[3]C");

// ---------------------------------------------------------------------------
// Preconditions

TEST_F(ObjectListTest, WithoutDeviceObjectPdevDevmodeOrMasterUnitItFails) {
  // Each null or zero precondition is tested with the earlier ones restored, so each E_FAIL has a
  // single cause. The spool stays empty in every case.
  EXPECT_TRUE(Draw("A", DeviceFont(3)));
  EXPECT_EQ(SendObjectList(nullptr, &uniDrv_), E_FAIL);
  devobj_.pOEMDM = nullptr;
  EXPECT_EQ(Send(), E_FAIL);
  devobj_.pOEMDM = &devmode_;
  devobj_.pdevOEM = nullptr;
  EXPECT_EQ(Send(), E_FAIL);
  devobj_.pdevOEM = &pdev_;
  devmode_.FixedData.wMasterUnit = 0;
  EXPECT_EQ(Send(), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, "");
}

TEST_F(ObjectListTest, ImagePartPathNeedsTheDocumentState) {
  EXPECT_TRUE(Draw("A", DeviceFont(3)));
  ImageParts();
  // ImageParts writes the orientation into the document block, so it must run before that block is
  // freed.
  HeapFree(GetProcessHeap(), 0, pdev_.pOp->pDocDaten);
  pdev_.pOp->pDocDaten = nullptr;
  EXPECT_EQ(Send(), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, "");
}

// ---------------------------------------------------------------------------
// Standard path

TEST_F(ObjectListTest, EmptyListSendsNothing) {
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
}

TEST_F(ObjectListTest, StandardPathPassesOverAnObjectWithoutText) {
  EXPECT_TRUE(Draw("A", DeviceFont(3)));
  EXPECT_TRUE(Draw("B", DeviceFont(3), {400, 150}));
  EXPECT_TRUE(Draw("C", DeviceFont(3), {500, 150}));
  // The second object keeps its place in the list but has no record text to send.
  DropRecordOf(2);
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(Spool(), Hex(kFirst + kThird));
  // There is one write for each object sent and none for the object without text.
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 2u);
  // The trace shows the third object under its own number 3, because the standard path does not
  // renumber.
  EXPECT_TRUE(HasLine(TraceLinesOf("XjDrvUni.cpp"),
                      "UNI(XjDrvUni.cpp):  SendObjectList(STANDARD) 3: " + kThird + " "));
}

TEST_F(ObjectListTest, StandardPathStopsAtTheFirstFailedSend) {
  EXPECT_TRUE(Draw("A", DeviceFont(3)));
  EXPECT_TRUE(Draw("B", DeviceFont(3), {400, 150}));
  EXPECT_TRUE(Draw("C", DeviceFont(3), {500, 150}));
  // Write 2 fails, so the second record is refused and the third is never tried.
  uniDrv_.FailSpoolWrite(2, E_FAIL);
  EXPECT_EQ(Send(), E_FAIL);
  EXPECT_EQ(Spool(), Hex(kFirst));
  EXPECT_EQ(Objects().size(), 3u);  // the list stays for the end of the page to free
}

TEST_F(ObjectListTest, LongPdf417RecordArrivesWholeWithItsEndCharacter) {
  // Comment lines, a two-digit field number, a five-digit Y and 3000 bytes of data: far more than a
  // record of fixed capacity holds.
  Interface().dwPrnFileComment = 1;
  devmode_.dwLabelType = 1;
  // With nine fields already counted, the next field number is 10, the two-digit case. The y of
  // 1000 becomes 10000, the five-digit Y.
  Print().dwFields = 9;
  std::string data;
  for (int i = 0; i < 300; ++i) data += "0123456789";
  EXPECT_TRUE(Draw(data, Barcode(50), {300, 1000}));
  const std::string expected =
      R("AM[10]10000;7000;0;50;0;11;1;1;5;0;7;0;90") + "\r\n" + R("BM[10]" + data) + "\r\n";
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(Spool(), Hex(expected));
  // The page in image parts rebuilds the same record.
  uniDrv_.spool.clear();
  // The list is still there after the first send, so the same objects go through the image-part
  // path.
  ImageParts();
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(Spool(), Hex(expected));
}

TEST_F(ObjectListTest, ColourObjectsGoToTheColourCopyOfASplitJob) {
  Apply(xjtest::ColourJob);
  // bFarbeExtra splits the job into copies. Each copy numbers its fields from 1, so both files
  // start at AM[1].
  devmode_.bFarbeExtra = 1;
  OpenCopies();
  EXPECT_TRUE(Draw("C", DeviceFont(3)));
  // A is drawn with text colour 1 and ends up in the first copy, without the colour record.
  Image().ulTextColor = 1;
  EXPECT_TRUE(Draw("A", DeviceFont(3), {400, 150}));
  EXPECT_EQ(Send(), S_OK);
  CloseCopies();
  // Only the colour object C gets the AC record with PH=2, the second head that ColourJob selects.
  EXPECT_EQ(xjtest::ReadPlatformFile(xjtest::kSecondCopyPath),
            R("AM[1]1500;7000;0;1;0;3;1;2;0") + R("BM[1]C") + R("AC[1]PH=2"));
  EXPECT_EQ(xjtest::ReadPlatformFile(xjtest::kFirstCopyPath),
            R("AM[1]1500;6000;0;1;0;3;1;2;0") + R("BM[1]A"));
}

// ---------------------------------------------------------------------------
// Image-part path in portrait

TEST_F(ObjectListTest, UncorrectedObjectKeepsItsY) {
  // No correction entry is set, so y 150 is sent as 1500 unchanged.
  EXPECT_TRUE(Draw("A", DeviceFont(3)));
  ImageParts();
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(Spool(), Hex(kFirst));
  EXPECT_TRUE(HasLine(TraceLinesOf("XjDrvUni.cpp"),
                      "UNI(XjDrvUni.cpp):  SendObjectList() Objekt 1: " + kFirst + " "));
}

TEST_F(ObjectListTest, CorrectedYInMm100) {
  EXPECT_TRUE(Draw("A", DeviceFont(3)));
  EXPECT_TRUE(Draw("B", DeviceFont(3), {400, 150}));
  // Entry 1 belongs to the second object. Its 500 master units become 5000 in 1/100 mm and replace
  // B's Y.
  Parts().lAMSatzTextYPosKorr[1] = 500;  // master units
  ImageParts();
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(Spool(), Hex(kFirst + R("AM[2]5000;6000;0;1;0;3;1;2;0") + R("BM[2]B")));
  // The table entry itself is converted in place to 1/100 mm.
  EXPECT_EQ(Parts().lAMSatzTextYPosKorr[1], 5000);
}

TEST_F(ObjectListTest, TurnedPageKeepsTheY) {
  EXPECT_TRUE(Draw("A", DeviceFont(3)));
  Parts().lAMSatzTextYPosKorr[0] = 500;
  // With the turn flag set at 90 degrees, the correction of 500 is not applied and the Y stays
  // 1500.
  devmode_.dwFlags = PDMFLAG_DREHEN;
  devmode_.dwWinkel = 90;
  ImageParts();
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(Spool(), Hex(kFirst));
}

TEST_F(ObjectListTest, ObjectAboveTheLabelIsLeftOutAndTheRestRenumbered) {
  EXPECT_TRUE(Draw("A", DeviceFont(3), {300, -10}));
  EXPECT_TRUE(Draw("B", DeviceFont(3), {400, 150}));
  Parts().lAMSatzTextYPosKorr[0] = 100;  // would be positive, but its own Y is not
  ImageParts();
  EXPECT_EQ(Send(), S_OK);
  // B moves up to field 1, and dwFields counts only the fields actually sent.
  EXPECT_EQ(Spool(), Hex(R("AM[1]1500;6000;0;1;0;3;1;2;0") + R("BM[1]B")));
  EXPECT_EQ(Print().dwFields, 1u);
}

TEST_F(ObjectListTest, ObjectAfterDirectOutputIsCorrectedAndRenumbered) {
  EXPECT_TRUE(Draw("A", DeviceFont(3), {300, -10}));
  // While dwDirectWO_AM_BM is set, the object is made as its bare text R("D"), without AM or BM
  // records, and is sent without a number.
  Doc().dwDirectWO_AM_BM = 1;
  EXPECT_TRUE(Draw("D", DeviceFont(3)));
  Doc().dwDirectWO_AM_BM = 0;
  EXPECT_TRUE(Draw("B", DeviceFont(3), {400, 150}));
  Parts().lAMSatzTextYPosKorr[2] = 300;  // the image-part entry of B
  ImageParts();
  EXPECT_EQ(Send(), S_OK);
  // D takes entry 1 of the table, so B's correction sits at entry 2. The 300 becomes 3000, and B
  // is renumbered 1 because A is left out.
  EXPECT_EQ(Spool(), Hex(R("D") + R("AM[1]3000;6000;0;1;0;3;1;2;0") + R("BM[1]B")));
  EXPECT_EQ(Print().dwFields, 1u);
}

TEST_F(ObjectListTest, RenumberingReachesTheExtraRecords) {
  Apply(xjtest::ColourJob);
  EXPECT_TRUE(Draw("A", DeviceFont(3), {300, -10}));
  // Barcode 56 in a colour job adds two AC records. Both take the new number 1 along with the AM
  // and BM records.
  EXPECT_TRUE(Draw("12345", Barcode(56), {400, 150}));
  ImageParts();
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(Spool(), Hex(R("AM[1]1500;6000;0;56;0;90;3;1;1;1;7") + R("BM[1]12345") +
                         R("AC[1]BT=2;BW=4;QZ=40") + R("AC[1]PH=2")));
}

TEST_F(ObjectListTest, RenumberingLeavesRecordNamesInTheDataAlone) {
  Apply(xjtest::ColourJob);
  EXPECT_TRUE(Draw("A", DeviceFont(3), {300, -10}));
  // The data contains text shaped like record names. Only the record heads change from 2 to 1.
  EXPECT_TRUE(Draw("BM[2]AC[2]", DeviceFont(3), {400, 150}));
  ImageParts();
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(Spool(),
            Hex(R("AM[1]1500;6000;0;1;0;3;1;2;0") + R("BM[1]BM[2]AC[2]") + R("AC[1]PH=2")));
}

TEST_F(ObjectListTest, ColourSeriesIsRenumberedOnItsOwn) {
  Apply(xjtest::ColourJob);
  devmode_.bFarbeExtra = 1;
  Image().ulTextColor = 1;
  EXPECT_TRUE(Draw("A", DeviceFont(3), {300, -10}));  // black, left out
  Image().ulTextColor = 3;
  EXPECT_TRUE(Draw("C", DeviceFont(3), {400, 150}));  // colour field 1
  ImageParts();
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(Spool(), Hex(R("AM[1]1500;6000;0;1;0;3;1;2;0") + R("BM[1]C") + R("AC[1]PH=2")));
  // Black and colour fields are counted separately. A is dropped from the black series, leaving
  // dwFields at 0, and C is field 1 of the colour series.
  EXPECT_EQ(Print().dwFields, 0u);
  EXPECT_EQ(Print().dwColorFields, 1u);
}

TEST_F(ObjectListTest, ShortProtocolObjectsAreSentAsTheyAre) {
  Interface().bExtendedProtocol = 0;
  EXPECT_TRUE(Draw("A", DeviceFont(3)));
  // The records are taken before the send so the spool can be compared with them byte for byte.
  const std::string records = Records();
  ImageParts();
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(Spool(), Hex(records));
}

TEST_F(ObjectListTest, ObjectsFromThe150thOnKeepTheirY) {
  // Draws 151 objects at the same position, numbered 1 to 151.
  for (int i = 0; i < 151; ++i) ASSERT_TRUE(Draw("T", DeviceFont(3)));
  std::fill(std::begin(Parts().lAMSatzTextYPosKorr), std::end(Parts().lAMSatzTextYPosKorr), 10);
  ImageParts();
  EXPECT_EQ(Send(), S_OK);
  // Object 149 turns its correction of 10 into a Y of 100, while objects 150 and 151 keep their Y
  // of 1500.
  EXPECT_NE(uniDrv_.spool.find("\x01"
                               "AM[149]100;7000;"),
            std::string::npos);
  EXPECT_NE(uniDrv_.spool.find("\x01"
                               "AM[150]1500;7000;"),
            std::string::npos);
  EXPECT_NE(uniDrv_.spool.find("\x01"
                               "AM[151]1500;7000;"),
            std::string::npos);
  EXPECT_EQ(Parts().lAMSatzTextYPosKorr[149], 10);  // no entry of its own: not converted
}

TEST_F(ObjectListTest, ImagePartPathSendsTheRestAfterAFailedSend) {
  EXPECT_TRUE(Draw("A", DeviceFont(3)));
  EXPECT_TRUE(Draw("B", DeviceFont(3), {400, 150}));
  EXPECT_TRUE(Draw("C", DeviceFont(3), {500, 150}));
  ImageParts();
  // Write 3 fails and the call reports E_FAIL.
  uniDrv_.FailSpoolWrite(3, E_FAIL);
  EXPECT_EQ(Send(), E_FAIL);
  uniDrv_.spool.clear();
  // This time the first write fails, yet the second and third records are still sent and the call
  // returns S_OK.
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  EXPECT_EQ(Send(), S_OK);  // the last send's result
  EXPECT_EQ(Spool(), Hex(kSecond + kThird));
}

// ---------------------------------------------------------------------------
// Image-part path in landscape: barcodes joined across image parts

class JoinTest : public ObjectListTest {
 protected:
  // The split-correction flag, landscape and three image parts together form the setting in which
  // barcode parts are joined.
  void SetUp() override {
    ObjectListTest::SetUp();
    devmode_.dwFlags = PDMFLAG_SPLITKORR;
    ImageParts(2);
    Parts().wBildTeile = 3;
  }

  // Records entry e as a part of barcode 37 at y 150 in image part `part`.
  void BarcodePart(DWORD e, DWORD part) {
    // Each part gets the same font ID and Y; only the image-part number differs between calls.
    Parts().lAMSatzTextFontID[e] = 37;
    Parts().lAMSatzTextYPos[e] = 150;
    Parts().iAMSatzImBildteilNr[e] = part;
  }
};

const std::string kBarcodeField = "1500;7000;0;37;0;10;3;1;1;1";

TEST_F(JoinTest, TwoPartsBecomeOneObjectAndTheRestIsRenumbered) {
  EXPECT_TRUE(Draw("ABC", Barcode(37)));
  EXPECT_TRUE(Draw("DEF", Barcode(37)));
  EXPECT_TRUE(Draw("T", DeviceFont(3), {400, 150}));
  BarcodePart(0, 0);
  BarcodePart(1, 1);
  EXPECT_EQ(Send(), S_OK);
  // The joined barcode keeps number 1 and the text T becomes field 2.
  EXPECT_EQ(Spool(), Hex(R("AM[1]" + kBarcodeField) + R("BM[1]ABCDEF") +
                         R("AM[2]1500;6000;0;1;0;3;1;2;0") + R("BM[2]T")));
  EXPECT_EQ(Print().dwFields, 2u);
  // The joined text goes into the first entry, the second entry is emptied, and both entries are
  // flagged as merged.
  EXPECT_EQ(std::u16string(Parts().szAMSatzText[0]), u"ABCDEF");
  EXPECT_EQ(std::u16string(Parts().szAMSatzText[1]), u"");
  EXPECT_EQ(Parts().bMerged[0], 1u);
  EXPECT_EQ(Parts().bMerged[1], 1u);
}

TEST_F(JoinTest, JoinedContentFollowsTheBarcodeRules) {
  Settings().dwScanner_Mode = 4;
  Settings().dwScanCounter = 5;
  devmode_.dwFlags |= PDMFLAG_BARCODE_FNC1_ENDE;
  // The name >+GS is split across the parts, with >+G in the first and S in the second. It becomes
  // \x1D only after the parts are joined.
  EXPECT_TRUE(Draw("<#>12>+G", Barcode(37)));
  EXPECT_TRUE(Draw("S34", Barcode(37)));
  BarcodePart(0, 0);
  BarcodePart(1, 1);
  EXPECT_EQ(Send(), S_OK);
  // In place of <#>, the expected record starts with the =SV prefix carrying scan counter 5. With
  // the FNC1-at-end flag set, it ends with a further \x1D.
  EXPECT_EQ(Spool(), Hex(R("AM[1]" + kBarcodeField) + R("BM[1]=SV(1;5)12\x1D"
                                                        "34\x1D")));
}

TEST_F(JoinTest, JoinedContentIsNotCutAt149Characters) {
  const std::string first(120, 'a');
  const std::string second(120, 'b');
  EXPECT_TRUE(Draw(first, Barcode(37)));
  EXPECT_TRUE(Draw(second, Barcode(37)));
  BarcodePart(0, 0);
  BarcodePart(1, 1);
  EXPECT_EQ(Send(), S_OK);
  // All 240 characters reach the record in one piece.
  EXPECT_EQ(Spool(), Hex(R("AM[1]" + kBarcodeField) + R("BM[1]" + first + second)));
  // The table entry, in contrast, keeps only 149 characters.
  EXPECT_EQ(lstrlenW(Parts().szAMSatzText[0]), 149);
}

TEST_F(JoinTest, PartsOutsideNeighbouringImagePartsStayApart) {
  EXPECT_TRUE(Draw("ABC", Barcode(37)));
  EXPECT_TRUE(Draw("DEF", Barcode(37)));
  BarcodePart(0, 0);
  // Image parts 0 and 2 are not neighbours, so each object is sent on its own.
  BarcodePart(1, 2);
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(Spool(), Hex(R("AM[1]" + kBarcodeField) + R("BM[1]ABC") + R("AM[2]" + kBarcodeField) +
                         R("BM[2]DEF")));
}

TEST_F(JoinTest, NoJoinFromTheLastImagePart) {
  EXPECT_TRUE(Draw("ABC", Barcode(37)));
  EXPECT_TRUE(Draw("DEF", Barcode(37)));
  // Part 2 is the last of the three image parts, so nothing follows it to join, and two fields are
  // sent.
  BarcodePart(0, 2);
  BarcodePart(1, 3);
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(Print().dwFields, 2u);
}

TEST_F(JoinTest, WithoutSplitCorrectionNothingIsJoined) {
  devmode_.dwFlags = 0;
  EXPECT_TRUE(Draw("ABC", Barcode(37)));
  EXPECT_TRUE(Draw("DEF", Barcode(37)));
  BarcodePart(0, 0);
  BarcodePart(1, 1);
  Parts().lAMSatzTextYPosKorr[0] = 500;  // landscape takes no Y correction
  EXPECT_EQ(Send(), S_OK);
  // Nothing is joined, and both Ys stay at 1500 despite the correction of 500.
  EXPECT_EQ(Spool(), Hex(R("AM[1]" + kBarcodeField) + R("BM[1]ABC") + R("AM[2]" + kBarcodeField) +
                         R("BM[2]DEF")));
}

TEST_F(JoinTest, VariableTextsAreReplacedFromTheSecondEntryOn) {
  // The date string is the value that replaces the <§date> placeholder.
  StringCchCopyW(devmode_.szDateString, 61, u"01.02.2025");
  EXPECT_TRUE(
      Draw("<\xA7"
           "date>",
           DeviceFont(3)));
  EXPECT_TRUE(
      Draw("<\xA7"
           "date>",
           DeviceFont(3), {400, 150}));
  EXPECT_EQ(Send(), S_OK);
  // The first entry keeps the placeholder, and the trace reports it as found but not yet replaced.
  // The second entry holds the date string.
  EXPECT_EQ(std::u16string(Parts().szAMSatzText[0]), u"<§date>");
  EXPECT_EQ(std::u16string(Parts().szAMSatzText[1]), u"01.02.2025");
  EXPECT_TRUE(HasLine(TraceLinesOf("XjDrvUni.cpp"),
                      "UNI(XjDrvUni.cpp):  SendObjectList() <\xA7"
                      "date> gefunden und noch nicht ersetzt "));
}

}  // namespace
