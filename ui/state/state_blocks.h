// The state blocks of the open sheets: DOCUMENT_UI of the document sheet (printing preferences),
// PRINTER_UI and DEVICE_OPTIONS_UI of the device sheet (printer properties). Each is taken
// zero-filled from the heap that the universal driver hands over and freed into the same heap.
#pragma once

#include <type_traits>

#include "platform.h"
#include "settings/models/barcode_tables.h"
#include "settings/records/printer_records.h"
#include "settings/xml/xml_option_readers.h"
#include "ui/state/network_options.h"

// The minimum, maximum and standard record of one group of limits.
template <typename Record>
struct LIMIT_RECORDS {
  Record Min;
  Record Max;
  Record Std;
};

struct DOCUMENT_UI {
  WCHAR szFormName[32];             // the form the layout page stored on Apply
  IPrintOemDriverUI* pOEMDriverUI;  // not owned
  NETWORK_OPTIONS NetworkOptions;
  DWORD dwSprachOffset;
  DWORD dwDocFeatures;  // bit 31 added when "EkOfficeFlag" is set
  DWORD dwBerechtigung;
  DWORD dwDisableNothing;
  DWORD dwTransmitParameter;
  HDC hMemDC;
  HANDLE hDIB;
  HBITMAP hBitmap;
  WCHAR szEigenesBitmap[MAX_PATH];
  INT iLinks, iOben, iBreite, iHoehe;
  BARCODES_1D Barcodes1D;
  BARCODES_2D Barcodes2D;
  DWORD dwAusstattung;
  DWORD dwAusstattungRZT;
  DWORD dwDlgEnable;
  SUPP_FEATURES SuppFeatures;
  WORD dwTessivoType;
  LIMIT_RECORDS<DEVMODE_PRINT_PARAM> PrintLimits;
  LIMIT_RECORDS<DISPENSER_PARAM> DispenserLimits;
  LIMIT_RECORDS<CUTTER_PARAM> CutterLimits;
  LIMIT_RECORDS<SCANNER_PARAM> ScannerLimits;
  LIMIT_RECORDS<APPLICATOR_PARAM> ApplicatorLimits;
  LIMIT_RECORDS<RZTI_PARAM> RZTiLimits;
  LIMIT_RECORDS<RZTC_PARAM> RZTcLimits;
  LIMIT_RECORDS<FENWOLD_PARAM> FenwoldLimits;  // never filled
  WORD wDpi, wTextX, wEditX, wEinheitX, wEditW, wComboW;
  INT iYOffset;
  WORD wLayoutAnzeigeMode;
  WORD wDruckenAnzeigeMode;
  WORD wSchalter;
  WORD wLabelAnzeigeMode;
  WORD wAnzeigeModeBarcode;
  WORD wAnzeigeModeFont, wTabFont;
  WORD wOptionenAnzeigeMode;
  WORD wOptionenSchalter;
  DWORD dwDeviceOptions;
  DWORD bXJPLgefunden;
  DWORD dwCurrentIndex1DTTF, dwCurrentIndex2DTTF;
  DWORD bVorschauFiltern;
  INT sZoom;
  DWORD bCursorImBild;
};
using PDOCUMENT_UI = DOCUMENT_UI*;
static_assert(std::is_trivially_copyable_v<DOCUMENT_UI>);

struct PRINTER_UI {
  PRINTER_PARAM PrinterParam;
  PRINTER_PARAM PrinterParam_Min, PrinterParam_Max, PrinterParam_Std;  // photocell and shift parts
  IPrintOemDriverUI* pOEMDriverUI;                                     // not owned
  NETWORK_OPTIONS NetworkOptions;
  DWORD dwSprachOffset;
  DWORD dwBerechtigung;
  DWORD dwDisableNothing;
  WORD wDpi, wLabelX, wComboX, wComboW;
  DWORD dwDeviceOptions;
};
using PPRINTER_UI = PRINTER_UI*;
static_assert(std::is_trivially_copyable_v<PRINTER_UI>);

struct DEVICE_OPTIONS_UI {
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  POEMUIPSPARAM pOEMUIPSParam;
  POEMCUIPPARAM pOEMCUIPParam;  // through it the pages reach PRINTER_UI
  IPrintOemDriverUI* pOEMDriverUI;
  SUPP_FEATURES SuppFeatures;
  DEVICE_OPTIONS AusstattungParam;
};
using PDEVICE_OPTIONS_UI = DEVICE_OPTIONS_UI*;
static_assert(std::is_trivially_copyable_v<DEVICE_OPTIONS_UI>);

// Fills a freshly allocated, zero-filled DOCUMENT_UI for the printer of param: features, network
// facts, rights, printer options, limits. Missing records leave their fields at 0.
void InitDocumentUI(POEMCUIPPARAM param, PDOCUMENT_UI block);

// A new PRINTER_UI from heap, or null (freed again) when the printer parameters or the photocell
// limits, or with shift optimisation its limits, cannot be read.
PPRINTER_UI InitPrinterUI(HANDLE hPrinter, HANDLE heap, LPCWSTR printerName);

// A new DEVICE_OPTIONS_UI from the heap of psParam, or null when the device options or the
// features cannot be read.
PDEVICE_OPTIONS_UI InitDeviceOptionsUI(PPROPSHEETUI_INFO info, POEMUIPSPARAM psParam,
                                       POEMCUIPPARAM cuipParam, IPrintOemDriverUI* driverUi);

// The layout numbers of the screen's horizontal resolution (asked of the screen) into the block.
void SetDocumentLayout(PDOCUMENT_UI block);
void SetPrinterLayout(PPRINTER_UI block);
