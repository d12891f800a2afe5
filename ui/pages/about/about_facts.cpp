#include "ui/pages/about/about_facts.h"

#include <iterator>
#include <string_view>

#include "settings/models/doc_features.h"

namespace {

// Words of the local ports (printer cable, USB, the null port, serial lines, files, and the
// system's own port names); such a port is no network address.
constexpr std::u16string_view kLocalPortWords[] = {u"LPT", u"USB",  u"nul",
                                                   u"COM", u"FILE", u"PORT"};

constexpr char16_t kWebPrefix[] = u"http://";

// The build time's text is cut to this many characters, its end included.
constexpr size_t kBuildTimeChars = 50;

bool IsAddressCharacter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u'.' || c == u':' || c == u'-';
}

bool IsHostOrAddress(std::u16string_view port) {
  if (port.empty()) return false;
  for (const char16_t c : port) {
    if (!IsAddressCharacter(c)) return false;
  }
  return true;
}

bool NamesLocalPort(std::u16string_view port) {
  for (const std::u16string_view word : kLocalPortWords) {
    if (port.find(word) != std::u16string_view::npos) return true;
  }
  return false;
}

// Per horizontal resolution: the model's picture on the device and on the document sheet and the
// maker's picture's top on each; the last row serves every other resolution.
struct PicturePlaceRow {
  int dpi;
  POINT deviceModel;
  POINT documentModel;
  int deviceMakerTop;
  int documentMakerTop;
};
constexpr PicturePlaceRow kPlaces[] = {
    {120, {385, 120}, {330, 110}, 2, 2}, {144, {440, 150}, {440, 145}, 2, 3},
    {168, {540, 170}, {480, 170}, 5, 5}, {192, {580, 180}, {580, 180}, 4, 4},
    {0, {300, 100}, {300, 100}, 2, 2},
};
constexpr int kMakerLeft = 15;

const PicturePlaceRow& PlaceRow(int dpi) {
  for (const PicturePlaceRow& row : kPlaces) {
    if (row.dpi == dpi) return row;
  }
  return kPlaces[std::size(kPlaces) - 1];
}

}  // namespace

bool PortShownAsLink(const std::u16string& port) {
  return !NamesLocalPort(port) && IsHostOrAddress(port);
}

std::u16string PortLinkAddress(const std::u16string& port, DWORD docFeatures) {
  if (!PortShownAsLink(port) || port.find(u'.') == std::u16string::npos ||
      (docFeatures & DOC_FEATURE_UNICODE) == 0)
    return {};
  return kWebPrefix + port;
}

AboutPicturePlaces AboutPicturesAt(int dpi, bool deviceSheet) {
  const PicturePlaceRow& row = PlaceRow(dpi);
  if (deviceSheet) return {row.deviceModel, {kMakerLeft, row.deviceMakerTop}};
  return {row.documentModel, {kMakerLeft, row.documentMakerTop}};
}

std::u16string BuildTimeText(const SYSTEMTIME& localTime) {
  WCHAR text[kBuildTimeChars] = {};
  StringCchPrintfW(text, kBuildTimeChars, TEXT("- %02d%02d.%04d.%02d%02d \r\n"), localTime.wDay,
                   localTime.wMonth, localTime.wYear, localTime.wHour, localTime.wMinute);
  return text;
}
