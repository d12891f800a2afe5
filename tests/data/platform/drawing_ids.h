// Resource ids of the drawing tests' module.
#pragma once

#define IDB_FIVE_COLORS 300
#define IDD_CANVAS 301
#define IDD_SNAPSHOT_PAGE 302
#define IDC_SNAP_CHECKED 3021
#define IDC_SNAP_UNCHECKED 3022
#define IDC_SNAP_DISABLED 3023
#define IDC_SNAP_COMBO 3024
#define IDC_SNAP_EDIT 3025
#define IDC_SNAP_PICTURE 3026
