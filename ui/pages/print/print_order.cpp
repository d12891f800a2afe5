#include "ui/pages/print/print_order.h"

#include <algorithm>

namespace {

// How often the whole range of numbers is gone through: a number that occurs more than once is
// rewritten once per pass.
constexpr int kOrderPasses = 5;
constexpr int kFirstNumberAbove = kPrintOrderLastPage + 1;
constexpr int kLastNumberRewritten = 1001;

bool IsOrderSeparator(char16_t c) { return c == u',' || c == u'.' || c == u':'; }

std::u16string DecimalText(int number) {
  std::u16string text;
  for (; number > 0; number /= 10)
    text.insert(text.begin(), static_cast<char16_t>(u'0' + number % 10));
  return text;
}

// Rewrites the first place where the number's digits occur as the highest page, keeping the
// text's length.
void CapFirstOccurrence(std::u16string& order, int number) {
  const std::u16string digits = DecimalText(number);
  const size_t at = order.find(digits);
  if (at == std::u16string::npos) return;
  order[at] = u'1';
  order[at + 1] = u'0';
  if (digits.size() >= 3) order[at + 2] = u';';
}

}  // namespace

std::u16string NormalisePrintOrder(std::u16string_view typed) {
  std::u16string order(typed.substr(0, kPrintOrderChars));
  std::replace_if(order.begin(), order.end(), IsOrderSeparator, u';');
  for (int pass = 0; pass < kOrderPasses; ++pass) {
    for (int number = kFirstNumberAbove; number <= kLastNumberRewritten; ++number)
      CapFirstOccurrence(order, number);
  }
  return order;
}

std::optional<CopiesEntry> ReadCopies(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  const bool negative = i < text.size() && text[i] == u'-';
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  LONGLONG value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    value = std::min<LONGLONG>(value * 10 + (text[i] - u'0'), kCopiesMax + 1LL);
  CopiesEntry entry;
  if (negative && value != 0) {
    entry.outOfRange = true;
  } else if (value > kCopiesMax) {
    entry.count = kCopiesMax;
    entry.outOfRange = true;
  } else {
    entry.count = static_cast<WORD>(value);
  }
  return entry;
}
