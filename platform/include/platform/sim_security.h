// Controls of the simulated system's security for the hosts and the tests: the users' tokens and
// the printers' security descriptors. SIDs are written as text ("S-1-5-32-544") or as SDDL aliases
// ("BA"); descriptors as SDDL (see platform/security.h).
#pragma once

#include <string>
#include <vector>

#include "platform/base.h"

namespace xjsim {

// The account domain of the simulated system: each user's SID is this SID followed by a relative
// id derived from the user's name, and the alias "DU" stands for its group 513 (Domain Users).
inline constexpr char kAccountDomainSid[] = "S-1-5-21-2604173212-3308102317-1436549270";

struct TokenGroup {
  std::string sid;
  DWORD attributes = 0;  // SE_GROUP_ENABLED, SE_GROUP_USE_FOR_DENY_ONLY ...
};

// The user's SID and the groups of the user's token, SIDs in their "S-1-..." form.
struct UserToken {
  std::string userSid;
  std::vector<TokenGroup> groups;
};
DWORD ReadUserToken(const std::string& user, UserToken& token);

// Gives the user's token these groups in place of the default ones; an empty list gives the
// defaults back. ERROR_INVALID_SID for a SID that cannot be read (nothing is changed then).
DWORD SetUserGroups(const std::string& user, const std::vector<TokenGroup>& groups);

// A printer's security descriptor as SDDL (owner, group and DACL): the one set, else the default.
// ERROR_INVALID_PRINTER_NAME for an unknown printer.
DWORD ReadPrinterSecurity(const std::string& printer, std::string& sddl);

// Sets a printer's security descriptor; an empty text gives the default back.
// ERROR_INVALID_PARAMETER or ERROR_INVALID_SID for a text that is not a valid descriptor.
DWORD WritePrinterSecurity(const std::string& printer, const std::string& sddl);

}  // namespace xjsim
