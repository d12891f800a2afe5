// BITMAP and ICON statements, and the reading of the files that statements name. A bitmap resource
// is the .bmp file without its 14-byte file header; an icon file becomes one RT_ICON resource per
// image (ids 1, 2, ... in statement order) and an RT_GROUP_ICON directory of 14-byte entries that
// name those ids.
#include <fstream>
#include <iterator>

#include "internal/bmp_file.h"
#include "internal/unicode.h"
#include "modules/rc_internal.h"

namespace xj::rc {
namespace {

// The .ico header: three WORDs, the third being the image count.
constexpr size_t kIconDirSize = 6;
// The .ico directory entry is 16 bytes; the group entry built by ParseIcon is 14, because the
// 4-byte offset is replaced by a 2-byte id.
constexpr size_t kIconEntrySize = 16;
constexpr WORD kIconResourceType = 1;

// Reads little-endian; callers check the bounds first.
WORD WordAt(const std::vector<BYTE>& bytes, size_t at) {
  return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8);
}

DWORD DwordAt(const std::vector<BYTE>& bytes, size_t at) {
  return static_cast<DWORD>(WordAt(bytes, at)) | static_cast<DWORD>(WordAt(bytes, at + 2)) << 16;
}

struct IconImage {
  // Copied unchanged into the group entry, which is then followed by the size and the image's
  // resource id.
  std::vector<BYTE> entry;  // the 8 bytes before the image's size and offset
  std::vector<BYTE> data;
};

// The images of an .ico file, or why it is not one.
std::string SplitIcon(const std::vector<BYTE>& bytes, std::vector<IconImage>& images) {
  if (bytes.size() < kIconDirSize || WordAt(bytes, 0) != 0 || WordAt(bytes, 2) != kIconResourceType)
    return "is not an icon file";
  const WORD count = WordAt(bytes, 4);
  if (count == 0 || bytes.size() < kIconDirSize + count * kIconEntrySize)
    return "has a damaged directory";
  for (WORD i = 0; i < count; ++i) {
    const size_t entry = kIconDirSize + i * kIconEntrySize;
    const DWORD size = DwordAt(bytes, entry + 8);
    const DWORD offset = DwordAt(bytes, entry + 12);
    // Compares size with what remains after offset instead of adding them, so offset + size cannot
    // overflow.
    if (size == 0 || offset > bytes.size() || size > bytes.size() - offset)
      return "has image " + std::to_string(i + 1) + " outside the file";
    IconImage image;
    image.entry.assign(bytes.begin() + static_cast<std::ptrdiff_t>(entry),
                       bytes.begin() + static_cast<std::ptrdiff_t>(entry + 8));
    image.data.assign(bytes.begin() + offset, bytes.begin() + offset + size);
    images.push_back(std::move(image));
  }
  return "";
}

}  // namespace

// Backslashes become slashes before the lookup, so "res\\a.bmp" is searched as "res/a.bmp". A
// missing string fails at the current token, while a file that is not found fails at the name.
bool ReadNamedFile(Parser& parser, ResourceSink& sink, std::string& name,
                   std::vector<BYTE>& bytes) {
  const Token* next = nullptr;
  if (!parser.Peek(next)) return false;
  const Location where = next->where;
  if (next->kind != TokenKind::String) return parser.Fail("file name expected");
  std::u16string text;
  if (!parser.Strings(text)) return false;
  name = Utf16ToUtf8(text);
  for (char& c : name) c = c == '\\' ? '/' : c;
  const std::string path = sink.FindFile(name, where);
  if (path.empty()) return parser.FailAt(where, "cannot find " + name);
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching end of file counts as success, so an empty file reads as zero bytes and is left to
  // the format checks.
  if (!in.eof() && !in) return parser.FailAt(where, "cannot read " + name);
  return true;
}

bool ParseBitmap(Parser& parser, const Token& name, ResourceSink& sink) {
  std::string file;
  std::vector<BYTE> bytes;
  if (!ReadNamedFile(parser, sink, file, bytes)) return false;
  size_t bitsOffset = 0;
  const std::string problem = CheckBmpFile(bytes.data(), bytes.size(), bitsOffset);
  if (!problem.empty()) return parser.FailAt(name.where, file + " " + problem);
  // CheckBmpFile has already checked the file, so the header bytes removed here are present.
  bytes.erase(bytes.begin(), bytes.begin() + kBmpFileHeaderSize);
  return sink.Add(parser, name.where, kBitmapType, static_cast<WORD>(name.number), sink.Language(),
                  std::move(bytes));
}

// The group is a 6-byte header copied from the .ico layout plus one 14-byte entry per image: two
// images give 6 + 2 * 14 = 34 bytes. Each image is added as its own resource under its new id
// before the group is added under the statement's id.
bool ParseIcon(Parser& parser, const Token& name, ResourceSink& sink) {
  std::string file;
  std::vector<BYTE> bytes;
  if (!ReadNamedFile(parser, sink, file, bytes)) return false;
  std::vector<IconImage> images;
  const std::string problem = SplitIcon(bytes, images);
  if (!problem.empty()) return parser.FailAt(name.where, file + " " + problem);
  std::vector<BYTE> group;
  AppendWord(group, 0);
  AppendWord(group, kIconResourceType);
  AppendWord(group, static_cast<WORD>(images.size()));
  for (IconImage& image : images) {
    const WORD id = sink.NextIconId();
    group.insert(group.end(), image.entry.begin(), image.entry.end());
    AppendDword(group, static_cast<DWORD>(image.data.size()));
    AppendWord(group, id);
    if (!sink.Add(parser, name.where, kIconType, id, sink.Language(), std::move(image.data)))
      return false;
  }
  return sink.Add(parser, name.where, kGroupIconType, static_cast<WORD>(name.number),
                  sink.Language(), std::move(group));
}

}  // namespace xj::rc
