// A module that holds the page templates of the property sheet tests
// (tests/data/platform/sheets.rc).
extern "C" int XjTestSheetsModule() { return 1; }
