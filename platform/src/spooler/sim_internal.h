// What the two files of the simulation controls share.
#pragma once

#include "platform/sim_spooler.h"
#include "registry/registry_store.h"

namespace xjsim {

// A stored value in the controls' UTF-8 form.
RegistryValue ToSimValue(const xj::reg::Value& value);

}  // namespace xjsim
