// Reading DLGTEMPLATEEX bytes: every field is checked against the end of the data.
#include "windows/dialog_template.h"

#include <cstring>

#include "platform/dialogs.h"

namespace xj::ui {
namespace {

constexpr WORD kTemplateVersion = 1;
constexpr WORD kExtendedSignature = 0xFFFF;
constexpr WORD kOrdinalMark = 0xFFFF;

// Sequential cursor over a byte span; pos_ never exceeds size_, so size_ - pos_ cannot wrap, and a
// failed Read, Bytes or AlignToDword leaves the position unchanged.
class Reader {
 public:
  Reader(const BYTE* bytes, size_t size) : bytes_(bytes), size_(size) {}

  template <typename T>
  bool Read(T& value) {
    if (size_ - pos_ < sizeof(T)) return false;
    // memcpy tolerates unaligned offsets and copies in host byte order, while Put writes the low
    // byte first, so the two agree on a little-endian host.
    std::memcpy(&value, bytes_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }

  // Collects 16-bit units up to a zero word, which is consumed but not stored; running out of data
  // first returns false, with the units read so far already in text.
  bool Text(std::u16string& text) {
    text.clear();
    for (WORD c = 0; Read(c);) {
      if (c == 0) return true;
      text += static_cast<char16_t>(c);
    }
    return false;
  }

  // A leading zero word is an empty name, kOrdinalMark starts an ordinal, and any other word is
  // already the first character of a zero-terminated name.
  bool NameOrNumber(NameOrOrdinal& out) {
    WORD first = 0;
    if (!Read(first)) return false;
    // Reset so no name or ordinal from earlier survives; when even the first word is missing, out
    // is left as it was.
    out = NameOrOrdinal{};
    if (first == 0) return true;
    if (first == kOrdinalMark) {
      out.isOrdinal = true;
      return Read(out.ordinal);
    }
    out.name = static_cast<char16_t>(first);
    std::u16string rest;
    if (!Text(rest)) return false;
    out.name += rest;
    return true;
  }

  bool Bytes(size_t count, std::vector<BYTE>& out) {
    if (size_ - pos_ < count) return false;
    out.assign(bytes_ + pos_, bytes_ + pos_ + count);
    pos_ += count;
    return true;
  }

  bool AlignToDword() {
    // Rounds up to a multiple of four counted from the start of the data, not from the memory
    // address: 26 becomes 28, 28 stays 28.
    const size_t aligned = (pos_ + 3) & ~static_cast<size_t>(3);
    if (aligned > size_) return false;
    pos_ = aligned;
    return true;
  }

 private:
  const BYTE* bytes_;
  size_t size_;
  size_t pos_ = 0;
};

// count receives the item count stored in the header; ReadDialogTemplate uses it to size items.
bool ReadHeader(Reader& in, DialogTemplate& out, WORD& count) {
  WORD version = 0;
  WORD signature = 0;
  if (!in.Read(version) || !in.Read(signature) || version != kTemplateVersion ||
      signature != kExtendedSignature)
    return false;
  if (!in.Read(out.helpId) || !in.Read(out.exStyle) || !in.Read(out.style) || !in.Read(count) ||
      !in.Read(out.x) || !in.Read(out.y) || !in.Read(out.cx) || !in.Read(out.cy) ||
      !in.NameOrNumber(out.menu) || !in.NameOrNumber(out.windowClass) || !in.Text(out.title))
    return false;
  // The font block is present only with DS_SETFONT or DS_SHELLFONT, the same test
  // WriteDialogTemplate uses to write it.
  if ((out.style & (DS_SETFONT | DS_SHELLFONT)) == 0) return true;
  return in.Read(out.pointSize) && in.Read(out.weight) && in.Read(out.italic) &&
         in.Read(out.charset) && in.Text(out.typeface);
}

// Each item starts at the next DWORD boundary, and its creation data is a word count followed by
// that many raw bytes.
bool ReadItem(Reader& in, DialogItemTemplate& item) {
  WORD extraCount = 0;
  return in.AlignToDword() && in.Read(item.helpId) && in.Read(item.exStyle) &&
         in.Read(item.style) && in.Read(item.x) && in.Read(item.y) && in.Read(item.cx) &&
         in.Read(item.cy) && in.Read(item.id) && in.NameOrNumber(item.windowClass) &&
         in.NameOrNumber(item.title) && in.Read(extraCount) &&
         in.Bytes(extraCount, item.creationData);
}

// Low byte first: 0x1234 is written as 0x34 then 0x12.
void Put(std::vector<BYTE>& out, WORD value) {
  out.push_back(static_cast<BYTE>(value & 0xFF));
  out.push_back(static_cast<BYTE>(value >> 8));
}

void Put(std::vector<BYTE>& out, DWORD value) {
  Put(out, static_cast<WORD>(value & 0xFFFF));
  Put(out, static_cast<WORD>(value >> 16));
}

// Appends a zero word after the text, so an empty string is one zero word, which NameOrNumber
// reads back as an empty name.
void Put(std::vector<BYTE>& out, std::u16string_view text) {
  for (const char16_t c : text) Put(out, static_cast<WORD>(c));
  Put(out, WORD{0});
}

void Put(std::vector<BYTE>& out, const NameOrOrdinal& value) {
  if (!value.isOrdinal) return Put(out, std::u16string_view(value.name));
  Put(out, kOrdinalMark);
  Put(out, value.ordinal);
}

// Casting SHORT to WORD keeps the bit pattern, so -1 is written as 0xFFFF and reads back as -1.
void PutRectangle(std::vector<BYTE>& out, SHORT x, SHORT y, SHORT cx, SHORT cy) {
  for (const SHORT value : {x, y, cx, cy}) Put(out, static_cast<WORD>(value));
}

}  // namespace

std::vector<BYTE> WriteDialogTemplate(const DialogTemplate& dialog) {
  std::vector<BYTE> out;
  Put(out, kTemplateVersion);
  Put(out, kExtendedSignature);
  Put(out, dialog.helpId);
  Put(out, dialog.exStyle);
  Put(out, dialog.style);
  Put(out, static_cast<WORD>(dialog.items.size()));
  PutRectangle(out, dialog.x, dialog.y, dialog.cx, dialog.cy);
  Put(out, dialog.menu);
  Put(out, dialog.windowClass);
  Put(out, std::u16string_view(dialog.title));
  if ((dialog.style & (DS_SETFONT | DS_SHELLFONT)) != 0) {
    Put(out, dialog.pointSize);
    Put(out, dialog.weight);
    out.push_back(dialog.italic);
    out.push_back(dialog.charset);
    Put(out, std::u16string_view(dialog.typeface));
  }
  // Zero padding to a multiple of four from the start of the buffer matches AlignToDword, which
  // aligns from the start of the data.
  for (const DialogItemTemplate& item : dialog.items) {
    while (out.size() % 4 != 0) out.push_back(0);
    Put(out, item.helpId);
    Put(out, item.exStyle);
    Put(out, item.style);
    PutRectangle(out, item.x, item.y, item.cx, item.cy);
    Put(out, item.id);
    Put(out, item.windowClass);
    Put(out, item.title);
    Put(out, static_cast<WORD>(item.creationData.size()));
    out.insert(out.end(), item.creationData.begin(), item.creationData.end());
  }
  return out;
}

bool ReadDialogTemplate(const BYTE* bytes, size_t size, DialogTemplate& out) {
  if (bytes == nullptr) return false;
  Reader in(bytes, size);
  // out is cleared first; on failure it keeps whatever fields were read before the error.
  out = DialogTemplate{};
  WORD count = 0;
  if (!ReadHeader(in, out, count)) return false;
  out.items.resize(count);
  for (DialogItemTemplate& item : out.items) {
    if (!ReadItem(in, item)) return false;
  }
  return true;
}

}  // namespace xj::ui
