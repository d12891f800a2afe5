// The model catalogue: the four name tests, every model found under its own names, and the GPD
// files of data/models that describe what the catalogue says of each model.
#include "settings/models/model_catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "printer_fixture.h"
#include "settings/gpd/gpd_reader.h"
#include "settings/models/feature_masks.h"

namespace {

using xjsettest::ModelFile;

struct RuleCase {
  const char* name;
  NameRule rule;
  const char16_t* modelName;
  BOOL matches;
};

class NameRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(NameRuleTest, TestsSubstringsRegardingCase) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(ModelNameMatches(c.rule, c.modelName), c.matches);
}

constexpr NameRule kContains{NameTest::Contains, {u"T400"}};
constexpr NameRule kContainsAny{NameTest::ContainsAny, {u"K10", u"K20", u"K30"}};
constexpr NameRule kContainsBoth{NameTest::ContainsBoth, {u"K10", u"PLUS"}};
constexpr NameRule kContainsButNot{NameTest::ContainsButNot, {u"K10", u"PLUS"}};

INSTANTIATE_TEST_SUITE_P(
    Rules, NameRuleTest,
    ::testing::Values(
        RuleCase{.name = "ContainsAnywhere",
                 .rule = kContains,
                 .modelName = u"XJ T400-300",
                 .matches = TRUE},
        RuleCase{
            .name = "ContainsNot", .rule = kContains, .modelName = u"XJ T40", .matches = FALSE},
        RuleCase{
            .name = "CaseCounts", .rule = kContains, .modelName = u"XJ t400", .matches = FALSE},
        RuleCase{
            .name = "AnyOfThree", .rule = kContainsAny, .modelName = u"XJ K20", .matches = TRUE},
        RuleCase{
            .name = "NoneOfThree", .rule = kContainsAny, .modelName = u"XJ K40", .matches = FALSE},
        RuleCase{
            .name = "Both", .rule = kContainsBoth, .modelName = u"XJ K10 PLUS", .matches = TRUE},
        RuleCase{.name = "OnlyOneOfBoth",
                 .rule = kContainsBoth,
                 .modelName = u"XJ K10",
                 .matches = FALSE},
        RuleCase{.name = "FirstWithoutSecond",
                 .rule = kContainsButNot,
                 .modelName = u"XJ K10",
                 .matches = TRUE},
        RuleCase{.name = "FirstWithSecond",
                 .rule = kContainsButNot,
                 .modelName = u"XJ K10 PLUS",
                 .matches = FALSE},
        RuleCase{.name = "SecondAlone",
                 .rule = kContainsButNot,
                 .modelName = u"XJ PLUS",
                 .matches = FALSE},
        RuleCase{.name = "NoName", .rule = kContains, .modelName = nullptr, .matches = FALSE}),
    [](const auto& info) { return std::string(info.param.name); });

// The GPD's file name without ".GPD": the name a printer's "DriverName" gets at installation.
std::u16string GpdName(const CatalogueModel& model) {
  const std::u16string file = model.gpdFile;
  return file.substr(0, file.size() - 4);
}

TEST(CatalogueTest, EveryModelIsFoundUnderItsOwnNames) {
  for (const CatalogueModel& model : kModelCatalogue) {
    SCOPED_TRACE(xjtest::Narrow(model.modelName));
    EXPECT_EQ(FindCatalogueModel(model.modelName), &model);
    EXPECT_EQ(FindCatalogueModel(GpdName(model).c_str()), &model);
    EXPECT_EQ(FindCatalogueModel(
                  (u"Label printer " + std::u16string(model.modelName) + u" 300 dpi").c_str()),
              &model);
  }
  EXPECT_EQ(FindCatalogueModel(u"XJ K400"), nullptr);
  EXPECT_EQ(FindCatalogueModel(nullptr), nullptr);
}

// What the print host needs of a GPD to play the universal driver: each command with the id the
// rendering plug-in's command callback knows.
struct CallbackCase {
  const char* command;  // a command, a feature (its default option comes first) or an option
  int id;
};
constexpr CallbackCase kJobCallbacks[] = {
    {"*Command: CmdStartJob", 1},      {"*Command: CmdStartDoc", 2},
    {"*Command: CmdStartPage", 3},     {"*Command: CmdEndPage", 4},
    {"*Command: CmdEndDoc", 5},        {"*Command: CmdEndJob", 6},
    {"*Command: CmdCopies", 7},        {"*Feature: Orientation", 8},
    {"*Option: LANDSCAPE_CC90", 9},    {"*Command: CmdYMoveAbsolute", 10},
    {"*Command: CmdYMoveRelDown", 12}, {"*Command: CmdXMoveAbsolute", 13},
    {"*Command: CmdCR", 16},           {"*Command: CmdFF", 18},
    {"*Feature: PaperSize", 19},       {"*Option: CUSTOMSIZE", 20},
    {"*Feature: Resolution", 25},
};
constexpr CallbackCase kModuleCallbacks[] = {{"*Option: RIGHT", 21}, {"*Option: LEFT", 22}};

// The id of the first "*CallbackID:" behind the construct; -1 when either is missing.
int CallbackOf(const std::string& gpd, const char* construct) {
  const size_t start = gpd.find(construct);
  if (start == std::string::npos) return -1;
  const size_t id = gpd.find("*CallbackID: ", start);
  return id == std::string::npos ? -1 : std::stoi(gpd.substr(id + 13));
}

TEST(CatalogueTest, EveryModelsGpdDescribesIt) {
  for (const CatalogueModel& model : kModelCatalogue) {
    SCOPED_TRACE(xjtest::Narrow(model.modelName));
    const std::string gpd = xjtest::ReadHostFile(ModelFile(xjtest::Narrow(model.gpdFile)));
    ASSERT_FALSE(gpd.empty());

    WCHAR value[kGpdValueChars] = {};
    EXPECT_TRUE(GetGpdModelName(gpd.c_str(), "*ModelName:", value, kGpdValueChars));
    EXPECT_EQ(std::u16string(value), model.modelName);
    EXPECT_EQ(GetAnyGPDValue(gpd.c_str(), "*GPDFileName:", value, kGpdValueChars), 1u);
    EXPECT_EQ(std::u16string(value), u"\"" + std::u16string(model.gpdFile) + u"\"\r");
    // The image-quality path of the mask and the GPD's colour planes go together.
    EXPECT_EQ(GetAnyGPDValue(gpd.c_str(), "*DevNumOfPlanes:", nullptr, 0) != 0,
              (model.docFeatures & DOC_FEATURE_QUALITY) != 0);

    LONG first = 0;
    LONG second = 0;
    EXPECT_EQ(GetGPDContentOEMCustomDataPAIR(nullptr, &first, &second, gpd.c_str()), 1u);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    first = second = 0;
    EXPECT_EQ(GetGPDContentMaxSizePAIR(nullptr, &first, &second, gpd.c_str(), "*MaxSize"), 1u);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);

    for (const CallbackCase& callback : kJobCallbacks) {
      EXPECT_EQ(CallbackOf(gpd, callback.command), callback.id) << callback.command;
    }
    // Only a model in a left and a right variant chooses the module's side.
    const bool variant = (model.deviceOptions & DEVOPTFLAG_VARIANT) != 0;
    for (const CallbackCase& callback : kModuleCallbacks) {
      EXPECT_EQ(CallbackOf(gpd, callback.command), variant ? callback.id : -1) << callback.command;
    }
  }
}

}  // namespace
