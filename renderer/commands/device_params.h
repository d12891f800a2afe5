// The printer's device parameters (photocell, ribbon, shift optimisation, label photocell) and the
// parameters of the mounted options (dispenser, cutter, scanner, applicator, the i-type and c-type
// print modules, the partner's print module) as XJPL records. Every record goes to the spool and
// every open copy file; behind it, when its write succeeded and the comment switch asks for them
// (dwPrnFileComment 1 or 3, or the job's bEnableBackup 1), its comment line.
#pragma once

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"

// Bits of TREIBERSTRUKTUREN::dwSentParamGroups: the groups whose senders ran in this job.
inline constexpr DWORD kSentPhotocell = 0x2;
inline constexpr DWORD kSentShiftOptim = 0x4;
inline constexpr DWORD kSentCutter = 0x8;
inline constexpr DWORD kSentDispenser = 0x10;
inline constexpr DWORD kSentScanner = 0x20;
inline constexpr DWORD kSentApplicator = 0x40;
inline constexpr DWORD kSentRZTc = 0x80;
inline constexpr DWORD kSentRZTi = 0x100;

// The device-parameter groups of the job start: the photocell group and the shift optimisation
// where the model has them and their switches are on (marked in dwSentParamGroups), a failed group
// written to the job log; then the label photocell's PWM value. Without param the printer's record
// is read (and, with the job log on, dumped into it). pOptions is not used. FALSE without a device
// object or when no record can be allocated for reading.
BOOL SendPrinterParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, PPRINTER_PARAM param,
                      PDEVICE_OPTIONS pOptions);

// Photocell type, ribbon control and ribbon save, each where the model has it; the comment switch
// is the record's own. The result of the last part that ran, E_INVALIDARG when none ran, 0 for a
// null record.
HRESULT SendPhotocellParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                           const PRINTER_PARAM* param);

// R correction, X shift, Y shift, lanes and R shift, each only after the one before succeeded; the
// comment switch is the record's own. The result of the last step, 0 for a null record.
HRESULT SendShiftOptimParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                            const PRINTER_PARAM* param);

// The option senders. Each returns 0 for a null DEVMODE, a failed write's result when a record or
// its comment line failed (the first failure; the scanner and the applicator stop there), else
// TRUE. "Active" is the option's active bit in dwAusstattung (its mounted bit times 0x10).

// Dispenser mode, photocell level and offset; an inactive dispenser gets mode 0 in the DEVMODE.
// *pbSharedOffsetSent (optional) becomes 1 when the offset shared with the cutter was written.
HRESULT SendDispenserParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, PXJ_DEVMODE pDevmode,
                           DWORD dwPrnFileComment, DWORD dwFeatureDispenser, DWORD dwAusstattung,
                           DWORD* pbSharedOffsetSent);

// Cutter mode (without multi-page mode 4 sent as 5 and 6 as 0; 0 while inactive), and when active
// the interval, the offset and the double cut, cut width and control flag the model has.
HRESULT SendCutterParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const XJ_DEVMODE* pDevmode,
                        DWORD dwPrnFileComment, DWORD dwFeatureCutter, DWORD dwMultiPage,
                        DWORD dwAusstattung);

// Scanner mode, port, no-reads and feed labels, and when active with a mode the five scan
// settings; no-reads and feed labels of 0 become 1 in the DEVMODE.
HRESULT SendScannerParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, PXJ_DEVMODE pDevmode,
                         DWORD dwPrnFileComment, DWORD dwAusstattung);

// Applicator working mode, and when active with a mode its twelve settings; an inactive
// applicator gets mode 0 in the DEVMODE.
HRESULT SendApplicatorParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, PXJ_DEVMODE pDevmode,
                            DWORD dwPrnFileComment, DWORD dwAusstattung);

// The i-type print module's settings that FEATURE_RZT names; bProductFamily marks the module of
// the product family (offset with unit digit, its mode record).
HRESULT SendRZTParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const XJ_DEVMODE* pDevmode,
                     DWORD dwPrnFileComment, DWORD dwFeatureRzt, BOOL bProductFamily);

// The c-type print module's mode, and the offset and cycle that FEATURE_RZTC names.
HRESULT SendRZTcParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const XJ_DEVMODE* pDevmode,
                      DWORD dwPrnFileComment, DWORD dwFeatureRztc, BOOL bProductFamily);

// The partner print module's first-label offset, gap and lanes, each named both by FEATURE_FENWOLD
// and by fw_dwSend, while its group switch is on.
HRESULT SendFenwoldParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const XJ_DEVMODE* pDevmode,
                         DWORD dwPrnFileComment, DWORD dwFeatureFenwold);
