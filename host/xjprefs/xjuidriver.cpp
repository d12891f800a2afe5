// The universal driver's user-interface side, as the platform's printer UI runs it around the
// plug-in: the printer, the plug-in module and object, the DEVMODE with the plug-in's private part,
// the driver's own items and the two CommonUIProp calls, the sheet with the options page first and
// the plug-in's pages after it, and, for printing preferences closed with OK, the items brought
// into the public DEVMODE and the whole DEVMODE stored as the user's.
#include "host/xjprefs/xjuidriver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "host/common/gpd_entries.h"
#include "host/common/system_error.h"
#include "host/common/ui_plugin_file.h"
#include "platform/sim_spooler.h"
#include "platform/sim_ui.h"
#include "settings/library/com_server.h"

namespace xjui {
namespace {

using xjhost::FunctionCast;
using xjhost::kUiPluginFile;

// The plug-in's private size ends up in dmDriverExtra, which is a WORD, so MakeDevMode turns away
// any OEMDM_SIZE answer above this limit.
constexpr DWORD kMaxPrivateSize = 0xFFFF;

// Formats an HRESULT as "0x" followed by eight uppercase hex digits. For example, E_NOTIMPL gives
// "0x80004001". The buffer holds those ten characters and the terminator.
std::string Hex(HRESULT result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
  return text;
}

// The names keep GPD order, so position i in a list box built from them is choice i of the
// feature. ApplyFormItem depends on this when it falls back to the GPD size at an item's Sel.
std::vector<std::u16string> NamesOf(const GpdFeature& feature) {
  std::vector<std::u16string> names;
  for (const GpdChoice& choice : feature.choices) names.push_back(choice.name);
  return names;
}

// The trays of the GPD's InputBin. The sample models feed labels from one roll and their GPDs have
// no InputBin, so the universal driver's single automatic tray stands for it there.
std::vector<std::u16string> PaperSources(const GpdChoices& gpd) {
  // Without an InputBin, the single tray's index 0 is also what InitialSel picks for it.
  if (gpd.inputBins) return NamesOf(*gpd.inputBins);
  return {u"Automatically Select"};
}

// The driver's own items in the order the options page shows them; each value control's id is
// fixed here.
std::vector<DriverItem> DriverItems(const GpdChoices& gpd) {
  // The control ids run from 1100 to 1109 in page order. The list-box choices for tray and paper
  // size come from the GPD, so a selection index is also an index into gpd_.
  return {
      {DMPUB_ORIENTATION, u"Orientation", TVOT_2STATES, 1100, {u"Portrait", u"Landscape"}},
      {DMPUB_COPIES_COLLATE, u"Copies", TVOT_UDARROW, 1101, {u"1", u"9999"}},
      {DMPUB_DEFSOURCE, u"Paper Source", TVOT_LISTBOX, 1102, PaperSources(gpd)},
      {DMPUB_PRINTQUALITY, u"Print Quality", TVOT_LISTBOX, 1103, {u"Standard"}},
      {DMPUB_COLOR, u"Color", TVOT_2STATES, 1104, {u"Monochrome", u"Color"}},
      {DMPUB_FORMNAME, u"Paper Size", TVOT_LISTBOX, 1105, NamesOf(gpd.paperSizes)},
      {DMPUB_ICMMETHOD, u"Image Color Management", TVOT_LISTBOX, 1106, {u"None"}},
      {DMPUB_ICMINTENT, u"Rendering Intent", TVOT_LISTBOX, 1107, {u"Pictures"}},
      {DMPUB_NUP, u"Pages per Sheet", TVOT_LISTBOX, 1108, {u"1"}},
      {DMPUB_PAGEORDER, u"Page Order", TVOT_LISTBOX, 1109, {u"Front to Back"}},
  };
}

// Maps the DEVMODE to a selection index. Orientation and color use 0 and 1, and ApplyItems maps
// them back by adding 1. For copies, Sel holds the count itself, never below 1, so dmCopies 0
// opens as 1. The tray opens at the GPD default, not at the DEVMODE's source. Items with a single
// choice open at 0.
LONG InitialSel(const DriverItem& item, const DEVMODEW& dm, const GpdChoices& gpd) {
  switch (item.dmPubId) {
    case DMPUB_ORIENTATION:
      return dm.dmOrientation == DMORIENT_LANDSCAPE ? 1 : 0;
    case DMPUB_COPIES_COLLATE:
      return std::max<LONG>(1, dm.dmCopies);
    case DMPUB_COLOR:
      return dm.dmColor == DMCOLOR_COLOR ? 1 : 0;
    case DMPUB_DEFSOURCE:
      return gpd.inputBins ? static_cast<LONG>(gpd.inputBins->defaultIndex) : 0;
    case DMPUB_FORMNAME:
      return static_cast<LONG>(PaperSizeIndexOf(gpd, dm));
    default:
      return 0;
  }
}

}  // namespace

// The driver's service object for the plug-in (IPrintOemDriverUI); it is its own IUnknown.
class DriverUi final : public xjcom::RefCounted<IPrintOemDriverUI> {
 public:
  // Keeps a reference to the UniversalDriverUi that creates it in LoadPlugin. That object releases
  // it in its destructor.
  explicit DriverUi(UniversalDriverUi& owner) : owner_(owner) {}

  // Both the IUnknown and the IPrintOemDriverUI requests are answered with this same object.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    return QueryInterfaceOf(riid, ppv, {&IID_IUnknown, &IID_IPrintOemDriverUI});
  }
  STDMETHODIMP DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override {
    owner_.Note("DrvGetDriverSetting -> E_NOTIMPL");
    return E_NOTIMPL;
  }
  STDMETHODIMP DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override {
    owner_.Note("DrvUpgradeRegistrySetting -> E_NOTIMPL");
    return E_NOTIMPL;
  }
  // The plug-in passes one of the driver's OPTITEMs. UpdateUiSetting finds its index by
  // subtracting the start of optItems_.
  STDMETHODIMP DrvUpdateUISetting(PVOID, PVOID pOptItem, DWORD previous, DWORD mode) override {
    return owner_.UpdateUiSetting(static_cast<POPTITEM>(pOptItem), previous, mode);
  }

 private:
  UniversalDriverUi& owner_;
};

namespace {

// UserData is the UniversalDriverUi that SheetFunction placed in the COMPROPSHEETUI.
LONG CALLBACK OptionsCallbackOf(PCPSUICBPARAM param) {
  return reinterpret_cast<UniversalDriverUi*>(param->UserData)->OptionsCallback(param);
}

// lParamInit is the `this` that Run passed to CommonPropertySheetUIW.
LONG CALLBACK SheetFunctionOf(PPROPSHEETUI_INFO info, LPARAM lParam) {
  return reinterpret_cast<UniversalDriverUi*>(info->lParamInit)->SheetFunction(info, lParam);
}

// lParamInit is the record that SheetFunction passed as the last argument of
// CPSFUNC_ADD_PFNPROPSHEETUIW. The plug-in reads its OEMUIPSPARAM at the start, and the owner
// pointer follows it.
LONG CALLBACK PluginSheetFunctionOf(PPROPSHEETUI_INFO info, LPARAM lParam) {
  return reinterpret_cast<PluginSheetRecord*>(info->lParamInit)
      ->owner->PluginSheetFunction(info, lParam);
}

}  // namespace

UniversalDriverUi::UniversalDriverUi(SheetKind kind) : kind_(kind) {}

// Both COM objects are released before FreeLibrary, because the plug-in's code lives in module_.
// The heap the plug-in was given as hOEMHeap goes next, and the printer handle is closed last.
UniversalDriverUi::~UniversalDriverUi() {
  if (plugin_ != nullptr) plugin_->Release();
  if (driverUi_ != nullptr) driverUi_->Release();
  if (module_ != nullptr) FreeLibrary(module_);
  if (heap_ != nullptr) HeapDestroy(heap_);
  if (handle_ != nullptr) ClosePrinter(handle_);
}

// Keeps only the latest message and returns false, so a caller can return its result directly.
bool UniversalDriverUi::Fail(const std::string& what) {
  error_ = what;
  return false;
}

// Every plug-in answer is logged, successful or not, before any failure is recorded.
bool UniversalDriverUi::Check(HRESULT result, const std::string& call) {
  Note(call + " -> " + Hex(result));
  if (SUCCEEDED(result)) return true;
  return Fail(call + " of the user-interface plug-in returned " + Hex(result));
}

// Counting starts at 1, and failAt_ stays 0 until this is called, so by default no call is forced
// to fail.
void UniversalDriverUi::FailDrvUpdateUISetting(int nth, HRESULT hr) {
  failAt_ = nth;
  failWith_ = hr;
}

// The printer properties open the printer for administration where the user may administer it,
// so that the plug-in stores the printer's data through the sheet's handle; otherwise, and for the
// printing preferences, with the user's default rights.
bool UniversalDriverUi::Open(const std::u16string& printer) {
  // The steps after the printer opens must run in this order. ApplyPaperSize in MakeDevMode needs
  // gpd_ and the plug-in's private size. InitialSel in MakeItems reads the finished DEVMODE, and
  // CommonUIProp receives the items.
  printer_ = printer;
  PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
  // Only the device sheet tries administrator access. If that fails, or for the document sheet,
  // the printer is opened again with the default rights.
  const bool administering =
      kind_ == SheetKind::Device && OpenPrinterW(printer_.data(), &handle_, &administer);
  if (!administering && !OpenPrinterW(printer_.data(), &handle_, nullptr)) {
    handle_ = nullptr;
    return Fail(xjhost::PrinterOpenError(xjsim::ToUtf8(printer_), GetLastError()));
  }
  // This growable heap reaches the plug-in as hOEMHeap through FillShared.
  heap_ = HeapCreate(0, 0, 0);
  if (!ReadGpd() || !LoadPlugin() || !MakeDevMode()) return false;
  MakeItems();
  return CommonUiProp();
}

// The paper sizes and trays of the printer's GPD.
bool UniversalDriverUi::ReadGpd() {
  std::u16string path;
  std::string text;
  std::string error;
  if (!xjhost::ReadPrinterGpd(handle_, printer_, path, text, error)) return Fail(error);
  if (ReadGpdChoices(text, gpd_, error)) return true;
  return Fail("the GPD \"" + xjsim::ToUtf8(path) + "\" of printer \"" + xjsim::ToUtf8(printer_) +
              "\": " + error);
}

// The factory is released right after CreateInstance, whatever that call returns. The plug-in then
// receives the service object and must answer GetInfo for both its signature and its version, or
// the load fails.
bool UniversalDriverUi::LoadPlugin() {
  const std::u16string path = xjhost::UiPluginPathOf(handle_);
  if (path.empty())
    return Fail("the driver of printer \"" + xjsim::ToUtf8(printer_) + "\" has no " +
                xjsim::ToUtf8(kUiPluginFile) + " among its files");
  module_ = LoadLibraryExW(path.c_str(), nullptr, 0);
  if (module_ == nullptr) return Fail(xjhost::ModuleLoadError(path, GetLastError()));
  const auto getClassObject =
      FunctionCast<PFN_DllGetClassObject>(GetProcAddress(module_, "DllGetClassObject"));
  if (getClassObject == nullptr) return Fail(xjsim::ToUtf8(path) + " has no DllGetClassObject");
  IClassFactory* factory = nullptr;
  if (!Check(getClassObject(CLSID_OEMUI, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
             "DllGetClassObject"))
    return false;
  const HRESULT created =
      factory->CreateInstance(nullptr, IID_IPrintOemUI2, reinterpret_cast<void**>(&plugin_));
  factory->Release();
  if (!Check(created, "CreateInstance")) return false;
  driverUi_ = new (std::nothrow) DriverUi(*this);
  if (driverUi_ == nullptr) return Fail("no memory for the driver's service object");
  if (!Check(plugin_->PublishDriverInterface(driverUi_), "PublishDriverInterface")) return false;
  DWORD signature = 0;
  DWORD version = 0;
  DWORD needed = 0;
  return Check(plugin_->GetInfo(OEMGI_GETSIGNATURE, &signature, sizeof signature, &needed),
               "GetInfo(OEMGI_GETSIGNATURE)") &&
         Check(plugin_->GetInfo(OEMGI_GETVERSION, &version, sizeof version, &needed),
               "GetInfo(OEMGI_GETVERSION)");
}

// The user's stored DEVMODE (level 9), else the printer's (level 8); empty when neither.
std::vector<BYTE> StoredDevMode(HANDLE handle) {
  // The pDevMode cast works for level 8 as well, since PRINTER_INFO_8W and PRINTER_INFO_9W each
  // hold only that pointer. The copy is capped at the bytes left in the buffer. For example, a
  // header claiming 220+100 bytes with only 250 bytes left yields 250.
  for (const DWORD level : {DWORD{9}, DWORD{8}}) {
    DWORD needed = 0;
    GetPrinterW(handle, level, nullptr, 0, &needed);
    if (needed == 0) continue;
    std::vector<BYTE> buffer(needed);
    if (!GetPrinterW(handle, level, buffer.data(), needed, &needed)) continue;
    const DEVMODEW* dm = reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data())->pDevMode;
    if (dm == nullptr) continue;
    const auto* start = reinterpret_cast<const BYTE*>(dm);
    const size_t available = static_cast<size_t>(buffer.data() + buffer.size() - start);
    const size_t size = std::min<size_t>(available, size_t{dm->dmSize} + dm->dmDriverExtra);
    return {start, start + size};
  }
  return {};
}

// Makes three plug-in calls in order: OEMDM_SIZE sizes the private part, OEMDM_DEFAULT fills
// defaults into the fresh DEVMODE, and OEMDM_MERGE folds any stored DEVMODE into those defaults.
// Each call starts again from base, so nothing one call left in param reaches the next.
bool UniversalDriverUi::MakeDevMode() {
  OEMDMPARAM base{};
  base.cbSize = sizeof base;
  base.hPrinter = handle_;
  base.hModule = module_;
  OEMDMPARAM param = base;
  if (!Check(plugin_->DevMode(OEMDM_SIZE, &param), "DevMode(OEMDM_SIZE)")) return false;
  if (param.cbBufSize > kMaxPrivateSize)
    return Fail("DevMode(OEMDM_SIZE) asked for " + std::to_string(param.cbBufSize) + " bytes");
  const DWORD privateSize = param.cbBufSize;
  devMode_.assign(sizeof(DEVMODEW) + privateSize, 0);
  DEVMODEW* dm = PublicDm();
  // The buffer was zeroed by assign, so stopping one character short of CCHDEVICENAME leaves the
  // name terminated.
  std::copy_n(printer_.begin(), std::min<size_t>(printer_.size(), CCHDEVICENAME - 1),
              dm->dmDeviceName);
  dm->dmSpecVersion = DM_SPECVERSION;
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = static_cast<WORD>(privateSize);
  dm->dmFields = DM_ORIENTATION | DM_COPIES | DM_COLOR;
  dm->dmOrientation = DMORIENT_PORTRAIT;
  dm->dmCopies = 1;
  dm->dmColor = DMCOLOR_MONOCHROME;
  // The driver's default paper is the GPD's default size, as on the printer's first job.
  ApplyPaperSize(gpd_, gpd_.paperSizes.defaultIndex, *dm);
  param = base;
  param.pPublicDMOut = dm;
  param.pOEMDMOut = PrivateDm();
  param.cbBufSize = privateSize;
  if (!Check(plugin_->DevMode(OEMDM_DEFAULT, &param), "DevMode(OEMDM_DEFAULT)")) return false;
  const std::vector<BYTE> stored = StoredDevMode(handle_);
  // With no stored DEVMODE, the defaults stand and no merge is made.
  if (stored.size() < sizeof(DEVMODEW)) return true;
  const auto* storedDm = reinterpret_cast<const DEVMODEW*>(stored.data());
  // The stored public part, then its private part merged into the defaults.
  std::vector<BYTE> input(devMode_.size(), 0);
  std::memcpy(input.data(), stored.data(), sizeof(DEVMODEW));
  // The private bytes are whatever follows the stored dmSize, and none when dmSize runs past the
  // data. For example, 320 stored bytes with dmSize 220 give 100 private bytes. If the plug-in's
  // size is 80, only the first 80 are copied.
  const size_t storedPrivate = stored.size() - std::min<size_t>(stored.size(), storedDm->dmSize);
  std::copy_n(stored.begin() + static_cast<ptrdiff_t>(stored.size() - storedPrivate),
              std::min<size_t>(storedPrivate, privateSize), input.begin() + sizeof(DEVMODEW));
  // The stored public part is taken over, but dmSize and dmDriverExtra are reset to this DEVMODE's
  // layout. The private part after it still holds the plug-in's defaults, into which the merge
  // writes.
  std::memcpy(dm, stored.data(), sizeof(DEVMODEW));
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = static_cast<WORD>(privateSize);
  param = base;
  param.pPublicDMIn = reinterpret_cast<DEVMODEW*>(input.data());
  param.pOEMDMIn = input.data() + sizeof(DEVMODEW);
  param.pPublicDMOut = dm;
  param.pOEMDMOut = PrivateDm();
  param.cbBufSize = privateSize;
  return Check(plugin_->DevMode(OEMDM_MERGE, &param), "DevMode(OEMDM_MERGE)");
}

// items_, texts_, params_, types_ and optItems_ run in parallel by index. OPTITEM, OPTTYPE and
// OPTPARAM only point into these vectors, so all of them must stay unchanged for as long as the
// sheet uses optItems_. types_ and optItems_ are sized before the loop, so &type and &opt do not
// move.
void UniversalDriverUi::MakeItems() {
  items_ = DriverItems(gpd_);
  texts_.clear();
  params_.assign(items_.size(), {});
  types_.assign(items_.size(), OPTTYPE{});
  optItems_.assign(items_.size(), OPTITEM{});
  for (size_t i = 0; i < items_.size(); ++i) {
    const DriverItem& item = items_[i];
    texts_.push_back(item.choices);
    for (std::u16string& text : texts_.back()) {
      OPTPARAM option{};
      option.cbSize = sizeof option;
      option.pData = text.data();
      params_[i].push_back(option);
    }
    OPTTYPE& type = types_[i];
    type.cbSize = sizeof type;
    type.Type = item.type;
    type.Count = static_cast<WORD>(params_[i].size());
    type.BegCtrlID = item.ctrlId;
    // Taken only after all of this item's options were pushed, so later growth cannot move the
    // array.
    type.pOptParam = params_[i].data();
    OPTITEM& opt = optItems_[i];
    opt.cbSize = sizeof opt;
    opt.pName = const_cast<LPWSTR>(item.name);
    opt.Sel = InitialSel(item, *PublicDm(), gpd_);
    // Remembered so that ApplyItems can tell whether the paper size was changed on the page.
    if (item.dmPubId == DMPUB_FORMNAME) paperSizeAtOpen_ = opt.Sel;
    opt.pOptType = &type;
    opt.DMPubID = item.dmPubId;
  }
}

// The plug-in is called twice. The counting call runs with no pOEMOptItems, because cuip_ was just
// reset. The filling call then gets the driver's items again, whatever the first call left in
// those fields, plus room for one plug-in item.
bool UniversalDriverUi::CommonUiProp() {
  cuip_ = OEMCUIPPARAM{};
  FillShared(cuip_);
  // For the device sheet, a separate handle probes administer rights. When they are missing,
  // DPS_NOPERMISSION tells the plug-in, and through sheetParam_ also its pages.
  if (kind_ == SheetKind::Device) {
    PRINTER_DEFAULTSW rights{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
    HANDLE probe = nullptr;
    if (OpenPrinterW(printer_.data(), &probe, &rights))
      ClosePrinter(probe);
    else
      cuip_.dwFlags |= DPS_NOPERMISSION;
  }
  const DWORD mode = kind_ == SheetKind::Document ? OEMCUIP_DOCPROP : OEMCUIP_PRNPROP;
  cuip_.pDrvOptItems = optItems_.data();
  cuip_.cDrvOptItems = static_cast<DWORD>(optItems_.size());
  if (!Check(plugin_->CommonUIProp(mode, &cuip_), "CommonUIProp counting")) return false;
  // The filling call hands a place for the plug-in's items; the plug-in asks for none.
  cuip_.pDrvOptItems = optItems_.data();
  cuip_.cDrvOptItems = static_cast<DWORD>(optItems_.size());
  cuip_.pOEMOptItems = &pluginItemsProbe_;
  return Check(plugin_->CommonUIProp(mode, &cuip_), "CommonUIProp filling");
}

// The title names the options page's item list. Only printing preferences closed with OK write the
// items into the DEVMODE and store it. A device sheet leaves storing to the plug-in through the
// printer handle.
bool UniversalDriverUi::Run() {
  title_ = kind_ == SheetKind::Document ? u"Advanced" : u"Device Settings";
  DWORD result = CPSUI_CANCEL;
  const LONG answer =
      CommonPropertySheetUIW(nullptr, SheetFunctionOf, reinterpret_cast<LPARAM>(this), &result);
  Note("CommonPropertySheetUIW -> " + std::to_string(answer) + " result=" + std::to_string(result));
  if (answer < 0) return Fail("CommonPropertySheetUIW failed with " + std::to_string(answer));
  result_ = result;
  if (result_ != CPSUI_OK || kind_ != SheetKind::Document) return true;
  ApplyItems();
  return StoreDevMode();
}

// On INIT, the driver's options page is added first and the plug-in's page function after it. The
// answer depends only on whether the options page was added; the plug-in's result is just logged.
LONG UniversalDriverUi::SheetFunction(PPROPSHEETUI_INFO info, LPARAM lParam) {
  if (info->Reason == PROPSHEETUI_REASON_INIT) {
    COMPROPSHEETUI ui{};
    ui.cbSize = sizeof ui;
    ui.pCallerName = printer_.data();
    ui.UserData = reinterpret_cast<ULONG_PTR>(this);
    ui.pfnCallBack = OptionsCallbackOf;
    ui.pOptItem = optItems_.data();
    ui.cOptItem = static_cast<WORD>(optItems_.size());
    ui.pOptItemName = title_.data();
    const LONG_PTR page = info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW,
                                                reinterpret_cast<LPARAM>(&ui), 0);
    Note("CPSFUNC_ADD_PCOMPROPSHEETUIW -> " + std::to_string(page));
    // The record is a member, so it stays valid for every later reason that PluginSheetFunction
    // passes to the plug-in.
    PluginSheetRecord* record = &sheetParam_;
    record->owner = this;
    OEMUIPSPARAM& param = record->param;
    FillShared(param);
    // The plug-in sees on its pages the user data and flags that it and CommonUiProp left in
    // cuip_.
    param.pOEMUserData = cuip_.pOEMUserData;
    param.dwFlags = cuip_.dwFlags;
    const LONG_PTR added = info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PFNPROPSHEETUIW,
                                                 reinterpret_cast<LPARAM>(PluginSheetFunctionOf),
                                                 reinterpret_cast<LPARAM>(record));
    Note("CPSFUNC_ADD_PFNPROPSHEETUIW -> " + std::to_string(added));
    return page > 0 ? 1 : -1;
  }
  if (info->Reason == PROPSHEETUI_REASON_GET_INFO_HEADER) {
    auto* header = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam);
    header->pTitle = printer_.data();
    // Both sheets are titled with the printer's name, but only the device sheet sets
    // PSUIHDRF_PROPTITLE.
    header->Flags = kind_ == SheetKind::Device ? PSUIHDRF_PROPTITLE : 0;
  }
  return 1;
}

// Every reason goes to the plug-in's document or device sheet method according to kind_, and any
// failing HRESULT becomes -1.
LONG UniversalDriverUi::PluginSheetFunction(PPROPSHEETUI_INFO info, LPARAM lParam) {
  const bool document = kind_ == SheetKind::Document;
  const HRESULT result = document ? plugin_->DocumentPropertySheets(info, lParam)
                                  : plugin_->DevicePropertySheets(info, lParam);
  Note(std::string(document ? "DocumentPropertySheets" : "DevicePropertySheets") +
       " reason=" + std::to_string(info->Reason) + " -> " + Hex(result) +
       " Result=" + std::to_string(static_cast<LONG_PTR>(info->Result)));
  return SUCCEEDED(result) ? 1 : -1;
}

// Uses the callback the plug-in set during CommonUIProp, if it set one, and gives it this sheet's
// cuip_. Without one, the page takes no action.
LONG UniversalDriverUi::OptionsCallback(PCPSUICBPARAM param) {
  LONG action = CPSUICB_ACTION_NONE;
  if (cuip_.OEMCUIPCallback != nullptr) action = cuip_.OEMCUIPCallback(param, &cuip_);
  Note("OEMCUIPCallback reason=" + std::to_string(param->Reason) + " item=" +
       std::to_string(param->pCurItem - param->pOptItem) + " action=" + std::to_string(action));
  return action;
}

// Counts every call. For example, after FailDrvUpdateUISetting(2, E_FAIL), the second call answers
// E_FAIL and refreshes nothing. A null item is logged with index and selection -1.
HRESULT UniversalDriverUi::UpdateUiSetting(POPTITEM item, DWORD previous, DWORD mode) {
  ++updateCalls_;
  const HRESULT result = updateCalls_ == failAt_ ? failWith_ : S_OK;
  const long index = item != nullptr ? static_cast<long>(item - optItems_.data()) : -1;
  Note("DrvUpdateUISetting item=" + std::to_string(index) + " sel=" +
       std::to_string(item != nullptr ? item->Sel : -1) + " previous=" + std::to_string(previous) +
       " mode=" + std::to_string(mode) + " -> " + Hex(result));
  // The options page shows what the plug-in set; the item reaches the DEVMODE after OK.
  if (SUCCEEDED(result) && item != nullptr) xjsim::ui::RefreshOptionItem(item);
  return result;
}

// The driver's items into the public DEVMODE, as printing preferences do after OK.
void UniversalDriverUi::ApplyItems() {
  DEVMODEW* dm = PublicDm();
  for (const OPTITEM& item : optItems_) {
    switch (item.DMPubID) {
      case DMPUB_ORIENTATION:
        // Sel 0 or 1 becomes 1 or 2, which are DMORIENT_PORTRAIT and DMORIENT_LANDSCAPE. The same
        // mapping gives DMCOLOR_MONOCHROME and DMCOLOR_COLOR below.
        dm->dmOrientation = static_cast<SHORT>(item.Sel + 1);
        dm->dmFields |= DM_ORIENTATION;
        break;
      case DMPUB_COLOR:
        dm->dmColor = static_cast<SHORT>(item.Sel + 1);
        dm->dmFields |= DM_COLOR;
        break;
      case DMPUB_COPIES_COLLATE:
        // Clamped to the up-down range from DriverItems, so a Sel of 0 stores one copy.
        dm->dmCopies = static_cast<SHORT>(std::clamp<LONG>(item.Sel, 1, 9999));
        dm->dmFields |= DM_COPIES;
        break;
      case DMPUB_FORMNAME:
        // A size the user (or the plug-in) left as it was keeps the DEVMODE's own paper fields:
        // the plug-in's page writes a user-defined size into them itself.
        if (item.Sel != paperSizeAtOpen_) ApplyFormItem(item, *dm);
        break;
      default:
        break;
    }
  }
}

// The form the item names, by the text of its selected option (which the plug-in may have
// relabelled): the spooler's form of that name, else the GPD's paper size at that place.
void UniversalDriverUi::ApplyFormItem(const OPTITEM& item, DEVMODEW& dm) {
  // A selection outside the item's options leaves the DEVMODE as it was.
  if (item.Sel < 0 || item.Sel >= item.pOptType->Count) return;
  const LPCWSTR text = item.pOptType->pOptParam[item.Sel].pData;
  const std::u16string_view name = text != nullptr ? text : u"";
  if (ApplySpoolerForm(handle_, name, dm)) return;
  // The GPD fallback works by position, which only holds while Sel is within the GPD's paper
  // sizes.
  if (static_cast<size_t>(item.Sel) >= gpd_.paperSizes.choices.size()) return;
  ApplyPaperSize(gpd_, static_cast<size_t>(item.Sel), dm);
  // ApplyPaperSize wrote the GPD's name, so the item's own text, possibly relabelled, replaces it.
  SetFormName(name, dm);
}

bool UniversalDriverUi::StoreDevMode() {
  // Level 9 stores the DEVMODE as the user's. The spooler takes dmSize plus dmDriverExtra bytes
  // from this pointer, so the plug-in's private part goes with it.
  PRINTER_INFO_9W info{PublicDm()};
  if (!SetPrinterW(handle_, 9, reinterpret_cast<LPBYTE>(&info), 0))
    return Fail(xjhost::SystemError("SetPrinterW level 9 of \"" + xjsim::ToUtf8(printer_) + "\"",
                                    GetLastError()));
  // Set only after SetPrinterW succeeds, so Stored() reports an actual write.
  stored_ = true;
  Note("SetPrinterW level 9: the user's DEVMODE stored");
  return true;
}

}  // namespace xjui
