// The paper-form list of the layout page as plain data: which of the universal driver's form
// names are listed, which spooler form each one stands for (its form id), and what becomes of the
// names the spooler does not know. No window is needed; the page applies the answer to its list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

// Characters of a form name as the list and the stored values keep it, without the null.
inline constexpr size_t kFormNameMaxChars = 31;

// One name of the universal driver's form item, in the order of its options.
struct UnidrvFormName {
  std::u16string text;
  // The text is a label name that an earlier listing relabelled; it is listed as it is.
  bool relabelled = false;
};

// One form of the spooler's list (level 1), its size in tenths of a millimetre.
struct SpoolerForm {
  std::u16string name;
  INT width = 0;
  INT length = 0;
};

// What became of one universal-driver name.
enum class FormNameFate {
  Duplicate,   // empty, or an earlier entry begins with it: emptied in the form item, not listed
  Paired,      // listed with the form id of its spooler form
  Relabelled,  // a label form the spooler does not know whose name has a label prefix: listed
               // with a new text and no form id
  Unpaired,    // listed as it is without a form id: the spooler's list could not be read, or a
               // label form the spooler does not know whose name has no label prefix
  Removed,     // the spooler does not know it and it is no label form: not listed
};

struct PairedFormName {
  FormNameFate fate = FormNameFate::Unpaired;
  std::u16string text;  // the entry's text (the new text of a relabelled name)
  DWORD formId = 0;     // 1-based position in the spooler's list; 0 for none
};

struct FormSize {
  INT width = 0;
  INT length = 0;
};

struct FormPairing {
  std::vector<PairedFormName> names;  // one for each universal-driver name, in its order
  // The size of the paired spooler form whose name is exactly the wanted name, if there is one.
  std::optional<FormSize> wantedSize;
};

// Lists the universal driver's form names and pairs them with the spooler's forms (null: the
// spooler's list could not be read, and every listed name stays unpaired). A name stays a
// duplicate when an entry listed before it begins with it (case ignored). Names are paired in
// passes over the spooler's list, in the order both lists share, an English envelope name also
// with the German spooler form of that envelope and back; a name still unpaired after a whole
// pass is relabelled when it begins with "Default label " or "Label " (German texts in every
// language, at most kFormNameMaxChars characters), kept as it is when it holds "Default label"
// or "Label" further on, and otherwise removed.
FormPairing PairUnidrvForms(const std::vector<UnidrvFormName>& unidrvNames,
                            const std::vector<SpoolerForm>* spoolerForms,
                            std::u16string_view wantedName);

// The text a label form the spooler does not know is listed with; nullopt when the name is no
// label form.
std::optional<std::u16string> RelabelledFormName(std::u16string_view name);
