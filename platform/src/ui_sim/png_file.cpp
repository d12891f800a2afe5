// libpng, loaded at its first use, and the PNG files of window pictures.
#include "platform/sim_libraries.h"
#include "platform/sim_png.h"
#include "ui_sim/ui_sim_internal.h"

namespace xjsim {

// Resolves the four libpng simplified-API functions through LoadFunctions. On failure it returns
// null and sets `error` with the loader's reason. On success `error` is left untouched.
const PngFunctions* Png(std::string& error) {
  std::string reason;
  const PngFunctions* png = LoadFunctions<PngFunctions>(
      "libpng16.so.16",
      [](SystemLibrary& library, PngFunctions& f) {
        library.Take(f.imageBeginReadFromMemory, "png_image_begin_read_from_memory");
        library.Take(f.imageFinishRead, "png_image_finish_read");
        library.Take(f.imageWriteToFile, "png_image_write_to_file");
        library.Take(f.imageFree, "png_image_free");
      },
      reason);
  if (png == nullptr) error = "libpng cannot be loaded: " + reason;
  return png;
}

}  // namespace xjsim

namespace xj::ui {

// Returns "" on success, or otherwise the text of the problem. Each COLORREF is unpacked into R, G
// and B bytes in row-major order, the packed layout that PNG_FORMAT_RGB expects.
std::string WritePngFile(const std::string& hostPath, const xjsim::ui::Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return "the picture is empty";
  std::string error;
  const xjsim::PngFunctions* png = xjsim::Png(error);
  if (png == nullptr) return error;
  std::vector<png_byte> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (const COLORREF pixel : picture.pixels) {
    rgb.push_back(GetRValue(pixel));
    rgb.push_back(GetGValue(pixel));
    rgb.push_back(GetBValue(pixel));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // The call passes no 8-bit conversion, a row stride of 0 (meaning rows computed from the width)
  // and no colormap. It returns 0 on failure and leaves the reason in image.message, which is
  // copied out before the image is freed.
  if (png->imageWriteToFile(&image, hostPath.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    const std::string reason = image.message;
    png->imageFree(&image);
    return reason;
  }
  return "";
}

}  // namespace xj::ui
