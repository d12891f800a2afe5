// GetDeviceParamString: the steps of a command-string call around its records, and the records
// of the current format.
#include "paramexport/command_string.h"
#include "paramexport/command_string_old.h"
#include "paramexport/equipment_bits.h"
#include "paramexport/export_call.h"

namespace ekx {

namespace {

// TransmitParameter: 0 sends every parameter, 1 those of the printing preferences, 2 none.
constexpr DWORD kSendAllParameters = 0;
constexpr DWORD kSendNoParameters = 2;

void WriteRecords(ExportSession& session, DWORD dwMask, INT bComments) {
  const DWORD docFeatures = session.docFeatures();
  if (docFeatures == 0) return;
  const PRINTER_PARAM& param = session.param();
  const XJ_DEVMODE& devmode = session.devmode();
  const DWORD options = session.deviceOptions();
  CommandWriter out(session.answer(), ExportFraming(param.Interface), bComments, dwMask);
  if (param.Interface.dwSendParam == kSendAllParameters)
    FillPrinterParam(out, param, docFeatures, devmode.cutter_dwMode, options);
  ParamStartDoc(out, devmode, docFeatures);
  ParamStartPage(out, param, devmode, docFeatures, session.printer(),
                 (options & DEVOPTFLAG_TESSIVO) != 0, session.printerName());
  FillDevmodeDeviceParam(out, param, devmode);
  if ((options & kDeviceOptionsWithSettings) != 0)
    FillDevmodePrinterParam(out, param, devmode, session.printerName(), session.printer());
  if ((options & kPrintModuleOptions) != 0)
    FillDevmodeRZTPrinterParam(out, param, devmode, session.printerName(), session.printer());
}

// The lines in front of the records: the call's error comment and the printer id as comment
// lines. A driver too old for the label-software record writes the error comment whatever the
// comment switch says.
void WriteHeader(ExportSession& session, INT bComments) {
  AnswerText& answer = session.answer();
  if (!session.DriverIsNewerThan241()) {
    if (session.HasMessage()) answer.Append("%s \n", session.message());
    return;
  }
  if (!session.ReadLabelSoftwareRecord() || bComments == 0) return;
  const char* id = session.printerId();
  if (id[0] != 0 && session.HasMessage()) {
    answer.Append("%s \n<!-- %s --> \n", session.message(), id);
  } else if (id[0] != 0) {
    answer.Append("<!-- %s --> \n", id);
  } else if (session.HasMessage()) {
    answer.Append("%s \n", session.message());
  }
}

// With comments on, the line feed that ends the text becomes a blank; a record's end character
// stays.
void FinishText(AnswerText& answer, INT bComments) {
  if (bComments != 0 && answer.LastChar() == '\n') answer.SetLastChar(' ');
}

}  // namespace

INT RunCommandString(ExportKind kind, LPCWSTR pPrinterName, const Delivery& delivery, DWORD dwMask,
                     INT bComments, CommandRecordWriter writeRecords) {
  INT result = 0;
  if (!ArgumentsUsable(pPrinterName, delivery, &result)) return result;
  ExportSession session(kind, pPrinterName, delivery);
  session.OpenPrinterForReading();
  if (kind == ExportKind::CommandString && session.HasOlderDriver()) {
    session.ClosePrinter();
    return GetDeviceParamString_Old(pPrinterName, delivery.out, delivery.size, dwMask, bComments);
  }
  if (!session.HasProcessHeap()) return 1;
  if (!session.ReadPrinterParam()) return 0;
  session.ReadModelMasks();
  session.OpenTrace(TEXT("\\Export-Debug.txt"));
  if (session.param().Interface.dwSendParam == kSendNoParameters) {
    *delivery.size = 0;
    return 0;
  }
  if (!session.AllocateAnswer(kCommandStringSize)) return 0;
  session.KeepDebugCopy(TEXT("\\ParamExport.txt"));
  WriteHeader(session, bComments);
  if (session.ReadDevmode() != ExportSession::DevmodeRead::Read) {
    DeliverMessage(delivery, session.message());
    return 1;
  }
  writeRecords(session, dwMask, bComments);
  FinishText(session.answer(), bComments);
  Deliver(delivery, session.answer().Data(), session.answer().Length());
  return 1;
}

INT ExportCommandString(LPCWSTR pPrinterName, LPSTR pOutString, DWORD* dwSize, DWORD dwMask,
                        INT bComments) {
  return RunCommandString(ExportKind::CommandString, pPrinterName, {pOutString, dwSize, false},
                          dwMask, bComments, WriteRecords);
}

}  // namespace ekx
