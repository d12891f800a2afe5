// Defaults of the private DEVMODE, written when the universal driver asks for a default record.
#include <cstddef>
#include <initializer_list>

#include "settings/devmode/xj_devmode.h"
#include "settings/models/doc_features.h"

namespace {

// A numeric field by its place and width, and the value it gets.
struct FieldDefault {
  // Byte offset of the field inside XJ_DEVMODE, taken from offsetof by XJ_FIELD, so the table
  // stays right when fields move.
  size_t offset;
  // Width in bytes. The static_assert below allows only 2 or 4, and WriteField writes exactly this
  // many bytes.
  size_t size;
  // Held as LONG for every width. WriteField keeps only the low size bytes, so a 2-byte field
  // given 70000 would keep 70000 mod 65536.
  LONG value;
};

// Expands to two initializers, offset then size, so each row reads {XJ_FIELD(name), value}. sizeof
// on a member through the class name needs no object.
#define XJ_FIELD(name) offsetof(XJ_DEVMODE, name), sizeof(XJ_DEVMODE::name)

// The defaults that do not depend on the model; every field not listed keeps its contents.
constexpr FieldDefault kFieldDefaults[] = {
    {XJ_FIELD(dwFlags), PDMFLAG_BARCODE_DESEGMENT},
    {XJ_FIELD(dmPaperSize), 256},
    {XJ_FIELD(dmPaperLength), 600},
    {XJ_FIELD(dmPaperWidth), 1000},
    {XJ_FIELD(dmOrientation), 1},
    {XJ_FIELD(dwMaterial), 0},
    {XJ_FIELD(sMultiColNumber), 1},
    {XJ_FIELD(dwMultiLabelWidth), 500},
    {XJ_FIELD(dwMultiGapWidth), 20},
    {XJ_FIELD(dwAusrichtung), 0},
    {XJ_FIELD(wTimeStyle), 0},
    {XJ_FIELD(wDateStyle), 0},
    {XJ_FIELD(wSpecNumStyle), 0},
    {XJ_FIELD(bAux1UseDirect), 0},
    {XJ_FIELD(bAux2UseDirect), 0},
    {XJ_FIELD(lXOffset), 0},
    {XJ_FIELD(lYOffset), 0},
    {XJ_FIELD(dwContrast), 100},
    {XJ_FIELD(dwSpeed), 100},
    {XJ_FIELD(dwSpeed_Tessi_c), 100},
    {XJ_FIELD(dwKommandoFontFlags), 0},
    {XJ_FIELD(dwBarcodeFusspunkt), 0},
    {XJ_FIELD(dwBarcodeDrehung), 0},
    {XJ_FIELD(wBitmapFontZoom), 1},
    {XJ_FIELD(wBitmapFontDistance), 30},
    {XJ_FIELD(bMemCard), 0},
    {XJ_FIELD(lColorXOffset), 100},
    {XJ_FIELD(lColorYOffset), 0},
    {XJ_FIELD(dwColorContrast), 100},
    {XJ_FIELD(wHorizontalCorrGap), 50},
    {XJ_FIELD(wEmpfindlichkeit), 128},
    {XJ_FIELD(wGrafikFilter), 2},
    {XJ_FIELD(wDruckmodus), 2},
    {XJ_FIELD(wPhotoFilter), 5},
    {XJ_FIELD(dwColorTolerance), 90},
    {XJ_FIELD(wCutterMode), 7},
    {XJ_FIELD(wDispenserMode), 7},
    {XJ_FIELD(wBelegOffset), 5},
    {XJ_FIELD(wBelegFontH1), 10},
    {XJ_FIELD(lTearOffOffset), 120},
    {XJ_FIELD(wAbtastPosition), 10},
    {XJ_FIELD(dispenser_dwLevel), 25},
    {XJ_FIELD(dispenser_dwOffset), 110},
    {XJ_FIELD(cutter_dwInterval), 1},
    {XJ_FIELD(cutter_dwOffset), 200},
    {XJ_FIELD(cutter_dwWidth), 1200},
    {XJ_FIELD(scanner_dwNoReads), 1},
    {XJ_FIELD(scanner_dwFeedLabels), 1},
    {XJ_FIELD(applicator_dwDelayAirOff), 500},
    {XJ_FIELD(applicator_dwVacuumControl), 1},
    {XJ_FIELD(applicator_dwBlowtime), 100},
    {XJ_FIELD(applicator_dwWaitPosition), 1},
    {XJ_FIELD(applicator_dwCleaningTime), 100},
    {XJ_FIELD(applicator_dwPressureControl), 1},
    {XJ_FIELD(applicator_dwPressureTime), 50},
};

#undef XJ_FIELD

// Checked at compile time: a new entry of another width, or one reaching past kXjDevmodeSize,
// stops the build instead of letting WriteField write outside the record.
static_assert([] {
  for (const FieldDefault& field : kFieldDefaults) {
    if (field.size != 2 && field.size != 4) return false;
    if (field.offset + field.size > kXjDevmodeSize) return false;
  }
  return true;
}());

// Writes a field's value little-endian in its own width.
void WriteField(XJ_DEVMODE* devmode, const FieldDefault& field) {
  // Addresses the field as raw bytes at its offset, so one loop serves WORD, SHORT, DWORD and LONG
  // fields without knowing their types.
  BYTE* bytes = reinterpret_cast<BYTE*>(devmode) + field.offset;
  // Converting to DWORD makes the shifts below logical. A negative value keeps its
  // two's-complement bytes: -1 into a 2-byte field gives FF FF.
  const DWORD value = static_cast<DWORD>(field.value);
  // Byte i takes bits 8i to 8i+7. For example, 1200 (0x04B0) is stored as B0 04, which is what a
  // native store gives on a little-endian target.
  for (size_t i = 0; i < field.size; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
}

// Stamps size, signature and version. IsOwnDevmode later accepts a record by the size and the
// signature.
void WriteHeader(XJ_DEVMODE* devmode) {
  devmode->dmOEMExtra.dwSize = kXjDevmodeSize;
  devmode->dmOEMExtra.dwSignature = kXjDevmodeSignature;
  devmode->dmOEMExtra.dwVersion = kXjDevmodeVersion;
}

}  // namespace

// A null record is ignored. Otherwise the header, then the table, then the model-dependent fields,
// then copies and strings are written. Bytes outside all of these keep what the caller put there.
void SetDevmodeDefaults(XJ_DEVMODE* devmode, DWORD docFeatures) {
  if (devmode == nullptr) return;
  WriteHeader(devmode);
  for (const FieldDefault& field : kFieldDefaults) WriteField(devmode, field);

  // Models that print only continuous stock get label type 1 with gap 0. All others get type 0
  // with gap 20.
  const bool onlyContinuous = (docFeatures & DOC_FEATURE_ONLY_CONTINUOUS) != 0;
  devmode->dwLabelType = onlyContinuous ? 1 : 0;
  devmode->dwGap = onlyContinuous ? 0 : 20;
  // wFarbband is 1 only when the model's features include colour printing.
  devmode->wFarbband = (docFeatures & DOC_FEATURE_COLORPRINT) != 0 ? 1 : 0;
  // Keeps the whole feature mask the defaults above were chosen from.
  devmode->FixedData.dwDocFeatures = docFeatures;

  // Sets every element of the array to 1, whatever its length.
  for (WORD& copies : devmode->wKopienProSeite) copies = 1;
  // szPrintOrder becomes "1". The call is given room for 32 characters.
  StringCchCopyW(devmode->szPrintOrder, 32, TEXT("1"));
  // Each array decays to a WCHAR pointer. Only its first character is cleared, which makes it an
  // empty string; the characters behind it keep their contents.
  for (WCHAR* text : {devmode->szTimeString, devmode->szDateString, devmode->szNumString,
                      devmode->szExtNumString, devmode->szUserString, devmode->szLinkString,
                      devmode->szAux1String, devmode->szAux2String}) {
    text[0] = 0;
  }
  // The room of 7 is exactly the six letters plus the terminator.
  StringCchCopyW(devmode->szDevice, 7, TEXT("Device"));
}
