/*
 * Turns a device page's parameter into its DEVICE_OPTIONS_UI and, through that block's
 * OEMCUIPPARAM user data, the printer block.
 */
#include "ui/pages/device_records.h"

DeviceRecords DeviceRecordsOf(LPARAM pageParam) {
  DeviceRecords records;
  records.options = reinterpret_cast<PDEVICE_OPTIONS_UI>(pageParam);
  if (records.options == nullptr || records.options->pOEMCUIPParam == nullptr) return records;
  records.block = static_cast<PPRINTER_UI>(records.options->pOEMCUIPParam->pOEMUserData);
  return records;
}
