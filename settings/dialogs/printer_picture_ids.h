// Ids of the pictures in the picture libraries, shared by their resource scripts
// (data/pictures/*.rc) and the code that picks them. Ids from 60000 on lie in the library of the
// older models, the others in the library of the current ones.
#ifndef XJ_PRINTER_PICTURE_IDS_H
#define XJ_PRINTER_PICTURE_IDS_H

#define IDB_PRINT_MODULE 40000
#define IDB_PRINT_MODULE_V 40001
#define IDB_LABEL_PRINTER 55001
#define IDB_LABEL_PRINTER_U 55002
#define IDB_COLOR_PRINTER 55011
#define IDB_COLOR_PRINTER_D 55012
// A model whose name matches no fragment.
#define IDB_UNKNOWN_MODEL 55100
// The maker's picture, the same for every model.
#define IDB_MAKER 56000

#define IDB_FIRST_OLDER_MODEL 60000
#define IDB_CONTINUOUS_PRINTER 60000

#endif
