// The numeric edit fields of the property pages: reading an integer field or a field with one
// decimal place (in tenths), clamping the value to the field's limits, correcting the field's
// text, marking the page as changed and signalling wrong input; and the page's limit text.
#pragma once

#include "platform.h"

// The page's limit text (a static) and its label; page templates give them these ids.
inline constexpr int kLimitLabelId = 6261;
inline constexpr int kLimitTextId = 6265;

// Characters a field is read with.
inline constexpr int kNumericFieldChars = 9;

// The integer in field controlId of page hDlg: an empty field gives `minimum` and changes
// nothing; a "." or "," ends the number (the field is then rewritten); a letter is wrong input
// (the field gets the focus, its whole text is selected and the error sound plays); a value that
// differs from `current` marks the page as changed (PSM_CHANGED to its sheet, *pbApplyActive 1).
// Without noClamp the value is rounded to tens when roundToTens asks for it and kept within the
// limits, the field showing the value it was corrected to.
INT GetIntegerLevel(HWND hDlg, int controlId, INT current, INT minimum, INT maximum, BOOL noClamp,
                    BOOL* pbApplyActive, BOOL roundToTens);

// The value in tenths of field controlId, which shows one decimal place ("." or ","): as
// GetIntegerLevel, and without noClamp a second decimal digit is cut off (not rounded) and the
// field shows the value as "%.1f". Values keep their full 32 bits and sign; a value below the
// minimum or above the maximum is corrected whatever its sign.
INT GetFloatLevel(HWND hDlg, int controlId, INT current, INT minimum, INT maximum, BOOL noClamp,
                  BOOL* pbApplyActive);

// Shows "minimum ... current ... maximum unit" in the page's limit text (values in tenths shown
// as "%.1f" with bFloat, else "%d"; every value with its own sign) and enables the text and its
// label; either clear flag empties the text and disables both. TRUE.
BOOL GrenzwertAnzeige(HWND hDlg, DWORD current, DWORD dwMin, DWORD dwMax, LPCWSTR pwEinheit,
                      BOOL clear, BOOL bFloat, BOOL clearToo);
