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
// a JSON pointer ("/pages/0/texts/1/height") and the problem.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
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
std::string Below(const std::string& pointer, const std::string& key) {
  std::string escaped;
  for (char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return pointer + "/" + escaped;
}

std::string Below(const std::string& pointer, size_t index) {
  return pointer + "/" + std::to_string(index);
}

// Reads the values of one file and remembers the first problem.
class JobReader {
 public:
  explicit JobReader(const std::string& file) : file_(file) {}

  const std::string& Error() const { return error_; }

  bool Fail(const std::string& pointer, const std::string& problem) {
    error_ = file_ + ": " + (pointer.empty() ? "top level" : pointer) + ": " + problem;
    return false;
  }

  bool IsObject(const json& value, const std::string& pointer) {
    return value.is_object() ||
           Fail(pointer, std::string("expected an object, found ") + value.type_name());
  }

  // Every key of the object must be one of keys.
  bool OnlyKeys(const json& object, const std::string& pointer,
                std::initializer_list<const char*> keys) {
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (const char* name : keys) known = known || key == name;
      if (!known) return Fail(Below(pointer, key), "unknown key");
    }
    return true;
  }

  // An integer in [min, max]; a missing optional key leaves value as it is.
  template <typename T>
  bool Integer(const json& object, const std::string& pointer, const char* key, bool required,
               LONG min, LONG max, T& value) {
    const std::string at = Below(pointer, key);
    if (!object.contains(key)) return !required || Fail(at, "missing");
    const json& item = object.at(key);
    if (!item.is_number_integer())
      return Fail(at, std::string("expected an integer, found ") + item.type_name());
    const long long number = item.is_number_unsigned() && item.get<unsigned long long>() > kLongMax
                                 ? static_cast<long long>(kLongMax) + 1
                                 : item.get<long long>();
    if (number < min || number > max) {
      return Fail(at, "out of range " + std::to_string(min) + " to " + std::to_string(max));
    }
    value = static_cast<T>(number);
    return true;
  }

  template <typename T>
  bool Integer(const json& object, const std::string& pointer, const char* key, LONG min, LONG max,
               std::optional<T>& value) {
    if (!object.contains(key)) return true;
    T number{};
    if (!Integer(object, pointer, key, true, min, max, number)) return false;
    value = number;
    return true;
  }

  bool Boolean(const json& object, const std::string& pointer, const char* key, bool& value) {
    if (!object.contains(key)) return true;
    const json& item = object.at(key);
    if (!item.is_boolean())
      return Fail(Below(pointer, key),
                  std::string("expected true or false, found ") + item.type_name());
    value = item.get<bool>();
    return true;
  }

  bool Text(const json& object, const std::string& pointer, const char* key, bool required,
            std::string& value) {
    const std::string at = Below(pointer, key);
    if (!object.contains(key)) return !required || Fail(at, "missing");
    const json& item = object.at(key);
    if (!item.is_string())
      return Fail(at, std::string("expected a string, found ") + item.type_name());
    value = item.get<std::string>();
    return true;
  }

  // A text that names something (a printer, a document, a face): the platform's names end at
  // their first NUL, so a name holding one would name something else.
  bool Name(const json& object, const std::string& pointer, const char* key, bool required,
            std::string& value) {
    if (!Text(object, pointer, key, required, value)) return false;
    return value.find('\0') == std::string::npos ||
           Fail(Below(pointer, key), "holds a NUL character");
  }

  // The list of an array-valued key; a missing key gives an empty list.
  bool List(const json& object, const std::string& pointer, const char* key, const json*& list) {
    static const json kEmpty = json::array();
    list = &kEmpty;
    if (!object.contains(key)) return true;
    const json& item = object.at(key);
    if (!item.is_array())
      return Fail(Below(pointer, key), std::string("expected an array, found ") + item.type_name());
    list = &item;
    return true;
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
bool ReadColor(JobReader& reader, const json& object, const std::string& pointer, COLORREF& color) {
  std::string text = "#000000";
  if (!reader.Text(object, pointer, "color", false, text)) return false;
  return ParseColor(text, color) || reader.Fail(Below(pointer, "color"), "expected \"#RRGGBB\"");
}

bool ReadFontOfRun(JobReader& reader, const json& object, const std::string& pointer,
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

bool ReadTextRun(JobReader& reader, const json& object, const std::string& pointer, TextRun& run) {
  if (!reader.IsObject(object, pointer) ||
      !reader.OnlyKeys(object, pointer,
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

bool ReadRectangle(JobReader& reader, const json& object, const std::string& pointer,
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

bool ReadLine(JobReader& reader, const json& object, const std::string& pointer, Graphic& graphic) {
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
bool ReadImage(JobReader& reader, const json& object, const std::string& pointer,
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

bool ReadGraphic(JobReader& reader, const json& object, const std::string& pointer,
                 const std::string& folder, Graphic& graphic) {
  std::string type;
  if (!reader.IsObject(object, pointer) || !reader.Text(object, pointer, "type", true, type))
    return false;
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

bool ReadPage(JobReader& reader, const json& object, const std::string& pointer,
              const std::string& folder, Page& page) {
  const json* texts = nullptr;
  const json* graphics = nullptr;
  if (!reader.IsObject(object, pointer) ||
      !reader.OnlyKeys(object, pointer, {"texts", "graphics"}) ||
      !reader.List(object, pointer, "texts", texts) ||
      !reader.List(object, pointer, "graphics", graphics))
    return false;
  for (size_t i = 0; i < texts->size(); ++i) {
    TextRun run;
    if (!ReadTextRun(reader, (*texts)[i], Below(Below(pointer, "texts"), i), run)) return false;
    page.texts.push_back(std::move(run));
  }
  for (size_t i = 0; i < graphics->size(); ++i) {
    Graphic graphic;
    if (!ReadGraphic(reader, (*graphics)[i], Below(Below(pointer, "graphics"), i), folder, graphic))
      return false;
    page.graphics.push_back(std::move(graphic));
  }
  return true;
}

bool ReadDevMode(JobReader& reader, const json& root, DevModeFields& fields) {
  if (!root.contains("devmode")) return true;
  const std::string pointer = "/devmode";
  const json& object = root.at("devmode");
  return reader.IsObject(object, pointer) &&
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
bool ReadFeatures(JobReader& reader, const json& root, Job& job) {
  if (!root.contains("features")) return true;
  const std::string pointer = "/features";
  const json& object = root.at("features");
  if (!reader.IsObject(object, pointer)) return false;
  for (const auto& [feature, option] : object.items()) {
    if (feature == "Orientation" || feature == "PaperSize")
      return reader.Fail(Below(pointer, feature), "set by the devmode's fields");
    std::string name;
    if (!reader.Name(object, pointer, feature.c_str(), true, name)) return false;
    job.features[feature] = name;
  }
  return true;
}

bool ReadRoot(JobReader& reader, const json& root, const std::string& folder, Job& job) {
  if (!reader.IsObject(root, "") ||
      !reader.OnlyKeys(root, "",
                       {"printer", "document", "copies", "collate", "resolution", "features",
                        "devmode", "pages"}) ||
      !reader.Name(root, "", "printer", true, job.printer) ||
      !reader.Name(root, "", "document", false, job.document) ||
      !reader.Integer(root, "", "copies", false, 1, 9999, job.copies) ||
      !reader.Boolean(root, "", "collate", job.collate) ||
      !reader.Integer(root, "", "resolution", false, 72, 2400, job.resolution) ||
      !ReadFeatures(reader, root, job) || !ReadDevMode(reader, root, job.devMode)) {
    return false;
  }
  if (job.printer.empty()) return reader.Fail("/printer", "empty");
  if (!root.contains("pages")) return reader.Fail("/pages", "missing");
  const json* pages = nullptr;
  if (!reader.List(root, "", "pages", pages)) return false;
  if (pages->empty()) return reader.Fail("/pages", "a job needs at least one page");
  for (size_t i = 0; i < pages->size(); ++i) {
    Page page;
    if (!ReadPage(reader, (*pages)[i], Below("/pages", i), folder, page)) return false;
    job.pages.push_back(std::move(page));
  }
  return true;
}

// A JSON library message without its "[json.exception....] " id.
std::string WithoutId(const std::string& what) {
  const size_t end = what.find("] ");
  return end == std::string::npos ? what : what.substr(end + 2);
}

// Finds where a JSON text stops being readable: reads it through the library again and keeps the
// place of the first error.
class ErrorLocator final : public nlohmann::json_sax<json> {
 public:
  size_t Offset() const { return offset_; }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t offset, const std::string&,
                   const nlohmann::detail::exception&) override {
    offset_ = offset;
    return false;
  }

 private:
  size_t offset_ = 0;
};

// "line L, column C" of the first error of a JSON text (both from 1).
std::string PlaceOfError(const std::string& text) {
  ErrorLocator locator;
  json::sax_parse(text, &locator);
  const size_t offset = std::min(locator.Offset(), text.size());
  const size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  const size_t line =
      1 + static_cast<size_t>(
              std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  const size_t column = lineStart == std::string::npos ? offset : offset - lineStart - 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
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
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& failure) {
    error = path + ": not valid JSON: " + WithoutId(failure.what());
    return false;
  } catch (const json::exception& failure) {
    // A number out of range: the message does not say where it stands.
    error = path + ": not valid JSON: " + PlaceOfError(text) + ": " + WithoutId(failure.what());
    return false;
  }
  job = Job{};
  job.document = FileName(path);
  JobReader reader(path);
  if (!ReadRoot(reader, root, FolderOf(path), job)) {
    error = reader.Error();
    return false;
  }
  return true;
}

}  // namespace xjprint
