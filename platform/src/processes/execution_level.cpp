// The execution level that a program's manifest requests, and whether the current user may start
// the program at that level: "requireAdministrator" needs a token whose Administrators group is
// enabled (the simulated system's users run with their full token, as if elevated), every other
// level runs as the user who starts it. Only a program's manifest counts: a DLL's is never read.
#include <string>
#include <string_view>

#include "internal/identity.h"
#include "internal/store.h"
#include "platform/modules.h"
#include "platform/sim_processes.h"
#include "processes/processes_internal.h"
#include "security/security_internal.h"

namespace xj::proc {
namespace {

constexpr std::string_view kRequireAdministrator = "requireAdministrator";

// The text without its comments ("<!-- ... -->"), so that a level commented out does not count.
std::string WithoutComments(std::string_view text) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find("<!--", pos);
    out.append(text.substr(pos, open == std::string_view::npos ? open : open - pos));
    if (open == std::string_view::npos) break;
    const size_t close = text.find("-->", open + 4);
    pos = close == std::string_view::npos ? text.size() : close + 3;
  }
  return out;
}

bool IsNameEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/'; }

// True when text[pos, end) is the name of a start tag: right after its '<', or after a namespace
// prefix ("<asmv3:requestedExecutionLevel"), and followed by a blank, '/' or '>'.
bool IsElementName(std::string_view text, size_t pos, size_t end) {
  const size_t open = text.rfind('<', pos);
  if (open == std::string_view::npos || end >= text.size()) return false;
  if (!IsNameEnd(text[end]) && text[end] != '>') return false;
  const std::string_view prefix = text.substr(open + 1, pos - open - 1);
  return prefix.empty() ||
         (prefix.back() == ':' && prefix.find_first_of(" \t\r\n/>") == std::string_view::npos);
}

// The value of the attribute in the text of one start tag (after its name); "" when it is missing.
std::string AttributeValue(std::string_view tag, std::string_view attribute) {
  for (size_t pos = tag.find(attribute); pos != std::string_view::npos;
       pos = tag.find(attribute, pos + 1)) {
    if (pos == 0 || !IsNameEnd(tag[pos - 1])) continue;
    size_t at = tag.find_first_not_of(" \t\r\n", pos + attribute.size());
    if (at == std::string_view::npos || tag[at] != '=') continue;
    at = tag.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos || (tag[at] != '"' && tag[at] != '\'')) continue;
    const size_t end = tag.find(tag[at], at + 1);
    if (end == std::string_view::npos) return "";
    return std::string(tag.substr(at + 1, end - at - 1));
  }
  return "";
}

// The manifest resource of the program's module; empty when it has none.
std::string_view ProgramManifest(HMODULE program) {
  const HRSRC found = FindResourceW(program, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  if (found == nullptr) return {};
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(program, found)));
  return bytes == nullptr ? std::string_view()
                          : std::string_view(bytes, SizeofResource(program, found));
}

// The level that the manifest's requestedExecutionLevel element requests ("asInvoker",
// "highestAvailable", "requireAdministrator" ...); kAsInvoker when it requests none.
std::string RequestedExecutionLevel(std::string_view manifest) {
  const std::string text = WithoutComments(manifest);
  constexpr std::string_view kElement = "requestedExecutionLevel";
  for (size_t pos = text.find(kElement); pos != std::string::npos;
       pos = text.find(kElement, pos + 1)) {
    const size_t end = pos + kElement.size();
    if (!IsElementName(text, pos, end)) continue;
    const std::string level =
        AttributeValue(std::string_view(text).substr(end, text.find('>', end) - end), "level");
    return level.empty() ? std::string(kAsInvoker) : level;
  }
  return std::string(kAsInvoker);
}

}  // namespace

DWORD ExecutionLevelRefusal(std::string_view requestedLevel) {
  if (requestedLevel != kRequireAdministrator) return ERROR_SUCCESS;
  const std::u16string user = CurrentUserName();
  sec::TokenContents token;
  const DWORD error = RunInTransaction(
      StoreTransaction::Mode::Read, [&](sqlite3* db) { return sec::ReadToken(db, user, token); });
  if (error != ERROR_SUCCESS) return error;
  return sec::IsAdministratorsToken(token) ? ERROR_SUCCESS : ERROR_ELEVATION_REQUIRED;
}

}  // namespace xj::proc

DWORD xjsim::processes::CheckProgramStart(HMODULE program) {
  return xj::proc::ExecutionLevelRefusal(
      xj::proc::RequestedExecutionLevel(xj::proc::ProgramManifest(program)));
}
