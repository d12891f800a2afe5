// The security commands: a printer's descriptor in SDDL, and the groups of a user's token.
#include <iostream>

#include "host/xjsystem/xjsystem.h"

namespace xjsystem {
namespace {

// Parses "SID" or "SID:ATTRIBUTES" (attributes in hexadecimal, default enabled); false for a bad
// attribute text.
bool ParseGroup(const std::string& word, xjsim::TokenGroup& group) {
  // The attributes used when the word has no colon; "S-1-5-32-544" alone gets 0x7, while
  // "S-1-5-32-544:4" gets 4.
  constexpr DWORD kEnabled = 0x7;  // mandatory, enabled by default, enabled
  const size_t colon = word.find(':');
  // The SID is the text before the first colon, or the whole word when there is none, since substr
  // with npos takes everything.
  group.sid = word.substr(0, colon);
  group.attributes = kEnabled;
  if (colon == std::string::npos) return true;
  const std::string text = word.substr(colon + 1);
  // At most eight hex digits, so the number always fits a DWORD and stoul cannot throw on it; a
  // word that ends in a bare colon is rejected.
  if (text.empty() || text.size() > 8 ||
      text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return false;
  group.attributes = static_cast<DWORD>(std::stoul(text, nullptr, 16));
  return true;
}

}  // namespace

int PrinterSecurityCommand(const Arguments& args) {
  // Needs at least one positional argument, which is read without a check.
  const std::string& printer = args.positional[0];
  // Exactly two positionals write the second as the printer's SDDL; one, or more than two, read
  // the descriptor and print it.
  if (args.positional.size() == 2) {
    return DoneOnPrinter(xjsim::WritePrinterSecurity(printer, args.positional[1]), printer,
                         "set the security of printer \"" + printer + "\"");
  }
  std::string sddl;
  if (const DWORD error = xjsim::ReadPrinterSecurity(printer, sddl); error != ERROR_SUCCESS)
    return DoneOnPrinter(error, printer, "read the security of printer \"" + printer + "\"");
  std::cout << sddl << "\n";
  return kOk;
}

int UserGroupsCommand(const Arguments& args) {
  const std::string& user = args.positional[0];
  if (args.positional.size() > 1) {
    // "default" gives the user the default groups back.
    std::vector<xjsim::TokenGroup> groups;
    // Only a single extra word "default" restores; the loop is then skipped and SetUserGroups gets
    // an empty list.
    const bool restore = args.positional.size() == 2 && args.positional[1] == "default";
    for (size_t i = 1; i < args.positional.size() && !restore; ++i) {
      xjsim::TokenGroup group;
      // The first bad word stops the command before any group is set.
      if (!ParseGroup(args.positional[i], group))
        return Complain("a group is SID or SID:ATTRIBUTES in hexadecimal: " + args.positional[i],
                        kUsage);
      groups.push_back(group);
    }
    return Done(xjsim::SetUserGroups(user, groups), "set the groups of user \"" + user + "\"");
  }
  xjsim::UserToken token;
  if (const DWORD error = xjsim::ReadUserToken(user, token); error != ERROR_SUCCESS)
    return Fail(error, "read the token of user \"" + user + "\"");
  std::cout << "user " << token.userSid << "\n";
  for (const xjsim::TokenGroup& group : token.groups) {
    // Attributes print as bare hex digits with no 0x; std::dec restores the stream for the next
    // line.
    std::cout << "group " << group.sid << " " << std::hex << group.attributes << std::dec << "\n";
  }
  return kOk;
}

}  // namespace xjsystem
