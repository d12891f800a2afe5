// The document sheet's records as a page reaches them through its parameter, the universal
// driver's common-UI block.
#pragma once

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "ui/state/state_blocks.h"

// Any may be null.
struct DocumentRecords {
  POEMCUIPPARAM param = nullptr;
  PDOCUMENT_UI block = nullptr;
  XJ_DEVMODE* devmode = nullptr;
  DEVMODEW* publicDevmode = nullptr;
};
DocumentRecords DocumentRecordsOf(LPARAM pageParam);

// Stores the sheet's private DEVMODE for the printer and, when the sheet carries a public DEVMODE,
// both as the printer's defaults for the user.
void StoreDocumentDevmode(const DocumentRecords& records);
