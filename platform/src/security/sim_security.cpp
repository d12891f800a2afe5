// Controls of the users' tokens for the hosts and the tests.
#include "platform/sim_security.h"

#include "internal/store.h"
#include "internal/unicode.h"
#include "platform/sim_spooler.h"
#include "security/security_internal.h"

namespace xjsim {

// Clears the token first, so a failed store read leaves the caller an empty token as well as the
// error code. The read runs in a read transaction, and the SIDs come back in text form.
DWORD ReadUserToken(const std::string& user, UserToken& token) {
  token = UserToken{};
  xj::sec::TokenContents contents;
  const DWORD error = xj::RunInTransaction(xj::StoreTransaction::Mode::Read, [&](sqlite3* db) {
    return xj::sec::ReadToken(db, ToUtf16(user), contents);
  });
  if (error != ERROR_SUCCESS) return error;
  token.userSid = ToUtf8(xj::sec::FormatSid(contents.user.data()));
  for (const auto& [sid, attributes] : contents.groups)
    token.groups.push_back({ToUtf8(xj::sec::FormatSid(sid.data())), attributes});
  return ERROR_SUCCESS;
}

// Parses every SID before opening the write transaction, so one unreadable SID returns
// ERROR_INVALID_SID and nothing is written. An empty list is passed on, which deletes the user's
// stored groups.
DWORD SetUserGroups(const std::string& user, const std::vector<TokenGroup>& groups) {
  std::vector<std::pair<xj::sec::SidBytes, DWORD>> parsed;
  for (const TokenGroup& group : groups) {
    const std::optional<xj::sec::SidBytes> sid = xj::sec::ParseSid(ToUtf16(group.sid));
    if (!sid) return ERROR_INVALID_SID;
    parsed.emplace_back(*sid, group.attributes);
  }
  return xj::RunInTransaction(xj::StoreTransaction::Mode::Write, [&](sqlite3* db) {
    return xj::sec::WriteUserGroups(db, ToUtf16(user), parsed);
  });
}

}  // namespace xjsim
