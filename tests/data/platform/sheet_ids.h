// Templates and control ids of the property sheet fixtures, shared by the tests and their
// resource script.
#pragma once

#define IDD_PAGE_FIRST 5201
#define IDD_PAGE_SECOND 5202
#define IDD_PAGE_THIRD 5203
#define IDD_PAGE_POPUP 5204
#define IDD_PAGE_MISSING 5299

#define IDS_TITLE_SECOND 300

#define IDC_PAGE_EDIT 6110
#define IDC_PAGE_CHECK 6090
#define IDC_PAGE_BUTTON 6070
#define IDC_PAGE_COMBO 6220
