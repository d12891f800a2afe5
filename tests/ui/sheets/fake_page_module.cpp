// A module that holds the fake property page of the page-framework tests and the plug-in's
// string table.
extern "C" int XjTestFakePageModule() { return 1; }
