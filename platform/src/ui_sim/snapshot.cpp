// Pictures of windows: the frame of a top-level window, each window's background from its
// WM_CTLCOLOR* brush, the pixels the code drew on it, and the controls drawn by kind in the cell
// font. Modest and stable: the same window state always gives the same pixels.
#include <algorithm>

#include "controls/controls_internal.h"
#include "gdi/drawing_internal.h"
#include "internal/unicode.h"
#include "platform/sim_ui.h"
#include "ui_sim/ui_sim_internal.h"

namespace xj::ui {
namespace {

using xjsim::ui::kCellHeight;
using xjsim::ui::kCellWidth;
using xjsim::ui::Picture;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The one-pixel outer border of a top-level window's frame.
constexpr COLORREF kWindowBorder = RGB(100, 100, 100);
// The edge of sunken boxes: edits, list boxes, check boxes and progress bars.
constexpr COLORREF kBoxBorder = RGB(122, 122, 122);
// Raised buttons use white on the top and left, kDarkShadow on the outer bottom and right, and
// kShadow just inside those.
constexpr COLORREF kShadow = RGB(160, 160, 160);
constexpr COLORREF kDarkShadow = RGB(105, 105, 105);
// The progress bar fill used when barColor is CLR_DEFAULT.
constexpr COLORREF kDefaultBar = RGB(6, 176, 37);
// Sizes at 96 dpi.
constexpr LONG kCheckBoxSide = 13;
// The gap between a check box's square and its caption.
constexpr LONG kCheckTextGap = 4;
constexpr LONG kTextInset = 3;
constexpr LONG kComboButtonWidth = 17;
constexpr LONG kCaptionTextInset = 5;
constexpr LONG kGroupCaptionInset = 8;

// The default background for windows and controls whose parent gives no brush.
COLORREF Face() { return GetSysColor(COLOR_BTNFACE); }
COLORREF GreyText() { return GetSysColor(COLOR_GRAYTEXT); }
// Scales a 96-dpi size by ScreenDpi, e.g. 17 at 120 dpi gives 21.
LONG Scaled(LONG pixelsAt96) { return MulDiv(pixelsAt96, ScreenDpi(), 96); }

// When the rectangles do not overlap the result is empty or inverted, and loops over it then run
// zero times.
RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

RECT Inset(const RECT& r, LONG by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// A label's text with its "&x" mnemonic resolved: "&&" is "&", the character after a single "&"
// is underlined.
struct Label {
  std::u16string text;
  size_t underline = std::u16string::npos;
};

// Resolves mnemonics: "Save &As" gives "Save As" with underline 5, and "&&" gives "&" with no
// underline. Only the first mnemonic is underlined, and a trailing "&" is kept. With `prefix`
// false the text is copied unchanged.
Label ParseLabel(std::u16string_view text, bool prefix) {
  Label label;
  for (size_t i = 0; i < text.size(); ++i) {
    if (prefix && text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&' && label.underline == std::u16string::npos)
        label.underline = label.text.size();
    }
    label.text += text[i];
  }
  return label;
}

// A line of a wrapped label: where it starts in the text and how many characters it shows.
struct Line {
  size_t start = 0;
  size_t length = 0;
};

// Breaks the text into lines of at most `columns` cells: at line feeds, and with `wrap` at the
// last blank that fits (a word longer than a line is cut).
std::vector<Line> WrapLines(std::u16string_view text, size_t columns, bool wrap) {
  std::vector<Line> lines;
  size_t start = 0;
  // The loop condition is `<=`, so an empty text, or one ending in a line feed, still yields a
  // final empty line.
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    size_t lineEnd = end;
    if (wrap && columns > 0 && end - start > columns) {
      const size_t blank = text.rfind(u' ', start + columns);
      // When there is no blank after the line's start within reach, the word is cut at exactly
      // `columns` characters.
      lineEnd = blank != std::u16string_view::npos && blank > start ? blank : start + columns;
    }
    size_t shown = lineEnd - start;
    // A carriage return before the line feed is counted but not shown.
    if (shown > 0 && text[start + shown - 1] == u'\r') --shown;
    lines.push_back({start, shown});
    if (lineEnd == text.size()) break;
    // Skips the single line feed or blank the line ended on. A hard cut skips a character only if
    // that character is itself a blank.
    start = lineEnd + (lineEnd < text.size() && (text[lineEnd] == u'\n' || text[lineEnd] == u' '));
  }
  return lines;
}

enum class Align { Left, Center, Right };

// Draws into a Picture through a clip rectangle. Every pixel passes through Pixel, which checks
// both the clip and the picture's bounds, so callers may pass rectangles that lie partly or wholly
// outside. Callers that narrow the clip save it first and restore it afterwards.
class Painter {
 public:
  explicit Painter(Picture& picture) : picture_(picture) {
    // Starts with the clip covering the whole picture.
    clip_ = {0, 0, picture.width, picture.height};
  }

  RECT Clip() const { return clip_; }
  void SetClip(const RECT& clip) { clip_ = clip; }

  void Pixel(LONG x, LONG y, COLORREF color) {
    if (x < clip_.left || y < clip_.top || x >= clip_.right || y >= clip_.bottom) return;
    if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return;
    // Pixels are stored row-major, `width` per row.
    picture_.pixels[static_cast<size_t>(y) * picture_.width + x] = color;
  }

  void Fill(const RECT& r, COLORREF color) {
    const RECT area = Intersect(r, clip_);
    for (LONG y = area.top; y < area.bottom; ++y) {
      for (LONG x = area.left; x < area.right; ++x) Pixel(x, y, color);
    }
  }

  // Draws four one-pixel lines along the inside of the rectangle's edges.
  void Frame(const RECT& r, COLORREF color) {
    Fill({r.left, r.top, r.right, r.top + 1}, color);
    Fill({r.left, r.bottom - 1, r.right, r.bottom}, color);
    Fill({r.left, r.top, r.left + 1, r.bottom}, color);
    Fill({r.right - 1, r.top, r.right, r.bottom}, color);
  }

  // Every other pixel of the rectangle's edge.
  void Dotted(const RECT& r) {
    // Starting at the left and top edges means the top-left corner is always set.
    for (LONG x = r.left; x < r.right; x += 2) {
      Pixel(x, r.top, kBlack);
      Pixel(x, r.bottom - 1, kBlack);
    }
    for (LONG y = r.top; y < r.bottom; y += 2) {
      Pixel(r.left, y, kBlack);
      Pixel(r.right - 1, y, kBlack);
    }
  }

  // Bit 7 of each row byte is the leftmost column, so column c is tested with 0x80 >> c. The
  // underline fills the cell's second-to-last row.
  void Glyph(LONG x, LONG y, char16_t c, COLORREF color, bool underline) {
    const std::array<BYTE, kCellHeight> rows = xjsim::ui::CellGlyph(c);
    for (int row = 0; row < kCellHeight; ++row) {
      for (int column = 0; column < kCellWidth; ++column) {
        if ((rows[row] & (0x80 >> column)) != 0) Pixel(x + column, y + row, color);
      }
    }
    if (underline) Fill({x, y + kCellHeight - 2, x + kCellWidth, y + kCellHeight - 1}, color);
  }

  // The label in the box: lines top-aligned, or centred vertically; each line aligned.
  void Text(const RECT& box, const Label& label, Align align, bool wrap, bool middle,
            COLORREF color) {
    // The column count is width / kCellWidth, but at least 1, so even a very narrow box wraps one
    // character per line. With 6-pixel cells, a 4-character line centred in a 60-pixel box starts
    // at x + 18.
    const LONG width = box.right - box.left;
    const std::vector<Line> lines =
        WrapLines(label.text, static_cast<size_t>(std::max<LONG>(width / kCellWidth, 1)), wrap);
    const LONG height = static_cast<LONG>(lines.size()) * kCellHeight;
    // A vertically centred block taller than the box starts above it; the clip below cuts off what
    // falls outside.
    LONG y = middle ? box.top + (box.bottom - box.top - height) / 2 : box.top;
    const RECT saved = clip_;
    // Text is clipped to its box as well as to the current clip. The old clip is restored after
    // the lines are drawn.
    clip_ = Intersect(clip_, box);
    for (const Line& line : lines) {
      const LONG lineWidth = static_cast<LONG>(line.length) * kCellWidth;
      LONG x = box.left;
      if (align == Align::Center) x += (width - lineWidth) / 2;
      if (align == Align::Right) x += width - lineWidth;
      for (size_t i = 0; i < line.length; ++i) {
        Glyph(x + static_cast<LONG>(i) * kCellWidth, y, label.text[line.start + i], color,
              line.start + i == label.underline);
      }
      y += kCellHeight;
    }
    clip_ = saved;
  }

  // Fills first, then draws the grey one-pixel frame over the edge.
  void Sunken(const RECT& r, COLORREF inside) {
    Fill(r, inside);
    Frame(r, kBoxBorder);
  }

  // A default button gets a black outer frame and its bevel moves one pixel inward. The order
  // matters: the shadows are drawn after the white lines, so the shadows win at the bottom-left
  // and top-right corners.
  void Raised(const RECT& r, bool isDefault) {
    Fill(r, Face());
    const RECT box = isDefault ? Inset(r, 1) : r;
    if (isDefault) Frame(r, kBlack);
    Fill({box.left, box.top, box.right - 1, box.top + 1}, kWhite);
    Fill({box.left, box.top, box.left + 1, box.bottom - 1}, kWhite);
    Fill({box.left, box.bottom - 1, box.right, box.bottom}, kDarkShadow);
    Fill({box.right - 1, box.top, box.right, box.bottom}, kDarkShadow);
    Fill({box.left + 1, box.bottom - 2, box.right - 1, box.bottom - 1}, kShadow);
    Fill({box.right - 2, box.top + 1, box.right - 1, box.bottom - 1}, kShadow);
  }

  // A bitmap's pixels at 1:1 with their top-left corner at (x, y).
  void Bitmap(HBITMAP bitmap, LONG x, LONG y) {
    // The bitmap's surface is read under the GDI mutex. An unknown or null handle draws nothing.
    std::lock_guard<std::mutex> lock(gdi::Mutex());
    const gdi::BitmapObject* object = gdi::Get<gdi::BitmapObject>(bitmap);
    if (object == nullptr) return;
    const gdi::Surface& surface = *object->surface;
    for (LONG row = 0; row < surface.height; ++row) {
      for (LONG column = 0; column < surface.width; ++column)
        Pixel(x + column, y + row, surface.Get(column, row));
    }
  }

  // What the code drew on a window through its DCs, where it drew.
  void Drawn(const Window& window, LONG x, LONG y) {
    const std::shared_ptr<gdi::Surface> surface = window.surface;
    if (!surface) return;
    for (LONG row = 0; row < surface->height; ++row) {
      for (LONG column = 0; column < surface->width; ++column) {
        // Only pixels marked as covered are copied, so areas the code never drew keep the
        // background beneath them.
        if (surface->covered[static_cast<size_t>(row) * surface->width + column] != 0)
          Pixel(x + column, y + row, surface->Get(column, row));
      }
    }
  }

 private:
  Picture& picture_;
  RECT clip_{};
};

// The colour of the brush a WM_CTLCOLOR* message gives (sent to `to` about `about`).
COLORREF ControlColor(HWND to, UINT message, HWND about, COLORREF otherwise) {
  // Sends the WM_CTLCOLOR* message with a screen DC as wParam and the control as lParam, as a
  // window procedure expects. The returned brush's colour is read under the GDI mutex; an invalid
  // brush, or one without a colour, gives `otherwise`.
  const HDC screen = GetDC(nullptr);
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(to, message, reinterpret_cast<WPARAM>(screen), reinterpret_cast<LPARAM>(about)));
  std::lock_guard<std::mutex> lock(gdi::Mutex());
  bool valid = false;
  const std::optional<COLORREF> color = gdi::BrushColor(brush, valid);
  return valid && color ? *color : otherwise;
}

bool IsClass(const Window& window, const char16_t* name) {
  // Class names compare without regard to case.
  return EqualsNoCase(window.cls->name, name);
}

// ---------------------------------------------------------------------------
// Controls by kind; `r` is the control's rectangle in the picture.

void PaintButton(Painter& p, const Window& window, const RECT& r, bool enabled, bool focus) {
  // The state may be null, and then a check box is drawn unchecked.
  const auto* state = ControlOf<ButtonState>(Find(window.handle));
  const DWORD type = window.style & BS_TYPEMASK;
  const COLORREF text = enabled ? kBlack : GreyText();
  const Label label = ParseLabel(window.text, true);
  const bool multiline = (window.style & BS_MULTILINE) != 0;
  if (type == BS_GROUPBOX) {
    const COLORREF back = ControlColor(window.parent, WM_CTLCOLORSTATIC, window.handle, Face());
    // The frame starts half a text row down, so its top line runs through the middle of the
    // caption.
    const RECT line{r.left, r.top + kCellHeight / 2, r.right, r.bottom};
    p.Frame(line, kShadow);
    // The three frames give an etched edge: a shadow line, then a white line one pixel inside,
    // then the shadow again over the right and bottom.
    p.Frame({line.left + 1, line.top + 1, line.right, line.bottom}, kWhite);
    p.Frame({line.left, line.top, line.right - 1, line.bottom - 1}, kShadow);
    const LONG width = static_cast<LONG>(label.text.size()) * kCellWidth;
    const RECT caption{r.left + kGroupCaptionInset, r.top, r.left + kGroupCaptionInset + width,
                       r.top + kCellHeight};
    // Clears the background two pixels either side of the caption so the frame line does not run
    // through the text. An empty caption leaves the line unbroken.
    if (width > 0) p.Fill({caption.left - 2, caption.top, caption.right + 2, caption.bottom}, back);
    p.Text(caption, label, Align::Left, false, false, text);
    return;
  }
  const bool check =
      type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
  if (check) {
    p.Fill(r, ControlColor(window.parent, WM_CTLCOLORSTATIC, window.handle, Face()));
    // The square is centred vertically within the control.
    const LONG top = r.top + (r.bottom - r.top - kCheckBoxSide) / 2;
    const RECT box{r.left, top, r.left + kCheckBoxSide, top + kCheckBoxSide};
    p.Sunken(box, enabled ? kWhite : Face());
    const UINT checked = state != nullptr ? state->check : BST_UNCHECKED;
    if (checked == BST_INDETERMINATE) p.Fill(Inset(box, 2), kShadow);
    if (checked == BST_CHECKED) {
      // A tick: down from (3, 6) to (5, 8), then up to (9, 4), two pixels thick.
      const COLORREF mark = enabled ? kBlack : GreyText();
      // Each step fills a column one pixel wide and two tall, moving down-right for the first
      // stroke and up-right for the second.
      for (LONG i = 0; i < 3; ++i)
        p.Fill({box.left + 3 + i, box.top + 6 + i, box.left + 4 + i, box.top + 8 + i}, mark);
      for (LONG i = 0; i < 4; ++i)
        p.Fill({box.left + 6 + i, box.top + 7 - i, box.left + 7 + i, box.top + 9 - i}, mark);
    }
    const RECT caption{box.right + kCheckTextGap, r.top, r.right, r.bottom};
    p.Text(caption, label, Align::Left, multiline, true, text);
    // The dotted focus rectangle surrounds the caption, starting one pixel left of it.
    if (focus) p.Dotted({caption.left - 1, caption.top, caption.right, caption.bottom});
    return;
  }
  // Flat buttons show only their centred caption, with no bevel.
  if ((window.style & BS_FLAT) != 0) {
    p.Text(r, label, Align::Center, multiline, true, text);
    return;
  }
  // Every remaining button type is drawn as a push button.
  const bool isDefault = type == BS_DEFPUSHBUTTON;
  p.Raised(r, isDefault);
  p.Text(Inset(r, 2), label, Align::Center, multiline, true, text);
  // The focus rectangle sits three pixels inside the edge, within the bevel.
  if (focus) p.Dotted(Inset(r, 3));
}

void PaintStatic(Painter& p, const Window& window, const RECT& r, bool enabled) {
  const DWORD type = window.style & SS_TYPEMASK;
  // The three etched kinds are all drawn as a single shadow-coloured frame.
  if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME) {
    p.Frame(r, kShadow);
    return;
  }
  if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME) {
    p.Frame(r, type == SS_BLACKFRAME ? kBlack : type == SS_GRAYFRAME ? kShadow : kWhite);
    return;
  }
  if (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT) {
    p.Fill(r, type == SS_BLACKRECT ? kBlack : type == SS_GRAYRECT ? kShadow : kWhite);
    return;
  }
  // All remaining kinds start from the background the parent gives through WM_CTLCOLORSTATIC.
  p.Fill(r, ControlColor(window.parent, WM_CTLCOLORSTATIC, window.handle, Face()));
  if (type == SS_BITMAP) {
    const auto* state = ControlOf<StaticState>(Find(window.handle));
    if (state == nullptr) return;
    // An image handle set on the control takes precedence over its resource id.
    if (state->image != nullptr) {
      p.Bitmap(static_cast<HBITMAP>(state->image), r.left, r.top);
      return;
    }
    // Otherwise the bitmap is loaded by id from the module of the dialog that owns the parent,
    // drawn, and deleted again. With id 0 or no module, only the background shows.
    const WindowPtr dialog = Find(DialogOf(window.parent));
    const HINSTANCE module = dialog && dialog->dialog ? dialog->dialog->module : nullptr;
    if (state->imageId == 0 || module == nullptr) return;
    const HBITMAP loaded = LoadBitmapW(module, MAKEINTRESOURCEW(state->imageId));
    p.Bitmap(loaded, r.left, r.top);
    if (loaded != nullptr) DeleteObject(loaded);
    return;
  }
  // Placeholder: icons (SS_ICON) show nothing until icons can be loaded.
  if (type == SS_ICON || type == SS_OWNERDRAW) return;
  // Kinds other than SS_CENTER and SS_RIGHT are left-aligned.
  const Align align = type == SS_CENTER  ? Align::Center
                      : type == SS_RIGHT ? Align::Right
                                         : Align::Left;
  // Only SS_LEFT, SS_CENTER and SS_RIGHT wrap; every other text kind stays on unwrapped lines.
  const bool wrap = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
  // Mnemonics are resolved unless SS_NOPREFIX is set.
  p.Text(r, ParseLabel(window.text, (window.style & SS_NOPREFIX) == 0), align, wrap, false,
         enabled ? kBlack : GreyText());
}

void PaintEdit(Painter& p, const Window& window, const RECT& r, bool enabled, bool focus) {
  const bool readOnly = (window.style & ES_READONLY) != 0;
  // A disabled edit uses the face colour without asking the parent. A read-only edit asks with
  // WM_CTLCOLORSTATIC, and any other edit asks with WM_CTLCOLOREDIT, defaulting to white.
  COLORREF back = Face();
  if (enabled) {
    back = readOnly ? ControlColor(window.parent, WM_CTLCOLORSTATIC, window.handle, Face())
                    : ControlColor(window.parent, WM_CTLCOLOREDIT, window.handle, kWhite);
  }
  p.Sunken(r, back);
  const RECT inside{r.left + kTextInset, r.top, r.right - kTextInset, r.bottom};
  const COLORREF text = enabled ? kBlack : GreyText();
  // Edit text is never wrapped or mnemonic-parsed. It is centred vertically and clipped at the
  // box's right side.
  p.Text(inside, Label{window.text}, Align::Left, false, true, text);
  const auto* state = ControlOf<EditState>(Find(window.handle));
  // The selection is drawn only while the edit has focus and the selection is not empty.
  if (!focus || state == nullptr || state->selStart == state->selEnd) return;
  // The selection inverted: highlight behind, white glyphs.
  const auto first = static_cast<LONG>(std::min(state->selStart, state->selEnd));
  const auto last = static_cast<LONG>(
      std::min<size_t>(std::max(state->selStart, state->selEnd), window.text.size()));
  const LONG top = inside.top + (inside.bottom - inside.top - kCellHeight) / 2;
  const RECT selected{inside.left + first * kCellWidth, top, inside.left + last * kCellWidth,
                      top + kCellHeight};
  const RECT saved = p.Clip();
  // Redrawing the text in white, clipped to the selected rectangle, turns only the selected glyphs
  // white.
  p.SetClip(Intersect(saved, Intersect(inside, selected)));
  p.Fill(selected, GetSysColor(COLOR_HIGHLIGHT));
  p.Text(inside, Label{window.text}, Align::Left, false, true, kWhite);
  p.SetClip(saved);
}

void PaintComboBox(Painter& p, const Window& window, const RECT& r, bool enabled, bool focus) {
  const auto* state = ControlOf<ComboBoxState>(Find(window.handle));
  // Only the closed field is drawn, at most Scaled(kClosedComboHeight) tall, even when the
  // window's rectangle is taller.
  const RECT box{r.left, r.top, r.right, std::min(r.bottom, r.top + Scaled(kClosedComboHeight))};
  p.Sunken(box, enabled ? kWhite : Face());
  const RECT button{box.right - 1 - Scaled(kComboButtonWidth), box.top + 1, box.right - 1,
                    box.bottom - 1};
  p.Fill(button, Face());
  const LONG middleX = (button.left + button.right) / 2;
  const LONG middleY = (button.top + button.bottom) / 2;
  // Four rows of 7, 5, 3 and 1 pixels, each starting one pixel further right, form a downward
  // arrow centred in the button.
  for (LONG i = 0; i < 4; ++i)
    p.Fill({middleX - 3 + i, middleY - 2 + i, middleX + 4 - i, middleY - 1 + i},
           enabled ? kBlack : GreyText());
  std::u16string text;
  if (state != nullptr) {
    // A drop-down list shows the current item's text, or nothing when `current` is not a valid
    // index. Other combo styles show editText.
    text = (window.style & 0x3) == CBS_DROPDOWNLIST
               ? (state->list.Has(state->current) ? state->list.At(state->current).text : u"")
               : state->editText;
  }
  const RECT inside{box.left + kTextInset, box.top, button.left - 1, box.bottom};
  // A focused drop-down list with text is shown highlighted, in white text.
  if (focus && (window.style & 0x3) == CBS_DROPDOWNLIST && !text.empty()) {
    p.Fill({inside.left - 1, inside.top + 2, inside.right, inside.bottom - 2},
           GetSysColor(COLOR_HIGHLIGHT));
    p.Text(inside, Label{text}, Align::Left, false, true, kWhite);
    return;
  }
  p.Text(inside, Label{text}, Align::Left, false, true, enabled ? kBlack : GreyText());
}

// Rows start at item `top` and run one cell high each until the box's bottom. Multi-select lists
// take each item's selected flag; single-select lists highlight `current`.
void PaintListBox(Painter& p, const Window& window, const RECT& r, bool enabled) {
  const auto* state = ControlOf<ListBoxState>(Find(window.handle));
  p.Sunken(
      r, enabled ? ControlColor(window.parent, WM_CTLCOLORLISTBOX, window.handle, kWhite) : Face());
  if (state == nullptr) return;
  const bool multiple = (window.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  const RECT saved = p.Clip();
  p.SetClip(Intersect(saved, Inset(r, 1)));
  LONG y = r.top + 1;
  // A negative `top` is treated as 0.
  for (int i = std::max(state->top, 0); i < state->list.Count() && y < r.bottom; ++i) {
    const bool selected = multiple ? state->list.At(i).selected : i == state->current;
    const RECT row{r.left + 1, y, r.right - 1, y + kCellHeight};
    if (selected) p.Fill(row, GetSysColor(COLOR_HIGHLIGHT));
    const COLORREF text = !enabled ? GreyText() : selected ? kWhite : kBlack;
    p.Text({row.left + 2, row.top, row.right, row.bottom}, Label{state->list.At(i).text},
           Align::Left, false, false, text);
    y += kCellHeight;
  }
  p.SetClip(saved);
}

void PaintProgress(Painter& p, const Window& window, const RECT& r) {
  const auto* state = ControlOf<ProgressState>(Find(window.handle));
  p.Sunken(r, Face());
  // An empty or inverted range draws only the sunken box.
  if (state == nullptr || state->high <= state->low) return;
  const RECT inside = Inset(r, 1);
  // The product is taken in 64 bits before dividing. Example: a 100-pixel-wide inside with range 0
  // to 200 and pos 50 fills 25 pixels.
  const LONG filled = static_cast<LONG>(static_cast<long long>(inside.right - inside.left) *
                                        (state->pos - state->low) / (state->high - state->low));
  p.Fill({inside.left, inside.top, inside.left + filled, inside.bottom},
         state->barColor == CLR_DEFAULT ? kDefaultBar : state->barColor);
}

// Declared ahead because PaintTree and PaintChild call each other.
void PaintTree(Painter& p, const Window& window, POINT clientOrigin);

// A child window at its place: a dialog (page) with its own background, or a control by class;
// then what the code drew on it.
void PaintChild(Painter& p, HWND handle, POINT parentOrigin) {
  const WindowPtr child = Find(handle);
  // A hidden window is skipped together with all its children.
  if (!child || (child->style & WS_VISIBLE) == 0) return;
  // The child's rect is relative to its parent's client origin; adding that origin gives its place
  // in the picture.
  const RECT r{parentOrigin.x + child->rect.left, parentOrigin.y + child->rect.top,
               parentOrigin.x + child->rect.right, parentOrigin.y + child->rect.bottom};
  const RECT saved = p.Clip();
  // The clip is narrowed to the child, so nothing drawn for it can spill outside its rectangle.
  p.SetClip(Intersect(saved, r));
  const bool enabled = IsWindowEnabled(handle) != FALSE;
  const bool focus = GetFocus() == handle;
  // A child with a dialog record, such as a property page, is painted as its own tree with its own
  // background. Its rect's top-left corner serves as its client origin.
  if (child->dialog) {
    PaintTree(p, *child, {r.left, r.top});
  } else {
    // At most one of these classes matches. A window of any other class gets only its drawn pixels
    // and its children.
    if (IsClass(*child, WC_BUTTONW)) PaintButton(p, *child, r, enabled, focus);
    if (IsClass(*child, WC_STATICW)) PaintStatic(p, *child, r, enabled);
    if (IsClass(*child, WC_EDITW)) PaintEdit(p, *child, r, enabled, focus);
    if (IsClass(*child, WC_COMBOBOXW)) PaintComboBox(p, *child, r, enabled, focus);
    if (IsClass(*child, WC_LISTBOXW)) PaintListBox(p, *child, r, enabled);
    if (IsClass(*child, PROGRESS_CLASSW)) PaintProgress(p, *child, r);
    // The code's own drawing goes over the control's painting, and grandchildren are painted on
    // top of both.
    p.Drawn(*child, r.left, r.top);
    for (HWND grandChild : child->children) PaintChild(p, grandChild, {r.left, r.top});
  }
  p.SetClip(saved);
}

// A window's client area: its background, what the code drew, its children in z-order.
void PaintTree(Painter& p, const Window& window, POINT clientOrigin) {
  const SIZE size = ClientSize(window);
  const RECT client{clientOrigin.x, clientOrigin.y, clientOrigin.x + size.cx,
                    clientOrigin.y + size.cy};
  const RECT saved = p.Clip();
  p.SetClip(Intersect(saved, client));
  COLORREF back = Face();
  // A dialog asks itself for its background with WM_CTLCOLORDLG. Other windows use their class's
  // background brush, or the face colour when that brush has no colour.
  if (window.dialog) {
    back = ControlColor(window.handle, WM_CTLCOLORDLG, window.handle, Face());
  } else if (window.cls->background != nullptr) {
    std::lock_guard<std::mutex> lock(gdi::Mutex());
    bool valid = false;
    back = gdi::BrushColor(window.cls->background, valid).value_or(Face());
  }
  p.Fill(client, back);
  p.Drawn(window, clientOrigin.x, clientOrigin.y);
  // The children list is copied before painting, because painting sends messages (see
  // ControlColor) and the loop should not depend on changes made to window.children while it runs.
  const std::vector<HWND> children = window.children;
  for (HWND child : children) PaintChild(p, child, clientOrigin);
  p.SetClip(saved);
}

// The frame of a top-level window: border and caption bar with its text.
void PaintFrame(Painter& p, const Window& window, const RECT& frame) {
  // A top-level picture starts at the window's top-left corner, so the frame is drawn in picture
  // coordinates from (0, 0).
  const RECT all{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
  p.Fill(all, Face());
  // The border is drawn only when the frame has a left width.
  if (frame.left > 0) p.Frame(all, kWindowBorder);
  // A caption needs both bits of WS_CAPTION. It spans from inside the border down to the client
  // area's top.
  if ((window.style & WS_CAPTION) != WS_CAPTION) return;
  const RECT caption{frame.left, frame.left, all.right - frame.right, frame.top};
  p.Fill(caption, GetSysColor(COLOR_HIGHLIGHT));
  p.Text({caption.left + kCaptionTextInset, caption.top, caption.right, caption.bottom},
         Label{window.text}, Align::Left, false, true, kWhite);
}

}  // namespace

}  // namespace xj::ui

// Returns a picture the size of the window's rectangle. Top-level windows get a frame, and the
// client area is painted at the frame's offset. An unknown handle gives an empty picture with
// width and height 0.
xjsim::ui::Picture xjsim::ui::Snapshot(HWND window) {
  const xj::ui::WindowPtr record = xj::ui::Find(window);
  Picture picture;
  if (!record) return picture;
  // A negative size is clamped to 0, giving an empty picture, which WritePngFile rejects.
  const LONG width = std::max<LONG>(record->rect.right - record->rect.left, 0);
  const LONG height = std::max<LONG>(record->rect.bottom - record->rect.top, 0);
  // A window larger than any surface gives no picture rather than a vast allocation.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > xj::gdi::kMaxPixels)
    return picture;
  picture.width = width;
  picture.height = height;
  // Every pixel starts as the face colour.
  picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height,
                        GetSysColor(COLOR_BTNFACE));
  xj::ui::Painter painter(picture);
  const RECT frame = xj::ui::FrameOf(*record);
  // Only top-level windows get a frame painted; for a child, FrameOf still supplies the offset of
  // its client area.
  if (record->parent == nullptr) xj::ui::PaintFrame(painter, *record, frame);
  xj::ui::PaintTree(painter, *record, {frame.left, frame.top});
  return picture;
}

// An unknown window is reported before any snapshot is taken. Otherwise the result is
// WritePngFile's, which includes "the picture is empty" for a window of zero size or one too large
// to snapshot.
std::string xjsim::ui::WritePng(HWND window, const std::string& hostPath) {
  if (!xj::ui::Find(window)) return "no such window";
  return xj::ui::WritePngFile(hostPath, Snapshot(window));
}
