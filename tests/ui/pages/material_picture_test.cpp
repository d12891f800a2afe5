// The explanation picture of the material and multi-track page: the bitmaps drawn per group,
// field and label type, one over the other, and their place at the screen's resolution.
#include "ui/pages/material/material_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/pages/page_picture.h"

namespace {

struct PictureCase {
  const char* name;
  MaterialPictureFacts facts;
  std::vector<UINT> ids;
};
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class MaterialPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(MaterialPictureTest, DrawsTheBitmapsInOrder) {
  EXPECT_EQ(MaterialPictureIds(GetParam().facts), GetParam().ids);
}

MaterialPictureFacts Facts(DWORD group, WORD edit, bool cont, bool rotated, INT entry,
                           DWORD labelType = 0) {
  MaterialPictureFacts f;
  f.group = group;
  f.editField = edit;
  f.onlyContinuous = cont;
  f.rotated = rotated;
  f.portrait = true;
  f.firstComboEntry = entry;
  f.labelType = labelType;
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MaterialPictureTest,
    ::testing::Values(
        PictureCase{"AdhesiveLabels", Facts(1, 0, false, false, 0), {2113}},
        PictureCase{"ContinuousChosen", Facts(1, 0, false, false, 1), {2108}},
        PictureCase{"DocumentsChosen", Facts(1, 0, false, false, 2), {2108}},
        PictureCase{"OnlyContinuousRotated", Facts(1, 0, true, true, 3), {2108, 2109}},
        PictureCase{"GapTyped", Facts(1, 2, false, true, 0), {2113, 2109, 2118}},
        PictureCase{"ColumnsOff", Facts(2, 0, false, true, 0), {2114, 2113, 2109}},
        PictureCase{"ColumnsOnContinuous", Facts(2, 0, false, false, 1, 1), {2123}},
        PictureCase{"LabelWidthTyped", Facts(2, 2, false, false, 1), {2114, 2115}},
        PictureCase{"GapWidthTypedContinuous", Facts(2, 3, false, false, 1, 1), {2123, 2124}},
        PictureCase{"ColumnsTyped", Facts(2, 4, false, false, 1), {2114, 2117}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PagePicturePlace, FollowsTheScreenResolution) {
  EXPECT_EQ(PagePicturePlace(96).x, 359);
  EXPECT_EQ(PagePicturePlace(96).y, 145);
  EXPECT_EQ(PagePicturePlace(144).x, 540);
  EXPECT_EQ(PagePicturePlace(100).x, 359) << "any other resolution";
  const RECT at96 = PagePictureRepaintRect(96);
  EXPECT_EQ(at96.left, 348);
  EXPECT_EQ(at96.top, 122);
  EXPECT_EQ(at96.right, 488);
  EXPECT_EQ(at96.bottom, 302);
  const RECT at120 = PagePictureRepaintRect(120);
  EXPECT_EQ(at120.left, 408);  // 327 x 120 / 96, truncated
  EXPECT_EQ(at120.right, 408 + 162);
}

}  // namespace
