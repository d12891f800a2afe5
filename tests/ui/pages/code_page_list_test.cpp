// The font page's code-page lists: which code pages each variant offers, and the map between
// the DEVMODE's send switch and code-page index and the list position, both ways.
#include "ui/pages/fonts/code_page_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/library/option_text_ids.h"
#include "settings/models/doc_features.h"
#include "settings/records/feature_bits.h"

namespace {

TEST(CodePageListTest, TheVariantFollowsTheUnicodeFeatureThenTheExtendedCodePages) {
  EXPECT_EQ(CodePageListOf(0, 0), CodePageList::Standard);
  EXPECT_EQ(CodePageListOf(0, INTERFACEFLAG_EXTENDED_CODEPAGE), CodePageList::Extended);
  EXPECT_EQ(CodePageListOf(DOC_FEATURE_UNICODE, 0), CodePageList::Unicode);
  EXPECT_EQ(CodePageListOf(DOC_FEATURE_UNICODE, INTERFACEFLAG_EXTENDED_CODEPAGE),
            CodePageList::Unicode);
}

std::vector<UINT> TextIds(CodePageList list) {
  std::vector<UINT> ids;
  for (const CodePageItem& item : CodePageItems(list)) ids.push_back(item.textId);
  return ids;
}

TEST(CodePageListTest, EachVariantListsItsCodePagesInOrder) {
  EXPECT_EQ(TextIds(CodePageList::Standard),
            (std::vector<UINT>{11371, 11372, 11373, 11374, 11375, 11376, 11377, 11378}));
  EXPECT_EQ(TextIds(CodePageList::Extended),
            (std::vector<UINT>{11371, 11372, 11373, 11374, 11375, 11376, 11377, 11378, 11379, 11380,
                               11381, 11388, 11389, 11390, 11391, 11392}));
  EXPECT_EQ(TextIds(CodePageList::Unicode),
            (std::vector<UINT>{11383, 11384, 11385, 11386, 11387, 11388, 11389, 11390, 11391, 11392,
                               11393}));
}

struct MapCase {
  const char* name;
  CodePageList list;
  WORD bSendCodepage;
  WORD wCodepage;
  int position;  // -1: the list has no entry for the stored code page
};

class CodePageMapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(CodePageMapTest, MapsTheStoredCodePageToItsPositionAndBack) {
  const MapCase& c = GetParam();
  EXPECT_EQ(CodePagePosition(c.list, {c.bSendCodepage, c.wCodepage}), c.position);
  if (c.position < 0) return;
  const std::optional<CodePageChoice> choice = CodePageAt(c.list, c.position);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->bSendCodepage, c.bSendCodepage);
  EXPECT_EQ(choice->wCodepage, c.wCodepage);
}

using enum CodePageList;
INSTANTIATE_TEST_SUITE_P(
    Positions, CodePageMapTest,
    ::testing::Values(
        MapCase{"NotSent", Standard, 0, 0, 0}, MapCase{"NotSentUnicode", Unicode, 0, 0, 0},
        MapCase{"Ansi", Standard, 1, 0, 1}, MapCase{"GemFrench", Standard, 1, 5, 6},
        MapCase{"LastGem", Standard, 1, 7, 8},
        MapCase{"ExtendedOnlyWithoutExtended", Standard, 1, 9, -1},
        MapCase{"Greek437Extended", Extended, 1, 8, 9},
        MapCase{"Cp852Extended", Extended, 1, 9, 10},
        MapCase{"Cp1257Extended", Extended, 1, 15, 16},
        MapCase{"WglWithoutUnicode", Extended, 1, 16, -1},
        MapCase{"Cp850Unicode", Unicode, 1, 2, 3}, MapCase{"GemOnUnicode", Unicode, 1, 5, -1},
        MapCase{"Greek437OnUnicode", Unicode, 1, 8, -1}, MapCase{"Cp852Unicode", Unicode, 1, 9, 4},
        MapCase{"Cp1254Unicode", Unicode, 1, 14, 9}, MapCase{"WglUnicode", Unicode, 1, 16, 11}),
    [](const auto& info) { return std::string(info.param.name); });

// No selection (CB_ERR) and positions past the list choose nothing: the stored code page stays.
TEST(CodePageListTest, NoSelectionChoosesNoCodePage) {
  for (const CodePageList list : {Standard, Extended, Unicode}) {
    EXPECT_FALSE(CodePageAt(list, -1).has_value());
    EXPECT_FALSE(CodePageAt(list, static_cast<int>(CodePageItems(list).size()) + 1).has_value());
  }
}

}  // namespace
