// DIALOGEX statements into DLGTEMPLATEEX bytes:
//
//   id DIALOGEX x, y, cx, cy [, helpId]
//     [STYLE s] [EXSTYLE s] [CAPTION "text"] [FONT points, "face" [, weight, italic, charset]]
//     [CLASS "name"] [LANGUAGE p, s]
//   BEGIN
//     CONTROL "text" | ordinal, id, class, style, x, y, cx, cy [, exstyle [, helpId]]
//     LTEXT | RTEXT | CTEXT | PUSHBUTTON | DEFPUSHBUTTON | CHECKBOX | AUTOCHECKBOX | GROUPBOX
//         "text", id, x, y, cx, cy [, style [, exstyle [, helpId]]]
//     EDITTEXT | COMBOBOX | LISTBOX id, x, y, cx, cy [, style [, exstyle [, helpId]]]
//     ICON iconId, id, x, y [, cx, cy [, style [, exstyle [, helpId]]]]
//   END
//
// A control statement's style is added to its default style and WS_CHILD | WS_VISIBLE; NOT removes
// bits, and a kind the style names (BS_*, SS_*, CBS_* types) replaces the statement's default
// kind, so that "COMBOBOX ..., CBS_DROPDOWN" is a drop-down combo box. A dialog without STYLE is
// WS_POPUP | WS_BORDER | WS_SYSMENU; CAPTION adds WS_CAPTION, FONT adds DS_SETFONT.
#include "internal/unicode.h"
#include "modules/rc_internal.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "windows/dialog_template.h"

namespace xj::rc {
namespace {

constexpr DWORD kChildDefault = WS_CHILD | WS_VISIBLE;
// A FONT statement without its character set gets DEFAULT_CHARSET.
constexpr BYTE kDefaultCharset = 1;

using ui::DialogItemTemplate;
using ui::NameOrOrdinal;

// A dialog as its statements give it.
struct Dialog {
  ui::DialogTemplate layout;
  bool hasCaption = false;
  bool hasFont = false;
  WORD language = 0;
};

// The predefined classes, by the atom a template stores for them.
struct ClassAtom {
  const char* name;
  WORD atom;
};
constexpr ClassAtom kClassAtoms[] = {
    {"BUTTON", ui::kButtonAtom},   {"EDIT", ui::kEditAtom},         {"STATIC", ui::kStaticAtom},
    {"LISTBOX", ui::kListBoxAtom}, {"COMBOBOX", ui::kComboBoxAtom},
};
// Classes a template may name that have no atom.
constexpr const char16_t* kNamedClasses[] = {PROGRESS_CLASSW};

// The statements with a fixed class and default style.
struct ControlKeyword {
  const char* keyword;
  WORD atom;
  DWORD defaultStyle;
  DWORD kindMask;  // the bits that say the control's kind
  bool hasText;
};
constexpr DWORD kComboBoxKinds = CBS_SIMPLE | CBS_DROPDOWN | CBS_DROPDOWNLIST;
constexpr ControlKeyword kControlKeywords[] = {
    {"LTEXT", ui::kStaticAtom, SS_LEFT | WS_GROUP, SS_TYPEMASK, true},
    {"RTEXT", ui::kStaticAtom, SS_RIGHT | WS_GROUP, SS_TYPEMASK, true},
    {"CTEXT", ui::kStaticAtom, SS_CENTER | WS_GROUP, SS_TYPEMASK, true},
    {"PUSHBUTTON", ui::kButtonAtom, BS_PUSHBUTTON | WS_TABSTOP, BS_TYPEMASK, true},
    {"DEFPUSHBUTTON", ui::kButtonAtom, BS_DEFPUSHBUTTON | WS_TABSTOP, BS_TYPEMASK, true},
    {"CHECKBOX", ui::kButtonAtom, BS_CHECKBOX | WS_TABSTOP, BS_TYPEMASK, true},
    {"AUTOCHECKBOX", ui::kButtonAtom, BS_AUTOCHECKBOX | WS_TABSTOP, BS_TYPEMASK, true},
    {"GROUPBOX", ui::kButtonAtom, BS_GROUPBOX, BS_TYPEMASK, true},
    {"EDITTEXT", ui::kEditAtom, ES_LEFT | WS_BORDER | WS_TABSTOP, 0, false},
    {"COMBOBOX", ui::kComboBoxAtom, CBS_SIMPLE | WS_TABSTOP, kComboBoxKinds, false},
    {"LISTBOX", ui::kListBoxAtom, LBS_NOTIFY | WS_BORDER, 0, false},
};

// A style expression over a default: what it sets is added, what follows NOT removed, and a kind
// it names replaces the default's kind.
bool StyleOver(Parser& parser, DWORD& style, DWORD kindMask) {
  DWORD set = 0;
  DWORD cleared = 0;
  if (!parser.Style(set, cleared)) return false;
  if ((set & kindMask) != 0) style &= ~kindMask;
  style = (style & ~cleared) | set;
  return true;
}

NameOrOrdinal Ordinal(WORD value) { return {{}, value, true}; }

bool Comma(Parser& parser) { return parser.Expect(","); }

// x, y, cx, cy
bool Rectangle(Parser& parser, SHORT& x, SHORT& y, SHORT& cx, SHORT& cy) {
  return parser.Short(x, "x") && Comma(parser) && parser.Short(y, "y") && Comma(parser) &&
         parser.Short(cx, "width") && Comma(parser) && parser.Short(cy, "height");
}

// [, style [, exstyle [, helpId]]] after the rectangle.
bool Tail(Parser& parser, DialogItemTemplate& item, DWORD kindMask) {
  if (!parser.TakeIf(",")) return true;
  if (!StyleOver(parser, item.style, kindMask)) return false;
  if (!parser.TakeIf(",")) return true;
  if (!parser.Expression(item.exStyle)) return false;
  return !parser.TakeIf(",") || parser.Expression(item.helpId);
}

// A control text, or a number for a resource (icons, bitmaps).
bool TextOrOrdinal(Parser& parser, NameOrOrdinal& out) {
  const Token* next = nullptr;
  if (!parser.Peek(next)) return false;
  if (next->kind == TokenKind::String) return parser.Strings(out.name);
  out.isOrdinal = true;
  return parser.Word(out.ordinal, "resource id");
}

bool ControlClass(Parser& parser, NameOrOrdinal& out) {
  const Token* next = nullptr;
  if (!parser.Peek(next)) return false;
  const Location where = next->where;
  std::string name;
  if (next->kind == TokenKind::String) {
    std::u16string text;
    if (!parser.Strings(text)) return false;
    for (const char16_t* named : kNamedClasses) {
      if (EqualsNoCase(text, named)) {
        out.name = named;
        return true;
      }
    }
    name = Utf16ToUtf8(text);
  } else if (next->kind == TokenKind::Identifier) {
    Token keyword;
    parser.Take(keyword);
    name = keyword.text;
  } else {
    return parser.Fail("control class expected");
  }
  for (const ClassAtom& cls : kClassAtoms) {
    if (SameKeyword(name, cls.name)) {
      out = Ordinal(cls.atom);
      return true;
    }
  }
  return parser.FailAt(where, "unknown control class \"" + name + "\"");
}

// CONTROL "text", id, class, style, x, y, cx, cy [, exstyle [, helpId]]
bool GenericControl(Parser& parser, DialogItemTemplate& item) {
  item.style = kChildDefault;
  if (!TextOrOrdinal(parser, item.title) || !Comma(parser) || !parser.Expression(item.id) ||
      !Comma(parser) || !ControlClass(parser, item.windowClass) || !Comma(parser) ||
      !StyleOver(parser, item.style, 0) || !Comma(parser) ||
      !Rectangle(parser, item.x, item.y, item.cx, item.cy))
    return false;
  if (!parser.TakeIf(",")) return true;
  if (!parser.Expression(item.exStyle)) return false;
  return !parser.TakeIf(",") || parser.Expression(item.helpId);
}

// LTEXT ... LISTBOX statements.
bool KeywordControl(Parser& parser, const ControlKeyword& keyword, DialogItemTemplate& item) {
  item.style = kChildDefault | keyword.defaultStyle;
  item.windowClass = Ordinal(keyword.atom);
  if (keyword.hasText && (!parser.Strings(item.title.name) || !Comma(parser))) return false;
  return parser.Expression(item.id) && Comma(parser) &&
         Rectangle(parser, item.x, item.y, item.cx, item.cy) &&
         Tail(parser, item, keyword.kindMask);
}

// ICON iconId, id, x, y [, cx, cy [, style [, exstyle [, helpId]]]]
bool IconControl(Parser& parser, DialogItemTemplate& item) {
  item.style = kChildDefault | SS_ICON;
  item.windowClass = Ordinal(ui::kStaticAtom);
  item.title.isOrdinal = true;
  const Token* next = nullptr;
  if (!parser.Peek(next)) return false;
  if (next->kind == TokenKind::String) return parser.Fail("ICON needs the icon's resource number");
  if (!parser.Word(item.title.ordinal, "icon id") || !Comma(parser) ||
      !parser.Expression(item.id) || !Comma(parser) || !parser.Short(item.x, "x") ||
      !Comma(parser) || !parser.Short(item.y, "y"))
    return false;
  if (!parser.TakeIf(",")) return true;
  return parser.Short(item.cx, "width") && Comma(parser) && parser.Short(item.cy, "height") &&
         Tail(parser, item, SS_TYPEMASK);
}

bool Control(Parser& parser, Dialog& dialog) {
  Token keyword;
  if (!parser.Take(keyword)) return false;
  if (keyword.kind != TokenKind::Identifier)
    return parser.FailAt(keyword.where, "control statement or END expected");
  DialogItemTemplate item;
  bool parsed = false;
  if (SameKeyword(keyword.text, "CONTROL")) {
    parsed = GenericControl(parser, item);
  } else if (SameKeyword(keyword.text, "ICON")) {
    parsed = IconControl(parser, item);
  } else {
    const ControlKeyword* known = nullptr;
    for (const ControlKeyword& candidate : kControlKeywords) {
      if (SameKeyword(keyword.text, candidate.keyword)) known = &candidate;
    }
    if (known == nullptr)
      return parser.FailAt(keyword.where, "unknown control statement " + keyword.text);
    parsed = KeywordControl(parser, *known, item);
  }
  if (parsed) dialog.layout.items.push_back(std::move(item));
  return parsed;
}

// STYLE, EXSTYLE, CAPTION, FONT, CLASS, LANGUAGE before BEGIN.
bool Options(Parser& parser, Dialog& dialog) {
  ui::DialogTemplate& layout = dialog.layout;
  while (!parser.IsNext("BEGIN") && !parser.IsNext("{")) {
    if (parser.TakeIf("STYLE")) {
      layout.style = 0;
      if (!StyleOver(parser, layout.style, 0)) return false;
    } else if (parser.TakeIf("EXSTYLE")) {
      if (!parser.Expression(layout.exStyle)) return false;
    } else if (parser.TakeIf("CAPTION")) {
      dialog.hasCaption = true;
      if (!parser.Strings(layout.title)) return false;
    } else if (parser.TakeIf("FONT")) {
      dialog.hasFont = true;
      DWORD italic = 0;
      DWORD charset = kDefaultCharset;
      if (!parser.Word(layout.pointSize, "point size") || !Comma(parser) ||
          !parser.Strings(layout.typeface))
        return false;
      if (parser.TakeIf(",") &&
          (!parser.Word(layout.weight, "weight") || !Comma(parser) || !parser.Expression(italic) ||
           !Comma(parser) || !parser.Expression(charset)))
        return false;
      layout.italic = static_cast<BYTE>(italic);
      layout.charset = static_cast<BYTE>(charset);
    } else if (parser.TakeIf("CLASS")) {
      if (!parser.Strings(layout.windowClass.name)) return false;
    } else if (parser.TakeIf("LANGUAGE")) {
      WORD primary = 0;
      WORD sub = 0;
      if (!parser.Word(primary, "language") || !Comma(parser) || !parser.Word(sub, "sublanguage"))
        return false;
      dialog.language = static_cast<WORD>(sub << 10 | primary);
    } else {
      return parser.Fail("dialog statement or BEGIN expected");
    }
  }
  if (dialog.hasCaption) layout.style |= WS_CAPTION;
  if (dialog.hasFont) layout.style |= DS_SETFONT;
  return true;
}

}  // namespace

bool ParseDialogEx(Parser& parser, const Token& name, ResourceSink& sink) {
  Dialog dialog;
  ui::DialogTemplate& layout = dialog.layout;
  layout.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
  layout.charset = kDefaultCharset;
  dialog.language = sink.Language();
  while (true) {
    const Token* next = nullptr;
    if (!parser.Peek(next)) return false;
    if (next->kind != TokenKind::Identifier || !IsMemoryFlag(next->text)) break;
    Token flag;
    parser.Take(flag);
  }
  if (!Rectangle(parser, layout.x, layout.y, layout.cx, layout.cy)) return false;
  if (parser.TakeIf(",") && !parser.Expression(layout.helpId)) return false;
  if (!Options(parser, dialog) || !parser.BeginBlock()) return false;
  while (!parser.IsEnd()) {
    if (!parser.error().empty() || !Control(parser, dialog)) return false;
  }
  Token end;
  if (!parser.Take(end)) return false;
  if (layout.items.size() > 0xFFFF) return parser.FailAt(name.where, "too many controls");
  return sink.Add(parser, name.where, kDialogType, static_cast<WORD>(name.number), dialog.language,
                  ui::WriteDialogTemplate(layout));
}

}  // namespace xj::rc
