// String ids of the test module, shared by its code and its resource script.
#ifndef TEST_MODULE_IDS_H
#define TEST_MODULE_IDS_H

#define IDS_ERROR_TEXT 11004
#define IDS_TRAY_NAME 11064
#define IDS_SIZE 11065
#define IDS_ESCAPES 11070
#define IDS_OCTAL_HEX 11071
#define IDS_ENGLISH_OFFSET 10000

// Only the directives of a header count for the resource compiler.
int TestModuleDeclarationThatTheResourceCompilerSkips(const char* text = "\"not a resource\"");

#endif
