// Security area of the stand-in layer: security identifiers (SIDs), access-control lists, security
// descriptors in their self-relative form with their text form (SDDL), and the access tokens of
// the simulated users.
//
// Every simulated user has a token: the user's SID (in the system's account domain, see
// platform/sim_security.h) and groups with their attributes, by default Everyone, the account
// domain's Domain Users, Authenticated Users, Interactive, This Organization, the built-in Users
// alias and, for an administrator, the built-in Administrators alias; xjsim::SetUserGroups sets
// other groups. Threads never impersonate, so a thread has no token of its own.
//
// SIDs and the buffers that the conversions hand out are blocks that the caller releases with
// LocalFree (FreeSid for AllocateAndInitializeSid). Calls that fail set the last error.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/base.h"
#include "platform/threads.h"  // GetCurrentProcess

// ---------------------------------------------------------------------------
// Security identifiers

struct SID_IDENTIFIER_AUTHORITY {
  BYTE Value[6];  // a 48-bit number, most significant byte first
};
using PSID_IDENTIFIER_AUTHORITY = SID_IDENTIFIER_AUTHORITY*;

// The binary form: 8 bytes of header, then SubAuthorityCount 32-bit sub-authorities.
struct SID {
  BYTE Revision;
  BYTE SubAuthorityCount;
  SID_IDENTIFIER_AUTHORITY IdentifierAuthority;
  DWORD SubAuthority[1];
};
using PSID = PVOID;
static_assert(offsetof(SID, IdentifierAuthority) == 2 && offsetof(SID, SubAuthority) == 8);

inline constexpr BYTE SID_REVISION = 1;
inline constexpr BYTE SID_MAX_SUB_AUTHORITIES = 15;
// Bytes of the largest SID.
inline constexpr DWORD SECURITY_MAX_SID_SIZE = 8 + 4 * SID_MAX_SUB_AUTHORITIES;

inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_NULL_SID_AUTHORITY = {{0, 0, 0, 0, 0, 0}};
inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_WORLD_SID_AUTHORITY = {{0, 0, 0, 0, 0, 1}};
inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_LOCAL_SID_AUTHORITY = {{0, 0, 0, 0, 0, 2}};
inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_CREATOR_SID_AUTHORITY = {{0, 0, 0, 0, 0, 3}};
inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_NT_AUTHORITY = {{0, 0, 0, 0, 0, 5}};

inline constexpr DWORD SECURITY_WORLD_RID = 0;
inline constexpr DWORD SECURITY_BUILTIN_DOMAIN_RID = 0x20;
inline constexpr DWORD SECURITY_NT_NON_UNIQUE = 21;
inline constexpr DWORD SECURITY_LOCAL_SYSTEM_RID = 18;

// Built-in aliases (below S-1-5-32).
inline constexpr DWORD DOMAIN_ALIAS_RID_ADMINS = 0x220;
inline constexpr DWORD DOMAIN_ALIAS_RID_USERS = 0x221;
inline constexpr DWORD DOMAIN_ALIAS_RID_GUESTS = 0x222;
inline constexpr DWORD DOMAIN_ALIAS_RID_POWER_USERS = 0x223;
inline constexpr DWORD DOMAIN_ALIAS_RID_PRINT_OPS = 0x226;
inline constexpr DWORD DOMAIN_ALIAS_RID_NETWORK_CONFIGURATION_OPS = 0x22C;
// Accounts and groups of a domain (below its S-1-5-21-... SID).
inline constexpr DWORD DOMAIN_USER_RID_ADMIN = 500;
inline constexpr DWORD DOMAIN_GROUP_RID_ADMINS = 512;
inline constexpr DWORD DOMAIN_GROUP_RID_USERS = 513;
inline constexpr DWORD DOMAIN_GROUP_RID_POLICY_ADMINS = 520;

// A new SID of count (1 to 8) sub-authorities, of which the first count are used; FreeSid
// releases it. ERROR_INVALID_PARAMETER for a count of 0 or above 8, or a null out-pointer.
BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE count, DWORD sub0,
                              DWORD sub1, DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5,
                              DWORD sub6, DWORD sub7, PSID* sid);
// Releases a SID of AllocateAndInitializeSid; returns null.
PVOID FreeSid(PSID sid);

// TRUE for a SID of revision 1 with at most 15 sub-authorities.
BOOL IsValidSid(PSID sid);
// Bytes of a valid SID; 0 otherwise.
DWORD GetLengthSid(PSID sid);
// TRUE when both are valid and equal; FALSE with the last error ERROR_SUCCESS when they differ.
BOOL EqualSid(PSID sid1, PSID sid2);

// The text form "S-1-5-21-...": the authority in decimal below 2^32, else as "0x" and twelve
// hexadecimal digits. ERROR_INVALID_SID for an invalid SID, ERROR_INVALID_PARAMETER for a null
// out-pointer.
BOOL ConvertSidToStringSidW(PSID sid, LPWSTR* text);
// The SID of a text form or of a two-letter SDDL alias ("BA", "WD", "DU", ...). ERROR_INVALID_SID
// for anything else.
BOOL ConvertStringSidToSidW(LPCWSTR text, PSID* sid);

// ---------------------------------------------------------------------------
// Access-control lists

struct ACL {
  BYTE AclRevision;
  BYTE Sbz1;
  WORD AclSize;  // bytes of the list with its entries
  WORD AceCount;
  WORD Sbz2;
};
using PACL = ACL*;
static_assert(sizeof(ACL) == 8);

inline constexpr BYTE ACL_REVISION = 2;
inline constexpr BYTE ACL_REVISION_DS = 4;

struct ACE_HEADER {
  BYTE AceType;
  BYTE AceFlags;
  WORD AceSize;  // bytes of the entry with its SID
};
using PACE_HEADER = ACE_HEADER*;
static_assert(sizeof(ACE_HEADER) == 4);

inline constexpr BYTE ACCESS_ALLOWED_ACE_TYPE = 0;
inline constexpr BYTE ACCESS_DENIED_ACE_TYPE = 1;
inline constexpr BYTE SYSTEM_AUDIT_ACE_TYPE = 2;

// AceFlags: inheritance, and the audit flags of audit entries.
inline constexpr BYTE OBJECT_INHERIT_ACE = 0x01;
inline constexpr BYTE CONTAINER_INHERIT_ACE = 0x02;
inline constexpr BYTE NO_PROPAGATE_INHERIT_ACE = 0x04;
inline constexpr BYTE INHERIT_ONLY_ACE = 0x08;
inline constexpr BYTE INHERITED_ACE = 0x10;
inline constexpr BYTE SUCCESSFUL_ACCESS_ACE_FLAG = 0x40;
inline constexpr BYTE FAILED_ACCESS_ACE_FLAG = 0x80;

// The allowed, denied and audit entries share this layout: the SID starts at SidStart.
struct ACCESS_ALLOWED_ACE {
  ACE_HEADER Header;
  ACCESS_MASK Mask;
  DWORD SidStart;
};
struct ACCESS_DENIED_ACE {
  ACE_HEADER Header;
  ACCESS_MASK Mask;
  DWORD SidStart;
};
using PACCESS_ALLOWED_ACE = ACCESS_ALLOWED_ACE*;
using PACCESS_DENIED_ACE = ACCESS_DENIED_ACE*;
static_assert(offsetof(ACCESS_ALLOWED_ACE, Mask) == 4 &&
              offsetof(ACCESS_ALLOWED_ACE, SidStart) == 8);

// The entry at index (0 = first) of a list; ERROR_INVALID_PARAMETER for an index beyond the last
// entry or a list whose entries do not fit its size.
BOOL GetAce(PACL acl, DWORD index, LPVOID* ace);

// ---------------------------------------------------------------------------
// Security descriptors, self-relative: a header and, at its offsets, the owner, the group, the
// system list and the discretionary list (DACL). An offset of 0 means the part is absent.

using SECURITY_DESCRIPTOR_CONTROL = WORD;

struct SECURITY_DESCRIPTOR_RELATIVE {
  BYTE Revision;
  BYTE Sbz1;
  SECURITY_DESCRIPTOR_CONTROL Control;
  DWORD Owner;
  DWORD Group;
  DWORD Sacl;
  DWORD Dacl;
};
static_assert(sizeof(SECURITY_DESCRIPTOR_RELATIVE) == 20);
static_assert(offsetof(SECURITY_DESCRIPTOR_RELATIVE, Dacl) == 16);

inline constexpr BYTE SECURITY_DESCRIPTOR_REVISION = 1;

inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_OWNER_DEFAULTED = 0x0001;
inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_GROUP_DEFAULTED = 0x0002;
inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_DACL_PRESENT = 0x0004;
inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_DACL_DEFAULTED = 0x0008;
inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_SACL_PRESENT = 0x0010;
inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_DACL_AUTO_INHERIT_REQ = 0x0100;
inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_SACL_AUTO_INHERIT_REQ = 0x0200;
inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_DACL_AUTO_INHERITED = 0x0400;
inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_SACL_AUTO_INHERITED = 0x0800;
inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_DACL_PROTECTED = 0x1000;
inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_SACL_PROTECTED = 0x2000;
inline constexpr SECURITY_DESCRIPTOR_CONTROL SE_SELF_RELATIVE = 0x8000;

using SECURITY_INFORMATION = DWORD;
inline constexpr SECURITY_INFORMATION OWNER_SECURITY_INFORMATION = 0x00000001;
inline constexpr SECURITY_INFORMATION GROUP_SECURITY_INFORMATION = 0x00000002;
inline constexpr SECURITY_INFORMATION DACL_SECURITY_INFORMATION = 0x00000004;
inline constexpr SECURITY_INFORMATION SACL_SECURITY_INFORMATION = 0x00000008;

// TRUE for a self-relative descriptor of revision 1 whose parts lie inside it and are valid.
BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor);

// Whether the descriptor has a DACL, the DACL (null for a present null DACL, which grants all
// access) and whether it was defaulted. ERROR_INVALID_SECURITY_DESCR for an invalid descriptor.
BOOL GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, LPBOOL present, PACL* dacl,
                               LPBOOL defaulted);

// ---------------------------------------------------------------------------
// The text form (SDDL): "O:owner", "G:group", "D:flags(ace)(ace)...", "S:flags(ace)...", where an
// entry is "(type;flags;rights;;;sid)": type A (allowed) or D (denied) in the DACL, AU (audit) in
// the SACL; flags from OI CI NP IO ID SA FA; rights as two-letter codes (GA GR GW GX, RC SD WD WO,
// CC DC LC SW RP WP DT LO CR, FA FR FW FX, KA KR KW KX) or a number ("0x1F01FF"); a SID as text or
// alias. "D:NO_ACCESS_CONTROL" is a null DACL; list flags are P, AR and AI. Codes and aliases are
// upper case. Output writes rights as letters in the order of their bits, or as a number when a
// bit has no letter, and SIDs that have an alias by their alias.

inline constexpr DWORD SDDL_REVISION_1 = 1;

// The parts named by information of a descriptor as text, in a block of the process heap
// (LocalFree); *length (optional) gets the characters with the null. ERROR_UNKNOWN_REVISION for
// another revision, ERROR_INVALID_SECURITY_DESCR for an invalid descriptor.
BOOL ConvertSecurityDescriptorToStringSecurityDescriptorW(PSECURITY_DESCRIPTOR descriptor,
                                                          DWORD revision,
                                                          SECURITY_INFORMATION information,
                                                          LPWSTR* text, PULONG length);
// A self-relative descriptor of a text form (LocalFree); *size (optional) gets its bytes.
// ERROR_UNKNOWN_REVISION for another revision, ERROR_INVALID_PARAMETER for a malformed text,
// ERROR_INVALID_SID for a SID that is neither a text form nor an alias.
BOOL ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR text, DWORD revision,
                                                          PSECURITY_DESCRIPTOR* descriptor,
                                                          PULONG size);

// ---------------------------------------------------------------------------
// Tokens

inline constexpr DWORD TOKEN_QUERY = 0x0008;
inline constexpr DWORD TOKEN_READ = STANDARD_RIGHTS_READ | TOKEN_QUERY;

// Group attributes.
inline constexpr DWORD SE_GROUP_MANDATORY = 0x00000001;
inline constexpr DWORD SE_GROUP_ENABLED_BY_DEFAULT = 0x00000002;
inline constexpr DWORD SE_GROUP_ENABLED = 0x00000004;
inline constexpr DWORD SE_GROUP_OWNER = 0x00000008;
inline constexpr DWORD SE_GROUP_USE_FOR_DENY_ONLY = 0x00000010;
inline constexpr DWORD SE_GROUP_INTEGRITY = 0x00000020;
inline constexpr DWORD SE_GROUP_INTEGRITY_ENABLED = 0x00000040;
inline constexpr DWORD SE_GROUP_RESOURCE = 0x20000000;
inline constexpr DWORD SE_GROUP_LOGON_ID = 0xC0000000;

struct SID_AND_ATTRIBUTES {
  PSID Sid;
  DWORD Attributes;
};
struct TOKEN_USER {
  SID_AND_ATTRIBUTES User;
};
struct TOKEN_GROUPS {
  DWORD GroupCount;
  SID_AND_ATTRIBUTES Groups[1];
};
using PTOKEN_USER = TOKEN_USER*;
using PTOKEN_GROUPS = TOKEN_GROUPS*;
static_assert(sizeof(SID_AND_ATTRIBUTES) == 16 && offsetof(SID_AND_ATTRIBUTES, Attributes) == 8);
static_assert(offsetof(TOKEN_GROUPS, Groups) == 8);

enum TOKEN_INFORMATION_CLASS : INT {
  TokenUser = 1,
  TokenGroups = 2,
  TokenPrivileges = 3,
  TokenOwner = 4,
  TokenPrimaryGroup = 5,
};

// A token of the process's user, as the user is when the token is opened; CloseHandle closes it.
// ERROR_INVALID_HANDLE for a handle other than GetCurrentProcess().
BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token);
// ERROR_NO_TOKEN for the calling thread, which never impersonates; ERROR_INVALID_HANDLE for a
// handle other than GetCurrentThread().
BOOL OpenThreadToken(HANDLE thread, DWORD desiredAccess, BOOL openAsSelf, PHANDLE token);

// TokenUser or TokenGroups, the SIDs packed behind the record. A buffer smaller than the
// information fails with ERROR_INSUFFICIENT_BUFFER and the size needed in *returnLength, the
// buffer untouched. ERROR_ACCESS_DENIED for a token opened without TOKEN_QUERY,
// ERROR_INVALID_PARAMETER for another class or a null returnLength.
BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID information,
                         DWORD length, PDWORD returnLength);
