// Forms and ports: values of the forms key (one record per form) and of the ports key, and
// EnumFormsW over the forms.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "internal/unicode.h"
#include "spooler/info_packer.h"
#include "spooler/spooler_internal.h"

namespace xj::spl {
namespace {

// A form as its value stores it: size and imageable area in thousandths of a millimetre, flags.
struct StoredForm {
  // Seven 4-byte fields with no padding, so the struct is exactly the 28 bytes checked below.
  // AddForm writes these bytes as the value and FormFromValue copies them back, so changing the
  // layout changes the meaning of every stored form.
  LONG cx;
  LONG cy;
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
  DWORD flags;
};
static_assert(sizeof(StoredForm) == 28);
// FormFromValue and AddForm move this struct with memcpy and a byte cast, which is only meaningful
// for a trivially copyable type.
static_assert(std::is_trivially_copyable_v<StoredForm>);

FormRecord FormFromValue(const reg::Value& value) {
  StoredForm stored{};
  // A value shorter than 28 bytes fills only its leading fields, and the rest keep the zeros from
  // the initialisation above. Bytes past the 28th are ignored.
  std::memcpy(&stored, value.data.data(), std::min(value.data.size(), sizeof stored));
  FormRecord form;
  form.name = value.name;
  form.size = SIZEL{stored.cx, stored.cy};
  form.imageableArea = RECTL{stored.left, stored.top, stored.right, stored.bottom};
  form.flags = stored.flags;
  return form;
}

// The key of a list of values (forms or ports), created for writing.
DWORD ListKey(sqlite3* db, const char16_t* path, bool create, reg::KeyId& key) {
  // Writers create the key on first use. Readers only look it up, so listing or deleting never
  // creates an empty forms or ports key.
  return create ? reg::CreateKey(db, reg::kLocalMachineKey, path, key)
                : reg::FindKey(db, reg::kLocalMachineKey, path, key);
}

// A value of the ports key: the port's name, its monitor's name as the text (empty: the local
// port monitor).
PortRecord PortFromValue(const reg::Value& value) {
  const std::u16string monitor = reg::TextOf(value);
  // An empty text reads back as kLocalPortMonitor, so a port added with an empty monitor name
  // reports the local port monitor.
  return {value.name, monitor.empty() ? kLocalPortMonitor : monitor};
}

}  // namespace

DWORD AddForm(sqlite3* db, const FormRecord& form) {
  // Only the name length and the size are checked. Names of CCHFORMNAME characters or more are
  // refused, and the imageable area is stored as given.
  if (form.name.empty() || form.name.size() >= CCHFORMNAME) return ERROR_INVALID_FORM_NAME;
  if (form.size.cx <= 0 || form.size.cy <= 0) return ERROR_INVALID_FORM_SIZE;
  reg::KeyId key = 0;
  reg::Value existing;
  DWORD error = ListKey(db, kFormsPath, true, key);
  if (error == ERROR_SUCCESS) error = reg::ReadValue(db, key, form.name, existing);
  // The value is read first only to detect a duplicate. If it exists, the call returns
  // ERROR_FILE_EXISTS. Only ERROR_FILE_NOT_FOUND lets the write go ahead, and any other error is
  // returned unchanged.
  if (error == ERROR_SUCCESS) return ERROR_FILE_EXISTS;
  if (error != ERROR_FILE_NOT_FOUND) return error;
  const StoredForm stored{form.size.cx,
                          form.size.cy,
                          form.imageableArea.left,
                          form.imageableArea.top,
                          form.imageableArea.right,
                          form.imageableArea.bottom,
                          form.flags};
  return reg::WriteValue(db, key, form.name, REG_BINARY, reinterpret_cast<const BYTE*>(&stored),
                         sizeof stored);
}

DWORD DeleteForm(sqlite3* db, std::u16string_view name) {
  reg::KeyId key = 0;
  DWORD error = ListKey(db, kFormsPath, false, key);
  if (error == ERROR_SUCCESS) error = reg::DeleteValue(db, key, name);
  // An ERROR_FILE_NOT_FOUND from either the key lookup or the value deletion is reported as
  // ERROR_INVALID_FORM_NAME.
  return error == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_FORM_NAME : error;
}

DWORD ListForms(sqlite3* db, std::vector<FormRecord>& forms) {
  forms.clear();
  reg::KeyId key = 0;
  std::vector<reg::Value> values;
  DWORD error = ListKey(db, kFormsPath, false, key);
  if (error == ERROR_SUCCESS) error = reg::AllValues(db, key, values);
  for (const reg::Value& value : values) forms.push_back(FormFromValue(value));
  // If the key lookup fails, values stays empty, so forms is empty too. A missing key counts as no
  // forms rather than an error.
  return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

DWORD AddPort(sqlite3* db, std::u16string_view name, std::u16string_view monitor) {
  if (name.empty()) return ERROR_INVALID_NAME;
  reg::KeyId key = 0;
  reg::Value existing;
  DWORD error = ListKey(db, kPortsPath, true, key);
  if (error == ERROR_SUCCESS) error = reg::ReadValue(db, key, name, existing);
  // A duplicate port reports ERROR_ALREADY_EXISTS, not the ERROR_FILE_EXISTS that AddForm uses.
  if (error == ERROR_SUCCESS) return ERROR_ALREADY_EXISTS;
  if (error != ERROR_FILE_NOT_FOUND) return error;
  return reg::WriteText(db, key, name, monitor);
}

DWORD FindPort(sqlite3* db, std::u16string_view name) {
  reg::KeyId key = 0;
  reg::Value port;
  DWORD error = ListKey(db, kPortsPath, false, key);
  if (error == ERROR_SUCCESS) error = reg::ReadValue(db, key, name, port);
  return error == ERROR_FILE_NOT_FOUND ? ERROR_UNKNOWN_PORT : error;
}

DWORD DeletePort(sqlite3* db, std::u16string_view name) {
  std::vector<PrinterRecord> printers;
  // The in-use check comes before the port's existence is checked, so an unknown port that some
  // printer names reports ERROR_BUSY rather than ERROR_UNKNOWN_PORT.
  if (const DWORD error = ListPrinters(db, printers); error != ERROR_SUCCESS) return error;
  for (const PrinterRecord& printer : printers) {
    // A printer's port field may list several ports, and each is compared without regard to case.
    for (const std::u16string& port : PrinterPorts(printer.port)) {
      if (EqualsNoCase(port, name)) return ERROR_BUSY;
    }
  }
  reg::KeyId key = 0;
  reg::Value port;
  DWORD error = ListKey(db, kPortsPath, false, key);
  // The value is read before it is deleted because its text names the monitor, which is needed
  // afterwards to find the port's settings key.
  if (error == ERROR_SUCCESS) error = reg::ReadValue(db, key, name, port);
  if (error == ERROR_SUCCESS) error = reg::DeleteValue(db, key, name);
  if (error != ERROR_SUCCESS) return error == ERROR_FILE_NOT_FOUND ? ERROR_UNKNOWN_PORT : error;
  // The monitor's settings of the port go with it.
  const PortRecord record = PortFromValue(port);
  reg::KeyId settings = 0;
  error =
      reg::FindKey(db, reg::kLocalMachineKey, PortKeyPath(record.monitor, record.name), settings);
  // A port with no settings key has nothing more to remove. An existing settings key is deleted
  // with all its subkeys.
  if (error == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  return error != ERROR_SUCCESS ? error : reg::DeleteTree(db, settings, false);
}

DWORD ListPortRecords(sqlite3* db, std::vector<PortRecord>& ports) {
  ports.clear();
  reg::KeyId key = 0;
  std::vector<reg::Value> values;
  DWORD error = ListKey(db, kPortsPath, false, key);
  if (error == ERROR_SUCCESS) error = reg::AllValues(db, key, values);
  for (const reg::Value& value : values) ports.push_back(PortFromValue(value));
  return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

DWORD ListPorts(sqlite3* db, std::vector<std::u16string>& ports) {
  std::vector<PortRecord> records;
  const DWORD error = ListPortRecords(db, records);
  ports.clear();
  // The records are discarded afterwards, so their names are moved rather than copied.
  for (PortRecord& record : records) ports.push_back(std::move(record.name));
  return error;
}

}  // namespace xj::spl

BOOL EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded,
                LPDWORD pcReturned) {
  // pcReturned is zeroed before the level check and the store work, so every failure after this
  // point leaves it at 0.
  if (pcbNeeded == nullptr || pcReturned == nullptr)
    return xj::spl::Report(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (Level != 1) return xj::spl::Report(ERROR_INVALID_LEVEL);
  DWORD count = 0;
  const DWORD result = xj::spl::WithHandle(
      hPrinter, false, [&](sqlite3* db, xj::spl::PrinterHandle&, const std::u16string&) -> DWORD {
        std::vector<xj::spl::FormRecord> forms;
        if (const DWORD error = xj::spl::ListForms(db, forms); error != ERROR_SUCCESS) return error;
        // The count is held here and published only at the end on success, so a too-small buffer
        // still leaves *pcReturned at 0.
        count = static_cast<DWORD>(forms.size());
        // The fixed records take the start of the buffer, and the packer places the name strings
        // behind them. For 3 forms, the strings begin at 3 * sizeof(FORM_INFO_1W).
        const size_t fixedSize = forms.size() * sizeof(FORM_INFO_1W);
        return xj::spl::PackInfo(
            fixedSize, pForm, cbBuf, pcbNeeded, [&](xj::spl::InfoPacker& packer) {
              for (size_t i = 0; i < forms.size(); ++i) {
                const FORM_INFO_1W info{forms[i].flags, packer.String(forms[i].name), forms[i].size,
                                        forms[i].imageableArea};
                // Record i goes at i * sizeof(FORM_INFO_1W), and its name pointer points into the
                // string area of the same buffer.
                packer.Put(i * sizeof(FORM_INFO_1W), info);
              }
            });
      });
  if (result == ERROR_SUCCESS) *pcReturned = count;
  return xj::spl::Report(result);
}

BOOL EnumPortsW(LPWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded,
                LPDWORD pcReturned) {
  return xj::spl::Enumerate(pcbNeeded, pcReturned, [&](sqlite3* db, DWORD& count) -> DWORD {
    if (Level != 1 && Level != 2) return ERROR_INVALID_LEVEL;
    const std::u16string_view server = xj::WideView(pName);
    // The server name is only checked for a leading double backslash. Any such name, or an empty
    // one, lists the local ports.
    if (!server.empty() && server.substr(0, 2) != u"\\\\") return ERROR_INVALID_NAME;
    std::vector<xj::spl::PortRecord> ports;
    if (const DWORD error = xj::spl::ListPortRecords(db, ports); error != ERROR_SUCCESS)
      return error;
    count = static_cast<DWORD>(ports.size());
    const size_t recordSize = Level == 1 ? sizeof(PORT_INFO_1W) : sizeof(PORT_INFO_2W);
    return xj::spl::PackInfo(
        ports.size() * recordSize, pPort, cbBuf, pcbNeeded, [&](xj::spl::InfoPacker& packer) {
          for (size_t i = 0; i < ports.size(); ++i) {
            if (Level == 1) {
              packer.Put(i * recordSize, PORT_INFO_1W{packer.String(ports[i].name)});
            } else {
              // The monitor name fills both pMonitorName and pDescription. Each String call packs
              // a separate copy, so the monitor text takes space twice.
              const PORT_INFO_2W info{packer.String(ports[i].name), packer.String(ports[i].monitor),
                                      packer.String(ports[i].monitor),
                                      PORT_TYPE_WRITE | PORT_TYPE_READ, 0};
              packer.Put(i * recordSize, info);
            }
          }
        });
  });
}
