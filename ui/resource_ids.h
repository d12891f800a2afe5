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
// Control ids of template 5115. Rows 1 to 8 of a group share their label and combo box with the
// row of the other group; where a control serves both groups its name says the row.
#define IDC_LAYOUT_TAB_LAYOUT 6070
#define IDC_LAYOUT_TAB_SIZE 6075
#define IDC_LAYOUT_COPIES_EDIT 6116
#define IDC_LAYOUT_WIDTH_EDIT 6117
#define IDC_LAYOUT_LENGTH_EDIT 6118
#define IDC_LAYOUT_ANGLE_EDIT 6143
#define IDC_LAYOUT_ROW1_LABEL 6150
#define IDC_LAYOUT_ROW2_LABEL 6151  // in the size group: the label size in printer dots
#define IDC_LAYOUT_ROW3_LABEL 6152
#define IDC_LAYOUT_ROW4_LABEL 6153
#define IDC_LAYOUT_ROW5_LABEL 6154
#define IDC_LAYOUT_ROW6_LABEL 6155
#define IDC_LAYOUT_COPIES_LABEL 6156
#define IDC_LAYOUT_WIDTH_LABEL 6157
#define IDC_LAYOUT_LENGTH_LABEL 6158
#define IDC_LAYOUT_FIT_LABEL 6159
#define IDC_LAYOUT_ANGLE_UNIT 6194
#define IDC_LAYOUT_SIZE_UNIT 6198
#define IDC_LAYOUT_ROTATE_COMBO 6220
#define IDC_LAYOUT_FLIP_COMBO 6221
#define IDC_LAYOUT_ALIGN_COMBO 6222
#define IDC_LAYOUT_ROW4_COMBO 6223  // inverse print; in the size group the orientation
#define IDC_LAYOUT_SIZE_MANAGEMENT_COMBO 6224
#define IDC_LAYOUT_ROW6_COMBO 6225  // rotation steps; in the size group the landscape correction
#define IDC_LAYOUT_COPIES_COMBO 6226
#define IDC_LAYOUT_FIT_COMBO 6229
#define IDC_LAYOUT_FORM_COMBO 6230
#define IDC_LAYOUT_FREE_ANGLE_COMBO 6249
#define IDC_LAYOUT_FORMS_BUTTON 6312

#define IDS_LABEL_FORMATS 11052
#define IDS_PRINT_SERVER 11059
#define IDS_COPIES_AUTOMATIC 11140
#define IDS_COPIES_MANUAL 11141
#define IDS_TAB_LAYOUT 11439
#define IDS_TAB_SIZE 11440
#define IDS_NOT_ADJUSTABLE 11523
#define IDS_NUMBER_OF_COPIES 11840
#define IDS_ORIENTATION 11841
#define IDS_PORTRAIT 11842
#define IDS_LANDSCAPE 11843
#define IDS_SIZE_MANAGEMENT 11844
#define IDS_SIZE_INTERNAL 11849
#define IDS_SIZE_EXTERNAL 11850
#define IDS_SIZE_INTERNAL_ONLY_SIZE 11852
#define IDS_SIZE_EXTERNAL_ONLY_SIZE 11853
#define IDS_SIZE_EXTERNAL_OLD 11854
#define IDS_FIT_TO_PAGE 11856
#define IDS_STANDARD 12322
#define IDS_INVERSE_PRINT 12349
#define IDS_WHITE_ON_BLACK 12350
#define IDS_ROTATE_ANY_ANGLE 12351
#define IDS_YES_WITHOUT_FORMAT 12376
#define IDS_LANDSCAPE_CORRECTION 12379
#define IDS_ROTATE_90_STEPS 12391
#define IDS_NO_ROTATION 12789
#define IDS_ROTATE_90 12790
#define IDS_ROTATE_180 12791
#define IDS_ROTATE_270 12792
#define IDS_EDIT_FORMS 12955
// Layout and size page (end)

// Paper forms (begin)
// The size group's text of the selected form's id ("ID: %d").
#define IDC_FORM_ID_TEXT 6335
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

// Print-settings page (begin)
// Control ids of template 5117 that the four views share or that only this page has; the rows'
// labels (6150-6158), edits (6110-6115), units (6190-6195) and lists (6220-6223) follow the page
// framework's numbering.
#define IDC_PRINT_TAB_PARAMETERS 6070
#define IDC_PRINT_TAB_2 6075
#define IDC_PRINT_TAB_3 6080
#define IDC_PRINT_TAB_4 6085
#define IDC_PRINT_PWM_EDIT 6120       // IDC_EDIT_OPTIONEN_11: the label photocell's PWM value
#define IDC_PRINT_CORR_GAP_EDIT 6135  // IDC_EDIT_OPTIONEN_26: the correction gap in pixels
#define IDC_PRINT_OWN_BITMAP_TEXT 6197
#define IDC_PRINT_PWM_UNIT 6201
#define IDC_PRINT_LIST_7 6226  // IDC_COMBO_DATEN_7
#define IDC_PRINT_LIST_8 6227
#define IDC_PRINT_LIST_9 6228
#define IDC_PRINT_CHANNEL_LIST 6234       // IDC_COMBO_DATEN_15
#define IDC_PRINT_OPTIMISATION_LIST 6235  // IDC_COMBO_DATEN_16
#define IDC_PRINT_REFRESH_BUTTON 6311
#define IDC_PRINT_OWN_BITMAP_BUTTON 6312
#define IDC_PRINT_MEASURE_BUTTON 6315
#define IDC_PRINT_COPIES_EDIT_1 6350   // copies of pages 1 to 10: 6350 to 6359
#define IDC_PRINT_COPIES_LABEL_1 6370  // their captions "1" to "10": 6370 to 6379
#define IDC_PRINT_SWATCH 6484
#define IDS_TAB_COLOR_PRINT 11441
#define IDS_TAB_QUALITY 11442
#define IDS_TAB_PARAMETERS 11443
#define IDS_TAB_PRINT_JOB 11444
// Print-settings page: parameter and print-job views (begin)
// Row captions and list texts of the parameter view (print parameters) and the print-job view.
#define IDS_PHOTOCELL_VALUE 11365
#define IDS_PRINT_ORDER 11445
#define IDS_COPIES_PER_PAGE 11446
#define IDS_MULTIPAGE_JOB 11447
#define IDS_COLLATE 11448
#define IDS_MEMORY_CARD 12890
#define IDS_MEMORY_CARD_PRINT_ONLY 12891
#define IDS_MEMORY_CARD_WITHOUT_PRINT 12892
// Print-settings page: parameter and print-job views (end)
// Print-settings page: quality and colour views (begin)
#define IDS_RIBBON_COLOR 11460
#define IDS_RIBBON_RED 11461
#define IDS_RIBBON_BLUE 11462
#define IDS_RIBBON_GREEN 11463
#define IDS_RIBBON_ORANGE 11464
#define IDS_RIBBON_YELLOW 11466
#define IDS_RIBBON_OWN 11468
#define IDS_RIBBON_OFF_HEAD_2 11469
#define IDS_COLOR_FRINGE 11482
#define IDS_FRINGE_COLOR_AND_GREY 11483
#define IDS_FRINGE_GREY_ONLY 11484
#define IDS_COLOR_CHANNEL 12340
#define IDS_CHANNEL_COLOR_ONLY 12341
#define IDS_CHANNEL_HORIZONTAL 12343
#define IDS_CHANNEL_VERTICAL 12344
#define IDS_MODE_GRAPHIC 12352
#define IDS_MODE_PHOTO 12353
#define IDS_COLOR_TOLERANCE 12354
#define IDS_PRINT_MODE 12355
#define IDS_FILTER 12356
#define IDS_BRIGHTNESS_OVERALL 12357
#define IDS_BRIGHTNESS_CURVE 12358
#define IDS_FILTER_THRESHOLD 12359
#define IDS_THRESHOLD_LEVEL 12360
#define IDS_FILTER_FLOYD_STEINBERG 12361
#define IDS_FILTER_SIERRA 12362
#define IDS_FILTER_BURKES 12363
#define IDS_FILTER_JARVIS 12364
#define IDS_FILTER_STUCKI 12366
#define IDS_FILTER_CLUSTERED_16 12368
#define IDS_FILTER_CLUSTERED_8 12369
#define IDS_FILTER_CLUSTERED_4 12371
#define IDS_FILTER_BEYER_4 12372
#define IDS_FILTER_BEYER_8 12373
#define IDS_FILTER_SIERRA_MODIFIED 12377
#define IDS_FILTER_BLACK_WHITE 12378
#define IDS_SEPARATE_PRN_FILES 12380
#define IDS_PRINTER_NAME_BW 12381
#define IDS_PRINTER_NAME_COLOR 12382
#define IDS_DO_NOT_PRINT 12383
#define IDS_COLOR_OPTIMIZATION 12384
#define IDS_MODE_SPEED 12385
#define IDS_BRIGHTNESS_CONTRAST 12386
#define IDS_OWN_BITMAP 12387
#define IDS_CHANNEL_VERTICAL_EXT 12388
#define IDS_CHANNEL_HORIZONTAL_EXT 12389
// Shown when a printer whose name does not fit the DEVMODE's name field is picked for the
// colour split.
#define IDS_PARTNER_NAME_TOO_LONG 12393
// Print-settings page: quality and colour views (end)
// Print-settings page (end)

// Device-options and print-module pages (begin)
// Control ids of templates 5109 and 5110 beyond the framework's: the mode row and the row of the
// second combo box of a group, which both pages have.
#define IDC_OPTION_MODE_COMBO 6100
#define IDC_OPTION_SECOND_COMBO 6101
#define IDC_OPTION_SECOND_LABEL 6102
#define IDC_OPTION_MODE_LABEL 6103
// The device-options page's applicator edits, two a row, and the combo boxes inside its rows.
#define IDC_DEVOPT_PAIR_FIRST 6130  // six edits, two per row: 6130/6131, 6132/6133, 6134/6135
#define IDC_DEVOPT_VACUUM_COMBO 6223
#define IDC_DEVOPT_WAIT_POSITION_COMBO 6224
#define IDC_DEVOPT_PRESSURE_COMBO 6225
#define IDC_DEVOPT_PORT_COMBO 6226
// Device-options and print-module pages (end)

// Device-settings page (begin)
// Switch buttons of template 5112: the photocell group and the shift-optimisation group.
#define IDC_SETTINGS_LICHTSCHR 6070
#define IDC_SETTINGS_SHIFTOPTIM 6075
// Device-settings page (end)

// Mounted-options page (begin)
// Controls of template 5119 beyond the framework's rows: the second label and the value text that
// stand in the place of row 2 (the print module's one type when the model has only one).
#define IDC_OPTIONEN_ALT_LABEL 6161
#define IDC_OPTIONEN_TYPE_TEXT 6171
// Mounted-options page (end)

// Data-transmission page (begin)
// Template 5111 beyond the framework's controls: the edits, path texts, frames, buttons, group
// boxes, icons and labels of the parameter, file and backup groups.
#define IDC_TRANSM_PATH_1 6112
#define IDC_TRANSM_EDIT_5 6114
#define IDC_TRANSM_PATH_2 6115
#define IDC_TRANSM_PATH_3 6117
#define IDC_TRANSM_FULL_PATH_1 6118
#define IDC_TRANSM_FULL_PATH_2 6132
#define IDC_TRANSM_FULL_PATH_3 6133
#define IDC_TRANSM_FULL_PATH_4 6134
#define IDC_TRANSM_EDIT_28 6137
#define IDC_TRANSM_EDIT_29 6138
#define IDC_TRANSM_LABEL_28 6177
#define IDC_TRANSM_LABEL_29 6178
#define IDC_TRANSM_PATH_FRAME_1 6330
#define IDC_TRANSM_PATH_FRAME_2 6331
#define IDC_TRANSM_PATH_FRAME_3 6332
#define IDC_TRANSM_BROWSE_1 6311
#define IDC_TRANSM_BROWSE_2 6314
#define IDC_TRANSM_BROWSE_3 6316
#define IDC_TRANSM_PREFIX_BOX 6263
#define IDC_TRANSM_TEMPLATE_BOX 6264
#define IDC_TRANSM_WARNING_ICON 5244
#define IDC_TRANSM_PATH_ICON 5247
// The own start/stop-character dialog: template, the two edits and "Reset".
#define IDD_START_STOP_DIALOG 5116
#define IDC_START_CHAR 5145
#define IDC_STOP_CHAR 5146
#define IDC_START_STOP_RESET 5147
// Texts of the page and the dialog.
#define IDS_COMPRESSION 11336
#define IDS_EXTENDED_PROTOCOL 11337
#define IDS_OWN_START_STOP 11340
#define IDS_START_STOP_SIGN 11341
#define IDS_START_STOP_AUTOMATIC 11342
#define IDS_PRINT_START_FBC 11345
#define IDS_START_SIGN_REFUSED 11352
#define IDS_STOP_SIGN_REFUSED 11353
#define IDS_ERROR_CAPTION 11356
#define IDS_START_STOP_TITLE 11366
#define IDS_CANCEL 11367
#define IDS_JOB_NAME_ID 11412
#define IDS_TAB_BACKUP 11415
#define IDS_TAB_PROTOCOL 11416
#define IDS_TAB_FILES 11417
#define IDS_TAB_TRANSMIT_PARAMETERS 11418
#define IDS_JOB_NAME_START 11622
#define IDS_JOB_NAME_END 11623
#define IDS_USE 13073
// Texts of the parameter, file and backup groups.
#define IDS_BROWSE 11319
#define IDS_USE_EXTERNAL_FILE 11320
#define IDS_DEBUG_FILE 11321
#define IDS_DEBUG_AT_DIALOGS 11322
#define IDS_DEBUG_WHILE_PRINTING 11323
#define IDS_DEBUG_PRINTING_AND_DIALOGS 11324
#define IDS_EDIT_FILE 11325
#define IDS_EXTERNAL_FILE_PRINTER_FONTS 11326
#define IDS_TEMPLATE_FILE_BOX 11328
#define IDS_EXTERNAL_PRN_FILE 11329
#define IDS_SEND_PREFERENCES_PARAMETERS 11406
#define IDS_TRANSMISSION_PROTOCOL 11410
#define IDS_BACKUP_PRN_FILES 11641
#define IDS_CSV_FILE 11642
#define IDS_PATH_DATE_FORMAT 11643
#define IDS_PATH_COMBINATION 11644
#define IDS_CSV_HEADLINE 11645
#define IDS_DATE_MONTH 11650
#define IDS_DATE_MONTH_YEAR 11651
#define IDS_DATE_DAY_MONTH_YEAR 11652
#define IDS_DATE_YEAR_MONTH 11653
#define IDS_DATE_YEAR_MONTH_DAY 11654
#define IDS_DATE_MONTH_DAY_YEAR 11655
#define IDS_PATH_ONLY_DATE 11656
#define IDS_PATH_DATE_PRINTER 11657
#define IDS_PATH_PRINTER_DATE 11658
#define IDS_PRINT_DATA_FILE 12920
#define IDS_PRINT_SETTINGS_FILE 12921
#define IDS_FILE_PATH 12923
#define IDS_MAX_FILES 12929
#define IDS_CREATE_WITH_COMMENTS 12930
#define IDS_CREATE_WITHOUT_COMMENTS 12931
#define IDS_DO_NOT_CREATE_FILE 12932
#define IDS_CREATE_WITH_COMMENTS_IMAGE 12933
#define IDS_CREATE_FILE 12934
#define IDS_FILE_NAME 12936
#define IDS_WITH_TIME_STAMP 12937
#define IDS_WITHOUT_TIME_STAMP 12938
#define IDS_PREFIX_SUFFIX_BOX 12941
#define IDS_PREFIX_SUFFIX 12947
#define IDS_WRONG_FILE_NAME 12950
#define IDS_PREVIEW_IMAGE 12956
#define IDS_PREVIEW_SIZE 12957
#define IDS_PREVIEW_WIDTH 12958
#define IDS_PREVIEW_HEIGHT 12959
#define IDS_PREVIEW_RATIO 12960
#define IDS_FIXED_HEIGHT 12961
#define IDS_FIXED_WIDTH 12962
#define IDS_VARIABLE_RATIO 12963
#define IDS_CREATE_BMP 12964
#define IDS_CREATE_JPG 12965
// Data-transmission page (end)

// Font page (begin)
// Control ids of template 5107 beyond the framework's: the variable-field group and the command
// shortcut reference.
#define IDC_FONT_TAB_ADMINISTRATION 6070
#define IDC_FONT_TAB_VARIABLES 6075
#define IDC_FONT_TAB_3 6080
#define IDC_FONT_TAB_4 6085
#define IDC_FONT_BITMAP_ZOOM 6115
#define IDC_FONT_BITMAP_DISTANCE 6116
#define IDC_FONT_DISTANCE_UNIT 6196
#define IDC_FONT_SHORTCUT_CORRECTION 6225
#define IDC_FONT_DESEGMENT 6227
#define IDC_FONT_NET_CORRECTION 6228
#define IDC_FONT_SHORTCUTS_INTRO 6394
#define IDC_FONT_SHORTCUTS_TYPE 6395
#define IDC_FONT_SHORTCUTS_ID 6396
#define IDC_FONT_SHORTCUT_FIRST 6398  // 6398 to 6405: four rows of kind and syntax
#define IDC_FONT_SHORTCUT_LAST 6405
#define IDC_FONT_SHORTCUT_EXAMPLE 6407
#define IDC_FONT_SHORTCUTS_NOTE 6412
#define IDC_FONT_DATE_STYLE 6490
#define IDC_FONT_TIME_STYLE 6491
#define IDC_FONT_DATE_TEXT 6492
#define IDC_FONT_TIME_TEXT 6493
#define IDC_FONT_COUNTER_TEXT 6494
#define IDC_FONT_EXT_COUNTER_TEXT 6495
#define IDC_FONT_USER_TEXT 6496
#define IDC_FONT_LINK_TEXT 6497
#define IDC_FONT_AUX1_TEXT 6498
#define IDC_FONT_AUX2_TEXT 6499
#define IDC_FONT_SPECIAL_COUNTER_STYLE 6500
#define IDC_FONT_AUX1_DIRECT 6502
#define IDC_FONT_AUX2_DIRECT 6503
#define IDC_FONT_VARIABLE_LABEL_FIRST 6515  // 6515 to 6532: label and field name of each row
#define IDC_FONT_VARIABLE_LABEL_LAST 6532
#define IDC_FONT_VARIABLES_NOTE 6533
// Texts.
#define IDS_FONT_TAB_UNICODE 12400
#define IDS_FONT_TAB_COMMANDS 12401
#define IDS_FONT_TAB_VARIABLES 12402
#define IDS_FONT_TAB_ADMINISTRATION 12403
#define IDS_FONT_BITMAP_FONTS 13070
#define IDS_FONT_VECTOR_FONTS 13071
#define IDS_FONT_INVERSE 13072
#define IDS_FONT_DESEGMENT 13074
#define IDS_FONT_NET_CORRECTION 13076
#define IDS_FONT_DATE 13077
#define IDS_FONT_TIME 13078
#define IDS_FONT_SPECIAL_COUNTER 13079
#define IDS_FONT_COUNTER 13080
#define IDS_FONT_EXT_COUNTER 13081
#define IDS_FONT_USER_GUIDING 13082
#define IDS_FONT_LINK_FIELD 13083
#define IDS_FONT_OTHER 13084
#define IDS_FONT_DIRECT 13085
#define IDS_FONT_VARIABLES_NOTE 13086
#define IDS_FONT_SHORTCUTS_INTRO 13087
#define IDS_FONT_SHORTCUTS_ID 13088
#define IDS_FONT_SHORTCUT_FORMATTING 13089  // 13089 to 13095: the reference rows
#define IDS_FONT_UNICODE_SLOT 13097
#define IDS_FONT_UNICODE_FONT 13098
#define IDS_FONT_CHARACTER_SET 13099
#define IDS_FONT_NOT_USED 13100
#define IDS_FONT_BITMAP_SPACING 13101
#define IDS_FONT_BITMAP_ZOOM 13102
#define IDS_FONT_PRINT_NORMAL 13103
#define IDS_FONT_DO_NOT_USE 13104
#define IDS_FONT_BITMAP_INVERSE 13105
#define IDS_FONT_VECTOR_INVERSE 13106
#define IDS_FONT_AUTO_COMPOSITION 13107
#define IDS_FONT_SHORTCUTS_TYPE 11502
#define IDS_FONT_COMMAND_FONT_FOUND 12778
#define IDS_FONT_COMMAND_FONT_MISSING 12260
// The base texts of the lists that read the same in every language (loaded without the offset).
#define IDS_FONT_DATE_STYLE_FIRST 12640       // 12640 to 12644
#define IDS_FONT_TIME_STYLE_FIRST 12645       // 12645, 12646
#define IDS_FONT_SPECIAL_COUNTER_FIRST 12600  // 12600 to 12602, with the offset
#define IDS_FONT_HELVETICA_BOLD 12554
#define IDS_FONT_HELVETICA_ROMAN 12555
#define IDS_FONT_MONOSPACE 12556
// Font page (end)

// Device-option pages (begin)
// Texts of the mounted-options, device-settings, device-options and print-module pages.
#define IDS_SEND_ALL_PARAMETERS 11405
#define IDS_SEND_NO_PARAMETERS 11407
#define IDS_TAB_SHIFT_OPTIMIZATION 11450
#define IDS_OPTIMIZATION 11451
#define IDS_TAB_PHOTOCELLS 11453
#define IDS_LP_SENSIBILITY 11507
#define IDS_PHOTOCELL_TRANSMISSION_TYPE_2 11512
#define IDS_TAB_DISPENSER 11516
#define IDS_TAB_CUTTER 11517
#define IDS_TAB_SCANNER 11518
#define IDS_TAB_APPLICATOR 11519
#define IDS_MOUNTED 11521
#define IDS_NOT_MOUNTED 11522
#define IDS_DISPENSER 11524
#define IDS_APPLICATOR 11527
#define IDS_PRINT_MODULE_RIGHT 11529
#define IDS_PRINT_MODULE_LEFT 11530
#define IDS_VERSION 11531
#define IDS_SCANNER_MODE_1_COUNT 11538
#define IDS_SCANNER_PORT 11539
#define IDS_LIFT 11676
#define IDS_PRESSURE 11677
#define IDS_TAB_C_TYPE 11706
#define IDS_TAB_I_TYPE 11707
#define IDS_SUPPORT_AIR_DELAY 11804
#define IDS_ROLL_CLEANING_TIME 11807
#define IDS_BLOW_PRESSURE_TIME 11812
// Device-option pages (end)

// Titles and list texts of the settings, shared with the parameter export.
#include "settings/library/option_text_ids.h"

#endif
