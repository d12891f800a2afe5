// The own start/stop characters of the protocol group, without a window: the pair a dialog result
// stands for, the text of the list's own entry, the framing characters a list choice sends, and the
// checks of the characters typed into the own start/stop-character dialog.
#pragma once

#include <string>

#include "platform.h"
#include "settings/records/printer_records.h"
#include "xjpl/xjpl_record.h"

// dwSohEtb: the framing the protocol group's list offers.
inline constexpr DWORD kFramingSohEtb = 0;   // SOH 0x01 / ETB 0x17
inline constexpr DWORD kFramingCaret = 1;    // 0x5E / 0x5F
inline constexpr DWORD kFramingOwnPair = 2;  // cOwnSoh / cOwnEtb

// The own start/stop-character dialog's answers besides an accepted pair.
inline constexpr INT_PTR kStartStopReset = 0;
inline constexpr INT_PTR kStartStopCancel = -1;

// The framing mode and own characters that a pair of characters is kept as: the two standard
// pairs (and the empty pair of "Reset") fall back to their modes with no own characters.
struct OwnFraming {
  DWORD dwSohEtb;
  DWORD dwOwnSoh;
  DWORD dwOwnEtb;
};
OwnFraming NormaliseOwnPair(DWORD soh, DWORD etb);

// The pair that an accepted dialog result (start x 4096 + end) or "Reset" (0) hands back.
OwnFraming OwnPairOfResult(INT_PTR result);

// The list's own entry: "SOH 0x02 / ETB 0x1C - " + customized when both characters are set, else
// customized alone.
std::u16string OwnEntryText(DWORD soh, DWORD etb, const std::u16string& customized);

// The characters that frame the records for a choice of the list.
XjplFraming FramingOfChoice(DWORD dwSohEtb, DWORD ownSoh, DWORD ownEtb);

// A character typed into the dialog: the first two characters of text as a hexadecimal byte (a
// single digit is the low digit), taken as a signed 8-bit number; so a text that does not start
// with a digit, 0 and 0x80 and above give 0 or less.
INT TypedFramingCharacter(const char* text);

// True when the typed character cannot frame records: 0 or less, or an ASCII letter or digit.
bool FramingCharacterRefused(INT character);

// The dialog's answer for an accepted pair.
INT_PTR StartStopResult(INT start, INT stop);

// The string-id offset of the dialog's language: the record's language when its mode says so,
// else the system's.
DWORD StartStopLanguageOffset(const PRN_INTERFACE& record);
