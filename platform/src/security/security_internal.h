// The security area's engine: SIDs in their binary and text forms with the SDDL aliases, security
// descriptors and their text form, the users' tokens and the printers' descriptors in the store.
// Functions taking a database work inside the caller's transaction and return system error codes.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/security.h"

namespace xj::sec {

// A SID in its binary form.
using SidBytes = std::vector<BYTE>;

// Bytes of the SID at sid when it is valid and lies within available bytes; 0 otherwise.
size_t SidLength(const BYTE* sid, size_t available);

// The SID of "S-1-..." or of a two-letter alias; nullopt for anything else.
std::optional<SidBytes> ParseSid(std::u16string_view text);
// "S-1-..." of a valid SID.
std::u16string FormatSid(const BYTE* sid);
// The alias of a SID when it has one, else its "S-1-..." form.
std::u16string FormatSidOrAlias(const BYTE* sid);

// A self-relative descriptor of an SDDL text: ERROR_INVALID_PARAMETER for a malformed text,
// ERROR_INVALID_SID for an unknown SID.
DWORD ParseSddl(std::u16string_view text, std::vector<BYTE>& descriptor);
// The text of the parts named by information; ERROR_INVALID_SECURITY_DESCR for a descriptor that
// is not valid.
DWORD FormatSddl(const BYTE* descriptor, SECURITY_INFORMATION information, std::u16string& text);
// Bytes of a valid self-relative descriptor (its header and every part); 0 when it is not valid.
size_t DescriptorLength(const BYTE* descriptor);

// A token: the user's SID and the groups with their attributes.
struct TokenContents {
  SidBytes user;
  std::vector<std::pair<SidBytes, DWORD>> groups;
};

// The SID of a user: the account domain's SID and a relative id derived from the folded name;
// the system account's is S-1-5-18.
SidBytes UserSid(std::u16string_view user);
// The token of a user: the groups set for the user, else the default groups.
DWORD ReadToken(sqlite3* db, std::u16string_view user, TokenContents& token);

// The specific rights that the generic rights of an object's kind stand for.
struct AccessMapping {
  ACCESS_MASK read, write, execute, all;
};

// The rights the DACL of a valid self-relative descriptor grants the token, as the system's access
// check decides them: the entries in order, each for the token's user or an enabled group (deny
// entries also for a deny-only group), the first entry that names a right deciding it; entries
// that are only inherited do not count. No DACL or a null one grants mapping.all; an invalid
// descriptor grants nothing.
ACCESS_MASK GrantedAccess(const BYTE* descriptor, const TokenContents& token,
                          const AccessMapping& mapping);

// True when the token's Administrators group (BA) is enabled and not for deny only: the token of
// an elevated process, which may do what administrators may.
bool IsAdministratorsToken(const TokenContents& token);

// Sets a user's groups; an empty list restores the default groups.
DWORD WriteUserGroups(sqlite3* db, std::u16string_view user,
                      const std::vector<std::pair<SidBytes, DWORD>>& groups);

}  // namespace xj::sec
