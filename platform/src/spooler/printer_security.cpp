// The printers' security descriptors: kept as SDDL text in the value "Security" of the printer's
// key, or, where none was set, the default descriptor with the users granted administration.
#include "internal/store.h"
#include "internal/unicode.h"
#include "security/security_internal.h"
#include "spooler/spooler_internal.h"

namespace xj::spl {
namespace {

constexpr char16_t kSecurityValue[] = u"Security";

// Owner and group the system; administrators manage the printer and every document, everyone
// prints, and the owner of a document manages it.
constexpr char16_t kDefaultSecurity[] =
    u"O:SYG:SYD:(A;;LCSWSDRCWDWO;;;BA)(A;OIIO;RPWPSDRCWDWO;;;BA)(A;;SWRC;;;WD)"
    u"(A;CIIO;RC;;;CO)(A;OIIO;RPWPSDRCWDWO;;;CO)";
// What a user granted PRINTER_ACCESS_ADMINISTER gets in the default descriptor (%: the SID).
constexpr char16_t kManagerEntries[] = u"(A;;LCSWSDRCWDWO;;;%)(A;OIIO;RPWPSDRCWDWO;;;%)";

constexpr sec::AccessMapping kPrinterMapping{PRINTER_READ, PRINTER_WRITE, PRINTER_EXECUTE,
                                             PRINTER_ALL_ACCESS};

// The entries of the users whom administration of the printer was granted.
DWORD ManagerEntries(sqlite3* db, const PrinterName& printer, std::u16string& entries) {
  Statement query(db, "SELECT user_fold, access FROM printer_access WHERE printer_fold = ?1");
  query.Bind(1, FoldKey(PrinterKeyName(printer)));
  int step = SQLITE_ROW;
  while ((step = query.Step()) == SQLITE_ROW) {
    if ((static_cast<ACCESS_MASK>(query.Int(1)) & PRINTER_ACCESS_ADMINISTER) == 0) continue;
    const sec::SidBytes sid = sec::UserSid(Utf8ToUtf16(query.Text(0)));
    const std::u16string text = sec::FormatSid(sid.data());
    for (const char16_t c : std::u16string_view(kManagerEntries)) {
      if (c == u'%') {
        entries += text;
      } else {
        entries += c;
      }
    }
  }
  return step == SQLITE_DONE ? ERROR_SUCCESS : ErrorFromSqlite(sqlite3_errcode(db));
}

}  // namespace

DWORD ReadPrinterSecurity(sqlite3* db, reg::KeyId printerKey, const PrinterName& printer,
                          std::u16string& sddl) {
  reg::Value value;
  const DWORD error = reg::ReadValue(db, printerKey, kSecurityValue, value);
  if (error == ERROR_SUCCESS) {
    sddl = reg::TextOf(value);
    return ERROR_SUCCESS;
  }
  if (error != ERROR_FILE_NOT_FOUND) return error;
  std::u16string managers;
  if (const DWORD failed = ManagerEntries(db, printer, managers); failed != ERROR_SUCCESS)
    return failed;
  sddl = kDefaultSecurity + managers;
  return ERROR_SUCCESS;
}

DWORD PrinterAccessOf(sqlite3* db, std::u16string_view user, reg::KeyId printerKey,
                      const PrinterName& printer, ACCESS_MASK& granted) {
  granted = 0;
  std::u16string sddl;
  std::vector<BYTE> descriptor;
  sec::TokenContents token;
  if (const DWORD error = ReadPrinterSecurity(db, printerKey, printer, sddl);
      error != ERROR_SUCCESS)
    return error;
  // A text written past the system tool (a registry edit) that is no descriptor.
  if (sec::ParseSddl(sddl, descriptor) != ERROR_SUCCESS) return ERROR_INVALID_DATA;
  if (const DWORD error = sec::ReadToken(db, user, token); error != ERROR_SUCCESS) return error;
  granted = sec::GrantedAccess(descriptor.data(), token, kPrinterMapping);
  return ERROR_SUCCESS;
}

DWORD WritePrinterSecurity(sqlite3* db, reg::KeyId printerKey, std::u16string_view sddl) {
  if (sddl.empty()) {
    const DWORD error = reg::DeleteValue(db, printerKey, kSecurityValue);
    return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
  }
  std::vector<BYTE> descriptor;
  if (const DWORD error = sec::ParseSddl(sddl, descriptor); error != ERROR_SUCCESS) return error;
  return reg::WriteText(db, printerKey, kSecurityValue, sddl);
}

}  // namespace xj::spl
