// The printer commands of the service page: each one or more XJPL records, framed by the
// characters of the printer's interface record and sent as a RAW job of the printer's own queue,
// outside the rendering plug-in.
#pragma once

#include <string_view>

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "ui/state/state_blocks.h"
#include "xjpl/xjpl_record.h"

// The characters that frame the commands: those the interface record's dwSohEtb chooses.
XjplFraming CommandFraming(const PRN_INTERFACE& iface);

// Writes the bytes to the printer of the page parameter: with bStart they begin a RAW job
// "Printer Configuration" (document and page), with bEnd they end it; the calls between one start
// and one end form one job. TRUE only when every step succeeded and every byte was written; a
// failure is traced, not shown.
BOOL SendCommandBytes(PDEVICE_OPTIONS_UI options, const char* data, DWORD size, BOOL bEnd,
                      BOOL bStart);

// Sends the record body (sent as it is, nothing in it is interpreted) between the framing
// characters.
BOOL SendFramedText(PDEVICE_OPTIONS_UI options, std::string_view body, BOOL bEnd, BOOL bStart);

// The printer's stored private DEVMODE ("PrivateDevmode"); false (devmode zero-filled) when there
// is none.
bool ReadStoredDevmode(PDEVICE_OPTIONS_UI options, XJ_DEVMODE& devmode);

// The framing of the printer behind the page parameter; SOH and ETB without its block.
XjplFraming FramingOfOptions(PDEVICE_OPTIONS_UI options);

// Sends one catalogue record, formatted with the framing characters around the arguments.
template <XjplRecord id, typename... Args>
BOOL SendPrinterCommand(PDEVICE_OPTIONS_UI options, BOOL bEnd, BOOL bStart, Args... args) {
  const XjplFraming framing = FramingOfOptions(options);
  XjplRecordBuffer record;
  record.Format<id>(framing.cSoh, args..., framing.cEtb);
  if (!record.Fits()) return FALSE;
  return SendCommandBytes(options, record.Data(), record.Size(), bEnd, bStart);
}

// One catalogue record as a RAW job of its own.
template <XjplRecord id, typename... Args>
BOOL SendCommandJob(PDEVICE_OPTIONS_UI options, Args... args) {
  return SendPrinterCommand<id>(options, TRUE, TRUE, args...);
}
