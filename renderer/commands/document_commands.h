// The commands that describe the label and the print of a document or page: label size, material,
// rotation and mirroring, the mounted options' parameters, the device settings and the print start.
#pragma once

#include "platform.h"
#include "settings/devmode/xj_devmode.h"

// Limits of the label commands' values.
inline constexpr DWORD kMaxGap = 500;  // 0.1 mm
inline constexpr DWORD kMaxColumns = 9;
inline constexpr DWORD kMaxColumnPitch = 99999;  // 0.1 mm
// Alignment: 0 left, 1 centre, 2 right; 3 and above send nothing.
inline constexpr DWORD kAlignmentCentre = 1;
inline constexpr DWORD kAlignmentNotSent = 3;

// Dots to 0.1 mm and to whole mm at masterUnit dots per inch, rounded half away from zero. A
// master unit of 0 counts as 300 (traced).
INT MasterUnitToMm10(DWORD dots, DWORD masterUnit);
INT MasterUnitToMm(DWORD dots, DWORD masterUnit);

// Length, gap, width, alignment, columns, offsets, speed and contrast of the job's label. E_FAIL
// without the PDEV or the job's DEVMODE, or when a late record fails; else the last result.
HRESULT SendLabelSize(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);

// Label type and material. E_INVALIDARG for a null DEVMODE or a job that sends no parameters.
HRESULT SendMaterial(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, XJ_DEVMODE* devmode);

// Rotation and mirroring; the last result, 0 for a null DEVMODE.
HRESULT SendRotateMirror(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, XJ_DEVMODE* devmode);

// The mounted options' parameters. FALSE when the printer parameters cannot be allocated.
BOOL SendDevmodePrinterParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, XJ_DEVMODE* devmode);

// Scan position, label change and tear-off offset. FALSE when the record cannot be allocated.
BOOL SendDeviceSettingsParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, XJ_DEVMODE* devmode);

// The print start and a requested end cut; the last result, 0 when nothing was sent.
HRESULT SendStartPrint(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);
