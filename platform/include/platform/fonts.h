// Installed fonts of the stand-in layer: the font families of the simulated system, enumerated by
// family and full name, and fonts added for the running process.
//
// The installed fonts are the values of HKLM "Software\Microsoft\Windows NT\CurrentVersion\Fonts"
// whose file exists (a bare file name lies in C:\Windows\Fonts), then the fonts this process added
// with AddFontResourceW; xjsim::ui::SetInstalledFonts (platform/sim_fonts.h) replaces the
// registered part for tests. A font file tells its names in one of two forms:
// - a TrueType or OpenType file: its 'name' table (family: name id 1, full name: id 4, style: id
//   2; Windows or Unicode platform names, US English first) and the character sets of its 'OS/2'
//   code-page bits (ANSI_CHARSET when it has none);
// - a text file for test fixtures, one line in UTF-8:
//       XJ-FONT family=Swiss 721 LP; full=Swiss 721 Bold LP, Swiss 721 Light LP; charsets=0, 238
//   "XJ-FONT " first, then fields "key=value" separated by ";", blanks around keys, values and
//   list items ignored. family is required, full is a comma-separated list of the full names of
//   its fonts (missing: the family name), charsets a comma-separated list of decimal character
//   sets (missing: 0). A font's style is what its full name holds after the family name ("Regular"
//   when nothing).
#pragma once

#include "platform/base.h"
#include "platform/dialogs.h"  // CALLBACK
#include "platform/drawing.h"  // HDC
#include "platform/gdi.h"      // LOGFONTW

inline constexpr int LF_FULLFACESIZE = 64;
using LPLOGFONTW = LOGFONTW*;

// Character sets (LOGFONTW lfCharSet).
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr BYTE HANGUL_CHARSET = 129;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE CHINESEBIG5_CHARSET = 136;
inline constexpr BYTE GREEK_CHARSET = 161;
inline constexpr BYTE TURKISH_CHARSET = 162;
inline constexpr BYTE VIETNAMESE_CHARSET = 163;
inline constexpr BYTE HEBREW_CHARSET = 177;
inline constexpr BYTE ARABIC_CHARSET = 178;
inline constexpr BYTE BALTIC_CHARSET = 186;
inline constexpr BYTE RUSSIAN_CHARSET = 204;
inline constexpr BYTE THAI_CHARSET = 222;
inline constexpr BYTE EASTEUROPE_CHARSET = 238;

// The font type an enumeration callback is given.
inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

// NEWTEXTMETRICW ntmFlags.
inline constexpr DWORD NTM_ITALIC = 0x00000001;
inline constexpr DWORD NTM_BOLD = 0x00000020;
inline constexpr DWORD NTM_REGULAR = 0x00000040;
inline constexpr DWORD NTM_TT_OPENTYPE = 0x00020000;

inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
static_assert(sizeof(TEXTMETRICW) == 60);

// TEXTMETRICW and the TrueType fields, laid out as one record (ntmFlags at byte 60); the
// callbacks get it for TrueType fonts.
struct NEWTEXTMETRICW : TEXTMETRICW {
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};
static_assert(sizeof(NEWTEXTMETRICW) == 76);

struct FONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
};

struct NEWTEXTMETRICEXW {
  NEWTEXTMETRICW ntmTm;
  FONTSIGNATURE ntmFontSig;
};
static_assert(sizeof(NEWTEXTMETRICEXW) == 100);

// What EnumFontFamiliesW hands its callback as the LOGFONTW.
struct ENUMLOGFONTW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE];
  WCHAR elfStyle[LF_FACESIZE];
};
static_assert(sizeof(ENUMLOGFONTW) == 284);

// What EnumFontFamiliesExW hands its callback: elfScript names the character set ("Western").
struct ENUMLOGFONTEXW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE];
  WCHAR elfStyle[LF_FACESIZE];
  WCHAR elfScript[LF_FACESIZE];
};
static_assert(sizeof(ENUMLOGFONTEXW) == 348);

// Called once per font enumerated: the LOGFONTW is an ENUMLOGFONTW (ENUMLOGFONTEXW for
// EnumFontFamiliesExW), the TEXTMETRICW a NEWTEXTMETRICW (NEWTEXTMETRICEXW), the type
// TRUETYPE_FONTTYPE. Answering 0 stops the enumeration.
using FONTENUMPROCW = int(CALLBACK*)(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM);

// With a face name (not case-sensitive): one call per full name of that family; with NULL: one
// call per family, with the full name of its first font. The last callback result, 1 when nothing
// was enumerated. hdc is not looked at.
int EnumFontFamiliesW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam);

// Per character set that matches lpLogfont->lfCharSet (DEFAULT_CHARSET: every set of the font):
// with a face name one call per full name of that family, with the face "" one call per family.
// dwFlags must be 0. The last callback result, 1 when nothing was enumerated; 0 without
// lpLogfont or with flags (last error ERROR_INVALID_PARAMETER).
int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam,
                        DWORD dwFlags);

// Adds the fonts of a font file to the fonts this process enumerates: the number of fonts added,
// 0 when the file is missing or tells no font (last error ERROR_FILE_NOT_FOUND or
// ERROR_INVALID_DATA).
int AddFontResourceW(LPCWSTR lpszFilename);
