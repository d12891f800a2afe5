// Declarations shared by the COM runtime and the system's COM objects.
#pragma once

#include <atomic>

#include "platform/com.h"

namespace xj::com {

// The reference count of a system object: one reference at its start, deleted at its last
// Release; while it lives it counts among LiveComObjects.
class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

 protected:
  RefCounted();
  virtual ~RefCounted();

  ULONG AddReference();
  ULONG ReleaseReference();

 private:
  std::atomic<ULONG> references_{1};
};

// A system object with one interface besides IUnknown: Interface, whose id is kIid.
template <typename Interface, const IID& kIid>
class ComObject : public Interface, private RefCounted {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != kIid) return E_NOINTERFACE;
    *ppv = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddReference(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseReference(); }
};

// A new file-open dialog with the interface riid into *ppv (the caller's reference), as
// CoCreateInstance answers for its class.
HRESULT CreateFileOpenDialog(REFIID riid, void** ppv);

// Memory for a text handed out to a caller, who frees it with CoTaskMemFree; null when none is
// left.
LPVOID TaskMemAlloc(SIZE_T bytes);

}  // namespace xj::com
