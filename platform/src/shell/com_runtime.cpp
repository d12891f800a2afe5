// The COM runtime: each thread's apartment, the system classes CoCreateInstance makes objects of,
// the reference counts of those objects and the task allocator.
#include <cstdlib>

#include "platform/file_open_dialog.h"
#include "platform/sim_ui.h"
#include "shell/com_internal.h"

namespace {

// The thread's open CoInitializeEx calls and their model.
struct Apartment {
  int depth = 0;
  bool apartmentThreaded = false;
};
thread_local Apartment theApartment;

std::atomic<size_t>& LiveObjects() {
  static std::atomic<size_t> live{0};
  return live;
}

// A system class: its id and how it makes an object.
struct SystemClass {
  const CLSID* id;
  HRESULT (*create)(REFIID riid, void** ppv);
};
constexpr SystemClass kSystemClasses[] = {
    {&CLSID_FileOpenDialog, xj::com::CreateFileOpenDialog},
};

}  // namespace

namespace xj::com {

RefCounted::RefCounted() { ++LiveObjects(); }

RefCounted::~RefCounted() { --LiveObjects(); }

ULONG RefCounted::AddReference() { return ++references_; }

ULONG RefCounted::ReleaseReference() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

LPVOID TaskMemAlloc(SIZE_T bytes) { return std::malloc(bytes); }

}  // namespace xj::com

size_t xjsim::ui::LiveComObjects() { return LiveObjects(); }

HRESULT CoInitializeEx(LPVOID /*reserved*/, DWORD coInit) {
  const bool apartmentThreaded = (coInit & COINIT_APARTMENTTHREADED) != 0;
  if (theApartment.depth > 0 && theApartment.apartmentThreaded != apartmentThreaded)
    return RPC_E_CHANGED_MODE;
  theApartment.apartmentThreaded = apartmentThreaded;
  return theApartment.depth++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  if (theApartment.depth > 0) --theApartment.depth;
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (theApartment.depth == 0) return CO_E_NOTINITIALIZED;
  if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
  if ((dwClsContext & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  for (const SystemClass& systemClass : kSystemClasses) {
    if (*systemClass.id == rclsid) return systemClass.create(riid, ppv);
  }
  return REGDB_E_CLASSNOTREG;
}

void CoTaskMemFree(LPVOID pv) { std::free(pv); }
