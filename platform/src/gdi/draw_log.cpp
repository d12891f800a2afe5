// The drawing log: what the code drew on windows, one event a call.
#include <cstdio>

#include "gdi/drawing_internal.h"
#include "ui_sim/ui_sim_internal.h"
#include "windows/windows_internal.h"

namespace xj::gdi {

void LogDraw(HWND window, const std::string& what) {
  // The event reads "draw window=<label> <what>". The caller must not hold Mutex().
  ui::RecordEvent("draw window=" + ui::WindowLabel(window) + " " + what);
}

std::string DescribeRect(LONG x, LONG y, LONG width, LONG height) {
  return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
         std::to_string(height);
}

std::string DescribeColor(COLORREF color) {
  // Eight bytes hold '#', six hex digits and the terminator, so RGB(0, 120, 215) becomes
  // "#0078D7".
  char text[8];
  std::snprintf(text, sizeof(text), "#%02X%02X%02X", GetRValue(color), GetGValue(color),
                GetBValue(color));
  return text;
}

std::string DescribeSource(HDC dc) {
  const DcObject* object = Get<DcObject>(dc);
  if (object == nullptr) return "none";
  // Screen, window and paint DCs are all described as "window".
  if (object->kind != DcKind::Memory) return "window";
  const BitmapObject* bitmap = Get<BitmapObject>(object->bitmap);
  if (bitmap == nullptr) return "none";
  // A resource id takes precedence over a file name. Bitmaps loaded from files carry id 0, so they
  // show "file <name>".
  const std::string origin = bitmap->resourceId != 0 ? "res " + std::to_string(bitmap->resourceId)
                             : !bitmap->fileName.empty() ? "file " + bitmap->fileName
                                                         : "memory";
  return "bitmap(" + origin + ", " + std::to_string(bitmap->surface->width) + "x" +
         std::to_string(bitmap->surface->height) + ")";
}

}  // namespace xj::gdi
