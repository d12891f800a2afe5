// The typed values of the print job: the order in which the pages of a multi-page document are
// printed, and the number of copies of each page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform.h"

// Characters of the stored print order, without its terminating null (szPrintOrder holds 32).
inline constexpr size_t kPrintOrderChars = 31;
// The highest page number a print order names.
inline constexpr int kPrintOrderLastPage = 10;

// The print order as it is stored from what the user typed (at most kPrintOrderChars characters
// of it): "," "." and ":" become the separator ";", and numbers above 10 are rewritten as 10 in
// five passes, each going through the numbers 11 to 1001 and rewriting the first place where the
// number's digits occur: its first two characters become "10" and, for three or more digits, the
// third becomes ";". So "1,3.2:5" gives "1;3;2;5", "1;12;3" gives "1;10;3" and "1;120" gives
// "1;10;". An empty entry stays empty.
std::u16string NormalisePrintOrder(std::u16string_view typed);

// Copies of one page: the count is a 16-bit number, and the entry is kept within 0 to 9999.
inline constexpr int kCopiesMax = 9999;
// Characters of a copies field that are read.
inline constexpr size_t kCopiesChars = 6;

struct CopiesEntry {
  WORD count = 0;           // the whole number read, kept within 0 to kCopiesMax
  bool outOfRange = false;  // the entry was negative or above kCopiesMax: the field is rewritten
};

// The number in a copies field (blanks, a sign and digits; whatever follows is ignored, no digit
// reads as 0), or nothing for an empty field.
std::optional<CopiesEntry> ReadCopies(std::u16string_view text);
