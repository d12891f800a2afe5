// The stand-in layer's entry header: everything the deliverables call of the platform.
// A build for the real platform replaces this header and platform/src/.
#pragma once

#include "platform/base.h"
#include "platform/com.h"
#include "platform/common_dialogs.h"
#include "platform/controls.h"
#include "platform/devmode.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/modules.h"
#include "platform/printer_driver.h"
#include "platform/printer_ui.h"
#include "platform/processes.h"
#include "platform/property_sheets.h"
#include "platform/registry.h"
#include "platform/security.h"
#include "platform/spooler.h"
#include "platform/text.h"
#include "platform/time_identity.h"
#include "platform/transactions.h"
