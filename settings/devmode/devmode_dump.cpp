// The ownership and integrity tests of the private DEVMODE and its trace dump.
#include <cstddef>
#include <iterator>

#include "settings/devmode/xj_devmode.h"
#include "settings/library/text_helpers.h"
#include "settings/library/trace_output.h"

namespace {

// Room for one formatted line in characters. StringCchPrintfW cuts a longer line and still
// terminates it.
constexpr size_t kLineChars = 368;
// Holds all seven names with a leading space each: 81 letters plus 7 spaces plus a terminator is
// 89 characters, well inside 300.
constexpr size_t kFlagNameChars = 300;

// A numeric field of the dump: its name in the trace, its place, width and sign.
struct DumpField {
  // Printed left-aligned in 23 columns, so the "=" signs line up.
  LPCWSTR name;
  size_t offset;
  size_t size;
  // Chooses %ld or %lu in SendFieldLine, and sign extension of 2-byte fields in FieldValue.
  bool isSigned;
};

// Builds a DumpField from the label and the member. Offset and width come from the member itself,
// so a row cannot give a wrong width.
#define XJ_DUMP_FIELD(label, field, isSigned) \
  DumpField { TEXT(label), offsetof(XJ_DEVMODE, field), sizeof(XJ_DEVMODE::field), isSigned }

// The fields behind dwFlags, in the order of the dump.
constexpr DumpField kDumpFields[] = {
    XJ_DUMP_FIELD("dwLabelType", dwLabelType, false),
    XJ_DUMP_FIELD("dwGap", dwGap, false),
    XJ_DUMP_FIELD("dwMaterial", dwMaterial, false),
    XJ_DUMP_FIELD("sMultiColNumber", sMultiColNumber, true),
    XJ_DUMP_FIELD("dwMultiGapWidth", dwMultiGapWidth, false),
    XJ_DUMP_FIELD("dwMultiLabelWidth", dwMultiLabelWidth, false),
    XJ_DUMP_FIELD("dwAusrichtung", dwAusrichtung, false),
    XJ_DUMP_FIELD("lXOffset", lXOffset, true),
    XJ_DUMP_FIELD("lYOffset", lYOffset, true),
    XJ_DUMP_FIELD("dmPaperSize", dmPaperSize, false),
    XJ_DUMP_FIELD("dmPaperWidth", dmPaperWidth, true),
    XJ_DUMP_FIELD("dmPaperLength", dmPaperLength, true),
    XJ_DUMP_FIELD("dmOrientation", dmOrientation, true),
    XJ_DUMP_FIELD("wFarbband", wFarbband, false),
    XJ_DUMP_FIELD("wGrafikFilter", wGrafikFilter, false),
    XJ_DUMP_FIELD("wDruckmodus", wDruckmodus, false),
    XJ_DUMP_FIELD("wPhotoFilter", wPhotoFilter, false),
    XJ_DUMP_FIELD("dwColorTolerance", dwColorTolerance, false),
};

#undef XJ_DUMP_FIELD

// The flag bits the dump names, in this order.
struct FlagName {
  DWORD bit;
  LPCWSTR name;
};
// Names appear in the order of this table. Set bits not listed show only in the hexadecimal value.
constexpr FlagName kFlagNames[] = {
    {PDMFLAG_ROTATED, TEXT("ROTATED")},
    {PDMFLAG_MIRRORED, TEXT("MIRRORED")},
    {PDMFLAG_MULTICOL, TEXT("MULTICOL")},
    {PDMFLAG_BARCODE_AUTOCORR, TEXT("BARCODE_AUTOCORR")},
    {PDMFLAG_BARCODE_FNC1_ENDE, TEXT("BARCODE_FNC1_ENDE")},
    {PDMFLAG_JOBDRUCK, TEXT("JOBDRUCK")},
    {PDMFLAG_JOBDRUCK_SORTIERT, TEXT("JOBDRUCK_SORTIERT")},
};

// A field's value read little-endian in its own width, widened with its sign.
LONG FieldValue(const XJ_DEVMODE* devmode, const DumpField& field) {
  // Reads through the byte offset, so one routine handles every field of kDumpFields, whatever its
  // width.
  const BYTE* bytes = reinterpret_cast<const BYTE*>(devmode) + field.offset;
  DWORD value = 0;
  // Assembles the value little-endian: bytes B0 04 give 0x04B0 = 1200.
  for (size_t i = 0; i < field.size; ++i) value |= static_cast<DWORD>(bytes[i]) << (8 * i);
  // Only 2-byte signed fields need widening: 0xFFFF becomes -1 here instead of 65535. A 4-byte
  // value is returned with its stored bits.
  if (field.isSigned && field.size == 2) return static_cast<SHORT>(value);
  return static_cast<LONG>(value);
}

// Formats one "\t name = value\r\n" line. A signed field holding -1 prints "-1", while an unsigned
// field holding 0xFFFFFFFF prints 4294967295.
void SendFieldLine(DevmodeLineSink sink, void* context, const DumpField& field, LONG value) {
  WCHAR line[kLineChars] = {};
  if (field.isSigned) {
    StringCchPrintfW(line, kLineChars, TEXT("\t %-23s= %ld\r\n"), field.name, value);
  } else {
    // Converted back to DWORD so %lu prints the stored bits unchanged.
    StringCchPrintfW(line, kLineChars, TEXT("\t %-23s= %lu\r\n"), field.name,
                     static_cast<DWORD>(value));
  }
  // The line lives on this function's stack, so a sink that keeps text must copy it before
  // returning.
  sink(line, context);
}

// Two lines for dwFlags: the value in hexadecimal, then again with the names of its set bits.
void SendFlagLines(DevmodeLineSink sink, void* context, DWORD flags) {
  // Starts empty, and each set bit appends a space and its name. With ROTATED and JOBDRUCK set,
  // the second line ends "... ROTATED JOBDRUCK".
  WCHAR names[kFlagNameChars] = {};
  for (const FlagName& flag : kFlagNames) {
    if ((flags & flag.bit) == 0) continue;
    StringCchCatW(names, kFlagNameChars, TEXT(" "));
    StringCchCatW(names, kFlagNameChars, flag.name);
  }
  WCHAR line[kLineChars] = {};
  // The first line gives the hexadecimal value alone. The second line reuses the buffer and adds
  // the names.
  StringCchPrintfW(line, kLineChars, TEXT("\t %-23s= 0x%lx\r\n"), TEXT("dwFlags"), flags);
  sink(line, context);
  StringCchPrintfW(line, kLineChars, TEXT("\t %-23s= 0x%lx%s\r\n"), TEXT("dwFlags"), flags, names);
  sink(line, context);
}

// Passes the line as an argument to "%s", so a "%" inside it is printed, not read as a format.
void TraceLine(LPCWSTR line, void* /*context*/) { DebugPrintW(TEXT("%s"), line); }

}  // namespace

// && stops at a null pointer before any field is read. Larger sizes are accepted; smaller sizes
// and other signatures are not. The conditional binds looser than &&, so the whole test picks TRUE
// or FALSE.
BOOL IsOwnDevmode(const XJ_DEVMODE* devmode) {
  return devmode != nullptr && devmode->dmOEMExtra.dwSize >= kXjDevmodeSize &&
                 devmode->dmOEMExtra.dwSignature == kXjDevmodeSignature
             ? TRUE
             : FALSE;
}

BOOL HasDevmodePassword(const XJ_DEVMODE* devmode) {
  if (devmode == nullptr) return FALSE;
  // A null record gives FALSE. Otherwise this is FieldContainsText's answer for szPassword, its
  // element count and DEVMODE_PASSWORT.
  return FieldContainsText(devmode->szPassword, std::size(devmode->szPassword), DEVMODE_PASSWORT);
}

// FALSE with nothing sent when there is no sink, and FALSE with one error line for a record that
// fails IsOwnDevmode. Otherwise it sends the heading, size, both flag lines, every table field and
// a closing line, then returns TRUE.
BOOL DumpDevmodeLines(const XJ_DEVMODE* devmode, DevmodeLineSink sink, void* context) {
  if (sink == nullptr) return FALSE;
  // Tested first, so fields of a foreign or too short record are never read with this layout.
  if (!IsOwnDevmode(devmode)) {
    sink(TEXT("ERROR UI(devmodeUI.cpp):  Dump(POEMDEV) unknown private OEM DEVMODE.  \r\n"),
         context);
    return FALSE;
  }
  sink(TEXT("\t PXJ_DEVMODE pXJ_Devmode \r\n"), context);
  // dwSize is not in kDumpFields, so it is described here as an unsigned 4-byte field and read the
  // same way as the others.
  const DumpField size{TEXT("dmOEMExtra.dwSize"), offsetof(XJ_DEVMODE, dmOEMExtra.dwSize),
                       sizeof(DWORD), false};
  SendFieldLine(sink, context, size, FieldValue(devmode, size));
  SendFlagLines(sink, context, devmode->dwFlags);
  for (const DumpField& field : kDumpFields)
    SendFieldLine(sink, context, field, FieldValue(devmode, field));
  // The closing line separates one dump from the next in the trace.
  sink(TEXT("\t  \r\n"), context);
  return TRUE;
}

// The context is null because TraceLine ignores it.
BOOL Dump(const XJ_DEVMODE* devmode) { return DumpDevmodeLines(devmode, TraceLine, nullptr); }
