// The paper sizes and trays of the printer's GPD as the universal driver's options page lists
// them, which size a DEVMODE names, and the DEVMODE's paper fields for a size the user chose.
#include <algorithm>

#include "host/common/gpd_entries.h"
#include "host/xjprefs/xjuidriver.h"
#include "platform/sim_spooler.h"
#include "settings/devmode/xj_devmode.h"

namespace xjui {
namespace {

using xjhost::Find;
using xjhost::GpdEntry;

constexpr char kCustomSize[] = "CUSTOMSIZE";

// The feature's options in GPD order, each by its *Name (else its keyword), and its default.
GpdFeature ReadFeature(const GpdEntry& feature) {
  GpdFeature out;
  for (const xjhost::GpdOption& option : xjhost::OptionsOf(feature)) {
    out.choices.push_back(
        GpdChoice{option.option, xjsim::ToUtf16(option.name), option.width, option.length});
  }
  if (const GpdEntry* fallback = Find(feature.children, "DefaultOption")) {
    for (size_t i = 0; i < out.choices.size(); ++i) {
      if (out.choices[i].option == fallback->value) out.defaultIndex = i;
    }
  }
  return out;
}

// A size in 0.1 mm from master units, within what a DEVMODE's field holds.
SHORT TenthMm(LONG units, LONG masterUnit) {
  return static_cast<SHORT>(std::clamp<LONG>(MulDiv(units, 254, masterUnit), 1, 0x7FFF));
}

}  // namespace

bool ReadGpdChoices(const std::string& text, GpdChoices& choices, std::string& error) {
  choices = GpdChoices{};
  std::vector<GpdEntry> gpd;
  if (!xjhost::ParseGpd(text, gpd, error)) return false;
  choices.masterUnit = xjhost::MasterUnitOf(gpd, kDefaultMasterUnit);
  const GpdEntry* sizes = Find(gpd, "Feature", "PaperSize");
  if (sizes != nullptr) choices.paperSizes = ReadFeature(*sizes);
  if (choices.paperSizes.choices.empty()) {
    error = "no *Feature: PaperSize with an *Option";
    return false;
  }
  const GpdEntry* bins = Find(gpd, "Feature", "InputBin");
  if (bins != nullptr) {
    choices.inputBins = ReadFeature(*bins);
    if (choices.inputBins->choices.empty()) choices.inputBins.reset();
  }
  return true;
}

size_t PaperSizeIndexOf(const GpdChoices& gpd, const DEVMODEW& dm) {
  const std::vector<GpdChoice>& sizes = gpd.paperSizes.choices;
  const std::u16string form = dm.dmFormName;
  for (size_t i = 0; i < sizes.size() && !form.empty(); ++i) {
    if (sizes[i].name == form) return i;
  }
  const LONG width = MulDiv(dm.dmPaperWidth, gpd.masterUnit, 254);
  const LONG length = MulDiv(dm.dmPaperLength, gpd.masterUnit, 254);
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i].width > 0 && sizes[i].width == width && sizes[i].length == length) return i;
  }
  return gpd.paperSizes.defaultIndex;
}

void SetFormName(std::u16string_view name, DEVMODEW& dm) {
  std::fill(std::begin(dm.dmFormName), std::end(dm.dmFormName), u'\0');
  std::copy_n(name.begin(), std::min<size_t>(name.size(), CCHFORMNAME - 1), dm.dmFormName);
  dm.dmFields |= DM_FORMNAME;
}

// The custom size keeps the DEVMODE's own dimensions; every other size of the GPD is a form of
// the driver's own, numbered above DMPAPER_USER in GPD order, with its *PageDimensions.
void ApplyPaperSize(const GpdChoices& gpd, size_t index, DEVMODEW& dm) {
  const GpdChoice& size = gpd.paperSizes.choices.at(index);
  SetFormName(size.name, dm);
  dm.dmFields |= DM_PAPERSIZE;
  if (size.option == kCustomSize || size.width == 0) {
    dm.dmPaperSize = DMPAPER_USER;
    return;
  }
  dm.dmPaperSize = static_cast<SHORT>(DMPAPER_USER + 1 + static_cast<LONG>(index));
  dm.dmPaperWidth = TenthMm(size.width, gpd.masterUnit);
  dm.dmPaperLength = TenthMm(size.length, gpd.masterUnit);
  dm.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
}

}  // namespace xjui
