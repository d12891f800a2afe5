// The trace dump of a public DEVMODE.
#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "settings/devmode/devmode_operations.h"
#include "settings/library/trace_output.h"

namespace {

// A line longer than this is cut by StringCchVPrintfW, which still ends it with a null.
constexpr size_t kLineChars = 368;

// "valid" when the field's bit of dmFields is set.
LPCWSTR Validity(const DEVMODEW& devmode, DWORD bit) {
  return (devmode.dmFields & bit) != 0 ? TEXT("valid") : TEXT("not used");
}

// Formats one line and hands it to the sink.
void SendLine(DevmodeLineSink sink, void* context, LPCWSTR format, ...) {
  WCHAR line[kLineChars] = {};
  va_list arguments;
  va_start(arguments, format);
  StringCchVPrintfW(line, kLineChars, format, arguments);
  va_end(arguments);
  sink(line, context);
}

// A numeric field of the dump: "\t <name padded to 23>= <value><unit> <validity>\r\n".
struct NumberField {
  LPCWSTR name;
  LONG value;
  LPCWSTR unit;
  DWORD bit;  // of dmFields
};

// This sends one line per entry, in list order. The validity is read from the copy's dmFields, so
// a field behind a short dmSize shows 0 and "not used".
void SendNumberLines(DevmodeLineSink sink, void* context, const DEVMODEW& copy,
                     std::initializer_list<NumberField> fields) {
  for (const NumberField& field : fields) {
    SendLine(sink, context, TEXT("\t %-23s= %ld%s %s\r\n"), field.name, field.value, field.unit,
             Validity(copy, field.bit));
  }
}

// Scale, copies, resolution, TrueType option and collate.
void SendPrintFieldLines(DevmodeLineSink sink, void* context, const DEVMODEW& copy) {
  // These six lines appear only when variant.printFields is set.
  SendNumberLines(sink, context, copy,
                  {{TEXT("dmScale"), copy.dmScale, TEXT(""), DM_SCALE},
                   {TEXT("dmCopies"), copy.dmCopies, TEXT(""), DM_COPIES},
                   {TEXT("dmPrintQuality"), copy.dmPrintQuality, TEXT(" [dpi]"), DM_PRINTQUALITY},
                   {TEXT("dmYResolution"), copy.dmYResolution, TEXT(" [dpi]"), DM_YRESOLUTION},
                   {TEXT("dmTTOption"), copy.dmTTOption, TEXT(""), DM_TTOPTION},
                   {TEXT("dmCollate"), copy.dmCollate, TEXT(""), DM_COLLATE}});
}

// Passing the line through "%s" keeps any percent sign in it from being read as a format.
void TraceLine(LPCWSTR line, void* /*context*/) { DebugPrintW(TEXT("%s"), line); }

}  // namespace

// This overload dumps with the kUiPublicDevmodeDump variant.
void DebugDevmodeLines(LPCWSTR caller, const DEVMODEW* devmode, DevmodeLineSink sink,
                       void* context) {
  DebugDevmodeLines(kUiPublicDevmodeDump, caller, devmode, sink, context);
}

// A null sink sends nothing, and a null devmode sends only variant.nullLine. Otherwise the sink
// receives these lines in order: the heading, the header fields, the paper fields, the form name,
// the colour, the optional print fields and a closing blank line.
void DebugDevmodeLines(const PublicDevmodeDumpVariant& variant, LPCWSTR caller,
                       const DEVMODEW* devmode, DevmodeLineSink sink, void* context) {
  if (sink == nullptr) return;
  if (devmode == nullptr) {
    sink(variant.nullLine, context);
    return;
  }
  // A DEVMODE of an earlier version is shorter: the fields behind its dmSize read as 0.
  DEVMODEW copy;
  std::memset(&copy, 0, sizeof(copy));
  // A dmSize larger than DEVMODEW is cut to its size, so driver-extra bytes are never copied.
  std::memcpy(&copy, devmode, std::min<size_t>(devmode->dmSize, sizeof(copy)));
  // The name fields need not end in a null. The extra zeroed character gives the "%s" lines a
  // terminator.
  WCHAR deviceName[CCHDEVICENAME + 1] = {};
  WCHAR formName[CCHFORMNAME + 1] = {};
  std::memcpy(deviceName, copy.dmDeviceName, sizeof(copy.dmDeviceName));
  std::memcpy(formName, copy.dmFormName, sizeof(copy.dmFormName));

  // A null caller prints as an empty string in the heading.
  SendLine(sink, context, variant.headingFormat, caller != nullptr ? caller : TEXT(""));
  SendLine(sink, context, TEXT("\t %-23s= %s\r\n"), TEXT("dmDeviceName"), deviceName);
  SendLine(sink, context, TEXT("\t %-23s= 0x%x\r\n"), TEXT("dmSpecVersion"), copy.dmSpecVersion);
  SendLine(sink, context, TEXT("\t %-23s= 0x%x\r\n"), TEXT("dmDriverVersion"),
           copy.dmDriverVersion);
  SendLine(sink, context, TEXT("\t %-23s= 0x%lx\r\n"), TEXT("dmFields"), copy.dmFields);
  SendLine(sink, context, TEXT("\t %-23s= %u Bytes\r\n"), TEXT("dmDriverExtra"),
           copy.dmDriverExtra);
  SendLine(sink, context, TEXT("\t %-23s= %u Bytes\r\n"), TEXT("dmSize"), copy.dmSize);
  SendNumberLines(sink, context, copy,
                  {{TEXT("dmOrientation"), copy.dmOrientation, TEXT(""), DM_ORIENTATION},
                   {TEXT("dmPaperSize"), copy.dmPaperSize, TEXT(""), DM_PAPERSIZE},
                   {TEXT("dmPaperLength"), copy.dmPaperLength, TEXT(" [1/10 mm]"), DM_PAPERLENGTH},
                   {TEXT("dmPaperWidth"), copy.dmPaperWidth, TEXT(" [1/10 mm]"), DM_PAPERWIDTH}});
  SendLine(sink, context, TEXT("\t %-23s= %s %s\r\n"), TEXT("dmFormName"), formName,
           Validity(copy, DM_FORMNAME));
  SendNumberLines(sink, context, copy, {{TEXT("dmColor"), copy.dmColor, TEXT(""), DM_COLOR}});
  if (variant.printFields) SendPrintFieldLines(sink, context, copy);
  // The line holding only a tab and spaces closes each dump.
  sink(TEXT("\t  \r\n"), context);
}

// This sends the dump to the trace with the default variant.
void DebugDevmode(LPCWSTR caller, const DEVMODEW* devmode) {
  DebugDevmodeLines(caller, devmode, TraceLine, nullptr);
}
