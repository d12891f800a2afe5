// The plug-in's answer to the universal driver's colour-profile query.
#pragma once

#include "platform.h"

// Bytes the profile buffer must hold: the file name "OEMPROFILE.icm" with its null, rounded up.
inline constexpr ULONG kColorProfileBufferSize = 32;

// For QCP_DEVICEPROFILE: the profile file name "OEMPROFILE.icm" in profileData, *profileSize 32,
// *profileFlags QCP_PROFILEDISK, S_OK. E_FAIL for another query (nothing touched), and for a null
// buffer or one below 32 bytes (*profileSize 32, last error ERROR_INSUFFICIENT_BUFFER).
HRESULT QueryDeviceColorProfile(ULONG queryMode, VOID* profileData, ULONG* profileSize,
                                FLONG* profileFlags);
