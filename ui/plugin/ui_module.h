// Module-wide facts of the user-interface plug-in.
#pragma once

#include "platform.h"

// The module's instance, stored when the process attaches: the resource module of every dialog
// template, string and bitmap of the plug-in. Null in a test program that links the code directly.
extern HINSTANCE ghInstance;
