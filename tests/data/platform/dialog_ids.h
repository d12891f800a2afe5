// Templates and control ids of the dialog fixtures, shared by the tests and their resource script.
#pragma once

#define IDD_CONTROLS 100
#define IDD_MODAL 110
#define IDD_CHILD 120
#define IDD_MISSING 199

#define IDC_AUTOCHECK 201
#define IDC_CHECKBOX 202
#define IDC_HIDDEN_BUTTON 203
#define IDC_DISABLED_BUTTON 204
#define IDC_GROUP 205
#define IDC_OPEN_MODAL 206
#define IDC_EDIT 301
#define IDC_READONLY_EDIT 302
#define IDC_COMBO 401
#define IDC_SORTED_COMBO 402
#define IDC_DROPDOWN_COMBO 403
#define IDC_LIST 501
#define IDC_SORTED_LIST 502
#define IDC_EXTENDED_LIST 503
#define IDC_PROGRESS 601
#define IDC_TITLE 701
#define IDC_PICTURE 702
#define IDI_PICTURE 50

#define IDC_MODAL_EDIT 111
#define IDC_CHILD_CHECK 121
