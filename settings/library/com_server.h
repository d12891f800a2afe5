// COM boilerplate of the plug-ins, written once: reference counts, QueryInterface over a list of
// interface ids, the class factory, and the module-wide counts that DllCanUnloadNow reads.
// Objects live on the process heap, so a failing allocation can be provoked in tests.
#pragma once

#include <initializer_list>
#include <new>

#include "platform.h"

namespace xjcom {

// Live objects and server locks of one module; changed by interlocked operations only.
struct ModuleCounts {
  LONG volatile objects = 0;
  LONG volatile locks = 0;
};

// S_OK when no object is alive and no lock is held, else S_FALSE.
inline HRESULT CanUnloadNow(const ModuleCounts& counts) {
  return counts.objects == 0 && counts.locks == 0 ? S_OK : S_FALSE;
}

// Heap allocation for the objects below: nullptr when memory is short.
struct HeapAllocated {
  static void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
  }
  static void operator delete(void* block) noexcept { HeapFree(GetProcessHeap(), 0, block); }
};

// The reference count of a COM object, 1 at creation. Release at 0 returns 0 and changes
// nothing; the release that reaches 0 deletes the object.
template <typename Interface>
class RefCounted : public Interface, public HeapAllocated {
 public:
  STDMETHODIMP_(ULONG) AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&refCount_));
  }

  STDMETHODIMP_(ULONG) Release() override {
    if (refCount_ == 0) return 0;
    const LONG count = InterlockedDecrement(&refCount_);
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
  }

 protected:
  virtual ~RefCounted() = default;

  // Hands out this object for riid when riid is one of ids (with one more reference).
  HRESULT QueryInterfaceOf(REFIID riid, void** ppv, std::initializer_list<const IID*> ids) {
    if (ppv == nullptr) return E_POINTER;
    for (const IID* id : ids) {
      if (IsEqualIID(riid, *id)) {
        *ppv = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
      }
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }

 private:
  LONG volatile refCount_ = 1;
};

// Counts an object among the module's live objects for its lifetime.
class LiveObject {
 public:
  explicit LiveObject(ModuleCounts& counts) : counts_(counts) {
    InterlockedIncrement(&counts_.objects);
  }
  ~LiveObject() { InterlockedDecrement(&counts_.objects); }
  LiveObject(const LiveObject&) = delete;
  LiveObject& operator=(const LiveObject&) = delete;

 private:
  ModuleCounts& counts_;
};

// Whether a module counts its class factories among its live objects (the UI plug-in does, so it
// is not unloaded while Unidrv holds its factory; the rendering plug-in counts only its objects).
enum class FactoryCounting { ObjectsOnly, ObjectsAndFactories };

// The class factory of one plug-in object type. Object must be constructible from ModuleCounts&
// and answer QueryInterface; it starts with one reference.
template <typename Object>
class ClassFactory final : public RefCounted<IClassFactory> {
 public:
  ClassFactory(ModuleCounts& counts, FactoryCounting counting)
      : counts_(counts), counted_(counting == FactoryCounting::ObjectsAndFactories) {
    if (counted_) InterlockedIncrement(&counts_.objects);
  }
  ~ClassFactory() override {
    if (counted_) InterlockedDecrement(&counts_.objects);
  }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    return QueryInterfaceOf(riid, ppv, {&IID_IUnknown, &IID_IClassFactory});
  }

  STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
    Object* object = new (std::nothrow) Object(counts_);
    if (object == nullptr) return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
  }

  STDMETHODIMP LockServer(BOOL fLock) override {
    if (fLock) {
      InterlockedIncrement(&counts_.locks);
    } else {
      InterlockedDecrement(&counts_.locks);
    }
    return S_OK;
  }

 private:
  ModuleCounts& counts_;
  const bool counted_;
};

// The body of DllGetClassObject for a module that serves exactly one class.
enum class ClassObjectResult { Served, NotAvailable, OutOfMemory };
template <typename Object>
HRESULT GetClassObject(ModuleCounts& counts, REFCLSID ownClass, REFCLSID rclsid, REFIID riid,
                       LPVOID* ppv, ClassObjectResult& outcome,
                       FactoryCounting counting = FactoryCounting::ObjectsOnly) {
  outcome = ClassObjectResult::Served;
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualCLSID(rclsid, ownClass)) {
    outcome = ClassObjectResult::NotAvailable;
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  auto* factory = new (std::nothrow) ClassFactory<Object>(counts, counting);
  if (factory == nullptr) {
    outcome = ClassObjectResult::OutOfMemory;
    return E_OUTOFMEMORY;
  }
  const HRESULT hr = factory->QueryInterface(riid, ppv);
  factory->Release();
  return hr;
}

}  // namespace xjcom
