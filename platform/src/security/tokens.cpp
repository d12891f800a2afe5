// The users' tokens: each user's SID, the default groups by the user's administrator flag, and the
// groups set for a user in the store (table user_groups, one "SID attributes" line per group).
#include <sstream>

#include "internal/identity.h"
#include "internal/store.h"
#include "internal/unicode.h"
#include "platform/sim_security.h"
#include "security/security_internal.h"
#include "spooler/spooler_internal.h"

namespace xj::sec {
namespace {

// The lowest relative id of a user and the number of ids users are spread over.
constexpr DWORD kFirstUserRid = 1000;
// A user's rid is kFirstUserRid plus the name hash modulo this range, so it always falls in
// 1000..1000999.
constexpr DWORD kUserRidRange = 1000000;

// All default groups use these attributes except the system's BA entry, which leaves out
// SE_GROUP_MANDATORY.
constexpr DWORD kEnabledGroup = SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED;

// One default group: its SID in text or alias form, its attributes, and whether it is added only
// for an administrator.
struct DefaultGroup {
  const char16_t* sid;  // text form or alias
  DWORD attributes;
  bool adminsOnly;
};
// Groups of a user who has none stored. Only the BA entry is limited to administrators, and it
// also carries SE_GROUP_OWNER.
constexpr DefaultGroup kUserGroups[] = {
    {u"DU", kEnabledGroup, false},
    {u"WD", kEnabledGroup, false},
    {u"BA", kEnabledGroup | SE_GROUP_OWNER, true},
    {u"BU", kEnabledGroup, false},
    {u"IU", kEnabledGroup, false},
    {u"AU", kEnabledGroup, false},
    {u"S-1-5-15", kEnabledGroup, false},  // this organization
};
// Groups of the system account. AddDefaultGroups is given admin true for them, although none of
// these entries is marked adminsOnly.
constexpr DefaultGroup kSystemGroups[] = {
    {u"BA", SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED | SE_GROUP_OWNER, false},
    {u"WD", kEnabledGroup, false},
    {u"AU", kEnabledGroup, false},
};

// 32-bit FNV-1a of a text.
DWORD NameHash(std::string_view text) {
  DWORD hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<BYTE>(c);
    hash *= 16777619u;
  }
  return hash;
}

template <size_t N>
void AddDefaultGroups(const DefaultGroup (&groups)[N], bool admin, TokenContents& token) {
  for (const DefaultGroup& group : groups) {
    if (group.adminsOnly && !admin) continue;
    // A SID text that ParseSid rejects gives a default-constructed SidBytes rather than skipping
    // the group.
    token.groups.emplace_back(ParseSid(group.sid).value_or(SidBytes{}), group.attributes);
  }
}

// The groups stored for a user; false when none are stored or a line cannot be read.
bool ReadStoredGroups(sqlite3* db, std::u16string_view user, TokenContents& token, DWORD& error) {
  // Rows are keyed by the folded name, so names that differ only in case share one row.
  Statement query(db, "SELECT groups FROM user_groups WHERE user_fold = ?1");
  query.Bind(1, FoldKey(user));
  const int step = query.Step();
  if (step != SQLITE_ROW) {
    // SQLITE_DONE means no row. In that case error stays untouched, so ReadToken falls back to the
    // default groups. Any other step result is reported as an error.
    if (step != SQLITE_DONE) error = ErrorFromSqlite(sqlite3_errcode(db));
    return false;
  }
  std::istringstream lines(query.Text(0));
  std::string sid;
  DWORD attributes = 0;
  // Each pair is SID text, then attributes in hex; for example "S-1-5-32-544 7" gives attributes
  // 7. Reading stops at the first pair that does not parse.
  while (lines >> sid >> std::hex >> attributes) {
    const std::optional<SidBytes> parsed = ParseSid(Utf8ToUtf16(sid));
    if (!parsed) {
      // Groups added before the bad line stay in the token, but ReadToken returns this error.
      error = ERROR_REGISTRY_CORRUPT;
      return false;
    }
    token.groups.emplace_back(*parsed, attributes);
  }
  return true;
}

}  // namespace

SidBytes UserSid(std::u16string_view user) {
  if (EqualsNoCase(user, kSystemAccount)) return ParseSid(u"SY").value_or(SidBytes{});
  // Example: rid = 1000 + hash % 1000000. The same folded name always yields the same SID under
  // kAccountDomainSid.
  const DWORD rid = kFirstUserRid + NameHash(FoldKey(user)) % kUserRidRange;
  return ParseSid(Utf8ToUtf16(std::string(xjsim::kAccountDomainSid) + "-" + std::to_string(rid)))
      .value_or(SidBytes{});
}

DWORD ReadToken(sqlite3* db, std::u16string_view user, TokenContents& token) {
  token = TokenContents{};
  token.user = UserSid(user);
  DWORD error = ERROR_SUCCESS;
  // A stored row replaces the default groups entirely; the defaults are used only when no row
  // exists.
  if (ReadStoredGroups(db, user, token, error)) return ERROR_SUCCESS;
  if (error != ERROR_SUCCESS) return error;
  if (EqualsNoCase(user, kSystemAccount)) {
    AddDefaultGroups(kSystemGroups, true, token);
  } else {
    // The administrator flag decides whether the BA group is included.
    AddDefaultGroups(kUserGroups, spl::IsAdministrator(db, user), token);
  }
  return ERROR_SUCCESS;
}

bool IsAdministratorsToken(const TokenContents& token) {
  const std::optional<SidBytes> administrators = ParseSid(u"BA");
  for (const auto& [sid, attributes] : token.groups) {
    // BA counts only when it is enabled and not deny-only.
    if (sid == administrators && (attributes & SE_GROUP_ENABLED) != 0 &&
        (attributes & SE_GROUP_USE_FOR_DENY_ONLY) == 0)
      return true;
  }
  return false;
}

DWORD WriteUserGroups(sqlite3* db, std::u16string_view user,
                      const std::vector<std::pair<SidBytes, DWORD>>& groups) {
  // An empty list deletes the row, so the next ReadToken returns the defaults again.
  if (groups.empty()) {
    Statement remove(db, "DELETE FROM user_groups WHERE user_fold = ?1");
    remove.Bind(1, FoldKey(user));
    return remove.Step() == SQLITE_DONE ? ERROR_SUCCESS : ErrorFromSqlite(sqlite3_errcode(db));
  }
  std::ostringstream lines;
  for (const auto& [sid, attributes] : groups)
    lines << Utf16ToUtf8(FormatSid(sid.data())) << ' ' << std::hex << attributes << '\n';
  Statement write(db, "INSERT OR REPLACE INTO user_groups(user_fold, groups) VALUES(?1, ?2)");
  write.Bind(1, FoldKey(user)).Bind(2, lines.str());
  return write.Step() == SQLITE_DONE ? ERROR_SUCCESS : ErrorFromSqlite(sqlite3_errcode(db));
}

}  // namespace xj::sec
