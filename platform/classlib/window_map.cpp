// The module's table of window objects: the attached ones and the temporary wrappers.
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "classlib_internal.h"

namespace xj::classlib {
namespace {

struct WindowMap {
  std::mutex lock;
  std::map<HWND, CWnd*> attached;
  std::map<HWND, std::unique_ptr<CWnd>> temporary;
};

// Destroyed with the module: a shared module's map must not outlive its unloading, when nothing
// could reach it any more. No window is attached to a static object by then.
WindowMap& Map() {
  static WindowMap map;
  return map;
}

}  // namespace

void AddAttached(HWND hWnd, CWnd* wnd) {
  std::lock_guard<std::mutex> guard(Map().lock);
  Map().attached[hWnd] = wnd;
}

void RemoveAttached(HWND hWnd, const CWnd* wnd) {
  std::lock_guard<std::mutex> guard(Map().lock);
  auto found = Map().attached.find(hWnd);
  if (found != Map().attached.end() && found->second == wnd) Map().attached.erase(found);
}

CWnd* FindAttached(HWND hWnd) {
  std::lock_guard<std::mutex> guard(Map().lock);
  auto found = Map().attached.find(hWnd);
  return found == Map().attached.end() ? nullptr : found->second;
}

CWnd* TemporaryWrapper(HWND hWnd) {
  std::lock_guard<std::mutex> guard(Map().lock);
  std::unique_ptr<CWnd>& wrapper = Map().temporary[hWnd];
  if (wrapper == nullptr) {
    wrapper = std::make_unique<CWnd>();
    wrapper->m_hWnd = hWnd;
  }
  return wrapper.get();
}

void DetachDestroyed() {
  std::vector<CWnd*> dead;
  std::vector<std::unique_ptr<CWnd>> deadWrappers;  // destroyed after the lock is given back
  {
    std::lock_guard<std::mutex> guard(Map().lock);
    for (const auto& [hWnd, wnd] : Map().attached) {
      if (!IsWindow(hWnd)) dead.push_back(wnd);
    }
    for (auto it = Map().temporary.begin(); it != Map().temporary.end();) {
      if (IsWindow(it->first)) {
        ++it;
        continue;
      }
      deadWrappers.push_back(std::move(it->second));
      it = Map().temporary.erase(it);
    }
  }
  for (CWnd* wnd : dead) wnd->Detach();
}

}  // namespace xj::classlib
