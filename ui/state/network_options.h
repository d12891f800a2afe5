// NETWORK_OPTIONS: the facts about a printer, the user and the network that the document and
// device sheets keep in their state blocks.
#pragma once

#include <type_traits>

#include "platform.h"

// Characters of the short name fields with their null (names keep at most 20 characters).
inline constexpr size_t kShortNameSize = 21;
// Characters of the server name with its null: a "\\" and the longest DNS name, kept whole.
inline constexpr size_t kServerNameSize = 257;

struct NETWORK_OPTIONS {
  DWORD bAdministrator;  // the token holds the built-in Administrators alias
  DWORD bPrintOperator;  // the token holds the built-in Print Operators alias (server editions)
  DWORD bNetworkPrinter;
  WCHAR szServerName[kServerNameSize];  // empty for a printer of this computer
  WCHAR szDomainName[kShortNameSize];   // DNS domain of this computer
  WCHAR szUserName[kShortNameSize];
  WCHAR szPrintOperatorNames[250];  // only its first character is written (empty)
  WCHAR szComputerName[kShortNameSize];
  DWORD bServer;  // the system is a server edition
  WCHAR szPortName[kShortNameSize];
  WCHAR szPortDescription[257];  // the port's description, or the server name of a remote printer
  DWORD dwPortType;
  HANDLE hPrinter;
  DWORD bRemoteDesktop;    // always 0
  WCHAR szClientName[22];  // always empty
  DWORD bFreigabe;         // shared
  WCHAR szFreigabeName[24];
  DWORD bTerminalServer;  // always 0
  DWORD bServerSperren;   // printer data "DisableServer" is 1
};
static_assert(std::is_trivially_copyable_v<NETWORK_OPTIONS>);
