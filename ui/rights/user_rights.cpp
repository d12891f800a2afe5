/*
 * Derives the rights word that the sheets use to enable controls, from a printer's DACL and the
 * caller's token. SecurityTest reads the descriptor via ReadPrinterDescriptor, which reopens the
 * printer by name with READ_CONTROL when the handle is refused. It then collects SIDs, either from
 * the token via ReadTokenSids or, for a foreign server without a domain, only the built-in
 * administrators. RightsOfDescriptor walks the DACL in order, maps generic bits separately for the
 * printer and for its documents, and keeps the first decision for each right in a Decision.
 * RightsWord folds the two granted masks into the word's bits.
 */
#include "ui/rights/user_rights.h"

#include <cstring>

#include "settings/library/trace_output.h"
#include "settings/stored/spooler_queries.h"

namespace {

using SidList = std::vector<std::vector<BYTE>>;

// Rights of printers and of the documents on them, and their generic rights.
constexpr ACCESS_MASK kGenericAll = 0x10000000;
// These are the standard GENERIC_* bits; kGenericAll is the highest-priority alias only by name,
// since MapGeneric ORs every set bit's mapping together.
constexpr ACCESS_MASK kGenericExecute = 0x20000000;
constexpr ACCESS_MASK kGenericWrite = 0x40000000;
constexpr ACCESS_MASK kGenericRead = 0x80000000;
constexpr ACCESS_MASK kJobAccessAdminister = 0x00000010;
constexpr ACCESS_MASK kJobAccessRead = 0x00000020;
constexpr ACCESS_MASK kJobAllAccess =
    STANDARD_RIGHTS_REQUIRED | kJobAccessAdminister | kJobAccessRead;

struct GenericMapping {
  ACCESS_MASK read, write, execute, all;
};
constexpr GenericMapping kPrinterMapping = {PRINTER_READ, PRINTER_WRITE, PRINTER_READ,
                                            PRINTER_ALL_ACCESS};
// A document's generic write and execute both map to administering the document; generic read maps
// to reading it.
constexpr GenericMapping kJobMapping = {READ_CONTROL | kJobAccessRead,
                                        READ_CONTROL | kJobAccessAdminister,
                                        READ_CONTROL | kJobAccessAdminister, kJobAllAccess};

ACCESS_MASK MapGeneric(ACCESS_MASK mask, const GenericMapping& mapping) {
  // The generic bits are removed and replaced by their specific rights, e.g. kGenericRead alone
  // with kPrinterMapping becomes exactly PRINTER_READ.
  ACCESS_MASK mapped = mask & ~(kGenericAll | kGenericExecute | kGenericWrite | kGenericRead);
  if ((mask & kGenericRead) != 0) mapped |= mapping.read;
  if ((mask & kGenericWrite) != 0) mapped |= mapping.write;
  if ((mask & kGenericExecute) != 0) mapped |= mapping.execute;
  if ((mask & kGenericAll) != 0) mapped |= mapping.all;
  return mapped;
}

// Rights granted and denied so far; the first entry that names a right decides it.
struct Decision {
  ACCESS_MASK granted = 0;
  ACCESS_MASK denied = 0;
  void Apply(BYTE type, ACCESS_MASK mask) {
    // Each right counts only if no earlier entry decided it: an allow of 0x8 followed by a deny of
    // 0xC leaves granted 0x8 and denied 0x4.
    if (type == ACCESS_ALLOWED_ACE_TYPE) granted |= mask & ~denied;
    if (type == ACCESS_DENIED_ACE_TYPE) denied |= mask & ~granted;
  }
};

bool Contains(const SidList& sids, const BYTE* sid) {
  const DWORD length = GetLengthSid(const_cast<BYTE*>(sid));
  for (const auto& candidate : sids) {
    // SIDs are compared byte for byte over their full length, so two SIDs of different lengths
    // never match.
    if (candidate.size() == length && std::memcmp(candidate.data(), sid, length) == 0) return true;
  }
  return false;
}

// Full control of the printer (administer with limited management, "LCSWDTSDRCWDWO") covers its
// documents too.
DWORD RightsWord(ACCESS_MASK printer, ACCESS_MASK documents) {
  const bool managePrinter = (printer & PRINTER_ACCESS_ADMINISTER) != 0;
  // Administering the printer together with limited management also counts as managing documents,
  // even when no entry grants document rights.
  const bool manageDocuments = (documents & kJobAccessAdminister) != 0 ||
                               (managePrinter && (printer & PRINTER_ACCESS_MANAGE_LIMITED) != 0);
  const bool print = (printer & PRINTER_ACCESS_USE) != 0;
  if (managePrinter && manageDocuments) return kRightsFull;
  // Managing the printer alone gives 2 | 4 = 6, and the right to print is included even without
  // PRINTER_ACCESS_USE.
  if (managePrinter) return kRightManagePrinter | kRightPrint;
  // Managing documents gives 1, or 5 when printing is also granted.
  if (manageDocuments) return kRightManageDocuments | (print ? kRightPrint : 0);
  return print ? kRightPrint : 0;
}

// The token of the calling thread, else of the process; null when neither can be opened.
HANDLE OpenCallerToken() {
  HANDLE token = nullptr;
  if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) return token;
  if (GetLastError() != ERROR_NO_TOKEN) return nullptr;
  return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) ? token : nullptr;
}

std::vector<BYTE> TokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
  DWORD needed = 0;
  // The size probe must fail with ERROR_INSUFFICIENT_BUFFER; a success or any other error yields
  // an empty buffer.
  if (GetTokenInformation(token, kind, nullptr, 0, &needed) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return {};
  std::vector<BYTE> buffer(needed);
  if (!GetTokenInformation(token, kind, buffer.data(), needed, &needed)) return {};
  return buffer;
}

std::vector<BYTE> SidCopy(PSID sid) {
  // The SID is copied into owned bytes, so the list stays valid after the token buffer it came
  // from is freed.
  const auto* bytes = static_cast<const BYTE*>(sid);
  return std::vector<BYTE>(bytes, bytes + GetLengthSid(sid));
}

// The token's user and enabled groups, and its deny-only groups; false when it cannot be read.
bool ReadTokenSids(SidList& allowSids, SidList& denyOnlySids) {
  HANDLE token = OpenCallerToken();
  if (token == nullptr) return false;
  const std::vector<BYTE> user = TokenInformation(token, TokenUser);
  const std::vector<BYTE> groups = TokenInformation(token, TokenGroups);
  CloseHandle(token);
  if (user.empty() || groups.empty()) return false;
  // The user's SID is always first in allowSids; SearchTokenGroupsForSID depends on that order.
  allowSids.push_back(SidCopy(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid));
  const auto* list = reinterpret_cast<const TOKEN_GROUPS*>(groups.data());
  for (DWORD i = 0; i < list->GroupCount; ++i) {
    const DWORD attributes = list->Groups[i].Attributes;
    // A group that is neither enabled nor deny-only is ignored.
    if ((attributes & SE_GROUP_ENABLED) != 0) {
      allowSids.push_back(SidCopy(list->Groups[i].Sid));
    } else if ((attributes & SE_GROUP_USE_FOR_DENY_ONLY) != 0) {
      denyOnlySids.push_back(SidCopy(list->Groups[i].Sid));
    }
  }
  return true;
}

// PRINTER_INFO_3 (the descriptor) through hPrinter; null, traced, when it cannot be read, with
// the reason as the last error.
xjset::HeapPtr<BYTE> DescriptorOfHandle(HANDLE hPrinter) {
  xjset::HeapPtr<BYTE> info = xjset::ReadPrinterInfo(hPrinter, 3);
  if (info == nullptr) {
    const DWORD error = GetLastError();
    DebugPrintW(XJ_TRACE_LINE("UI", "security.cpp", "SecurityTest() GetPrinterW(3) %u \r\n"),
                error);
    // The error is set again after tracing, so that ReadPrinterDescriptor can test it for
    // ERROR_ACCESS_DENIED.
    SetLastError(error);
  }
  return info;
}

// The printer's descriptor, read through hPrinter, or, when that handle may not read it (an
// application opens a printer for printing only), through a handle of its own opened by name
// (level 4; "\\server\name" for another server's) for reading the descriptor alone. Null when
// neither can read it.
xjset::HeapPtr<BYTE> ReadPrinterDescriptor(HANDLE hPrinter) {
  xjset::HeapPtr<BYTE> descriptor = DescriptorOfHandle(hPrinter);
  // Only an access denial is worth a second try; any other failure is returned as it is.
  if (descriptor != nullptr || GetLastError() != ERROR_ACCESS_DENIED) return descriptor;
  const xjset::HeapPtr<BYTE> named = xjset::ReadPrinterInfo(hPrinter, 4);
  const LPWSTR name = named != nullptr
                          ? reinterpret_cast<const PRINTER_INFO_4W*>(named.get())->pPrinterName
                          : nullptr;
  PRINTER_DEFAULTSW readControl{nullptr, nullptr, READ_CONTROL};
  HANDLE reader = nullptr;
  // With no default data type or DEVMODE, the new handle is asked for READ_CONTROL alone, which is
  // enough to read the descriptor.
  if (name == nullptr || !OpenPrinterW(name, &reader, &readControl)) {
    DebugPrintW(
        XJ_TRACE_LINE("UI", "security.cpp", "SecurityTest() OpenPrinterW(READ_CONTROL) %u \r\n"),
        GetLastError());
    return nullptr;
  }
  descriptor = DescriptorOfHandle(reader);
  // The second handle is only needed for this one read and is closed at once.
  ClosePrinter(reader);
  return descriptor;
}

// True for a printer of another server while this computer has no domain to share accounts with.
bool IsForeignServer(const NETWORK_OPTIONS* options) {
  return options != nullptr && options->szServerName[0] != 0 && options->szDomainName[0] == 0 &&
         options->bServerSperren == 0;
}

}  // namespace

DWORD RightsOfDescriptor(PSECURITY_DESCRIPTOR descriptor, const SidList& allowSids,
                         const SidList& denyOnlySids) {
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted)) return 0;
  // No DACL, or a null one, grants everything to everyone.
  if (!present || dacl == nullptr) return kRightsFull;
  Decision printer;
  Decision documents;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    LPVOID entry = nullptr;
    // A DACL entry that cannot be read gives no rights at all, rather than a partial result.
    if (!GetAce(dacl, i, &entry)) return 0;
    const auto* ace = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    const BYTE type = ace->Header.AceType;
    // Only the plain allow and deny types are evaluated; every other entry type is skipped.
    if (type != ACCESS_ALLOWED_ACE_TYPE && type != ACCESS_DENIED_ACE_TYPE) continue;
    const auto* sid = reinterpret_cast<const BYTE*>(&ace->SidStart);
    // A deny-only group can only deny: its allow entries are skipped, its deny entries are
    // applied.
    if (!Contains(allowSids, sid) &&
        !(type == ACCESS_DENIED_ACE_TYPE && Contains(denyOnlySids, sid)))
      continue;
    const BYTE flags = ace->Header.AceFlags;
    // An inherit-only entry does not apply to the printer itself, and an object-inherit entry is
    // what its documents receive, so one entry can count for both.
    if ((flags & INHERIT_ONLY_ACE) == 0)
      printer.Apply(type, MapGeneric(ace->Mask, kPrinterMapping));
    if ((flags & OBJECT_INHERIT_ACE) != 0)
      documents.Apply(type, MapGeneric(ace->Mask, kJobMapping));
  }
  return RightsWord(printer.granted, documents.granted);
}

BOOL GetUserSid(LPWSTR text, size_t size) {
  if (text == nullptr || size == 0) return FALSE;
  // The text is emptied first, so every FALSE return leaves an empty string.
  text[0] = 0;
  HANDLE token = OpenCallerToken();
  if (token == nullptr) return FALSE;
  const std::vector<BYTE> user = TokenInformation(token, TokenUser);
  CloseHandle(token);
  if (user.empty()) return FALSE;
  LPWSTR sidText = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid, &sidText))
    return FALSE;
  const bool copied = SUCCEEDED(StringCchCopyW(text, size, sidText));
  LocalFree(sidText);
  // A SID text that does not fit in size characters is not left half copied.
  if (!copied) text[0] = 0;
  return copied ? TRUE : FALSE;
}

BOOL SearchTokenGroupsForSID(LPCWSTR sidText) {
  PSID wanted = nullptr;
  if (sidText == nullptr || !ConvertStringSidToSidW(sidText, &wanted)) return FALSE;
  SidList allowSids;
  SidList denyOnlySids;
  BOOL found = FALSE;
  // If the token cannot be read the lists stay empty and the answer is FALSE.
  if (ReadTokenSids(allowSids, denyOnlySids)) {
    // The first entry is the user, not a group.
    for (size_t i = 1; i < allowSids.size() && !found; ++i)
      found = EqualSid(allowSids[i].data(), wanted);
  }
  LocalFree(wanted);
  return found;
}

// When no entry matches, the word is 0 and *rights keeps the caller's value; the return is still
// 1.
DWORD SecurityTest(HANDLE hPrinter, DWORD* rights, const NETWORK_OPTIONS* options) {
  if (rights == nullptr) return 0;
  const xjset::HeapPtr<BYTE> descriptor = ReadPrinterDescriptor(hPrinter);
  if (descriptor == nullptr) {
    *rights = 0;
    return 0;
  }
  auto* info = reinterpret_cast<const PRINTER_INFO_3*>(descriptor.get());
  if (!IsValidSecurityDescriptor(info->pSecurityDescriptor)) {
    *rights = 0;
    return 0;
  }
  SidList allowSids;
  SidList denyOnlySids;
  // Accounts of this computer mean nothing on a foreign server without a shared domain, so only
  // the administrators' entries ("BA") are checked there.
  if (IsForeignServer(options)) {
    PSID administrators = nullptr;
    if (!ConvertStringSidToSidW(TEXT("BA"), &administrators)) {
      *rights = 0;
      return 0;
    }
    allowSids.push_back(SidCopy(administrators));
    LocalFree(administrators);
  } else if (!ReadTokenSids(allowSids, denyOnlySids)) {
    DebugPrintW(XJ_TRACE_LINE("UI", "security.cpp", "SecurityTest() no token \r\n"));
  }
  if (const DWORD word = RightsOfDescriptor(info->pSecurityDescriptor, allowSids, denyOnlySids);
      word != 0)
    *rights = word;
  return 1;
}
