// The installer's one application object; the class library's program entry runs it.
#include "install/installer/kestrin_app.h"

CKestrinApp theApp;
