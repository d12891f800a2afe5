#include "ui/pages/document_records.h"

#include "settings/stored/stored_devmode.h"

DocumentRecords DocumentRecordsOf(LPARAM pageParam) {
  DocumentRecords records;
  records.param = reinterpret_cast<POEMCUIPPARAM>(pageParam);
  if (records.param == nullptr) return records;
  records.block = static_cast<PDOCUMENT_UI>(records.param->pOEMUserData);
  records.devmode = static_cast<XJ_DEVMODE*>(records.param->pOEMDM);
  records.publicDevmode = records.param->pPublicDM;
  return records;
}

void StoreDocumentDevmode(const DocumentRecords& records) {
  if (records.param == nullptr || records.devmode == nullptr) return;
  SaveDevmodeSettings(records.param->pPrinterName, nullptr, records.devmode, FALSE);
  if (records.publicDevmode != nullptr)
    SaveUserDevmodeSettings(records.param->hPrinter, records.publicDevmode, records.devmode);
}
