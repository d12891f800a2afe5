// The driver's private part of the DEVMODE: XJ_DEVMODE with its flag bits, the printer's fixed
// data it carries, its defaults, the ownership and integrity tests, and its trace dump. Every
// plug-in of the driver stores and exchanges this record byte for byte.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform.h"

// Size, signature ("XJDM" in memory) and version of the record; GetInfo answers the same.
inline constexpr DWORD kXjDevmodeSize = 2216;
inline constexpr DWORD kXjDevmodeSignature = 0x4D444A58;
inline constexpr DWORD kXjDevmodeVersion = 593;

// The integrity string that only the settings import writes into szPassword: a copy of a record
// that carries it was made by this driver.
inline constexpr WCHAR DEVMODE_PASSWORT[] = TEXT("Xq#7j");

// dwFlags bits; all others are zero.
inline constexpr DWORD PDMFLAG_ROTATED = 0x1;
inline constexpr DWORD PDMFLAG_MIRRORED = 0x2;
inline constexpr DWORD PDMFLAG_MULTICOL = 0x8;
inline constexpr DWORD PDMFLAG_SPLITKORR = 0x200;
inline constexpr DWORD PDMFLAG_BARCODE_DESEGMENT = 0x400;
inline constexpr DWORD PDMFLAG_BARCODE_AUTOCORR = 0x800;
inline constexpr DWORD PDMFLAG_BARCODE_FNC1_ENDE = 0x1000;
inline constexpr DWORD PDMFLAG_JOBDRUCK = 0x4000;
inline constexpr DWORD PDMFLAG_JOBDRUCK_SORTIERT = 0x8000;
inline constexpr DWORD PDMFLAG_COPIES = 0x10000;
inline constexpr DWORD PDMFLAG_INVERS = 0x20000;
inline constexpr DWORD PDMFLAG_DREHEN = 0x40000;
inline constexpr DWORD PDMFLAG_DREHEN_OHNE_FORMAT = 0x100000;
inline constexpr DWORD PDMFLAG_ENDCHAR_CRLF = 0x800000;
inline constexpr DWORD PDMFLAG_LANDSCAPE_DISABLE = 0x2000000;
inline constexpr DWORD PDMFLAG_ENABLE_USERFORM = 0x8000000;
inline constexpr DWORD PDMFLAG_ENABLE_FITTOPAGE = 0x10000000;

// dwLabelType: the material the labels are on.
inline constexpr DWORD kLabelTypeAdhesive = 0;    // die-cut labels with gaps
inline constexpr DWORD kLabelTypeContinuous = 1;  // material without gaps
inline constexpr DWORD kLabelTypeDocument = 2;

// Every field lies at a multiple of its width and the gaps are spelled out, so packing to 4 bytes
// leaves no hidden padding (the assertions below prove it) and keeps pointers to fields aligned.
#pragma pack(push, 4)

// The resolution taken when the printer's data give none (dots per inch).
inline constexpr WORD kDefaultMasterUnit = 300;

// The printer's fixed data, filled from the GPD or the per-model settings XML; lengths in 0.1 mm
// unless named otherwise.
struct FIXED_PRINTER_DATA {
  DWORD dwHeadWidthByte;    // print-head width in bytes of 8 dots
  WORD wMasterUnit;         // dots per inch
  WORD wDurchlassbreite;    // passage width
  LONG lMaxSizeX;           // largest printable width in master units
  LONG lMaxSizeY;           // largest printable length in master units
  DWORD bQuality;           // the model has the image-quality path
  DWORD dwDocFeatures;      // document-feature mask of the model
  WORD wMaxPrintableWidth;  // in dots
  WORD wPrintHeadWidth;
  WORD wMinPrintWidth;  // smallest print width plus 10
  BYTE padding30[2];
};
using PFIXED_PRINTER_DATA = FIXED_PRINTER_DATA*;

struct XJ_DEVMODE {
  OEM_DMEXTRAHEADER dmOEMExtra;
  DWORD dwFlags;
  DWORD dmPaperSize;
  SHORT dmPaperLength;
  SHORT dmPaperWidth;
  SHORT dmOrientation;
  BYTE padding26[2];
  DWORD dwLabelType;
  DWORD dwGap;
  WORD dwMaterial;  // 16 bits despite its name
  WORD wMaxMaterial;
  SHORT sMultiColNumber;
  BYTE padding42[2];
  DWORD dwMultiLabelWidth;
  DWORD dwMultiGapWidth;
  DWORD dwAusrichtung;
  WORD wKopienProSeite[10];
  WORD wTimeStyle;
  WORD wDateStyle;
  WORD wSpecNumStyle;
  BYTE padding82[2];
  DWORD bAux1UseDirect;
  DWORD bAux2UseDirect;
  LONG lXOffset;
  LONG lYOffset;
  DWORD dwContrast;
  DWORD dwSpeed;
  DWORD dwSpeed_Tessi_c;
  WCHAR szPassword[6];
  DWORD dwKommandoFontFlags;
  DWORD dwBarcodeFusspunkt;
  DWORD dwBarcodeDrehung;
  WORD wRotate90Steps;
  WORD wCodepage;
  WORD bSendCodepage;
  WORD wTTFverwenden;
  WORD bUseInternalBMP;
  WORD wTTFInvers;
  WORD wBMPInvers;
  WORD wTTFDesegm;
  WORD wCrystalActive;
  WORD dwAnzahlKopien;  // 16 bits despite its name
  WORD wFitToPage;
  WORD wBitmapFontZoom;
  WORD wBitmapFontDistance;
  BYTE padding162[2];
  DWORD bMemCard;
  WORD wFarbband;
  BYTE padding170[2];
  LONG lColorXOffset;
  LONG lColorYOffset;
  DWORD dwColorContrast;
  WORD wTearOffset0;
  WORD wHorizontalCorrGap;
  DWORD dwRGBColorOwn1;
  WORD wModScanPosition;
  SHORT sValScanPosition;
  WORD wFarbsaum;
  WORD wFarbkanal;
  WORD wBrightnessContrast;
  WORD wEmpfindlichkeit;
  DWORD dwWinkel;
  WORD wGrafikFilter;
  BYTE padding210[2];
  LONG lGammaGesamt;
  LONG lGammaKurve;
  WORD wDruckmodus;
  WORD wPhotoFilter;
  DWORD dwColorTolerance;
  BYTE reserved228[2];
  WORD wKurzbefehlKorrektur;
  WORD wCharSet[4];
  DWORD bFarbeExtra;
  DWORD bKeineFarboptimierung;
  WORD wPrioritaet;
  WORD wForceColor;
  WORD wCutterMode;
  WORD wCutterInterval;
  WORD wDispenserMode;
  WORD wBelegOffset;
  WORD wBelegFontH1;
  WORD wEtikettenLSEnable;
  WORD wPWMwertLS;
  WORD wPhotocellThreshold;
  DWORD dwDlgWinkel;
  LONG lTearOffOffset;
  WORD wAbtastPosition;
  WORD wLabelChange;
  BYTE reserved280[28];
  WCHAR szPrintOrder[32];
  WCHAR szTimeString[61];
  WCHAR szDateString[61];
  WCHAR szNumString[61];
  WCHAR szExtNumString[61];
  WCHAR szUserString[61];
  WCHAR szLinkString[61];
  WCHAR szAux1String[61];
  WCHAR szAux2String[61];
  BYTE reserved1348[144];
  WCHAR szWGL4_Schriftart[4][33];
  WCHAR szFarbeExtraDruckerSW[30];
  WCHAR szFarbeExtraDruckerCol[30];
  WCHAR szTextNichtDrucken[30];
  FIXED_PRINTER_DATA FixedData;
  BYTE reserved1968[12];
  WCHAR szDevice[7];
  BYTE padding1994[2];
  // Device blocks, used only for devices the model offers and the printer has mounted.
  DWORD dispenser_dwMode;
  DWORD dispenser_dwLevel;
  DWORD dispenser_dwOffset;
  DWORD cutter_dwMode;
  DWORD cutter_dwInterval;
  DWORD cutter_dwOffset;
  DWORD cutter_dwDoubleOffset;
  DWORD cutter_dwWidth;
  DWORD cutter_dwControl;
  DWORD scanner_dwMode;
  DWORD scanner_dwPort;
  DWORD scanner_dwNoReads;
  DWORD scanner_dwFeedLabels;
  DWORD scanner_dwOffset;
  DWORD scanner_dwLength;
  DWORD scanner_dwScan;
  DWORD scanner_dwDelay;
  DWORD scanner_dwTimeout;
  DWORD scanner_dwSVNr;
  DWORD applicator_dwMode;
  DWORD applicator_dwApplMode;
  DWORD applicator_dwDelayAirOn;
  DWORD applicator_dwDelayAirOff;
  DWORD applicator_dwVacuumControl;
  DWORD applicator_dwBlowtime;
  DWORD applicator_dwWaitPosition;
  DWORD applicator_dwRollTime;
  DWORD applicator_dwCleaningTime;
  DWORD applicator_dwTimeoutHub;
  DWORD applicator_dwPressureControl;
  DWORD applicator_dwPressureTime;
  DWORD applicator_dwVacuumDelay;
  DWORD rzti_dwServicePtDistance;
  DWORD rzti_dwLift;
  DWORD rzti_dwPressure;
  DWORD rzti_dwBackSpeed;
  DWORD rzti_dwMode;
  DWORD rzti_dwCycle;
  DWORD rzti_dwOffset;
  DWORD rzti_dwRibbonSpeed;
  DWORD rzti_dwPrintposition;
  DWORD rztc_dwMode;
  DWORD rztc_dwOffset;
  DWORD rztc_dwOffsetUnit;
  DWORD rztc_dwCycle;
  DWORD fw_dwSend;
  BYTE reserved2180[8];
  DWORD fw_dwLabelOffset;
  DWORD fw_dwGap;
  DWORD fw_dwLanes;
  DWORD fw_dwDlgEnable;
  BYTE reserved2204[12];
};
using PXJ_DEVMODE = XJ_DEVMODE*;

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<FIXED_PRINTER_DATA>);
static_assert(sizeof(FIXED_PRINTER_DATA) == 32);
static_assert(offsetof(FIXED_PRINTER_DATA, dwHeadWidthByte) == 0);
static_assert(offsetof(FIXED_PRINTER_DATA, wMasterUnit) == 4);
static_assert(offsetof(FIXED_PRINTER_DATA, wDurchlassbreite) == 6);
static_assert(offsetof(FIXED_PRINTER_DATA, lMaxSizeX) == 8);
static_assert(offsetof(FIXED_PRINTER_DATA, lMaxSizeY) == 12);
static_assert(offsetof(FIXED_PRINTER_DATA, bQuality) == 16);
static_assert(offsetof(FIXED_PRINTER_DATA, dwDocFeatures) == 20);
static_assert(offsetof(FIXED_PRINTER_DATA, wMaxPrintableWidth) == 24);
static_assert(offsetof(FIXED_PRINTER_DATA, wPrintHeadWidth) == 26);
static_assert(offsetof(FIXED_PRINTER_DATA, wMinPrintWidth) == 28);
static_assert(offsetof(FIXED_PRINTER_DATA, padding30) == 30);

static_assert(std::is_trivially_copyable_v<XJ_DEVMODE>);
static_assert(sizeof(XJ_DEVMODE) == kXjDevmodeSize);
static_assert(offsetof(XJ_DEVMODE, dmOEMExtra) == 0);
static_assert(offsetof(XJ_DEVMODE, dmOEMExtra.dwSignature) == 4);
static_assert(offsetof(XJ_DEVMODE, dmOEMExtra.dwVersion) == 8);
static_assert(offsetof(XJ_DEVMODE, dwFlags) == 12);
static_assert(offsetof(XJ_DEVMODE, dmPaperSize) == 16);
static_assert(offsetof(XJ_DEVMODE, dmPaperLength) == 20);
static_assert(offsetof(XJ_DEVMODE, dmPaperWidth) == 22);
static_assert(offsetof(XJ_DEVMODE, dmOrientation) == 24);
static_assert(offsetof(XJ_DEVMODE, padding26) == 26);
static_assert(offsetof(XJ_DEVMODE, dwLabelType) == 28);
static_assert(offsetof(XJ_DEVMODE, dwGap) == 32);
static_assert(offsetof(XJ_DEVMODE, dwMaterial) == 36);
static_assert(offsetof(XJ_DEVMODE, wMaxMaterial) == 38);
static_assert(offsetof(XJ_DEVMODE, sMultiColNumber) == 40);
static_assert(offsetof(XJ_DEVMODE, padding42) == 42);
static_assert(offsetof(XJ_DEVMODE, dwMultiLabelWidth) == 44);
static_assert(offsetof(XJ_DEVMODE, dwMultiGapWidth) == 48);
static_assert(offsetof(XJ_DEVMODE, dwAusrichtung) == 52);
static_assert(offsetof(XJ_DEVMODE, wKopienProSeite) == 56);
static_assert(offsetof(XJ_DEVMODE, wTimeStyle) == 76);
static_assert(offsetof(XJ_DEVMODE, wDateStyle) == 78);
static_assert(offsetof(XJ_DEVMODE, wSpecNumStyle) == 80);
static_assert(offsetof(XJ_DEVMODE, padding82) == 82);
static_assert(offsetof(XJ_DEVMODE, bAux1UseDirect) == 84);
static_assert(offsetof(XJ_DEVMODE, bAux2UseDirect) == 88);
static_assert(offsetof(XJ_DEVMODE, lXOffset) == 92);
static_assert(offsetof(XJ_DEVMODE, lYOffset) == 96);
static_assert(offsetof(XJ_DEVMODE, dwContrast) == 100);
static_assert(offsetof(XJ_DEVMODE, dwSpeed) == 104);
static_assert(offsetof(XJ_DEVMODE, dwSpeed_Tessi_c) == 108);
static_assert(offsetof(XJ_DEVMODE, szPassword) == 112);
static_assert(offsetof(XJ_DEVMODE, dwKommandoFontFlags) == 124);
static_assert(offsetof(XJ_DEVMODE, dwBarcodeFusspunkt) == 128);
static_assert(offsetof(XJ_DEVMODE, dwBarcodeDrehung) == 132);
static_assert(offsetof(XJ_DEVMODE, wRotate90Steps) == 136);
static_assert(offsetof(XJ_DEVMODE, wCodepage) == 138);
static_assert(offsetof(XJ_DEVMODE, bSendCodepage) == 140);
static_assert(offsetof(XJ_DEVMODE, wTTFverwenden) == 142);
static_assert(offsetof(XJ_DEVMODE, bUseInternalBMP) == 144);
static_assert(offsetof(XJ_DEVMODE, wTTFInvers) == 146);
static_assert(offsetof(XJ_DEVMODE, wBMPInvers) == 148);
static_assert(offsetof(XJ_DEVMODE, wTTFDesegm) == 150);
static_assert(offsetof(XJ_DEVMODE, wCrystalActive) == 152);
static_assert(offsetof(XJ_DEVMODE, dwAnzahlKopien) == 154);
static_assert(offsetof(XJ_DEVMODE, wFitToPage) == 156);
static_assert(offsetof(XJ_DEVMODE, wBitmapFontZoom) == 158);
static_assert(offsetof(XJ_DEVMODE, wBitmapFontDistance) == 160);
static_assert(offsetof(XJ_DEVMODE, padding162) == 162);
static_assert(offsetof(XJ_DEVMODE, bMemCard) == 164);
static_assert(offsetof(XJ_DEVMODE, wFarbband) == 168);
static_assert(offsetof(XJ_DEVMODE, padding170) == 170);
static_assert(offsetof(XJ_DEVMODE, lColorXOffset) == 172);
static_assert(offsetof(XJ_DEVMODE, lColorYOffset) == 176);
static_assert(offsetof(XJ_DEVMODE, dwColorContrast) == 180);
static_assert(offsetof(XJ_DEVMODE, wTearOffset0) == 184);
static_assert(offsetof(XJ_DEVMODE, wHorizontalCorrGap) == 186);
static_assert(offsetof(XJ_DEVMODE, dwRGBColorOwn1) == 188);
static_assert(offsetof(XJ_DEVMODE, wModScanPosition) == 192);
static_assert(offsetof(XJ_DEVMODE, sValScanPosition) == 194);
static_assert(offsetof(XJ_DEVMODE, wFarbsaum) == 196);
static_assert(offsetof(XJ_DEVMODE, wFarbkanal) == 198);
static_assert(offsetof(XJ_DEVMODE, wBrightnessContrast) == 200);
static_assert(offsetof(XJ_DEVMODE, wEmpfindlichkeit) == 202);
static_assert(offsetof(XJ_DEVMODE, dwWinkel) == 204);
static_assert(offsetof(XJ_DEVMODE, wGrafikFilter) == 208);
static_assert(offsetof(XJ_DEVMODE, padding210) == 210);
static_assert(offsetof(XJ_DEVMODE, lGammaGesamt) == 212);
static_assert(offsetof(XJ_DEVMODE, lGammaKurve) == 216);
static_assert(offsetof(XJ_DEVMODE, wDruckmodus) == 220);
static_assert(offsetof(XJ_DEVMODE, wPhotoFilter) == 222);
static_assert(offsetof(XJ_DEVMODE, dwColorTolerance) == 224);
static_assert(offsetof(XJ_DEVMODE, reserved228) == 228);
static_assert(offsetof(XJ_DEVMODE, wKurzbefehlKorrektur) == 230);
static_assert(offsetof(XJ_DEVMODE, wCharSet) == 232);
static_assert(offsetof(XJ_DEVMODE, bFarbeExtra) == 240);
static_assert(offsetof(XJ_DEVMODE, bKeineFarboptimierung) == 244);
static_assert(offsetof(XJ_DEVMODE, wPrioritaet) == 248);
static_assert(offsetof(XJ_DEVMODE, wForceColor) == 250);
static_assert(offsetof(XJ_DEVMODE, wCutterMode) == 252);
static_assert(offsetof(XJ_DEVMODE, wCutterInterval) == 254);
static_assert(offsetof(XJ_DEVMODE, wDispenserMode) == 256);
static_assert(offsetof(XJ_DEVMODE, wBelegOffset) == 258);
static_assert(offsetof(XJ_DEVMODE, wBelegFontH1) == 260);
static_assert(offsetof(XJ_DEVMODE, wEtikettenLSEnable) == 262);
static_assert(offsetof(XJ_DEVMODE, wPWMwertLS) == 264);
static_assert(offsetof(XJ_DEVMODE, wPhotocellThreshold) == 266);
static_assert(offsetof(XJ_DEVMODE, dwDlgWinkel) == 268);
static_assert(offsetof(XJ_DEVMODE, lTearOffOffset) == 272);
static_assert(offsetof(XJ_DEVMODE, wAbtastPosition) == 276);
static_assert(offsetof(XJ_DEVMODE, wLabelChange) == 278);
static_assert(offsetof(XJ_DEVMODE, reserved280) == 280);
static_assert(offsetof(XJ_DEVMODE, szPrintOrder) == 308);
static_assert(offsetof(XJ_DEVMODE, szTimeString) == 372);
static_assert(offsetof(XJ_DEVMODE, szDateString) == 494);
static_assert(offsetof(XJ_DEVMODE, szNumString) == 616);
static_assert(offsetof(XJ_DEVMODE, szExtNumString) == 738);
static_assert(offsetof(XJ_DEVMODE, szUserString) == 860);
static_assert(offsetof(XJ_DEVMODE, szLinkString) == 982);
static_assert(offsetof(XJ_DEVMODE, szAux1String) == 1104);
static_assert(offsetof(XJ_DEVMODE, szAux2String) == 1226);
static_assert(offsetof(XJ_DEVMODE, reserved1348) == 1348);
static_assert(offsetof(XJ_DEVMODE, szWGL4_Schriftart) == 1492);
static_assert(sizeof(XJ_DEVMODE::szWGL4_Schriftart[0]) == 66);
static_assert(offsetof(XJ_DEVMODE, szFarbeExtraDruckerSW) == 1756);
static_assert(offsetof(XJ_DEVMODE, szFarbeExtraDruckerCol) == 1816);
static_assert(offsetof(XJ_DEVMODE, szTextNichtDrucken) == 1876);
static_assert(offsetof(XJ_DEVMODE, FixedData) == 1936);
static_assert(offsetof(XJ_DEVMODE, reserved1968) == 1968);
static_assert(offsetof(XJ_DEVMODE, szDevice) == 1980);
static_assert(offsetof(XJ_DEVMODE, padding1994) == 1994);
static_assert(offsetof(XJ_DEVMODE, dispenser_dwMode) == 1996);
static_assert(offsetof(XJ_DEVMODE, dispenser_dwLevel) == 2000);
static_assert(offsetof(XJ_DEVMODE, dispenser_dwOffset) == 2004);
static_assert(offsetof(XJ_DEVMODE, cutter_dwMode) == 2008);
static_assert(offsetof(XJ_DEVMODE, cutter_dwInterval) == 2012);
static_assert(offsetof(XJ_DEVMODE, cutter_dwOffset) == 2016);
static_assert(offsetof(XJ_DEVMODE, cutter_dwDoubleOffset) == 2020);
static_assert(offsetof(XJ_DEVMODE, cutter_dwWidth) == 2024);
static_assert(offsetof(XJ_DEVMODE, cutter_dwControl) == 2028);
static_assert(offsetof(XJ_DEVMODE, scanner_dwMode) == 2032);
static_assert(offsetof(XJ_DEVMODE, scanner_dwPort) == 2036);
static_assert(offsetof(XJ_DEVMODE, scanner_dwNoReads) == 2040);
static_assert(offsetof(XJ_DEVMODE, scanner_dwFeedLabels) == 2044);
static_assert(offsetof(XJ_DEVMODE, scanner_dwOffset) == 2048);
static_assert(offsetof(XJ_DEVMODE, scanner_dwLength) == 2052);
static_assert(offsetof(XJ_DEVMODE, scanner_dwScan) == 2056);
static_assert(offsetof(XJ_DEVMODE, scanner_dwDelay) == 2060);
static_assert(offsetof(XJ_DEVMODE, scanner_dwTimeout) == 2064);
static_assert(offsetof(XJ_DEVMODE, scanner_dwSVNr) == 2068);
static_assert(offsetof(XJ_DEVMODE, applicator_dwMode) == 2072);
static_assert(offsetof(XJ_DEVMODE, applicator_dwApplMode) == 2076);
static_assert(offsetof(XJ_DEVMODE, applicator_dwDelayAirOn) == 2080);
static_assert(offsetof(XJ_DEVMODE, applicator_dwDelayAirOff) == 2084);
static_assert(offsetof(XJ_DEVMODE, applicator_dwVacuumControl) == 2088);
static_assert(offsetof(XJ_DEVMODE, applicator_dwBlowtime) == 2092);
static_assert(offsetof(XJ_DEVMODE, applicator_dwWaitPosition) == 2096);
static_assert(offsetof(XJ_DEVMODE, applicator_dwRollTime) == 2100);
static_assert(offsetof(XJ_DEVMODE, applicator_dwCleaningTime) == 2104);
static_assert(offsetof(XJ_DEVMODE, applicator_dwTimeoutHub) == 2108);
static_assert(offsetof(XJ_DEVMODE, applicator_dwPressureControl) == 2112);
static_assert(offsetof(XJ_DEVMODE, applicator_dwPressureTime) == 2116);
static_assert(offsetof(XJ_DEVMODE, applicator_dwVacuumDelay) == 2120);
static_assert(offsetof(XJ_DEVMODE, rzti_dwServicePtDistance) == 2124);
static_assert(offsetof(XJ_DEVMODE, rzti_dwLift) == 2128);
static_assert(offsetof(XJ_DEVMODE, rzti_dwPressure) == 2132);
static_assert(offsetof(XJ_DEVMODE, rzti_dwBackSpeed) == 2136);
static_assert(offsetof(XJ_DEVMODE, rzti_dwMode) == 2140);
static_assert(offsetof(XJ_DEVMODE, rzti_dwCycle) == 2144);
static_assert(offsetof(XJ_DEVMODE, rzti_dwOffset) == 2148);
static_assert(offsetof(XJ_DEVMODE, rzti_dwRibbonSpeed) == 2152);
static_assert(offsetof(XJ_DEVMODE, rzti_dwPrintposition) == 2156);
static_assert(offsetof(XJ_DEVMODE, rztc_dwMode) == 2160);
static_assert(offsetof(XJ_DEVMODE, rztc_dwOffset) == 2164);
static_assert(offsetof(XJ_DEVMODE, rztc_dwOffsetUnit) == 2168);
static_assert(offsetof(XJ_DEVMODE, rztc_dwCycle) == 2172);
static_assert(offsetof(XJ_DEVMODE, fw_dwSend) == 2176);
static_assert(offsetof(XJ_DEVMODE, reserved2180) == 2180);
static_assert(offsetof(XJ_DEVMODE, fw_dwLabelOffset) == 2188);
static_assert(offsetof(XJ_DEVMODE, fw_dwGap) == 2192);
static_assert(offsetof(XJ_DEVMODE, fw_dwLanes) == 2196);
static_assert(offsetof(XJ_DEVMODE, fw_dwDlgEnable) == 2200);
static_assert(offsetof(XJ_DEVMODE, reserved2204) == 2204);

// TRUE when the record is the driver's own: dwSize at least 2216 and the signature "XJDM".
BOOL IsOwnDevmode(const XJ_DEVMODE* devmode);

// TRUE when szPassword holds the integrity string (a substring test within the field).
BOOL HasDevmodePassword(const XJ_DEVMODE* devmode);

// Writes the header and every default of the record, as the DEVMODE request OEMDM_DEFAULT does;
// label type, gap and ribbon follow the model's document-feature mask, which also becomes
// FixedData.dwDocFeatures. Fields without a default, and szPassword, keep what they held.
void SetDevmodeDefaults(XJ_DEVMODE* devmode, DWORD docFeatures);

// Receives the lines of a dump, each ending in CR LF.
using DevmodeLineSink = void (*)(LPCWSTR line, void* context);

// Hands the dump of a record to sink line by line; TRUE for the driver's own record, FALSE (after
// the error line) for a null pointer or a foreign record.
BOOL DumpDevmodeLines(const XJ_DEVMODE* devmode, DevmodeLineSink sink, void* context);

// Writes the dump of a record to the trace; FALSE for a null pointer or a foreign record.
BOOL Dump(const XJ_DEVMODE* devmode);
