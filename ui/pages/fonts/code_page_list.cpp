#include "ui/pages/fonts/code_page_list.h"

#include "settings/library/option_text_ids.h"
#include "settings/models/doc_features.h"
#include "settings/records/feature_bits.h"

namespace {

// The code pages of the older printers: the first eight in every list, the rest only where the
// printer offers extended code pages.
constexpr CodePageItem kStandardCodePages[] = {
    {0, IDS_CODEPAGE_STANDARD_0}, {1, IDS_CODEPAGE_STANDARD_1},   {2, IDS_CODEPAGE_STANDARD_2},
    {3, IDS_CODEPAGE_STANDARD_3}, {4, IDS_CODEPAGE_STANDARD_4},   {5, IDS_CODEPAGE_STANDARD_5},
    {6, IDS_CODEPAGE_STANDARD_6}, {7, IDS_CODEPAGE_STANDARD_7},   {8, IDS_CODEPAGE_STANDARD_8},
    {9, IDS_CODEPAGE_STANDARD_9}, {10, IDS_CODEPAGE_STANDARD_10}, {11, IDS_CODEPAGE_1250},
    {12, IDS_CODEPAGE_1251},      {13, IDS_CODEPAGE_1253},        {14, IDS_CODEPAGE_1254},
    {15, IDS_CODEPAGE_1257},
};
constexpr size_t kBasicCodePages = 8;

// The Unicode-font generation has no GEM code pages and adds WGL4.
constexpr CodePageItem kUnicodeCodePages[] = {
    {0, IDS_CODEPAGE_1252},  {1, IDS_CODEPAGE_437},      {2, IDS_CODEPAGE_850},
    {9, IDS_CODEPAGE_852},   {10, IDS_CODEPAGE_857},     {11, IDS_CODEPAGE_1250},
    {12, IDS_CODEPAGE_1251}, {13, IDS_CODEPAGE_1253},    {14, IDS_CODEPAGE_1254},
    {15, IDS_CODEPAGE_1257}, {16, IDS_CODEPAGE_UNICODE},
};

}  // namespace

CodePageList CodePageListOf(DWORD docFeatures, DWORD interfaceFeatures) {
  if ((docFeatures & DOC_FEATURE_UNICODE) != 0) return CodePageList::Unicode;
  if ((interfaceFeatures & INTERFACEFLAG_EXTENDED_CODEPAGE) != 0) return CodePageList::Extended;
  return CodePageList::Standard;
}

std::span<const CodePageItem> CodePageItems(CodePageList list) {
  switch (list) {
    case CodePageList::Standard:
      return std::span(kStandardCodePages).first(kBasicCodePages);
    case CodePageList::Extended:
      return kStandardCodePages;
    case CodePageList::Unicode:
      return kUnicodeCodePages;
  }
  return {};
}

int CodePagePosition(CodePageList list, const CodePageChoice& stored) {
  if (stored.bSendCodepage == 0) return 0;
  const std::span<const CodePageItem> items = CodePageItems(list);
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].wCodepage == stored.wCodepage) return static_cast<int>(i) + 1;
  }
  return -1;
}

std::optional<CodePageChoice> CodePageAt(CodePageList list, int position) {
  if (position == 0) return CodePageChoice{0, 0};
  const std::span<const CodePageItem> items = CodePageItems(list);
  if (position < 0 || static_cast<size_t>(position) > items.size()) return std::nullopt;
  return CodePageChoice{1, items[static_cast<size_t>(position) - 1].wCodepage};
}
