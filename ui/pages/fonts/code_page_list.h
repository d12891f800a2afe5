// The code-page list of the font page: which code pages a printer offers, in which order, and
// how a list position maps onto the DEVMODE's code-page index and send switch. Position 0 of
// every list is "Do not send codepage".
#pragma once

#include <optional>
#include <span>

#include "platform.h"

// The three variants of the list: the older printers' code pages, the same with the extended
// code pages, and the list of the Unicode-font generation.
enum class CodePageList { Standard, Extended, Unicode };

// One entry after "Do not send codepage": the DEVMODE's code-page index and the entry's text id.
struct CodePageItem {
  WORD wCodepage;
  UINT textId;
};

// What the list says of the DEVMODE: bSendCodepage and wCodepage.
struct CodePageChoice {
  WORD bSendCodepage;
  WORD wCodepage;
};

// The variant a printer shows: Unicode for the Unicode-font document feature, else the extended
// list when the interface feature word offers extended code pages.
CodePageList CodePageListOf(DWORD docFeatures, DWORD interfaceFeatures);

// The entries of the list after its position 0, in list order.
std::span<const CodePageItem> CodePageItems(CodePageList list);

// The position that shows the stored choice: 0 when the code page is not sent, -1 when the list
// has no entry for the stored index.
int CodePagePosition(CodePageList list, const CodePageChoice& stored);

// The choice at a list position; none for a position the list does not have (no selection).
std::optional<CodePageChoice> CodePageAt(CodePageList list, int position);
