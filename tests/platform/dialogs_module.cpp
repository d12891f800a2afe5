// A module that holds the dialog fixtures (tests/data/platform/dialogs.rc).
extern "C" int XjTestDialogsModule() { return 1; }
