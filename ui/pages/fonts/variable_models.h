// Which variable fields a printer model fills itself: models without a clock take no date or
// time texts, and models without a keyboard no user prompt. Decided from the printer's
// "DriverName" by the model families of variable_models.cpp.
#pragma once

#include "platform.h"

struct VariableFieldRestrictions {
  bool noDateTime = false;    // date, time and user prompt are disabled
  bool noUserPrompt = false;  // the user prompt is disabled
};

VariableFieldRestrictions VariableFieldRestrictionsOf(LPCWSTR driverName);
