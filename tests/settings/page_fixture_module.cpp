// A module that holds the page fixture of the dialog helpers tests.
extern "C" int XjTestSettingsPageModule() { return 1; }
