#include "ui/plugin/color_profile.h"

namespace {

constexpr WCHAR kProfileName[] = TEXT("OEMPROFILE.icm");
static_assert(sizeof(kProfileName) <= kColorProfileBufferSize);

}  // namespace

HRESULT QueryDeviceColorProfile(ULONG queryMode, VOID* profileData, ULONG* profileSize,
                                FLONG* profileFlags) {
  if (queryMode != QCP_DEVICEPROFILE || profileSize == nullptr) return E_FAIL;
  if (profileData == nullptr || *profileSize < kColorProfileBufferSize) {
    *profileSize = kColorProfileBufferSize;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return E_FAIL;
  }
  const HRESULT copied = StringCchCopyW(static_cast<LPWSTR>(profileData),
                                        kColorProfileBufferSize / sizeof(WCHAR), kProfileName);
  if (FAILED(copied)) {
    SetLastError(static_cast<DWORD>(copied));
    return copied;
  }
  *profileSize = kColorProfileBufferSize;
  if (profileFlags != nullptr) *profileFlags = QCP_PROFILEDISK;
  return S_OK;
}
