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

// Barcode page (begin)
// Controls of the barcode page beyond the framework's: the rows of the TrueType barcode modes
// (labels, edits, lists, units), the printer-resident barcodes group and its reference table,
// and the note that stands in for a mode's controls.
#define IDC_BARCODE_EDIT_FIRST 6134   // edits 6134 to 6141 (6140 unused)
#define IDC_BARCODE_LABEL_FIRST 6170  // row labels 6170 to 6179
#define IDC_BARCODE_UNIT_HEIGHT 6205
#define IDC_BARCODE_UNIT_WIDTH 6208
#define IDC_XJPL_LIST_FIRST 6230       // lists 6230 to 6233
#define IDC_BARCODE_LIST_FIRST 6237    // lists 6237 to 6246
#define IDC_XJPL_REFERENCE_FIRST 6395  // the reference table, 6395 to 6422
#define IDC_BARCODE_NOTE 6412
#define IDC_XJPL_LABEL_FIRST 6413  // row labels 6413 to 6416
#define IDC_XJPL_REFERENCE_LAST 6422
#define IDC_XJPL_SEPARATOR 6440
#define IDS_TAB_XJPL_CODES 12750
#define IDS_TAB_2D_CODES 12751
#define IDS_TAB_1D_CODES 12752
#define IDS_TAB_CORRECTIONS 12753
#define IDS_FORMAT_CORRECTION 11077
#define IDS_DESEGMENTATION 11082
#define IDS_BARCODE_END 12798
#define IDS_END_DETECTION_1D 13040
#define IDS_BARCODE_SEPARATION 13053
#define IDS_CORRECT 13054
#define IDS_NO_ADDITION 12793
#define IDS_APPEND_CR_LF 12794
#define IDS_OTHER_FONT 12795
#define IDS_SPACE_OR_CR_LF 12796
#define IDS_APPEND_FNC1 12797
#define IDS_DATUM_POINT 11142
#define IDS_ROTATION 11143
#define IDS_END_DETECTION 13052
#define IDS_ANCHOR_DO_NOT_SEND 12779
#define IDS_REFERENCE_NAME 13041
#define IDS_REFERENCE_ID 13042
#define IDS_REFERENCE_NOTE 13043
#define IDS_SAMPLE_PDF417 12771
#define IDS_SAMPLE_MAXICODE 12772
#define IDS_SAMPLE_DATAMATRIX 12773
#define IDS_SAMPLE_ITF14 12777
#define IDS_SAMPLE_CODABLOCK 13044
#define IDS_SAMPLE_QR 13045
#define IDS_NOTE_ALTERNATIVE 13046
#define IDS_SAMPLE_GS1 13047
#define IDS_NOTE_COMPOSITE 13048
#define IDS_NOTE_BORDER 13049
#define IDS_SAMPLE_CODE39 13050
#define IDS_NOTE_1D_SAMPLE 13051
#define IDS_COMMAND_FONT_USAGE 12778
#define IDS_COMMAND_FONT_MISSING 12260
#define IDS_NO_BARCODE_FONTS 11081
#define IDS_BARCODE 11070
#define IDS_SYMBOL_HEIGHT 11084
#define IDS_CHECK_DIGIT 11079
#define IDS_YES_INVERSE 11085
#define IDS_NO_INVERSE 11086
#define IDS_HUMAN_READABLE 11080
#define IDS_ZOOM_FACTOR 11144
#define IDS_SC_NUMBER 11083
#define IDS_MODULE_WIDTH 11163
#define IDS_BEARER_BAR_TYPE 11194
#define IDS_NO_BARS 11197
#define IDS_BARS_ABOVE_BELOW 11198
#define IDS_BARS_RECTANGLE 11199
#define IDS_BEARER_BAR_WIDTH_ZOOM 11195
#define IDS_QUIET_ZONE 11196
#define IDS_SYMBOL_SIZE 11145
#define IDS_HEIGHT_WIDTH_RATIO 11216
#define IDS_PDF417_RATIO_FIRST 11290
#define IDS_ERROR_CORRECTION_LEVEL 11152
#define IDS_EC_LEVEL_FIRST 11273
#define IDS_STYLE 11153
#define IDS_TRUNCATED 11154
#define IDS_NAKED 11155
#define IDS_BARE 11156
#define IDS_COLUMNS_ROWS 11282
#define IDS_MAX_HEIGHT_MM 11283
#define IDS_SYMBOL_NUMBER 11146
#define IDS_SYMBOL_QUANTITY 11157
#define IDS_MAXICODE_MODE 11158
#define IDS_MESSAGE_US_CARRIER 11270
#define IDS_MESSAGE_INTERNATIONAL 11271
#define IDS_MESSAGE_DEFAULT 11272
#define IDS_SIZE_AUTOMATIC 11230
#define IDS_DATAMATRIX_SIZE_FIRST 11231
#define IDS_ERROR_CHECKING 11200
#define IDS_ECC_FIRST 11201
#define IDS_FORMAT_ID 11159
#define IDS_FORMAT_ID_FIRST 11207
#define IDS_LINE_HEIGHT 11147
#define IDS_CHARACTERS_PER_LINE 11160
#define IDS_LINE_QUANTITY 11161
#define IDS_MODULE_SIZE 11162
#define IDS_SEGMENTS_PER_LINE 11148
#define IDS_SEPARATOR_HEIGHT 11164
#define IDS_OMNIDIRECTIONAL 11165
#define IDS_STACKED 11166
#define IDS_STACKED_OMNIDIRECTIONAL 11167
#define IDS_LIMITED 11168
#define IDS_EXPANDED 11169
#define IDS_CODE_MODEL 11149
#define IDS_CODE_MODEL_1 11180
#define IDS_CODE_MODEL_2 11181
#define IDS_CHARACTER_SET 11182
#define IDS_NUMERIC 11183
#define IDS_ALPHANUMERIC 11184
#define IDS_8_BIT_BYTE 11185
#define IDS_KANJI 11186
#define IDS_MASKING 11187
#define IDS_LINE_WIDTH 11188
#define IDS_ERROR_CORRECTION 11189
#define IDS_QR_CORRECTION_FIRST 11190
#define IDS_FORMAT 11170
#define IDS_AZTEC_FORMAT_FIRST 13110
#define IDS_AZTEC_CORRECTION_FIRST 11286
#define IDS_AZTEC_DATA 11303
#define IDS_AZTEC_RUNES 11304
#define IDS_AZTEC_UNICODE 11305
// Barcode page (end)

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
