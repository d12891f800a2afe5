// The numeric edit fields of the property pages. Numbers are read digit by digit, so that a field
// showing 2.3 is exactly 23 tenths (no binary fraction in between).
#include "settings/dialogs/numeric_fields.h"

#include <climits>

namespace {

constexpr int kLimitTextChars = 50;

struct FieldText {
  WCHAR text[kNumericFieldChars + 1] = {};
  size_t separator = 0;  // index of the first "." or ","; the length when there is none
  bool hasSeparator = false;
  bool hasLetter = false;
};

FieldText ReadField(HWND hDlg, int controlId) {
  FieldText field;
  GetDlgItemTextW(hDlg, controlId, field.text, kNumericFieldChars + 1);
  const size_t length = static_cast<size_t>(lstrlenW(field.text));
  field.separator = length;
  for (size_t i = 0; i < length; ++i) {
    const WCHAR c = field.text[i];
    if (IsCharAlphaW(c)) field.hasLetter = true;
    if ((c == u'.' || c == u',') && !field.hasSeparator) {
      field.hasSeparator = true;
      field.separator = i;
    }
  }
  return field;
}

void MarkChanged(HWND hDlg, BOOL* pbApplyActive) {
  SendMessageW(GetParent(hDlg), PSM_CHANGED, reinterpret_cast<WPARAM>(hDlg), 0);
  if (pbApplyActive != nullptr) *pbApplyActive = 1;
}

void MarkWrongInput(HWND hDlg, int controlId) {
  const HWND field = GetDlgItem(hDlg, controlId);
  SetFocus(field);
  SendMessageW(field, EM_SETSEL, 0, -1);
  MessageBeep(MB_ICONERROR);
}

void ShowInteger(HWND hDlg, int controlId, INT value) {
  WCHAR text[16];
  StringCchPrintfW(text, 16, TEXT("%d"), value);
  SetDlgItemTextW(hDlg, controlId, text);
}

void ShowTenths(HWND hDlg, int controlId, INT tenths) {
  WCHAR text[32];
  StringCchPrintfW(text, 32, TEXT("%.1f"), tenths / 10.0);
  SetDlgItemTextW(hDlg, controlId, text);
}

// Rounds a positive value to tens: a last digit of 1 to 4 down, 5 to 9 up. False when it was a
// ten already (or not positive).
bool RoundToTens(INT& value) {
  if (value <= 0 || value % 10 == 0) return false;
  const INT last = value % 10;
  value += last < 5 ? -last : 10 - last;
  return true;
}

struct Tenths {
  INT value = 0;
  int decimals = 0;  // decimal digits typed after the separator
};

// The text read as a decimal number in tenths: blanks, a sign, digits, "." and the first decimal
// digit; cut towards zero and kept within 32 bits.
Tenths ReadTenths(const WCHAR* text) {
  size_t i = 0;
  while (text[i] == u' ' || text[i] == u'\t') ++i;
  const bool negative = text[i] == u'-';
  if (text[i] == u'-' || text[i] == u'+') ++i;
  LONGLONG tenths = 0;
  for (; text[i] >= u'0' && text[i] <= u'9'; ++i) {
    tenths = tenths * 10 + (text[i] - u'0');
    if (tenths > INT_MAX) tenths = static_cast<LONGLONG>(INT_MAX) + 1;  // saturates below
  }
  tenths *= 10;
  Tenths out;
  if (text[i] == u'.' || text[i] == u',') {
    for (++i; text[i] >= u'0' && text[i] <= u'9'; ++i, ++out.decimals) {
      if (out.decimals == 0) tenths += text[i] - u'0';
    }
  }
  if (negative) tenths = -tenths;
  out.value = static_cast<INT>(tenths < INT_MIN ? INT_MIN : tenths > INT_MAX ? INT_MAX : tenths);
  return out;
}

}  // namespace

INT GetIntegerLevel(HWND hDlg, int controlId, INT current, INT minimum, INT maximum, BOOL noClamp,
                    BOOL* pbApplyActive, BOOL roundToTens) {
  FieldText field = ReadField(hDlg, controlId);
  if (field.text[0] == 0) return minimum;
  field.text[field.separator] = 0;
  INT value = _wtoi(field.text);
  if (value != current) MarkChanged(hDlg, pbApplyActive);
  if (noClamp) return value;
  const bool rounded = roundToTens && RoundToTens(value);
  if (rounded || field.hasSeparator) ShowInteger(hDlg, controlId, value);
  INT result = value;
  if (value < minimum) {
    result = minimum;
    ShowInteger(hDlg, controlId, minimum);
  } else if (value > maximum) {
    result = maximum;
    ShowInteger(hDlg, controlId, maximum);
  }
  if (field.hasLetter) MarkWrongInput(hDlg, controlId);
  return result;
}

INT GetFloatLevel(HWND hDlg, int controlId, INT current, INT minimum, INT maximum, BOOL noClamp,
                  BOOL* pbApplyActive) {
  const FieldText field = ReadField(hDlg, controlId);
  if (field.text[0] == 0) return minimum;
  const Tenths read = ReadTenths(field.text);
  if (!noClamp && read.decimals > 1) ShowTenths(hDlg, controlId, read.value);
  if (read.value != current) MarkChanged(hDlg, pbApplyActive);
  if (noClamp) return read.value;
  INT result = read.value;
  if (read.value < minimum) {
    result = minimum;
    ShowTenths(hDlg, controlId, minimum);
  } else if (read.value > maximum) {
    result = maximum;
    ShowTenths(hDlg, controlId, maximum);
  }
  if (field.hasLetter) MarkWrongInput(hDlg, controlId);
  return result;
}

BOOL GrenzwertAnzeige(HWND hDlg, DWORD current, DWORD dwMin, DWORD dwMax, LPCWSTR pwEinheit,
                      BOOL clear, BOOL bFloat, BOOL clearToo) {
  const HWND label = GetDlgItem(hDlg, kLimitLabelId);
  const HWND text = GetDlgItem(hDlg, kLimitTextId);
  if (clear || clearToo) {
    SetDlgItemTextW(hDlg, kLimitTextId, TEXT(""));
    EnableWindow(label, FALSE);
    EnableWindow(text, FALSE);
    return TRUE;
  }
  // Every value by its own sign, whatever bits it has.
  const auto minimum = static_cast<INT>(dwMin);
  const auto value = static_cast<INT>(current);
  const auto maximum = static_cast<INT>(dwMax);
  LPCWSTR unit = pwEinheit != nullptr ? pwEinheit : TEXT("");
  WCHAR limits[kLimitTextChars];
  if (bFloat) {
    StringCchPrintfW(limits, kLimitTextChars, TEXT("%.1f ... %.1f ... %.1f %s"), minimum / 10.0,
                     value / 10.0, maximum / 10.0, unit);
  } else {
    StringCchPrintfW(limits, kLimitTextChars, TEXT("%d ... %d ... %d %s"), minimum, value, maximum,
                     unit);
  }
  SetDlgItemTextW(hDlg, kLimitTextId, limits);
  EnableWindow(label, TRUE);
  EnableWindow(text, TRUE);
  return TRUE;
}
