// String ids of the user-interface plug-in's string table. The ids are those of the German
// texts; the English, Spanish and French texts lie these offsets above them.
#ifndef XJ_UI_RESOURCE_IDS_H
#define XJ_UI_RESOURCE_IDS_H

#define IDS_OFFSET_ENGLISH 10000
#define IDS_OFFSET_SPANISH 20000
#define IDS_OFFSET_FRENCH 30000

// Name of the user-defined form (form id 256).
#define IDS_FORM_USER_DEFINED 11060
// Name of the printer's only tray.
#define IDS_TRAY_LABEL_ROLL 11064
// Question before a settings file is overwritten by the export.
#define IDS_SETTINGS_FILE_EXISTS 11784

#endif
