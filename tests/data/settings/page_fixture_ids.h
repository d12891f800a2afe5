// The page fixture of the dialog helpers' tests: a property page with numeric fields, the limit
// text and a combo and a list box.
#pragma once

#define IDD_FIXTURE_PAGE 300
#define IDC_INTEGER_FIELD 6110
#define IDC_FLOAT_FIELD 6112
#define IDC_LIMIT_LABEL 6261
#define IDC_LIMIT_TEXT 6265
#define IDC_TRAY_COMBO 6221
#define IDC_TRAY_LIST 5136
