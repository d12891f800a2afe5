// The user's rights word on a printer, from the printer's security descriptor and the user's token.
// The word only decides which settings controls the pages enable; the spooler checks every access.
#pragma once

#include <vector>

#include "platform.h"
#include "ui/state/network_options.h"

// Bits of the rights word dwBerechtigung.
inline constexpr DWORD kRightManageDocuments = 0x1;
inline constexpr DWORD kRightManagePrinter = 0x2;
inline constexpr DWORD kRightPrint = 0x4;
inline constexpr DWORD kRightsFull = 15;

// Characters of the longest SID in its text form, with the null.
inline constexpr size_t kSidTextSize = 187;

// The text form of the token user's SID (thread token opened as self, else the process token) in
// text (size characters). TRUE on success; FALSE (text empty) when the token cannot be read or the
// text does not fit.
BOOL GetUserSid(LPWSTR text, size_t size);

// TRUE when the process token holds the SID of sidText as an enabled group; a deny-only group does
// not count.
BOOL SearchTokenGroupsForSID(LPCWSTR sidText);

// Decides *rights from the printer's DACL as an access check would: the entries for the token's
// user and enabled groups (deny entries also for its deny-only groups), in order, by their masks.
// Managing the printer and managing documents gives 15; managing the printer 6; managing documents
// 1, and 5 with the right to print; printing alone 4; none of them leaves *rights as it is. For a
// printer of another server when this computer has no domain (and "DisableServer" is not set) the
// entries of the built-in administrators are evaluated in place of the token's. A handle that may
// not read the descriptor (opened for printing only) is no obstacle: the printer is opened again by
// name for reading the descriptor alone. Returns 1 when the word was decided; 0 with *rights 0 when
// the descriptor cannot be read either way (no right is assumed).
DWORD SecurityTest(HANDLE hPrinter, DWORD* rights, const NETWORK_OPTIONS* options);

// The part of SecurityTest after the descriptor is read, for a given set of SIDs: allowSids are
// matched by every entry, denyOnlySids by deny entries only. The rights word, 0 for none.
DWORD RightsOfDescriptor(PSECURITY_DESCRIPTOR descriptor,
                         const std::vector<std::vector<BYTE>>& allowSids,
                         const std::vector<std::vector<BYTE>>& denyOnlySids);
