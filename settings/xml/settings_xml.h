// The settings XML: the one text format in which the driver's settings live outside the registry
// (the per-model settings file beside the GPD, and exported settings files), and its reader.
//
// The format is line-oriented: 8-bit text, one element a line, the root "XSDKVRConfig", groups
// ("<Printer>" ... "</Printer>") holding blocks ("<Dispenser>" ... "</Dispenser>") holding items
// ("<Level>25</Level>"), some items directly in a group. In the per-model file a block may also
// stand with "_Min" and "_Max" appended to its name, holding the limits of its numeric items.
// The reader finds groups, blocks and items by substring tests on whole lines; it is no XML parser.
// It reads a file once when it opens it and keeps it in memory with an index of its tags; a file
// opened again while its size and last write time are unchanged is not read again.
//
// One reader state serves the module: at most one file is open, and the first one opened stays in
// use until CloseXML. A thread that opens a file, or runs a reader session, owns the reader until
// the file is closed and the session ends; another thread's reader calls wait for that.
#pragma once

#include <cstdio>

#include "platform.h"

// Results of the reader functions.
inline constexpr INT XML_KEINE_DATEI = 0;     // no file could be opened
inline constexpr INT XML_CANCEL = 1;          // the per-model path cannot be built; out of memory
inline constexpr INT XML_OK = 5;              // found, or file opened
inline constexpr INT XML_FALSCHER_ROOT = 6;   // the group was not found
inline constexpr INT XML_FALSCHER_ITEM1 = 7;  // the block (or single-line item) was not found
inline constexpr INT XML_FALSCHER_ITEM2 = 8;  // the item was not found in its block

inline constexpr WCHAR kXmlRootName[] = TEXT("XSDKVRConfig");
inline constexpr WCHAR kXmlMinSuffix[] = TEXT("_Min");
inline constexpr WCHAR kXmlMaxSuffix[] = TEXT("_Max");
// The per-model file is the GPD's path (or the folder and "DriverName") followed by this.
inline constexpr WCHAR kXmlExtension[] = TEXT(".XML");

// Characters of a value buffer and of the file name, with the null.
inline constexpr size_t kXmlValueChars = 260;

// The highest character of the 8-bit text: each byte is the character of its code, so a character
// above it has no byte in the file.
inline constexpr WCHAR kXmlHighestChar = 0xFF;

// Opens a settings XML for reading: path, or with a null path the per-model file of the printer.
// While a file is open the path is ignored (traced) and XML_OK returned. XML_KEINE_DATEI when the
// file cannot be opened or the path does not fit; XML_CANCEL when the per-model path cannot be
// built.
INT OpenXML(HANDLE hPrinter, LPCWSTR path);

// Closes the open file. 1 when a file was open, else 0.
INT CloseXML();

// Finds one value in the open file, opening the per-model file of hPrinter for this call when none
// is open. group is a bare group name ("DeviceOptions"); block a block's start tag ("<Dispenser>",
// "<Dispenser_Min>"), a single-line item's start tag ("<HeadWidthByte>") or a bare word that any
// line containing it matches ("Short"); item a bare item name, or null for a single-line item.
// value (kXmlValueChars characters) receives the text behind the tag up to the next "<", cut to
// 259 characters, and is empty when nothing was found. restart has no effect: every call looks
// from the top of the file. Returns one of the results above.
INT ReadXML(HANDLE hPrinter, LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR value,
            BOOL restart);

// True when the open file holds the root element's start tag ("<XSDKVRConfig", with or without
// attributes) and behind it the start tag of the bare group name; a file of anything else lacks
// them. FALSE while no file is open.
BOOL SettingsXmlHasGroup(LPCWSTR group);

// Opens path, or with a null path the per-model file as OpenXML finds it,
// for the readers. XML_OK when the file exists and OpenXML succeeds (also when another file is
// open already and stays in use), else XML_KEINE_DATEI. flag is not used.
INT OpenSettingsXML(HANDLE hPrinter, DWORD flag, LPCWSTR path);

// A reader's hold on the module's reader state for its whole run: it waits while another thread
// owns the reader, and when it ends (the outermost one of its thread) it closes a per-model file
// that a read opened on its own, so that the next reader starts from a closed reader again. A file
// that a caller opened with OpenXML or OpenSettingsXML stays open until that caller's CloseXML.
class SettingsXmlSession {
 public:
  SettingsXmlSession();
  ~SettingsXmlSession();
  SettingsXmlSession(const SettingsXmlSession&) = delete;
  SettingsXmlSession& operator=(const SettingsXmlSession&) = delete;
};

// Trace formats of the scan, each with one %s (the end tag), or null for no trace.
struct XmlScanTraces {
  LPCWSTR groupEndFound;  // the group's end tag ended the search for the group
  LPCWSTR blockEndFound;  // a block's end tag sent the search back to the group
};

// The lookup of ReadXML, for every reader of this format, on a stream: reads file from where it
// stands, line by line, and looks for the group's start tag, then the block text, then the item's
// start tag, by the rules ReadXML describes. Lines are read whole, whatever their length. On
// XML_OK value (kXmlValueChars characters) holds the value; otherwise value is untouched.
// *groupLine (optional) receives the file position of the start of the line where the group's
// start tag was last found. XML_FALSCHER_ROOT also when a name does not fit or memory runs out.
INT ScanSettingsXml(FILE* file, LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR value,
                    const XmlScanTraces& traces, LONG* groupLine);

// The same lookup in a file held in memory, from its line fromLine on, with the same results,
// values and traces; the tags are found through the document's index. *groupLine (optional)
// receives the line where the group's start tag was last found.
class XmlDocument;
INT FindSettingsXml(const XmlDocument& document, size_t fromLine, LPCWSTR group, LPCWSTR block,
                    LPCWSTR item, LPWSTR value, const XmlScanTraces& traces, size_t* groupLine);
