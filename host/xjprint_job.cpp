// The job description of xjprint: a JSON file.
//
//   {
//     "printer": "XJ Label 1",             required: the printer's name
//     "document": "Shipping label",        the document name (default: the file's name)
//     "copies": 1,                          1 to 9999 (default 1)
//     "collate": false,                     (default false)
//     "resolution": 300,                    dots per inch, 72 to 2400 (default 300)
//     "features": {"MemoryCard": "ON"},     options of the GPD's features (not Orientation and
//                                           PaperSize, which follow the DEVMODE); others default
//     "devmode": {                          public DEVMODE fields to set; others keep the printer's
//       "dmPaperSize": 256,                 a form number (256: a size of its own)
//       "dmPaperLength": 600,               0.1 mm, 1 to 32767
//       "dmPaperWidth": 1000,               0.1 mm, 1 to 32767
//       "dmOrientation": 1,                 1 portrait, 2 landscape
//       "dmColor": 1                        1 monochrome (2 colours, 1 bit per pixel),
//     },                                    2 colour (24 bits per pixel)
//     "pages": [                            required, at least one page
//       { "texts": [                        the page's text runs, in drawing order
//           { "text": "Hello",              required (UTF-8)
//             "face": "Arial",              required: the face name, at most 31 characters
//             "deviceFont": 3,              a printer font: its face index in the printer's font
//                                           list (1-based); without it the face is TrueType
//             "height": 50,                 required: em height in device units, 1 to 32767
//             "weight": 400,                1 to 1000 (default 400; 600 and above is bold)
//             "italic": false,              (default false)
//             "rotation": 0,                tenths of a degree counter-clockwise, 0 to 3599
//             "color": "#000000",           "#RRGGBB" (default black)
//             "x": 40, "y": 120 } ],        required: the first glyph's origin in device units
//         "graphics": [                     the page's graphics, drawn in order before the texts
//           { "type": "rectangle",          a filled rectangle:
//             "x": 40, "y": 300,            required: its top left corner
//             "width": 600, "height": 4,    required: 1 to 100000
//             "color": "#000000" },         "#RRGGBB" (default black)
//           { "type": "line",               a line:
//             "x1": 40, "y1": 320,          required: its two ends
//             "x2": 640, "y2": 320,
//             "thickness": 3,               1 to 10000 (default 1)
//             "color": "#000000" },
//           { "type": "image",              a picture:
//             "file": "logo.png",           required: a PNG or BMP file, relative to this file
//             "x": 600, "y": 40,            required: its top left corner
//             "width": 200, "height": 100 } ] } ]   its size (default: the picture's dots; one of
//   }                                       the two alone keeps the picture's proportions)
//
// Unknown keys and values of the wrong type or range are errors that name the file, the place as
// a JSON pointer ("/pages/0/texts/1/height") and the problem. A key given twice counts with its
// last value. Of several problems the first in the order of the checks is named, wherever it
// stands in the file: the text must be JSON, then the top level's members (unknown keys in their
// sorted order, then each key in the order above) come before the pages, a page's own members
// before its texts, its texts before its graphics.
//
// The file is read in one pass through the JSON library's event interface, straight into the
// job's records: each object's members are gathered and checked when it closes.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "xjprint.h"

namespace xjprint {
namespace {

using nlohmann::json;

constexpr LONG kLongMin = std::numeric_limits<LONG>::min();
constexpr LONG kLongMax = std::numeric_limits<LONG>::max();
constexpr size_t kMaxFaceLength = LF_FACESIZE - 1;
// Places and sizes of graphics in dots.
constexpr LONG kMinPlace = -1000000;
constexpr LONG kMostPlace = 1000000;
constexpr LONG kMostSize = 100000;

// JSON pointer of a key below an object's pointer ("~" and "/" escaped).
std::string Below(const std::string& pointer, std::string_view key) {
  std::string escaped;
  for (char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return pointer + "/" + escaped;
}

std::string Below(const std::string& pointer, size_t index) {
  return pointer + "/" + std::to_string(index);
}

// A JSON value as the checks see it: its type and, for a scalar, its value. An object or array
// whose members are not read is known by its type alone.
struct Value {
  enum class Type { Null, Object, Array, String, Boolean, Integer, Unsigned, Float };
  Type type = Type::Null;
  long long integer = 0;  // Integer
  unsigned long long unsignedInteger = 0;
  bool boolean = false;
  std::string text;

  static Value Of(Type type) {
    Value value;
    value.type = type;
    return value;
  }
  bool IsInteger() const { return type == Type::Integer || type == Type::Unsigned; }
  // The JSON library's name of the type.
  const char* TypeName() const {
    switch (type) {
      case Type::Null:
        return "null";
      case Type::Object:
        return "object";
      case Type::Array:
        return "array";
      case Type::String:
        return "string";
      case Type::Boolean:
        return "boolean";
      case Type::Integer:
      case Type::Unsigned:
      case Type::Float:
        return "number";
    }
    return "null";
  }
};

// The members of one object, each key once with its last value. Slots are kept for the next
// object, so that reading many objects of one kind reuses their strings.
class Members {
 public:
  void Clear() { size_ = 0; }
  // The value of key, reset to null.
  Value& Set(const std::string& key) {
    for (size_t i = 0; i < size_; ++i) {
      if (slots_[i].first == key) return Reset(slots_[i].second);
    }
    if (size_ == slots_.size()) slots_.emplace_back();
    // Objects of one kind tend to give their keys in the same order: the slot often has it.
    if (slots_[size_].first != key) slots_[size_].first = key;
    return Reset(slots_[size_++].second);
  }
  const Value* Find(std::string_view key) const {
    for (size_t i = 0; i < size_; ++i) {
      if (slots_[i].first == key) return &slots_[i].second;
    }
    return nullptr;
  }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // The members in the order of their keys.
  std::vector<const std::pair<std::string, Value>*> Sorted() const {
    std::vector<const std::pair<std::string, Value>*> sorted;
    for (size_t i = 0; i < size_; ++i) sorted.push_back(&slots_[i]);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    return sorted;
  }
  // The first key in sorted order that is not one of keys, or null.
  const std::string* FirstUnknownKey(std::initializer_list<std::string_view> keys) const {
    const std::string* first = nullptr;
    for (size_t i = 0; i < size_; ++i) {
      const std::string& key = slots_[i].first;
      const bool known = std::any_of(keys.begin(), keys.end(),
                                     [&key](std::string_view name) { return key == name; });
      if (!known && (first == nullptr || key < *first)) first = &key;
    }
    return first;
  }

 private:
  static Value& Reset(Value& value) {
    value.type = Value::Type::Null;
    return value;
  }
  std::vector<std::pair<std::string, Value>> slots_;
  size_t size_ = 0;
};

// Checks the members of objects, reads their values and remembers the first problem.
class JobReader {
 public:
  explicit JobReader(const std::string& file) : file_(file) {}

  const std::string& Error() const { return error_; }

  bool Fail(const std::string& pointer, const std::string& problem) {
    error_ = file_ + ": " + (pointer.empty() ? "top level" : pointer) + ": " + problem;
    return false;
  }

  bool IsObject(const Value& value, const std::string& pointer) {
    return value.type == Value::Type::Object ||
           Fail(pointer, std::string("expected an object, found ") + value.TypeName());
  }

  // Every key of the object must be one of keys.
  bool OnlyKeys(const Members& object, const std::string& pointer,
                std::initializer_list<std::string_view> keys) {
    const std::string* unknown = object.FirstUnknownKey(keys);
    return unknown == nullptr || Fail(Below(pointer, *unknown), "unknown key");
  }

  // An integer in [min, max]; a missing optional key leaves value as it is.
  template <typename T>
  bool Integer(const Members& object, const std::string& pointer, std::string_view key,
               bool required, LONG min, LONG max, T& value) {
    const Value* item = object.Find(key);
    if (item == nullptr) return !required || Fail(Below(pointer, key), "missing");
    if (!item->IsInteger())
      return Fail(Below(pointer, key),
                  std::string("expected an integer, found ") + item->TypeName());
    const long long number = item->type == Value::Type::Integer ? item->integer
                             : item->unsignedInteger > static_cast<unsigned long long>(kLongMax)
                                 ? kLongMax + 1LL
                                 : static_cast<long long>(item->unsignedInteger);
    if (number < min || number > max) {
      return Fail(Below(pointer, key),
                  "out of range " + std::to_string(min) + " to " + std::to_string(max));
    }
    value = static_cast<T>(number);
    return true;
  }

  template <typename T>
  bool Integer(const Members& object, const std::string& pointer, std::string_view key, LONG min,
               LONG max, std::optional<T>& value) {
    if (!object.Contains(key)) return true;
    T number{};
    if (!Integer(object, pointer, key, true, min, max, number)) return false;
    value = number;
    return true;
  }

  bool Boolean(const Members& object, const std::string& pointer, std::string_view key,
               bool& value) {
    const Value* item = object.Find(key);
    if (item == nullptr) return true;
    if (item->type != Value::Type::Boolean)
      return Fail(Below(pointer, key),
                  std::string("expected true or false, found ") + item->TypeName());
    value = item->boolean;
    return true;
  }

  bool Text(const Members& object, const std::string& pointer, std::string_view key, bool required,
            std::string& value) {
    const Value* item = object.Find(key);
    if (item == nullptr) return !required || Fail(Below(pointer, key), "missing");
    if (item->type != Value::Type::String)
      return Fail(Below(pointer, key), std::string("expected a string, found ") + item->TypeName());
    value = item->text;
    return true;
  }

  // A text that names something (a printer, a document, a face): the platform's names end at
  // their first NUL, so a name holding one would name something else.
  bool Name(const Members& object, const std::string& pointer, std::string_view key, bool required,
            std::string& value) {
    if (!Text(object, pointer, key, required, value)) return false;
    return value.find('\0') == std::string::npos ||
           Fail(Below(pointer, key), "holds a NUL character");
  }

  // A key whose value must be a list when it is there.
  bool List(const Members& object, const std::string& pointer, std::string_view key) {
    const Value* item = object.Find(key);
    if (item == nullptr || item->type == Value::Type::Array) return true;
    return Fail(Below(pointer, key), std::string("expected an array, found ") + item->TypeName());
  }

  // The picture of an image file, read once however many pages show it.
  std::shared_ptr<const Picture> PictureOf(const std::string& path, std::string& problem) {
    auto& known = pictures_[path];
    if (known == nullptr) {
      auto picture = std::make_shared<Picture>();
      if (!ReadPicture(path, *picture, problem)) return nullptr;
      known = std::move(picture);
    }
    return known;
  }

 private:
  std::map<std::string, std::shared_ptr<const Picture>> pictures_;
  std::string file_;
  std::string error_;
};

// "#RRGGBB" as RGB(r, g, b).
bool ParseColor(const std::string& text, COLORREF& color) {
  if (text.size() != 7 || text[0] != '#') return false;
  COLORREF value = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return false;
    value = value << 4 | static_cast<COLORREF>(digit);
  }
  color = RGB(value >> 16, value >> 8, value);
  return true;
}

// The "color" of an object, black when it has none.
bool ReadColor(JobReader& reader, const Members& object, const std::string& pointer,
               COLORREF& color) {
  const Value* item = object.Find("color");
  if (item == nullptr) {
    color = RGB(0, 0, 0);
    return true;
  }
  std::string text;
  if (!reader.Text(object, pointer, "color", false, text)) return false;
  return ParseColor(text, color) || reader.Fail(Below(pointer, "color"), "expected \"#RRGGBB\"");
}

bool ReadFontOfRun(JobReader& reader, const Members& object, const std::string& pointer,
                   TextRun& run) {
  std::string face;
  if (!reader.Name(object, pointer, "face", true, face)) return false;
  run.face = xjsim::ToUtf16(face);
  if (run.face.size() > kMaxFaceLength)
    return reader.Fail(Below(pointer, "face"), "longer than 31 characters");
  return reader.Integer(object, pointer, "deviceFont", false, 1, 0xFFFF, run.deviceFont) &&
         reader.Integer(object, pointer, "height", true, 1, 0x7FFF, run.height) &&
         reader.Integer(object, pointer, "weight", false, 1, 1000, run.weight) &&
         reader.Boolean(object, pointer, "italic", run.italic) &&
         reader.Integer(object, pointer, "rotation", false, 0, 3599, run.rotation) &&
         ReadColor(reader, object, pointer, run.color);
}

bool ReadTextRun(JobReader& reader, const Members& object, const std::string& pointer,
                 TextRun& run) {
  if (!reader.OnlyKeys(object, pointer,
                       {"text", "face", "deviceFont", "height", "weight", "italic", "rotation",
                        "color", "x", "y"})) {
    return false;
  }
  std::string text;
  if (!reader.Text(object, pointer, "text", true, text) ||
      !ReadFontOfRun(reader, object, pointer, run) ||
      !reader.Integer(object, pointer, "x", true, kLongMin, kLongMax, run.position.x) ||
      !reader.Integer(object, pointer, "y", true, kLongMin, kLongMax, run.position.y)) {
    return false;
  }
  run.text = xjsim::ToUtf16(text);
  return RunFits(run) ||
         reader.Fail(pointer, "the run's glyphs reach beyond the device's 32-bit coordinates");
}

bool ReadRectangle(JobReader& reader, const Members& object, const std::string& pointer,
                   Graphic& graphic) {
  LONG width = 0, height = 0;
  if (!reader.OnlyKeys(object, pointer, {"type", "x", "y", "width", "height", "color"}) ||
      !reader.Integer(object, pointer, "x", true, kMinPlace, kMostPlace, graphic.box.left) ||
      !reader.Integer(object, pointer, "y", true, kMinPlace, kMostPlace, graphic.box.top) ||
      !reader.Integer(object, pointer, "width", true, 1, kMostSize, width) ||
      !reader.Integer(object, pointer, "height", true, 1, kMostSize, height) ||
      !ReadColor(reader, object, pointer, graphic.color)) {
    return false;
  }
  graphic.box.right = graphic.box.left + width;
  graphic.box.bottom = graphic.box.top + height;
  return true;
}

bool ReadLine(JobReader& reader, const Members& object, const std::string& pointer,
              Graphic& graphic) {
  return reader.OnlyKeys(object, pointer, {"type", "x1", "y1", "x2", "y2", "thickness", "color"}) &&
         reader.Integer(object, pointer, "x1", true, kMinPlace, kMostPlace, graphic.from.x) &&
         reader.Integer(object, pointer, "y1", true, kMinPlace, kMostPlace, graphic.from.y) &&
         reader.Integer(object, pointer, "x2", true, kMinPlace, kMostPlace, graphic.to.x) &&
         reader.Integer(object, pointer, "y2", true, kMinPlace, kMostPlace, graphic.to.y) &&
         reader.Integer(object, pointer, "thickness", false, 1, 10000, graphic.thickness) &&
         ReadColor(reader, object, pointer, graphic.color);
}

// An image's picture, read from its file, and its box: the picture's size, or one side given and
// the other in the picture's proportions, or both given.
bool ReadImage(JobReader& reader, const Members& object, const std::string& pointer,
               const std::string& folder, Graphic& graphic) {
  std::string file;
  std::optional<LONG> width, height;
  if (!reader.OnlyKeys(object, pointer, {"type", "file", "x", "y", "width", "height"}) ||
      !reader.Name(object, pointer, "file", true, file) ||
      !reader.Integer(object, pointer, "x", true, kMinPlace, kMostPlace, graphic.box.left) ||
      !reader.Integer(object, pointer, "y", true, kMinPlace, kMostPlace, graphic.box.top) ||
      !reader.Integer(object, pointer, "width", 1, kMostSize, width) ||
      !reader.Integer(object, pointer, "height", 1, kMostSize, height)) {
    return false;
  }
  const std::string path = !file.empty() && file[0] == '/' ? file : folder + file;
  std::string problem;
  const std::shared_ptr<const Picture> picture = reader.PictureOf(path, problem);
  if (picture == nullptr) return reader.Fail(Below(pointer, "file"), problem);
  const auto scaled = [](LONG side, LONG from, LONG to) {
    return std::max<LONG>(1, static_cast<LONG>(static_cast<int64_t>(side) * to / from));
  };
  const LONG w = width    ? *width
                 : height ? scaled(picture->width, picture->height, *height)
                          : picture->width;
  const LONG h = height  ? *height
                 : width ? scaled(picture->height, picture->width, *width)
                         : picture->height;
  graphic.box.right = graphic.box.left + std::min(w, kMostSize);
  graphic.box.bottom = graphic.box.top + std::min(h, kMostSize);
  graphic.picture = std::move(picture);
  return true;
}

bool ReadGraphic(JobReader& reader, const Members& object, const std::string& pointer,
                 const std::string& folder, Graphic& graphic) {
  std::string type;
  if (!reader.Text(object, pointer, "type", true, type)) return false;
  if (type == "rectangle") {
    graphic.kind = Graphic::Kind::Rectangle;
    return ReadRectangle(reader, object, pointer, graphic);
  }
  if (type == "line") {
    graphic.kind = Graphic::Kind::Line;
    return ReadLine(reader, object, pointer, graphic);
  }
  if (type == "image") {
    graphic.kind = Graphic::Kind::Image;
    return ReadImage(reader, object, pointer, folder, graphic);
  }
  return reader.Fail(Below(pointer, "type"), "expected \"rectangle\", \"line\" or \"image\"");
}

// A page's own members: its two lists.
bool ReadPage(JobReader& reader, const Members& object, const std::string& pointer) {
  return reader.OnlyKeys(object, pointer, {"texts", "graphics"}) &&
         reader.List(object, pointer, "texts") && reader.List(object, pointer, "graphics");
}

bool ReadDevMode(JobReader& reader, const Members& root, const Members& object,
                 DevModeFields& fields) {
  const Value* devmode = root.Find("devmode");
  if (devmode == nullptr) return true;
  const std::string pointer = "/devmode";
  return reader.IsObject(*devmode, pointer) &&
         reader.OnlyKeys(
             object, pointer,
             {"dmPaperSize", "dmPaperLength", "dmPaperWidth", "dmOrientation", "dmColor"}) &&
         reader.Integer(object, pointer, "dmPaperSize", 1, 0x7FFF, fields.paperSize) &&
         reader.Integer(object, pointer, "dmPaperLength", 1, 0x7FFF, fields.paperLength) &&
         reader.Integer(object, pointer, "dmPaperWidth", 1, 0x7FFF, fields.paperWidth) &&
         reader.Integer(object, pointer, "dmOrientation", DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE,
                        fields.orientation) &&
         reader.Integer(object, pointer, "dmColor", DMCOLOR_MONOCHROME, DMCOLOR_COLOR,
                        fields.color);
}

// Feature names with the option each is set to.
bool ReadFeatures(JobReader& reader, const Members& root, const Members& object, Job& job) {
  const Value* features = root.Find("features");
  if (features == nullptr) return true;
  const std::string pointer = "/features";
  if (!reader.IsObject(*features, pointer)) return false;
  for (const auto* member : object.Sorted()) {
    const std::string& feature = member->first;
    if (feature == "Orientation" || feature == "PaperSize")
      return reader.Fail(Below(pointer, feature), "set by the devmode's fields");
    std::string name;
    if (!reader.Name(object, pointer, feature.c_str(), true, name)) return false;
    job.features[feature] = name;
  }
  return true;
}

// The top level's members, before its pages.
bool ReadRoot(JobReader& reader, const Members& root, const Members& features,
              const Members& devmode, Job& job) {
  if (!reader.OnlyKeys(root, "",
                       {"printer", "document", "copies", "collate", "resolution", "features",
                        "devmode", "pages"}) ||
      !reader.Name(root, "", "printer", true, job.printer) ||
      !reader.Name(root, "", "document", false, job.document) ||
      !reader.Integer(root, "", "copies", false, 1, 9999, job.copies) ||
      !reader.Boolean(root, "", "collate", job.collate) ||
      !reader.Integer(root, "", "resolution", false, 72, 2400, job.resolution) ||
      !ReadFeatures(reader, root, features, job) ||
      !ReadDevMode(reader, root, devmode, job.devMode)) {
    return false;
  }
  if (job.printer.empty()) return reader.Fail("/printer", "empty");
  if (!root.Contains("pages")) return reader.Fail("/pages", "missing");
  return reader.List(root, "", "pages");
}

// A JSON library message without its "[json.exception....] " id.
std::string WithoutId(const std::string& what) {
  const size_t end = what.find("] ");
  return end == std::string::npos ? what : what.substr(end + 2);
}

// "line L, column C" of a place in a JSON text (both from 1).
std::string PlaceIn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  const size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  const size_t line =
      1 + static_cast<size_t>(
              std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  const size_t column = lineStart == std::string::npos ? offset : offset - lineStart - 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Walks the JSON text's events into the job: the top level's members, and each page's texts and
// graphics as their objects close. The first page with a problem ends the reading of pages (the
// rest is only parsed); the top level's members are checked once the whole text is JSON.
class JobParser final : public nlohmann::json_sax<json> {
 public:
  JobParser(JobReader& reader, std::string_view text, const std::string& folder, Job& job)
      : reader_(reader), text_(text), folder_(folder), job_(job) {}

  // Parses the text and checks it; false with the reader's error or the JSON problem in error.
  bool Read(std::string& error);

  bool null() override {
    Scalar(Value::Type::Null);
    return true;
  }
  bool boolean(bool value) override {
    if (Value* item = Scalar(Value::Type::Boolean)) item->boolean = value;
    return true;
  }
  bool number_integer(number_integer_t value) override {
    if (Value* item = Scalar(Value::Type::Integer)) item->integer = value;
    return true;
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (Value* item = Scalar(Value::Type::Unsigned)) item->unsignedInteger = value;
    return true;
  }
  bool number_float(number_float_t, const string_t&) override {
    Scalar(Value::Type::Float);
    return true;
  }
  bool string(string_t& value) override {
    if (Value* item = Scalar(Value::Type::String)) item->text = value;
    return true;
  }
  bool binary(binary_t&) override {
    Scalar(Value::Type::Null);
    return true;
  }
  bool start_object(std::size_t) override { return Open(Value::Type::Object); }
  bool key(string_t& key) override {
    if (levels_.back() != Level::Skip) key_ = key;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Value::Type::Array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t offset, const std::string&,
                   const nlohmann::detail::exception& failure) override;

 private:
  // What an open object or array is: the top level, its features or devmode, the list of pages,
  // a page, its lists, a text run or a graphic, or something only parsed.
  enum class Level { Root, Features, DevMode, Pages, Page, Texts, Graphics, Run, Graphic, Skip };

  // A scalar of the type in the open level: the member to fill in, or null where the value is
  // only checked for its type (an element of a list) or not kept.
  Value* Scalar(Value::Type type);
  bool Open(Value::Type type);
  bool Close();
  // The members the open level gathers; null where members are not kept.
  Members* MembersOf(Level level);
  // A new value of key_ in a level that keeps members; the page's lists start again.
  Value& Member(Level level);
  void StartPage(const Value& value);
  void StartElement(Level list, const Value& value);
  void FinishRun();
  void FinishGraphic();
  void FinishPage();
  // "/pages/P/LIST/I", in a string kept from element to element after the page's "/pages/P/".
  const std::string& ElementPointer(const char* list, size_t index) {
    pointer_.resize(pagePointerLength_);
    pointer_ += list;
    pointer_ += '/';
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    pointer_.append(digits, end);
    return pointer_;
  }

  JobReader& reader_;
  std::string_view text_;
  const std::string& folder_;
  Job& job_;
  std::vector<Level> levels_;
  std::string key_;
  static inline const std::string kNoPlace;
  std::string pointer_;
  size_t pagePointerLength_ = 0;  // of the page's "/pages/P/" at the start of pointer_
  std::string jsonError_;
  Value::Type rootType_ = Value::Type::Null;
  Members root_, features_, devmode_, page_, element_;
  size_t pageCount_ = 0;
  std::string pagesError_;  // the first page's problem; no more pages are read after it
  // The page being read: its index, records and problems by kind.
  size_t pageIndex_ = 0;
  Page page_records_;
  size_t textCount_ = 0, graphicCount_ = 0;
  std::string textsError_, graphicsError_;
};

Members* JobParser::MembersOf(Level level) {
  switch (level) {
    case Level::Root:
      return &root_;
    case Level::Features:
      return &features_;
    case Level::DevMode:
      return &devmode_;
    case Level::Page:
      return &page_;
    case Level::Run:
    case Level::Graphic:
      return &element_;
    case Level::Pages:
    case Level::Texts:
    case Level::Graphics:
    case Level::Skip:
      return nullptr;
  }
  return nullptr;
}

Value& JobParser::Member(Level level) {
  if (level == Level::Root && key_ == "pages") {
    job_.pages.clear();
    pageCount_ = 0;
    pagesError_.clear();
  }
  if (level == Level::Page && key_ == "texts") {
    page_records_.texts.clear();
    textCount_ = 0;
    textsError_.clear();
  }
  if (level == Level::Page && key_ == "graphics") {
    page_records_.graphics.clear();
    graphicCount_ = 0;
    graphicsError_.clear();
  }
  return MembersOf(level)->Set(key_);
}

Value* JobParser::Scalar(Value::Type type) {
  if (levels_.empty()) {
    rootType_ = type;
    return nullptr;
  }
  const Level level = levels_.back();
  if (level == Level::Pages) {
    StartPage(Value::Of(type));
  } else if (level == Level::Texts || level == Level::Graphics) {
    StartElement(level, Value::Of(type));
  } else if (MembersOf(level) != nullptr) {
    Value& member = Member(level);
    member.type = type;
    return &member;
  }
  return nullptr;
}

bool JobParser::Open(Value::Type type) {
  const Value value = Value::Of(type);
  if (levels_.empty()) {
    rootType_ = type;
    levels_.push_back(type == Value::Type::Object ? Level::Root : Level::Skip);
    return true;
  }
  const Level level = levels_.back();
  const bool object = type == Value::Type::Object;
  Level opened = Level::Skip;
  switch (level) {
    case Level::Root:
      Member(level).type = type;
      if (object && key_ == "features") {
        features_.Clear();
        opened = Level::Features;
      } else if (object && key_ == "devmode") {
        devmode_.Clear();
        opened = Level::DevMode;
      } else if (!object && key_ == "pages") {
        opened = Level::Pages;
      }
      break;
    case Level::Pages:
      StartPage(value);
      if (object && pagesError_.empty()) opened = Level::Page;
      break;
    case Level::Page:
      Member(level).type = type;
      if (!object && key_ == "texts") opened = Level::Texts;
      if (!object && key_ == "graphics") opened = Level::Graphics;
      break;
    case Level::Texts:
    case Level::Graphics:
      StartElement(level, value);
      if (object && (level == Level::Texts ? textsError_ : graphicsError_).empty())
        opened = level == Level::Texts ? Level::Run : Level::Graphic;
      break;
    case Level::Features:
    case Level::DevMode:
    case Level::Run:
    case Level::Graphic:
      Member(level).type = type;
      break;
    case Level::Skip:
      break;
  }
  if (opened == Level::Run || opened == Level::Graphic) element_.Clear();
  levels_.push_back(opened);
  return true;
}

bool JobParser::Close() {
  const Level level = levels_.back();
  levels_.pop_back();
  if (level == Level::Run) FinishRun();
  if (level == Level::Graphic) FinishGraphic();
  if (level == Level::Page) FinishPage();
  return true;
}

// A page opens (any value in the list of pages); one that is no object is the pages' problem.
void JobParser::StartPage(const Value& value) {
  pageIndex_ = pageCount_++;
  if (!pagesError_.empty()) return;
  if (!reader_.IsObject(value, Below("/pages", pageIndex_))) {
    pagesError_ = reader_.Error();
    return;
  }
  page_.Clear();
  pointer_ = Below("/pages", pageIndex_) + '/';
  pagePointerLength_ = pointer_.size();
  // Pages of a job tend to be alike: room for as many graphics as the last one had.
  page_records_ = Page{};
  if (!job_.pages.empty()) page_records_.graphics.reserve(job_.pages.back().graphics.size());
  textCount_ = graphicCount_ = 0;
  textsError_.clear();
  graphicsError_.clear();
}

// An element of a page's list opens; one that is no object is the list's problem.
void JobParser::StartElement(Level list, const Value& value) {
  const bool texts = list == Level::Texts;
  const size_t index = texts ? textCount_++ : graphicCount_++;
  std::string& error = texts ? textsError_ : graphicsError_;
  if (error.empty() && value.type != Value::Type::Object) {
    reader_.IsObject(value, ElementPointer(texts ? "texts" : "graphics", index));
    error = reader_.Error();
  }
}

// Elements are checked without their place, which most of them never need; one with a problem is
// checked again with its place for the message.
void JobParser::FinishRun() {
  TextRun run;
  if (ReadTextRun(reader_, element_, kNoPlace, run)) {
    page_records_.texts.push_back(std::move(run));
  } else {
    ReadTextRun(reader_, element_, ElementPointer("texts", textCount_ - 1), run);
    textsError_ = reader_.Error();
  }
}

void JobParser::FinishGraphic() {
  Graphic graphic;
  if (ReadGraphic(reader_, element_, kNoPlace, folder_, graphic)) {
    page_records_.graphics.push_back(std::move(graphic));
  } else {
    ReadGraphic(reader_, element_, ElementPointer("graphics", graphicCount_ - 1), folder_, graphic);
    graphicsError_ = reader_.Error();
  }
}

// The page's own members first, then its texts, then its graphics.
void JobParser::FinishPage() {
  if (!ReadPage(reader_, page_, Below("/pages", pageIndex_))) {
    pagesError_ = reader_.Error();
  } else if (!textsError_.empty()) {
    pagesError_ = textsError_;
  } else if (!graphicsError_.empty()) {
    pagesError_ = graphicsError_;
  } else {
    job_.pages.push_back(std::move(page_records_));
  }
}

bool JobParser::parse_error(std::size_t offset, const std::string&,
                            const nlohmann::detail::exception& failure) {
  // A number out of range: the library's message does not say where it stands.
  const bool syntax = dynamic_cast<const json::parse_error*>(&failure) != nullptr;
  jsonError_ = "not valid JSON: " + (syntax ? "" : PlaceIn(text_, offset) + ": ") +
               WithoutId(failure.what());
  return false;
}

bool JobParser::Read(std::string& error) {
  if (!json::sax_parse(text_.begin(), text_.end(), this)) {
    error = jsonError_;
    return false;
  }
  const Value root = Value::Of(rootType_);
  if (!reader_.IsObject(root, "") || !ReadRoot(reader_, root_, features_, devmode_, job_)) {
    error = reader_.Error();
    return false;
  }
  if (!pagesError_.empty()) {
    error = pagesError_;
    return false;
  }
  if (pageCount_ == 0) {
    reader_.Fail("/pages", "a job needs at least one page");
    error = reader_.Error();
    return false;
  }
  return true;
}

// The file's name without its folders, and its folder with the closing slash ("" for none).
std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

bool ReadJob(const std::string& path, Job& job, std::string& error) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) {
    error = path + ": no such job description";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot read the job description";
    return false;
  }
  // The whole file in one read, into memory that is not cleared first.
  const std::streamoff size = file.seekg(0, std::ios::end).tellg();
  file.seekg(0);
  const auto length = static_cast<size_t>(std::max<std::streamoff>(size, 0));
  const std::unique_ptr<char[]> bytes(new char[length + 1]);
  if (!file.read(bytes.get(), static_cast<std::streamsize>(length))) {
    error = path + ": cannot read the job description";
    return false;
  }
  const std::string_view text(bytes.get(), length);
  job = Job{};
  job.document = FileName(path);
  JobReader reader(path);
  const std::string folder = FolderOf(path);
  JobParser parser(reader, text, folder, job);
  if (!parser.Read(error)) {
    // A problem in the text itself names the file here; the reader's name it already.
    if (error.rfind("not valid JSON: ", 0) == 0) error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace xjprint
