#include "renderer/job/start_of_job.h"

#include <cstddef>
#include <cstring>
#include <iterator>

#include "printer_output/files/print_file_names.h"
#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/print_data_copy.h"
#include "renderer/commands/send_path.h"
#include "renderer/job/job_params.h"
#include "renderer/readers/job_tools.h"
#include "renderer/readers/printer_param_reader.h"
#include "renderer/readers/renderer_devmode.h"
#include "renderer/readers/renderer_feature_masks.h"
#include "renderer/readers/renderer_gpd.h"
#include "renderer/state/job_block.h"
#include "renderer/state/job_framing.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/stored_values.h"
#include "xjpl/xjpl_record.h"

namespace {

// A stored interface record that ends before its group switches comes from an older driver,
// whose groups were all on.
constexpr DWORD kInterfaceWithSwitches = offsetof(PRN_INTERFACE, dwDlgEnable) + sizeof(DWORD);
constexpr DWORD kOlderDriverDlgEnable = kDlgEnableFirstGroup | kDlgEnableSecondGroup;

// "OptionVariant" of the left print module, whose positions count from the head's fixed edge.
constexpr WORD kLeftVariant = 1;
// Cutter modes that end the job with a cut.
constexpr DWORD kCutterEndCutModes[] = {4, 6};
// "DataMemory": 0 to 2 are sent as they are, 3 follows the cutter, 4 (the default) sends nothing.
constexpr DWORD kDataMemoryByCutter = 3;
constexpr DWORD kDataMemoryOff = 4;
constexpr DWORD kDataMemoryPauseMs = 1000;
// Ribbons of the print-head mode: 1 to 6 mode 0, 7 mode 2, others mode 1; 6 is the own colour.
constexpr WORD kLastMode0Ribbon = 6;
constexpr WORD kMode2Ribbon = 7;
constexpr WORD kOwnColourRibbon = 6;

constexpr WCHAR kTraceFileEnding[] = TEXT("-cc-dbg.txt");
constexpr WCHAR kStartJobTitle[] = TEXT("CMDID_START_JOB");
// The card folder of a job without a base name.
constexpr WCHAR kMemoryCardFolder[] = TEXT("C:\\logfiles\\");

// The job being started: where it is sent, its block and its private DEVMODE (null without one).
struct JobStart {
  PDEVOBJ pdevobj;
  IPrintOemDriverUni* pUniDrv;
  POEMPDEV pOemPDev;
  OEM_OP& op;
  XJ_DEVMODE* devmode;
  HANDLE hPrinter;
};

void Allocate(OEM_OP& op, JobBlockPart part, HRESULT& hr) {
  if (AllocateJobBlockPart(op, part) != S_OK) hr = E_FAIL;
}

bool HasBaseName(const TREIBER_PFAD_DATEI& names) { return lstrlenW(names.wcPrnFileName) >= 2; }

// The eight variable-field texts of the private DEVMODE and what an empty one becomes.
struct FieldText {
  WCHAR (XJ_DEVMODE::*text)[61];
  LPCWSTR defaultText;
};
constexpr FieldText kFieldTexts[] = {
    {&XJ_DEVMODE::szTimeString, TEXT("=CL(0;0;1)<HH:MI:SS>")},
    {&XJ_DEVMODE::szDateString, TEXT("=CL(0;0;1)<DD.MO.YYYY>")},
    {&XJ_DEVMODE::szNumString, TEXT("=CN(0;0;4;+1;1)0000")},
    {&XJ_DEVMODE::szExtNumString, TEXT("=CC(+1;2;0;0;1;999)050")},
    {&XJ_DEVMODE::szUserString, TEXT("=UG(5;0;0;0;0;\"Artikel-Nr. ?\")<00000>")},
    {&XJ_DEVMODE::szLinkString, TEXT("=SC(1;\" \";2;)")},
    {&XJ_DEVMODE::szAux1String, TEXT(" ")},
    {&XJ_DEVMODE::szAux2String, TEXT(" ")},
};
// A variable-field text holds at most 60 characters; a default at most 59.
constexpr size_t kFieldTextChars = 60;

// Each text cut to 60 characters; an empty one gets its default.
void CompleteFieldTexts(XJ_DEVMODE& devmode) {
  for (const FieldText& field : kFieldTexts) {
    WCHAR* text = devmode.*field.text;
    text[kFieldTextChars] = 0;
    if (text[0] == 0) lstrcpynW(text, field.defaultText, static_cast<INT>(kFieldTextChars));
  }
}

// Cuts text at the first occurrence of part (exact case), if any.
void CutAt(LPWSTR text, LPCWSTR part) {
  if (LPWSTR found = StrStrW(text, part)) *found = 0;
}

// The names of the GPD file: its full path, the path without ".GPD", the folder, the file name with
// and without its ending.
void SplitGpdPath(LPCWSTR path, TREIBER_PFAD_DATEI& names) {
  lstrcpynW(names.wcGPD_DateiKomplett, path,
            static_cast<INT>(std::size(names.wcGPD_DateiKomplett)));
  lstrcpynW(names.wcGPD_OhneDateiendung, names.wcGPD_DateiKomplett,
            static_cast<INT>(std::size(names.wcGPD_OhneDateiendung)));
  CutAt(names.wcGPD_OhneDateiendung, TEXT(".GPD"));
  lstrcpynW(names.wcGPD_NurPfad, names.wcGPD_OhneDateiendung,
            static_cast<INT>(std::size(names.wcGPD_NurPfad)));
  if (LPWSTR slash = StrRChrW(names.wcGPD_NurPfad, nullptr, u'\\')) *slash = 0;
  LPCWSTR slash = StrRChrW(names.wcGPD_DateiKomplett, nullptr, u'\\');
  lstrcpynW(names.wcGPD_NurDateiMitEndung, slash != nullptr ? slash + 1 : names.wcGPD_DateiKomplett,
            static_cast<INT>(std::size(names.wcGPD_NurDateiMitEndung)));
  lstrcpynW(names.wcGPD_NurName, names.wcGPD_NurDateiMitEndung,
            static_cast<INT>(std::size(names.wcGPD_NurName)));
  CutAt(names.wcGPD_NurName, TEXT(".GPD"));
}

// The long card name of a document: an office program's "Program - Document.ext" gives the part
// behind the first " - "; a three-letter ending is cut at its '.', any other name at its first '.'.
void MakeLongCardName(LPCWSTR document, LPWSTR name) {
  lstrcpynW(name, document, MAX_PATH);
  LPCWSTR dash = StrStrW(document, TEXT(" - "));
  if (StrStrW(name, TEXT("Microsoft ")) != nullptr && dash != nullptr)
    lstrcpynW(name, dash + 3, MAX_PATH);
  const INT length = lstrlenW(name);
  if (length >= 4 && name[length - 4] == u'.') {
    name[length - 4] = 0;
  } else {
    CutAt(name, TEXT("."));
  }
}

// The printer's name, whole for the keys of its stored values and cut to its field for texts and
// file names.
void SetUpNames(const JobStart& job) {
  TREIBER_PFAD_DATEI& names = *job.op.pTreiberPfadDatei;
  GetRealPrinterName(job.hPrinter, names.szFullPrinterName);
  lstrcpynW(names.szPrinterName, names.szFullPrinterName,
            static_cast<INT>(std::size(names.szPrinterName)));
  BuildUserCopyKey(names.szFullPrinterName, names.szRegKey, std::size(names.szRegKey));
  BuildPrinterDataKey(names.szFullPrinterName, names.szHLMRegKey, std::size(names.szHLMRegKey));
}

// "PrinterInterface" into the job's settings, each text ended inside its field; a record of an
// older driver gets all groups on.
void ReadInterface(const JobStart& job) {
  PRN_INTERFACE& iface = job.op.pTreiberstrukturen->Interface;
  std::memset(&iface, 0, sizeof(iface));
  DWORD size = 0;
  BYTE* stored = uni::GetRegistryBuffer_New(job.op.pTreiberPfadDatei->szFullPrinterName,
                                            kPrinterInterface.name, job.hPrinter, &size,
                                            sizeof(PRN_INTERFACE));
  if (stored == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "start_of_job.cpp",
                              "StartJob() PrinterInterface not read \r\n"));
    return;
  }
  std::memcpy(&iface, stored, sizeof(iface));
  HeapFree(GetProcessHeap(), 0, stored);
  TerminateTexts(iface);
  if (size < kInterfaceWithSwitches) iface.dwDlgEnable = kOlderDriverDlgEnable;
}

bool FilesWanted(const PRN_INTERFACE& iface) {
  return iface.bLogFileEnable == 1 || iface.dwPrnFileComment > 0 || iface.dwDebugFile >= 2 ||
         iface.bEnableBackup == 1 || iface.wPreviewFile > 0;
}

// The base name of the job's files when the job wants a file. A folder whose old files could not be
// removed leaves the job without log and commented copy; a base name of fewer than 2 characters
// (the answer for a full disk) leaves it without base name, copy and log.
void MakeBaseName(const JobStart& job) {
  TREIBER_PFAD_DATEI& names = *job.op.pTreiberPfadDatei;
  PRN_INTERFACE& iface = job.op.pTreiberstrukturen->Interface;
  BOOL success = TRUE;
  if (FilesWanted(iface)) {
    GetPrnFileName(job.hPrinter, TEXT(""), names.szPrinterName, TRUE, &iface, &success,
                   names.wcPrnFileName);
  }
  if (!success) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "start_of_job.cpp",
                      "StartJob() GetPrnFileName ERROR: no print file and no log file \r\n"));
    iface.bLogFileEnable = 0;
    iface.dwPrnFileComment = 0;
  }
  if (HasBaseName(names)) return;
  iface.bLogFileEnable = 0;
  iface.dwPrnFileComment = 0;
  names.wcPrnFileName[0] = 0;
}

// The job trace beside the job's files, with the two DEVMODEs as the job brought them.
void OpenJobTrace(const JobStart& job) {
  const TREIBER_PFAD_DATEI& names = *job.op.pTreiberPfadDatei;
  if (!HasBaseName(names) || job.op.pTreiberstrukturen->Interface.dwDebugFile < 2) return;
  CloseDebugFile();
  WCHAR path[MAX_PATH + std::size(kTraceFileEnding)] = {};
  StringCchPrintfW(path, std::size(path), TEXT("%s%s"), names.wcPrnFileName, kTraceFileEnding);
  if (!OpenDebugFile(path)) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "start_of_job.cpp", "StartJob() trace file %s not opened \r\n"),
        path);
  }
  uni::DebugDevmode(TEXT("StartJob()"), job.pdevobj->pPublicDM);
  uni::Dump(job.devmode);
}

// The stored settings replace the DEVMODE that came with the job; the barcode tables.
void ReadStoredSettings(const JobStart& job) {
  TREIBER_PFAD_DATEI& names = *job.op.pTreiberPfadDatei;
  WCHAR printerName[kPrinterNameChars] = {};
  lstrcpynW(printerName, names.szFullPrinterName, static_cast<INT>(std::size(printerName)));
  XJ_DEVMODE stored;
  std::memset(&stored, 0, sizeof(stored));
  if (uni::ReadDevmodeSettings(job.hPrinter, &stored, printerName) == kDevmodeCopied &&
      job.devmode != nullptr) {
    std::memcpy(job.devmode, &stored, sizeof(stored));
  }
  if (job.op.pPrivDevmode != nullptr) {
    uni::ReadBarcodeSettings(job.hPrinter, names.szFullPrinterName,
                             &job.op.pPrivDevmode->barcodes1D, &job.op.pPrivDevmode->barcodes2D);
  }
  if (job.devmode == nullptr) return;
  CompleteFieldTexts(*job.devmode);
  uni::Dump(job.devmode);
}

// The GPD's full path and the names cut from it.
void SetGpdNames(const JobStart& job) {
  TREIBER_PFAD_DATEI& names = *job.op.pTreiberPfadDatei;
  WCHAR path[MAX_PATH] = {};
  GetDriverPathComplete(job.pOemPDev, job.hPrinter, path);
  SplitGpdPath(path, names);
}

// The document features of the model and the fixed printer data of the private DEVMODE; a job
// without a private DEVMODE keeps its print data as allocated.
void SetDocumentFeatures(const JobStart& job) {
  XJ_DEVMODE* devmode = job.devmode;
  if (devmode == nullptr) return;
  DRUCKDATEN& print = *job.op.pDruckDaten;
  const TREIBER_PFAD_DATEI* names = job.op.pTreiberPfadDatei;
  print.dwCopies = 1;
  print.szJobName[0] = 0;
  print.dwDocFeatures =
      uni::GetDocFeaturesIntern(job.hPrinter, names != nullptr ? names->wcGPD_NurName : nullptr);
  FIXED_PRINTER_DATA& fixed = devmode->FixedData;
  if (fixed.bQuality != 0) print.dwDocFeatures |= DOC_FEATURE_QUALITY;
  if (fixed.dwHeadWidthByte == 0 || fixed.wMasterUnit == 0) {
    uni::GetFixedPrinterSettingsFromGPD(devmode, &print.dwDocFeatures,
                                        names != nullptr ? names->wcGPD_DateiKomplett : nullptr);
  }
  if ((print.dwDocFeatures & DOC_FEATURE_QUALITY) != 0) fixed.bQuality = 1;
  fixed.dwDocFeatures = print.dwDocFeatures;
  if (fixed.lMaxSizeX == 0 || fixed.lMaxSizeY == 0) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "start_of_job.cpp",
                              "StartJob() lMaxSizeX %ld, lMaxSizeY %ld \r\n"),
                fixed.lMaxSizeX, fixed.lMaxSizeY);
  }
  // The stored flag is a boolean: every step that tests it takes any value but 0 as 1.
  print.bMemCard = devmode->bMemCard != 0 ? 1 : 0;
  print.bMultiPage = (devmode->dwFlags & PDMFLAG_JOBDRUCK) != 0 ? 1 : 0;
}

// A colour job split between two printers needs its two copy files, and so a base name.
void RequireSplitCopies(const JobStart& job) {
  if (job.devmode == nullptr || job.op.pTreiberstrukturen == nullptr ||
      job.devmode->bFarbeExtra != 1 ||
      (job.op.pDruckDaten->dwDocFeatures & DOC_FEATURE_COLOR2PRINTERS) == 0) {
    return;
  }
  job.op.pTreiberstrukturen->Interface.dwPrnFileComment = 1;
  if (job.op.pTreiberPfadDatei != nullptr && !HasBaseName(*job.op.pTreiberPfadDatei))
    MakeBaseName(job);
}

// Transmission and framing of the job, and the model's feature words.
void SetTransmission(const JobStart& job) {
  DRUCKDATEN& print = *job.op.pDruckDaten;
  TREIBERSTRUKTUREN& settings = *job.op.pTreiberstrukturen;
  print.bCompress = settings.Interface.bCompression;
  print.dwSendParam = settings.Interface.dwSendParam;
  GetFeatures_CCTools(job.pOemPDev, job.hPrinter, &settings.SuppFeatures);
  const XjplFraming framing = FramingOf(settings.Interface, settings.SuppFeatures);
  print.cSoh = framing.cSoh;
  print.cEtb = framing.cEtb;
}

// The model's device options and what the job's DEVMODE makes of them.
void SetDeviceOptions(const JobStart& job) {
  DRUCKDATEN& print = *job.op.pDruckDaten;
  TREIBERSTRUKTUREN& settings = *job.op.pTreiberstrukturen;
  const TREIBER_PFAD_DATEI& names = *job.op.pTreiberPfadDatei;
  settings.dwDeviceOptionFlags =
      uni::GetDeviceOptionsFlagsIntern(job.hPrinter, names.wcGPD_NurName);
  print.bCorrectXPos = 0;
  if ((settings.dwDeviceOptionFlags & DEVOPTFLAG_VARIANT) != 0) {
    BYTE* stored = uni::GetRegistryBuffer_New(names.szFullPrinterName, kPrinterOptions.name,
                                              job.hPrinter, nullptr, sizeof(PRINTER_OPTIONS));
    PRINTER_OPTIONS options{};
    if (stored != nullptr) std::memcpy(&options, stored, sizeof(options));
    HeapFree(GetProcessHeap(), 0, stored);
    if (options.wVariant == kLeftVariant) print.bCorrectXPos = 1;
  }
  if ((settings.dwDeviceOptionFlags & DEVOPTFLAG_PROTOCOL) != 0) settings.bUnicodeFonts = 1;
  const XJ_DEVMODE* devmode = job.devmode;
  print.bEndCut = 0;
  if (devmode == nullptr) return;
  if (devmode->dwAusrichtung == 1 || devmode->dwAusrichtung == 2) print.bCorrectXPos = 0;
  settings.bUseInternalTTF = devmode->wTTFverwenden == 0 ? 1 : 0;
  const DWORD* features = settings.SuppFeatures.dwFeature;
  if (features[FEATURE_SCANNER] != 0) settings.dwScanner_Mode = devmode->scanner_dwMode;
  for (DWORD mode : kCutterEndCutModes) {
    if (features[FEATURE_CUTTER] != 0 && devmode->cutter_dwMode == mode) print.bEndCut = 1;
  }
}

// A memory-card job: its copy file, its short and long card names, the card folder and, without a
// base name, the copy's name in that folder.
void PrepareMemoryCard(const JobStart& job) {
  TREIBER_PFAD_DATEI& names = *job.op.pTreiberPfadDatei;
  PRN_INTERFACE& iface = job.op.pTreiberstrukturen->Interface;
  DRUCKDATEN& print = *job.op.pDruckDaten;
  if (iface.dwPrnFileComment > 0) {
    print.bKeepPrnFile = 1;
  } else {
    iface.dwPrnFileComment = 2;  // a copy without comment lines
  }
  if (job.op.pDocDaten != nullptr) job.op.pDocDaten->dwNo_FBC = 1;
  static_cast<void>(SendParam(job.pdevobj, job.pUniDrv, TRUE));
  const XjplFraming framing = FramingOfJob(&job.op);
  MakeSafeCardName(print.wcKurzName, framing);
  print.bMemCardLongName = (print.dwDocFeatures & DOC_FEATURE_UNICODE) != 0 ? 1 : 0;
  if (print.bMemCardLongName == 1) {
    MakeLongCardName(names.wcDocumentName, print.wcMemCardName);
    MakeSafeCardName(print.wcMemCardName, framing);
  }
  if (names.wcPrnFileName[0] == 0) {
    StringCchCopyW(print.wcPfadName, MAX_PATH, kMemoryCardFolder);
  } else {
    lstrcpynW(print.wcPfadName, names.wcPrnFileName, MAX_PATH);
    LPWSTR slash = StrRChrW(print.wcPfadName, nullptr, u'\\');
    if (slash != nullptr) slash[1] = 0;
  }
  if (!PathFileExistsW(print.wcPfadName)) {
    const INT error = SHCreateDirectoryExW(nullptr, print.wcPfadName, nullptr);
    if (error != ERROR_SUCCESS) {
      DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "start_of_job.cpp",
                                "StartJob() folder %s not created, error %d \r\n"),
                  print.wcPfadName, error);
    }
  }
  // Without a base name the copy takes the card file's name in the card folder, where a file of
  // that name may be someone else's.
  if (names.wcPrnFileName[0] == 0) {
    StringCchPrintfW(names.wcPrnFileName, MAX_PATH, TEXT("%s%s"), kMemoryCardFolder,
                     print.bMemCardLongName == 1 ? print.wcMemCardName : print.wcKurzName);
    names.bPrnFileNew = 1;
  }
}

// The job log, opened on the job's base name.
void OpenJobLog(const JobStart& job) {
  TREIBER_PFAD_DATEI& names = *job.op.pTreiberPfadDatei;
  const PRN_INTERFACE& iface = job.op.pTreiberstrukturen->Interface;
  if (iface.bLogFileEnable != 1) return;
  names.LogFile.Initialize(job.hPrinter, names.wcPrnFileName, &iface);
  if (names.LogFile.m_bOpened == 1) {
    names.LogFile.Write(TEXT("[CMDID_START_JOB]"));
  } else {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "start_of_job.cpp", "StartJob() LogFile.Initialize ERROR \r\n"));
  }
}

bool IsOpen(HANDLE file) { return file != nullptr && file != INVALID_HANDLE_VALUE; }

// The print-data copy of a job that keeps one; both handles closed when it cannot be had (and
// always without a base name, so that no copy lands beside the spooler's working folder).
void OpenCopy(const JobStart& job) {
  TREIBER_PFAD_DATEI& names = *job.op.pTreiberPfadDatei;
  const PRN_INTERFACE& iface = job.op.pTreiberstrukturen->Interface;
  if ((iface.dwPrnFileComment == 0 && iface.bEnableBackup != 1) || IsOpen(names.hPrnFile)) return;
  const BOOL split = job.devmode != nullptr ? job.devmode->bFarbeExtra : FALSE;
  if (HasBaseName(names) && OpenPrnFile(split, job.pOemPDev)) return;
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "start_of_job.cpp", "StartJob() OpenPrnFile ERROR \r\n"));
  for (HANDLE* file : {&names.hPrnFile, &names.hPrnFile2}) {
    if (IsOpen(*file)) CloseHandle(*file);
    *file = INVALID_HANDLE_VALUE;
  }
}

// Sends a record of the job start in one write, with its comment line behind it when the job wants
// comment lines.
HRESULT SendStartRecord(const JobStart& job, XjplRecordBuffer& record, LPCSTR comment) {
  if (JobWantsCommentLines(&job.op)) record.Append(comment);
  return SendRecord(job.pdevobj, job.pUniDrv, record);
}

// The header and start time of a job with comment lines, then the start of the data transfer.
HRESULT SendTransferStart(const JobStart& job, const SYSTEMTIME& now) {
  if (JobWantsCommentLines(&job.op)) {
    SendHeader(job.pdevobj, job.pUniDrv);
    static_cast<void>(SendTimeComment("\t// START_JOB ", now, "", job.pdevobj, job.pUniDrv));
  }
  const XjplFraming f = FramingOfJob(&job.op);
  XjplRecordBuffer record;
  record.Format<XjplRecord::FJDTS>(f.cSoh, f.cEtb);
  return SendStartRecord(job, record, "\t// Data transfer start \r\n");
}

// The PC's time and date for the printer's clock.
void SendPcTime(const JobStart& job, const SYSTEMTIME& now, HRESULT& hr) {
  const PRN_INTERFACE& iface = job.op.pTreiberstrukturen->Interface;
  if (!GroupOn(iface.dwDlgEnable, kDlgEnableFirstGroup) || iface.dwPrinterTime != 1) return;
  const XjplFraming f = FramingOfJob(&job.op);
  XjplRecordBuffer record;
  record.Format<XjplRecord::FCIB>(f.cSoh, now.wHour, now.wMinute, now.wSecond, f.cEtb);
  KeepFirstFailure(hr, SendStartRecord(job, record, "\t// PC time \r\n"));
  record.Format<XjplRecord::FCIA>(f.cSoh, now.wDay, now.wMonth, static_cast<UINT>(now.wYear - 2000),
                                  f.cEtb);
  KeepFirstFailure(hr, SendStartRecord(job, record, "\t// PC date \r\n"));
}

// "DataMemory" 3: 2 for a cutter mode below 4, 1 for the others, 0 without a cutter.
DWORD DataMemoryOfCutter(const JobStart& job) {
  if (job.devmode == nullptr ||
      job.op.pTreiberstrukturen->SuppFeatures.dwFeature[FEATURE_CUTTER] == 0)
    return 0;
  return job.devmode->cutter_dwMode < 4 ? 2 : 1;
}

// The printer's data memory, and the pause it needs unless the model takes Unicode.
void SendDataMemory(const JobStart& job, HRESULT& hr) {
  const PRN_INTERFACE& iface = job.op.pTreiberstrukturen->Interface;
  if (iface.dwDataMemory >= kDataMemoryOff || !GroupOn(iface.dwDlgEnable, kDlgEnableFirstGroup))
    return;
  const DWORD value =
      iface.dwDataMemory == kDataMemoryByCutter ? DataMemoryOfCutter(job) : iface.dwDataMemory;
  const XjplFraming f = FramingOfJob(&job.op);
  XjplRecordBuffer record;
  record.Format<XjplRecord::FCGD>(f.cSoh, value, f.cEtb);
  KeepFirstFailure(hr, SendStartRecord(job, record, "\t// Data memory  \r\n"));
  if ((job.op.pDruckDaten->dwDocFeatures & DOC_FEATURE_UNICODE) == 0)
    WaitMilliseconds(kDataMemoryPauseMs);
}

// A printer that queues jobs drops an unfinished earlier one.
void SendOldJobAbort(const JobStart& job, HRESULT& hr) {
  const TREIBERSTRUKTUREN& settings = *job.op.pTreiberstrukturen;
  if ((settings.SuppFeatures.dwFeature[FEATURE_INTERFACE] & INTERFACEFLAG_QUEUE_JOB) == 0 ||
      !GroupOn(settings.Interface.dwDlgEnable, kDlgEnableFirstGroup) ||
      job.op.pDruckDaten->dwSendParam != 0 || settings.Interface.dwQueueJob != 0) {
    return;
  }
  const XjplFraming f = FramingOfJob(&job.op);
  XjplRecordBuffer record;
  record.Format<XjplRecord::RD>(f.cSoh, f.cEtb, f.cSoh, f.cEtb);
  KeepFirstFailure(hr, SendStartRecord(job, record, "\t// old job aborted \r\n"));
}

// The print-head mode of a colour printer by its ribbon.
void SendPrintHeadMode(const JobStart& job, HRESULT& hr) {
  if ((job.op.pDruckDaten->dwDocFeatures & DOC_FEATURE_COLORPRINT) == 0) return;
  const WORD ribbon = job.devmode != nullptr ? job.devmode->wFarbband : 0;
  const XjplFraming f = FramingOfJob(&job.op);
  XjplRecordBuffer record;
  if (ribbon >= 1 && ribbon <= kLastMode0Ribbon) {
    record.Format<XjplRecord::FCDL_0>(f.cSoh, f.cEtb);
  } else if (ribbon == kMode2Ribbon) {
    record.Format<XjplRecord::FCDL_2>(f.cSoh, f.cEtb);
  } else {
    record.Format<XjplRecord::FCDL_1>(f.cSoh, f.cEtb);
  }
  KeepFirstFailure(hr, SendStartRecord(job, record, "\t// print head mode \r\n"));
}

// The job's files and the job-start commands; the first failed command's result, else the last
// command's.
HRESULT SendJobStart(const JobStart& job) {
  const XJ_DEVMODE* devmode = job.devmode;
  DRUCKDATEN& print = *job.op.pDruckDaten;
  // Without its group a job is no card job, so that its data reach the spool.
  if (print.bMemCard == 1 &&
      (devmode == nullptr || !GroupOn(devmode->fw_dwDlgEnable, kDlgEnableSecondGroup))) {
    print.bMemCard = 0;
  }
  if (print.bMemCard == 1) PrepareMemoryCard(job);
  OpenJobLog(job);
  OpenCopy(job);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  HRESULT hr = SendTransferStart(job, now);
  SendPcTime(job, now, hr);
  SendDataMemory(job, hr);
  SendOldJobAbort(job, hr);
  const HRESULT params =
      SendParam(job.pdevobj, job.pUniDrv, devmode != nullptr ? devmode->wTearOffset0 : FALSE);
  if (FAILED(params)) {
    if (CLogFile* log = JobLogOf(&job.op))
      log->Write(TEXT("\r\nCommandCallback/StartJob() SendParam ERROR "));
  }
  KeepFirstFailure(hr, params);
  // The job parameters took the job's name again: it is the card's short name.
  if (print.bMemCard == 1) MakeSafeCardName(print.wcKurzName, FramingOfJob(&job.op));
  SendPrintHeadMode(job, hr);
  return hr;
}

// The printer, driver and private DEVMODE in the job log.
void WriteLogDumps(const JobStart& job) {
  if (job.op.pTreiberPfadDatei == nullptr || JobLogOf(&job.op) == nullptr) return;
  TREIBER_PFAD_DATEI& names = *job.op.pTreiberPfadDatei;
  if (names.LogFile.m_bOpened != 1) return;
  names.LogFile.WritePrinterInfos(job.hPrinter, kStartJobTitle);
  names.LogFile.WriteDriverInfos(job.hPrinter, kStartJobTitle, names.szPluginVersion);
  names.LogFile.WritePrivateDevMode(job.devmode, kStartJobTitle, names.szFullPrinterName,
                                    job.hPrinter);
}

// Steps 2 to 8 of the start: the blocks and the settings of the job. E_FAIL when a block is
// missing.
HRESULT ReadJobSettings(const JobStart& job) {
  HRESULT hr = S_OK;
  OEM_OP& op = job.op;
  Allocate(op, JobBlockPart::PrivDevmode, hr);
  Allocate(op, JobBlockPart::TreiberPfadDatei, hr);
  if (op.pTreiberPfadDatei != nullptr) SetUpNames(job);
  Allocate(op, JobBlockPart::Treiberstrukturen, hr);
  if (op.pTreiberstrukturen != nullptr && op.pTreiberPfadDatei != nullptr) {
    ReadInterface(job);
    MakeBaseName(job);
    OpenJobTrace(job);
    ReadStoredSettings(job);
    SetGpdNames(job);
  }
  Allocate(op, JobBlockPart::DruckDaten, hr);
  if (op.pDruckDaten != nullptr) {
    SetDocumentFeatures(job);
    RequireSplitCopies(job);
  }
  for (JobBlockPart part :
       {JobBlockPart::DocDaten, JobBlockPart::Bildanteile, JobBlockPart::KVBBBuffer}) {
    Allocate(op, part, hr);
  }
  if (op.pDruckDaten != nullptr && op.pTreiberstrukturen != nullptr) SetTransmission(job);
  if (op.pDruckDaten != nullptr && op.pTreiberstrukturen != nullptr &&
      op.pTreiberPfadDatei != nullptr) {
    SetDeviceOptions(job);
  }
  return hr;
}

// ReadJobSettings in one transaction of the store, so that the job's settings come from one
// state of the printer's stored values: an import that stores them anew while the job reads
// them is seen whole or not at all. Without a transaction the settings are read one by one.
HRESULT ReadSettingsAtOnce(const JobStart& job) {
  HANDLE transaction = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  const HRESULT hr = ReadJobSettings(job);
  if (transaction == INVALID_HANDLE_VALUE) return hr;
  if (!CommitTransaction(transaction)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "start_of_job.cpp",
                              "StartJob() CommitTransaction ERROR: %lu \r\n"),
                GetLastError());
  }
  CloseHandle(transaction);
  return hr;
}

RGBQUAD Bgr(BYTE blue, BYTE green, BYTE red) { return RGBQUAD{blue, green, red, 0}; }

// The grey palette: entry i is (i, i, i).
void FillGreyPalette(RGBQUAD* palette) {
  for (size_t i = 0; i < kPaletteEntries; ++i) {
    const auto level = static_cast<BYTE>(i);
    palette[i] = Bgr(level, level, level);
  }
}

// The palette of 250 greys and the 6-colour palette, from their templates: white-ish and black,
// red, yellow, green, blue and orange, black, the ribbon colour in entry 8, then greys (or light
// grey), and white.
void FillColourPalettes(RGBQUAD* grey250, RGBQUAD* six, RGBQUAD ribbon) {
  const RGBQUAD colours[] = {Bgr(54, 65, 239), Bgr(0, 242, 255), Bgr(90, 178, 0), Bgr(219, 159, 0),
                             Bgr(40, 148, 247)};
  const RGBQUAD black = Bgr(0, 0, 0);
  const RGBQUAD paper = Bgr(253, 253, 253);
  for (size_t i = 0; i < kPaletteEntries; ++i) {
    const auto level = static_cast<BYTE>(i - 8);
    grey250[i] = Bgr(level, level, level);
    six[i] = paper;
  }
  grey250[0] = paper;
  grey250[1] = six[0] = six[1] = black;
  for (size_t i = 0; i < std::size(colours); ++i) grey250[2 + i] = six[2 + i] = colours[i];
  grey250[7] = six[7] = black;
  grey250[8] = six[8] = ribbon;
  grey250[kPaletteEntries - 1] = six[kPaletteEntries - 1] = Bgr(255, 255, 255);
}

// Entry 8 of the colour palettes: the own ribbon colour (a COLORREF, red in the low byte) for the
// own-colour ribbon, else light grey.
RGBQUAD RibbonEntry(const XJ_DEVMODE* devmode) {
  if (devmode == nullptr || devmode->wFarbband != kOwnColourRibbon) return Bgr(245, 245, 245);
  const DWORD colour = devmode->dwRGBColorOwn1;
  return Bgr(static_cast<BYTE>(colour >> 16), static_cast<BYTE>(colour >> 8),
             static_cast<BYTE>(colour));
}

// Monochrome or colour page image; a colour printer's job may follow the document's colour setting.
void SetColourMode(const JobStart& job) {
  BILDVERARBEITUNG& image = *job.op.pBildverarbeitung;
  const XJ_DEVMODE* devmode = job.devmode;
  image.dmColor = 1;
  image.bFarbdrucker = 0;
  if (job.op.pDruckDaten == nullptr) return;
  if ((job.op.pDruckDaten->dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0) {
    const DEVMODEW* publicDevmode = job.pdevobj->pPublicDM;
    const bool documentDecides =
        devmode != nullptr && devmode->wForceColor == 0 && publicDevmode != nullptr;
    image.dmColor = documentDecides ? publicDevmode->dmColor : 2;
    image.bFarbdrucker = 1;
  } else if (devmode != nullptr) {
    image.dmColor = devmode->wDruckmodus == 0 ? 1 : 2;
  }
}

// The raster-line buffer off the quality path; on it the palettes and empty headers.
void SetUpQualityPath(const JobStart& job, HRESULT& hr) {
  OEM_OP& op = job.op;
  const DWORD docFeatures = op.pDruckDaten != nullptr ? op.pDruckDaten->dwDocFeatures : 0;
  if ((docFeatures & DOC_FEATURE_QUALITY) == 0) {
    Allocate(op, JobBlockPart::GraphBuf, hr);
    return;
  }
  BILDVERARBEITUNG& image = *op.pBildverarbeitung;
  const XJ_DEVMODE* devmode = job.devmode;
  if (op.pRGBBuffer != nullptr) {
    const bool colourPalettes =
        (docFeatures & DOC_FEATURE_COLORPRINT) != 0 ||
        (devmode != nullptr && devmode->wDruckmodus == 1 && devmode->wGrafikFilter <= 1);
    if (colourPalettes)
      FillColourPalettes(image.prgbq250Grey, image.prgbq6Colors, RibbonEntry(devmode));
    FillGreyPalette(image.prgbq);
  }
  image.bHeadersFilled = 0;
  image.bPaletteUsed = 0;
  image.bmInfoHeader.biHeight = 0;
  image.bmInfoHeader.biSizeImage = 0;
}

// The page image's block, palettes and heap. False when no heap can be had for the page image.
bool SetUpPageImage(const JobStart& job, HRESULT& hr) {
  OEM_OP& op = job.op;
  if (AllocateJobBlockPart(op, JobBlockPart::Bildverarbeitung) != S_OK) {
    if (CLogFile* log = JobLogOf(&op)) {
      log->Write(TEXT("\r\nCommandCallback/SendParam() pOemPDev->pOp->pBildverarbeitung ERROR "));
    }
    hr = E_FAIL;
    return true;
  }
  Allocate(op, JobBlockPart::RGBBuffer, hr);
  SetColourMode(job);
  op.hBufferHeap = GetProcessHeap();
  if (op.hBufferHeap == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "start_of_job.cpp",
                              "StartJob() no heap for the page image \r\n"));
    return false;
  }
  op.pBildverarbeitung->pBufStart = nullptr;
  op.pBildverarbeitung->dwBufSize = 0;
  SetUpQualityPath(job, hr);
  return true;
}

// The character buffer of the text path, the vector-font range and the scanner count.
void SetUpTextPath(const JobStart& job, HRESULT& hr) {
  OEM_OP& op = job.op;
  Allocate(op, JobBlockPart::ZeichenBuffer, hr);
  if (op.pDruckDaten != nullptr && op.pTreiberstrukturen != nullptr &&
      op.pTreiberstrukturen->bUseInternalTTF == 1) {
    GetVectorFonts(job.hPrinter, op.pDruckDaten);
  }
  if (op.pTreiberstrukturen != nullptr) op.pTreiberstrukturen->dwScanCounter = 1;
}

}  // namespace

void MakeSafeCardName(LPWSTR name, XjplFraming framing) {
  const auto neutral = static_cast<WCHAR>(NeutralCharacter(framing));
  WCHAR previous = 0;
  for (WCHAR* c = name; *c != 0; ++c) {
    const WCHAR original = *c;
    // A run of dots could lead out of the card's folder.
    const bool banned = BreaksRecord(original, framing) ||
                        StrChrW(TEXT("\\/:*?\"<>|"), original) != nullptr ||
                        (original == u'.' && previous == u'.');
    if (banned) *c = neutral;
    previous = original;
  }
}

HRESULT StartJob(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  auto* pOemPDev = pdevobj != nullptr ? static_cast<POEMPDEV>(pdevobj->pdevOEM) : nullptr;
  if (pOemPDev == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "start_of_job.cpp", "StartJob() pOemPDev missing \r\n"));
    return E_FAIL;
  }
  // A job block that is still there belongs to a job that has not ended; it is not taken over.
  if (pOemPDev->pOp != nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "start_of_job.cpp",
                              "StartJob() pOp of an earlier job still there \r\n"));
    return E_FAIL;
  }
  if (AllocateOemOp(pOemPDev) != S_OK) return E_FAIL;
  const JobStart job{pdevobj,
                     pUniDrv,
                     pOemPDev,
                     *pOemPDev->pOp,
                     static_cast<XJ_DEVMODE*>(pdevobj->pOEMDM),
                     pdevobj->hPrinter};
  HRESULT hr = ReadSettingsAtOnce(job);
  const OEM_OP& op = job.op;
  if (op.pTreiberstrukturen != nullptr && op.pTreiberPfadDatei != nullptr &&
      op.pDruckDaten != nullptr) {
    KeepFirstFailure(hr, SendJobStart(job));
  }
  WriteLogDumps(job);
  if (!SetUpPageImage(job, hr)) return E_FAIL;
  SetUpTextPath(job, hr);
  return JobStepResult(&job.op, hr);
}
