// The class library's string: UTF-16 text over the stand-in's 16-bit characters, formatted by the
// stand-in's formatter and compared with its string functions.
#pragma once

#include <string>

#include "platform/base.h"

class CString {
 public:
  CString() = default;
  CString(LPCWSTR text);  // null: empty
  CString(const CString&) = default;
  CString(CString&&) = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) = default;
  CString& operator=(LPCWSTR text);

  operator LPCWSTR() const { return text_.c_str(); }
  int GetLength() const { return static_cast<int>(text_.size()); }
  BOOL IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }

  // A writable buffer of at least minLength characters and a null; ReleaseBuffer(newLength) ends
  // the text there (-1: at the first null).
  LPWSTR GetBuffer(int minLength = 0);
  void ReleaseBuffer(int newLength = -1);

  // printf-style formatting through the stand-in's formatter; CString arguments pass as their
  // text.
  template <typename... Args>
  void Format(LPCWSTR format, const Args&... args) {
    FormatText(format, FormatArgument(args)...);
  }
  // The string resource uID of the resource module; FALSE (text unchanged) when it is missing.
  BOOL LoadString(UINT uID);

  // Index of the first match at or after start, -1 for none.
  int Find(LPCWSTR text, int start = 0) const;
  int Find(WCHAR ch, int start = 0) const;
  // Index of the last ch, -1 for none.
  int ReverseFind(WCHAR ch) const;
  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;
  // Replaces every occurrence, left to right without overlaps; returns how many.
  int Replace(LPCWSTR oldText, LPCWSTR newText);
  int Replace(WCHAR oldChar, WCHAR newChar);
  // Removes the white space (blank, tab, CR, LF, vertical tab, form feed) at both ends.
  CString& Trim();
  // lstrcmpiW's order: below 0, 0 or above 0.
  int CompareNoCase(LPCWSTR text) const;

  CString& operator+=(const CString& text);
  CString& operator+=(LPCWSTR text);
  CString& operator+=(WCHAR ch);

 private:
  void FormatText(LPCWSTR format, ...);
  template <typename T>
  static const T& FormatArgument(const T& value) {
    return value;
  }
  static LPCWSTR FormatArgument(const CString& value) { return value; }

  CString(std::u16string text) : text_(std::move(text)) {}
  std::u16string text_;
};

CString operator+(const CString& left, const CString& right);
CString operator+(const CString& left, LPCWSTR right);
CString operator+(LPCWSTR left, const CString& right);
CString operator+(const CString& left, WCHAR right);
bool operator==(const CString& left, const CString& right);
bool operator==(const CString& left, LPCWSTR right);
bool operator==(LPCWSTR left, const CString& right);
