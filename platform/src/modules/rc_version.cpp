// VERSIONINFO statements: the fixed part into VS_FIXEDFILEINFO, the BLOCK and VALUE tree into
// the VS_VERSIONINFO nodes. Each node: WORD wLength (up to the end of its last child, without
// the padding after it), WORD wValueLength (characters with the null for text, else bytes), WORD
// wType (1 text, 0 binary), the key with its null, padding to 32 bits, the value, and each child
// after padding to 32 bits.
#include <cstring>

#include "modules/rc_internal.h"
#include "platform/modules.h"

namespace xj::rc {
namespace {

constexpr WORD kTextNode = 1;
constexpr WORD kBinaryNode = 0;

struct VersionNode {
  std::u16string key;
  WORD type = kTextNode;
  WORD valueLength = 0;
  std::vector<BYTE> value;
  std::vector<VersionNode> children;
};

void Pad(std::vector<BYTE>& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}

// Writes a node at a 32-bit boundary of out; false when it is longer than a WORD can tell.
bool WriteNode(const VersionNode& node, std::vector<BYTE>& out) {
  const size_t start = out.size();
  out.resize(start + 6);
  AppendText(out, node.key);
  Pad(out);
  out.insert(out.end(), node.value.begin(), node.value.end());
  for (const VersionNode& child : node.children) {
    Pad(out);
    if (!WriteNode(child, out)) return false;
  }
  const size_t length = out.size() - start;
  if (length > 0xFFFF) return false;
  const WORD header[3] = {static_cast<WORD>(length), node.valueLength, node.type};
  std::memcpy(out.data() + start, header, sizeof header);
  return true;
}

// "a,b,c,d" (missing parts 0) into the two version DWORDs.
bool VersionNumbers(Parser& parser, DWORD& mostSignificant, DWORD& leastSignificant) {
  WORD parts[4] = {0, 0, 0, 0};
  if (!parser.Word(parts[0], "version number")) return false;
  for (int i = 1; i < 4 && parser.TakeIf(","); ++i) {
    if (!parser.Word(parts[i], "version number")) return false;
  }
  mostSignificant = static_cast<DWORD>(parts[0]) << 16 | parts[1];
  leastSignificant = static_cast<DWORD>(parts[2]) << 16 | parts[3];
  return true;
}

bool FixedInfo(Parser& parser, VS_FIXEDFILEINFO& info) {
  info = VS_FIXEDFILEINFO{};
  info.dwSignature = VS_FFI_SIGNATURE;
  info.dwStrucVersion = VS_FFI_STRUCVERSION;
  struct Field {
    const char* keyword;
    DWORD VS_FIXEDFILEINFO::*field;
  };
  static constexpr Field kFields[] = {
      {"FILEFLAGSMASK", &VS_FIXEDFILEINFO::dwFileFlagsMask},
      {"FILEFLAGS", &VS_FIXEDFILEINFO::dwFileFlags},
      {"FILEOS", &VS_FIXEDFILEINFO::dwFileOS},
      {"FILETYPE", &VS_FIXEDFILEINFO::dwFileType},
      {"FILESUBTYPE", &VS_FIXEDFILEINFO::dwFileSubtype},
  };
  while (!parser.IsNext("BEGIN") && !parser.IsNext("{")) {
    if (!parser.error().empty()) return false;
    if (parser.TakeIf("FILEVERSION")) {
      if (!VersionNumbers(parser, info.dwFileVersionMS, info.dwFileVersionLS)) return false;
      continue;
    }
    if (parser.TakeIf("PRODUCTVERSION")) {
      if (!VersionNumbers(parser, info.dwProductVersionMS, info.dwProductVersionLS)) return false;
      continue;
    }
    const Field* matched = nullptr;
    for (const Field& field : kFields) {
      if (matched == nullptr && parser.TakeIf(field.keyword)) matched = &field;
    }
    if (matched == nullptr) return parser.Fail("VERSIONINFO statement or BEGIN expected");
    if (!parser.Expression(info.*(matched->field))) return false;
  }
  return true;
}

bool StartsValue(Parser& parser) {
  const Token* next = nullptr;
  if (!parser.Peek(next)) return false;
  return next->kind == TokenKind::String || next->kind == TokenKind::Number || parser.IsNext("(") ||
         parser.IsNext("-") || parser.IsNext("~");
}

// VALUE "key", "text" or VALUE "key", number, ... (numbers are WORDs, DWORDs with an L suffix).
bool Value(Parser& parser, VersionNode& node) {
  if (!parser.Strings(node.key)) return false;
  parser.TakeIf(",");
  bool hasText = false;
  bool hasNumbers = false;
  while (StartsValue(parser)) {
    const Token* next = nullptr;
    if (!parser.Peek(next)) return false;
    if (next->kind == TokenKind::String) {
      std::u16string text;
      if (hasText || hasNumbers) return parser.Fail("a VALUE holds one text or numbers", false);
      if (!parser.Strings(text)) return false;
      AppendText(node.value, text);
      node.valueLength = static_cast<WORD>(text.size() + 1);
      hasText = true;
    } else {
      DWORD number = 0;
      bool isLong = false;
      if (hasText) return parser.Fail("a VALUE holds one text or numbers", false);
      if (!parser.Expression(number, &isLong)) return false;
      AppendWord(node.value, static_cast<WORD>(number));
      if (isLong) AppendWord(node.value, static_cast<WORD>(number >> 16));
      node.type = kBinaryNode;
      node.valueLength = static_cast<WORD>(node.value.size());
      hasNumbers = true;
    }
    if (!parser.TakeIf(",")) break;
  }
  return parser.error().empty();
}

// BEGIN { BLOCK "key" BEGIN ... END | VALUE ... } END into node's children.
bool BlockBody(Parser& parser, VersionNode& node) {
  if (!parser.BeginBlock()) return false;
  while (!parser.IsEnd()) {
    VersionNode child;
    if (parser.TakeIf("BLOCK")) {
      if (!parser.Strings(child.key) || !BlockBody(parser, child)) return false;
    } else if (parser.TakeIf("VALUE")) {
      if (!Value(parser, child)) return false;
    } else {
      return parser.Fail("BLOCK, VALUE or END expected");
    }
    node.children.push_back(std::move(child));
  }
  Token end;
  return parser.Take(end);
}

}  // namespace

namespace {

// The root node of a version resource, holding the fixed part.
VersionNode RootNode(const VS_FIXEDFILEINFO& info) {
  VersionNode root;
  root.key = u"VS_VERSION_INFO";
  root.type = kBinaryNode;
  root.valueLength = sizeof info;
  root.value.resize(sizeof info);
  std::memcpy(root.value.data(), &info, sizeof info);
  return root;
}

}  // namespace

std::vector<BYTE> FixedVersionInfo(const VS_FIXEDFILEINFO& info) {
  std::vector<BYTE> bytes;
  WriteNode(RootNode(info), bytes);
  return bytes;
}

bool ParseVersionInfo(Parser& parser, std::vector<BYTE>& bytes) {
  VS_FIXEDFILEINFO info{};
  if (!FixedInfo(parser, info)) return false;
  VersionNode root = RootNode(info);
  if (!BlockBody(parser, root)) return false;
  bytes.clear();
  if (!WriteNode(root, bytes))
    return parser.Fail("version information longer than 65535 bytes", false);
  return true;
}

}  // namespace xj::rc
