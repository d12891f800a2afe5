#include "ui/pages/layout/form_pairing.h"

#include <algorithm>
#include <array>

namespace {

// The spooler's predefined forms come first in its list; a repeated pass starts behind them when
// the last pair lay among the printer's own forms.
constexpr size_t kPredefinedForms = 118;

// An envelope's name in the German spooler list and in the English one, and the number that the
// universal driver's name of it contains.
struct EnvelopeAlias {
  std::u16string_view number;
  std::u16string_view germanName;
  std::u16string_view englishName;
};
constexpr std::array<EnvelopeAlias, 7> kEnvelopeAliases = {{
    {u"9", u"Umschlag 9", u"Envelope #9"},
    {u"10", u"Umschlag 10", u"Envelope #10"},
    {u"11", u"Umschlag 11", u"Envelope #11"},
    {u"12", u"Umschlag 12", u"Envelope #12"},
    {u"C5", u"Umschlag C5", u"Envelope C5"},
    {u"C6", u"Umschlag C6", u"Envelope C6"},
    {u"C65", u"Umschlag C65", u"Envelope C65"},
}};
// Words of a universal-driver envelope name that pairs with the German or the English name.
constexpr std::array<std::u16string_view, 3> kWordsForGerman = {u"Envelope", u"Sobre",
                                                                u"Enveloppe"};
constexpr std::array<std::u16string_view, 3> kWordsForEnglish = {u"Umschlag", u"Sobre",
                                                                 u"Enveloppe"};

// Label forms the spooler does not know keep their name behind a German word.
struct LabelPrefix {
  std::u16string_view prefix;
  std::u16string_view replacement;
};
constexpr std::array<LabelPrefix, 2> kLabelPrefixes = {{
    {u"Default label ", u"Standardetikett "},
    {u"Label ", u"Etikett "},
}};
// Words that make a name a label form wherever they stand; such a name without a label prefix is
// listed as it is.
constexpr std::array<std::u16string_view, 2> kLabelWords = {u"Default label", u"Label"};

bool Contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

template <size_t N>
bool ContainsAny(std::u16string_view text, const std::array<std::u16string_view, N>& words) {
  return std::any_of(words.begin(), words.end(),
                     [text](std::u16string_view word) { return Contains(text, word); });
}

// The same envelope in two languages: the driver's name holds a word and the number, the
// spooler's name is the other language's name exactly.
bool IsEnvelopeAlias(std::u16string_view unidrvName, std::u16string_view spoolerName) {
  return std::any_of(kEnvelopeAliases.begin(), kEnvelopeAliases.end(), [&](const auto& alias) {
    if (!Contains(unidrvName, alias.number)) return false;
    return (spoolerName == alias.germanName && ContainsAny(unidrvName, kWordsForGerman)) ||
           (spoolerName == alias.englishName && ContainsAny(unidrvName, kWordsForEnglish));
  });
}

bool Pairs(std::u16string_view unidrvName, std::u16string_view spoolerName) {
  return unidrvName == spoolerName || IsEnvelopeAlias(unidrvName, spoolerName);
}

// As the list's own prefix search: an entry begins with the name, case ignored.
bool BeginsWithIgnoringCase(const std::u16string& entry, const std::u16string& name) {
  return entry.size() >= name.size() &&
         StrCmpNIW(entry.c_str(), name.c_str(), static_cast<INT>(name.size())) == 0;
}

// Step 1: every name is listed unless it is empty or an entry listed before begins with it.
std::vector<PairedFormName> ListNames(const std::vector<UnidrvFormName>& unidrvNames) {
  std::vector<PairedFormName> names;
  names.reserve(unidrvNames.size());
  for (const UnidrvFormName& name : unidrvNames) {
    const bool duplicate =
        name.text.empty() || std::any_of(names.begin(), names.end(), [&](const auto& listed) {
          return listed.fate != FormNameFate::Duplicate &&
                 BeginsWithIgnoringCase(listed.text, name.text);
        });
    names.push_back({duplicate ? FormNameFate::Duplicate : FormNameFate::Unpaired, name.text, 0});
  }
  return names;
}

// The walk over the spooler's list with a cursor in the driver's names.
class FormWalk {
 public:
  FormWalk(const std::vector<UnidrvFormName>& unidrvNames, const std::vector<SpoolerForm>& forms,
           std::u16string_view wantedName, FormPairing& result)
      : unidrvNames_(unidrvNames), forms_(forms), wantedName_(wantedName), result_(result) {}

  // Each pass pairs the name at the cursor or settles it, so as many passes as names were listed
  // settle every one; a removed name does not lower that bound.
  void Run() {
    const size_t listed =
        static_cast<size_t>(std::count_if(names().begin(), names().end(), [](const auto& name) {
          return name.fate != FormNameFate::Duplicate;
        }));
    size_t cursor = NextListed(0);
    for (size_t pass = 0; pass < listed && cursor < names().size(); ++pass) {
      const size_t passStart = cursor;
      cursor = Pass(cursor);
      if (cursor == passStart) {
        Settle(cursor);
        cursor = NextListed(cursor + 1);
      }
    }
  }

 private:
  std::vector<PairedFormName>& names() { return result_.names; }

  size_t NextListed(size_t from) {
    while (from < names().size() && names()[from].fate == FormNameFate::Duplicate) ++from;
    return from;
  }

  // One pass over the spooler's list; the cursor where it ends.
  size_t Pass(size_t cursor) {
    size_t position =
        lastPair_.has_value() && *lastPair_ >= kPredefinedForms ? kPredefinedForms : 0;
    for (; position < forms_.size() && cursor < names().size(); ++position) {
      if (!Pairs(names()[cursor].text, forms_[position].name)) continue;
      Pair(names()[cursor], position);
      cursor = NextListed(cursor + 1);
    }
    return cursor;
  }

  void Pair(PairedFormName& name, size_t position) {
    const SpoolerForm& form = forms_[position];
    name.fate = FormNameFate::Paired;
    name.formId = static_cast<DWORD>(position + 1);
    lastPair_ = position;
    if (form.name == wantedName_) result_.wantedSize = FormSize{form.width, form.length};
  }

  // A name that stayed unpaired through a whole pass: a label form stays listed (relabelled when
  // its name begins with a label prefix, else as it is), any other name is removed.
  void Settle(size_t index) {
    PairedFormName& name = names()[index];
    if (unidrvNames_[index].relabelled) {
      name.fate = FormNameFate::Relabelled;
    } else if (std::optional<std::u16string> text = RelabelledFormName(name.text)) {
      name.fate = FormNameFate::Relabelled;
      name.text = std::move(*text);
    } else {
      name.fate =
          ContainsAny(name.text, kLabelWords) ? FormNameFate::Unpaired : FormNameFate::Removed;
    }
  }

  const std::vector<UnidrvFormName>& unidrvNames_;
  const std::vector<SpoolerForm>& forms_;
  std::u16string_view wantedName_;
  FormPairing& result_;
  std::optional<size_t> lastPair_;
};

}  // namespace

std::optional<std::u16string> RelabelledFormName(std::u16string_view name) {
  for (const LabelPrefix& label : kLabelPrefixes) {
    if (!name.starts_with(label.prefix)) continue;
    std::u16string text(label.replacement);
    text.append(name.substr(label.prefix.size()));
    if (text.size() > kFormNameMaxChars) text.resize(kFormNameMaxChars);
    return text;
  }
  return std::nullopt;
}

FormPairing PairUnidrvForms(const std::vector<UnidrvFormName>& unidrvNames,
                            const std::vector<SpoolerForm>* spoolerForms,
                            std::u16string_view wantedName) {
  FormPairing result;
  result.names = ListNames(unidrvNames);
  if (spoolerForms != nullptr) FormWalk(unidrvNames, *spoolerForms, wantedName, result).Run();
  return result;
}
