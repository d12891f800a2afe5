/*
 * Turns the own start/stop-character dialog's result and the stored framing choice into the
 * characters that frame records, and checks the characters typed into the dialog. NormaliseOwnPair
 * is the common path. OwnPairOfResult unpacks a dialog result into it, so a standard pair typed as
 * an own pair is kept as its mode.
 */
#include "ui/pages/transmission/own_framing.h"

#include <cstdio>

#include "settings/library/resource_strings.h"
#include "settings/library/text_helpers.h"

namespace {

// An accepted pair's result holds the start character above the end character's twelve bits.
constexpr INT_PTR kStartCharacterFactor = 4096;
// For example, start 0x02 and end 0x1C pack to 2 × 4096 + 28 = 8220. Unpacking gives 8220 / 4096 =
// 2 and 8220 & 0xFFF = 28.
constexpr INT_PTR kEndCharacterMask = 0xFFF;

bool IsPair(DWORD soh, DWORD etb, XjplFraming framing) {
  // cSoh and cEtb are char, so they pass through BYTE to compare with the 0..255 values.
  return soh == static_cast<BYTE>(framing.cSoh) && etb == static_cast<BYTE>(framing.cEtb);
}

bool IsAsciiAlphanumeric(INT c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

OwnFraming NormaliseOwnPair(DWORD soh, DWORD etb) {
  // The pair (0, 0) is the Reset result.
  if ((soh == 0 && etb == 0) || IsPair(soh, etb, kSohEtbFraming)) return {kFramingSohEtb, 0, 0};
  if (IsPair(soh, etb, kCaretFraming)) return {kFramingCaret, 0, 0};
  return {kFramingOwnPair, soh, etb};
}

OwnFraming OwnPairOfResult(INT_PTR result) {
  return NormaliseOwnPair(static_cast<DWORD>(result / kStartCharacterFactor),
                          static_cast<DWORD>(result & kEndCharacterMask));
}

std::u16string OwnEntryText(DWORD soh, DWORD etb, const std::u16string& customized) {
  if (soh == 0 || etb == 0) return customized;
  char pair[48];
  std::snprintf(pair, sizeof pair, "SOH 0x%02X / ETB 0x%02X - ", static_cast<unsigned>(soh),
                static_cast<unsigned>(etb));
  return std::u16string(pair, pair + std::char_traits<char>::length(pair)) + customized;
}

XjplFraming FramingOfChoice(DWORD dwSohEtb, DWORD ownSoh, DWORD ownEtb) {
  if (dwSohEtb == kFramingSohEtb) return kSohEtbFraming;
  if (dwSohEtb == kFramingCaret) return kCaretFraming;
  return {static_cast<char>(ownSoh), static_cast<char>(ownEtb)};
}

INT TypedFramingCharacter(const char* text) {
  char digits[3] = {};
  for (int i = 0; i < 2 && text[i] != 0; ++i) digits[i] = text[i];
  // The signed char cast maps 0x80..0xFF to negative values, which FramingCharacterRefused
  // refuses.
  return static_cast<signed char>(int_aus_hexstring(digits));
}

bool FramingCharacterRefused(INT character) {
  return character <= 0 || IsAsciiAlphanumeric(character);
}

INT_PTR StartStopResult(INT start, INT stop) { return start * kStartCharacterFactor + stop; }

DWORD StartStopLanguageOffset(const PRN_INTERFACE& record) {
  return LanguageOffset(record.dwSprachModus != 0 ? record.dwSprache : GetLanguage());
}
