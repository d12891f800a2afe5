// Which variable fields of the font page a printer model fills itself, by its driver name.
#include "ui/pages/fonts/variable_models.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ModelCase {
  const char* name;
  const char16_t* driverName;
  bool noDateTime;
  bool noUserPrompt;
};

class VariableModelsTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(VariableModelsTest, RestrictsTheFieldsOfModelsWithoutClockOrKeyboard) {
  const ModelCase& c = GetParam();
  const VariableFieldRestrictions r = VariableFieldRestrictionsOf(c.driverName);
  EXPECT_EQ(r.noDateTime, c.noDateTime);
  EXPECT_EQ(r.noUserPrompt, c.noUserPrompt);
}

INSTANTIATE_TEST_SUITE_P(
    Names, VariableModelsTest,
    ::testing::Values(ModelCase{"Empty", u"", false, false},
                      ModelCase{"NoName", nullptr, false, false},
                      ModelCase{"LabelPrinter", u"XJ T400", false, false},
                      ModelCase{"NoClock", u"XJ E200", true, false},
                      ModelCase{"NoClockOtherKey", u"XJ E100", true, false},
                      ModelCase{"NoClockSecondGeneration", u"XJ E202", false, false},
                      ModelCase{"NoKeyboard", u"XJ M600V", false, true},
                      ModelCase{"NoKeyboardOtherKey", u"XJ M500", false, true},
                      ModelCase{"NoKeyboardSecondGeneration", u"XJ M6025", false, false},
                      ModelCase{"OtherKeySecondGeneration", u"XJ M502", false, false},
                      // Only the exempt keys of the table count: "E102" is no later generation.
                      ModelCase{"NoExemptKeyOfItsOwn", u"XJ E102", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
