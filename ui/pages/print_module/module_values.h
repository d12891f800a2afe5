// The value maps of the print-module page's combo boxes and the choice of the group it shows:
// plain functions of the stored values and the equipment word, without a window.
#pragma once

#include "platform.h"

// The page's groups, by the numbers the device-option pages give their groups.
inline constexpr DWORD kITypeGroup = 3;
inline constexpr DWORD kCTypeGroup = 4;
inline constexpr DWORD kNoModuleGroup = 0;

// The group the page shows for the print modules of dwAusstattungRZT: the c-type module when it
// is active, else the i-type module when it is active, else none.
DWORD ModuleGroupOf(DWORD modules);

// The c-type module's modes: entries 0 to 3 store 1, 3, 5 and 6.
inline constexpr int kCTypeModeEntries = 4;
// The entry that shows a stored mode; a mode without an entry shows the first.
int CTypeModeIndex(DWORD mode);
// The mode an entry stores (index 0 to 3).
DWORD CTypeModeValue(int index);

// The i-type module's modes: entry n stores n + 1; with the product module mounted only the
// first two entries are offered.
int ITypeModeEntries(bool productModule);
// The entry that shows a stored mode, or -1 when it has none (the combo box then shows no
// selection and the stored mode stays).
int ITypeModeIndex(DWORD mode, bool productModule);
DWORD ITypeModeValue(int index);

// The c-type module's kind of print offset: entry 0 a distance, entry 1 a delay.
inline constexpr int kOffsetKindEntries = 2;
inline constexpr int kOffsetKindDelay = 1;
// The entry that shows a stored kind, or -1 for a kind without an entry.
int OffsetKindIndex(DWORD offsetUnit);
// The unit of the print offset while the kind's combo box stands at `selection` (-1 for none).
const WCHAR* OffsetUnitText(int selection);
