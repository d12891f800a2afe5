// The TrueType printer fonts that the driver package ships: seven text faces, then forty barcode
// faces, each with its font file. The installer enumerates the faces to tell whether the printer
// fonts are installed; the font-installation library offers, copies and registers the files.
// The face names are the ones the pages and the renderer look for among the installed fonts, so a
// face is never translated or re-cased; the file names keep their case too, since the library
// matches them case-sensitively against the files of a folder.
#pragma once

#include <cstddef>

#include "platform.h"

// One printer font: the full face name as the system reports the installed font, its file name
// in the package's font folder (and in the system's Fonts folder once installed), and the printer
// font number under which the printer knows the font or the symbology.
struct PrinterFontEntry {
  LPCWSTR face;
  LPCWSTR file;
  DWORD id;
};

// The two arrays are walked in this order: the text faces, then the barcode faces. A list entry
// that stands for a row carries the row's address, so the rows are never copied.
namespace PrinterFontTable {

inline constexpr size_t kTextFaceCount = 7;
inline constexpr size_t kBarcodeFaceCount = 40;
// The number of printer fonts.
inline constexpr size_t kFaceCount = kTextFaceCount + kBarcodeFaceCount;

extern const PrinterFontEntry TextFaces[kTextFaceCount];
// A symbology that comes in several bar ratios has one row per ratio, each with its own file and
// the symbology's one number; the numbers are therefore neither unique nor sorted.
extern const PrinterFontEntry BarcodeFaces[kBarcodeFaceCount];

// Whether every face of the table is among the names (compared exactly), face by face: the number
// of names does not tell, as one face may report several fonts while another is missing.
template <typename Names>
bool AllFacesAmong(const Names& names) {
  const auto among = [&names](const PrinterFontEntry& row) {
    for (const auto& name : names) {
      if (name == row.face) return true;
    }
    return false;
  };
  for (const PrinterFontEntry& row : TextFaces) {
    if (!among(row)) return false;
  }
  for (const PrinterFontEntry& row : BarcodeFaces) {
    if (!among(row)) return false;
  }
  return true;
}

}  // namespace PrinterFontTable
