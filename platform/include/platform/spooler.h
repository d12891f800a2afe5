// Spooler area of the stand-in layer: printers, their data, drivers, forms and RAW jobs of the
// simulated system.
//
// The spooler keeps its state in the registry tree where the platform keeps it, so that each value
// exists once: a printer is the key HKEY_LOCAL_MACHINE
// "SYSTEM\CurrentControlSet\Control\Print\Printers\<name>" with its subkeys "DodadovIvizuvData"
// (the values of GetPrinterDataW, and of GetPrinterDataExW with that key name), "DsSpooler" and
// "DsDriver"; drivers lie below "...\Print\Environments\Windows x64\Drivers\Version-3\<driver>".
// Printer names are compared regardless of case.
//
// Access is simulated per printer and user: administrators get PRINTER_ALL_ACCESS, every other user
// PRINTER_ACCESS_USE plus what was granted to them on the printer (see sim_spooler.h). Asking
// OpenPrinterW for more fails with ERROR_ACCESS_DENIED, and so do SetPrinterDataW,
// SetPrinterDataExW and SetPrinterW level 8 through a handle opened without
// PRINTER_ACCESS_ADMINISTER.
//
// A printer on another server ("\\server\name") is kept as a connection: the key ",,server,name"
// below the printers key, with the same subkeys. OpenPrinterW("\\<this computer>\name") opens the
// local printer "name". Calls that fail set the last error; a store that cannot be used gives its
// error (ERROR_CANTOPEN, ERROR_REGISTRY_CORRUPT).
#pragma once

#include "platform/base.h"
#include "platform/devmode.h"

// Access rights.
inline constexpr ACCESS_MASK SERVER_ACCESS_ADMINISTER = 0x00000001;
inline constexpr ACCESS_MASK SERVER_ACCESS_ENUMERATE = 0x00000002;
inline constexpr ACCESS_MASK PRINTER_ACCESS_ADMINISTER = 0x00000004;
inline constexpr ACCESS_MASK PRINTER_ACCESS_USE = 0x00000008;
inline constexpr ACCESS_MASK PRINTER_ACCESS_MANAGE_LIMITED = 0x00000040;
inline constexpr ACCESS_MASK PRINTER_ALL_ACCESS =
    STANDARD_RIGHTS_REQUIRED | PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_USE;
inline constexpr ACCESS_MASK PRINTER_READ = STANDARD_RIGHTS_READ | PRINTER_ACCESS_USE;
inline constexpr ACCESS_MASK PRINTER_WRITE = STANDARD_RIGHTS_WRITE | PRINTER_ACCESS_USE;
inline constexpr ACCESS_MASK PRINTER_EXECUTE = STANDARD_RIGHTS_EXECUTE | PRINTER_ACCESS_USE;
inline constexpr ACCESS_MASK SERVER_ALL_ACCESS =
    STANDARD_RIGHTS_REQUIRED | SERVER_ACCESS_ADMINISTER | SERVER_ACCESS_ENUMERATE;
inline constexpr ACCESS_MASK SERVER_READ = STANDARD_RIGHTS_READ | SERVER_ACCESS_ENUMERATE;

// Printer attributes.
inline constexpr DWORD PRINTER_ATTRIBUTE_QUEUED = 0x00000001;
inline constexpr DWORD PRINTER_ATTRIBUTE_DIRECT = 0x00000002;
inline constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x00000004;
inline constexpr DWORD PRINTER_ATTRIBUTE_SHARED = 0x00000008;
inline constexpr DWORD PRINTER_ATTRIBUTE_NETWORK = 0x00000010;
inline constexpr DWORD PRINTER_ATTRIBUTE_HIDDEN = 0x00000020;
inline constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x00000040;
inline constexpr DWORD PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS = 0x00000100;
inline constexpr DWORD PRINTER_ATTRIBUTE_RAW_ONLY = 0x00001000;

// Job status bits.
inline constexpr DWORD JOB_STATUS_PAUSED = 0x00000001;
inline constexpr DWORD JOB_STATUS_ERROR = 0x00000002;
inline constexpr DWORD JOB_STATUS_DELETING = 0x00000004;
inline constexpr DWORD JOB_STATUS_SPOOLING = 0x00000008;
inline constexpr DWORD JOB_STATUS_PRINTING = 0x00000010;
inline constexpr DWORD JOB_STATUS_OFFLINE = 0x00000020;
inline constexpr DWORD JOB_STATUS_PAPEROUT = 0x00000040;
inline constexpr DWORD JOB_STATUS_PRINTED = 0x00000080;
inline constexpr DWORD JOB_STATUS_DELETED = 0x00000100;
inline constexpr DWORD JOB_STATUS_BLOCKED_DEVQ = 0x00000200;
inline constexpr DWORD JOB_STATUS_USER_INTERVENTION = 0x00000400;
inline constexpr DWORD JOB_STATUS_RESTART = 0x00000800;
inline constexpr DWORD JOB_STATUS_COMPLETE = 0x00001000;

// Printer status bits (PRINTER_INFO_2W.Status).
inline constexpr DWORD PRINTER_STATUS_PENDING_DELETION = 0x00000004;

// Job commands of SetJobA.
inline constexpr DWORD JOB_CONTROL_PAUSE = 1;
inline constexpr DWORD JOB_CONTROL_RESUME = 2;
inline constexpr DWORD JOB_CONTROL_CANCEL = 3;
inline constexpr DWORD JOB_CONTROL_RESTART = 4;
inline constexpr DWORD JOB_CONTROL_DELETE = 5;

// What DeleteXJInstallExW removes besides the driver's registration.
inline constexpr DWORD DPD_DELETE_UNUSED_FILES = 0x00000001;
inline constexpr DWORD DPD_DELETE_SPECIFIC_VERSION = 0x00000002;
inline constexpr DWORD DPD_DELETE_ALL_FILES = 0x00000004;

// Form flags.
inline constexpr DWORD FORM_USER = 0x00000000;
inline constexpr DWORD FORM_BUILTIN = 0x00000001;
inline constexpr DWORD FORM_PRINTER = 0x00000002;

struct PRINTER_DEFAULTSW {
  LPWSTR pDatatype;
  LPDEVMODEW pDevMode;
  ACCESS_MASK DesiredAccess;
};
using PPRINTER_DEFAULTSW = PRINTER_DEFAULTSW*;
using LPPRINTER_DEFAULTSW = PRINTER_DEFAULTSW*;

struct PRINTER_INFO_1W {
  DWORD Flags;
  LPWSTR pDescription;
  LPWSTR pName;
  LPWSTR pComment;
};
using PPRINTER_INFO_1W = PRINTER_INFO_1W*;
using LPPRINTER_INFO_1W = PRINTER_INFO_1W*;

struct PRINTER_INFO_2W {
  LPWSTR pServerName;
  LPWSTR pPrinterName;
  LPWSTR pShareName;
  LPWSTR pPortName;
  LPWSTR pDriverName;
  LPWSTR pComment;
  LPWSTR pLocation;
  LPDEVMODEW pDevMode;
  LPWSTR pSepFile;
  LPWSTR pPrintProcessor;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  PSECURITY_DESCRIPTOR pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};
using PPRINTER_INFO_2W = PRINTER_INFO_2W*;
using LPPRINTER_INFO_2W = PRINTER_INFO_2W*;

// Level 3: the printer's security descriptor, self-relative, packed behind the record. Reading it
// needs READ_CONTROL on the handle (the rights of PRINTER_READ); without it the call fails with
// ERROR_ACCESS_DENIED and *pcbNeeded 0.
struct PRINTER_INFO_3 {
  PSECURITY_DESCRIPTOR pSecurityDescriptor;
};
using PPRINTER_INFO_3 = PRINTER_INFO_3*;

struct PRINTER_INFO_4W {
  LPWSTR pPrinterName;
  LPWSTR pServerName;
  DWORD Attributes;
};
using PPRINTER_INFO_4W = PRINTER_INFO_4W*;
using LPPRINTER_INFO_4W = PRINTER_INFO_4W*;

// Level 5: the printer's port and attributes (the time-outs are kept but not used).
struct PRINTER_INFO_5W {
  LPWSTR pPrinterName;
  LPWSTR pPortName;
  DWORD Attributes;
  DWORD DeviceNotSelectedTimeout;
  DWORD TransmissionRetryTimeout;
};
using PPRINTER_INFO_5W = PRINTER_INFO_5W*;

// Level 8: the printer's default DEVMODE for all users; level 9: the current user's own.
struct PRINTER_INFO_8W {
  LPDEVMODEW pDevMode;
};
struct PRINTER_INFO_9W {
  LPDEVMODEW pDevMode;
};
using PPRINTER_INFO_8W = PRINTER_INFO_8W*;
using PPRINTER_INFO_9W = PRINTER_INFO_9W*;

struct FORM_INFO_1W {
  DWORD Flags;
  LPWSTR pName;
  SIZEL Size;           // thousandths of a millimetre
  RECTL ImageableArea;  // thousandths of a millimetre
};
using PFORM_INFO_1W = FORM_INFO_1W*;
using LPFORM_INFO_1W = FORM_INFO_1W*;

struct DOC_INFO_1W {
  LPWSTR pDocName;
  LPWSTR pOutputFile;
  LPWSTR pDatatype;
};
using PDOC_INFO_1W = DOC_INFO_1W*;
using LPDOC_INFO_1W = DOC_INFO_1W*;

struct JOB_INFO_1W {
  DWORD JobId;
  LPWSTR pPrinterName;
  LPWSTR pMachineName;
  LPWSTR pUserName;
  LPWSTR pDocument;
  LPWSTR pDatatype;
  LPWSTR pStatus;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD TotalPages;
  DWORD PagesPrinted;
  SYSTEMTIME Submitted;
};
using PJOB_INFO_1W = JOB_INFO_1W*;
using LPJOB_INFO_1W = JOB_INFO_1W*;

struct JOB_INFO_2W {
  DWORD JobId;
  LPWSTR pPrinterName;
  LPWSTR pMachineName;
  LPWSTR pUserName;
  LPWSTR pDocument;
  LPWSTR pNotifyName;
  LPWSTR pDatatype;
  LPWSTR pPrintProcessor;
  LPWSTR pParameters;
  LPWSTR pDriverName;
  LPDEVMODEW pDevMode;
  LPWSTR pStatus;
  PSECURITY_DESCRIPTOR pSecurityDescriptor;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD TotalPages;
  DWORD Size;
  SYSTEMTIME Submitted;
  DWORD Time;
  DWORD PagesPrinted;
};
using PJOB_INFO_2W = JOB_INFO_2W*;
using LPJOB_INFO_2W = JOB_INFO_2W*;

// The order of the queue: NextJobId is the id of the job behind this one, 0 for the last.
struct JOB_INFO_3 {
  DWORD JobId;
  DWORD NextJobId;
  DWORD Reserved;
};
using PJOB_INFO_3 = JOB_INFO_3*;

// Driver information; file names are full platform paths in the driver folder, lists (pszz...,
// pDependentFiles) are texts of null-terminated items ending in an empty item.
struct DRIVER_INFO_2W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
};
struct DRIVER_INFO_3W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;
  LPWSTR pDependentFiles;
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
};
struct DRIVER_INFO_4W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;
  LPWSTR pDependentFiles;
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
  LPWSTR pszzPreviousNames;
};
struct DRIVER_INFO_6W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;
  LPWSTR pDependentFiles;
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
  LPWSTR pszzPreviousNames;
  FILETIME ftDriverDate;
  DWORDLONG dwlDriverVersion;
  LPWSTR pszMfgName;
  LPWSTR pszOEMUrl;
  LPWSTR pszHardwareID;
  LPWSTR pszProvider;
};
struct DRIVER_INFO_8W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;
  LPWSTR pDependentFiles;
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
  LPWSTR pszzPreviousNames;
  FILETIME ftDriverDate;
  DWORDLONG dwlDriverVersion;
  LPWSTR pszMfgName;
  LPWSTR pszOEMUrl;
  LPWSTR pszHardwareID;
  LPWSTR pszProvider;
  LPWSTR pszPrintProcessor;
  LPWSTR pszVendorSetup;
  LPWSTR pszzColorProfiles;
  LPWSTR pszInfPath;
  DWORD dwPrinterDriverAttributes;
  LPWSTR pszzCoreDriverDependencies;
  FILETIME ftMinInboxDriverVerDate;
  DWORDLONG dwlMinInboxDriverVerVersion;
};
using PDRIVER_INFO_2W = DRIVER_INFO_2W*;
using PDRIVER_INFO_3W = DRIVER_INFO_3W*;
using PDRIVER_INFO_4W = DRIVER_INFO_4W*;
using PDRIVER_INFO_6W = DRIVER_INFO_6W*;
using PDRIVER_INFO_8W = DRIVER_INFO_8W*;

// A null or empty name opens the local print server (for EnumFormsW); without pDefault the handle
// asks for PRINTER_ACCESS_USE. Unknown printers: ERROR_INVALID_PRINTER_NAME; a printer pending
// deletion: ERROR_PRINTER_DELETED.
BOOL OpenPrinterW(LPWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault);
// Ends a document that is still open, as EndDocPrinter would.
BOOL ClosePrinter(HANDLE hPrinter);
// Deletes the handle's printer (the handle needs DELETE, as PRINTER_ALL_ACCESS holds). A printer
// with jobs stays listed, pending deletion (PRINTER_STATUS_PENDING_DELETION), until its last job
// is gone; meanwhile it cannot be opened and its driver is in use. Handles that are open keep
// working on its jobs.
BOOL DeletePrinter(HANDLE hPrinter);

// Levels 2, 3, 4, 8 and 9. The strings and the DEVMODE are packed into the buffer behind the
// record; a buffer that is too small gives ERROR_INSUFFICIENT_BUFFER with the needed size in
// *pcbNeeded. pDevMode is null when no DEVMODE is stored (level 2 gives the default for all users).
BOOL GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded);
// What EnumPrintersW enumerates (Flags), and PRINTER_INFO_1W.Flags of a printer.
inline constexpr DWORD PRINTER_ENUM_DEFAULT = 0x00000001;
inline constexpr DWORD PRINTER_ENUM_LOCAL = 0x00000002;
inline constexpr DWORD PRINTER_ENUM_CONNECTIONS = 0x00000004;
inline constexpr DWORD PRINTER_ENUM_FAVORITE = 0x00000004;
inline constexpr DWORD PRINTER_ENUM_NAME = 0x00000008;
inline constexpr DWORD PRINTER_ENUM_REMOTE = 0x00000010;
inline constexpr DWORD PRINTER_ENUM_SHARED = 0x00000020;
inline constexpr DWORD PRINTER_ENUM_NETWORK = 0x00000040;
inline constexpr DWORD PRINTER_ENUM_ICON8 = 0x00800000;

// Levels 1 and 2 of the printers of this computer (Name null, empty or "\\<this computer>";
// another name: ERROR_INVALID_NAME): PRINTER_ENUM_LOCAL (or PRINTER_ENUM_NAME: this computer is
// the only server) the local printers, PRINTER_ENUM_CONNECTIONS the connections to printers of
// other servers ("\\server\name"), the local ones first;
// with PRINTER_ENUM_SHARED only shared printers. Other flags add nothing. Level 1 describes a
// printer as "name,driver,location" with PRINTER_ENUM_ICON8; level 2 as GetPrinterW does. The
// records, then their strings and DEVMODEs, fill the one buffer; a buffer that is too small gives
// ERROR_INSUFFICIENT_BUFFER with the size in *pcbNeeded and *pcReturned 0.
BOOL EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                   LPDWORD pcbNeeded, LPDWORD pcReturned);

// Levels 5, 8 (both need PRINTER_ACCESS_ADMINISTER) and 9 (kept in the current user's
// HKEY_CURRENT_USER "Printers\DevModePerUser", value named after the printer). A null pDevMode
// removes the DEVMODE. Level 5 moves the printer to pPortName, which must be installed
// (ERROR_UNKNOWN_PORT; a null name ERROR_INVALID_PARAMETER), and sets its attributes; whether the
// printer is local or a connection stays as it is.
BOOL SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command);

// Printer data: ERROR_FILE_NOT_FOUND for a missing value, ERROR_MORE_DATA with *pcbNeeded for a
// buffer that is too small.
DWORD GetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                      LPDWORD pcbNeeded);
DWORD SetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData);
// pKeyName is a key below the printer's key ("DodadovIvizuvData", "DsSpooler", "DsDriver", ...);
// the set call creates it.
DWORD GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType,
                        LPBYTE pData, DWORD nSize, LPDWORD pcbNeeded);
DWORD SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type,
                        LPBYTE pData, DWORD cbData);

// Level 1, the forms in the order they were added.
BOOL EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded,
                LPDWORD pcReturned);

// Ports. Each port belongs to a port monitor; the ports the simulated system starts with belong
// to the local port monitor, "Local Port".
inline constexpr DWORD PORT_TYPE_WRITE = 0x0001;
inline constexpr DWORD PORT_TYPE_READ = 0x0002;
inline constexpr DWORD PORT_TYPE_REDIRECTED = 0x0004;
inline constexpr DWORD PORT_TYPE_NET_ATTACHED = 0x0008;

struct PORT_INFO_1W {
  LPWSTR pName;
};
struct PORT_INFO_2W {
  LPWSTR pPortName;
  LPWSTR pMonitorName;
  LPWSTR pDescription;
  DWORD fPortType;
  DWORD Reserved;
};
using PPORT_INFO_1W = PORT_INFO_1W*;
using PPORT_INFO_2W = PORT_INFO_2W*;

// The local port monitor's configuration call, on a handle that OpenPrinterW opened for
// ",XcvMonitor Local Port" (or "\\<this computer>\,XcvMonitor Local Port"). "AddPort" adds the
// port named by pInputData (the name with its null, cbInputData bytes): *pdwStatus ERROR_SUCCESS,
// ERROR_ALREADY_EXISTS when the port is there, ERROR_ACCESS_DENIED without SERVER_ACCESS_ADMINISTER
// on the handle, ERROR_INVALID_PARAMETER for input that is no terminated, non-empty name or for
// another data name. TRUE when the monitor answered in *pdwStatus; FALSE with the last error
// ERROR_INVALID_HANDLE for another handle, ERROR_INVALID_PARAMETER without pdwStatus or
// pcbOutputNeeded.
BOOL XcvDataW(HANDLE hXcv, PCWSTR pszDataName, PBYTE pInputData, DWORD cbInputData,
              PBYTE pOutputData, DWORD cbOutputData, PDWORD pcbOutputNeeded, PDWORD pdwStatus);

// Levels 1 and 2 of the ports in the order they were added; level 2 names the port's monitor,
// describes the port by its monitor's name and gives it PORT_TYPE_WRITE | PORT_TYPE_READ. pName
// (null, empty or "\\server") names the server: the simulated system answers for every server with
// its own ports, as it keeps the printers of other servers too.
BOOL EnumPortsW(LPWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded,
                LPDWORD pcReturned);

// Removes a port: ERROR_UNKNOWN_PORT for one that is not installed, ERROR_BUSY while a printer
// names it (alone or among pooled ports), ERROR_ACCESS_DENIED without the right to administer the
// server, ERROR_INVALID_PARAMETER for a null name, and the server names of EnumPortsW. The key of
// the port below its monitor's key ("...\Print\Monitors\<monitor>\Ports\<name>", where the
// Standard TCP/IP port monitor keeps a port's address) goes with it.
BOOL DeletePortW(LPWSTR pName, HWND hWnd, LPWSTR pPortName);

// Port monitors: "Local Port", "Standard TCP/IP Port" and "WSD Port" unless a host or test set
// the list (xjsim::SetPortMonitors).
struct MONITOR_INFO_1W {
  LPWSTR pName;
};
using PMONITOR_INFO_1W = MONITOR_INFO_1W*;

// Level 1 of the port monitors, with the size probe and the servers of EnumPortsW.
BOOL EnumMonitorsW(LPWSTR pName, DWORD Level, LPBYTE pMonitor, DWORD cbBuf, LPDWORD pcbNeeded,
                   LPDWORD pcReturned);

// Adds a port through the monitor's own dialog, which the scripted user answers (a Port step);
// the port belongs to that monitor. FALSE with ERROR_CANCELLED when the user cancels (or no step
// answers the dialog), ERROR_ALREADY_EXISTS for a port that is there, ERROR_INVALID_PARAMETER
// for a null or unknown monitor (the public documentation names no error for it), and the
// server names of EnumPortsW. Recorded as an event.
BOOL AddPortW(LPWSTR pName, HWND hWnd, LPWSTR pMonitorName);

// The printer's driver (the platform's get-printer-driver call): levels 2, 3, 4, 6 and 8 for the
// environment "Windows x64" (also when pEnvironment is null).
BOOL GetXJInstallW(HANDLE hPrinter, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                   DWORD cbBuf, LPDWORD pcbNeeded);

// The drivers installed on this computer (the platform's enumeration of printer drivers), at the
// levels of GetXJInstallW, in the order of their keys. pName null, empty or "\\<this computer>"
// (another name: ERROR_INVALID_NAME); pEnvironment null, "Windows x64" or "all" (another:
// ERROR_INVALID_ENVIRONMENT). The buffer as EnumPrintersW fills it.
BOOL EnumDodadovIvizuvsW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                         DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned);

// Removes a driver's registration (the platform's delete-printer-driver call). pName as
// EnumDodadovIvizuvsW; pEnvironment null or "Windows x64" (another: ERROR_INVALID_ENVIRONMENT).
// The drivers here are all of version 3: with DPD_DELETE_SPECIFIC_VERSION another dwVersionFlag
// finds none. DPD_DELETE_UNUSED_FILES removes the driver's files that no other driver names;
// DPD_DELETE_ALL_FILES removes all of them and fails with ERROR_PRINTER_DRIVER_IN_USE, leaving
// the driver as it was, when another driver names one of them. Errors: ERROR_UNKNOWN_PRINTER_DRIVER
// for a driver that is not installed, ERROR_PRINTER_DRIVER_IN_USE while a printer (also one pending
// deletion) uses it, ERROR_ACCESS_DENIED without the right to administer the server,
// ERROR_INVALID_PARAMETER for a null name or unknown flags.
BOOL DeleteXJInstallExW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName, DWORD dwDeleteFlag,
                        DWORD dwVersionFlag);

// Level 2 of a job of the handle's printer; ERROR_INVALID_PARAMETER for another id.
BOOL GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf,
             LPDWORD pcbNeeded);

// The jobs of the handle's printer in the order of its queue, NoJobs of them from the zero-based
// place FirstJob on (fewer when the queue ends before), at levels 1, 2 and 3. The records, then
// their strings, fill the buffer; a buffer that is too small gives ERROR_INSUFFICIENT_BUFFER with
// the size in *pcbNeeded and *pcReturned 0. ERROR_INVALID_HANDLE for a server's handle.
BOOL EnumJobsW(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob, DWORD cbBuf,
               LPDWORD pcbNeeded, LPDWORD pcReturned);

// Level 0 with JOB_CONTROL_DELETE or JOB_CONTROL_CANCEL removes a job of the handle's printer with
// its bytes (the other commands and levels: ERROR_INVALID_PARAMETER, ERROR_INVALID_LEVEL). The job
// must be the handle's user's own or the handle must hold PRINTER_ACCESS_ADMINISTER, else
// ERROR_ACCESS_DENIED; ERROR_INVALID_PARAMETER for a job that is not the printer's. A printer
// pending deletion goes with its last job.
BOOL SetJobA(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command);

// RAW jobs: StartDocPrinterW (level 1, data type "RAW" or null) returns the job id or 0; the bytes
// of WritePrinter are kept with the job, which EndDocPrinter completes. The output file of
// DOC_INFO_1W is recorded with the job, nothing is written to it.
DWORD StartDocPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo);
BOOL StartPagePrinter(HANDLE hPrinter);
BOOL WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten);
BOOL EndPagePrinter(HANDLE hPrinter);
BOOL EndDocPrinter(HANDLE hPrinter);
// Deletes the open document's job with its bytes, as the spooler does with an aborted job; FALSE
// with ERROR_SPL_NO_STARTDOC when no document is open.
BOOL AbortPrinter(HANDLE hPrinter);

// The current user's default printer, kept as the platform keeps it: the value "Device"
// ("name,winspool,Ne00:") of the user's key
// "Software\Microsoft\Windows NT\CurrentVersion\Windows". GetDefaultPrinterW copies its name
// with the null; *pcchBuffer receives the size in characters with the null. FALSE with
// ERROR_INSUFFICIENT_BUFFER when the buffer is too small (or null), ERROR_FILE_NOT_FOUND when
// there is no default printer.
BOOL GetDefaultPrinterW(LPWSTR pszBuffer, LPDWORD pcchBuffer);
// Makes an installed printer the default printer; ERROR_INVALID_PRINTER_NAME for another name.
BOOL SetDefaultPrinterW(LPCWSTR pszPrinter);
