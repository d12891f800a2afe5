// The paths of the data-transmission page: a path shown shortened in a visible static and whole in
// a hidden one (the page reads paths back from the hidden ones only), the folder picker, and the
// checks of the command and print-data files the page names.
#pragma once

#include <string>

#include "platform.h"

// Which pair of statics LogFilePfadAnzeigen writes.
inline constexpr int kLogFolderPath = 0;     // 6115 and 6118
inline constexpr int kExternalFilePath = 1;  // 6115 and 6132
inline constexpr int kCommandFilePath = 2;   // 6112 and 6133
inline constexpr int kBackupFolderPath = 3;  // 6117 and 6134 (and any other kind)

// Which folder VerzeichnisSuchen asks for.
inline constexpr int kPickLogFolder = 3;
inline constexpr int kPickBackupFolder = 1;

// The endings of the files the page names.
inline constexpr char16_t kCommandFileEnding[] = u".txt";
inline constexpr char16_t kPrintFileEnding[] = u".prn";

// The shortened text of a path: what follows "Eigene Dateien" and one more character behind
// "...", else the path from "My Documents" or else "Documents" on, else the whole path; at most
// MAX_PATH - 1 characters.
std::u16string ShortPathText(const std::u16string& path);

// Shows the path shortened in the kind's visible static and whole in its hidden one; an empty
// path empties both.
void LogFilePfadAnzeigen(HWND hDlg, LPCWSTR path, int kind);
// The whole path of the kind's hidden static.
std::u16string ShownFullPath(HWND hDlg, int kind);

// Lets the user pick a folder (kPickLogFolder or kPickBackupFolder) in the shell's folder picker,
// starting from the path shown; shows a chosen folder and answers TRUE when it differs from the
// one shown before. A cancelled or failed picker changes nothing; nor does a folder whose name
// the settings file cannot carry, which a message box (texts at languageOffset) refuses.
BOOL VerzeichnisSuchen(HWND hDlg, int kind, DWORD languageOffset);

// True when the path ends in the ending, whatever the case of its letters.
bool HasEnding(const std::u16string& path, const char16_t* ending);
// True for a file name the page accepts: the path holds a "\", ends in the ending and its part
// from the last "\" on has at least six characters ("\a.txt").
bool AcceptedFileName(const std::u16string& path, const char16_t* ending);

// The stored path of a command or print-data file as the page keeps it: a folder (isFolder) is
// replaced by driverFolder; a path without the ending gets "\" + driverName + ending. An empty
// path, or one without a "\", gives an empty text.
std::u16string NormalisedFilePath(std::u16string path, bool isFolder,
                                  const std::u16string& driverFolder,
                                  const std::u16string& driverName, const char16_t* ending);

// The path names an existing folder.
bool FolderExists(LPCWSTR path);
// The path names a file that can be opened for reading.
bool FileReadable(LPCWSTR path);

// Cuts a stored path (MAX_PATH characters) in place at its first control character, which no
// path holds; letters beyond ASCII stay, each a byte of the settings file up to 255.
void CutAtControlCharacter(LPWSTR path);

// A stored log or backup folder (MAX_PATH characters) as the page keeps it: cut at its first
// control character; a text that is empty or holds no "\" is replaced by the user's log folder of
// the driver.
void KeepStoredFolder(HANDLE hPrinter, LPWSTR folder);

// The user's profile folder.
std::u16string ProfileFolder();
