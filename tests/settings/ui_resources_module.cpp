// A module that holds only the user-interface plug-in's resources (ui/strings.rc, ui/version.rc)
// for the tests; the plug-in's code comes later.
extern "C" int XjUiResourcesModule() { return 1; }
