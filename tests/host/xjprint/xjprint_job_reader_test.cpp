// The reading of job descriptions: the JSON scanner hands the JSON library's own events for the
// texts it takes, and a job read through it equals the job the library's parser gives; the texts
// it leaves to the library get the library's result, message and place.
#include "host/xjprint/xjprint_job_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "host/xjprint/xjprint_json_scanner.h"
#include "support/test_support.h"

namespace {

using namespace std::string_literals;
using nlohmann::json;
using xjprint::Job;

// The events of a JSON text as one line each.
class EventRecorder : public nlohmann::json_sax<json> {
 public:
  // One line per library event, each ending in a newline. Two recorders are compared as whole
  // strings, so any difference in the order, kind or value of events makes the strings differ.
  std::string events;

  // Each handler returns what Add returns, which is always true, so the library's SAX parser keeps
  // going to the end of the text.
  bool null() override { return Add("null"); }
  bool boolean(bool value) override { return Add(value ? "true" : "false"); }
  // Integers are split the way the library splits them. A non-negative integer that fits 64 bits
  // comes as unsigned, a negative one that fits comes as integer, and anything beyond comes as a
  // float. A scanner that picks the other kind shows up here.
  bool number_integer(number_integer_t value) override {
    return Add("integer " + std::to_string(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    return Add("unsigned " + std::to_string(value));
  }
  // The value is printed as a hexfloat so its exact bits show, followed by the source text the
  // library passes with it. For example, 1e5 and 1E5 give the same value but record different
  // texts.
  bool number_float(number_float_t value, const string_t& text) override {
    std::ostringstream line;
    line << "float " << std::hexfloat << value << " " << text;
    return Add(line.str());
  }
  bool string(string_t& value) override { return Add("string " + Quoted(value)); }
  bool binary(binary_t&) override { return Add("binary"); }
  // The size the parser passes is recorded as well, so the scanner must pass the same value as the
  // library.
  bool start_object(std::size_t size) override { return Add("{ " + std::to_string(size)); }
  bool key(string_t& value) override { return Add("key " + Quoted(value)); }
  bool end_object() override { return Add("}"); }
  bool start_array(std::size_t size) override { return Add("[ " + std::to_string(size)); }
  bool end_array() override { return Add("]"); }
  // An error is recorded as a single line, without its place or message.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return Add("error");
  }

 private:
  // Appending and returning true is shared by every handler, so a derived class can record as well
  // and still let parsing go on.
  bool Add(const std::string& line) {
    events += line + "\n";
    return true;
  }
  // The bytes of a string in hex, so that NULs and UTF-8 show.
  static std::string Quoted(const std::string& value) {
    std::ostringstream hex;
    for (unsigned char c : value) hex << std::hex << static_cast<int>(c) << ' ';
    return std::to_string(value.size()) + ": " + hex.str();
  }
};

// Everything a job holds, one field a line.
std::string Describe(const Job& job) {
  // Every field of the job is written out, so two descriptions are equal only when the jobs match
  // field by field, including a half-filled job left by a failed read.
  std::ostringstream out;
  out << "printer " << job.printer << "\ndocument " << job.document << "\ncopies " << job.copies
      << "\ncollate " << job.collate << "\nresolution " << job.resolution << "\n";
  for (const auto& [feature, option] : job.features)
    out << "feature " << feature << "=" << option << "\n";
  // Prints "-" for an unset value, so an absent member differs from one set to 0.
  const auto optional = [&out](const char* name, const std::optional<SHORT>& value) {
    out << name << " " << (value ? std::to_string(*value) : "-") << "\n";
  };
  optional("paperSize", job.devMode.paperSize);
  optional("paperLength", job.devMode.paperLength);
  optional("paperWidth", job.devMode.paperWidth);
  optional("orientation", job.devMode.orientation);
  optional("color", job.devMode.color);
  // Text and face are printed as UTF-16 code units, as integers, so surrogate pairs and NULs can
  // be compared. A picture is printed only as whether one was loaded, not as its pixels.
  for (const xjprint::Page& page : job.pages) {
    out << "page\n";
    for (const xjprint::TextRun& run : page.texts) {
      out << " text";
      for (char16_t unit : run.text) out << " " << static_cast<int>(unit);
      out << " face";
      for (char16_t unit : run.face) out << " " << static_cast<int>(unit);
      out << " font " << run.deviceFont << " height " << run.height << " weight " << run.weight
          << " italic " << run.italic << " rotation " << run.rotation << " color " << run.color
          << " at " << run.position.x << "," << run.position.y << "\n";
    }
    for (const xjprint::Graphic& graphic : page.graphics) {
      out << " graphic " << static_cast<int>(graphic.kind) << " color " << graphic.color << " box "
          << graphic.box.left << "," << graphic.box.top << "," << graphic.box.right << ","
          << graphic.box.bottom << " line " << graphic.from.x << "," << graphic.from.y << ","
          << graphic.to.x << "," << graphic.to.y << "," << graphic.thickness << " picture "
          << (graphic.picture != nullptr) << "\n";
    }
  }
  return out.str();
}

// The result of reading a text as a job description, on our scanner's path or on the library's.
struct Outcome {
  // Whether the read succeeded, the message it left and the Describe output of the job.
  bool ok = false;
  std::string error;
  std::string job;
};

// Each call starts from a fresh job and reader, with the document preset to "job.json", so the
// scanner path and the library path begin alike. The folder argument, which other tests give as a
// directory ending in '/', is empty here.
Outcome Read(std::string_view text, bool libraryOnly) {
  Job job;
  job.document = "job.json";
  xjprint::job_reader::JobReader reader("job.json");
  Outcome outcome;
  // libraryOnly selects the path that skips the scanner; that path's result is the reference the
  // scanner path must match.
  outcome.ok = libraryOnly ? xjprint::job_reader::ParseJobWithLibraryForTesting(reader, text, "",
                                                                                job, outcome.error)
                           : xjprint::job_reader::ParseJob(reader, text, "", job, outcome.error);
  // The job is described even after a failure, so both paths must also leave the same partial job.
  outcome.job = Describe(job);
  return outcome;
}

// A job for "XJ Label 1" of one empty page, with more members after its own.
std::string JobWith(const std::string& members) {
  // For example, JobWith(R"("copies": 2)") gives {"printer": "XJ Label 1", "pages": [{}],
  // "copies": 2}. An empty argument gives the job with no comma added.
  return R"({"printer": "XJ Label 1", "pages": [{}])" + (members.empty() ? "" : ", " + members) +
         "}";
}

// A job whose one page has one text run of the given JSON string.
std::string JobWithText(const std::string& jsonString) {
  // The argument is spliced in raw, so it must be a whole JSON string literal with its quotes, or
  // a deliberately broken one.
  return R"({"printer": "XJ Label 1", "pages": [{"texts": [{"text": )" + jsonString +
         R"(, "face": "Arial", "height": 10, "x": 0, "y": 0}]}]})";
}

struct JsonTextCase {
  const char* name;
  std::string text;
};

// The name becomes part of the test name, so it must hold only letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<JsonTextCase>& info) { return info.param.name; }

// Checks that a text gives the same success, the same error message and the same described job on
// both paths.
void ExpectSameOutcome(const std::string& text) {
  const Outcome scanned = Read(text, false);
  const Outcome library = Read(text, true);
  EXPECT_EQ(scanned.ok, library.ok);
  EXPECT_EQ(scanned.error, library.error);
  EXPECT_EQ(scanned.job, library.job);
}

// Well-formed texts at the edges of what JSON allows: the scanner takes them.
class ScannedTextTest : public ::testing::TestWithParam<JsonTextCase> {};

// The library must accept the text first, which proves the case itself is valid JSON. The scanner
// must then accept it too and emit the same event lines.
TEST_P(ScannedTextTest, HandsTheLibrarysEvents) {
  const std::string& text = GetParam().text;
  EventRecorder library, scanned;
  ASSERT_TRUE(json::sax_parse(text, &library));
  EXPECT_TRUE(xjprint::json_scanner::ScanJson(text, scanned));
  EXPECT_EQ(scanned.events, library.events);
}

TEST_P(ScannedTextTest, GivesTheJobOfTheLibrarysParser) { ExpectSameOutcome(GetParam().text); }

// 5000 nested empty arrays: 5000 start events followed by 5000 end events.
const std::string kDeepNesting = std::string(5000, '[') + std::string(5000, ']');

// Among the number cases: 18446744073709551615 (2^64-1) is the largest unsigned value, and 2^64 no
// longer fits and becomes a float. 9223372036854775808 (2^63) still comes as unsigned, -2^63 as
// integer, and -2^63-1 as a float. "2.0" is a float even though its value is whole. The top-level
// array and scalar are not jobs, so the comparison of outcomes there covers a failed read.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScannedTextTest,
    ::testing::Values(
        JsonTextCase{"PlainJob", JobWithText(R"("Hello")")},
        JsonTextCase{"Escapes", JobWithText(R"("\" \\ \/ \b \f \n \r \t")")},
        JsonTextCase{"UnicodeEscapes", JobWithText(R"("\u0041\u00e9\u20AC\u0000\uFFFF")")},
        JsonTextCase{"SurrogatePairs", JobWithText(R"("\ud83d\ude00 \uD800\uDC00 \uDBFF\uDFFF")")},
        JsonTextCase{"Utf8", JobWithText("\"\x7F \xC2\x80 \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF "
                                         "\xEE\x80\x80 \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF\"")},
        JsonTextCase{"LargestUnsigned", JobWith(R"("copies": 18446744073709551615)")},
        JsonTextCase{"BeyondUnsigned", JobWith(R"("copies": 18446744073709551616)")},
        JsonTextCase{"LargestSignedPlusOne", JobWith(R"("copies": 9223372036854775808)")},
        JsonTextCase{"LeastSigned", JobWith(R"("copies": -9223372036854775808)")},
        JsonTextCase{"BeyondSigned", JobWith(R"("copies": -9223372036854775809)")},
        JsonTextCase{"ManyDigits", JobWith(R"("copies": 123456789012345678901234567890)")},
        JsonTextCase{"NegativeZero", JobWith(R"("copies": 1, "resolution": -0)")},
        JsonTextCase{"Fraction", JobWith(R"("copies": 2.0)")},
        JsonTextCase{"ExponentForms",
                     R"([1e5, 1E5, 1e+5, 1e-5, -0.0, 0e0, 2.5E-3, 1.7976931348623157e308])"},
        JsonTextCase{"SmallestDouble", "[4.9e-324]"},
        JsonTextCase{"Literals", JobWith(R"("collate": true, "x": [false, null])")},
        JsonTextCase{
            "NestedUnknownValues",
            JobWith(R"("extra": {"a": [1, {"b": [true, false, null, "x", 1.5]}], "c": {}})")},
        JsonTextCase{"Whitespace",
                     " \t\r\n{ \t\r\n\"printer\" \t\r\n: \t\r\n\"XJ Label 1\" \t\r\n, "
                     "\"pages\":[ {\n} ] \t\r\n} \t\r\n"},
        JsonTextCase{"ByteOrderMark", "\xEF\xBB\xBF" + JobWith("")},
        JsonTextCase{"DuplicateKeys", JobWith(R"("copies": 2, "copies": 3)")},
        JsonTextCase{"EmptyKeyAndString", JobWith(R"("": "")")},
        JsonTextCase{"DeepNesting", JobWith(R"("deep": )" + kDeepNesting)},
        JsonTextCase{"TopLevelArray", "[]"}, JsonTextCase{"TopLevelScalar", "\"job\""}),
    CaseName);

// Texts the scanner leaves to the library: errors, and what it does not take itself.
class LibraryTextTest : public ::testing::TestWithParam<JsonTextCase> {};

// The scanner must decline the text by returning false. The whole read must then give the library
// path's result, message and job.
TEST_P(LibraryTextTest, GivesTheLibrarysResult) {
  const std::string& text = GetParam().text;
  EventRecorder scanned;
  EXPECT_FALSE(xjprint::json_scanner::ScanJson(text, scanned));
  ExpectSameOutcome(text);
}

// The NulAfterTheJob case uses the s suffix so that the NUL and " x" stay in the std::string; a
// plain char literal would end at the NUL. TabInString fails because a raw tab is a control
// character, which JSON does not allow inside a string.
INSTANTIATE_TEST_SUITE_P(
    Texts, LibraryTextTest,
    ::testing::Values(JsonTextCase{"Empty", ""}, JsonTextCase{"OnlyWhitespace", " \n"},
                      JsonTextCase{"LeadingZero", JobWith(R"("copies": 01)")},
                      JsonTextCase{"BareMinus", JobWith(R"("copies": -)")},
                      JsonTextCase{"NoFractionDigits", JobWith(R"("copies": 1.)")},
                      JsonTextCase{"NoIntegerDigits", JobWith(R"("copies": .5)")},
                      JsonTextCase{"NoExponentDigits", JobWith(R"("copies": 1e)")},
                      JsonTextCase{"NumberOverflow", JobWith(R"("copies": 1e999)")},
                      JsonTextCase{"RoundsToZero", "[1e-400]"},
                      JsonTextCase{"LoneHighSurrogate", JobWithText(R"("\ud83d")")},
                      JsonTextCase{"HighSurrogateWithoutLow", JobWithText(R"("\ud83d\u0041")")},
                      JsonTextCase{"LoneLowSurrogate", JobWithText(R"("\ude00")")},
                      JsonTextCase{"ShortUnicodeEscape", JobWithText(R"("\u12")")},
                      JsonTextCase{"UnknownEscape", JobWithText(R"("\x")")},
                      JsonTextCase{"ControlCharacter", JobWithText("\"a\x01z\"")},
                      JsonTextCase{"TabInString", JobWithText("\"a\tz\"")},
                      JsonTextCase{"OverlongUtf8", JobWithText("\"\xC0\x80\"")},
                      JsonTextCase{"Utf8Surrogate", JobWithText("\"\xED\xA0\x80\"")},
                      JsonTextCase{"BeyondUnicode", JobWithText("\"\xF4\x90\x80\x80\"")},
                      JsonTextCase{"TruncatedUtf8", JobWithText("\"\xE2\x82\"")},
                      JsonTextCase{"LoneContinuationByte", JobWithText("\"\x80\"")},
                      JsonTextCase{"UnclosedString", R"({"printer": "XJ Label 1)"},
                      JsonTextCase{"TrailingCommaInArray",
                                   R"({"printer": "XJ Label 1", "pages": [{},]})"},
                      JsonTextCase{"TrailingCommaInObject", JobWith(R"("copies": 1,)")},
                      JsonTextCase{"MissingColon", R"({"printer" "XJ Label 1", "pages": [{}]})"},
                      JsonTextCase{"TrailingGarbage", JobWith("") + " x"},
                      JsonTextCase{"SecondValue", JobWith("") + " {}"},
                      JsonTextCase{"BrokenByteOrderMark", "\xEF\xBB" + JobWith("")},
                      JsonTextCase{"ByteOrderMarkAfterWhitespace", " \xEF\xBB\xBF" + JobWith("")},
                      JsonTextCase{"FormFeed", "\f" + JobWith("")},
                      JsonTextCase{"BadLiteral", JobWith(R"("collate": tru)")},
                      // The library ends the text at a NUL byte outside a string.
                      JsonTextCase{"NulAfterTheJob", JobWith("") + "\0 x"s}),
    CaseName);

// The library's events of each of the values, one after the other.
std::string LibraryEvents(const std::vector<std::string>& values) {
  // Each value is parsed on its own into one recorder, so the result is the events of each value
  // in turn, with no list events around them.
  EventRecorder library;
  for (const std::string& value : values) EXPECT_TRUE(json::sax_parse(value, &library)) << value;
  return library.events;
}

// Elements of a list scanned from the first one's start: the events are those of each element
// alone, and scanning stops after the count asked for.
struct ListElementsCase {
  const char* name;
  std::vector<std::string> elements;
  // Placed between consecutive elements only, not before the first.
  std::string between;  // around the commas
  // Must not be read, because scanning stops after the requested count of elements.
  std::string after;    // the text after the last element, not read
};

class ListElementsTest : public ::testing::TestWithParam<ListElementsCase> {};

TEST_P(ListElementsTest, HandsTheEventsOfEachElement) {
  const ListElementsCase& c = GetParam();
  std::string text;
  // Joins the elements with between, then appends after. For StopsAfterTheCount this gives "1,{},
  // not JSON" with a count of 2. The text starts at the first element and not at a '[', which is
  // why the "]" after the last element belongs to an enclosing list.
  for (const std::string& element : c.elements) text += (text.empty() ? "" : c.between) + element;
  text += c.after;
  EventRecorder scanned;
  EXPECT_TRUE(xjprint::json_scanner::ScanListElements(text, c.elements.size(), scanned));
  EXPECT_EQ(scanned.events, LibraryEvents(c.elements));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListElementsTest,
    ::testing::Values(ListElementsCase{.name = "OneObject",
                                       .elements = {R"({"a": [1, "x"]})"},
                                       .between = "",
                                       .after = "]"},
                      ListElementsCase{.name = "ValuesOfEachKind",
                                       .elements = {R"({"a": {}})", "[true, null, []]", R"("s\"]")",
                                                    "-2.5e3", "18446744073709551615", "false"},
                                       .between = " \n, \t",
                                       .after = " ]}"},
                      ListElementsCase{.name = "StopsAfterTheCount",
                                       .elements = {"1", "{}"},
                                       .between = ",",
                                       .after = ", not JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each text must be refused: "1 2" has no comma, "1," ends before the second element, "1,]" closes
// the list before the count is reached, "tru" is a bad literal, "[1" is never closed, and "" has
// no element at all.
TEST(ListElementsTest, GivesUpOnABrokenList) {
  for (const auto& [text, count] : std::vector<std::pair<std::string, size_t>>{
           {"1 2", 2}, {"1,", 2}, {"1,]", 2}, {R"({"a": tru})", 1}, {"[1", 1}, {"", 1}}) {
    SCOPED_TRACE(text);
    EventRecorder scanned;
    EXPECT_FALSE(xjprint::json_scanner::ScanListElements(text, count, scanned));
  }
}

// A handler that passes over the objects and lists in the top-level list, noting where each
// starts.
class ElementSkipper final : public EventRecorder {
 public:
  // The byte offset at which each skipped value starts, in the order they were met.
  std::vector<size_t> skipped;

  // Accepts a skip only at depth 1, that is, for a value directly inside the top-level list.
  // SkippedValueTest expects no events at all for an accepted value. Skipped values never reach
  // the start and end handlers below, so they leave depth_ unchanged.
  bool SkipsValueAt(size_t offset) {
    if (depth_ != 1) return false;
    skipped.push_back(offset);
    return true;
  }
  // The depth changes before delegating, so the base class still records the event.
  bool start_object(std::size_t size) override {
    ++depth_;
    return EventRecorder::start_object(size);
  }
  bool start_array(std::size_t size) override {
    ++depth_;
    return EventRecorder::start_array(size);
  }
  bool end_object() override {
    --depth_;
    return EventRecorder::end_object();
  }
  bool end_array() override {
    --depth_;
    return EventRecorder::end_array();
  }

 private:
  int depth_ = 0;
};

// Brackets and escaped quotes inside strings do not end what is skipped; the rest of the text is
// scanned as before.
TEST(SkippedValueTest, EndsAtItsClosingBracket) {
  // In first, the string "]}\"{[" holds brackets and an escaped quote, and "\\" is a lone
  // backslash whose following quote really does close the string. In second, "\\\"" is a backslash
  // followed by an escaped quote.
  const std::string first = R"({"a": "]}\"{[", "b": [{}, "\\"]})";
  const std::string second = R"([[], "]", {"c": "\\\""}])";
  const std::string text = "[" + first + ", 1, " + second + ",\n\"x\"]";
  ElementSkipper scanned;
  EXPECT_TRUE(xjprint::json_scanner::ScanJson(text, scanned));
  // Both objects and lists are skipped whole, so only the top-level list, the 1 and "x" give
  // events.
  EXPECT_EQ(scanned.events, LibraryEvents({R"([1, "x"])"}));
  // The first value starts right after the opening '[' at offset 1; the second starts wherever
  // second was placed.
  EXPECT_EQ(scanned.skipped, (std::vector<size_t>{1, text.find(second)}));
}

TEST(SkippedValueTest, GivesUpAtTheEndOfTheText) {
  // The texts end inside a skipped value: an unclosed object, a string that swallows "}]", and a
  // string ending in a backslash.
  for (const std::string text : {R"([{"a": [1]})", R"([{"a": "x}])", R"([["\)"}) {
    SCOPED_TRACE(text);
    ElementSkipper scanned;
    EXPECT_FALSE(xjprint::json_scanner::ScanJson(text, scanned));
  }
}

// The path of a picture file that pages show (a red dot), written once.
const std::string& PicturePath() {
  // A function-local static, so the picture file is written once per test process and shared by
  // every page that uses it.
  static const std::string path = [] {
    const std::string file = xjtest::MakeTempDir("job-reader") + "/dot.png";
    std::string error;
    // A 1 by 1 picture made of the three bytes FF 00 00.
    EXPECT_TRUE(xjprint::WritePng(file, 1, 1, false, {0xFF, 0, 0}, error)) << error;
    return file;
  }();
  return path;
}

// Page @ of a job (PICTURE: the picture's path): texts with escapes, UTF-8 and brackets in their
// strings, a rectangle, a line and the picture, placed by the page's index so that pages out of
// order show.
constexpr std::string_view kRichPage = R"({"texts": [
    {"text": "Page @ \"]}{[\" \u00e9 \ud83d\ude00", "face": "Arial", "height": 20, "x": @,
     "y": 40, "color": "#102030"},
    {"text": "Zeile", "face": "Courier", "deviceFont": 2, "height": 30, "weight": 700,
     "italic": true, "rotation": 900, "x": 10, "y": @}],
  "graphics": [
    {"type": "rectangle", "x": @, "y": 7, "width": 3, "height": 300},
    {"type": "line", "x1": 0, "y1": @, "x2": 100, "y2": 5, "thickness": 2, "color": "#FF0000"},
    {"type": "image", "file": "PICTURE", "x": 5, "y": @, "width": 10}]})";

// Replaces every '@' with the index, then the first "PICTURE" (7 characters) with the picture's
// path. For example, RichPage(12) places the first text at x 12 and the second at y 12. The
// inserted digits contain no '@', so the search can resume at the same offset.
std::string RichPage(size_t i) {
  std::string page(kRichPage);
  for (size_t at = page.find('@'); at != std::string::npos; at = page.find('@', at))
    page.replace(at, 1, std::to_string(i));
  return page.replace(page.find("PICTURE"), 7, PicturePath());
}

// A job for "XJ Label 1" of count pages, each made by page from its index, with more top-level
// members before and after its list.
std::string JobOfPages(size_t count, const std::function<std::string(size_t)>& page,
                       const std::string& before = "", const std::string& after = "") {
  // The before text is inserted directly ahead of "pages", so it must end with its own ", ". The
  // after text follows the list behind a comma. JobOfPages(2, f) gives {"printer": "XJ Label 1",
  // "pages": [f(0),\nf(1)]}.
  std::string pages;
  for (size_t i = 0; i < count; ++i) pages += (i == 0 ? "" : ",\n") + page(i);
  return R"({"printer": "XJ Label 1", )" + before + R"("pages": [)" + pages + "]" +
         (after.empty() ? "" : ", " + after) + "}";
}

// Rich pages but page 40 (0-based), whose text is given.
std::string JobWithPage40(const std::string& page40, const std::string& after = "") {
  // Sixty pages with page 40 swapped out, so a problem there sits well past the first pages and
  // runs.
  return JobOfPages(
      60, [&](size_t i) { return i == 40 ? page40 : RichPage(i); }, "", after);
}

using xjprint::job_reader::PageThreads;

// The result of reading a text with its pages on threads, and whether they were read there.
Outcome ReadOnThreads(std::string_view text, const PageThreads& threads, bool& pagesOnThreads) {
  // pagesOnThreads is an output. Callers preset it to the opposite of what they expect, so a flag
  // left untouched fails their check.
  Job job;
  job.document = "job.json";
  xjprint::job_reader::JobReader reader("job.json");
  Outcome outcome;
  outcome.ok = xjprint::job_reader::ParseJobForTesting(reader, text, "", job, outcome.error,
                                                       threads, pagesOnThreads);
  outcome.job = Describe(job);
  return outcome;
}

// A job text and the threads that read its pages.
struct ThreadsCase {
  const char* name;
  std::function<std::string()> text;
  PageThreads threads;
};

std::string ThreadsCaseName(const ::testing::TestParamInfo<ThreadsCase>& info) {
  return info.param.name;
}
void PrintTo(const ThreadsCase& c, std::ostream* out) { *out << c.name; }

// Jobs read whole on threads: the job is the one that one thread reads.
class PagesOnThreadsTest : public ::testing::TestWithParam<ThreadsCase> {};

// The reference is a read with default PageThreads {}, which the test expects not to use threads,
// so the job built on threads must equal the job built on one thread.
TEST_P(PagesOnThreadsTest, GiveTheJobOfOneThread) {
  const std::string text = GetParam().text();
  bool onThreads = false;
  const Outcome threaded = ReadOnThreads(text, GetParam().threads, onThreads);
  EXPECT_TRUE(onThreads);
  EXPECT_TRUE(threaded.ok) << threaded.error;
  bool onOneThread = true;
  const Outcome oneThread = ReadOnThreads(text, {}, onOneThread);
  EXPECT_FALSE(onOneThread);
  EXPECT_TRUE(oneThread.ok) << oneThread.error;
  EXPECT_EQ(threaded.job, oneThread.job);
}

// 100 pages of 100 rectangles, about 7 KB each.
std::string RectanglePage(size_t i) {
  // Rectangle r of page i sits at x r and y i, so both the rectangle order and the page order show
  // in the description.
  std::string rectangles;
  for (size_t r = 0; r < 100; ++r) {
    rectangles += (r == 0 ? "" : ", ") + R"({"type": "rectangle", "x": )"s + std::to_string(r) +
                  R"(, "y": )" + std::to_string(i) + R"(, "width": 3, "height": 300})";
  }
  return R"({"graphics": [)" + rectangles + "]}";
}

// By the case names, a runBytes of 1 gives each page its own run, 2000 groups several rich pages
// into one run, and 1 << 20 exceeds the whole text. In KeysGivenTwiceInPages, each page's
// "graphics" and "texts" come first with wrong values and then again through
// RichPage(i).substr(1), which drops the page's '{'. The case must still read, so the later value
// of a repeated key is the one used.
INSTANTIATE_TEST_SUITE_P(
    Jobs, PagesOnThreadsTest,
    ::testing::Values(ThreadsCase{.name = "OnePage",
                                  .text = [] { return JobOfPages(1, RichPage); },
                                  .threads = {.workers = 3, .runBytes = 1}},
                      ThreadsCase{.name = "EachPageARun",
                                  .text = [] { return JobOfPages(9, RichPage); },
                                  .threads = {.workers = 3, .runBytes = 1}},
                      ThreadsCase{.name = "RunsOfSeveralPages",
                                  .text = [] { return JobOfPages(60, RichPage); },
                                  .threads = {.workers = 3, .runBytes = 2000}},
                      ThreadsCase{.name = "OneThread",
                                  .text = [] { return JobOfPages(60, RichPage); },
                                  .threads = {.workers = 1, .runBytes = 1}},
                      ThreadsCase{.name = "MoreThreadsThanRuns",
                                  .text = [] { return JobOfPages(5, RichPage); },
                                  .threads = {.workers = 7, .runBytes = 1 << 20}},
                      ThreadsCase{.name = "ManyRectangles",
                                  .text = [] { return JobOfPages(100, RectanglePage); },
                                  .threads = {.workers = 7, .runBytes = 64 * 1024}},
                      ThreadsCase{.name = "EmptyPages",
                                  .text =
                                      [] {
                                        return JobOfPages(20, [](size_t i) {
                                          return i % 2 == 0 ? "{}"
                                                            : R"({"texts": [], "graphics": []})";
                                        });
                                      },
                                  .threads = {.workers = 3, .runBytes = 1}},
                      ThreadsCase{.name = "KeysGivenTwiceInPages",
                                  .text =
                                      [] {
                                        return JobOfPages(20, [](size_t i) {
                                          return R"({"graphics": [1], "texts": 5, )" +
                                                 RichPage(i).substr(1);
                                        });
                                      },
                                  .threads = {.workers = 3, .runBytes = 1}},
                      ThreadsCase{.name = "TopLevelBeforeAndAfterThePages",
                                  .text =
                                      [] {
                                        return JobOfPages(
                                            30, RichPage, R"("copies": 3, "collate": true, )",
                                            R"("features": {"MemoryCard": "ON"}, "devmode": )"
                                            R"({"dmOrientation": 2}, "resolution": 203)");
                                      },
                                  .threads = {.workers = 3, .runBytes = 1500}},
                      ThreadsCase{.name = "ByteOrderMarkAndWhitespace",
                                  .text =
                                      [] {
                                        return "\xEF\xBB\xBF\n" + JobOfPages(30, [](size_t i) {
                                                 return " \t\r\n" + RichPage(i);
                                               });
                                      },
                                  .threads = {.workers = 3, .runBytes = 1}}),
    ThreadsCaseName);

// Jobs the threads do not read whole: read again on one thread, with the library's result and
// message.
class ReadAgainOnOneThreadTest : public ::testing::TestWithParam<ThreadsCase> {};

// When the threads give up, the flag must end false and the result must match the library path,
// message and partial job included.
TEST_P(ReadAgainOnOneThreadTest, GivesTheLibrarysResult) {
  const std::string text = GetParam().text();
  bool onThreads = true;
  const Outcome threaded = ReadOnThreads(text, GetParam().threads, onThreads);
  const Outcome library = Read(text, true);
  EXPECT_FALSE(onThreads);
  EXPECT_EQ(threaded.ok, library.ok);
  EXPECT_EQ(threaded.error, library.error);
  EXPECT_EQ(threaded.job, library.job);
}

// By the case names, the runBytes of 1 puts each page in a run of its own, spread over three
// threads.
const PageThreads kThreeThreads = {.workers = 3, .runBytes = 1};

// Each case breaks something that the threads cannot finish on their own. Examples are a bad value
// in a late page, two bad pages in different runs, a top-level error after the list, a second
// "pages" list (even a valid one), no pages, and syntax errors inside or after a page.
INSTANTIATE_TEST_SUITE_P(
    Jobs, ReadAgainOnOneThreadTest,
    ::testing::Values(
        ThreadsCase{
            .name = "ProblemInALatePage",
            .text = [] { return JobWithPage40(R"({"texts": [{"text": "x", "height": 0}]})"); },
            .threads = kThreeThreads},
        ThreadsCase{.name = "UnknownKeyInALatePage",
                    .text =
                        [] {
                          return JobWithPage40(
                              R"({"graphics": [{"type": "line", "x1": 0, "y1": 0, "x2": 1,)"
                              R"( "y2": 1, "dashes": 2}]})");
                        },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "ProblemsInTwoPages",
                    .text =
                        [] {
                          // Pages 12 and 44 give "texts" as a number, so two separate runs fail.
                          return JobOfPages(50, [](size_t i) {
                            return i == 12 || i == 44 ? R"({"texts": 5})" : RichPage(i);
                          });
                        },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "MissingPicture",
                    .text =
                        [] {
                          return JobWithPage40(
                              R"({"graphics": [{"type": "image", "file": "/no/such/dot.bmp",)"
                              R"( "x": 0, "y": 0}]})");
                        },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "PageNotAnObject",
                    .text = [] { return JobWithPage40("5"); },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "PageAList",
                    .text = [] { return JobWithPage40("[{}]"); },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "TopLevelProblemAfterThePages",
                    .text = [] { return JobWithPage40(RichPage(40), R"("copies": 0)"); },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "TopLevelAndPageProblems",
                    .text = [] { return JobWithPage40(R"({"texts": 5})", R"("copies": 0)"); },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "PagesTwice",
                    .text =
                        [] {
                          // A second "pages" list follows the first; one of its graphics has the
                          // type "dot".
                          return JobOfPages(20, RichPage, "",
                                            R"("pages": [{}, {"graphics": [{"type": "dot"}]}])");
                        },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "PagesTwiceBothRight",
                    .text = [] { return JobOfPages(20, RichPage, "", R"("pages": [{}, {}])"); },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "NoPages",
                    .text = [] { return JobOfPages(0, RichPage); },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "PagesNotAList",
                    .text = [] { return JobWith(R"("pages": {"texts": []})"); },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "LeadingZeroInAPage",
                    .text = [] { return JobWithPage40(R"({"texts": [], "x": 01})"); },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "ControlCharacterInAPage",
                    .text = [] { return JobWithPage40("{\"x\": \"a\x01z\"}"); },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "BadEscapeInAPage",
                    .text = [] { return JobWithPage40(R"({"x": "\q"})"); },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "MismatchedBracketsInAPage",
                    .text = [] { return JobWithPage40(R"({"texts": [}])"); },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "UnclosedPage",
                    .text =
                        [] {
                          // The text is cut where page 41 begins, so it ends with ",\n" inside the
                          // still-open list.
                          const std::string text = JobWithPage40(RichPage(40));
                          return text.substr(0, text.find(RichPage(41)));
                        },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "SyntaxErrorAfterThePages",
                    .text = [] { return JobWithPage40(RichPage(40), R"("copies": })"); },
                    .threads = kThreeThreads},
        ThreadsCase{.name = "TrailingGarbage",
                    .text = [] { return JobWithPage40(RichPage(40)) + " x"; },
                    .threads = kThreeThreads}),
    ThreadsCaseName);

// Pages read on several threads show one picture, read once, as pages read on one thread do.
TEST(PagesOnThreadsTest, ShareTheJobsPictures) {
  // The sixty pages are read on three threads, and each page's third graphic is the image.
  Job job;
  xjprint::job_reader::JobReader reader("job.json");
  std::string error;
  bool onThreads = false;
  ASSERT_TRUE(xjprint::job_reader::ParseJobForTesting(reader, JobOfPages(60, RichPage), "", job,
                                                      error, kThreeThreads, onThreads))
      << error;
  EXPECT_TRUE(onThreads);
  ASSERT_EQ(job.pages.size(), 60u);
  const auto* picture = job.pages[0].graphics[2].picture.get();
  ASSERT_NE(picture, nullptr);
  // Every page's image must point to the same object as page 0's, so the file is loaded once and
  // shared, not once per run.
  for (const xjprint::Page& page : job.pages) EXPECT_EQ(page.graphics[2].picture.get(), picture);
}

// An image's box: the picture's own size, the sizes given, or one side given and the other in the
// picture's proportions, from 1 to 100000 dots however far the proportions take it.
struct ImageBoxCase {
  const char* name;
  // Width and height in dots of the PNG written for the case.
  SIZEL picture;     // dots
  const char* size;  // the image's size members
  // Expected width and height of the box, taken from right minus left and bottom minus top.
  SIZEL box;
};
void PrintTo(const ImageBoxCase& c, std::ostream* out) { *out << c.name; }

class ImageBoxTest : public ::testing::TestWithParam<ImageBoxCase> {};

// The picture is written as zero bytes, one per dot. The reader gets the folder, so the relative
// "picture.png" resolves against it, and the image is placed at 7, 9.
TEST_P(ImageBoxTest, KeepsThePicturesProportionsWithinTheSizes) {
  const ImageBoxCase& c = GetParam();
  const std::string folder = xjtest::MakeTempDir("image-box") + "/";
  std::string error;
  ASSERT_TRUE(xjprint::WritePng(folder + "picture.png", c.picture.cx, c.picture.cy, true,
                                std::vector<BYTE>(static_cast<size_t>(c.picture.cx) * c.picture.cy),
                                error))
      << error;
  const std::string text =
      R"({"printer": "XJ Label 1", "pages": [{"graphics": [{"type": "image",
          "file": "picture.png", "x": 7, "y": 9)" +
      std::string(c.size) + "}]}]}";
  Job job;
  xjprint::job_reader::JobReader reader("job.json");
  ASSERT_TRUE(xjprint::job_reader::ParseJob(reader, text, folder, job, error)) << error;
  const RECTL& box = job.pages.at(0).graphics.at(0).box;
  EXPECT_EQ(box.left, 7);
  EXPECT_EQ(box.top, 9);
  EXPECT_EQ(box.right - box.left, c.box.cx);
  EXPECT_EQ(box.bottom - box.top, c.box.cy);
}

// Worked numbers: with a 4 by 2 picture, a width of 41 gives a height of 41 × 2 / 4 = 20.5, kept
// as 20. A height of 5 gives a width of 5 × 4 / 2 = 10. In AtLeastOneDot, 100 × 1 / 3000 is below
// one and is raised to 1.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ImageBoxTest,
    ::testing::Values(
        ImageBoxCase{"OwnSize", {4, 2}, "", {4, 2}},
        ImageBoxCase{"BothGiven", {4, 2}, R"(, "width": 3, "height": 30)", {3, 30}},
        ImageBoxCase{"WidthGiven", {4, 2}, R"(, "width": 41)", {41, 20}},
        ImageBoxCase{"HeightGiven", {4, 2}, R"(, "height": 5)", {10, 5}},
        // A side scaled below one dot stays one dot.
        ImageBoxCase{"AtLeastOneDot", {3000, 1}, R"(, "width": 100)", {100, 1}},
        // 30000 x 100000 / 1 = 3,000,000,000 dots: beyond 32 bits, so the largest size.
        ImageBoxCase{"TallPictureWidthGiven", {1, 30000}, R"(, "width": 100000)", {100000, 100000}},
        ImageBoxCase{
            "WidePictureHeightGiven", {30000, 1}, R"(, "height": 100000)", {100000, 100000}},
        // 30000 x 50000 / 2 = 750,000,000: within 32 bits, still cut to the largest size.
        ImageBoxCase{"BeyondTheLargestSize", {2, 30000}, R"(, "width": 50000)", {50000, 100000}}),
    [](const auto& info) { return std::string(info.param.name); });

// A job file of several megabytes (its memory is mapped apart from the heap) and one of a few
// bytes read whole, as the same text gives in memory.
TEST(ReadJobTest, ReadsASmallAndALargeFileWhole) {
  // One hundred rectangles of roughly 60 bytes each, repeated across 1000 pages, make a text of
  // several megabytes.
  std::string rectangles;
  for (int i = 0; i < 100; ++i) {
    if (i > 0) rectangles += ", ";
    rectangles += R"({"type": "rectangle", "x": )" + std::to_string(i) +
                  R"(, "y": 7, "width": 3, "height": 300})";
  }
  std::string largePages;
  for (int page = 0; page < 1000; ++page)
    largePages += (page == 0 ? R"({"graphics": [)"s : R"(, {"graphics": [)"s) + rectangles + "]}";
  const std::string folder = xjtest::MakeTempDir("jobs");
  for (const std::string& text :
       {JobWith(""), R"({"printer": "XJ Label 1", "pages": [)" + largePages + "]}"}) {
    // Traces the size, not the text, so a failure does not print megabytes.
    SCOPED_TRACE(text.size());
    const std::string path = folder + "/job.json";
    // Written in binary mode, so the bytes on disk are exactly the text in memory.
    std::ofstream(path, std::ios::binary) << text;
    Job read;
    std::string error;
    ASSERT_TRUE(xjprint::ReadJob(path, read, error)) << error;
    Job parsed;
    // The document is preset to the file's name, so the comparison expects ReadJob to set it the
    // same way.
    parsed.document = "job.json";
    xjprint::job_reader::JobReader reader(path);
    // Parsed with the file's folder, as ReadJob has it, so both reads resolve any relative path
    // alike before their descriptions are compared.
    ASSERT_TRUE(xjprint::job_reader::ParseJob(reader, text, folder + "/", parsed, error)) << error;
    EXPECT_EQ(Describe(read), Describe(parsed));
  }
}

}  // namespace
