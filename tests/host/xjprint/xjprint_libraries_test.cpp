// The libraries xjprint loads only for the jobs that need them: FreeType for a text the plug-in
// hands back, libpng for a PNG picture or a page image. Seen from outside with the loader's trace
// (LD_DEBUG=files names each library as it is loaded), and a library that cannot be loaded or
// lacks a function put in the loader's path ahead of the machine's own (LD_LIBRARY_PATH).
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "xjprint_fixture.h"

namespace {

using namespace xjprinttest;

constexpr char kFreeType[] = "libfreetype.so.6";
constexpr char kPng[] = "libpng16.so.16";

// A 1 x 1 BMP of 24 bits: one black dot.
const std::string kOneDotBmp = std::string(
    "BM"
    "\x3A\0\0\0"
    "\0\0\0\0"
    "\x36\0\0\0"  // file header: 58 bytes, rows at 54
    "\x28\0\0\0"
    "\x01\0\0\0"
    "\x01\0\0\0"
    "\x01\0"
    "\x18\0"  // 40, 1 x 1, 1 plane, 24 bits
    "\0\0\0\0"
    "\x04\0\0\0"
    "\0\0\0\0"
    "\0\0\0\0"
    "\0\0\0\0"
    "\0\0\0\0"
    "\0\0\0"
    "\0",  // black, padding
    58);

const char kRectangle[] = R"([{"graphics": [
    {"type": "rectangle", "x": 10, "y": 20, "width": 100, "height": 20}]}])";
const char kTextTaken[] = R"([{"texts": [
    {"text": "Hello", "face": "XJPL Font 3", "deviceFont": 3, "height": 50, "x": 40, "y": 100}]}])";
const char kTextHandedBack[] = R"([{"texts": [
    {"text": "World", "face": "Arial", "height": 30, "x": 40, "y": 200}]}])";
const char kPngPicture[] = R"([{"graphics": [
    {"type": "image", "file": "dot.png", "x": 50, "y": 60}]}])";
const char kBmpPicture[] = R"([{"graphics": [
    {"type": "image", "file": "dot.bmp", "x": 50, "y": 60}]}])";

// Pages handed to the fake in bands, so that every page is drawn.
class LibrariesTest : public XjprintTest {
 protected:
  void SetUp() override {
    XjprintTest::SetUp();
    std::ofstream(work_ + "/dot.bmp", std::ios::binary) << kOneDotBmp;
    const png_byte red[] = {0xFF, 0x00, 0x00};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 1;
    image.height = 1;
    image.format = PNG_FORMAT_RGB;
    ASSERT_NE(png_image_write_to_file(&image, (work_ + "/dot.png").c_str(), 0, red, 0, nullptr), 0);
  }

  // Runs the job of these pages with the loader's trace on standard error.
  Result Print(const std::string& pages, bool pageImages, std::vector<std::string> settings = {}) {
    settings.push_back("XJ_FAKE_RENDERER_BANDS=1");
    settings.push_back("LD_DEBUG=files");
    std::vector<std::string> words = {"-o", work_ + "/out.prn"};
    if (pageImages) words.insert(words.end(), {"--page-images", work_ + "/pages"});
    words.push_back(WriteJob(LabelJob(pages)));
    return Run(words, settings);
  }
};

// The loader's trace has a line "file=NAME [0];  ..." for each library it loads, which goes on
// "needed by WHO" for a library that another one needs and "dynamically loaded by WHO" for one
// that a program opens itself.
std::string TraceLine(const Result& result, const std::string& soname) {
  const size_t at = result.err.find("file=" + soname + " ");
  return at == std::string::npos ? "" : result.err.substr(at, result.err.find('\n', at) - at);
}
bool Loaded(const Result& result, const std::string& soname) {
  return !TraceLine(result, soname).empty();
}
bool Opened(const Result& result, const std::string& soname) {
  return Contains(TraceLine(result, soname), "dynamically loaded by");
}

struct LoadCase {
  const char* name;
  const char* pages;
  bool pageImages;  // --page-images
  bool freeType;    // xjprint opens FreeType
  bool png;         // xjprint opens libpng (FreeType may need it too)
};

class LibrariesLoadTest : public LibrariesTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LibrariesLoadTest, LoadsOnlyWhatTheJobNeeds) {
  const LoadCase& c = GetParam();
  const Result result = Print(c.pages, c.pageImages);
  ASSERT_EQ(result.code, 0) << result.err;
  // The trace is on: without this, a program that loads nothing would pass every case.
  ASSERT_TRUE(Loaded(result, "libxjplatform.so")) << result.err;
  EXPECT_EQ(Loaded(result, kFreeType), c.freeType) << TraceLine(result, kFreeType);
  EXPECT_EQ(Opened(result, kFreeType), c.freeType) << TraceLine(result, kFreeType);
  EXPECT_EQ(Opened(result, kPng), c.png) << TraceLine(result, kPng);
  if (!c.freeType) {
    EXPECT_EQ(Loaded(result, kPng), c.png) << TraceLine(result, kPng);
  }
  EXPECT_EQ(std::filesystem::exists(work_ + "/pages/page-1.png"), c.pageImages);
}

INSTANTIATE_TEST_SUITE_P(Jobs, LibrariesLoadTest,
                         ::testing::Values(LoadCase{.name = "Rectangles",
                                                    .pages = kRectangle,
                                                    .pageImages = false,
                                                    .freeType = false,
                                                    .png = false},
                                           LoadCase{.name = "TextThePluginTakes",
                                                    .pages = kTextTaken,
                                                    .pageImages = false,
                                                    .freeType = false,
                                                    .png = false},
                                           LoadCase{.name = "BmpPicture",
                                                    .pages = kBmpPicture,
                                                    .pageImages = false,
                                                    .freeType = false,
                                                    .png = false},
                                           LoadCase{.name = "TextHandedBack",
                                                    .pages = kTextHandedBack,
                                                    .pageImages = false,
                                                    .freeType = true,
                                                    .png = false},
                                           LoadCase{.name = "PngPicture",
                                                    .pages = kPngPicture,
                                                    .pageImages = false,
                                                    .freeType = false,
                                                    .png = true},
                                           LoadCase{.name = "PageImagesOfRectangles",
                                                    .pages = kRectangle,
                                                    .pageImages = true,
                                                    .freeType = false,
                                                    .png = true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
  const char* name;
  const char* soname;  // the library put ahead of the machine's
  bool elf;            // a shared object without the library's functions; else not one at all
  const char* pages;
  bool pageImages;
  std::vector<std::string> message;  // what standard error says, in this order
};

class LibrariesBrokenTest : public LibrariesTest,
                            public ::testing::WithParamInterface<BrokenCase> {};

// The job that needs the library fails with a message that names the library and the reason; the
// process ends by itself, not by a signal.
TEST_P(LibrariesBrokenTest, NamesTheLibraryAndTheReason) {
  const BrokenCase& c = GetParam();
  const std::string libraries = work_ + "/libraries";
  std::filesystem::create_directories(libraries);
  const std::string broken = libraries + "/" + c.soname;
  if (c.elf) {
    std::filesystem::copy_file(XJ_FAKE_RENDERER, broken);
  } else {
    std::ofstream(broken) << "not a library\n";
  }
  const Result result = Print(c.pages, c.pageImages, {"LD_LIBRARY_PATH=" + libraries});
  EXPECT_GT(result.code, 0);
  EXPECT_LT(result.code, 128) << result.err;
  size_t at = 0;
  for (const std::string& part : c.message) {
    at = result.err.find(part, at);
    ASSERT_NE(at, std::string::npos) << part << "\n" << result.err;
  }
  // The library in the way is the one named.
  EXPECT_TRUE(Contains(result.err, broken)) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, LibrariesBrokenTest,
    ::testing::Values(
        BrokenCase{.name = "FreeTypeNoLibrary",
                   .soname = kFreeType,
                   .elf = false,
                   .pages = kTextHandedBack,
                   .pageImages = false,
                   .message = {"xjprint: the font engine FreeType cannot be loaded: "}},
        BrokenCase{.name = "FreeTypeWithoutItsFunctions",
                   .soname = kFreeType,
                   .elf = true,
                   .pages = kTextHandedBack,
                   .pageImages = false,
                   .message = {"xjprint: the font engine FreeType cannot be loaded: ",
                               "FT_Init_FreeType"}},
        BrokenCase{.name = "PngPictureNoLibrary",
                   .soname = kPng,
                   .elf = false,
                   .pages = kPngPicture,
                   .pageImages = false,
                   .message = {"job.json: /pages/0/graphics/0/file: cannot read the PNG file: "
                               "libpng cannot be loaded: "}},
        BrokenCase{.name = "PageImageLibraryWithoutItsFunctions",
                   .soname = kPng,
                   .elf = true,
                   .pages = kRectangle,
                   .pageImages = true,
                   .message = {"xjprint: cannot write ", "page-1.png: libpng cannot be loaded: ",
                               "png_image_begin_read_from_memory"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A job that needs neither library prints with both in the way.
TEST_F(LibrariesTest, AJobWithoutTextsOrPngPicturesNeedsNeither) {
  const std::string libraries = work_ + "/libraries";
  std::filesystem::create_directories(libraries);
  for (const char* soname : {kFreeType, kPng}) std::ofstream(libraries + "/" + soname) << "no\n";
  const Result result =
      Print(std::string(R"([{"texts": [)") +
                R"({"text": "Hello", "face": "XJPL Font 3", "deviceFont": 3, "height": 50,)"
                R"( "x": 40, "y": 100}], "graphics": [)"
                R"({"type": "rectangle", "x": 10, "y": 20, "width": 100, "height": 20},)"
                R"({"type": "image", "file": "dot.bmp", "x": 50, "y": 60}]}])",
            false, {"LD_LIBRARY_PATH=" + libraries});
  EXPECT_EQ(result.code, 0) << result.err;
}

}  // namespace
