// The entries of the material list from the printer data "MaterialName": the names up to the
// model's highest material number, empty names, long names, and the numbered names without a
// list.
#include "ui/pages/material/material_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::u16string>;

struct ListCase {
  const char* name;
  std::optional<std::u16string> value;  // the value's characters, nulls included
  WORD maxMaterial;
  Entries expected;
};
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class MaterialListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(MaterialListTest, ListsTheNamesOrNumbers) {
  const ListCase& c = GetParam();
  EXPECT_EQ(MaterialListEntries(c.value, c.maxMaterial), c.expected);
}

std::u16string Text(std::u16string_view text) { return std::u16string(text); }
const std::u16string kLongName(300, u'x');

INSTANTIATE_TEST_SUITE_P(
    Rows, MaterialListTest,
    ::testing::Values(
        ListCase{"NoValueFourNumbered",
                 std::nullopt,
                 3,
                 {u"Material 1", u"Material 2", u"Material 3", u"Material 4"}},
        ListCase{"FiveNamesTheFirstThree",
                 Text(std::u16string_view(u"Paper\0Film\0Foil\0Tag\0Tape\0\0", 27)),
                 2,
                 {u"Paper", u"Film", u"Foil"}},
        ListCase{"FewerNamesThanMaterials",
                 Text(std::u16string_view(u"Paper\0Film\0\0", 12)),
                 5,
                 {u"Paper", u"Film"}},
        ListCase{"EmptyNameCountsButIsNotListed",
                 Text(std::u16string_view(u"Paper\0\0Foil\0Tag\0\0", 17)),
                 2,
                 {u"Paper", u"Foil"}},
        ListCase{"EmptyFirstNameGivesNumbers",
                 Text(std::u16string_view(u"\0Film\0\0", 7)),
                 1,
                 {u"Material 1", u"Material 2"}},
        ListCase{"EmptyValueGivesNumbers", Text(u""), 0, {u"Material 1"}},
        ListCase{"LastNameWithoutItsNull", Text(u"Paper"), 3, {u"Paper"}},
        ListCase{"LongNameCut", kLongName + u'\0' + u'\0', 0, {std::u16string(259, u'x')}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
