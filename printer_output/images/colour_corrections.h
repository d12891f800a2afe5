// The colour-fringe and colour-channel corrections of the classification: the fringe window over
// the main row's classes and the corrections of the colour copy (horizontal channel window,
// vertical line buffers, level-2 fringe check four rows up). The renderer's classification and
// the preview of the user-interface plug-in both run them, so both correct alike.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform.h"
#include "printer_output/images/bitmap.h"
#include "printer_output/images/image_job.h"

namespace colour_correction {

inline bool IsWhiteOrDark(LONG c) { return c == 255 || c == 0; }

// The main row's window of the last four classes and the fringe corrections that read it.
class FringeWindow {
 public:
  FringeWindow(LONG k, bool level1, bool level2) : k_(k), level1_(level1), level2_(level2) {}
  void StartRow() { w1_ = w2_ = w3_ = w4_ = 0; }

  // Takes class v of pixel x; a level-1 change rewrites pixel x - 2 of the output row. True when
  // a correction of level 1 or 2 applied at this pixel.
  bool Take(LONG v, BYTE* outRow, LONG x) {
    LONG c = 0;
    if (level1_ && Level1(v, &c)) {
      outRow[x - 2] = static_cast<BYTE>(c);
      Shift(v, w1_, c, c);
      return true;
    }
    if (level2_ && Level2(v, &c)) {
      Shift(v, c, c, w3_);
      return true;
    }
    Shift(v, w1_, w2_, w3_);
    return false;
  }

 private:
  bool Level1(LONG v, LONG* c) const {
    const bool frame = (w4_ == k_ && w3_ == k_) || (w4_ == 0 && w3_ == 0) ||
                       (w4_ == 255 && w3_ == 255) || (w4_ == 0 && w3_ == 255) ||
                       (w4_ == 255 && w3_ == 0);
    if (!frame || w2_ == k_ || w2_ == 0 || w2_ == 255 || w2_ == 1) return false;
    if (w3_ == 255 && w1_ == k_ && (v == k_ || v == 1)) {
      *c = 255;
    } else if (w3_ == 0 && w1_ == k_ && v == k_) {
      *c = 0;
    } else if (w3_ == k_ && ((w1_ == 255 && v == 255) || (w1_ == 0 && v == 0))) {
      *c = 255;
    } else if (w3_ == k_ && w1_ == k_ && v == k_ && w2_ > 70) {
      *c = k_;
    } else if (w3_ == k_ && w1_ == 1 && v == 1) {
      *c = w2_ > 220 ? 255 : 1;
    } else {
      return false;
    }
    return true;
  }

  bool Level2(LONG v, LONG* c) const {
    if (IsWhiteOrDark(v) && w1_ == k_ && w2_ == 1 && w3_ == 1) {
      *c = 1;
    } else if (v == 1 && w1_ == k_ && IsWhiteOrDark(w2_) && IsWhiteOrDark(w3_)) {
      *c = 255;
    } else {
      return false;
    }
    return true;
  }

  void Shift(LONG w1, LONG w2, LONG w3, LONG w4) {
    w1_ = w1;
    w2_ = w2;
    w3_ = w3;
    w4_ = w4;
  }

  LONG k_;
  bool level1_, level2_;
  LONG w1_ = 0, w2_ = 0, w3_ = 0, w4_ = 0;
};

// The window H of the horizontal channel correction over the copy's classes of one row, the
// current pixel at H[p]. Once the pixel lies beyond the gap width, H moves one entry to the left
// after each pixel: a view that slides over the row's entries. The window keeps the last entry
// of the latest run of three ribbon-colour entries within H[1] to H[p - 1], so that asking for a
// run costs no search.
class HorizontalWindow {
 public:
  // entries holds bytes bytes, one more than the widest window the row needs.
  HorizontalWindow(LONG k, BYTE* entries, size_t bytes)
      : k_(static_cast<BYTE>(k)), entries_(entries), bytes_(bytes) {}

  void StartRow() {
    std::memset(entries_, 0, bytes_);
    h_ = entries_;
    searched_ = 0;
    runEnd_ = 0;
  }
  // Sets H[p] to class v; the entries before it join the run search first.
  void Put(LONG p, LONG v) {
    while (searched_ < p - 1) NoteRunEndingAt(++searched_);
    h_[p] = static_cast<BYTE>(v);
  }
  BYTE At(LONG i) const { return h_[i]; }
  // Sets H[i] to the ribbon colour; a run through it may be the latest now.
  void SetRibbon(LONG i) {
    h_[i] = k_;
    for (LONG end = i; end <= i + 2; ++end) NoteRunEndingAt(end);
  }
  // Three ribbon-colour entries in a row within H[1] to H[p - 1].
  bool HasRun() const { return runEnd_ != 0; }
  // H[i] becomes H[i - 1]; a run that now begins before H[1] no longer counts.
  void Slide() {
    ++h_;
    --searched_;
    runEnd_ = runEnd_ > 3 ? runEnd_ - 1 : 0;
  }

 private:
  void NoteRunEndingAt(LONG i) {
    if (i >= 3 && i <= searched_ && i > runEnd_ && h_[i] == k_ && h_[i - 1] == k_ &&
        h_[i - 2] == k_)
      runEnd_ = i;
  }

  BYTE k_;
  BYTE* entries_;
  size_t bytes_;
  BYTE* h_ = nullptr;
  LONG searched_ = 0;  // H[1] to H[searched_] are in the run search
  LONG runEnd_ = 0;    // last entry of the latest run, 0 for none
};

// The corrections of the colour copy: the level-2 fringe check four rows up, the horizontal
// channel window and the vertical channel line buffers.
class ColourCopyCorrections {
 public:
  // scratch holds WindowBytes(width, gap) bytes.
  ColourCopyCorrections(const ImageSettings& s, LONG k, LONG width, BYTE* scratch)
      : s_(s),
        k_(k),
        dark_(s.wEmpfindlichkeit / 2),
        h_(k, scratch, HorizontalBytes(width, s.wHorizontalCorrGap)) {
    const size_t window = HorizontalBytes(width, s.wHorizontalCorrGap);
    for (int i = 0; i < 4; ++i) lines_[i] = scratch + window + static_cast<size_t>(i) * (width + 4);
    std::memset(scratch, 0, WindowBytes(width, s.wHorizontalCorrGap));
  }

  static size_t HorizontalBytes(LONG width, WORD gap) {
    return static_cast<size_t>(width > gap ? width : gap) + 2;
  }
  static size_t WindowBytes(LONG width, WORD gap) {
    return HorizontalBytes(width, gap) + 4 * (static_cast<size_t>(width) + 4);
  }

  void StartRow() { h_.StartRow(); }
  // L3 := L2, L2 := L1, L1 := L0; the old L3 becomes the next row's L0.
  void EndRow() {
    BYTE* oldL3 = lines_[3];
    lines_[3] = lines_[2];
    lines_[2] = lines_[1];
    lines_[1] = lines_[0];
    lines_[0] = oldL3;
  }

  // Level 2 in the copy's row four rows up (null: none): a ribbon-colour pixel between dark and
  // white becomes dark or white; each change lowers the colour-pixel count.
  void Level2(BYTE* row, LONG x, DWORD* colourPixels) const {
    if (row == nullptr || x < 3) return;
    const LONG t0 = row[x], t1 = row[x - 1], t2 = row[x - 2], t3 = row[x - 3];
    LONG c = -1;
    if (t0 == 255 && t1 == k_ && t2 == 1 && t3 == 1) c = 1;
    if (t0 == 1 && t1 == k_ && t2 == 255 && t3 == 255) c = 255;
    if (c < 0) return;
    row[x - 1] = static_cast<BYTE>(c);
    if (*colourPixels > 0) --*colourPixels;
  }

  // The channel correction of wFarbkanal for pixel x of row y with class v (next: the class of
  // pixel x + 1): horizontal for 1 and 4, vertical for 2 and 3, none otherwise.
  LONG Channel(LONG v, LONG next, Bitmap& out, Bitmap& copy, BYTE* copyRow, LONG x, LONG y) {
    if (s_.wFarbkanal == 1 || s_.wFarbkanal == 4) return Horizontal(v, next, copyRow, x);
    if (s_.wFarbkanal == 2 || s_.wFarbkanal == 3) return Vertical(v, out, copy, x, y);
    return v;
  }

  // The horizontal channel correction of pixel x with class v and the class of pixel x + 1.
  LONG Horizontal(LONG v, LONG next, BYTE* copyRow, LONG x) {
    const LONG gap = s_.wHorizontalCorrGap;
    const LONG p = gap != 0 && gap < x ? gap : x;
    h_.Put(p, v);
    if (p > 4 && IsDark(v) && v != k_ && h_.HasRun()) {
      if (s_.wFarbkanal == 1 || (h_.At(p - 1) != 255 && next != 255)) v = k_;
    }
    if (s_.wFarbkanal == 4 && v == k_ && p >= 10) FillBetweenRuns(p, copyRow, x);
    if (gap != 0 && gap < x) h_.Slide();
    return v;
  }

  // The vertical channel correction of pixel x in row y with class v; may whiten the main
  // output one or two rows up and colour or whiten the copy up to three rows up.
  LONG Vertical(LONG v, Bitmap& out, Bitmap& copy, LONG x, LONG y) {
    BYTE *l0 = lines_[0], *l1 = lines_[1], *l2 = lines_[2], *l3 = lines_[3];
    const bool changed = v < s_.wEmpfindlichkeit && v != k_ && l1[x] == k_ && l2[x] == k_;
    l0[x] = static_cast<BYTE>(changed ? k_ : v);
    if (s_.wFarbsaum != 0) {
      if (IsWhiteOrDark(v) && NotBasic(l1[x]) && l2[x] == k_ && l3[x] == k_) {
        SetClass(out, x, y - 1, 255);
      } else if (v == k_ && l1[x] == k_ && NotBasic(l2[x]) && IsWhiteOrDark(l3[x])) {
        SetClass(out, x, y - 2, 255);
      }
    }
    if (s_.wFarbkanal == 3) {
      if (v == k_ && l1[x] == k_ && l2[x] <= dark_ && l3[x] <= dark_) {
        l2[x] = l3[x] = static_cast<BYTE>(k_);
        if (y > 2) {
          SetClass(copy, x, y - 2, k_);
          SetClass(copy, x, y - 3, k_);
        }
      } else if (IsWhiteOrDark(v) && IsWhiteOrDark(l1[x]) && IsWhiteOrDark(l2[x]) && l3[x] == k_ &&
                 !changed) {
        l3[x] = 255;
        if (y > 2) SetClass(copy, x, y - 3, 255);
      }
    }
    return changed ? k_ : v;
  }

 private:
  bool IsDark(LONG c) const { return c < dark_; }
  bool NotBasic(LONG c) const { return c != k_ && c != 255 && c != 0 && c != 1; }
  static void SetClass(Bitmap& bitmap, LONG x, LONG y, LONG c) {
    BYTE* row = bitmap.Row(y);
    if (row != nullptr) row[x] = static_cast<BYTE>(c);
  }

  // Dark pixels just left of a ribbon-colour run that continues from further left become ribbon
  // colour, in the window and in the copy. The entries that decide whether either rule can apply
  // at all (H[p - 3] to H[p]) lie above every entry the rules change.
  void FillBetweenRuns(LONG p, BYTE* copyRow, LONG x) {
    const BYTE k = static_cast<BYTE>(k_);
    const bool runBefore = h_.At(p - 1) == k && h_.At(p - 2) == k && h_.At(p - 3) == k;
    const bool ribbonHere = h_.At(p) == k;
    if (!runBefore && !ribbonHere) return;
    for (LONG j = 4; j <= p - 6; ++j) {
      if (runBefore && IsDark(h_.At(p - j)) && h_.At(p - j - 1) != 255 && h_.At(p - j + 1) != 255) {
        h_.SetRibbon(p - j);
        copyRow[x - j] = k;
      }
      if (ribbonHere && IsDark(h_.At(p - j - 1)) && h_.At(p - j - 2) == k &&
          h_.At(p - j - 3) == k && h_.At(p - j - 4) == k && h_.At(p - j) != 255) {
        h_.SetRibbon(p - j - 1);
        copyRow[x - j - 1] = k;
      }
    }
  }

  const ImageSettings& s_;
  LONG k_;
  LONG dark_;
  HorizontalWindow h_;
  BYTE* lines_[4]{};
};

}  // namespace colour_correction
