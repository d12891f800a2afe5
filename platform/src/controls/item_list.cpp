// The list model of combo and list boxes: sorted insertion and the string searches.
#include <algorithm>

#include "controls/controls_internal.h"
#include "internal/unicode.h"
#include "platform/text.h"

namespace xj::ui {

// Keeps the items of a combo or list box in insertion order. A sorted Add places a new item before
// the first one that compares greater with lstrcmpiW, so equal texts land after the existing equal
// ones. Insert, Delete and the wrapping Find work by index. HandleListRequest maps each
// ListRequest onto these calls and shifts the caller's selection index so it stays on the same
// item. CopyWholeText writes an item's text into the caller's buffer.
int ItemList::Add(std::u16string text, bool sorted) {
  auto at = items_.end();
  if (sorted) {
    // After every item that sorts before or equal to the new text.
    at = std::find_if(items_.begin(), items_.end(), [&text](const ListItem& item) {
      return lstrcmpiW(item.text.c_str(), text.c_str()) > 0;
    });
  }
  const auto placed = items_.insert(at, ListItem{std::move(text)});
  return static_cast<int>(placed - items_.begin());
}

int ItemList::Insert(int index, std::u16string text) {
  // -1 appends. With 3 items, indexes 0 to 3 are accepted and 4 returns -1.
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return -1;
  items_.insert(items_.begin() + index, ListItem{std::move(text)});
  return index;
}

int ItemList::Delete(int index) {
  if (!Has(index)) return -1;
  items_.erase(items_.begin() + index);
  return Count();
}

int ItemList::Find(int start, std::u16string_view text, bool exact) const {
  const int count = Count();
  if (count == 0) return -1;
  const std::u16string wanted(text);
  // The start item itself is searched last. With 3 items and start 2, the order is 0, 1, 2.
  const int first = Has(start) ? start + 1 : 0;
  for (int step = 0; step < count; ++step) {
    const int index = (first + step) % count;
    const std::u16string& candidate = At(index).text;
    // A prefix match needs the candidate to be at least as long as the wanted text. Both
    // comparisons ignore case.
    const bool found = exact ? lstrcmpiW(candidate.c_str(), wanted.c_str()) == 0
                             : candidate.size() >= wanted.size() &&
                                   StrCmpNIW(candidate.c_str(), wanted.c_str(),
                                             static_cast<INT>(wanted.size())) == 0;
    if (found) return index;
  }
  return -1;
}

LRESULT HandleListRequest(ItemList& list, int& current, bool sorted, ListRequest request,
                          WPARAM wParam, LPARAM lParam) {
  // Going through INT_PTR keeps a wParam of -1 as -1.
  const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
  // The text of the requests that carry one.
  const auto text = [lParam] { return WideView(reinterpret_cast<LPCWSTR>(lParam)); };
  switch (request) {
    case ListRequest::Add:
    case ListRequest::Insert: {
      const int placed = request == ListRequest::Add ? list.Add(std::u16string(text()), sorted)
                                                     : list.Insert(index, std::u16string(text()));
      // An item placed at or before the selection pushes it down one: current 2 with an insert at
      // 1 becomes 3. A failed insert leaves it alone.
      if (placed >= 0 && current >= placed) ++current;
      return placed;
    }
    case ListRequest::Delete: {
      const int left = list.Delete(index);
      // Deleting the selected item clears the selection; deleting an earlier one moves the
      // selection up by one.
      if (left >= 0 && current == index) current = -1;
      if (left >= 0 && current > index) --current;
      return left;
    }
    case ListRequest::Reset:
      // Replacing the whole list drops the item data and selected flags as well.
      list = ItemList();
      current = -1;
      return 0;
    case ListRequest::Count:
      return list.Count();
    case ListRequest::GetText:
      return list.Has(index) ? CopyWholeText(list.At(index).text, lParam) : -1;
    case ListRequest::GetTextLength:
      return list.Has(index) ? static_cast<LRESULT>(list.At(index).text.size()) : -1;
    case ListRequest::SetData:
      if (!list.Has(index)) return -1;
      list.At(index).data = static_cast<ULONG_PTR>(lParam);
      return 0;
    case ListRequest::GetData:
      return list.Has(index) ? static_cast<LRESULT>(list.At(index).data) : -1;
    case ListRequest::Find:
    case ListRequest::FindExact:
      return list.Find(index, text(), request == ListRequest::FindExact);
  }
  return -1;
}

// The copy has no bound, so the buffer must hold text.size() + 1 characters. A null buffer returns
// -1.
LRESULT CopyWholeText(std::u16string_view text, LPARAM buffer) {
  auto* out = reinterpret_cast<LPWSTR>(buffer);
  if (out == nullptr) return -1;
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return static_cast<LRESULT>(text.size());
}

}  // namespace xj::ui
