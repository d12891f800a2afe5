// Templates, controls and strings of the class-library fixtures, shared by the tests and their
// resource scripts.
#pragma once

#define IDD_INSTALL 200
#define IDD_PROGRESS 210

#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_SHARE 1003
#define IDC_MODELS 1004
#define IDC_PORTS 1005
#define IDC_LANGUAGE 1006
#define IDC_APPLY 1007
#define IDC_BAR 1101

#define IDS_CAPTION 300
#define IDS_MISSING 399
