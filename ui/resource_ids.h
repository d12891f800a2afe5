// String ids of the user-interface plug-in's string table. The ids are those of the German
// texts; the English, Spanish and French texts lie these offsets above them.
#ifndef XJ_UI_RESOURCE_IDS_H
#define XJ_UI_RESOURCE_IDS_H

#define IDS_OFFSET_ENGLISH 10000
#define IDS_OFFSET_SPANISH 20000
#define IDS_OFFSET_FRENCH 30000

// Dialog templates of the property pages.
#define IDD_INFO_PAGE 5101
#define IDD_SERVICE_PAGE 5103
#define IDD_FONT_PAGE 5107
#define IDD_DEVICE_OPTIONS_PAGE 5109
#define IDD_PRINT_MODULE_PAGE 5110
#define IDD_TRANSMISSION_PAGE 5111
#define IDD_DEVICE_SETTINGS_PAGE 5112
#define IDD_BARCODE_PAGE 5113
#define IDD_LABEL_PAGE 5114
#define IDD_LAYOUT_PAGE 5115
#define IDD_PRINT_PAGE 5117
#define IDD_OPTIONS_PAGE 5119

// Titles of the property pages.
#define IDS_TITLE_DEVICE_OPTIONS 10001
#define IDS_TITLE_TRANSMISSION 10002
#define IDS_TITLE_PRINTER_SETTINGS 10003
#define IDS_TITLE_SERVICE 10004
#define IDS_TITLE_INFO 10005
#define IDS_TITLE_LAYOUT_SIZE 10006
#define IDS_TITLE_PRINT 10007
#define IDS_TITLE_MATERIAL_COLUMNS 10008
#define IDS_TITLE_BARCODES 10009
#define IDS_TITLE_FONTS 10010
#define IDS_TITLE_MATERIAL 10012
#define IDS_TITLE_LAYOUT 10013
#define IDS_TITLE_SIZE 10014

// Shown on a page in place of its "Enable" check box when no parameters are transmitted.
#define IDS_NO_DATA_TRANSMISSION 11330

// Name of the user-defined form (form id 256).
#define IDS_FORM_USER_DEFINED 11060
// Name of the printer's only tray.
#define IDS_TRAY_LABEL_ROLL 11064
// Question before a settings file is overwritten by the export.
#define IDS_SETTINGS_FILE_EXISTS 11784

// The error box of a sheet whose state block could not be made; always shown in German.
#define IDS_STATE_BLOCK_ERROR 11004

// Layout and size page (begin)
// Layout and size page (end)

// Paper forms (begin)
// Paper forms (end)

// Material and multi-track page (begin)
// Switch buttons and the total-width text of template 5114.
#define IDC_ETI_MATERIAL 6070
#define IDC_ETI_MEHRBAHN 6075
#define IDC_TOTAL_WIDTH 6334
#define IDS_GAP_LENGTH 11051
#define IDS_DOCUMENT_OFFSET 11062
#define IDS_DOCUMENT_FONT 11063
#define IDS_COLUMN_PRINTING 11312
#define IDS_COLUMN_COUNT 11314
#define IDS_COLUMN_LABEL_WIDTH 11315
#define IDS_COLUMN_GAP_WIDTH 11316
#define IDS_COLUMNS_TOTAL_WIDTH 11317  // a format: the print width in millimetres, "%.1f"
#define IDS_TAB_MATERIAL 11437
#define IDS_TAB_COLUMNS 11438
#define IDS_UNIT_PIECES 11616
// The twelve printer fonts of document printing, 12820 to 12831: German block only, loaded
// without the language offset.
#define IDS_DOCUMENT_FONT_FIRST 12820
#define IDS_DOCUMENT_FONT_COUNT 12
// Material and multi-track page (end)

// Titles and list texts of the settings, shared with the parameter export.
#include "settings/library/option_text_ids.h"

#endif
