// The limits of the XML document's edit fields: minimum, maximum and default of a record of the
// per-model settings XML, each read by the record's reader for its kind.
#pragma once

#include "paramexport/xml_document.h"
#include "platform.h"
#include "settings/xml/xml_item_source.h"

namespace ekx {

template <typename Record>
struct LimitSet {
  Record minimum{};
  Record maximum{};
  Record standard{};

  template <typename Field>
  Limits Of(Field Record::*field) const {
    return {static_cast<LONG>(minimum.*field), static_cast<LONG>(maximum.*field),
            static_cast<LONG>(standard.*field)};
  }
};

template <typename Record>
LimitSet<Record> ReadLimits(void (*reader)(Record*, HANDLE, DWORD), HANDLE hPrinter) {
  LimitSet<Record> limits;
  reader(&limits.minimum, hPrinter, kLimitMinimum);
  reader(&limits.maximum, hPrinter, kLimitMaximum);
  reader(&limits.standard, hPrinter, kLimitStandard);
  return limits;
}

}  // namespace ekx
