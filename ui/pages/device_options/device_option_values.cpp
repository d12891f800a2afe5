/*
 * Maps an equipment word to mounted and active option groups, and chooses the switch buttons and
 * the first group to select. It converts between cutter combo entries and stored cutter modes and
 * lists the dispenser modes a model offers. It also decides which parameters and applicator rows
 * each stored mode enables. Group numbers 1 to 4 index the mounted-bit table, and a group's active
 * bit is its mounted bit times kOptionActiveFactor. The functions only read their arguments and
 * keep no state.
 */
#include "ui/pages/device_options/device_option_values.h"

#include <iterator>

#include "settings/records/feature_bits.h"
#include "settings/records/printer_records.h"
#include "ui/resource_ids.h"

namespace {

// Entry g - 1 holds group g's mounted bit.
constexpr DWORD kMountedBits[kOptionGroups] = {P_OPTIONS_DISPENSER, P_OPTIONS_CUTTER,
                                               P_OPTIONS_SCANNER, P_OPTIONS_APPLICATOR};

// Stored dispenser modes.
constexpr DWORD kDispenserOff = 0, kDispenserStatic = 1, kDispenserPhotocell = 2,
                kDispenserStaticContinuous = 3, kDispenserPhotocellContinuous = 4,
                kDispenserDynamic = 5, kDispenserDynamicContinuous = 6, kModeWithoutEntry = 7;

// The cutter's stored mode per entry of its combo box; the seventh has no entry but maps to 7.
constexpr DWORD kCutterModes[] = {0, 2, 3, 4, 5, 6, kModeWithoutEntry};

// Stored applicator modes and application modes.
constexpr DWORD kStampOn = 1, kBlowOn = 2, kRollOn = 3, kApplicatorOutOfRange = 4;
// The application mode that, with blow mode, enables the waiting position.
constexpr DWORD kApplyPrint = 1;

// Modes 1 to 6 count as in use; 0 (off) and 7 do not.
bool InUseMode(DWORD mode) { return mode >= 1 && mode <= 6; }

}  // namespace

DWORD MountedBit(DWORD group) {
  // Group 0 or any group above kOptionGroups gives bit 0, so both GroupMounted and GroupActive
  // answer false.
  return group >= 1 && group <= kOptionGroups ? kMountedBits[group - 1] : 0;
}

bool GroupMounted(DWORD equipment, DWORD group) {
  const DWORD bit = MountedBit(group);
  return bit != 0 && (equipment & bit) != 0;
}

bool GroupActive(DWORD equipment, DWORD group) {
  // An out-of-range group gives 0 times the factor, which is still 0, so it is never active.
  const DWORD bit = MountedBit(group) * kOptionActiveFactor;
  return bit != 0 && (equipment & bit) != 0;
}

SwitchButtonGroups ArrangeSwitchButtons(DWORD equipment) {
  // The applicator button is left out when the cutter is active and the dispenser is not.
  const bool applicatorHidden =
      !GroupActive(equipment, kDispenserGroup) && GroupActive(equipment, kCutterGroup);
  SwitchButtonGroups buttons;
  size_t next = 0;
  // Active groups fill the buttons from the front in group order.
  for (DWORD group = 1; group <= kOptionGroups; ++group) {
    if (!GroupActive(equipment, group)) continue;
    if (group == kApplicatorGroup && applicatorHidden) continue;
    buttons.groups[next++] = group;
  }
  return buttons;
}

DWORD FirstSelectableGroup(DWORD equipment, const OptionModes& modes) {
  const bool dispenser = GroupActive(equipment, kDispenserGroup);
  const bool cutter = GroupActive(equipment, kCutterGroup);
  const bool applicator = GroupActive(equipment, kApplicatorGroup);
  const bool dispenserInUse = dispenser && InUseMode(modes.dispenser);
  const bool cutterInUse = cutter && InUseMode(modes.cutter);
  const bool applicatorInUse = applicator && modes.applicator != 0;
  // Example with all groups active: dispenser 0, cutter 3 and applicator 0 puts the cutter in use,
  // so the dispenser is skipped and the cutter is returned. Dispenser 2 with applicator 1 still
  // returns the dispenser.
  if (dispenser && !cutterInUse && !(applicatorInUse && modes.dispenser == 0))
    return kDispenserGroup;
  if (cutter && !dispenserInUse && !applicatorInUse) return kCutterGroup;
  if (GroupActive(equipment, kScannerGroup)) return kScannerGroup;
  // The applicator is chosen unless the cutter is in use without the dispenser; 0 means no group
  // qualifies.
  if (applicator && !(cutterInUse && !dispenserInUse)) return kApplicatorGroup;
  return 0;
}

int CutterIndexOfMode(DWORD mode) {
  // Stored 0 and 1 map to entries 0 and 1, and 2 to 6 map to entries 1 to 5. A mode of 7 or more
  // gets -1 (no entry).
  if (mode <= 1) return static_cast<int>(mode);
  if (mode < kModeWithoutEntry) return static_cast<int>(mode) - 1;
  return -1;
}

bool CutterModeOfIndex(int index, DWORD* mode) {
  // Index 6 maps to mode 7 even though the combo box has six entries.
  if (index < 0 || static_cast<size_t>(index) >= std::size(kCutterModes)) return false;
  *mode = kCutterModes[index];
  return true;
}

size_t OfferedDispenserEntries(DWORD features, DWORD applicatorMode,
                               DispenserEntry (&entries)[kDispenserEntries]) {
  const bool staticIo = (features & DISPENSERFLAG_IO_STATIC) != 0;
  const bool dynamicIo = (features & DISPENSERFLAG_IO_DYNAMIC) != 0;
  // The photocell modes are offered only while the applicator mode is 0.
  const bool photocell = (features & DISPENSERFLAG_PHOTOCELL) != 0 && applicatorMode == 0;
  const struct {
    DispenserEntry entry;
    bool offered;
  } table[kDispenserEntries] = {
      {{IDS_OFF, kDispenserOff}, true},
      {{IDS_MODE_STATIC_IO, kDispenserStatic}, staticIo},
      {{IDS_MODE_PHOTOCELL, kDispenserPhotocell}, photocell},
      {{IDS_MODE_STATIC_IO_CONTINUOUS, kDispenserStaticContinuous}, staticIo},
      {{IDS_MODE_PHOTOCELL_CONTINUOUS, kDispenserPhotocellContinuous}, photocell},
      {{IDS_MODE_DYNAMIC_IO, kDispenserDynamic}, dynamicIo},
      {{IDS_MODE_DYNAMIC_IO_CONTINUOUS, kDispenserDynamicContinuous}, dynamicIo},
  };
  size_t count = 0;
  for (const auto& row : table) {
    // Offered entries are packed from the front in table order. For example, only the static bit
    // gives Off, Static and Static continuous, a count of 3.
    if (row.offered) entries[count++] = row.entry;
  }
  return count;
}

bool DispenserParametersEnabled(DWORD mode) {
  // Modes 0 and 7 disable the dispenser parameters.
  return mode != kDispenserOff && mode != kModeWithoutEntry;
}

bool DispenserOffsetEnabled(DWORD mode) {
  // The offset applies to both photocell and both dynamic modes.
  return mode == kDispenserPhotocell || mode == kDispenserPhotocellContinuous ||
         mode == kDispenserDynamic || mode == kDispenserDynamicContinuous;
}

bool CutterParametersEnabled(DWORD mode) { return mode != 0 && mode != kModeWithoutEntry; }

// Stored modes 4 and 5 are combo entries 3 and 4.
bool CutterIntervalEnabled(DWORD mode) { return mode == 4 || mode == 5; }

// Scanner modes 0 and 5 disable the parameters.
bool ScannerParametersEnabled(DWORD mode) { return mode != 0 && mode != 5; }

// Applicator modes 0 and 4 disable the parameters.
bool ApplicatorParametersEnabled(DWORD mode) { return mode != 0 && mode != kApplicatorOutOfRange; }

ApplicatorRows ApplicatorRowsEnabled(DWORD mode, DWORD applicationMode) {
  ApplicatorRows rows;
  // The waiting position needs blow mode with the application mode equal to kApplyPrint. Stamp and
  // roll use the cleaning time; roll alone uses the roll time and blow alone the blow time.
  rows.waitingPosition = mode == kBlowOn && applicationMode == kApplyPrint;
  rows.rollTime = mode == kRollOn;
  rows.cleaningTime = mode == kStampOn || mode == kRollOn;
  rows.blowTime = mode == kBlowOn;
  return rows;
}
