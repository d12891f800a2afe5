// The security calls: argument checks, the blocks they hand out, and the last error; the engine
// behind them lies in sid_text.cpp, sddl.cpp and tokens.cpp.
#include <cstring>

#include "files/files_internal.h"
#include "internal/identity.h"
#include "internal/store.h"
#include "internal/unicode.h"
#include "security/security_internal.h"

namespace {

namespace sec = xj::sec;

// AllocateAndInitializeSid takes eight sub-authority arguments, so no more than eight can be
// given.
constexpr BYTE kMostInitialSubAuthorities = 8;
// The pseudo-handles of the calling process and thread.
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

// Sets the last error and returns FALSE, so callers can fail with a single return statement.
BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// A copy of bytes in a block of the process heap that the caller releases with LocalFree.
LPVOID LocalCopy(const void* bytes, size_t size) {
  // A fixed block, so the returned value is usable directly as a pointer. On allocation failure,
  // null is returned and nothing is copied.
  void* block = LocalAlloc(LMEM_FIXED, size);
  if (block != nullptr) std::memcpy(block, bytes, size);
  return block;
}

// Copies the text with its terminating null. *out is left untouched on failure, and length, when
// given, counts the null too, so "AB" reports 3.
BOOL HandOutText(const std::u16string& text, LPWSTR* out, PULONG length) {
  auto* copy = static_cast<LPWSTR>(LocalCopy(text.c_str(), (text.size() + 1) * sizeof(WCHAR)));
  if (copy == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  *out = copy;
  if (length != nullptr) *length = static_cast<ULONG>(text.size() + 1);
  return TRUE;
}

// size, when given, is in bytes.
BOOL HandOutBytes(const std::vector<BYTE>& bytes, PVOID* out, PULONG size) {
  LPVOID copy = LocalCopy(bytes.data(), bytes.size());
  if (copy == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  *out = copy;
  if (size != nullptr) *size = static_cast<ULONG>(bytes.size());
  return TRUE;
}

// Only the header's sub-authority count bounds the check, since the largest SID size is passed as
// the available bytes.
const BYTE* SidBytesOf(PSID sid) {
  const auto* bytes = static_cast<const BYTE*>(sid);
  return sec::SidLength(bytes, SECURITY_MAX_SID_SIZE) != 0 ? bytes : nullptr;
}

// A token as it was when it was opened, and the access it was opened with.
class Token : public xj::KernelObject {
 public:
  // access_ is what GetTokenInformation tests for TOKEN_QUERY; it is not checked when the token is
  // opened.
  Token(sec::TokenContents contents, DWORD access)
      : contents_(std::move(contents)), access_(access) {}
  const sec::TokenContents& contents() const { return contents_; }
  DWORD access() const { return access_; }

 private:
  sec::TokenContents contents_;
  DWORD access_;
};

// The bytes of TokenUser or TokenGroups: the record, then the SIDs it points to.
std::vector<BYTE> PackTokenInformation(const sec::TokenContents& token,
                                       TOKEN_INFORMATION_CLASS informationClass, BYTE* base) {
  // Each entry pairs a SID with its attributes; the user's entry gets attributes 0.
  std::vector<std::pair<const sec::SidBytes*, DWORD>> entries;
  size_t fixed = 0;
  if (informationClass == TokenUser) {
    entries.emplace_back(&token.user, 0);
    fixed = sizeof(TOKEN_USER);
  } else {
    for (const auto& [sid, attributes] : token.groups) entries.emplace_back(&sid, attributes);
    // TokenGroups starts with a DWORD count followed by one SID_AND_ATTRIBUTES per group.
    // TokenUser is a single SID_AND_ATTRIBUTES at offset 0.
    fixed = offsetof(TOKEN_GROUPS, Groups) + entries.size() * sizeof(SID_AND_ATTRIBUTES);
  }
  std::vector<BYTE> bytes(fixed);
  if (informationClass == TokenGroups) {
    const DWORD count = static_cast<DWORD>(entries.size());
    std::memcpy(bytes.data(), &count, sizeof count);
  }
  const size_t firstEntry = informationClass == TokenUser ? 0 : offsetof(TOKEN_GROUPS, Groups);
  for (size_t i = 0; i < entries.size(); ++i) {
    const size_t at = bytes.size();
    // SIDs are appended after the fixed part in entry order, so each SID starts right after the
    // previous one's bytes.
    bytes.insert(bytes.end(), entries[i].first->begin(), entries[i].first->end());
    // Pointers are those of the SIDs where the caller's buffer will hold them.
    const SID_AND_ATTRIBUTES entry{base != nullptr ? base + at : nullptr, entries[i].second};
    // Written through a fresh data pointer after the insert, since inserting can move the vector's
    // bytes.
    std::memcpy(bytes.data() + firstEntry + i * sizeof entry, &entry, sizeof entry);
  }
  return bytes;
}

}  // namespace

BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE count, DWORD sub0,
                              DWORD sub1, DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5,
                              DWORD sub6, DWORD sub7, PSID* sid) {
  // count must be 1 to 8.
  if (sid == nullptr || authority == nullptr || count == 0 || count > kMostInitialSubAuthorities)
    return Fail(ERROR_INVALID_PARAMETER);
  const DWORD subs[kMostInitialSubAuthorities] = {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7};
  // The layout is revision, count, six authority bytes, then count sub-authorities. Count 2 gives
  // 16 bytes, and only sub0 and sub1 are copied.
  sec::SidBytes bytes(8 + count * sizeof(DWORD));
  bytes[0] = SID_REVISION;
  bytes[1] = count;
  std::memcpy(bytes.data() + 2, authority->Value, sizeof authority->Value);
  std::memcpy(bytes.data() + 8, subs, count * sizeof(DWORD));
  return HandOutBytes(bytes, sid, nullptr);
}

// Always returns nullptr; the SID was handed out from LocalAlloc, so LocalFree releases it.
PVOID FreeSid(PSID sid) {
  LocalFree(sid);
  return nullptr;
}

BOOL IsValidSid(PSID sid) { return SidBytesOf(sid) != nullptr ? TRUE : FALSE; }

// An invalid SID gives 0.
DWORD GetLengthSid(PSID sid) {
  return static_cast<DWORD>(sec::SidLength(static_cast<const BYTE*>(sid), SECURITY_MAX_SID_SIZE));
}

BOOL EqualSid(PSID sid1, PSID sid2) {
  const BYTE* a = SidBytesOf(sid1);
  const BYTE* b = SidBytesOf(sid2);
  if (a == nullptr || b == nullptr) return Fail(ERROR_INVALID_SID);
  // Last error is set to success on the comparing path, so FALSE there means unequal rather than
  // failure.
  SetLastError(ERROR_SUCCESS);
  const DWORD length = GetLengthSid(sid1);
  // Lengths are compared first, so memcmp never reads past the shorter SID.
  return length == GetLengthSid(sid2) && std::memcmp(a, b, length) == 0 ? TRUE : FALSE;
}

BOOL ConvertSidToStringSidW(PSID sid, LPWSTR* text) {
  if (text == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const BYTE* bytes = SidBytesOf(sid);
  if (bytes == nullptr) return Fail(ERROR_INVALID_SID);
  // Exceptions raised while building the text become ERROR_NOT_ENOUGH_MEMORY.
  try {
    return HandOutText(sec::FormatSid(bytes), text, nullptr);
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL ConvertStringSidToSidW(LPCWSTR text, PSID* sid) {
  if (text == nullptr || sid == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  try {
    // Accepts the "S-1-..." form or a two-letter alias.
    const std::optional<sec::SidBytes> parsed = sec::ParseSid(xj::WideView(text));
    if (!parsed) return Fail(ERROR_INVALID_SID);
    return HandOutBytes(*parsed, sid, nullptr);
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL GetAce(PACL acl, DWORD index, LPVOID* ace) {
  // index is checked against the entry count first; the walk then checks every entry up to index.
  if (acl == nullptr || ace == nullptr || index >= acl->AceCount)
    return Fail(ERROR_INVALID_PARAMETER);
  const auto* bytes = reinterpret_cast<const BYTE*>(acl);
  size_t at = sizeof(ACL);
  for (DWORD i = 0;; ++i) {
    // Each entry's header must fit in the list, and its size must cover the header and fit in the
    // rest, so the walk never leaves AclSize.
    if (acl->AclSize < at + sizeof(ACE_HEADER)) return Fail(ERROR_INVALID_PARAMETER);
    ACE_HEADER header{};
    std::memcpy(&header, bytes + at, sizeof header);
    if (header.AceSize < sizeof(ACE_HEADER) || acl->AclSize - at < header.AceSize)
      return Fail(ERROR_INVALID_PARAMETER);
    if (i == index) break;
    at += header.AceSize;
  }
  *ace = const_cast<BYTE*>(bytes + at);
  return TRUE;
}

BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor) {
  return sec::DescriptorLength(static_cast<const BYTE*>(descriptor)) != 0 ? TRUE : FALSE;
}

BOOL GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, LPBOOL present, PACL* dacl,
                               LPBOOL defaulted) {
  if (present == nullptr || dacl == nullptr || defaulted == nullptr)
    return Fail(ERROR_INVALID_PARAMETER);
  if (!IsValidSecurityDescriptor(descriptor)) return Fail(ERROR_INVALID_SECURITY_DESCR);
  SECURITY_DESCRIPTOR_RELATIVE header{};
  std::memcpy(&header, descriptor, sizeof header);
  *present = (header.Control & SE_DACL_PRESENT) != 0 ? TRUE : FALSE;
  *defaulted = (header.Control & SE_DACL_DEFAULTED) != 0 ? TRUE : FALSE;
  *dacl = *present && header.Dacl != 0
              ? reinterpret_cast<PACL>(static_cast<BYTE*>(descriptor) + header.Dacl)
              : nullptr;
  return TRUE;
}

BOOL ConvertSecurityDescriptorToStringSecurityDescriptorW(PSECURITY_DESCRIPTOR descriptor,
                                                          DWORD revision,
                                                          SECURITY_INFORMATION information,
                                                          LPWSTR* text, PULONG length) {
  if (text == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // Only revision 1 of the text form is accepted.
  if (revision != SDDL_REVISION_1) return Fail(ERROR_UNKNOWN_REVISION);
  try {
    std::u16string sddl;
    // FormatSddl validates the descriptor, returning ERROR_INVALID_SECURITY_DESCR for an invalid
    // or null one.
    if (const DWORD error =
            sec::FormatSddl(static_cast<const BYTE*>(descriptor), information, sddl);
        error != ERROR_SUCCESS) {
      return Fail(error);
    }
    return HandOutText(sddl, text, length);
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR text, DWORD revision,
                                                          PSECURITY_DESCRIPTOR* descriptor,
                                                          PULONG size) {
  if (text == nullptr || descriptor == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (revision != SDDL_REVISION_1) return Fail(ERROR_UNKNOWN_REVISION);
  try {
    std::vector<BYTE> bytes;
    if (const DWORD error = sec::ParseSddl(xj::WideView(text), bytes); error != ERROR_SUCCESS)
      return Fail(error);
    // size, when given, receives the descriptor's byte count.
    return HandOutBytes(bytes, descriptor, size);
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

HANDLE GetCurrentProcess() { return kCurrentProcess; }
HANDLE GetCurrentThread() { return kCurrentThread; }

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token) {
  if (token == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *token = nullptr;
  // Only the current process's pseudo-handle is accepted.
  if (process != kCurrentProcess) return Fail(ERROR_INVALID_HANDLE);
  try {
    sec::TokenContents contents;
    const std::u16string user = xj::CurrentUserName();
    // The current user's token is read from the store inside a read transaction.
    const DWORD error = xj::RunInTransaction(xj::StoreTransaction::Mode::Read, [&](sqlite3* db) {
      return sec::ReadToken(db, user, contents);
    });
    if (error != ERROR_SUCCESS) return Fail(error);
    *token = xj::RegisterHandle(std::make_shared<Token>(std::move(contents), desiredAccess));
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL OpenThreadToken(HANDLE thread, DWORD, BOOL, PHANDLE token) {
  if (token == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *token = nullptr;
  // No thread has a token of its own: the current thread gets ERROR_NO_TOKEN, and any other handle
  // gets ERROR_INVALID_HANDLE.
  return Fail(thread == kCurrentThread ? ERROR_NO_TOKEN : ERROR_INVALID_HANDLE);
}

BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID information,
                         DWORD length, PDWORD returnLength) {
  const std::shared_ptr<Token> object = xj::HandleAs<Token>(token);
  if (object == nullptr) return Fail(ERROR_INVALID_HANDLE);
  // Checks run in this order: handle, TOKEN_QUERY access, then the arguments.
  if ((object->access() & TOKEN_QUERY) == 0) return Fail(ERROR_ACCESS_DENIED);
  if (returnLength == nullptr || (informationClass != TokenUser && informationClass != TokenGroups))
    return Fail(ERROR_INVALID_PARAMETER);
  try {
    auto* base = static_cast<BYTE*>(information);
    // Packed with the caller's buffer address, so the SID pointers inside refer to the copy in
    // that buffer.
    const std::vector<BYTE> bytes =
        PackTokenInformation(object->contents(), informationClass, base);
    *returnLength = static_cast<DWORD>(bytes.size());
    if (length < bytes.size() || base == nullptr) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(base, bytes.data(), bytes.size());
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}
