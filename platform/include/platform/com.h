// COM basics: IUnknown, IClassFactory and the interface ids every in-process server answers.
#pragma once

#include "platform/base.h"

#define STDMETHODCALLTYPE
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define STDAPI extern "C" HRESULT

// Marks a module's exports (on the platform, the module definition file's EXPORTS list).
#define XJ_EXPORT __attribute__((visibility("default")))

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000001-0000-0000-C000-000000000046}
inline constexpr IID IID_IClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) = 0;
  STDMETHOD_(ULONG, AddRef)() = 0;
  STDMETHOD_(ULONG, Release)() = 0;

 protected:
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

struct IClassFactory : IUnknown {
  STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppv) = 0;
  STDMETHOD(LockServer)(BOOL fLock) = 0;

 protected:
  ~IClassFactory() = default;
};
using LPCLASSFACTORY = IClassFactory*;

// Signatures of the two exports of an in-process server, as a host looks them up.
using PFN_DllGetClassObject = HRESULT (*)(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
using PFN_DllCanUnloadNow = HRESULT (*)();

// ---------------------------------------------------------------------------
// The COM runtime of a thread: its apartment, the objects of the classes the system offers, and
// the task allocator that hands their texts out.

// CoInitializeEx's concurrency model and options.
inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
inline constexpr DWORD COINIT_DISABLE_OLE1DDE = 0x4;

// CoCreateInstance's class contexts.
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_ALL = 0x17;

// Opens COM on the calling thread: S_OK the first time, S_FALSE when it is open already in the
// same model (each of both needs its CoUninitialize), RPC_E_CHANGED_MODE for the other model.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
// Undoes one successful CoInitializeEx of the thread.
void CoUninitialize();
// A new object of a system class (the shell's file-open dialog) with the interface riid, its one
// reference the caller's. CO_E_NOTINITIALIZED without CoInitializeEx on the thread,
// REGDB_E_CLASSNOTREG for an unknown class or a context without CLSCTX_INPROC_SERVER,
// CLASS_E_NOAGGREGATION with an outer object, E_NOINTERFACE for an interface it lacks.
HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID* ppv);
// Frees memory that a COM call handed out (a display name); null is ignored.
void CoTaskMemFree(LPVOID pv);
