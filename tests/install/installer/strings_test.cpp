// The installer's string table: every text in all four languages, and the English texts whose
// exact bytes the dialogs and message boxes show.
#include <gtest/gtest.h>

#include <string>

#include "install/installer/resource_ids.h"
#include "install/installer/start_options.h"

namespace {

// LoadStringW reads from the test program's own module, which holds the installer's resources, and
// returns the length in characters, or 0 when the id has no string.
std::u16string Text(UINT id) {
  WCHAR text[1024] = {};
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, text, 1024);
  // A zero or negative length yields an empty string, which the tests below treat as a missing
  // text.
  return std::u16string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

// Base ids only; each language's text is found at the base id plus that language's offset.
constexpr UINT kStringIds[] = {
    IDS_CLEANUP_SELECT_OPTION,
    IDS_CLEANUP_SELECT_OPTION_2,
    IDS_NO_INF_FILES,
    IDS_MODELS_SECTION_MISSING,
    IDS_CAPTION_PREFIX,
    IDS_INSTALLING_PRINTER,
    IDS_TAKES_LONGER,
    IDS_FONT_SETUP_RUNNING,
    IDS_SIZE_MINIMISE,
    IDS_CLEANUP_INFO_TEXT,
    IDS_SIZE_CLEANUP,
    IDS_CLEANUP_INFO_CAPTION,
    IDS_SELECT_NEW_DRIVER,
    IDS_DRIVER_INSTALLED,
    IDS_WINDOWS_TOO_OLD,
    IDS_BAD_PRINTER_NAME,
    IDS_INF_ERROR,
    IDS_PORTS_ERROR,
    IDS_START_ERROR,
    IDS_COMMAND_REFUSED,
    IDS_PRINTER_NOT_INSTALLED,
    IDS_MODEL_LABEL,
    IDS_INSTALLED_LABEL,
    IDS_PORT_LABEL,
    IDS_SET_DEFAULT,
    IDS_SHARE,
    IDS_PRINTER_NAME_LABEL,
    IDS_ADD_PORT,
    IDS_FONT_SETUP,
    IDS_CANCEL,
    IDS_INSTALL,
    IDS_INFO,
    IDS_DOCUMENTATION,
    IDS_OPTION_OLD_INF,
    IDS_OPTION_OLD_DRIVERS,
    IDS_CLEANUP_GROUP,
    IDS_CONFIRM_EACH,
    IDS_OLD_INF_LABEL,
    IDS_OLD_DRIVER_LABEL,
    IDS_PATH_LABEL,
    IDS_OPTION_IP_PORTS,
    IDS_OPTION_REGISTRY,
    IDS_PRINT_SERVER_PROPERTIES,
    IDS_CLEANUP,
    IDS_OPTIONS_LABEL,
    IDS_DRIVER_INSTALLED_SHORT,
    IDS_DELETE_INSTALLED,
    IDS_DELETE_LABEL,
    IDS_PORTS_CAPTION,
    IDS_PORTS_AVAILABLE,
    IDS_NEW_PORT,
    IDS_STATUS_CAPTION,
    IDS_STATUS_HEADING,
    IDS_STATUS_RUNNING,
    IDS_STATUS_NOTE,
};

// Every id has a text in every language, the information box's caption included, so no
// language shows an empty caption or label.
TEST(InstallerStringsTest, EveryIdHasATextInEveryLanguage) {
  for (const UINT offset : {kGermanOffset, kEnglishOffset, kSpanishOffset, kFrenchOffset}) {
    // The failure message streams the combined id, so a failure shows which language's entry is
    // empty.
    for (const UINT id : kStringIds) EXPECT_FALSE(Text(id + offset).empty()) << id + offset;
  }
}

// The expected texts keep every byte: the doubled blank in "Installation of  %s.", the trailing
// blanks, and the mix of \r\n and bare \n.
TEST(InstallerStringsTest, EnglishTextsAreExact) {
  const struct {
    UINT id;
    const char16_t* text;
  } kCases[] = {
      {IDS_BAD_PRINTER_NAME,
       u"The printer name should not include: \\ \" ! , @ \nand only 31 characters long. "
       u"\n\nPlease type a new valid name."},
      {IDS_INSTALLING_PRINTER, u"Installation of  %s."},
      {IDS_CLEANUP_SELECT_OPTION_2, u" "},
      {IDS_CAPTION_PREFIX, u"Printer Driver Installation - "},
      {IDS_MODELS_SECTION_MISSING, u"Error in file\r\n %s\r\n\r\nCannot find the section [%s]."},
      {IDS_START_ERROR, u"Error at the start of the installation.\n\n"},
      {IDS_CLEANUP_INFO_TEXT,
       u"Each installation shows traces in the system. \r\nDespite new drivers the old files "
       u"remain available and can disturb.\r\n\nWith help of this function these old files and "
       u"entries are deleted, as far as possible."},
      {IDS_PRINTER_NOT_INSTALLED,
       u"The printer %s was not installed. Please check the printer installation's message."},
      {IDS_CANCEL, u"&Cancel"},
      {IDS_STATUS_NOTE, u"Please wait - the dialog is closed automatically."},
  };
  // The English offset is added per case, while the failure message names only the base id.
  for (const auto& c : kCases) EXPECT_EQ(Text(c.id + kEnglishOffset), c.text) << c.id;
}

// Loaded with no offset added, these ids return the German texts.
TEST(InstallerStringsTest, GermanTextsAreThoseOfTheTemplates) {
  // In English this id is a single blank, while the German text has words, so the two languages
  // differ in more than wording here.
  EXPECT_EQ(Text(IDS_CLEANUP_SELECT_OPTION_2), u"für den Reinigungsprozess.");
  EXPECT_EQ(Text(IDS_CLEANUP_INFO_CAPTION),
            u"Druckerserver und Installationsverzeichnisse bereinigen");
  EXPECT_EQ(Text(IDS_ADD_PORT), u"&Neuen Anschluss hinzufügen...");
  EXPECT_EQ(Text(IDS_OPTION_REGISTRY), u"überflüssige Pfade");
}

}  // namespace
