// XJPL records: every catalogue row formatted with sample values and compared with the record as
// the command language defines it, records too long for their buffer, and the compile-time proofs
// over formats and arguments.
#include "xjpl/xjpl_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "platform.h"
#include "support/test_support.h"

namespace {

using namespace std::string_view_literals;
using R = XjplRecord;

// Each catalogue case pairs a record id with a function that formats it into an XjplRecordBuffer,
// and the expected bytes that formatting must produce. The catalogue test runs every case,
// compares hex dumps and checks that the cases together name every id of kXjplCatalogue. The
// parameterised fit test shows a buffer keeping a record that fills its capacity exactly and
// emptying itself one byte beyond, whether the record overflows in Format or in Append. A further
// test shows that a failed record stays failed through Append until the next Format, and the
// static_asserts feed ArgumentsMatch and EntryIsSound faulty formats and argument lists that they
// must reject.
struct CatalogueCase {
  XjplRecord id;
  void (*format)(XjplRecordBuffer& record);
  std::string_view expected;
};

// A row formatted with the values given, framed with '^' and '_' where its format has them.
template <XjplRecord id, auto... values>
CatalogueCase Row(std::string_view expected) {
  // The lambda captures nothing, because id and values are template parameters, so it converts to
  // the plain function pointer the case stores and each Row instantiation gets its own function;
  // text values such as kJobName can be template arguments only because they are arrays with
  // static storage.
  return {id, [](XjplRecordBuffer& record) { record.Format<id>(values...); }, expected};
}

// Start and end characters, passed as the first and last %c of most formats so framing shows up as
// visible bytes in the expected rows.
constexpr char S = '^';
constexpr char E = '_';
constexpr char kJobName[] = "LABEL1";
// Ten characters, two more than FBE_8 keeps; its expected row shows the first eight, while the
// six-character kJobName is padded in front with two spaces.
constexpr char kLongJobName[] = "ABCDEFGHIJ";
// Page-order text for FBH, copied into the record unchanged, commas and dash included.
constexpr char kPageOrder[] = "1-3,5";
// The two card names show MA_Standard putting a "STANDARD" folder before the name and MA putting
// the name directly after the drive.
constexpr char kCardShortName[] = "ABC";
constexpr char kCardLongName[] = "Label.prn";
// Passed to records that take a line end as their last argument; the expected row then ends in
// carriage return and line feed after '_'.
constexpr char kLineEnd[] = "\r\n";
constexpr char kNoLineEnd[] = "";

// Expected records typed from the command language: S, the name padded with '-' to six characters
// and 'r', the value (fixed ones padded with '-' to eight characters), E.
const CatalogueCase kCatalogueCases[] = {
    Row<R::FJDTS, S, E>("^FJDTS-r--------_"),
    Row<R::FCIB, S, 9, 5, 7, E>("^FCIB--r090507--_"),
    Row<R::FCIA, S, 3, 3, 26, E>("^FCIA--r030326--_"),
    Row<R::FCGD, S, 1, E>("^FCGD--r1-------_"),
    Row<R::RD, S, E, S, E>("^RD----r0-------_^RD----r2-------_"),
    Row<R::FCDL_0, S, E>("^FCDL--r0-------_"),
    Row<R::FCDL_1, S, E>("^FCDL--r1-------_"),
    Row<R::FCDL_2, S, E>("^FCDL--r2-------_"),
    Row<R::FBF, S, E>("^FBF---r_"),
    Row<R::FGA, S, E>("^FGA---r--------_"),
    Row<R::FBE, S, kJobName, E>("^FBE---rLABEL1_"),
    Row<R::FBE_8, S, kJobName, E>("^FBE---r  LABEL1_"),
    Row<R::FBE_8, S, kLongJobName, E>("^FBE---rABCDEFGH_"),
    Row<R::FBG, S, 12, E>("^FBG---r12_"),
    Row<R::FBEB_SpacePage, S, 3, E>("^FBEB--r PAGE3_"),
    Row<R::FBEB_Page, S, 123, E>("^FBEB--rPAGE123_"),
    Row<R::FBEB_SpaceHash, S, 4567, E>("^FBEB--r # 4567_"),
    Row<R::FBEB_Hash, S, 12345, E>("^FBEB--r# 12345_"),
    Row<R::FBEB, S, 1234567, E>("^FBEB--r1234567_"),
    Row<R::FCCN, S, 7, E>("^FCCN--r7-------_"),
    Row<R::FCCN_2Digits, S, 16, E>("^FCCN--r16------_"),
    Row<R::FCDH_1, S, E>("^FCDH--r1-------_"),
    Row<R::FCDH_0, S, E>("^FCDH--r0-------_"),
    Row<R::FBA, S, 5, E>("^FBA---r05------_"),
    Row<R::FBAA, S, 17, E>("^FBAA--r17_"),
    Row<R::FBBA, S, 3, E>("^FBBA--r00003---_"),
    Row<R::FBBE, S, 12, E>("^FBBE--r00012---_"),
    Row<R::FBH, S, kPageOrder, E>("^FBH---r1-3,5_"),
    Row<R::FBH_1To, S, 4, E>("^FBH---r1-4_"),
    Row<R::FBC, S, '1', E>("^FBC---r1-------_"),
    Row<R::FE, S, E>("^FE----r--------_"),
    Row<R::EC, S, E>("^EC000000_"),
    Row<R::FBM_1, S, E>("^FBM---r1-------_"),
    Row<R::FBM_2, S, E>("^FBM---r2-------_"),

    Row<R::FCCL, S, 100000, E>("^FCCL--r0100000-_"),
    Row<R::FCCM, S, 300, E>("^FCCM--r00300---_"),
    Row<R::FCCM_0, S, E>("^FCCM--r00000---_"),
    Row<R::FCCO, S, 5000, E>("^FCCO--r0005000-_"),
    Row<R::EE, S, 3, 50, E>("^EE030050_"),
    Row<R::FCCJ, S, 1, E>("^FCCJ--r1-------_"),
    Row<R::FCCHA, S, 2, E>("^FCCHA-r2-------_"),
    Row<R::FCCHA_1, S, E>("^FCCHA-r1-------_"),
    Row<R::FCCHB, S, 525, E>("^FCCHB-r525-----_"),
    Row<R::FCCD, S, '-', 15, E>("^FCCD--r-015----_"),
    Row<R::FCCE, S, '+', 7, E>("^FCCE--r+007----_"),
    Row<R::FCAA, S, 4, E>("^FCAA--r004-----_"),
    Row<R::FCAA, S, 1234, E>("^FCAA--r1234-----_"),  // wider than its form: 18 bytes, nothing cut
    Row<R::FCAB, S, 10, E>("^FCAB--r010-----_"),
    Row<R::FCAB_2, S, 8, E>("^FCAB-2r008-----_"),
    Row<R::FCDA, S, 1, E>("^FCDA--r1-------_"),
    Row<R::FCDNC, S, 42, E>("^FCDNC-r0042----_"),
    Row<R::FCDN, S, '0', E>("^FCDN--r0-------_"),
    Row<R::FCDN_1, S, E>("^FCDN--r1-------_"),
    Row<R::FCDO, S, '1', E>("^FCDO--r1-------_"),
    Row<R::FCDND, S, 3, E>("^FCDND-r3-------_"),

    Row<R::FCDEA, S, 5, E>("^FCDEA-r05------_"),
    Row<R::FCSDFC, S, 1, E>("^FCSDFCr1-------_"),
    Row<R::FCCG, S, -12, E>("^FCCG--r+-12----_"),  // a literal '+', then the value as it is
    Row<R::FCDE, S, 2, E>("^FCDE--r2-------_"),
    Row<R::FCDB, S, 1, 0, E>("^FCDB--r10------_"),
    Row<R::FCDJ, S, 2, E>("^FCDJ--r2-------_"),
    Row<R::FCDEB, S, 128, E>("^FCDEB-r128-----_"),
    Row<R::FCDRFC, S, '-', 25, E>("^FCDRFCr-0025---_"),
    Row<R::FCDRSX, S, '+', 120, E>("^FCDRSXr+00120--_"),
    Row<R::FCDRSY, S, '-', 5, E>("^FCDRSYr-00005--_"),
    Row<R::FCDRSR, S, 2, E>("^FCDRSRr000002--_"),
    Row<R::FCDRSZ, S, '+', 0, E>("^FCDRSZr+00000--_"),

    Row<R::FCDC, S, 3, E>("^FCDC--r3-------_"),
    Row<R::FCCF, S, 5, E>("^FCCF--r+05-----_"),
    Row<R::FCCC, S, 20, E>("^FCCC--r+020----_"),
    Row<R::FCSDA, S, 7, E>("^FCSDA-r+007----_"),
    Row<R::FCDD, S, 4, E>("^FCDD--r4-------_"),
    Row<R::FCDD_1, S, E>("^FCDD--r1-------_"),
    Row<R::FBBD, S, 10, E>("^FBBD--r0010----_"),
    Row<R::FCSCA, S, 15, E>("^FCSCA-r+015----_"),
    Row<R::FCSCB, S, 3, E>("^FCSCB-r+003----_"),
    Row<R::FCSCC, S, 25, E>("^FCSCC-r025-----_"),
    Row<R::FCSCD, S, 1, E>("^FCSCD-r1-------_"),
    Row<R::FCDM, S, 1, 2, 3, 4, E>("^FCDM--r1234----_"),
    Row<R::FCDMA, S, 150, E>("^FCDMA-r0150----_"),
    Row<R::FCDMB, S, 300, E>("^FCDMB-r0300----_"),
    Row<R::FCDMC, S, 2, E>("^FCDMC-r2-------_"),
    Row<R::FCDMD, S, 50, E>("^FCDMD-r0050----_"),
    Row<R::FCDME, S, 1000, E>("^FCDME-r1000----_"),
    Row<R::FCPA, S, 1, E>("^FCPA--r1-------_"),
    Row<R::FCPB, S, 2, E>("^FCPB--r2-------_"),
    Row<R::FCPC, S, 100, E>("^FCPC--r0100----_"),
    Row<R::FCPD, S, 200, E>("^FCPD--r0200----_"),
    Row<R::FCPE, S, 1, E>("^FCPE--r1-------_"),
    Row<R::FCPF, S, 30, E>("^FCPF--r0030----_"),
    Row<R::FCPG, S, 0, E>("^FCPG--r0-------_"),
    Row<R::FCPH, S, 400, E>("^FCPH--r0400----_"),
    Row<R::FCPK, S, 5, E>("^FCPK--r0005----_"),
    Row<R::FCPL, S, 9999, E>("^FCPL--r9999----_"),
    Row<R::FCPM, S, 1, E>("^FCPM--r1-------_"),
    Row<R::FCPN, S, 60, E>("^FCPN--r0060----_"),
    Row<R::FCPO, S, 7, E>("^FCPO--r0007----_"),

    Row<R::FCADD, S, 1230, E>("^FCADD-r1230----_"),
    Row<R::FCADG, S, 50, E>("^FCADG-r050-----_"),
    Row<R::FCADH, S, 2, E>("^FCADH-r2-------_"),
    Row<R::FCADI, S, 3, E>("^FCADI-r03------_"),
    Row<R::FCADK, S, 1500, E>("^FCADK-r01500---_"),
    Row<R::FCADL, S, 25, E>("^FCADL-r0025----_"),
    Row<R::FCADLA_0, S, 250, E>("^FCADLAr00250--0_"),
    Row<R::FCADLA, S, 250, 1, E>("^FCADLAr00250--1_"),
    Row<R::FCADM, S, 80, E>("^FCADM-r080-----_"),
    Row<R::FCADO_0, S, E>("^FCADO-r0-------_"),
    Row<R::FCADO_1, S, E>("^FCADO-r1-------_"),
    Row<R::FCNB, S, 12, E>("^FCNB--r000120--_"),
    Row<R::FCNA, S, 4, E>("^FCNA--r04------_"),
    Row<R::FCCM_Partner, S, 250, E>("^FCCM--r00250---_"),

    Row<R::FCMAC, S, 40, E>("^FCMAC-r040-----_"),
    Row<R::FCB, S, E>("^FCB---r--------_"),
    Row<R::FCMQ, S, E>("^FCMQ--r0-------_"),
    Row<R::FF, S, E>("^FF----r--------_"),
    Row<R::FX, S, E>("^FX----r0-------_"),
    Row<R::FCDE_0, S, E>("^FCDE--r0-------_"),
    Row<R::FCDE_1, S, E>("^FCDE--r1-------_"),
    Row<R::FCDA_0, S, E>("^FCDA--r0-------_"),
    Row<R::FCDB_00, S, E>("^FCDB--r00------_"),
    Row<R::FBC_NoValue, S, E>("^FBC---r--------_"),
    Row<R::FBAA_14, S, E>("^FBAA--r14_"),
    Row<R::FBAA_17, S, E>("^FBAA--r17_"),
    Row<R::FCADD_Builder, S, 123, E>("^FCADD-r123_"),
    Row<R::FCADK_Builder, S, 42, E>("^FCADK-r00042_"),
    Row<R::FCADLA_Builder, S, 250, 1, E>("^FCADLAr00250--1_"),
    Row<R::FCADG_Builder, S, 7, E>("^FCADG-r7_"),
    Row<R::FCADH_Builder, S, 2, E>("^FCADH-r2_"),
    Row<R::FCADI_Builder, S, 12, E>("^FCADI-r12_"),
    Row<R::FCADL_Builder, S, 25, E>("^FCADL-r0025_"),
    Row<R::FCADM_Builder, S, 80, E>("^FCADM-r080_"),

    Row<R::MA_Standard, S, kCardLongName, 5000, E>("^MA:\\STANDARD\\Label.prn*5000_"),
    Row<R::MA, S, kCardShortName, 5000, E>("^MA:\\ABC*5000_"),
    // Page 256: its low byte 0 is part of the record, which is 19 bytes long.
    Row<R::PageStart, S, 0, 1, E>("^#0500001B0004AY"
                                  "\x00"
                                  "\x01"
                                  "_"sv),
    Row<R::D_Bitmap, S, 12, 3, 45>("^D0012003045"),
    Row<R::D_Band, S, 7, 0, 96>("^D0007000096"),
    Row<R::AX, S, 1234, 567, E>("^AX0000012340005671_"),
    Row<R::A_LengthField, S, 3u, 102u, E, S, 3u, E>("^A03102-000-00000000000_^B03_"),
    // Printer objects: the pieces of the extended protocol, the records of the short protocol.
    Row<R::AM, 1u, 1500, 7000u, 37u>("AM[1]1500;7000;0;37;"),
    Row<R::AM_Text, 0u, 3u, 1u, 2u, 0u>("0;3;1;2;0"),
    Row<R::AM_BasePoint, 5u>(";5"),
    Row<R::AM_Linear, 1u, 10u, 3u, 1u, 4u, 1u>("1;10;3;1;4;1"),
    Row<R::AM_PDF417, 0, 11, 1, 1, 3, 0, 7, 0, 42>("0;11;1;1;3;0;7;0;42"),
    Row<R::AM_Maxicode, 0, 0, 1, 1, 4, 0, 7>("0;0;1;1;4;0;7;"),
    Row<R::AM_DataMatrix, 0, 5, 24, 12, 8, 8, 7>("0;5;24;12;8;8;7"),
    Row<R::AM_CodablockF, 2, 50, 10, 4, 2, 3, 7>("2;50;10;4;2;3;7"),
    Row<R::AM_GS1Databar, 0, 4, 3, 1, 1, 7>("0;4;3;1;1;7;"),
    Row<R::AM_ITF, 0, 100, 6, 2, 4, 1, 7>("0;100;6;2;4;1;7"),
    Row<R::AM_QRCode, 0, 2, 'A', -1, 15, 'H', 7>("0;2;A;-1;15;H;7"),
    Row<R::AM_GS1DataMatrix, 0, 5, 12, 24, 2, 6, 7>("0;5;12;24;2;6;7"),
    Row<R::AM_Aztec, 1, 3, 1, 23, 2, 7>("1;3;1;23;2;0;7"),
    Row<R::BM, 1u, kJobName>("BM[1]LABEL1"),
    Row<R::BM_Scanner, 1u, 7, kJobName>("BM[1]=SV(1;7)LABEL1"),
    Row<R::AC_ITF, 1, 2, 4, 40>("AC[1]BT=2;BW=4;QZ=40"),
    Row<R::AC_Colour, 2u>("AC[2]PH=2"),
    Row<R::AM_Field, 3>("AM[3]"),
    Row<R::AM_FieldAt, 3, 3400, 1200>("AM[3]3400;1200;"),
    Row<R::AC_Field, 4>("AC[4]"),
    Row<R::AM_LinePDF417, 1, 30, 20, 0, 1, 3, 1, 2, 2, 0, 7, 5, 10>(
        "AM[1]30;20;0;50;1;3;1;2;2;0;7;5;10"),
    Row<R::AM_LineMaxicode, 1, 30, 20, 0, 0, 1, 1, 4, 7>("AM[1]30;20;0;51;0;0;1;1;4;0;7"),
    Row<R::AM_LineDataMatrix, 1, 30, 20, 0, 0, 0, 16, 12, 8, 1, 7>(
        "AM[1]30;20;0;52;0;0;16;12;8;1;7"),
    Row<R::AM_LineCodablockF, 1, 30, 20, 1, 2, 50, 4, 2, 1, 3, 7>("AM[1]30;20;1;53;2;50;4;2;1;3;7"),
    Row<R::AM_LineGS1DataMatrix, 1, 30, 20, 0, 0, 0, 8, 18, 0, 2, 7>(
        "AM[1]30;20;0;59;0;0;8;18;0;2;7"),
    Row<R::AM_LineGS1Databar, 1, 30, 20, 0, 0, 22, 1, 2, 3, 7>("AM[1]30;20;0;54;0;22;1;2;3;0;7"),
    Row<R::AM_LineQRCode, 1, 30, 20, 0, 0, 2, 'A', -1, 0, 'Q', 7>("AM[1]30;20;0;57;0;2;A;-1;0;Q;7"),
    Row<R::AM_LineITF14, 1, 30, 20, 0, 0, 1500, 9, 3, 1, 1, 7>("AM[1]30;20;0;56;0;1500;9;3;1;1;7"),
    Row<R::AM_LineAztec, 1, 30, 20, 0, 3, 1000, 5, 4, 2, 7>("AM[1]30;20;0;61;3;1000;5;4;2;0;7"),
    Row<R::AM_LineLinear, 1, 30, 20, 0, 37, 0, 1500, 0, 3, 1, 1, 7>(
        "AM[1]30;20;0;37;0;1500;0;3;1;1;7"),
    Row<R::AB_Barcode, S, 1u, 150, 700, 0u, 37u, 1, E, kLineEnd>(
        "^AB010150-0700003701--------_\r\n"),
    Row<R::AB_Text, S, 1u, 150, 700, 0u, 1u, 3u, 1, 2, 0u, E, kNoLineEnd>(
        "^AB010150-070000010300100200_"),
    Row<R::B, S, 1u, kJobName, E, kNoLineEnd>("^B01LABEL1_"),
    Row<R::C, S, 1u, '1', 3u, 1u, 1, E, kNoLineEnd>("^C01103011_"),
    Row<R::DirectObject, S, kJobName, E, kLineEnd>("^LABEL1_\r\n"),
    Row<R::XJPLStartStop, 0x02, 0x03>("XJPLStartStop0203"),
    Row<R::XJPLStartStop_Reset>("XJPLStartStop----"),
};

// Failures carry the row's format string through SCOPED_TRACE, so a mismatch points at its
// catalogue entry and not only at an index.
TEST(XjplCatalogue, EveryRecordHasTheBytesOfItsFormat) {
  std::set<XjplRecord> seen;
  for (const CatalogueCase& c : kCatalogueCases) {
    SCOPED_TRACE(XjplEntryOf(c.id).format);
    XjplRecordBuffer record;
    c.format(record);
    // An ASSERT inside the loop ends the whole test at the first record that does not fit, because
    // an emptied buffer would only produce a misleading dump mismatch.
    ASSERT_TRUE(record.Fits());
    // Both sides go through string_view with an explicit length and are compared as hex dumps, so
    // embedded null bytes such as those of PageStart are kept and control bytes stay readable in
    // the failure message.
    EXPECT_EQ(xjtest::HexDump(std::string_view(record.Data(), record.Size())),
              xjtest::HexDump(c.expected));
    // Some ids appear in several rows (FBE_8 and FCAA each have two), so distinct ids are
    // collected in a set rather than counting rows.
    seen.insert(c.id);
  }
  // Equality with the catalogue's size holds only if every catalogue entry is exercised by at
  // least one row; a new entry without a row fails here.
  EXPECT_EQ(seen.size(), std::size(kXjplCatalogue));
}

struct FitCase {
  const char* name;
  size_t textLength;    // of the page order in "%cFBH---r%s%c"
  size_t appendLength;  // of a comment appended behind the data transfer start (17 bytes)
  // Expected result of Fits(), and whether the data read back is the whole record or empty.
  bool fits;
};

// No fixture state; the class only binds FitCase as the parameter type for TEST_P.
class XjplRecordFitTest : public ::testing::TestWithParam<FitCase> {};

// A record keeps 59 bytes (the formatter needs one more for its null); one byte more and it holds
// nothing and is marked as not fitting.
TEST_P(XjplRecordFitTest, KeepsWholeRecordsOnly) {
  const FitCase& c = GetParam();
  // The text is made of '1' characters, which are valid page-order text for FBH, so only the
  // length varies between cases.
  const std::string text(c.textLength, '1');
  const std::string comment(c.appendLength, 'c');
  XjplRecordBuffer record;
  // A zero appendLength chooses the Format path, with textLength as the variable part; otherwise a
  // fixed 17-byte FJDTS record is formatted and the comment appended, testing overflow in Append.
  if (c.appendLength == 0) {
    record.Format<XjplRecord::FBH>(S, text.c_str(), E);
  } else {
    record.Format<XjplRecord::FJDTS>(S, E);
    record.Append(comment.c_str());
  }
  EXPECT_EQ(record.Fits(), c.fits);
  // Worked sizes: "^FBH---r" is 8 bytes plus the text plus '_', so 50 characters give 59 and fit,
  // while 51 give 60 and do not; 17 bytes of FJDTS plus 42 appended give 59, plus 43 give 60.
  const std::string whole =
      c.appendLength == 0 ? "^FBH---r" + text + "_" : "^FJDTS-r--------_" + comment;
  // A record that does not fit must read back as empty, not as a prefix cut at the capacity.
  EXPECT_EQ(std::string(record.Data(), record.Size()), c.fits ? whole : "");
}

// The name generator turns each case's name into the test's suffix, so names must stay valid gtest
// identifiers made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sizes, XjplRecordFitTest,
    ::testing::Values(
        FitCase{.name = "FormattedExact", .textLength = 50, .appendLength = 0, .fits = true},
        FitCase{.name = "FormattedOneTooMany", .textLength = 51, .appendLength = 0, .fits = false},
        FitCase{.name = "AppendedExact", .textLength = 0, .appendLength = 42, .fits = true},
        FitCase{.name = "AppendedOneTooMany", .textLength = 0, .appendLength = 43, .fits = false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XjplRecordBuffer, AFailedFormatStaysFailedThroughAppendAndANewFormatStartsAfresh) {
  // Sixty characters put into FBE give 8 + 60 + 1 = 69 bytes, well past the 59 a record keeps.
  const std::string tooLong(60, 'x');
  XjplRecordBuffer record;
  record.Format<XjplRecord::FBE>(S, tooLong.c_str(), E);
  // Appending to a failed record must not revive it or add the comment to an empty buffer.
  record.Append("\t// Job name \r\n");
  EXPECT_FALSE(record.Fits());
  EXPECT_EQ(record.Size(), 0u);
  // Code() still names the failed record, so a caller can report which record overflowed even
  // though its data is gone.
  EXPECT_STREQ(record.Code(), "FBE");
  // A new Format clears the failed state and the buffer holds the new record alone.
  record.Format<XjplRecord::FE>(S, E);
  EXPECT_TRUE(record.Fits());
  EXPECT_EQ(std::string(record.Data(), record.Size()), "^FE----r--------_");
}

// The proofs that guard the catalogue and every Format call, tried on faulty input.
using xjpl_detail::ArgumentsMatch;
using xjpl_detail::EntryIsSound;
// A fixed record's %05u takes a DWORD, and the two %c frame characters take char.
static_assert(ArgumentsMatch<char, DWORD, char>("%cFBBA--r%05u---%c"));
static_assert(ArgumentsMatch<char, const char*, char>("%cFBE---r%s%c"));
// A format with no conversions accepts exactly an empty argument list.
static_assert(ArgumentsMatch<>("XJPLStartStop----"));
static_assert(!ArgumentsMatch<char, char>("%cFBBA--r%05u---%c"), "too few");
static_assert(!ArgumentsMatch<char, DWORD, char, char>("%cFBBA--r%05u---%c"), "too many");
// A 64-bit integer is rejected for %u even though it is an unsigned number.
static_assert(!ArgumentsMatch<char, unsigned long long, char>("%cFBBA--r%05u---%c"),
              "64-bit value");
static_assert(!ArgumentsMatch<char, const char*, char>("%cFBBA--r%05u---%c"), "text for a number");
static_assert(!ArgumentsMatch<char, DWORD, char>("%cFBE---r%s%c"), "number for a text");
// %s takes narrow text only, so a WCHAR pointer does not match.
static_assert(!ArgumentsMatch<char, const WCHAR*, char>("%cFBE---r%s%c"), "wide text");
// The padding after the name must be '-'; here one '_' stands in its place.
static_assert(!EntryIsSound({.id = XjplRecord::FCDL_0,
                             .form = XjplForm::Fixed,
                             .code = "FCDL",
                             .format = "%cFCDL_-r0-------%c"}),
              "padding");
// A fixed value must be eight characters wide; "0------" is seven.
static_assert(!EntryIsSound({.id = XjplRecord::FCDL_0,
                             .form = XjplForm::Fixed,
                             .code = "FCDL",
                             .format = "%cFCDL--r0------%c"}),
              "7-char value");
// "%06u-" makes the value seven characters, one short of the eight a fixed entry needs, so
// EntryIsSound counts conversion widths as well as literal characters.
static_assert(!EntryIsSound({.id = XjplRecord::FCCL,
                             .form = XjplForm::Fixed,
                             .code = "FCCL",
                             .format = "%cFCCL--r%06u-%c"}),
              "short number");
// The entry's code must match the name written in its format; "FCCL" against "FCCO" is refused.
static_assert(!EntryIsSound({.id = XjplRecord::FCCO,
                             .form = XjplForm::Fixed,
                             .code = "FCCL",
                             .format = "%cFCCO--r%07u-%c"}),
              "wrong code");
// Conversions outside the known set, such as %q, make a free-form entry unsound.
static_assert(!EntryIsSound({.id = XjplRecord::FBG,
                             .form = XjplForm::Free,
                             .code = "FBG",
                             .format = "%cFBG---r%q%c"}),
              "unknown conversion");

}  // namespace
