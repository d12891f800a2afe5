// The two exports of xjdrvparam32, as the label-design application calls them: the printer
// parameters of one installed printer of this driver as a string of printer commands or as an XML
// document. The library keeps no state between calls.
#pragma once

#include "platform.h"

// The platform's calling convention of exported functions (the callee removes its arguments);
// 64-bit builds have only one convention.
#ifndef WINAPI
#define WINAPI
#endif

// Answer protocol of both exports. *dwSize is the size of pOutString in bytes. When the answer fits
// with its null it is copied and *dwSize kept; otherwise (a null buffer among it) nothing is copied
// and *dwSize receives the size the answer needs. A caller asks with a null buffer (or *dwSize 0),
// allocates that size and asks again. The result is 1 when an answer or an error comment was
// produced, 0 when nothing was: the printer sends no parameters, the XML export met a printer of an
// older driver, memory ran out, or dwSize is null.
//
// GetDeviceParamString: XJPL command records; bComments 1 adds a comment line behind each record.
// A set bit of dwMask leaves its parameter out.
extern "C" XJ_EXPORT INT WINAPI GetDeviceParamString(LPCWSTR pPrinterName, LPSTR pOutString,
                                                     DWORD* dwSize, DWORD dwMask, INT bComments);

// GetDeviceXMLParamString: the XML parameter document; the last argument is not used.
extern "C" XJ_EXPORT INT WINAPI GetDeviceXMLParamString(LPCWSTR pPrinterName, LPSTR pOutString,
                                                        DWORD* dwSize, DWORD dwMask, INT bComments);
