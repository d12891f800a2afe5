// The pairing of the universal driver's form names with the spooler's forms, as plain data:
// duplicates, the order of both lists and the passes, the envelope names of two languages, label
// forms the spooler does not know (relabelled, or kept as they are) and other unknown forms
// (removed), and the size of the wanted form.
#include "ui/pages/layout/form_pairing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// A form of the spooler list whose size does not matter to the case.
SpoolerForm Form(std::u16string name) { return {std::move(name), 100, 200}; }

// Forms "F1" to "Fcount", each 10 x 10 mm.
std::vector<SpoolerForm> NumberedForms(size_t count) {
  std::vector<SpoolerForm> forms;
  for (size_t i = 1; i <= count; ++i) {
    const std::string digits = std::to_string(i);
    forms.push_back({u"F" + std::u16string(digits.begin(), digits.end()), 100, 100});
  }
  return forms;
}

std::vector<UnidrvFormName> Names(const std::vector<std::u16string>& texts) {
  std::vector<UnidrvFormName> names;
  for (const std::u16string& text : texts) names.push_back({text, false});
  return names;
}

// "text #id" for a listed name, "dup", "removed", or "relabelled text".
std::vector<std::string> Describe(const FormPairing& pairing) {
  std::vector<std::string> lines;
  for (const PairedFormName& name : pairing.names) {
    const std::string text = xjtest::Narrow(name.text);
    switch (name.fate) {
      case FormNameFate::Duplicate:
        lines.push_back("dup");
        break;
      case FormNameFate::Removed:
        lines.push_back("removed");
        break;
      case FormNameFate::Relabelled:
        lines.push_back("relabelled " + text);
        break;
      case FormNameFate::Paired:
      case FormNameFate::Unpaired:
        lines.push_back(text + " #" + std::to_string(name.formId));
        break;
    }
  }
  return lines;
}

struct PairingCase {
  const char* name;
  std::vector<UnidrvFormName> unidrvNames;
  std::optional<std::vector<SpoolerForm>> spoolerForms;  // nullopt: the list cannot be read
  std::vector<std::string> expected;
};

// Failures name the case.
void PrintTo(const PairingCase& c, std::ostream* os) { *os << c.name; }

class FormPairingTest : public ::testing::TestWithParam<PairingCase> {};

TEST_P(FormPairingTest, ListsPairsAndSettlesNames) {
  const PairingCase& c = GetParam();
  const FormPairing pairing =
      PairUnidrvForms(c.unidrvNames, c.spoolerForms.has_value() ? &*c.spoolerForms : nullptr, u"");
  EXPECT_EQ(Describe(pairing), c.expected);
}

const std::u16string kLongLabel = u"Default label 1234567890123456789012345";

INSTANTIATE_TEST_SUITE_P(
    Forms, FormPairingTest,
    ::testing::Values(
        PairingCase{.name = "SameOrderPairsWithPositions",
                    .unidrvNames = Names({u"A4", u"A5", u"Letter"}),
                    .spoolerForms = {{Form(u"A3"), Form(u"A4"), Form(u"A5"), Form(u"Letter")}},
                    .expected = {"A4 #2", "A5 #3", "Letter #4"}},
        // A later name that an earlier entry begins with is a duplicate, case ignored.
        PairingCase{.name = "ShortNameAfterLongOneIsDuplicate",
                    .unidrvNames = Names({u"A4 Extra", u"A4", u"a4 ex", u"A5", u""}),
                    .spoolerForms = {{Form(u"A4"), Form(u"A4 Extra"), Form(u"A5")}},
                    .expected = {"A4 Extra #2", "dup", "dup", "A5 #3", "dup"}},
        PairingCase{.name = "LongNameAfterShortOneIsListed",
                    .unidrvNames = Names({u"A4", u"A4 Extra"}),
                    .spoolerForms = {{Form(u"A4"), Form(u"A4 Extra")}},
                    .expected = {"A4 #1", "A4 Extra #2"}},
        PairingCase{.name = "EnglishEnvelopesOnGermanSpooler",
                    .unidrvNames = Names({u"Envelope #10", u"Envelope C5", u"Sobre C65"}),
                    .spoolerForms = {{Form(u"A4"), Form(u"Umschlag 10"), Form(u"Umschlag C5"),
                                      Form(u"Umschlag C65")}},
                    .expected = {"Envelope #10 #2", "Envelope C5 #3", "Sobre C65 #4"}},
        PairingCase{
            .name = "GermanEnvelopesOnEnglishSpooler",
            .unidrvNames = Names({u"Umschlag 9", u"Enveloppe C6", u"Umschlag 12"}),
            .spoolerForms = {{Form(u"Envelope #9"), Form(u"Envelope C6"), Form(u"Envelope #12")}},
            .expected = {"Umschlag 9 #1", "Enveloppe C6 #2", "Umschlag 12 #3"}},
        // An envelope word alone pairs with no envelope of another number.
        PairingCase{.name = "EnvelopeOfOtherNumberDoesNotPair",
                    .unidrvNames = Names({u"Envelope #11", u"Envelope #10"}),
                    .spoolerForms = {{Form(u"Umschlag 10")}},
                    .expected = {"removed", "Envelope #10 #1"}},
        PairingCase{.name = "NameBeforeItsFormFoundInNextPass",
                    .unidrvNames = Names({u"B", u"A"}),
                    .spoolerForms = {{Form(u"A"), Form(u"B")}},
                    .expected = {"B #2", "A #1"}},
        // The spooler does not know them: label forms get German texts, others leave the list.
        PairingCase{.name = "UnknownLabelFormsRelabelled",
                    .unidrvNames = Names({u"A4", u"Default label 100 x 50", u"Label 57 x 32"}),
                    .spoolerForms = {{Form(u"A4")}},
                    .expected = {"A4 #1", "relabelled Standardetikett 100 x 50",
                                 "relabelled Etikett 57 x 32"}},
        PairingCase{.name = "RelabelledTextCutTo31Characters",
                    .unidrvNames = Names({kLongLabel}),
                    .spoolerForms = {{Form(u"A4")}},
                    .expected = {"relabelled Standardetikett 123456789012345"}},
        PairingCase{.name = "UnknownFormsRemoved",
                    .unidrvNames = Names({u"A4", u"Custom 1", u"Custom 2", u"A5"}),
                    .spoolerForms = {{Form(u"A4"), Form(u"A5")}},
                    .expected = {"A4 #1", "removed", "removed", "A5 #2"}},
        // Only a name that begins with a label word is relabelled; a label form with the word
        // further on is listed as it is, without a form id.
        PairingCase{.name = "LabelWordInsideNameKept",
                    .unidrvNames = Names({u"Shipping Label 4x6", u"Roll Default label 2"}),
                    .spoolerForms = {{Form(u"A4")}},
                    .expected = {"Shipping Label 4x6 #0", "Roll Default label 2 #0"}},
        PairingCase{.name = "KeptLabelFormBetweenPairedForms",
                    .unidrvNames = Names({u"A4", u"My Label 5", u"A5"}),
                    .spoolerForms = {{Form(u"A4"), Form(u"A5")}},
                    .expected = {"A4 #1", "My Label 5 #0", "A5 #2"}},
        // The words are matched as written: "label" alone makes no label form.
        PairingCase{.name = "LabelWordMatchedAsWritten",
                    .unidrvNames = Names({u"Shipping label 4x6", u"Labels"}),
                    .spoolerForms = {{Form(u"A4")}},
                    .expected = {"removed", "Labels #0"}},
        // A name an earlier listing relabelled stays listed as it is.
        PairingCase{.name = "EarlierRelabelledNameKept",
                    .unidrvNames = {{u"A4", false}, {u"Standardetikett 1", true}},
                    .spoolerForms = {{Form(u"A4")}},
                    .expected = {"A4 #1", "relabelled Standardetikett 1"}},
        // After a pair behind the predefined forms a pass starts at the 119th form.
        PairingCase{.name = "PassAfterOwnFormSkipsPredefinedForms",
                    .unidrvNames = Names({u"F120", u"F5"}),
                    .spoolerForms = NumberedForms(120),
                    .expected = {"F120 #120", "removed"}},
        PairingCase{.name = "PassAfterPredefinedFormStartsAtFirst",
                    .unidrvNames = Names({u"F118", u"F5"}),
                    .spoolerForms = NumberedForms(120),
                    .expected = {"F118 #118", "F5 #5"}},
        PairingCase{.name = "UnreadableSpoolerListLeavesNamesUnpaired",
                    .unidrvNames = Names({u"A4", u"A4", u"Custom 1", u"Label 1"}),
                    .spoolerForms = std::nullopt,
                    .expected = {"A4 #0", "dup", "Custom 1 #0", "Label 1 #0"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WantedSizeCase {
  const char* name;
  std::u16string unidrvName;
  std::u16string spoolerName;
  std::u16string wantedName;
  std::optional<FormSize> expected;
};

// Failures name the case.
void PrintTo(const WantedSizeCase& c, std::ostream* os) { *os << c.name; }

class WantedSizeTest : public ::testing::TestWithParam<WantedSizeCase> {};

// Only a paired spooler form named exactly like the wanted form gives its size.
TEST_P(WantedSizeTest, ComesFromSpoolerFormOfThatName) {
  const WantedSizeCase& c = GetParam();
  const std::vector<SpoolerForm> forms = {{u"A4", 2100, 2970}, {c.spoolerName, 1041, 2413}};
  const FormPairing pairing = PairUnidrvForms(Names({u"A4", c.unidrvName}), &forms, c.wantedName);
  ASSERT_EQ(pairing.wantedSize.has_value(), c.expected.has_value());
  if (c.expected.has_value()) {
    EXPECT_EQ(pairing.wantedSize->width, c.expected->width);
    EXPECT_EQ(pairing.wantedSize->length, c.expected->length);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, WantedSizeTest,
    ::testing::Values(WantedSizeCase{"ExactName", u"Envelope #10", u"Envelope #10", u"Envelope #10",
                                     FormSize{1041, 2413}},
                      WantedSizeCase{"SpoolerNameOfAlias", u"Envelope #10", u"Umschlag 10",
                                     u"Umschlag 10", FormSize{1041, 2413}},
                      WantedSizeCase{"DriverNameOfAlias", u"Envelope #10", u"Umschlag 10",
                                     u"Envelope #10", std::nullopt},
                      WantedSizeCase{"OtherCase", u"Envelope #10", u"Envelope #10", u"envelope #10",
                                     std::nullopt},
                      WantedSizeCase{"UnknownName", u"Envelope #10", u"Envelope #10", u"B5",
                                     std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
