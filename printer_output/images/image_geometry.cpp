// Geometry of a Bitmap: scaling for the preview copies, quarter turns and free rotation of the
// page, and the test whether a one-bit page has anything to print.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "printer_output/images/bitmap.h"
#include "printer_output/images/bitmap_internal.h"
#include "settings/library/trace_output.h"

namespace {

// Copies the pixel (sx, sy) of source to (tx, ty) of target: the palette index up to 8 bits, the
// colour above.
void CopyPixel(const Bitmap& source, LONG sx, LONG sy, Bitmap& target, LONG tx, LONG ty) {
  // Up to 8 bits a pixel is a palette index and the index itself is copied; the callers copy the
  // palette into target first, so it keeps its colour.
  if (source.Bpp <= 8) {
    target.SetPixelIndex(tx, ty, source.GetPixelIndex(sx, sy));
  } else {
    target.SetPixel(tx, ty, source.GetPixel(sx, sy));
  }
}

// The source position of a target pixel after q quarter turns clockwise.
void QuarterTurnSource(INT quarters, LONG width, LONG height, LONG i, LONG j, LONG* sx, LONG* sy) {
  // Maps a target pixel (i, j) back to its source pixel: with a 3 x 2 source and quarters 1,
  // target (0, 0) takes source (0, 1) and target (1, 0) takes source (0, 0). Values other than 1
  // and 2 take the three-quarter mapping.
  switch (quarters) {
    case 1:
      *sx = j;
      *sy = height - 1 - i;
      return;
    case 2:
      *sx = width - 1 - i;
      *sy = height - 1 - j;
      return;
    default:
      *sx = width - 1 - j;
      *sy = i;
      return;
  }
}

// Builds the quarter-turned image of source in target (of the turned size).
void TurnQuarters(const Bitmap& source, INT quarters, Bitmap& target) {
  for (LONG j = 0; j < target.Height; ++j) {
    for (LONG i = 0; i < target.Width; ++i) {
      LONG sx = 0, sy = 0;
      QuarterTurnSource(quarters, source.Width, source.Height, i, j, &sx, &sy);
      CopyPixel(source, sx, sy, target, i, j);
    }
  }
}

}  // namespace

BOOL Bitmap::Resize(ImageJob& job, LONG newWidth, LONG newHeight, BOOL keepRatioByWidth,
                    BOOL keepRatioByHeight) {
  // Sizes under 2, an empty image and depths under 8 bits return TRUE with the image unchanged,
  // since the interpolation works on whole bytes a pixel.
  if (newWidth < 2 || newHeight < 2 || !HasPixels() || Bpp < 8) return TRUE;
  if (keepRatioByWidth) {
    if (Width < 2) return TRUE;
    // Keeping the ratio by width replaces newHeight: Width 101, Height 51 and newWidth 51 give
    // step 2 and newHeight 50 / 2 = 25.
    const float step = static_cast<float>(Width - 1) / static_cast<float>(newWidth - 1);
    newHeight = static_cast<LONG>(static_cast<float>(Height - 1) / step);
  } else if (keepRatioByHeight) {
    if (Height < 2) return TRUE;
    const float step = static_cast<float>(Height - 1) / static_cast<float>(newHeight - 1);
    newWidth = static_cast<LONG>(static_cast<float>(Width - 1) / step);
  }
  // A ratio that leaves no row or column keeps the image as it is.
  if (newWidth < 1 || newHeight < 1) return TRUE;
  // These steps use the full sizes, not size minus one as the ratio did: 101 columns to 51 give sx
  // of about 1.98.
  const double sx = static_cast<double>(Width) / newWidth;
  const double sy = static_cast<double>(Height) / newHeight;
  CountedTemporary counted(job.pNewZaehler);
  Bitmap scaled(newWidth, newHeight, Bpp, nullptr, 0, BM_COPY);
  if (!scaled.HasPixels()) return ReportNoMemory(job, TEXT("Resize"));
  std::memcpy(scaled.Palette, Palette, sizeof Palette);
  const LONG pixelBytes = Bpp / 8;
  for (LONG j = 0; j < newHeight; ++j) {
    const double fy = j * sy;
    const LONG y0 = static_cast<LONG>(fy);
    const double dy = fy - y0;
    // fy stays below Height, so y0 is at most the last row and y1 repeats it rather than reading
    // past it; x1 does the same for columns.
    const LONG y1 = y0 == Height - 1 ? y0 : y0 + 1;
    const BYTE* row0 = Buffer + static_cast<size_t>(y0) * ScanLineSize;
    const BYTE* row1 = Buffer + static_cast<size_t>(y1) * ScanLineSize;
    BYTE* target = scaled.Buffer + static_cast<size_t>(j) * scaled.ScanLineSize;
    for (LONG i = 0; i < newWidth; ++i) {
      const double fx = i * sx;
      const LONG x0 = static_cast<LONG>(fx);
      const double dx = fx - x0;
      const LONG x1 = x0 == Width - 1 ? x0 : x0 + 1;
      for (LONG b = 0; b < pixelBytes; ++b) {
        const double p00 = row0[x0 * pixelBytes + b], p01 = row0[x1 * pixelBytes + b];
        const double p10 = row1[x0 * pixelBytes + b], p11 = row1[x1 * pixelBytes + b];
        // With dx 0.25, dy 0.5, p00 0, p01 100 and p10 = p11 = 200, the upper pair gives 25, the
        // lower 200 and the value 112.5, stored as 112 by truncation.
        const double value =
            (p11 * dx + p10 * (1 - dx)) * dy + (p00 * (1 - dx) + p01 * dx) * (1 - dy);
        target[i * pixelBytes + b] = static_cast<BYTE>(value);
      }
    }
  }
  TakeOver(scaled);
  return TRUE;
}

BOOL Bitmap::Rotate90(ImageJob& job) {
  if (!HasPixels()) return FALSE;
  CountedTemporary counted(job.pNewZaehler);
  Bitmap turned(Height, Width, Bpp, nullptr, 0, BM_COPY);
  if (!turned.HasPixels()) return ReportNoMemory(job, TEXT("Rotate90"));
  std::memcpy(turned.Palette, Palette, sizeof Palette);
  TurnQuarters(*this, 1, turned);
  TakeOver(turned);
  return TRUE;
}

BOOL Bitmap::Rotate(ImageJob& job, FLOAT angle) {
  if (!HasPixels()) return FALSE;
  while (angle > 360.0f) angle -= 360.0f;
  while (angle < 0.0f) angle += 360.0f;
  // The loops fold the angle into 0 to 360: -30 becomes 330 and 720 stops at 360, so 0 and 360
  // both mean no turn.
  if (angle == 0.0f || angle == 360.0f) return TRUE;
  // Whole quarter turns go first and the rest is left for FreeRotate: 200 degrees gives quarters 2
  // and a remainder of 20.
  const INT quarters = angle >= 270.0f ? 3 : angle >= 180.0f ? 2 : angle >= 90.0f ? 1 : 0;
  if (quarters > 0) {
    // All quarter turns in one temporary, so that a failure leaves the image as it was.
    CountedTemporary counted(job.pNewZaehler);
    Bitmap turned(quarters == 2 ? Width : Height, quarters == 2 ? Height : Width, Bpp, nullptr, 0,
                  BM_COPY);
    if (!turned.HasPixels()) return ReportNoMemory(job, TEXT("Rotate"));
    std::memcpy(turned.Palette, Palette, sizeof Palette);
    TurnQuarters(*this, quarters, turned);
    TakeOver(turned);
    angle -= 90.0f * static_cast<FLOAT>(quarters);
  }
  return angle == 0.0f ? TRUE : FreeRotate(job, angle);
}

// Turns the image by an angle between 0 and 90 degrees into a larger white image.
BOOL Bitmap::FreeRotate(ImageJob& job, FLOAT angle) {
  const float r = angle * 3.1415927f / 180.0f;
  const float s = std::sin(r), c = std::cos(r), t = s / c;
  const float w = static_cast<float>(Width), h = static_cast<float>(Height);
  // The new size is the box around the turned image: 100 x 50 at 30 degrees gives about 112 x 93.
  const LONG newWidth = std::abs(Round_GraphicsUni(h * std::fabs(s) + w * std::fabs(c)));
  const LONG newHeight = std::abs(Round_GraphicsUni(h * std::fabs(c) + w * std::fabs(s)));
  CountedTemporary counted(job.pNewZaehler);
  Bitmap turned(newWidth, newHeight, Bpp, nullptr, 0, BM_COPY);
  if (!turned.HasPixels()) return ReportNoMemory(job, TEXT("Rotate"));
  std::memcpy(turned.Palette, Palette, sizeof Palette);
  for (LONG y = 0; y < newHeight; ++y) {
    for (LONG x = 0; x < newWidth; ++x) {
      // Each target pixel is mapped back to a source position; the denominator equals 1 / c, so u
      // is c (x + 0.5 - h s) + s (y + 1).
      const float u =
          (static_cast<float>(x + 1) + static_cast<float>(y + 1) * t - h * std::fabs(s) - 0.5f) /
          (t * s + c);
      const float v = (static_cast<float>(y + 1) - u * s) / c - 1.0f;
      // Positions outside the source leave the target pixel as created; the others take the source
      // pixel at the truncated position, without interpolation.
      if (u >= 0.0f && u < w && v >= 0.0f && v < h) {
        CopyPixel(*this, static_cast<LONG>(u), static_cast<LONG>(v), turned, x, y);
      }
    }
  }
  TakeOver(turned);
  return TRUE;
}

BOOL Bitmap::CheckInhalt() const {
  if (HasPixels()) {
    DWORD zeros = 0, ones = 0;
    // Checks all DataSize bytes of the buffer: any byte other than 0x00 and 0xFF, or more than one
    // byte of each of the two, counts as content.
    for (DWORD i = 0; i < DataSize; ++i) {
      const BYTE b = Buffer[i];
      if (b != 0x00 && b != 0xFF) return TRUE;
      if (b == 0x00) {
        ++zeros;
      } else {
        ++ones;
      }
      if (zeros > 1 && ones > 1) return TRUE;
    }
  }
  // FALSE means no pixels, or every byte 0x00 or 0xFF with one of the two at most once, such as
  // all zeros and a single 0xFF.
  DebugPrintW(XJ_TRACE_LINE("UNI", "Bitmap.cpp", "Bitmap::CheckInhalt() kein Bildinhalt \r\n"));
  return FALSE;
}
