// Trace output of a driver module: two module-wide trace files, the dialog trace (user-interface
// plug-in) and the job trace (rendering plug-in), and the writers that every function traces
// through. Lines go to the dialog trace when it is open, else to the job trace, else nowhere.
#pragma once

#include "platform.h"

// Longest trace line in characters (wide lines) or bytes (narrow lines), with its null; a longer
// line is cut to kTraceLineSize - 1 characters.
inline constexpr size_t kTraceLineSize = 368;

// The usual form of a driver trace line as one wide literal: the module tag ("UNI", "UI", "LIB",
// "EKX", with "ERROR " in front for error lines), the source file in parentheses, a colon and two
// blanks, then the text ("Function() message \r\n"):
//   DebugPrintW(XJ_TRACE_LINE("UNI", "enablepdev.cpp", "EnablePDEV() dwMode %u \r\n"), dwMode);
#define XJ_TRACE_LINE(tag, file, text) TEXT(tag "(" file "):  " text)

// Formats a line into a stack buffer (cut at 367 characters), drops one line feed at its very end
// and writes it to the open trace file (text mode: the ANSI code page, "\n" written as CR LF).
// Returns TRUE at once, formatting nothing, while no trace file is open; FALSE for a null format.
BOOL DebugPrintW(LPCWSTR format, ...);
BOOL DebugPrintA(LPCSTR format, ...);

// Open the dialog trace or the job trace at path (created or truncated, text mode) unless it is
// open already, and trace the result. TRUE when that trace is open afterwards.
BOOL OpenDlgDebugFile(LPCWSTR path);
BOOL OpenDebugFile(LPCWSTR path);

// Traces both handles, then closes the dialog trace and the job trace where open.
void CloseDebugFile();
