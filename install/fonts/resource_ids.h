// Resource ids of the font-installation library: its two dialog templates, their controls, the
// banner picture and the strings. A string id here is the German text's; the language offset
// selects the other tables (English +10000, Spanish +20000, French +30000).
#pragma once

// Language offsets, added to every string id.
#define IDS_OFFSET_GERMAN 0
#define IDS_OFFSET_ENGLISH 10000
#define IDS_OFFSET_SPANISH 20000
#define IDS_OFFSET_FRENCH 30000

// Dialog templates.
#define IDD_TYPHANE 1000
#define IDD_INSTALL_STATUS 1001

// The banner of the font dialog.
#define IDB_FONT_BANNER 3004

// Font dialog (template 1000).
#define IDC_FONT_FOLDER 1001
#define IDC_FONT_LIST 1002
#define IDC_SELECT_ALL 1003
#define IDC_BROWSE 1008
#define IDC_FOLDER_GROUP 1011
#define IDC_NOTE_GROUP 1012
#define IDC_NOTE_TEXT 1013
#define IDC_FONTS_GROUP 1014
#define IDC_FONT_BANNER 3004

// Status dialog (template 1001).
#define IDC_INSTALL_PROGRESS 1004
#define IDC_INSTALL_FACE 1005
#define IDC_INSTALL_COUNT 1006
#define IDC_INSTALLING_LABEL 1010

// Strings.
#define IDS_NO_FONTS 10101
#define IDS_ALL_FONTS_INSTALLED 10102
#define IDS_COUNT_FORMAT 10103
#define IDS_ACCESS_DENIED 10104
#define IDS_CLOSE 10105
#define IDS_COPY_ACCESS_DENIED 10106
#define IDS_FONTS_CAPTION 10110
#define IDS_FONT_FOLDER_LABEL 10111
#define IDS_INSTALL 10112
#define IDS_SELECT_ALL 10114
#define IDS_BROWSE 10115
#define IDS_NOTE_TEXT 10116
#define IDS_NOTE_LABEL 10117
#define IDS_AVAILABLE_FONTS 10118
#define IDS_STATUS_CAPTION 10130
#define IDS_CANCEL 10131
#define IDS_INSTALLING_FONT 10132
