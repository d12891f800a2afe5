/*
 * Gathers facts about a printer, the user, this computer and the printer's port into a
 * NETWORK_OPTIONS record for the sheets. IsNetworkPrinter clears the name fields and reads the
 * printer's level-2 record once. It passes that record to FillUserAndComputer (user, server,
 * edition, group membership, domain and computer names) and to FillPrinterFacts (network and
 * shared flags, share and port names). FillPortFacts then looks the port name up in the port list
 * of the printer's server. IsBuiltinGroupMember checks the caller's token for an enabled built-in
 * alias; it is also declared in the header for other callers.
 */
#include "ui/rights/network_facts.h"

#include <vector>

#include "settings/library/trace_output.h"

namespace {

// Characters kept of a name in the short fields.
constexpr size_t kShortNameKept = 20;

// The token of the calling thread, else of the process; null when neither can be opened.
HANDLE OpenCallerToken() {
  HANDLE token = nullptr;
  // TRUE asks for the token with the process's own rights, so a thread that is impersonating can
  // still open its own token.
  if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) return token;
  // ERROR_NO_TOKEN only means the thread is not impersonating, so only that error falls back to
  // the process token; any other failure gives null.
  if (GetLastError() != ERROR_NO_TOKEN) return nullptr;
  return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) ? token : nullptr;
}

// The token's groups, or an empty buffer.
std::vector<BYTE> TokenGroupsOf(HANDLE token) {
  DWORD needed = 0;
  // The first call must fail with ERROR_INSUFFICIENT_BUFFER and report the size in needed; a
  // success or any other error means there is nothing to read.
  if (GetTokenInformation(token, TokenGroups, nullptr, 0, &needed) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return {};
  std::vector<BYTE> buffer(needed);
  if (!GetTokenInformation(token, TokenGroups, buffer.data(), needed, &needed)) return {};
  return buffer;
}

// Copies at most kShortNameKept characters of source into a field of kShortNameSize.
void CopyShortName(WCHAR (&field)[kShortNameSize], LPCWSTR source) {
  field[0] = 0;
  // The copy stops after 20 characters and is always null-terminated, so a 25-character name keeps
  // its first 20.
  if (source != nullptr) StringCchCopyNW(field, kShortNameSize, source, kShortNameKept);
}

bool IsServerEdition() {
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  version.wProductType = VER_NT_WORKSTATION;
  const ULONGLONG mask = VerSetConditionMask(0, VER_PRODUCT_TYPE, VER_EQUAL);
  // This asks whether the product type equals workstation, so a false answer (server or domain
  // controller) counts as a server edition.
  return !VerifyVersionInfoW(&version, VER_PRODUCT_TYPE, mask);
}

// The printer's level-2 record in buffer; null when it cannot be read.
const PRINTER_INFO_2W* ReadPrinterInfo2(HANDLE hPrinter, std::vector<BYTE>& buffer) {
  DWORD needed = 0;
  // The first call only reports the size; with no size the record cannot be read.
  GetPrinterW(hPrinter, 2, nullptr, 0, &needed);
  if (needed == 0) return nullptr;
  buffer.assign(needed, 0);
  if (!GetPrinterW(hPrinter, 2, buffer.data(), needed, &needed)) return nullptr;
  return reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
}

void FillUserAndComputer(const PRINTER_INFO_2W& info, NETWORK_OPTIONS& options) {
  WCHAR name[257] = {};
  DWORD size = 257;
  // When the user name cannot be read, nothing else here is filled; the fields cleared by
  // IsNetworkPrinter stay empty.
  if (!GetUserNameW(name, &size)) return;
  CopyShortName(options.szUserName, name);
  options.szServerName[0] = 0;
  if (info.pServerName != nullptr)
    StringCchCopyW(options.szServerName, kServerNameSize, info.pServerName);
  options.bServer = IsServerEdition() ? 1 : 0;
  options.bAdministrator = IsBuiltinGroupMember(DOMAIN_ALIAS_RID_ADMINS);
  // bPrintOperator is only set on a server edition; otherwise it keeps whatever the caller left in
  // it.
  if (options.bServer != 0)
    options.bPrintOperator = IsBuiltinGroupMember(DOMAIN_ALIAS_RID_PRINT_OPS);
  size = 257;
  // Each name read below gets a fresh size, because the previous call replaced size with the
  // length it wrote.
  if (GetComputerNameExW(ComputerNameDnsDomain, name, &size))
    CopyShortName(options.szDomainName, name);
  size = 257;
  if (GetComputerNameW(name, &size)) CopyShortName(options.szComputerName, name);
  options.bTerminalServer = 0;
}

void FillPrinterFacts(const PRINTER_INFO_2W& info, NETWORK_OPTIONS& options) {
  options.bNetworkPrinter = (info.Attributes & PRINTER_ATTRIBUTE_NETWORK) != 0 ? 1 : 0;
  options.bFreigabe = (info.Attributes & PRINTER_ATTRIBUTE_SHARED) != 0 ? 1 : 0;
  options.szFreigabeName[0] = 0;
  if (options.bFreigabe != 0 && info.pShareName != nullptr)
    StringCchCopyNW(options.szFreigabeName, std::size(options.szFreigabeName), info.pShareName,
                    kShortNameKept);
  options.bRemoteDesktop = 0;
  options.szClientName[0] = 0;
  CopyShortName(options.szPortName, info.pPortName);
}

// The port type and description of the printer's port on its server; both stay empty when the
// port is not in the server's list.
void FillPortFacts(NETWORK_OPTIONS& options) {
  LPWSTR server = options.szServerName[0] != 0 ? options.szServerName : nullptr;
  DWORD needed = 0;
  DWORD count = 0;
  BYTE probe[4];
  // The 4-byte probe is expected to fail and report the needed size; a success or a size of 0
  // leaves type and description at the 0 and empty values set by IsNetworkPrinter.
  if (EnumPortsW(server, 2, probe, sizeof probe, &needed, &count) || needed == 0) return;
  std::vector<BYTE> buffer(needed);
  if (!EnumPortsW(server, 2, buffer.data(), needed, &needed, &count)) {
    DebugPrintW(XJ_TRACE_LINE("UI", "network.cpp", "IsNetworkPrinter() EnumPortsW %u \r\n"),
                GetLastError());
    return;
  }
  const auto* ports = reinterpret_cast<const PORT_INFO_2W*>(buffer.data());
  // Ports are matched by exact, case-sensitive name against the port name copied by
  // FillPrinterFacts; the first match decides.
  for (DWORD i = 0; i < count; ++i) {
    if (ports[i].pPortName == nullptr || lstrcmpW(ports[i].pPortName, options.szPortName) != 0)
      continue;
    options.dwPortType = ports[i].fPortType;
    LPCWSTR description = server != nullptr ? options.szServerName : ports[i].pDescription;
    if (description != nullptr)
      StringCchCopyW(options.szPortDescription, std::size(options.szPortDescription), description);
    return;
  }
}

}  // namespace

BOOL IsBuiltinGroupMember(DWORD rid) {
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID alias = nullptr;
  if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, rid, 0, 0, 0, 0, 0, 0, &alias))
    return FALSE;
  BOOL member = FALSE;
  // The membership stays FALSE when the token or its groups cannot be read; only enabled groups
  // count, and the loop stops at the first match.
  if (HANDLE token = OpenCallerToken(); token != nullptr) {
    const std::vector<BYTE> buffer = TokenGroupsOf(token);
    if (!buffer.empty()) {
      const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
      for (DWORD i = 0; i < groups->GroupCount && !member; ++i) {
        member = (groups->Groups[i].Attributes & SE_GROUP_ENABLED) != 0 &&
                 EqualSid(groups->Groups[i].Sid, alias);
      }
    }
    CloseHandle(token);
  }
  FreeSid(alias);
  return member;
}

DWORD IsNetworkPrinter(HANDLE hPrinter, NETWORK_OPTIONS* options) {
  if (options == nullptr) return 0;
  // The names are cleared first, so a printer record that cannot be read leaves them empty rather
  // than stale.
  options->szServerName[0] = 0;
  options->szDomainName[0] = 0;
  options->szUserName[0] = 0;
  options->szPrintOperatorNames[0] = 0;
  std::vector<BYTE> buffer;
  if (const PRINTER_INFO_2W* info = ReadPrinterInfo2(hPrinter, buffer); info != nullptr) {
    FillUserAndComputer(*info, *options);
    FillPrinterFacts(*info, *options);
  } else {
    DebugPrintW(XJ_TRACE_LINE("UI", "network.cpp", "IsNetworkPrinter() GetPrinterW %u \r\n"),
                GetLastError());
  }
  // Type and description are reset before the lookup, because FillPortFacts writes them only when
  // it finds the port.
  options->dwPortType = 0;
  options->szPortDescription[0] = 0;
  FillPortFacts(*options);
  options->hPrinter = hPrinter;
  return 0;
}
