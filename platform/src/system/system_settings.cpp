/*
 * Reads the simulated system's settings with a fallback and lets the simulator change them.
 * SettingOr treats a missing or empty value as absent. SetSystemSetting, in one write transaction,
 * deletes the row when the value is empty and writes it otherwise.
 */
#include "system/system_settings.h"

#include "internal/identity.h"
#include "internal/store.h"
#include "platform/sim_time.h"

namespace xj {

std::string SettingOr(std::string_view name, std::string_view fallback) {
  const std::optional<std::string> value = SystemSetting(name);
  return value && !value->empty() ? *value : std::string(fallback);
}

}  // namespace xj

namespace xjsim {

bool SetSystemSetting(const std::string& name, const std::string& value) {
  xj::StoreTransaction transaction(xj::StoreTransaction::Mode::Write);
  if (!transaction.ok()) return false;
  if (value.empty()) {
    xj::Statement remove(transaction.db(), "DELETE FROM settings WHERE name = ?1");
    remove.Bind(1, name);
    if (remove.Step() != SQLITE_DONE) return false;
  } else if (!xj::WriteSystemSetting(transaction.db(), name, value)) {
    return false;
  }
  const bool committed = transaction.Commit() == ERROR_SUCCESS;
  // Runs after every commit attempt, whether or not it succeeded, but not when an earlier step
  // returned false.
  xj::ForgetStoredUser();
  return committed;
}

}  // namespace xjsim
