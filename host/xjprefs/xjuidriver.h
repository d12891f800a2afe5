// The universal driver's user-interface side around the printer's UI plug-in: opens the printer,
// reads its GPD, loads the plug-in, builds the DEVMODE and the driver's own option items (paper
// sizes and trays from the GPD), lets the plug-in adjust them, runs the document sheet (printing
// preferences) or the device sheet (printer properties) through the common property sheet
// service, and stores the user's DEVMODE after OK.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace xjui {

enum class SheetKind { Document, Device };

// The driver's own option item: the public DEVMODE setting it stands for and its choices.
struct DriverItem {
  BYTE dmPubId;
  const char16_t* name;
  BYTE type;  // TVOT_*
  WORD ctrlId;
  std::vector<std::u16string> choices;  // for up-down items: the range's low and high
};

// One option of a GPD feature as the options page lists it.
struct GpdChoice {
  std::string option;   // its keyword in the GPD ("LABEL80X50", "CUSTOMSIZE")
  std::u16string name;  // its *Name, else its keyword
  LONG width = 0;       // *PageDimensions in master units; 0 when it has none
  LONG length = 0;
};

// The options of one GPD feature in GPD order and which of them is its *DefaultOption (the first
// when the default names none of them).
struct GpdFeature {
  std::vector<GpdChoice> choices;
  size_t defaultIndex = 0;
};

// What the driver's own items take from the printer's GPD.
struct GpdChoices {
  LONG masterUnit = 0;
  GpdFeature paperSizes;
  std::optional<GpdFeature> inputBins;  // when the GPD has the feature InputBin
};

// The paper sizes and trays of the GPD's text (xjuidriver_gpd.cpp); false with a message when the
// GPD is malformed or has no paper size.
bool ReadGpdChoices(const std::string& text, GpdChoices& choices, std::string& error);
// The paper size the DEVMODE names: the one whose name is its dmFormName, else the one whose
// *PageDimensions are its dmPaperWidth and dmPaperLength at the GPD's master unit, else the
// feature's default.
size_t PaperSizeIndexOf(const GpdChoices& gpd, const DEVMODEW& dm);
// Writes paper size `index` of the GPD into the DEVMODE's form name and paper fields.
void ApplyPaperSize(const GpdChoices& gpd, size_t index, DEVMODEW& dm);
// The name into the DEVMODE's dmFormName, cut to a form name's 31 characters, with DM_FORMNAME.
void SetFormName(std::u16string_view name, DEVMODEW& dm);
// Writes the spooler's form of that name into the DEVMODE's form name and paper fields, the form's
// 1-based position in the printer's form list as its paper size and its size in 0.1 mm
// (xjuidriver_forms.cpp); false, with the DEVMODE untouched, when the spooler has no such form.
bool ApplySpoolerForm(HANDLE printer, std::u16string_view name, DEVMODEW& dm);

class DriverUi;
class UniversalDriverUi;

// The lParamInit of the plug-in's sheet function: the OEMUIPSPARAM the plug-in reads, followed by
// the driver side it belongs to.
struct PluginSheetRecord {
  OEMUIPSPARAM param;
  UniversalDriverUi* owner;
};

class UniversalDriverUi {
 public:
  explicit UniversalDriverUi(SheetKind kind);
  ~UniversalDriverUi();
  UniversalDriverUi(const UniversalDriverUi&) = delete;
  UniversalDriverUi& operator=(const UniversalDriverUi&) = delete;

  // Opens the printer and makes the plug-in ready for the sheet. False with Error() on failure.
  bool Open(const std::u16string& printer);
  // Runs the sheet; false with Error() when the service failed. Result(): CPSUI_OK or CPSUI_CANCEL.
  bool Run();
  // DrvUpdateUISetting answers hr at its nth call (1-based) instead of S_OK.
  void FailDrvUpdateUISetting(int nth, HRESULT hr);

  const std::string& Error() const { return error_; }
  DWORD Result() const { return result_; }
  // The driver side's events: the plug-in calls, their answers and what was stored.
  const std::vector<std::string>& Log() const { return log_; }
  // The DEVMODE: public part followed by the plug-in's private part.
  const std::vector<BYTE>& DevModeBytes() const { return devMode_; }
  bool Stored() const { return stored_; }
  SheetKind Kind() const { return kind_; }
  const std::u16string& PrinterName() const { return printer_; }

  // Called by the service's and the plug-in's callbacks.
  void Note(std::string line) { log_.push_back(std::move(line)); }
  LONG OptionsCallback(PCPSUICBPARAM param);
  LONG SheetFunction(PPROPSHEETUI_INFO info, LPARAM lParam);
  LONG PluginSheetFunction(PPROPSHEETUI_INFO info, LPARAM lParam);
  HRESULT UpdateUiSetting(POPTITEM item, DWORD previous, DWORD mode);

 private:
  bool Fail(const std::string& what);
  bool Check(HRESULT result, const std::string& call);
  bool ReadGpd();
  bool LoadPlugin();
  bool MakeDevMode();
  void MakeItems();
  bool CommonUiProp();
  void ApplyItems();
  void ApplyFormItem(const OPTITEM& item, DEVMODEW& dm);
  bool StoreDevMode();
  // The members OEMCUIPPARAM and OEMUIPSPARAM share: the printer, the module, the heap and the
  // DEVMODE's two parts.
  template <typename Record>
  void FillShared(Record& record) {
    record.cbSize = sizeof record;
    record.poemuiobj = reinterpret_cast<POEMUIOBJ>(this);
    record.hPrinter = handle_;
    record.pPrinterName = printer_.data();
    record.hModule = module_;
    record.hOEMHeap = heap_;
    record.pPublicDM = PublicDm();
    record.pOEMDM = PrivateDm();
  }
  DEVMODEW* PublicDm() { return reinterpret_cast<DEVMODEW*>(devMode_.data()); }
  PVOID PrivateDm() {
    return devMode_.size() > sizeof(DEVMODEW) ? devMode_.data() + sizeof(DEVMODEW) : nullptr;
  }

  SheetKind kind_;
  std::u16string printer_;
  std::u16string title_;
  HANDLE handle_ = nullptr;
  HMODULE module_ = nullptr;
  HANDLE heap_ = nullptr;
  IPrintOemUI2* plugin_ = nullptr;
  DriverUi* driverUi_ = nullptr;
  std::vector<BYTE> devMode_;
  GpdChoices gpd_;
  LONG paperSizeAtOpen_ = 0;
  std::vector<DriverItem> items_;
  std::vector<std::vector<std::u16string>> texts_;
  std::vector<std::vector<OPTPARAM>> params_;
  std::vector<OPTTYPE> types_;
  std::vector<OPTITEM> optItems_;
  OPTITEM pluginItemsProbe_{};
  OEMCUIPPARAM cuip_{};
  PluginSheetRecord sheetParam_{};
  int updateCalls_ = 0;
  int failAt_ = 0;
  HRESULT failWith_ = S_OK;
  DWORD result_ = CPSUI_CANCEL;
  bool stored_ = false;
  std::string error_;
  std::vector<std::string> log_;
};

}  // namespace xjui
