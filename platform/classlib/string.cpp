// The class library's string over std::u16string.
#include <cstdarg>
#include <vector>

#include "platform/class_library.h"
#include "platform/text.h"

namespace {

// A null pointer counts as text of length 0, so the callers below need no null checks of their
// own.
size_t TextLength(LPCWSTR text) {
  return text == nullptr ? 0 : std::char_traits<WCHAR>::length(text);
}

// A null pointer becomes an empty view, so null and empty text behave the same when the string is
// built, searched, appended to or compared.
std::u16string_view View(LPCWSTR text) { return {text == nullptr ? u"" : text, TextLength(text)}; }

// Clamps a count of characters to [0, limit].
size_t Clamp(int count, size_t limit) {
  // Clamp(-3, 5) gives 0 and Clamp(9, 5) gives 5, so callers can take negative or oversized counts
  // without a range check.
  return count < 0 ? 0 : std::min(static_cast<size_t>(count), limit);
}

}  // namespace

CString::CString(LPCWSTR text) : text_(View(text)) {}

CString& CString::operator=(LPCWSTR text) {
  text_ = std::u16string(View(text));
  return *this;
}

// The string only grows, padded with zero characters, and never shrinks. The pointer stays valid
// until text_ changes, and ReleaseBuffer must follow to set the real length.
LPWSTR CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) text_.resize(static_cast<size_t>(minLength));
  return text_.data();
}

void CString::ReleaseBuffer(int newLength) {
  // A negative length cuts at the first null: a buffer grown to 10 that holds "abc" ends at 3. Any
  // other length is clamped to the current size, so this can shorten the text but never lengthen
  // it.
  text_.resize(newLength < 0 ? TextLength(text_.c_str()) : Clamp(newLength, text_.size()));
}

void CString::FormatText(LPCWSTR format, ...) {
  // The formatter is bounded: grow the buffer until the whole text fits.
  std::vector<WCHAR> buffer(256);
  // The buffer goes 256, 512, 1024 and so on, capped at STRSAFE_MAX_CCH. The loop stops on
  // success, on any error other than a short buffer, or once the cap is reached.
  for (;;) {
    va_list args;
    // The arguments are started again on each pass because one formatting call uses up its
    // va_list.
    va_start(args, format);
    HRESULT result = StringCchVPrintfW(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (result != STRSAFE_E_INSUFFICIENT_BUFFER || buffer.size() >= STRSAFE_MAX_CCH) break;
    buffer.resize(std::min<size_t>(buffer.size() * 2, STRSAFE_MAX_CCH));
  }
  // Copies up to the first null, so on a final failure the string holds whatever the formatter
  // left in the buffer.
  text_ = buffer.data();
}

BOOL CString::LoadString(UINT uID) {
  LPCWSTR resource = nullptr;
  // With a buffer length of 0, LoadStringW stores a pointer to the resource's own characters,
  // which have no terminating null. That is why the returned length bounds the copy.
  int length = LoadStringW(AfxGetResourceHandle(), uID, reinterpret_cast<LPWSTR>(&resource), 0);
  // If the resource is missing or empty, the result is FALSE and text_ is left as it was.
  if (length <= 0 || resource == nullptr) return FALSE;
  text_.assign(resource, static_cast<size_t>(length));
  return TRUE;
}

int CString::Find(LPCWSTR text, int start) const {
  // start may equal the length. There, an empty needle is found at start and any other needle is
  // not found.
  if (start < 0 || static_cast<size_t>(start) > text_.size()) return -1;
  size_t at = text_.find(View(text), static_cast<size_t>(start));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(WCHAR ch, int start) const {
  // A ch of 0 makes an empty needle, so the result is start itself.
  const WCHAR text[] = {ch, 0};
  return Find(text, start);
}

int CString::ReverseFind(WCHAR ch) const {
  size_t at = text_.rfind(ch);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const {
  // Left(-1) gives "" and Left(100) on "hello" gives the whole string.
  return CString(text_.substr(0, Clamp(count, text_.size())));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  size_t from = Clamp(first, text_.size());
  // "hello".Mid(3, 10) clamps the count to the 2 characters that remain and gives "lo". Mid(9, 1)
  // starts at 5 and gives "".
  return CString(text_.substr(from, Clamp(count, text_.size() - from)));
}

CString CString::Right(int count) const {
  size_t n = Clamp(count, text_.size());
  // "hello".Right(2) gives n = 2, so the copy starts at 3 and yields "lo".
  return CString(text_.substr(text_.size() - n));
}

int CString::Replace(LPCWSTR oldText, LPCWSTR newText) {
  std::u16string_view from = View(oldText);
  // An empty old text would match at every position without end, so it replaces nothing.
  if (from.empty()) return 0;
  std::u16string_view to = View(newText);
  int count = 0;
  for (size_t at = text_.find(from); at != std::u16string::npos;
       at = text_.find(from, at + to.size())) {
    text_.replace(at, from.size(), to);
    ++count;
  }
  return count;
}

int CString::Replace(WCHAR oldChar, WCHAR newChar) {
  // A newChar of 0 gives an empty replacement, so each oldChar is removed. An oldChar of 0
  // replaces nothing.
  const WCHAR from[] = {oldChar, 0};
  const WCHAR to[] = {newChar, 0};
  return Replace(from, to);
}

CString& CString::Trim() {
  constexpr char16_t kWhiteSpace[] = u" \t\r\n\v\f";
  const size_t first = text_.find_first_not_of(kWhiteSpace);
  // Empty or all-whitespace text leaves nothing to keep.
  if (first == std::u16string::npos) {
    text_.clear();
  } else {
    // Erasing the tail first leaves the leading characters where they are, so first is still the
    // right count to erase.
    text_.erase(text_.find_last_not_of(kWhiteSpace) + 1);
    text_.erase(0, first);
  }
  return *this;
}

int CString::CompareNoCase(LPCWSTR text) const {
  // A null argument compares as empty text.
  return lstrcmpiW(text_.c_str(), text == nullptr ? u"" : text);
}

CString& CString::operator+=(const CString& text) {
  text_ += text.text_;
  return *this;
}

CString& CString::operator+=(LPCWSTR text) {
  text_ += View(text);
  return *this;
}

CString& CString::operator+=(WCHAR ch) {
  text_ += ch;
  return *this;
}

CString operator+(const CString& left, const CString& right) { return CString(left) += right; }
CString operator+(const CString& left, LPCWSTR right) { return CString(left) += right; }
CString operator+(LPCWSTR left, const CString& right) { return CString(left) += right; }
CString operator+(const CString& left, WCHAR right) { return CString(left) += right; }

bool operator==(const CString& left, const CString& right) { return View(left) == View(right); }
// A null pointer on either side compares as empty text.
bool operator==(const CString& left, LPCWSTR right) { return View(left) == View(right); }
bool operator==(LPCWSTR left, const CString& right) { return View(left) == View(right); }
