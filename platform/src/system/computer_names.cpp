// User and computer names of the simulated system: the two-call size probes of the platform over
// the current user and the settings "ComputerName" and "DomainName".
#include <algorithm>
#include <optional>
#include <string>

#include "internal/identity.h"
#include "internal/unicode.h"
#include "platform/time_identity.h"
#include "system/ansi_text.h"
#include "system/system_settings.h"

namespace {

constexpr char kDefaultComputerName[] = "XJPC01";
constexpr char kDefaultDomainName[] = "XJDOMAIN";

// How a successful call reports the length: GetUserName counts the null, GetComputerName not.
enum class LengthOnSuccess { WithNull, WithoutNull };

// Copies value with its null into buffer when *size holds it; else fails with tooSmallError and
// *size the length needed including the null. The buffer is untouched on failure.
template <typename Char>
BOOL CopyName(std::basic_string_view<Char> value, Char* buffer, LPDWORD size, DWORD tooSmallError,
              LengthOnSuccess rule) {
  if (size == nullptr || (buffer == nullptr && *size != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto needed = static_cast<DWORD>(value.size() + 1);
  if (*size < needed) {
    *size = needed;
    SetLastError(tooSmallError);
    return FALSE;
  }
  std::copy(value.begin(), value.end(), buffer);
  buffer[value.size()] = 0;
  *size = rule == LengthOnSuccess::WithNull ? needed : needed - 1;
  return TRUE;
}

std::u16string HostName() {
  return xj::Utf8ToUtf16(xj::SettingOr("ComputerName", kDefaultComputerName));
}

std::u16string NetBiosName() { return xj::FoldCase(HostName()).substr(0, MAX_COMPUTERNAME_LENGTH); }

// The name of one format; nullopt for a format the platform does not have.
std::optional<std::u16string> ComputerNameOf(COMPUTER_NAME_FORMAT nameType) {
  switch (nameType) {
    case ComputerNameNetBIOS:
    case ComputerNamePhysicalNetBIOS:
      return NetBiosName();
    case ComputerNameDnsHostname:
    case ComputerNamePhysicalDnsHostname:
      return HostName();
    case ComputerNameDnsDomain:
    case ComputerNamePhysicalDnsDomain:
      return xj::Utf8ToUtf16(xj::SettingOr("DomainName", kDefaultDomainName));
    case ComputerNameDnsFullyQualified:
    case ComputerNamePhysicalDnsFullyQualified:
      return HostName() + u"." + xj::Utf8ToUtf16(xj::SettingOr("DomainName", kDefaultDomainName));
    case ComputerNameMax:
      break;
  }
  return std::nullopt;
}

}  // namespace

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size) {
  const std::u16string name = xj::CurrentUserName();
  return CopyName<char16_t>(name, buffer, size, ERROR_INSUFFICIENT_BUFFER,
                            LengthOnSuccess::WithNull);
}

BOOL GetUserNameA(LPSTR buffer, LPDWORD size) {
  const std::string name = xj::AnsiFromWide(xj::CurrentUserName());
  return CopyName<char>(name, buffer, size, ERROR_INSUFFICIENT_BUFFER, LengthOnSuccess::WithNull);
}

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size) {
  const std::u16string name = NetBiosName();
  return CopyName<char16_t>(name, buffer, size, ERROR_BUFFER_OVERFLOW,
                            LengthOnSuccess::WithoutNull);
}

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size) {
  const std::string name = xj::AnsiFromWide(NetBiosName());
  return CopyName<char>(name, buffer, size, ERROR_BUFFER_OVERFLOW, LengthOnSuccess::WithoutNull);
}

BOOL GetComputerNameExW(COMPUTER_NAME_FORMAT nameType, LPWSTR buffer, LPDWORD size) {
  const std::optional<std::u16string> name = ComputerNameOf(nameType);
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return CopyName<char16_t>(*name, buffer, size, ERROR_MORE_DATA, LengthOnSuccess::WithoutNull);
}
