// The printer's device and label parameters as one text of XJPL commands, which the service page
// sends as a RAW job outside a print job: each command framed by the caller's start and end
// characters, optionally followed by a comment line. The renderer sends the same parameters per
// job with its own senders; the texts here differ from those in places.
#pragma once

#include <cstddef>

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"

// The most that FillPrinterParam writes, its terminating null included.
inline constexpr size_t kPrinterParamTextSize = 1000;

// Where the next command goes: the running position in the caller's narrow text, the bytes left
// there (the null included), the framing characters and the comment flag (1 adds a comment line
// behind each command; any other value none). A command that does not fit whole, with its comment,
// leaves the position and the text as they were.
struct ParamCommandText {
  LPSTR pos;
  size_t remaining;
  char cSoh;
  char cEtb;
  DWORD commentFlag;
};

// Appends the device parameters (photocell, shift optimisation, dispenser, cutter, scanner,
// applicator, print modules, partner module, label photocell) behind the text already in buffer,
// writing at most min(cbBuffer, kPrinterParamTextSize) bytes with the null. The DEVMODE steps run
// only with a DEVMODE; they may set modes in it (an inactive device's mode 0, scanner mode 4 as
// 1). FALSE for null records or buffer, a buffer without a null within those bytes, a command that
// could not be written where that ends the call, a print-module type other than 0 or 1, and print-
// or partner-module steps without a DEVMODE; the text written so far stays in the buffer.
BOOL FillPrinterParam(const PRINTER_PARAM* param, const DEVICE_OPTIONS* options, char cSoh,
                      char cEtb, LPSTR buffer, size_t cbBuffer, DWORD commentFlag, HANDLE hPrinter,
                      PXJ_DEVMODE devmode);

// The steps of FillPrinterParam. Each writes at text's position and advances it; FALSE when a
// command that the step needs could not be written (traced) or a DEVMODE is missing.

// Photocell type and ribbon control, as the FEATURE_PHOTOCELL word names them; the printer's
// document-feature mask can switch ribbon control off.
BOOL FillPhotocellParam(ParamCommandText& text, const PHOTOCELL_PARAM& photocell,
                        DWORD featurePhotocell, HANDLE hPrinter);
// The same with the document-feature mask given instead of looked up.
BOOL FillPhotocellParamForTesting(ParamCommandText& text, const PHOTOCELL_PARAM& photocell,
                                  DWORD featurePhotocell, DWORD docFeatures);

// R correction, X shift, Y shift, lanes and R shift; a command that does not fit is left out.
BOOL FillShiftOptimParam(ParamCommandText& text, const SHIFT_OPTIM_PARAM& shift);

// Dispenser mode, photocell level and offset. *offsetSent becomes TRUE when the offset that the
// cutter shares (FCCC) was written.
BOOL FillDispenserParam(ParamCommandText& text, PXJ_DEVMODE devmode, DWORD featureDispenser,
                        DWORD dwAusstattung, BOOL* offsetSent);

// Cutter mode, interval, offset (no shared offset when the dispenser sent it), double cut, cut
// width and control flag.
BOOL FillCutterParam(ParamCommandText& text, PXJ_DEVMODE devmode, DWORD featureCutter,
                     BOOL dispenserOffsetSent, DWORD dwAusstattung);

// Scanner mode with port and counts, and the five scan settings; a command that does not fit is
// left out.
BOOL FillScannerParam(ParamCommandText& text, PXJ_DEVMODE devmode, DWORD dwAusstattung);

// Applicator working mode and its twelve settings.
BOOL FillApplicatorParam(ParamCommandText& text, PXJ_DEVMODE devmode, DWORD dwAusstattung);

// The i-type print module's settings that the FEATURE_RZT word names, values unpadded.
BOOL FillRZTParam(ParamCommandText& text, const XJ_DEVMODE* devmode, DWORD featureRzt);

// The c-type print module's mode, and its offset and cycle as FEATURE_RZTC names them.
BOOL FillRZTcParam(ParamCommandText& text, const XJ_DEVMODE* devmode, DWORD featureRztc);

// The partner print module's first-label offset, gap and lanes, each named by FEATURE_FENWOLD and
// fw_dwSend while its group switch is on.
BOOL FillFenwoldParam(ParamCommandText& text, const XJ_DEVMODE* devmode, DWORD featureFenwold);

// The label photocell's PWM value (when switched on) and threshold in hundredths of a volt.
BOOL FillEtikettenEkParam(ParamCommandText& text, const XJ_DEVMODE* devmode);

// Appends the label and layout commands (no comments) at *pos from the printer's stored private
// DEVMODE and its model's masks, advancing *pos and *pcbRemaining; a command that does not fit is
// left out. printerName and hStorePrinter find the stored "PrinterOptions". FALSE (nothing
// written) for null arguments, when no work copy can be allocated or when the printer has no
// stored private DEVMODE.
BOOL FillLabelParam_ServicePage(DWORD featurePrint, HANDLE hPrinter, char cSoh, char cEtb,
                                LPSTR* pos, size_t* pcbRemaining, LPCWSTR printerName,
                                HANDLE hStorePrinter);
