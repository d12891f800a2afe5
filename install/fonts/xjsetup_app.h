// The font-installation library's application object.
#pragma once

#include "platform/class_library.h"

class CXJSetupApp : public CWinApp {
 public:
  // Registers the common control classes; TRUE.
  BOOL InitInstance() override;
};
