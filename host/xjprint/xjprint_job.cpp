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
//     },                                    2 colour (24 bits per pixel); the page they make
//                                           must suit the printer and the host (PageProblem)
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
//             "file": "logo.png",           required: a PNG or BMP file (a regular file), relative
//                                           to this file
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
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "host/xjprint/xjprint_job_reader.h"
#include "platform/sim_files.h"

namespace xjprint {
namespace job_reader {
namespace {

constexpr size_t kMaxFaceLength = LF_FACESIZE - 1;
// Places and sizes of graphics in dots.
constexpr LONG kMinPlace = -1000000;
constexpr LONG kMostPlace = 1000000;
constexpr LONG kMostSize = 100000;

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

}  // namespace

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

namespace {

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
  // An empty name would name the job description's folder.
  if (file.empty()) return reader.Fail(Below(pointer, "file"), "empty");
  const std::string path = file[0] == '/' ? file : folder + file;
  std::string problem;
  const std::shared_ptr<const Picture> picture = reader.PictureOf(path, problem);
  if (picture == nullptr) return reader.Fail(Below(pointer, "file"), problem);
  // A side in the picture's proportions can exceed 32 bits (a 1 x 30000 picture 100000 wide):
  // it is clamped before it is narrowed.
  const auto scaled = [](LONG side, LONG from, LONG to) {
    return static_cast<LONG>(
        std::clamp<int64_t>(static_cast<int64_t>(side) * to / from, 1, kMostSize));
  };
  const LONG w = width    ? *width
                 : height ? scaled(picture->width, picture->height, *height)
                          : std::min(picture->width, kMostSize);
  const LONG h = height  ? *height
                 : width ? scaled(picture->height, picture->width, *width)
                         : std::min(picture->height, kMostSize);
  graphic.box.right = graphic.box.left + w;
  graphic.box.bottom = graphic.box.top + h;
  graphic.picture = std::move(picture);
  return true;
}

}  // namespace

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

bool ReadPage(JobReader& reader, const Members& object, const std::string& pointer) {
  return reader.OnlyKeys(object, pointer, {"texts", "graphics"}) &&
         reader.List(object, pointer, "texts") && reader.List(object, pointer, "graphics");
}

namespace {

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

}  // namespace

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

}  // namespace job_reader

namespace {

// The largest job description read: far above any label job, whose pictures are files of their
// own (a job of 14 MB holds thousands of pages), and short of what reading and parsing one would
// take of memory.
constexpr size_t kMostJobDescriptionBytes = size_t{64} << 20;

// The file's name without its folders, and its folder with the closing slash ("" for none).
std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Memory for a job description's bytes: pages of their own, in place before the file is read
// into them (see VirtualAlloc), released when it goes.
struct TextMemory {
  explicit TextMemory(size_t size)
      : bytes(static_cast<char*>(
            VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))) {}
  ~TextMemory() {
    if (bytes != nullptr) VirtualFree(bytes, 0, MEM_RELEASE);
  }
  TextMemory(const TextMemory&) = delete;
  TextMemory& operator=(const TextMemory&) = delete;

  char* const bytes;  // null where none could be had
};

}  // namespace

bool ReadJob(const std::string& path, Job& job, std::string& error) {
  // Only a regular file has an end to read up to; a folder, a pipe or a device is refused unread.
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) {
    error = path + ": no such job description";
    return false;
  }
  if (const std::string kind = xjsim::NonRegularKindOf(path); !kind.empty()) {
    error = path + ": is " + kind + ", not a job description";
    return false;
  }
  // The whole file in one read, bounded, into memory of its own.
  std::optional<TextMemory> memory;
  size_t length = 0;
  const std::string problem = xjsim::ReadRegularFileInto(
      path, kMostJobDescriptionBytes,
      [&memory](size_t size) {
        memory.emplace(size + 1);
        return memory->bytes;
      },
      length);
  if (!problem.empty()) {
    error = path + ": cannot read the job description: " + problem;
    return false;
  }
  const std::string_view text(memory->bytes, length);
  job = Job{};
  job.document = FileName(path);
  job_reader::JobReader reader(path);
  if (!job_reader::ParseJob(reader, text, FolderOf(path), job, error)) {
    // A problem in the text itself names the file here; the reader's name it already.
    if (error.rfind("not valid JSON: ", 0) == 0) error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace xjprint
