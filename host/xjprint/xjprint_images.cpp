// Image files of the host: PNG files read and written through libpng (loaded at the first PNG
// file), and uncompressed BMP files read by the file format (headers, palette, rows bottom up or
// top down), every offset checked against the file's size.
#include <cstring>
#include <string_view>

#include "host/xjprint/xjprint.h"
#include "platform/sim_files.h"
#include "platform/sim_png.h"

namespace xjprint {
namespace {

constexpr size_t kMostPictureBytes = size_t{256} << 20;  // 256 MiB of RGB
// The largest picture file read: a BMP of the largest picture at 32 bits a pixel takes 342 MiB.
constexpr size_t kMostPictureFileBytes = size_t{384} << 20;
constexpr BYTE kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr WORD kBmpSignature = 0x4D42;  // "BM"

// Computed in 64 bits, so two LONG sides up to 0x7FFFFFFF cannot overflow. For example, 10000 x
// 9000 x 3 = 270,000,000 bytes is more than the 268,435,456 allowed and is refused, while 9000 x
// 9000 x 3 = 243,000,000 passes.
bool TooLarge(LONG width, LONG height) {
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 3 > kMostPictureBytes;
}

// Uses libpng's simplified API: the begin call parses the header, the chosen format makes libpng
// convert any colour type to 8-bit RGB, and the finish call decodes into the picture's buffer,
// laying transparent parts over white.
bool ReadPng(std::string_view file, Picture& picture, std::string& error) {
  // On failure error already holds the reason the library could not be loaded, and the next line
  // prefixes it.
  const xjsim::PngFunctions* png = xjsim::Png(error);
  if (png == nullptr) {
    error = "cannot read the PNG file: " + error;
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png->imageBeginReadFromMemory(&image, file.data(), file.size()) == 0) {
    error = std::string("not a readable PNG file: ") + image.message;
    return false;
  }
  // The format has to be set between the begin and finish calls. PNG_IMAGE_SIZE then gives width x
  // height x 3 bytes.
  image.format = PNG_FORMAT_RGB;
  // The bounds keep both casts to LONG positive before TooLarge multiplies them.
  if (image.width == 0 || image.height == 0 || image.width > 0x7FFFFFFF ||
      image.height > 0x7FFFFFFF ||
      TooLarge(static_cast<LONG>(image.width), static_cast<LONG>(image.height))) {
    // Releases the decoder state that the begin call allocated, since reading stops here.
    png->imageFree(&image);
    error = "a PNG picture of more than 256 MiB";
    return false;
  }
  picture.width = static_cast<LONG>(image.width);
  picture.height = static_cast<LONG>(image.height);
  picture.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  const png_color white{0xFF, 0xFF, 0xFF};  // what transparent parts lie on
  // A row stride of 0 lets libpng pack the rows top down at width x 3 bytes each, which is the
  // layout of picture.rgb.
  if (png->imageFinishRead(&image, &white, picture.rgb.data(), 0, nullptr) == 0) {
    error = std::string("not a readable PNG file: ") + image.message;
    png->imageFree(&image);
    return false;
  }
  return true;
}

// The fields of a BMP file that decide how its rows are read.
struct BmpLayout {
  LONG width;
  LONG height;  // rows
  bool topDown;
  WORD bits;
  // Stored row length, padded to a multiple of 4 bytes.
  size_t rowBytes;
  size_t pixels;  // offset of the rows
  std::vector<RGBQUAD> palette;
};

bool Fail(std::string& error, const std::string& problem) {
  error = "not a BMP file this host reads: " + problem;
  return false;
}

// Copies both headers with memcpy, so the file's data needs no alignment, and checks every field
// before any offset is used.
bool ReadBmpLayout(std::string_view file, BmpLayout& layout, std::string& error) {
  BITMAPFILEHEADER head{};
  BITMAPINFOHEADER info{};
  if (file.size() < sizeof(head) + sizeof(info)) return Fail(error, "too short");
  std::memcpy(&head, file.data(), sizeof(head));
  std::memcpy(&info, file.data() + sizeof(head), sizeof(info));
  if (info.biSize < sizeof(info) || info.biSize > file.size() - sizeof(head))
    return Fail(error, "an unknown information header");
  // A negative height means rows stored top down. The lowest LONG is refused because negating it
  // would overflow.
  if (info.biWidth <= 0 || info.biHeight == 0 || info.biHeight == LONG{-2147483647 - 1} ||
      info.biPlanes != 1)
    return Fail(error, "no size");
  if (info.biCompression != BI_RGB) return Fail(error, "compressed");
  const WORD bits = info.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    return Fail(error, std::to_string(bits) + " bits a pixel");
  layout.width = info.biWidth;
  layout.topDown = info.biHeight < 0;
  layout.height = layout.topDown ? -info.biHeight : info.biHeight;
  // Checked before rowBytes and the row count are multiplied.
  if (TooLarge(layout.width, layout.height)) return Fail(error, "more than 256 MiB");
  layout.bits = bits;
  // For example, width 10 at 24 bits gives (240 + 31) / 32 x 4 = 32 bytes, 2 of them padding; at 1
  // bit it gives (10 + 31) / 32 x 4 = 4 bytes.
  layout.rowBytes = (static_cast<size_t>(layout.width) * bits + 31) / 32 * 4;
  layout.pixels = head.bfOffBits;
  // The offset is compared first so that file.size() - layout.pixels cannot wrap.
  if (layout.pixels > file.size() ||
      layout.rowBytes * static_cast<size_t>(layout.height) > file.size() - layout.pixels)
    return Fail(error, "fewer bytes than its rows");
  if (bits <= 8) {
    // A biClrUsed of 0 means all 2^bits entries. The palette follows the information header.
    const size_t colours = info.biClrUsed != 0 ? info.biClrUsed : size_t{1} << bits;
    const size_t start = sizeof(head) + info.biSize;
    if (colours > (size_t{1} << bits) || start > file.size() ||
        colours * sizeof(RGBQUAD) > file.size() - start)
      return Fail(error, "a palette beyond the file");
    layout.palette.resize(colours);
    std::memcpy(layout.palette.data(), file.data() + start, colours * sizeof(RGBQUAD));
  }
  return true;
}

// The colour of pixel x of a row as red, green, blue.
void PixelOf(const BmpLayout& layout, const BYTE* row, LONG x, BYTE* rgb) {
  // 24-bit and 32-bit pixels store blue, green, red; a 32-bit pixel's fourth byte is skipped.
  if (layout.bits >= 24) {
    const BYTE* pixel = row + static_cast<size_t>(x) * (layout.bits / 8);
    rgb[0] = pixel[2];
    rgb[1] = pixel[1];
    rgb[2] = pixel[0];
    return;
  }
  // Packed indexes put the first pixel in the high bits. For example, at 4 bits x = 3 gives bit
  // 12, byte row[1], shift 8 - 4 - 4 = 0 and mask 0xF, which is the low nibble.
  const size_t bit = static_cast<size_t>(x) * layout.bits;
  const BYTE byte = row[bit / 8];
  const size_t index = (byte >> (8 - layout.bits - bit % 8)) & ((1u << layout.bits) - 1);
  // An index past a short palette gives black.
  const RGBQUAD entry = index < layout.palette.size() ? layout.palette[index] : RGBQUAD{};
  rgb[0] = entry.rgbRed;
  rgb[1] = entry.rgbGreen;
  rgb[2] = entry.rgbBlue;
}

bool ReadBmp(std::string_view file, Picture& picture, std::string& error) {
  BmpLayout layout{};
  if (!ReadBmpLayout(file, layout, error)) return false;
  picture.width = layout.width;
  picture.height = layout.height;
  picture.rgb.assign(static_cast<size_t>(layout.width) * layout.height * 3, 0);
  for (LONG y = 0; y < layout.height; ++y) {
    // Bottom-up files store the picture's last row first, while picture.rgb always runs top down.
    const LONG stored = layout.topDown ? y : layout.height - 1 - y;
    const auto* row = reinterpret_cast<const BYTE*>(file.data()) + layout.pixels +
                      static_cast<size_t>(stored) * layout.rowBytes;
    for (LONG x = 0; x < layout.width; ++x)
      PixelOf(layout, row, x, &picture.rgb[(static_cast<size_t>(y) * layout.width + x) * 3]);
  }
  return true;
}

}  // namespace

// Refuses anything but a regular file, reads at most kMostPictureFileBytes, then picks the reader
// by the file's leading signature.
bool ReadPicture(const std::string& path, Picture& picture, std::string& error) {
  // Only a regular file has an end to read up to: a device, a pipe or a folder would be read
  // without end, wait for a writer or fail in the read.
  const std::string kind = xjsim::NonRegularKindOf(path);
  if (!kind.empty()) {
    error = "the file " + path + " is " + kind + ", not a picture";
    return false;
  }
  std::string file;
  const std::string problem = xjsim::ReadRegularFile(path, kMostPictureFileBytes, file);
  if (!problem.empty()) {
    error = "cannot read the image \"" + path + "\": " + problem;
    return false;
  }
  if (file.size() >= sizeof(kPngSignature) &&
      std::memcmp(file.data(), kPngSignature, sizeof(kPngSignature)) == 0) {
    return ReadPng(file, picture, error);
  }
  WORD signature = 0;
  // A file shorter than two bytes leaves signature 0, which never matches the BMP signature.
  if (file.size() >= sizeof(signature)) std::memcpy(&signature, file.data(), sizeof(signature));
  if (signature == kBmpSignature) return ReadBmp(file, picture, error);
  error = "neither a PNG nor a BMP file";
  return false;
}

// The caller's pixels must hold width x height bytes for grey, or three times that for RGB, with
// rows packed top down, because stride 0 tells libpng the rows have no padding.
bool WritePng(const std::string& path, LONG width, LONG height, bool grey,
              const std::vector<BYTE>& pixels, std::string& error) {
  const xjsim::PngFunctions* png = xjsim::Png(error);
  if (png == nullptr) {
    error = "cannot write " + path + ": " + error;
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
  if (png->imageWriteToFile(&image, path.c_str(), 0, pixels.data(), 0, nullptr) == 0) {
    error = "cannot write " + path + ": " + image.message;
    return false;
  }
  return true;
}

}  // namespace xjprint
