#include "ui/pages/print_module/module_values.h"

#include "settings/records/printer_records.h"

namespace {

constexpr DWORD kCTypeModes[kCTypeModeEntries] = {1, 3, 5, 6};
// Every i-type mode has an entry without the product module, only the first two with it.
constexpr int kITypeModesAll = 5;
constexpr int kITypeModesWithProductModule = 2;

bool Active(DWORD modules, DWORD module) { return (modules & module * kOptionActiveFactor) != 0; }

}  // namespace

DWORD ModuleGroupOf(DWORD modules) {
  if (Active(modules, P_OPTIONS_RZTC)) return kCTypeGroup;
  if (Active(modules, P_OPTIONS_RZTI)) return kITypeGroup;
  return kNoModuleGroup;
}

int CTypeModeIndex(DWORD mode) {
  for (int index = 0; index < kCTypeModeEntries; ++index) {
    if (kCTypeModes[index] == mode) return index;
  }
  return 0;
}

DWORD CTypeModeValue(int index) {
  return index >= 0 && index < kCTypeModeEntries ? kCTypeModes[index] : kCTypeModes[0];
}

int ITypeModeEntries(bool productModule) {
  return productModule ? kITypeModesWithProductModule : kITypeModesAll;
}

int ITypeModeIndex(DWORD mode, bool productModule) {
  if (mode < 1 || mode > static_cast<DWORD>(ITypeModeEntries(productModule))) return -1;
  return static_cast<int>(mode) - 1;
}

DWORD ITypeModeValue(int index) { return static_cast<DWORD>(index + 1); }

int OffsetKindIndex(DWORD offsetUnit) {
  return offsetUnit < kOffsetKindEntries ? static_cast<int>(offsetUnit) : -1;
}

const WCHAR* OffsetUnitText(int selection) {
  return selection == kOffsetKindDelay ? TEXT("ms") : TEXT("mm");
}
