// The private DEVMODE: its defaults, the ownership and integrity tests and the dump's lines.
#include "settings/devmode/xj_devmode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/models/doc_features.h"
#include "support/test_support.h"

namespace {

// Byte pattern that FilledRecord writes everywhere, so a field the code under test leaves alone
// still reads as this byte repeated, for example 0xA5A5A5A5 in a four-byte field.
constexpr BYTE kFill = 0xA5;

// Sets every byte to kFill, padding included. DifferingOffsets compares raw bytes, so both records
// it compares must start from this same fill, or padding alone would differ.
XJ_DEVMODE FilledRecord() {
  XJ_DEVMODE record;
  std::memset(&record, kFill, sizeof(record));
  return record;
}

// Offsets at which two records differ, so that a failure names the fields.
std::vector<size_t> DifferingOffsets(const XJ_DEVMODE& a, const XJ_DEVMODE& b) {
  std::vector<size_t> offsets;
  const auto* left = reinterpret_cast<const BYTE*>(&a);
  const auto* right = reinterpret_cast<const BYTE*>(&b);
  // Walks every byte of the struct. A default written into the wrong field or into padding then
  // shows as its byte offset rather than as a bare mismatch.
  for (size_t i = 0; i < sizeof(XJ_DEVMODE); ++i) {
    // An empty result means the records are identical byte for byte. The tests compare against an
    // empty vector so that gtest prints the offending offsets on failure.
    if (left[i] != right[i]) offsets.push_back(i);
  }
  return offsets;
}

// A line sink that keeps the lines in a vector.
void CollectLine(LPCWSTR line, void* context) {
  // context must point to a std::vector<std::u16string>. Each line is copied into the vector, so
  // the sink's argument needs to live only for the call.
  static_cast<std::vector<std::u16string>*>(context)->push_back(line);
}

// field must hold at least text.size() + 1 characters. Only those are written, so the rest of the
// field keeps what it held, which leaves the fill behind the terminator in ExpectedDefaults.
void SetText(WCHAR* field, std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) field[i] = text[i];
  field[text.size()] = 0;
}

// The record OEMDM_DEFAULT makes of a buffer filled with kFill, for a model without features:
// every default of the record's tables, everything else as the buffer held it.
XJ_DEVMODE ExpectedDefaults() {
  // Starts from the same fill as the record under test, so every field OEMDM_DEFAULT skips
  // compares equal.
  XJ_DEVMODE r = FilledRecord();
  // The same 2216 that IsOwnDevmode needs as a minimum and that the buffer cases report.
  r.dmOEMExtra.dwSize = 2216;
  // Copied as bytes, so memory holds X, J, D, M in that order whatever the machine's byte order;
  // the hex dump in the first test checks exactly this.
  std::memcpy(&r.dmOEMExtra.dwSignature, "XJDM", 4);
  r.dmOEMExtra.dwVersion = 593;
  r.dwFlags = 0x400;
  r.dmPaperSize = 256;
  r.dmPaperLength = 600;
  r.dmPaperWidth = 1000;
  r.dmOrientation = 1;
  r.dwLabelType = 0;
  r.dwGap = 20;
  r.dwMaterial = 0;
  r.sMultiColNumber = 1;
  r.dwMultiLabelWidth = 500;
  r.dwMultiGapWidth = 20;
  r.dwAusrichtung = 0;
  // Every slot of the copies-per-page array gets 1.
  for (WORD& copies : r.wKopienProSeite) copies = 1;
  r.wTimeStyle = r.wDateStyle = r.wSpecNumStyle = 0;
  r.bAux1UseDirect = r.bAux2UseDirect = 0;
  r.lXOffset = r.lYOffset = 0;
  r.dwContrast = r.dwSpeed = r.dwSpeed_Tessi_c = 100;
  r.dwKommandoFontFlags = r.dwBarcodeFusspunkt = r.dwBarcodeDrehung = 0;
  r.wBitmapFontZoom = 1;
  r.wBitmapFontDistance = 30;
  r.bMemCard = 0;
  r.wFarbband = 0;
  r.lColorXOffset = 100;
  r.lColorYOffset = 0;
  r.dwColorContrast = 100;
  r.wHorizontalCorrGap = 50;
  r.wEmpfindlichkeit = 128;
  r.wGrafikFilter = 2;
  r.wDruckmodus = 2;
  r.wPhotoFilter = 5;
  r.dwColorTolerance = 90;
  r.wCutterMode = 7;
  r.wDispenserMode = 7;
  r.wBelegOffset = 5;
  r.wBelegFontH1 = 10;
  r.lTearOffOffset = 120;
  r.wAbtastPosition = 10;
  SetText(r.szPrintOrder, u"1");
  // Only the first character of each string becomes the terminator. The rest of every string keeps
  // the fill, so the defaults empty these strings without clearing them.
  for (WCHAR* text : {r.szTimeString, r.szDateString, r.szNumString, r.szExtNumString,
                      r.szUserString, r.szLinkString, r.szAux1String, r.szAux2String}) {
    text[0] = 0;
  }
  // The features mask is the only FixedData default and equals the argument, 0 here;
  // ModelDefaultsTest checks that the other FixedData fields keep the fill.
  r.FixedData.dwDocFeatures = 0;
  SetText(r.szDevice, u"Device");
  r.dispenser_dwLevel = 25;
  r.dispenser_dwOffset = 110;
  r.cutter_dwInterval = 1;
  r.cutter_dwOffset = 200;
  r.cutter_dwWidth = 1200;
  r.scanner_dwNoReads = 1;
  r.scanner_dwFeedLabels = 1;
  r.applicator_dwDelayAirOff = 500;
  r.applicator_dwVacuumControl = 1;
  r.applicator_dwBlowtime = 100;
  r.applicator_dwWaitPosition = 1;
  r.applicator_dwCleaningTime = 100;
  r.applicator_dwPressureControl = 1;
  r.applicator_dwPressureTime = 50;
  return r;
}

TEST(DevmodeDefaultsTest, WritesEveryDefaultAndLeavesTheOtherFields) {
  XJ_DEVMODE record = FilledRecord();
  // A features mask of 0 selects the defaults of a model without features, which ExpectedDefaults
  // lists.
  SetDevmodeDefaults(&record, 0);
  EXPECT_EQ(DifferingOffsets(record, ExpectedDefaults()), std::vector<size_t>{});
  // The header reads "XJDM" in memory, and no default touches the integrity string.
  EXPECT_EQ(xjtest::HexDump(std::string_view(reinterpret_cast<const char*>(&record) + 4, 4)),
            "58 4a 44 4d");
  // The integrity field still holds only fill bytes, and the constant is not found in them.
  EXPECT_FALSE(HasDevmodePassword(&record));
}

// Each of these fields is set between the fill and the defaults. A default that wrote past the end
// of its own field would therefore overwrite one of them.
TEST(DevmodeDefaultsTest, SixteenBitFieldsWithDwordNamesLeaveTheirNeighbours) {
  XJ_DEVMODE record = FilledRecord();
  record.wMaxMaterial = 7;
  record.wFitToPage = 3;
  // All low 16 bits of 65535 are set, so any zero bytes that a neighbouring default wrote over
  // them would show.
  record.dwAnzahlKopien = 65535;
  SetDevmodeDefaults(&record, 0);
  // dwMaterial is a default and becomes 0, while wMaxMaterial beside it keeps 7.
  EXPECT_EQ(record.dwMaterial, 0);
  EXPECT_EQ(record.wMaxMaterial, 7);
  EXPECT_EQ(record.dwAnzahlKopien, 65535);
  EXPECT_EQ(record.wFitToPage, 3);
}

// One model: the features mask passed to SetDevmodeDefaults, and the label type, gap and ribbon it
// must produce.
struct ModelDefaultsCase {
  const char* name;
  DWORD docFeatures;
  DWORD labelType;
  DWORD gap;
  WORD ribbon;
};

class ModelDefaultsTest : public ::testing::TestWithParam<ModelDefaultsCase> {};

TEST_P(ModelDefaultsTest, FollowTheDocumentFeatures) {
  const ModelDefaultsCase& c = GetParam();
  XJ_DEVMODE record = FilledRecord();
  SetDevmodeDefaults(&record, c.docFeatures);
  EXPECT_EQ(record.dwLabelType, c.labelType);
  EXPECT_EQ(record.dwGap, c.gap);
  EXPECT_EQ(record.wFarbband, c.ribbon);
  EXPECT_EQ(record.FixedData.dwDocFeatures, c.docFeatures);
  // Only the mask of the fixed data is a default.
  EXPECT_EQ(record.FixedData.dwHeadWidthByte, 0xA5A5A5A5u);
  // Two bytes of fill: this field is not a default either.
  EXPECT_EQ(record.FixedData.wMasterUnit, 0xA5A5);
}

// The raw masks 0x2195E and 0x4001 are the ones kDevModeDefaultCases gives its colour and
// continuous-only models. In these cases each continuous model gets label type 1 and gap 0, and
// each colour model gets ribbon 1. The lambda turns each name into the test's suffix, so names
// must stay unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelDefaultsTest,
    ::testing::Values(
        ModelDefaultsCase{
            .name = "NoFeatures", .docFeatures = 0, .labelType = 0, .gap = 20, .ribbon = 0},
        ModelDefaultsCase{.name = "OnlyContinuous",
                          .docFeatures = DOC_FEATURE_ONLY_CONTINUOUS,
                          .labelType = 1,
                          .gap = 0,
                          .ribbon = 0},
        ModelDefaultsCase{.name = "ColourPrinter",
                          .docFeatures = 0x2195E,
                          .labelType = 0,
                          .gap = 20,
                          .ribbon = 1},
        ModelDefaultsCase{.name = "ContinuousWithoutColour",
                          .docFeatures = 0x4001,
                          .labelType = 1,
                          .gap = 0,
                          .ribbon = 0},
        ModelDefaultsCase{.name = "ContinuousColour",
                          .docFeatures = DOC_FEATURE_ONLY_CONTINUOUS | DOC_FEATURE_COLORPRINT,
                          .labelType = 1,
                          .gap = 0,
                          .ribbon = 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct OwnershipCase {
  const char* name;
  DWORD size;
  const char* signature;
  BOOL own;
};

class OwnershipTest : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(OwnershipTest, NeedsTheFullSizeAndTheSignature) {
  const OwnershipCase& c = GetParam();
  // Zeroed, then given the defaults, so size and signature are the only fields that differ between
  // cases.
  XJ_DEVMODE record{};
  SetDevmodeDefaults(&record, 0);
  record.dmOEMExtra.dwSize = c.size;
  std::memcpy(&record.dmOEMExtra.dwSignature, c.signature, 4);
  // The cases accept a size of at least 2216 together with the bytes "XJDM". They refuse 2215, 0,
  // "XJDN" and the reversed "MDJX", so the signature is compared in its stored byte order.
  EXPECT_EQ(IsOwnDevmode(&record), c.own);
  std::vector<std::u16string> lines;
  // The dump returns the same verdict as IsOwnDevmode.
  EXPECT_EQ(DumpDevmodeLines(&record, CollectLine, &lines), c.own);
  if (!c.own) {
    // A refused record produces exactly this one error line and no field lines.
    EXPECT_EQ(lines,
              std::vector<std::u16string>{
                  u"ERROR UI(devmodeUI.cpp):  Dump(POEMDEV) unknown private OEM DEVMODE.  \r\n"});
  }
}

// "Larger" shows that a header claiming more than 2216 bytes still counts as this record, so the
// size acts only as a lower bound.
INSTANTIATE_TEST_SUITE_P(
    Records, OwnershipTest,
    ::testing::Values(
        OwnershipCase{.name = "Exact", .size = 2216, .signature = "XJDM", .own = TRUE},
        OwnershipCase{.name = "Larger", .size = 3000, .signature = "XJDM", .own = TRUE},
        OwnershipCase{.name = "OneByteShort", .size = 2215, .signature = "XJDM", .own = FALSE},
        OwnershipCase{.name = "Empty", .size = 0, .signature = "XJDM", .own = FALSE},
        OwnershipCase{.name = "OtherSignature", .size = 2216, .signature = "XJDN", .own = FALSE},
        OwnershipCase{
            .name = "SignatureBytesReversed", .size = 2216, .signature = "MDJX", .own = FALSE}),
    [](const auto& info) { return std::string(info.param.name); });

// A null record is refused by all four functions, and the dump still sends its error line to the
// sink.
TEST(OwnershipTest, NullRecordIsNotOwnAndDumpsTheErrorLine) {
  EXPECT_FALSE(IsOwnDevmode(nullptr));
  EXPECT_FALSE(HasDevmodePassword(nullptr));
  std::vector<std::u16string> lines;
  EXPECT_FALSE(DumpDevmodeLines(nullptr, CollectLine, &lines));
  EXPECT_EQ(lines,
            std::vector<std::u16string>{
                u"ERROR UI(devmodeUI.cpp):  Dump(POEMDEV) unknown private OEM DEVMODE.  \r\n"});
  EXPECT_FALSE(Dump(nullptr));
}

TEST(IntegrityTest, FindsTheConstantInsideTheFieldOnly) {
  // The constant is six WCHARs, so copying its sizeof writes the terminator too.
  static_assert(sizeof(DEVMODE_PASSWORT) / sizeof(WCHAR) == 6, "five characters and a null");
  XJ_DEVMODE record{};
  SetDevmodeDefaults(&record, 0);
  EXPECT_FALSE(HasDevmodePassword(&record));

  std::memcpy(record.szPassword, DEVMODE_PASSWORT, sizeof(DEVMODE_PASSWORT));
  EXPECT_TRUE(HasDevmodePassword(&record));

  // A field without its null: the constant behind one other character still counts ...
  record.szPassword[0] = u'#';
  // Five characters without a terminator, starting at index 1, fill the field to its end.
  std::memcpy(record.szPassword + 1, DEVMODE_PASSWORT, 5 * sizeof(WCHAR));
  // This gives the following field only nonzero bytes, so no terminator follows the constant, and
  // the search has to stop at the field's bound rather than at a null.
  record.dwKommandoFontFlags = 0x41414141;
  EXPECT_TRUE(HasDevmodePassword(&record));
  // ... but a constant that would run on into the next field does not.
  record.szPassword[0] = u'#';
  record.szPassword[1] = u'#';
  std::memcpy(record.szPassword + 2, DEVMODE_PASSWORT, 4 * sizeof(WCHAR));
  // The constant's fifth character is moved into the next field, so szPassword holds only the
  // first four. The FALSE result shows that the search does not read beyond szPassword.
  record.dwKommandoFontFlags = DEVMODE_PASSWORT[4];
  EXPECT_FALSE(HasDevmodePassword(&record));
}

// The EXPECT inside reports a failed dump in the calling test and still returns whatever lines
// arrived.
std::vector<std::u16string> DumpLines(const XJ_DEVMODE& record) {
  std::vector<std::u16string> lines;
  EXPECT_TRUE(DumpDevmodeLines(&record, CollectLine, &lines));
  return lines;
}

TEST(DumpTest, WritesTheHeaderOneLineAFieldAndTheClosingLine) {
  XJ_DEVMODE record{};
  // DOC_FEATURE_COLORPRINT makes wFarbband 1, which shows in its line; all other lines show
  // defaults.
  SetDevmodeDefaults(&record, DOC_FEATURE_COLORPRINT);
  // The header line, one line per field in this fixed order, and a closing line: 23 in all.
  // dwFlags appears twice, the second time followed by the names of its set flags, and 0x400 gets
  // none.
  const std::vector<std::u16string> expected = {
      u"\t PXJ_DEVMODE pXJ_Devmode \r\n",
      u"\t dmOEMExtra.dwSize      = 2216\r\n",
      u"\t dwFlags                = 0x400\r\n",
      u"\t dwFlags                = 0x400\r\n",
      u"\t dwLabelType            = 0\r\n",
      u"\t dwGap                  = 20\r\n",
      u"\t dwMaterial             = 0\r\n",
      u"\t sMultiColNumber        = 1\r\n",
      u"\t dwMultiGapWidth        = 20\r\n",
      u"\t dwMultiLabelWidth      = 500\r\n",
      u"\t dwAusrichtung          = 0\r\n",
      u"\t lXOffset               = 0\r\n",
      u"\t lYOffset               = 0\r\n",
      u"\t dmPaperSize            = 256\r\n",
      u"\t dmPaperWidth           = 1000\r\n",
      u"\t dmPaperLength          = 600\r\n",
      u"\t dmOrientation          = 1\r\n",
      u"\t wFarbband              = 1\r\n",
      u"\t wGrafikFilter          = 2\r\n",
      u"\t wDruckmodus            = 2\r\n",
      u"\t wPhotoFilter           = 5\r\n",
      u"\t dwColorTolerance       = 90\r\n",
      u"\t  \r\n",
  };
  EXPECT_EQ(DumpLines(record), expected);
  EXPECT_TRUE(Dump(&record));
}

TEST(DumpTest, NamesTheSetFlagsAndKeepsSigns) {
  XJ_DEVMODE record{};
  SetDevmodeDefaults(&record, 0);
  // Nine flags are set. The named line below lists seven of them; the bits of
  // PDMFLAG_BARCODE_DESEGMENT and PDMFLAG_COPIES appear only in the hex value.
  record.dwFlags = PDMFLAG_ROTATED | PDMFLAG_MIRRORED | PDMFLAG_MULTICOL |
                   PDMFLAG_BARCODE_DESEGMENT | PDMFLAG_BARCODE_AUTOCORR |
                   PDMFLAG_BARCODE_FNC1_ENDE | PDMFLAG_JOBDRUCK | PDMFLAG_JOBDRUCK_SORTIERT |
                   PDMFLAG_COPIES;
  // A negative offset, a negative width and a value above the signed 32-bit range check that each
  // field is printed with its own signedness.
  record.lXOffset = -15;
  record.dmPaperWidth = -1;
  record.dwColorTolerance = 4000000000u;
  const std::vector<std::u16string> lines = DumpLines(record);
  // Setting flags adds no lines, so the indices below match the expected list of the previous
  // test: 3 is the named flags line, 11 is lXOffset, 14 is dmPaperWidth and 21 is
  // dwColorTolerance.
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[2], u"\t dwFlags                = 0x1dc0b\r\n");
  EXPECT_EQ(
      lines[3],
      u"\t dwFlags                = 0x1dc0b ROTATED MIRRORED MULTICOL BARCODE_AUTOCORR BARCODE_FNC1_ENDE "
      u"JOBDRUCK JOBDRUCK_SORTIERT\r\n");
  EXPECT_EQ(lines[11], u"\t lXOffset               = -15\r\n");
  EXPECT_EQ(lines[14], u"\t dmPaperWidth           = -1\r\n");
  // 4000000000 exceeds 2147483647, so it prints as itself only if the field is formatted as
  // unsigned.
  EXPECT_EQ(lines[21], u"\t dwColorTolerance       = 4000000000\r\n");
}

}  // namespace
