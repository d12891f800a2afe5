// The rules of the device-options page that need no window: which group stands on which switch
// button, which group the page shows first, the cutter's entry indexes, the dispenser's entries
// and which parameter rows each group's mode leaves editable.
#pragma once

#include <cstddef>

#include "platform.h"

// The page's groups by their numbers.
inline constexpr DWORD kDispenserGroup = 1;
inline constexpr DWORD kCutterGroup = 2;
inline constexpr DWORD kScannerGroup = 3;
inline constexpr DWORD kApplicatorGroup = 4;
inline constexpr DWORD kOptionGroups = 4;

// The group's bit in the equipment word (PRINTER_OPTIONS dwAusstattung): mounted, and active
// (the mounted bit sixteen times higher). 0 for a number that is no group.
DWORD MountedBit(DWORD group);
bool GroupMounted(DWORD equipment, DWORD group);
bool GroupActive(DWORD equipment, DWORD group);

// The group on each of the four switch buttons, 0 for a hidden button: the active groups from the
// left in the groups' order, except that without an active dispenser an active cutter keeps the
// applicator off the buttons.
struct SwitchButtonGroups {
  DWORD groups[kOptionGroups] = {};
};
SwitchButtonGroups ArrangeSwitchButtons(DWORD equipment);

// The stored modes that decide which group is shown first.
struct OptionModes {
  DWORD dispenser = 0;
  DWORD cutter = 0;
  DWORD applicator = 0;
};
// The first active group, in the groups' order, that a group in use does not stand against: a
// cutter in use keeps the dispenser back and an applicator in use keeps the cutter back (and the
// dispenser while its mode is 0); a dispenser in use keeps the cutter back; a cutter in use keeps
// the applicator back unless the dispenser is in use too. 0 when none is left.
DWORD FirstSelectableGroup(DWORD equipment, const OptionModes& modes);

// The cutter's mode combo box lists modes 0, 2, 3, 4, 5, 6 (mode 1 shows as mode 2's entry): the
// entry of a stored mode, -1 for none (mode 7 and above).
int CutterIndexOfMode(DWORD mode);
// The mode an entry stores; false for an index without a mode (the mode is then kept).
bool CutterModeOfIndex(int index, DWORD* mode);

// One entry of the dispenser's mode combo box: its text (without the language offset) and value.
struct DispenserEntry {
  UINT textId;
  DWORD value;
};
inline constexpr size_t kDispenserEntries = 7;
// The entries the dispenser's feature word offers, in the order they are listed; the photocell
// modes only while the applicator has no mode. How many were written.
size_t OfferedDispenserEntries(DWORD features, DWORD applicatorMode,
                               DispenserEntry (&entries)[kDispenserEntries]);

// Enable rules by mode: whether the group's parameters can be edited at all, and the rows that
// only some modes use.
bool DispenserParametersEnabled(DWORD mode);
bool DispenserOffsetEnabled(DWORD mode);
bool CutterParametersEnabled(DWORD mode);
bool CutterIntervalEnabled(DWORD mode);
bool ScannerParametersEnabled(DWORD mode);
bool ApplicatorParametersEnabled(DWORD mode);

struct ApplicatorRows {
  bool waitingPosition = false;
  bool rollTime = false;
  bool cleaningTime = false;
  bool blowTime = false;
};
ApplicatorRows ApplicatorRowsEnabled(DWORD mode, DWORD applicationMode);
