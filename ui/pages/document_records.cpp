#include "ui/pages/document_records.h"

DocumentRecords DocumentRecordsOf(LPARAM pageParam) {
  DocumentRecords records;
  records.param = reinterpret_cast<POEMCUIPPARAM>(pageParam);
  if (records.param == nullptr) return records;
  records.block = static_cast<PDOCUMENT_UI>(records.param->pOEMUserData);
  records.devmode = static_cast<XJ_DEVMODE*>(records.param->pOEMDM);
  records.publicDevmode = records.param->pPublicDM;
  return records;
}
