// Pages of property sheets: the sheet's copy of a page record and of its title, made when the page
// is added, and the page's dialog, made as a child of the sheet when the page is first shown.
#include <cstring>
#include <mutex>
#include <set>

#include "internal/unicode.h"
#include "sheets/sheets_internal.h"
#include "windows/dialog_template.h"
#include "windows/windows_internal.h"

namespace xj::ui {
namespace {

// Styles a page's template may carry that a page inside a sheet cannot have.
constexpr DWORD kTopLevelStyles =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_DISABLED | WS_VISIBLE;
// The longest title a string resource gives a page.
constexpr int kMaxTitle = 1024;

struct PageTable {
  std::mutex mutex;
  std::set<PageSource*> live;
};

PageTable& ThePages() {
  static PageTable* table = new PageTable;
  return *table;
}

// The template's bytes; null with the resource error when it is missing.
const BYTE* TemplateBytes(const PROPSHEETPAGEW& page, size_t& size) {
  if ((page.dwFlags & PSP_DLGINDIRECT) != 0) {
    // A template in memory carries no size of its own: the caller vouches for it.
    size = SIZE_MAX;
    return static_cast<const BYTE*>(page.pResource);
  }
  const HRSRC resource = FindResourceW(page.hInstance, page.pszTemplate, RT_DIALOG);
  if (resource == nullptr) return nullptr;
  size = SizeofResource(page.hInstance, resource);
  return static_cast<const BYTE*>(LockResource(LoadResource(page.hInstance, resource)));
}

bool ReadPageTemplate(const PROPSHEETPAGEW& page, DialogTemplate& layout) {
  size_t size = 0;
  const BYTE* bytes = TemplateBytes(page, size);
  if (bytes == nullptr) return false;
  if (!ReadDialogTemplate(bytes, size, layout)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

int TemplateIdOfPage(const PROPSHEETPAGEW& page) {
  if ((page.dwFlags & PSP_DLGINDIRECT) != 0 || !IS_INTRESOURCE(page.pszTemplate)) return 0;
  return static_cast<int>(reinterpret_cast<ULONG_PTR>(page.pszTemplate));
}

// The tab's title: PSP_USETITLE's text or string resource, else the template's caption.
std::u16string TitleOf(const PROPSHEETPAGEW& page, const DialogTemplate& layout) {
  if ((page.dwFlags & PSP_USETITLE) == 0 || page.pszTitle == nullptr) return layout.title;
  if (!IS_INTRESOURCE(page.pszTitle)) return page.pszTitle;
  WCHAR text[kMaxTitle];
  const int length =
      LoadStringW(page.hInstance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(page.pszTitle)),
                  text, kMaxTitle);
  return std::u16string(text, static_cast<size_t>(length > 0 ? length : 0));
}

void TellCallback(PageSource& source, UINT message) {
  PROPSHEETPAGEW& page = source.Page();
  if ((page.dwFlags & PSP_USECALLBACK) != 0 && page.pfnCallback != nullptr)
    page.pfnCallback(nullptr, message, &page);
}

std::string TemplateName(const PROPSHEETPAGEW& page) {
  const int id = TemplateIdOfPage(page);
  return id != 0 ? std::to_string(id) : std::string("in memory");
}

}  // namespace

PageSource* FindPageSource(HPROPSHEETPAGE page) {
  PageTable& table = ThePages();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto* source = reinterpret_cast<PageSource*>(page);
  return table.live.count(source) != 0 ? source : nullptr;
}

void ReleasePageSource(HPROPSHEETPAGE page) {
  PageSource* source = FindPageSource(page);
  if (source == nullptr) return;
  {
    PageTable& table = ThePages();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.live.erase(source);
  }
  TellCallback(*source, PSPCB_RELEASE);
  delete source;
}

HWND CreatePageWindow(const PageSource& source, HWND sheet) {
  PROPSHEETPAGEW& page = source.Page();
  if ((page.dwFlags & PSP_USECALLBACK) != 0 && page.pfnCallback != nullptr &&
      page.pfnCallback(nullptr, PSPCB_CREATE, &page) == 0) {
    RecordEvent("page " + TemplateName(page) + " refused by its callback");
    return nullptr;
  }
  DialogTemplate layout;
  if (!ReadPageTemplate(page, layout)) return nullptr;
  layout.style = (layout.style & ~kTopLevelStyles) | WS_CHILD | DS_CONTROL;
  layout.exStyle = (layout.exStyle & ~WS_EX_DLGMODALFRAME) | WS_EX_CONTROLPARENT;
  layout.x = layout.y = 0;
  const std::vector<BYTE> bytes = WriteDialogTemplate(layout);
  return CreateDialogFromTemplate(page.hInstance, source.templateId, bytes.data(), bytes.size(),
                                  sheet, page.pfnDlgProc, reinterpret_cast<LPARAM>(&page));
}

}  // namespace xj::ui

HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW constPropSheetPagePointer) {
  const PROPSHEETPAGEW* page = constPropSheetPagePointer;
  if (page == nullptr || page->dwSize < PROPSHEETPAGEW_V1_SIZE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  xj::ui::DialogTemplate layout;
  if (!xj::ui::ReadPageTemplate(*page, layout)) {
    const DWORD error = GetLastError();
    xj::ui::RecordEvent("CreatePropertySheetPageW: template " + xj::ui::TemplateName(*page) +
                        " not found");
    SetLastError(error);
    return nullptr;
  }
  // The record is copied whole: callers may append data of their own after its fields.
  auto source = std::make_unique<xj::ui::PageSource>();
  const size_t size = std::max<size_t>(page->dwSize, sizeof(PROPSHEETPAGEW));
  source->record = std::make_unique<BYTE[]>(size);
  std::memcpy(source->record.get(), page, page->dwSize);
  source->title = xj::ui::TitleOf(*page, layout);
  source->templateId = xj::ui::TemplateIdOfPage(*page);
  source->size = {xj::ui::DialogUnitsToPixelsX(layout.cx), xj::ui::DialogUnitsToPixelsY(layout.cy)};
  source->Page().pszTitle = source->title.c_str();
  xj::ui::PageSource* made = source.release();
  {
    xj::ui::PageTable& table = xj::ui::ThePages();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.live.insert(made);
  }
  xj::ui::TellCallback(*made, PSPCB_ADDREF);
  return reinterpret_cast<HPROPSHEETPAGE>(made);
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE hPropSheetPage) {
  if (xj::ui::FindPageSource(hPropSheetPage) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  xj::ui::ReleasePageSource(hPropSheetPage);
  return TRUE;
}
