// The access check: the rights a security descriptor's DACL grants a token.
#include <cstring>

#include "security/security_internal.h"

namespace xj::sec {
namespace {

constexpr ACCESS_MASK kGenericRights = GENERIC_ALL | GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE;

template <typename T>
T Read(const BYTE* at) {
  T value{};
  std::memcpy(&value, at, sizeof value);
  return value;
}

ACCESS_MASK MapGeneric(ACCESS_MASK mask, const AccessMapping& mapping) {
  ACCESS_MASK mapped = mask & ~kGenericRights;
  if ((mask & GENERIC_READ) != 0) mapped |= mapping.read;
  if ((mask & GENERIC_WRITE) != 0) mapped |= mapping.write;
  if ((mask & GENERIC_EXECUTE) != 0) mapped |= mapping.execute;
  if ((mask & GENERIC_ALL) != 0) mapped |= mapping.all;
  return mapped;
}

bool SameSid(const SidBytes& held, const BYTE* sid, size_t length) {
  return held.size() == length && std::memcmp(held.data(), sid, length) == 0;
}

// Whether an entry for sid applies to the token: the user and the enabled groups always, the
// deny-only groups for deny entries.
bool AppliesTo(const TokenContents& token, const BYTE* sid, size_t length, bool denyEntry) {
  if (SameSid(token.user, sid, length)) return true;
  for (const auto& [group, attributes] : token.groups) {
    if (!SameSid(group, sid, length)) continue;
    if ((attributes & SE_GROUP_ENABLED) != 0) return true;
    if (denyEntry && (attributes & SE_GROUP_USE_FOR_DENY_ONLY) != 0) return true;
  }
  return false;
}

}  // namespace

ACCESS_MASK GrantedAccess(const BYTE* descriptor, const TokenContents& token,
                          const AccessMapping& mapping) {
  if (DescriptorLength(descriptor) == 0) return 0;
  const auto header = Read<SECURITY_DESCRIPTOR_RELATIVE>(descriptor);
  // No DACL, or a null one, grants everything to everyone.
  if ((header.Control & SE_DACL_PRESENT) == 0 || header.Dacl == 0) return mapping.all;
  const BYTE* acl = descriptor + header.Dacl;
  const ACL list = Read<ACL>(acl);
  ACCESS_MASK granted = 0;
  ACCESS_MASK denied = 0;
  size_t at = sizeof(ACL);
  for (WORD i = 0; i < list.AceCount; ++i) {
    const auto ace = Read<ACCESS_ALLOWED_ACE>(acl + at);
    const BYTE* sid = acl + at + offsetof(ACCESS_ALLOWED_ACE, SidStart);
    const size_t sidLength = ace.Header.AceSize - offsetof(ACCESS_ALLOWED_ACE, SidStart);
    at += ace.Header.AceSize;
    const BYTE type = ace.Header.AceType;
    if (type != ACCESS_ALLOWED_ACE_TYPE && type != ACCESS_DENIED_ACE_TYPE) continue;
    if ((ace.Header.AceFlags & INHERIT_ONLY_ACE) != 0) continue;
    const bool deny = type == ACCESS_DENIED_ACE_TYPE;
    if (!AppliesTo(token, sid, SidLength(sid, sidLength), deny)) continue;
    // The first entry that names a right decides it.
    const ACCESS_MASK mask = MapGeneric(ace.Mask, mapping);
    if (deny) {
      denied |= mask & ~granted;
    } else {
      granted |= mask & ~denied;
    }
  }
  return granted;
}

}  // namespace xj::sec
