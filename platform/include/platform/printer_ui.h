// The printer user interface: the universal driver's user-interface plug-in interface and its
// service interface, the records it hands to the plug-in, and the common property sheet service
// with its option items. Layouts are those of the 64-bit platform; every size and every offset
// the code uses is asserted.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/base.h"
#include "platform/com.h"
#include "platform/devmode.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/printer_driver.h"
#include "platform/property_sheets.h"

// ---------------------------------------------------------------------------
// Option items of the common property sheet service

inline constexpr BYTE TVOT_2STATES = 0;
inline constexpr BYTE TVOT_3STATES = 1;
inline constexpr BYTE TVOT_UDARROW = 2;
inline constexpr BYTE TVOT_TRACKBAR = 3;
inline constexpr BYTE TVOT_SCROLLBAR = 4;
inline constexpr BYTE TVOT_LISTBOX = 5;
inline constexpr BYTE TVOT_COMBOBOX = 6;
inline constexpr BYTE TVOT_EDITBOX = 7;
inline constexpr BYTE TVOT_PUSHBUTTON = 8;
inline constexpr BYTE TVOT_CHKBOX = 9;

// OPTIF_* are single bits of OPTITEM::Flags, a DWORD at offset 4, so several combine with | and
// are tested with &. For example, OPTIF_HIDE | OPTIF_DISABLED is 0x22.
inline constexpr DWORD OPTIF_COLLAPSE = 0x00000001;
inline constexpr DWORD OPTIF_HIDE = 0x00000002;
inline constexpr DWORD OPTIF_CALLBACK = 0x00000004;
inline constexpr DWORD OPTIF_CHANGED = 0x00000008;
inline constexpr DWORD OPTIF_CHANGEONCE = 0x00000010;
inline constexpr DWORD OPTIF_DISABLED = 0x00000020;

// The public DEVMODE settings that the universal driver's own items stand for.
inline constexpr BYTE DMPUB_NONE = 0;
// DMPUB_* values go into OPTITEM::DMPubID, a single byte, so each item names at most one public
// setting. DMPUB_NONE (0) marks an item tied to none.
inline constexpr BYTE DMPUB_ORIENTATION = 1;
inline constexpr BYTE DMPUB_COPIES_COLLATE = 3;
inline constexpr BYTE DMPUB_DEFSOURCE = 4;
inline constexpr BYTE DMPUB_PRINTQUALITY = 5;
inline constexpr BYTE DMPUB_COLOR = 6;
inline constexpr BYTE DMPUB_FORMNAME = 9;
inline constexpr BYTE DMPUB_ICMMETHOD = 10;
inline constexpr BYTE DMPUB_ICMINTENT = 11;
inline constexpr BYTE DMPUB_NUP = 16;
inline constexpr BYTE DMPUB_PAGEORDER = 17;

// cbSize, Flags and Style take 2 + 1 + 1 = 4 bytes, and 4 bytes of padding put pData on the 8-byte
// boundary at offset 8. Five 8-byte words follow, giving 8 + 5 × 8 = 48.
struct OPTPARAM {
  WORD cbSize;
  BYTE Flags;
  BYTE Style;
  LPWSTR pData;
  ULONG_PTR IconID;
  LPARAM lParam;
  ULONG_PTR dwReserved[2];
};
using POPTPARAM = OPTPARAM*;
// Trivially copyable, so the record may be copied byte for byte without running any constructor,
// keeping exactly the layout the asserts pin.
static_assert(std::is_trivially_copyable_v<OPTPARAM>);
static_assert(sizeof(OPTPARAM) == 48 && offsetof(OPTPARAM, pData) == 8);

// Count at offset 4 gives how many OPTPARAM records pOptParam at offset 8 points to. The four
// small fields fill the first 8 bytes, so no padding precedes the pointer. Style and three
// reserved WORDs fill 16 to 24, and three pointer-sized words reach 48.
struct OPTTYPE {
  WORD cbSize;
  BYTE Type;
  BYTE Flags;
  WORD Count;
  WORD BegCtrlID;
  POPTPARAM pOptParam;
  WORD Style;
  WORD wReserved[3];
  ULONG_PTR dwReserved[3];
};
using POPTTYPE = OPTTYPE*;
static_assert(std::is_trivially_copyable_v<OPTTYPE>);
static_assert(sizeof(OPTTYPE) == 48 && offsetof(OPTTYPE, Count) == 4);
static_assert(offsetof(OPTTYPE, BegCtrlID) == 6 && offsetof(OPTTYPE, pOptParam) == 8);

// Only pointers to these three records are stored, so incomplete declarations suffice and their
// layouts do not affect OPTITEM's size.
struct EXTCHKBOX;
struct EXTPUSH;
struct OIEXT;
// cbSize, Level and DlgPageIdx take 4 bytes, so Flags sits at 4 with no padding. Then come
// UserData 8, pName 16, the selection union 24, the extension union 32, pOptType 40, HelpIndex 48,
// DMPubID 52, UserItemID 53, wReserved 54 and pOIExt 56, with three reserved words up to 88.
struct OPTITEM {
  WORD cbSize;
  BYTE Level;
  BYTE DlgPageIdx;
  DWORD Flags;
  ULONG_PTR UserData;
  LPWSTR pName;
  // The union is 8 bytes wide because of pSel, and Sel uses only its first 4 bytes. Whether the
  // item keeps an index in Sel or a string in pSel follows from its option type.
  union {
    LONG Sel;
    LPWSTR pSel;
  };
  // Both pointers share offset 32, so the slot holds only one extension at a time.
  union {
    EXTCHKBOX* pExtChkBox;
    EXTPUSH* pExtPush;
  };
  POPTTYPE pOptType;
  DWORD HelpIndex;
  BYTE DMPubID;
  // UserItemID and wReserved fill the group that DMPubID starts at 52 up to 56, so pOIExt is
  // 8-byte aligned without hidden padding.
  BYTE UserItemID;
  WORD wReserved;
  OIEXT* pOIExt;
  ULONG_PTR dwReserved[3];
};
using POPTITEM = OPTITEM*;
// These asserts fix every offset the code reads: a field added or retyped above DMPubID moves it
// off 52 and stops the build.
static_assert(std::is_trivially_copyable_v<OPTITEM>);
static_assert(sizeof(OPTITEM) == 88 && offsetof(OPTITEM, Flags) == 4);
static_assert(offsetof(OPTITEM, pName) == 16 && offsetof(OPTITEM, Sel) == 24);
static_assert(offsetof(OPTITEM, pOptType) == 40 && offsetof(OPTITEM, DMPubID) == 52);

// ---------------------------------------------------------------------------
// Callbacks of option items

inline constexpr WORD CPSUICB_REASON_SEL_CHANGED = 0;
inline constexpr WORD CPSUICB_REASON_PUSHBUTTON = 1;
inline constexpr WORD CPSUICB_REASON_APPLYNOW = 6;
inline constexpr WORD CPSUICB_REASON_ITEMS_REVERTED = 8;

// Values an option-item callback returns to the service. A non-zero action asks it to redisplay
// changed items or to rebuild them.
inline constexpr LONG CPSUICB_ACTION_NONE = 0;
inline constexpr LONG CPSUICB_ACTION_OPTIF_CHANGED = 1;
inline constexpr LONG CPSUICB_ACTION_REINIT_ITEMS = 2;

// cbSize and Reason fill 4 bytes, and padding puts hDlg at 8 and pOptItem at 16. cOptItem and
// Flags fill 24 to 28, with padding to 32. Then come pCurItem 32, the old selection 40, UserData
// 48 and Result 56, 64 bytes in all. pCurItem points into the array that pOptItem gives, and the
// union keeps the selection the item had before the change.
struct CPSUICBPARAM {
  WORD cbSize;
  WORD Reason;
  HWND hDlg;
  POPTITEM pOptItem;
  WORD cOptItem;
  WORD Flags;
  POPTITEM pCurItem;
  union {
    LONG OldSel;
    LPWSTR pOldSel;
  };
  ULONG_PTR UserData;
  ULONG_PTR Result;
};
using PCPSUICBPARAM = CPSUICBPARAM*;
using _CPSUICALLBACK = LONG(CALLBACK*)(PCPSUICBPARAM pCPSUICBParam);
static_assert(std::is_trivially_copyable_v<CPSUICBPARAM>);
static_assert(sizeof(CPSUICBPARAM) == 64 && offsetof(CPSUICBPARAM, hDlg) == 8);
static_assert(offsetof(CPSUICBPARAM, pOptItem) == 16 && offsetof(CPSUICBPARAM, cOptItem) == 24);
static_assert(offsetof(CPSUICBPARAM, pCurItem) == 32 && offsetof(CPSUICBPARAM, OldSel) == 40);

// ---------------------------------------------------------------------------
// The common property sheet service

struct DLGPAGE;
// Two WORDs and padding come first, then five pointers from 8 to 48, with the callback at 40.
// After them: pOptItem 48, pDlgPage 56, the two counts at 64 and 66 with padding to 72, IconID 72,
// pOptItemName 80, the version WORDs at 88 and 90, padding to 96, and four reserved words up to
// 128.
struct COMPROPSHEETUI {
  WORD cbSize;
  WORD Flags;
  HINSTANCE hInstCaller;
  LPWSTR pCallerName;
  ULONG_PTR UserData;
  LPWSTR pHelpFile;
  _CPSUICALLBACK pfnCallBack;
  POPTITEM pOptItem;
  DLGPAGE* pDlgPage;
  // cOptItem counts the OPTITEM records at pOptItem and cDlgPage the pages at pDlgPage. Both are
  // WORDs, so each is capped at 65,535.
  WORD cOptItem;
  WORD cDlgPage;
  ULONG_PTR IconID;
  LPWSTR pOptItemName;
  WORD CallerVersion;
  WORD OptItemVersion;
  ULONG_PTR dwReserved[4];
};
using PCOMPROPSHEETUI = COMPROPSHEETUI*;
static_assert(std::is_trivially_copyable_v<COMPROPSHEETUI>);
static_assert(sizeof(COMPROPSHEETUI) == 128 && offsetof(COMPROPSHEETUI, pfnCallBack) == 40);
static_assert(offsetof(COMPROPSHEETUI, pOptItem) == 48 && offsetof(COMPROPSHEETUI, cOptItem) == 64);
static_assert(offsetof(COMPROPSHEETUI, pOptItemName) == 80);

using PFNCOMPROPSHEET = LONG_PTR(CALLBACK*)(HANDLE hComPropSheet, UINT Function, LPARAM lParam1,
                                            LPARAM lParam2);

// Function codes for PFNCOMPROPSHEET. A sheet function calls pfnComPropSheet with its
// hComPropSheet and one of these codes, and what lParam1 and lParam2 carry depends on the code.
// Each A/W pair differs in the string width of the record added.
inline constexpr UINT CPSFUNC_ADD_HPROPSHEETPAGE = 0;
inline constexpr UINT CPSFUNC_ADD_PROPSHEETPAGEW = 1;
inline constexpr UINT CPSFUNC_ADD_PCOMPROPSHEETUIA = 2;
inline constexpr UINT CPSFUNC_ADD_PCOMPROPSHEETUIW = 3;
inline constexpr UINT CPSFUNC_ADD_PFNPROPSHEETUIA = 4;
inline constexpr UINT CPSFUNC_ADD_PFNPROPSHEETUIW = 5;
inline constexpr UINT CPSFUNC_DELETE_HCOMPROPSHEET = 6;
inline constexpr UINT CPSFUNC_SET_HSTARTPAGE = 7;
inline constexpr UINT CPSFUNC_GET_PAGECOUNT = 8;
inline constexpr UINT CPSFUNC_SET_RESULT = 9;

// The CPSUI_* results are non-negative and the ERR_CPSUI_* codes negative, so a caller tells
// success from failure by the sign of the LONG.
inline constexpr LONG CPSUI_CANCEL = 0;
inline constexpr LONG CPSUI_OK = 1;
inline constexpr LONG CPSUI_RESTARTWINDOWS = 2;
inline constexpr LONG CPSUI_REBOOTSYSTEM = 3;
inline constexpr LONG ERR_CPSUI_GETLASTERROR = -1;
inline constexpr LONG ERR_CPSUI_INVALID_LPARAM = -4;
inline constexpr LONG ERR_CPSUI_NO_PROPSHEETPAGE = -8;
inline constexpr LONG ERR_CPSUI_NULL_POPTITEM = -18;
inline constexpr LONG ERR_CPSUI_INVALID_OPTITEM_CBSIZE = -19;
inline constexpr LONG ERR_CPSUI_NULL_POPTPARAM = -22;
inline constexpr LONG ERR_CPSUI_FUNCTION_NOT_IMPLEMENTED = -9999;
inline constexpr LONG ERR_CPSUI_INTERNAL_ERROR = -10000;

// Reason values of PROPSHEETUI_INFO. Each call of a sheet function carries one, and the function
// keeps its own state in UserData between calls.
inline constexpr WORD PROPSHEETUI_REASON_INIT = 0;
inline constexpr WORD PROPSHEETUI_REASON_GET_INFO_HEADER = 1;
inline constexpr WORD PROPSHEETUI_REASON_DESTROY = 2;
inline constexpr WORD PROPSHEETUI_REASON_SET_RESULT = 3;
inline constexpr WORD PROPSHEETUI_INFO_VERSION = 0x0100;
inline constexpr WORD PSUIINFO_UNICODE = 0x0001;

// The four WORDs fill the first 8 bytes, so hComPropSheet sits at 8 without padding.
// pfnComPropSheet 16, lParamInit 24, UserData 32 and Result 40 follow, 48 bytes in all. The handle
// and the function belong together: pages are added by calling that function with that handle.
struct PROPSHEETUI_INFO {
  WORD cbSize;
  WORD Version;
  WORD Flags;
  WORD Reason;
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  LPARAM lParamInit;
  ULONG_PTR UserData;
  ULONG_PTR Result;
};
using PPROPSHEETUI_INFO = PROPSHEETUI_INFO*;
using PFNPROPSHEETUI = LONG(CALLBACK*)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
static_assert(std::is_trivially_copyable_v<PROPSHEETUI_INFO>);
static_assert(sizeof(PROPSHEETUI_INFO) == 48 && offsetof(PROPSHEETUI_INFO, Reason) == 6);
static_assert(offsetof(PROPSHEETUI_INFO, hComPropSheet) == 8);
static_assert(offsetof(PROPSHEETUI_INFO, pfnComPropSheet) == 16);
static_assert(offsetof(PROPSHEETUI_INFO, lParamInit) == 24);
static_assert(offsetof(PROPSHEETUI_INFO, UserData) == 32 &&
              offsetof(PROPSHEETUI_INFO, Result) == 40);

// Bits of PROPSHEETUI_INFO_HEADER::Flags. PSUIHDRF_USEHICON says the header's icon union holds
// hIcon rather than IconID.
inline constexpr WORD PSUIHDRF_NOAPPLYNOW = 0x0002;
inline constexpr WORD PSUIHDRF_PROPTITLE = 0x0004;
inline constexpr WORD PSUIHDRF_USEHICON = 0x0008;
inline constexpr WORD PSUIHDRF_DEFTITLE = 0x0010;
inline constexpr WORD PSUIHDRF_EXACT_PTITLE = 0x0020;

// cbSize and Flags take 4 bytes, and padding puts pTitle at 8. hWndParent 16, hInst 24 and the
// icon union 32 follow, 40 bytes in all.
struct PROPSHEETUI_INFO_HEADER {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  HWND hWndParent;
  HINSTANCE hInst;
  union {
    HICON hIcon;
    ULONG_PTR IconID;
  };
};
using PPROPSHEETUI_INFO_HEADER = PROPSHEETUI_INFO_HEADER*;
static_assert(std::is_trivially_copyable_v<PROPSHEETUI_INFO_HEADER>);
static_assert(sizeof(PROPSHEETUI_INFO_HEADER) == 40);
static_assert(offsetof(PROPSHEETUI_INFO_HEADER, pTitle) == 8);
static_assert(offsetof(PROPSHEETUI_INFO_HEADER, hWndParent) == 16);

// Two WORDs and 4 bytes of padding come first, then hSetResult at 8 and Result at 16, 24 bytes in
// all.
struct SETRESULT_INFO {
  WORD cbSize;
  WORD wReserved;
  HANDLE hSetResult;
  LRESULT Result;
};
using PSETRESULT_INFO = SETRESULT_INFO*;
static_assert(sizeof(SETRESULT_INFO) == 24 && offsetof(SETRESULT_INFO, Result) == 16);

// Runs a property sheet whose pages the sheet function pfnPropSheetUI (and the functions it
// nests) adds through pfnComPropSheet: REASON_INIT, REASON_GET_INFO_HEADER, the sheet, then
// REASON_SET_RESULT and REASON_DESTROY to every function, the one added last first. Returns a
// positive value with *pResult CPSUI_OK or CPSUI_CANCEL, or a negative ERR_CPSUI_* code
// (ERR_CPSUI_NO_PROPSHEETPAGE when no page was added).
LONG CommonPropertySheetUIW(HWND hWndOwner, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam,
                            LPDWORD pResult);

// ---------------------------------------------------------------------------
// What the universal driver hands to its user-interface plug-in

struct OEMUIOBJ;
using POEMUIOBJ = OEMUIOBJ*;
// Only pointers to these records pass through the plug-in interface, so they stay incomplete here.
struct DEVQUERYPRINT_INFO;
using PDEVQUERYPRINT_INFO = DEVQUERYPRINT_INFO*;

// dwMode values of IPrintOemUI2::CommonUIProp: the items belong to the document sheet (1) or to
// the printer sheet (2).
inline constexpr DWORD OEMCUIP_DOCPROP = 1;
inline constexpr DWORD OEMCUIP_PRNPROP = 2;
// dwFlags of the device sheet: the user may not change the printer's settings.
inline constexpr DWORD DPS_NOPERMISSION = 0x00000001;

// Declared ahead so that OEMCUIPCALLBACK, which OEMCUIPPARAM itself stores, can name the pointer
// type.
struct OEMCUIPPARAM;
using POEMCUIPPARAM = OEMCUIPPARAM*;
using OEMCUIPCALLBACK = LONG(APIENTRY*)(PCPSUICBPARAM, POEMCUIPPARAM);

// Every DWORD here is followed by a pointer, so each takes 8 bytes. cbSize is at 0, poemuiobj 8,
// six pointers fill 16 to 64, then dwFlags 64, pDrvOptItems 72, cDrvOptItems 80, pOEMOptItems 88,
// cOEMOptItems 96, pOEMUserData 104 and the callback 112, 120 bytes in all. The driver's items and
// the plug-in's items are separate arrays with separate counts.
struct OEMCUIPPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;
  DWORD dwFlags;
  POPTITEM pDrvOptItems;
  DWORD cDrvOptItems;
  POPTITEM pOEMOptItems;
  DWORD cOEMOptItems;
  PVOID pOEMUserData;
  OEMCUIPCALLBACK OEMCUIPCallback;
};
static_assert(std::is_trivially_copyable_v<OEMCUIPPARAM>);
static_assert(sizeof(OEMCUIPPARAM) == 120 && offsetof(OEMCUIPPARAM, poemuiobj) == 8);
static_assert(offsetof(OEMCUIPPARAM, hModule) == 32 && offsetof(OEMCUIPPARAM, pPublicDM) == 48);
static_assert(offsetof(OEMCUIPPARAM, pOEMDM) == 56 && offsetof(OEMCUIPPARAM, dwFlags) == 64);
static_assert(offsetof(OEMCUIPPARAM, pDrvOptItems) == 72);
static_assert(offsetof(OEMCUIPPARAM, cDrvOptItems) == 80);
static_assert(offsetof(OEMCUIPPARAM, pOEMOptItems) == 88);
static_assert(offsetof(OEMCUIPPARAM, cOEMOptItems) == 96);
static_assert(offsetof(OEMCUIPPARAM, pOEMUserData) == 104);
static_assert(offsetof(OEMCUIPPARAM, OEMCUIPCallback) == 112);

// Matches OEMCUIPPARAM from cbSize through pOEMDM (offsets 0 to 56). Beyond that the records
// differ: pOEMUserData is at 64 here, dwFlags at 72 and pOemEntry at 80, so no offset past 56 may
// be shared between them.
struct OEMUIPSPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;
  PVOID pOEMUserData;
  DWORD dwFlags;
  PVOID pOemEntry;
};
using POEMUIPSPARAM = OEMUIPSPARAM*;
static_assert(std::is_trivially_copyable_v<OEMUIPSPARAM>);
static_assert(sizeof(OEMUIPSPARAM) == 88 && offsetof(OEMUIPSPARAM, hPrinter) == 16);
static_assert(offsetof(OEMUIPSPARAM, pPublicDM) == 48 &&
              offsetof(OEMUIPSPARAM, pOEMUserData) == 64);
static_assert(offsetof(OEMUIPSPARAM, dwFlags) == 72 && offsetof(OEMUIPSPARAM, pOemEntry) == 80);

// {ABCE80D7-9F46-11D1-882A-00C04FB961EC}
inline constexpr CLSID CLSID_OEMUI = {
    0xABCE80D7, 0x9F46, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
// {C6A7A9D0-774C-11D1-947F-00A0C90640B8}
inline constexpr IID IID_IPrintOemUI = {
    0xC6A7A9D0, 0x774C, 0x11D1, {0x94, 0x7F, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};
// {292515F9-B54B-489B-9275-BAB56821395E}
inline constexpr IID IID_IPrintOemUI2 = {
    0x292515F9, 0xB54B, 0x489B, {0x92, 0x75, 0xBA, 0xB5, 0x68, 0x21, 0x39, 0x5E}};
// {92B05D50-78BC-11D1-9480-00A0C90640B8}
inline constexpr IID IID_IPrintOemDriverUI = {
    0x92B05D50, 0x78BC, 0x11D1, {0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};

// QueryColorProfile: the query for the device profile, and the profile data being a file name.
inline constexpr ULONG QCP_DEVICEPROFILE = 0x0000;
// QCP_SOURCEPROFILE and QCP_PROFILEMEMORY both equal 1 but belong to different arguments: the
// former to ulQueryMode, the QCP_PROFILE* flags to *pflProfileData.
inline constexpr ULONG QCP_SOURCEPROFILE = 0x0001;
inline constexpr FLONG QCP_PROFILEMEMORY = 0x0001;
inline constexpr FLONG QCP_PROFILEDISK = 0x0002;

// DriverEvent events.
inline constexpr DWORD DRIVER_EVENT_INITIALIZE = 0x00000001;
inline constexpr DWORD DRIVER_EVENT_DELETE = 0x00000002;

// PrinterEvent events, raised by the spooler when a printer or connection comes or goes.
inline constexpr INT PRINTER_EVENT_ADD_CONNECTION = 1;
// iDriverEvent values of PrinterEvent, distinct codes from 1 to 6 rather than bits.
inline constexpr INT PRINTER_EVENT_DELETE_CONNECTION = 2;
inline constexpr INT PRINTER_EVENT_INITIALIZE = 3;
inline constexpr INT PRINTER_EVENT_DELETE = 4;
inline constexpr INT PRINTER_EVENT_CACHE_REFRESH = 5;
inline constexpr INT PRINTER_EVENT_CACHE_DELETE = 6;

// What UpgradePrinter receives at levels 1 and 2.
struct DRIVER_UPGRADE_INFO_1W {
  LPWSTR pPrinterName;
  LPWSTR pOldDriverDirectory;
};
// Starts with the same two fields as level 1, at offsets 0 and 8, so code reading only those two
// fields works with a record of either level.
struct DRIVER_UPGRADE_INFO_2W {
  LPWSTR pPrinterName;
  LPWSTR pOldDriverDirectory;
  // In the 64-bit layout, 4 bytes of padding follow cVersion at 16, so pName starts at 24.
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;
  LPWSTR pDependentFiles;
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
  LPWSTR pszzPreviousNames;
};
using PDRIVER_UPGRADE_INFO_2W = DRIVER_UPGRADE_INFO_2W*;

// The universal driver's services for its user-interface plug-in.
struct IPrintOemDriverUI : IUnknown {
  // Feature and option names here are narrow strings (PCSTR), unlike the wide strings elsewhere in
  // this header.
  STDMETHOD(DrvGetDriverSetting)
  (PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded,
   PDWORD pdwOptionsReturned) = 0;
  STDMETHOD(DrvUpgradeRegistrySetting)(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) = 0;
  // Tells the driver that the plug-in changed one of its option items.
  STDMETHOD(DrvUpdateUISetting)
  (PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection, DWORD dwMode) = 0;

 protected:
  // Protected and non-virtual, so code outside derived classes cannot delete an object through
  // this interface; its use ends through Release.
  ~IPrintOemDriverUI() = default;
};

// The user-interface plug-in interface, slots in the universal driver's order.
struct IPrintOemUI2 : IUnknown {
  // Declaration order fixes the virtual table: after IUnknown's three slots, GetInfo is slot 3,
  // DevMode slot 4 and so on. Moving or inserting a method shifts every later slot out of step
  // with the driver.
  STDMETHOD(GetInfo)(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) = 0;
  STDMETHOD(DevMode)(DWORD dwMode, POEMDMPARAM pOemDMParam) = 0;
  // The driver passes its own object here, and IPrintOemDriverUI is reached from it through
  // QueryInterface with IID_IPrintOemDriverUI.
  STDMETHOD(PublishDriverInterface)(IUnknown* pIUnknown) = 0;
  STDMETHOD(CommonUIProp)(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) = 0;
  STDMETHOD(DocumentPropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) = 0;
  STDMETHOD(DevicePropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) = 0;
  STDMETHOD(DevQueryPrintEx)
  (POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo, PDEVMODEW pPublicDM, PVOID pOEMDM) = 0;
  STDMETHOD(DeviceCapabilities)
  (POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName, WORD wCapability, PVOID pOutput,
   PDEVMODEW pPublicDM, PVOID pOEMDM, DWORD dwOld, DWORD* dwResult) = 0;
  // dwLevel, 1 or 2, tells whether pDriverUpgradeInfo points to a DRIVER_UPGRADE_INFO_1W or a
  // DRIVER_UPGRADE_INFO_2W.
  STDMETHOD(UpgradePrinter)(DWORD dwLevel, PBYTE pDriverUpgradeInfo) = 0;
  STDMETHOD(PrinterEvent)(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) = 0;
  STDMETHOD(DriverEvent)(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) = 0;
  STDMETHOD(QueryColorProfile)
  (HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM, PVOID pOEMDM, ULONG ulQueryMode,
   VOID* pvProfileData, ULONG* pcbProfileData, FLONG* pflProfileData) = 0;
  STDMETHOD(FontInstallerDlgProc)(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) = 0;
  STDMETHOD(UpdateExternalFonts)(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) = 0;
  STDMETHOD(QueryJobAttributes)
  (HANDLE hPrinter, PDEVMODEW pDevmode, DWORD dwLevel, LPBYTE lpAttributeInfo) = 0;
  STDMETHOD(HideStandardUI)(DWORD dwMode) = 0;
  STDMETHOD(DocumentEvent)
  (HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
   PINT piResult) = 0;

 protected:
  // As with the driver interface, the protected destructor keeps callers from deleting the plug-in
  // through this pointer.
  ~IPrintOemUI2() = default;
};
using IPrintOemUI = IPrintOemUI2;
