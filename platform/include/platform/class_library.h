// The platform's C++ class library for dialog programs and modules: the application object,
// windows and dialogs with message maps, data exchange, control wrappers and the string class.
// A static library (each module that links it has its own application object); programs link
// its program entry as well, which calls the application object's InitInstance.
#pragma once

#include "platform.h"
#include "platform/class_library_app.h"
#include "platform/class_library_controls.h"
#include "platform/class_library_dialog.h"
#include "platform/class_library_message_map.h"
#include "platform/class_library_string.h"
#include "platform/class_library_thread.h"
#include "platform/class_library_window.h"
