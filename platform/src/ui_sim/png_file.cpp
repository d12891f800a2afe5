// PNG files of window pictures (the only file of the stand-in that uses libpng).
#include <png.h>

#include "ui_sim/ui_sim_internal.h"

namespace xj::ui {

std::string WritePngFile(const std::string& hostPath, const xjsim::ui::Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return "the picture is empty";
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
  if (png_image_write_to_file(&image, hostPath.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    const std::string reason = image.message;
    png_image_free(&image);
    return reason;
  }
  return "";
}

}  // namespace xj::ui
