// Texts of the user-interface plug-in's string table per language, the missing-text answer and
// the system's language.
#include "settings/library/resource_strings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"
#include "ui/resource_ids.h"

namespace {

class ResourceStringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExW(xjtest::HostFileAsPlatformPath(XJ_UI_RESOURCES_MODULE).c_str(),
                             nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }

  HMODULE module_ = nullptr;
};

struct TextCase {
  const char* name;
  DWORD language;
  UINT id;
  std::u16string_view text;
};

class LanguageTextTest : public ResourceStringTest,
                         public ::testing::WithParamInterface<TextCase> {};

TEST_P(LanguageTextTest, OffsetOfTheLanguageFindsItsText) {
  const TextCase& c = GetParam();
  EXPECT_EQ(std::u16string(GetResourceString(module_, c.id + LanguageOffset(c.language))), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LanguageTextTest,
    ::testing::Values(TextCase{.name = "TrayGerman",
                               .language = kLanguageGerman,
                               .id = IDS_TRAY_LABEL_ROLL,
                               .text = u"Etikettenrolle"},
                      TextCase{.name = "TrayEnglish",
                               .language = kLanguageEnglish,
                               .id = IDS_TRAY_LABEL_ROLL,
                               .text = u"Label roll"},
                      TextCase{.name = "TraySpanish",
                               .language = kLanguageSpanish,
                               .id = IDS_TRAY_LABEL_ROLL,
                               .text = u"Rollo de etiquetas"},
                      TextCase{.name = "TrayFrench",
                               .language = kLanguageFrench,
                               .id = IDS_TRAY_LABEL_ROLL,
                               .text = u"Rouleau d'étiquettes"},
                      TextCase{.name = "TrayItalianIsEnglish",
                               .language = kLanguageItalian,
                               .id = IDS_TRAY_LABEL_ROLL,
                               .text = u"Label roll"},
                      TextCase{.name = "FormGerman",
                               .language = kLanguageGerman,
                               .id = IDS_FORM_USER_DEFINED,
                               .text = u"Benutzerdefiniert"},
                      TextCase{.name = "FormEnglish",
                               .language = kLanguageEnglish,
                               .id = IDS_FORM_USER_DEFINED,
                               .text = u"User defined"},
                      TextCase{
                          .name = "QuestionGerman",
                          .language = kLanguageGerman,
                          .id = IDS_SETTINGS_FILE_EXISTS,
                          .text = u"Die Datei existiert bereits. Soll sie überschrieben werden?"},
                      TextCase{.name = "QuestionSpanish",
                               .language = kLanguageSpanish,
                               .id = IDS_SETTINGS_FILE_EXISTS,
                               .text = u"El archivo ya existe. ¿Desea sobrescribirlo?"},
                      TextCase{.name = "QuestionFrench",
                               .language = kLanguageFrench,
                               .id = IDS_SETTINGS_FILE_EXISTS,
                               .text = u"Le fichier existe déjà. Voulez-vous le remplacer ?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceStringTest, MissingTextIsOneBlankInTheSameBuffer) {
  LPWSTR first = GetResourceString(module_, IDS_TRAY_LABEL_ROLL);
  EXPECT_EQ(std::u16string(first), u"Etikettenrolle");
  LPWSTR missing = GetResourceString(module_, 11999);
  EXPECT_EQ(missing, first);
  EXPECT_EQ(std::u16string(first), u" ");
  // An Italian offset of its own has no texts.
  EXPECT_EQ(std::u16string(GetResourceString(module_, IDS_TRAY_LABEL_ROLL + 40000)), u" ");
  EXPECT_EQ(std::u16string(GetResourceString(nullptr, IDS_TRAY_LABEL_ROLL)), u" ");
}

TEST(LanguageOffsetTest, GermanSpanishAndFrenchHaveTheirOwnOthersAreEnglish) {
  EXPECT_EQ(LanguageOffset(kLanguageGerman), 0u);
  EXPECT_EQ(LanguageOffset(kLanguageEnglish), 10000u);
  EXPECT_EQ(LanguageOffset(kLanguageSpanish), 20000u);
  EXPECT_EQ(LanguageOffset(kLanguageFrench), 30000u);
  EXPECT_EQ(LanguageOffset(kLanguageItalian), 10000u);
  EXPECT_EQ(LanguageOffset(17), 10000u);
}

struct LocaleCase {
  const char* name;
  const char* languageId;
  DWORD language;
};

class GetLanguageTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(GetLanguageTest, FollowsTheSystemLocalesLanguageName) {
  xjtest::UseFreshSystem();
  ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(xjsim::SetSystemSetting("Language", GetParam().languageId));
  EXPECT_EQ(GetLanguage(), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(Locales, GetLanguageTest,
                         ::testing::Values(LocaleCase{"German", "0407", kLanguageGerman},
                                           LocaleCase{"AustrianGerman", "0c07", kLanguageGerman},
                                           LocaleCase{"English", "0409", kLanguageEnglish},
                                           LocaleCase{"BritishEnglish", "0809", kLanguageEnglish},
                                           LocaleCase{"Spanish", "040a", kLanguageSpanish},
                                           LocaleCase{"French", "040c", kLanguageFrench},
                                           LocaleCase{"Italian", "0410", kLanguageItalian},
                                           LocaleCase{"Dutch", "0413", kLanguageEnglish}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
