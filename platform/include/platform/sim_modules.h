// Controls of the modules area for hosts, tools and tests: the resource compiler, resource-only
// modules, and the script and record of message boxes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xjsim {

// ---------------------------------------------------------------------------
// Resource compiler
//
// Resource scripts are UTF-8 text (code page 65001): a narrow string "..." is read as UTF-8, so
// it means the same as L"..."; \xhh gives U+00hh, \xhhhh in L"..." U+hhhh. The compiler knows
// STRINGTABLE, VERSIONINFO, DIALOGEX, BITMAP, ICON and LANGUAGE, and the preprocessor lines
// #include (of a .h or .c file only the directives count), #define without parameters, #undef,
// #ifdef, #ifndef, #else, #endif, #pragma once, #pragma code_page(65001) and #error; anything else
// is an error "file:line: message".

struct CompiledResources {
  std::vector<unsigned char> data;   // resource data as it lies in a module
  std::vector<std::string> sources;  // host paths of the scripts and every file they included
  std::string error;                 // "file:line: message" of the first error; "" on success
};

// Compiles resource scripts (host paths) into one resource data block. "name" includes are
// looked up beside the including file, then in includeDirs; <name> includes in includeDirs.
CompiledResources CompileResourceFiles(const std::vector<std::string>& rcPaths,
                                       const std::vector<std::string>& includeDirs = {});

// Compiles the text of a resource script; displayName stands in error messages, files that
// BITMAP and ICON statements name are looked up in baseDir (host path; "" for the current folder).
CompiledResources CompileResourceText(std::string_view rcText, const std::string& displayName,
                                      const std::string& baseDir = "");

// Writes a resource-only module (resource data without code) compiled from rcText to a host
// path, as xjsystem writes the system's own modules. Returns an error text, or "".
std::string WriteResourceOnlyModule(const std::string& hostPath, std::string_view rcText,
                                    const std::string& baseDir = "");

// Last reason why a module could not be loaded (the dynamic loader's message); "" when none.
std::string ModuleLoadErrorText();

// ---------------------------------------------------------------------------
// Message boxes

struct MessageBoxRecord {
  bool hasOwner = false;
  std::u16string text;
  std::u16string caption;
  unsigned type = 0;      // MB_* flags as given
  int answer = 0;         // IDOK, IDNO, ...
  bool answered = false;  // by the script or XJ_MESSAGEBOX_ANSWERS, not by its default button
};

// Answers for the next message boxes of this process, in order; replaces the answers of
// XJ_MESSAGEBOX_ANSWERS ("IDNO,IDYES"). Once they are used up, boxes get their default button.
void ScriptMessageBoxAnswers(const std::vector<int>& answers);

// The boxes this process showed, oldest first; Clear forgets them.
std::vector<MessageBoxRecord> RecordedMessageBoxes();
void ClearRecordedMessageBoxes();

// Host path of the system's message box record, one line per box of any process:
//   answer=IDOK type=0x00000040 caption="..." text="..."
// (UTF-8; backslash, quote, CR, LF and tab escaped as \\ \" \r \n \t).
std::string MessageBoxLogPath();

}  // namespace xjsim
