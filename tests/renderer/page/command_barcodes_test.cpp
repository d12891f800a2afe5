/*
 * Tests how a barcode command line becomes spool records: a line "<#NAME;KEY:value...>data" added
 * at a place on the page is sent as a field definition record AM[n], in some cases an AC[n]
 * record, and a content record BM[n], where n is the page's next field number. The fixture fills
 * the two-dimensional codes' settings with fixed values before each test, so a case that gives no
 * key expects those values. Each test adds its lines with AddLine, calls Send, and compares
 * uniDrv_.spool with the expected records passed through R. Where the field count matters, it also
 * checks Print().dwFields.
 */
#include "renderer/page/command_barcodes.h"

#include <gtest/gtest.h>

#include <string>

#include "command_line_fixture.h"

namespace xjtest {
namespace {

// The two-dimensional codes' settings the cases read where no key overrides them.
void KnownBarcodeSettings(BARCODES_2D& t) {
  // No key of Pdf417FromTheSettings overrides these, so its definition shows them after the symbol
  // number 50. Pdf417ColumnsOnlyWithoutCorrection shows that with EC:2 given, C:5 leaves the last
  // two fields at 0.
  t.barPDF417.wGroesse = 3;
  t.barPDF417.wVBreiteHoehe = 1;  // ratio 1:2
  t.barPDF417.wECL = 1;
  t.barPDF417.wStil = 0;
  t.barPDF417.wSpalten = 0;
  t.barPDF417.wZeilen = 0;
  // Used by MaxicodeModeAsWritten and MaxicodeSendsAtMost86Characters, where 1;1 follow the
  // leading 0. The expected mode field is 4 with no M key and 6 with M:6, not the 2 set here.
  t.barMaxicode.wNummerSymbol = 1;
  t.barMaxicode.wAnzahlSymbol = 1;
  t.barMaxicode.wMode = 2;
  // The DataMatrix case gives only AW:16, so its definition keeps 12, 8 and 1 from the values
  // below.
  t.barDataMatrix.wGroesse = 0;
  t.barDataMatrix.wVBreiteHoehe = 2;  // 12 by 12
  t.barDataMatrix.wECC = 4;           // 8
  t.barDataMatrix.wFormatID = 0;      // 1
  // GS1DataMatrixRowsFirst sends these as 8;18;0;2, in that order.
  t.barGS1_DataMatrix.wSymbolgroesse = 0;
  t.barGS1_DataMatrix.wVBreiteHoehe = 25;  // 8 rows, 18 columns
  t.barGS1_DataMatrix.wECC = 0;            // 0
  t.barGS1_DataMatrix.wFormatID = 1;       // 2
  // Zeroed, so the CodablockF case's expected 50;4;2;1;3 come from its H, NC, NL, M and S keys
  // alone.
  t.barCodablockF = {};
  // Every key of GS1DatabarClamped overrides these. Its S:30, M:0 and K:5 come out as 22, 1 and 2,
  // and T:3 stays 3.
  t.barGS1_Databar.wSegmenteZeile = 4;
  t.barGS1_Databar.wModulbreite = 3;
  t.barGS1_Databar.wSepHoehe = 1;
  t.barGS1_Databar.wSymbolTyp = 1;
  // QRCodeFromTheSettings sends these in declaration order as 2;N;-1;0;M. The mask set from -1 as
  // a DWORD comes out as the signed -1.
  t.barQRCode.wCodeModel = 2;
  t.barQRCode.wCharset = 0;  // 'N'
  t.barQRCode.dwMasking = static_cast<DWORD>(-1);
  t.barQRCode.wZeilenbreite = 0;
  t.barQRCode.wFehlerkorr = 1;  // 'M'
  // AztecClamped gives H:2000 and EC:9, which come out as 1000 and 4, while F:5 and M:2 pass as
  // written.
  t.barAztec.wSymbolgroesse = 0;
  t.barAztec.wFormat = 0;
  t.barAztec.dwErrorC = 0;
  t.barAztec.wMode = 0;
}

// Every test of this file, parameterized or not, starts from the same known settings set here.
class BarcodeLineTest : public CommandLineTest {
 protected:
  void SetUp() override {
    CommandLineTest::SetUp();
    // Runs after the base set-up, so these values are what Tables() holds when a test adds its
    // first line.
    KnownBarcodeSettings(Tables().barcodes2D);
  }
};

// ---------------------------------------------------------------------------
// One barcode line at (2000, 3000) on a page of no fields yet: its records.

struct BarcodeCase {
  // Becomes the test name's suffix through the generator at the end of the instantiation.
  const char* name;
  // The text AddLine puts at the fixture's default place, which the records show as 3000;2000.
  std::string line;
  std::string definition;  // the field definition, then any ITF14 record, then the content
  // The expected BM record: the data after the closing '>', with any replacements applied.
  std::string content;
};

class BarcodeRecordTest : public BarcodeLineTest,
                          public ::testing::WithParamInterface<BarcodeCase> {};

// The page starts with no fields, so the single line takes field 1 ([1] in both records) and
// leaves the count at 1.
TEST_P(BarcodeRecordTest, SendsTheObject) {
  const BarcodeCase& c = GetParam();
  AddLine(c.line);
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, R(c.definition) + R(c.content));
  EXPECT_EQ(Print().dwFields, 1u);
}

// Set each case against Code128ByDefault to see what one symbol or key changes. In
// DataCannotChangeTheSymbol, key-like text after '>' stays data. In KeysInLowerCase, name and keys
// are read in lower case: h:800 replaces 1500, v1:2 sets the seventh field, and d:1 sets the third
// and fifth. In LinearKeys, PZ:0 turns the ninth field to 0. In BasePointClamped, DP:12 gives 9 as
// the last field. In ControlNamesReplaced, >+HT becomes a tab. In FramingInTheDataNeutralised,
// >ETB and >SOH each become an underscore.
INSTANTIATE_TEST_SUITE_P(
    Names, BarcodeRecordTest,
    ::testing::Values(BarcodeCase{.name = "Code128ByDefault",
                                  .line = "<#C>12345",
                                  .definition = "AM[1]3000;2000;0;37;0;1500;0;3;1;1;7",
                                  .content = "BM[1]12345"},
                      BarcodeCase{.name = "DataCannotChangeTheSymbol",
                                  .line = "<#C>AB-H:12;D:2;P:1;C39",
                                  .definition = "AM[1]3000;2000;0;37;0;1500;0;3;1;1;7",
                                  .content = "BM[1]AB-H:12;D:2;P:1;C39"},
                      BarcodeCase{.name = "KeysInLowerCase",
                                  .line = "<#c;h:800;d:1;p:1;v1:2>x",
                                  .definition = "AM[1]3000;2000;1;37;1;800;2;3;1;1;7",
                                  .content = "BM[1]x"},
                      BarcodeCase{.name = "Code39",
                                  .line = "<#CODE39>A",
                                  .definition = "AM[1]3000;2000;0;30;0;1500;4;2;0;1;7",
                                  .content = "BM[1]A"},
                      BarcodeCase{.name = "Code39Extended",
                                  .line = "<#C39EXT>A",
                                  .definition = "AM[1]3000;2000;0;46;0;1500;5;2;0;1;7",
                                  .content = "BM[1]A"},
                      BarcodeCase{.name = "Code128A",
                                  .line = "<#C128A>A",
                                  .definition = "AM[1]3000;2000;0;47;0;1500;0;3;1;1;7",
                                  .content = "BM[1]A"},
                      BarcodeCase{.name = "Code128B",
                                  .line = "<#CODE128B>A",
                                  .definition = "AM[1]3000;2000;0;48;0;1500;0;3;1;1;7",
                                  .content = "BM[1]A"},
                      BarcodeCase{.name = "Code93",
                                  .line = "<#C93>A",
                                  .definition = "AM[1]3000;2000;0;40;0;1500;0;4;1;1;7",
                                  .content = "BM[1]A"},
                      BarcodeCase{.name = "Code25",
                                  .line = "<#CODE25>1",
                                  .definition = "AM[1]3000;2000;0;31;0;1500;10;4;0;1;7",
                                  .content = "BM[1]1"},
                      BarcodeCase{.name = "Codabar",
                                  .line = "<#CBAR>1",
                                  .definition = "AM[1]3000;2000;0;36;0;1500;5;2;0;1;7",
                                  .content = "BM[1]1"},
                      BarcodeCase{.name = "Ean13ByDefault",
                                  .line = "<#EAN>123",
                                  .definition = "AM[1]3000;2000;0;33;0;1500;0;2;0;1;7",
                                  .content = "BM[1]123"},
                      BarcodeCase{.name = "Ean8",
                                  .line = "<#EAN;EAN8>1234567",
                                  .definition = "AM[1]3000;2000;0;32;0;1500;0;0;0;1;7",
                                  .content = "BM[1]1234567"},
                      BarcodeCase{.name = "Gs128",
                                  .line = "<#GS128>1",
                                  .definition = "AM[1]3000;2000;0;39;0;1500;0;3;1;1;7",
                                  .content = "BM[1]1"},
                      BarcodeCase{.name = "EanAddOn",
                                  .line = "<#EAN;EADDON>1",
                                  .definition = "AM[1]3000;2000;0;38;0;1500;0;0;1;1;7",
                                  .content = "BM[1]1"},
                      BarcodeCase{.name = "Leitcode",
                                  .line = "<#LEIT>1",
                                  .definition = "AM[1]3000;2000;0;43;0;1500;9;3;1;1;7",
                                  .content = "BM[1]1"},
                      BarcodeCase{.name = "Identcode",
                                  .line = "<#IDENT>1",
                                  .definition = "AM[1]3000;2000;0;44;0;1500;9;3;0;1;7",
                                  .content = "BM[1]1"},
                      BarcodeCase{.name = "Pharmacode",
                                  .line = "<#PHARMA>1",
                                  .definition = "AM[1]3000;2000;0;49;0;1500;9;3;1;1;7",
                                  .content = "BM[1]1"},
                      BarcodeCase{.name = "Pzn8",
                                  .line = "<#PZN;PZN8>1",
                                  .definition = "AM[1]3000;2000;0;60;0;1500;4;2;1;1;7",
                                  .content = "BM[1]1"},
                      BarcodeCase{.name = "Pzn",
                                  .line = "<#PZN>1",
                                  .definition = "AM[1]3000;2000;0;41;0;1500;4;2;1;1;7",
                                  .content = "BM[1]1"},
                      BarcodeCase{.name = "UpcE",
                                  .line = "<#UPC;UPCE>1",
                                  .definition = "AM[1]3000;2000;0;35;0;1500;0;0;1;1;7",
                                  .content = "BM[1]1"},
                      BarcodeCase{.name = "UpcWithoutVariant",
                                  .line = "<#UPC>1",
                                  .definition = "AM[1]3000;2000;0;37;0;1500;2;1;0;1;7",
                                  .content = "BM[1]1"},
                      BarcodeCase{.name = "LinearKeys",
                                  .line = "<#C;H:900;V1:4;V2:5;PZ:0>1",
                                  .definition = "AM[1]3000;2000;0;37;0;900;4;5;0;0;7",
                                  .content = "BM[1]1"},
                      BarcodeCase{.name = "BasePointClamped",
                                  .line = "<#C;DP:12>1",
                                  .definition = "AM[1]3000;2000;0;37;0;1500;0;3;1;1;9",
                                  .content = "BM[1]1"},
                      BarcodeCase{.name = "Pdf417FromTheSettings",
                                  .line = "<#PDF417>x",
                                  .definition = "AM[1]3000;2000;0;50;0;3;1;2;1;0;7;0;0",
                                  .content = "BM[1]x"},
                      BarcodeCase{.name = "Pdf417ColumnsOnlyWithoutCorrection",
                                  .line = "<#PDF417;EC:2;C:5>x",
                                  .definition = "AM[1]3000;2000;0;50;0;3;1;2;2;0;7;0;0",
                                  .content = "BM[1]x"},
                      BarcodeCase{.name = "Pdf417Keys",
                                  .line = "<#PDF417;S:4;AW:2;RH:5;C:45;R:-2;Z:7>x",
                                  .definition = "AM[1]3000;2000;0;50;0;4;2;5;1;3;7;30;3",
                                  .content = "BM[1]x"},
                      BarcodeCase{.name = "Maxicode",
                                  .line = "<#MAXI;SN:2;NS:3>x",
                                  .definition = "AM[1]3000;2000;0;51;0;0;2;3;4;0;7",
                                  .content = "BM[1]x"},
                      BarcodeCase{.name = "MaxicodeModeAsWritten",
                                  .line = "<#MAXI;M:6>x",
                                  .definition = "AM[1]3000;2000;0;51;0;0;1;1;6;0;7",
                                  .content = "BM[1]x"},
                      BarcodeCase{.name = "DataMatrix",
                                  .line = "<#DATAM;AW:16>x",
                                  .definition = "AM[1]3000;2000;0;52;0;0;16;12;8;1;7",
                                  .content = "BM[1]x"},
                      BarcodeCase{.name = "DataMatrixKeys",
                                  .line = "<#DATAM;S:2;AH:20;EC:3;F:5>x",
                                  .definition = "AM[1]3000;2000;0;52;0;2;12;20;3;5;7",
                                  .content = "BM[1]x"},
                      BarcodeCase{.name = "GS1DataMatrixRowsFirst",
                                  .line = "<#GS1DM>x",
                                  .definition = "AM[1]3000;2000;0;59;0;0;8;18;0;2;7",
                                  .content = "BM[1]x"},
                      BarcodeCase{.name = "CodablockF",
                                  .line = "<#CBLOCK;H:50;NC:4;NL:2;M:1;S:3>x",
                                  .definition = "AM[1]3000;2000;0;53;0;50;4;2;1;3;7",
                                  .content = "BM[1]x"},
                      BarcodeCase{.name = "GS1DatabarClamped",
                                  .line = "<#GS1DB;S:30;M:0;K:5;T:3>x",
                                  .definition = "AM[1]3000;2000;0;54;0;22;1;2;3;0;7",
                                  .content = "BM[1]x"},
                      BarcodeCase{.name = "QRCodeLetters",
                                  .line = "<#QR;CS:X;EC:Q>data",
                                  .definition = "AM[1]3000;2000;0;57;0;2;A;-1;0;Q;7",
                                  .content = "BM[1]data"},
                      BarcodeCase{.name = "QRCodeFromTheSettings",
                                  .line = "<#QR>data",
                                  .definition = "AM[1]3000;2000;0;57;0;2;N;-1;0;M;7",
                                  .content = "BM[1]data"},
                      BarcodeCase{.name = "QRCodeClamped",
                                  .line = "<#QR;MO:5;MS:-4;CW:900;CS:K;EC:Z>d",
                                  .definition = "AM[1]3000;2000;0;57;0;2;K;-1;800;H;7",
                                  .content = "BM[1]d"},
                      BarcodeCase{.name = "AztecClamped",
                                  .line = "<#AZT;H:2000;F:5;EC:9;M:2>x",
                                  .definition = "AM[1]3000;2000;0;61;0;1000;5;4;2;0;7",
                                  .content = "BM[1]x"},
                      BarcodeCase{.name = "ControlNamesReplaced",
                                  .line = "<#C>A>+HTB",
                                  .definition = "AM[1]3000;2000;0;37;0;1500;0;3;1;1;7",
                                  .content = "BM[1]A\tB"},
                      BarcodeCase{.name = "FramingInTheDataNeutralised",
                                  .line = "<#C>A>ETBB>SOH",
                                  .definition = "AM[1]3000;2000;0;37;0;1500;0;3;1;1;7",
                                  .content = "BM[1]A_B_"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

TEST_F(BarcodeLineTest, Itf14CarriesTheCallsBars) {
  // ITF14 puts an AC record between definition and content. With no BT, BW or QZ key it reads
  // BT=1, BW=150 and QZ=600, and the ninth field is 1 from PZ:1, where the cases without PZ have
  // 0.
  AddLine("<#ITF14;PZ:1>0123");
  EXPECT_EQ(Send(), S_OK);
  // "Z:" is first found inside "PZ:": Z is 1 as well.
  EXPECT_EQ(uniDrv_.spool, R("AM[1]3000;2000;0;56;0;1500;9;3;1;1;7") +
                               R("AC[1]BT=1;BW=150;QZ=600") + R("BM[1]0123"));
}

// BT:2 from the first line still holds for the second, while BW:90 is given on the second line
// only. Both are gone in the next Send, where BT is back to 1.
TEST_F(BarcodeLineTest, BarKeysHoldForTheRestOfTheCallOnly) {
  AddLine("<#ITF14;BT:2>1");
  AddLine("<#ITF14;BW:90>2");
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, R("AM[1]3000;2000;0;56;0;1500;9;3;0;1;7") +
                               R("AC[1]BT=2;BW=150;QZ=600") + R("BM[1]1") +
                               R("AM[2]3000;2000;0;56;0;1500;9;3;0;1;7") +
                               R("AC[2]BT=2;BW=90;QZ=600") + R("BM[2]2"));
  // Cleared so the next comparison sees only the second Send's records. The field count is not
  // reset, so the third line takes field 3.
  uniDrv_.spool.clear();
  AddLine("<#ITF14>3");
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool,
            R("AM[3]3000;2000;0;56;0;1500;9;3;0;1;7") + R("AC[3]BT=1;BW=150;QZ=600") + R("BM[3]3"));
}

// 100 characters go in, but only the first 86 reach the content record.
TEST_F(BarcodeLineTest, MaxicodeSendsAtMost86Characters) {
  const std::string data(100, 'A');
  AddLine("<#MAXI>" + data);
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool,
            R("AM[1]3000;2000;0;51;0;0;1;1;4;0;7") + R("BM[1]" + std::string(86, 'A')));
}

// With these devmode and print values and D:2, the fifth field is 2 while the third stays 0,
// unlike d:1 in KeysInLowerCase. The last field is 3, the value of dwBarcodeFusspunkt, where the
// other cases end in 7.
TEST_F(BarcodeLineTest, RotationAddsSettingsKeyAndLayout) {
  devmode_.dwBarcodeDrehung = 3;
  devmode_.dwBarcodeFusspunkt = 3;
  Print().dwRotation_CC = 1;
  AddLine("<#C;D:2>1");
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, R("AM[1]3000;2000;0;37;2;1500;0;3;1;1;3") + R("BM[1]1"));
}

// With these two flag bits set, the content record's data is followed by CR LF and the byte 0x1D.
// The definition matches QRCodeFromTheSettings.
TEST_F(BarcodeLineTest, DataEndsAsTheDevmodeAsks) {
  devmode_.dwKommandoFontFlags = 0x1 | 0x4;
  AddLine("<#QR>d");
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, R("AM[1]3000;2000;0;57;0;2;N;-1;0;M;7") + R("BM[1]d\r\n\x1D"));
}

// Starting from 4 fields, the lines at x -10 and 10001 send nothing and give their numbers back,
// while x 10000 is still on the label. The one line sent therefore takes field 5 and the count
// ends at 5.
TEST_F(BarcodeLineTest, OutsideTheLabelSendsNothingAndGivesItsFieldBack) {
  Print().dwFields = 4;
  AddLine("<#C>1", {-10, 3000});
  AddLine("<#C>1", {10001, 3000});
  AddLine("<#C>1", {10000, 3000});
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, R("AM[5]3000;10000;0;37;0;1500;0;3;1;1;7") + R("BM[5]1"));
  EXPECT_EQ(Print().dwFields, 5u);
}

// At 90 degrees the x limit is 8000 rather than the 10000 of the unturned page. The line at 9000
// is dropped, and the line at 8000 takes field 1.
TEST_F(BarcodeLineTest, TurnedPageMeasuresTheLabelsLength) {
  Print().dwWinkel_CC = 90;  // portrait turned: x runs along the 8000 of the length
  AddLine("<#C>1", {9000, 3000});
  AddLine("<#C>2", {8000, 3000});
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, R("AM[1]3000;8000;0;37;0;1500;0;3;1;1;7") + R("BM[1]2"));
}

// An unknown name and a line without a closing '>' both send nothing and leave the field count at
// 2.
TEST_F(BarcodeLineTest, UnknownNameSendsNothing) {
  Print().dwFields = 2;
  AddLine("<#FOO>123");
  AddLine("<#C 123");
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(Print().dwFields, 2u);
}

// On a colour page with ribbon 2, and with AddLine's third argument 3, an AC record with PH=2
// comes after the content record rather than before it.
TEST_F(BarcodeLineTest, ColourRecordFollowsTheContent) {
  Image().dmColor = 2;
  devmode_.wFarbband = 2;
  AddLine("<#ITF14>1", kLineAt, 3);
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, R("AM[1]3000;2000;0;56;0;1500;9;3;0;1;7") +
                               R("AC[1]BT=1;BW=150;QZ=600") + R("BM[1]1") + R("AC[1]PH=2"));
}

// The first spool write fails, so the definition record is missing. The line still goes on to
// write its content record, and Send passes E_FAIL back.
TEST_F(BarcodeLineTest, FailedSendDoesNotStopTheLine) {
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  AddLine("<#C>1");
  EXPECT_EQ(Send(), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, R("BM[1]1"));
}

}  // namespace
}  // namespace xjtest
