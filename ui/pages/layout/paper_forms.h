// The paper-form list of the layout page's size group: the drop-down list of the forms that the
// universal driver offers and the spooler knows, each entry's item value its form id, and the
// display of the selected form's id and size.
#pragma once

#include <array>
#include <span>

#include "platform.h"
#include "ui/pages/layout/form_pairing.h"
#include "ui/resource_ids.h"

// Item values of the list beside the form ids 1 to n: the user-defined entry and an entry without
// a spooler form.
inline constexpr DWORD kUserDefinedFormId = 256;
inline constexpr DWORD kNoFormId = 0;
// What an entry without a spooler form answers: the size of envelope number 9.
inline constexpr DWORD kUnknownFormId = 19;
inline constexpr INT kUnknownFormWidth = 984;
inline constexpr INT kUnknownFormLength = 2254;

// A form name with the double null of a stored value.
inline constexpr size_t kFormNameBufferChars = kFormNameMaxChars + 2;
using FormNameBuffer = std::array<WCHAR, kFormNameBufferChars>;

// Fills the form list from the universal driver's form item and the spooler's forms of the
// sheet's printer, and selects the wanted form (else the public DEVMODE's dmFormName, else the
// user-defined entry, which sets *pbUserDefinedSelected). Duplicate names are emptied in the form
// item; a relabelled label form's text goes into relabelBuffers[i] (owned by the page for the
// life of the sheet, one for each option i of the item), at which the option's pData then points.
// When the wanted form's spooler form (of exactly that name) differs from the private DEVMODE's
// size by more than 0.1 mm, that size is adopted, the page is marked changed and the result is 1;
// else 0.
BOOL ListUnidrvForms(HWND hDlg, POEMCUIPPARAM pOemCUIPParam, POPTITEM pFormItem, LPCWSTR wantedName,
                     HMODULE hModule, BOOL bUserDefinedForm, DWORD dwSprachOffset,
                     BOOL* pbUserDefinedSelected, std::span<FormNameBuffer> relabelBuffers);

// The selected entry's form id, width and length (tenths of a millimetre) and name (formName:
// kFormNameMaxChars + 1 characters, or null), shown in the id text and the width and length
// fields. An entry without a spooler form answers 19, 984 x 2254 and leaves the name; the
// user-defined entry 256, 0 x 0. Nothing is answered without a selection or when the spooler's
// list cannot be read. The selection's index (CB_ERR for none).
SHORT GetSelectedFormData(HWND hDlg, HANDLE hPrinter, LPWSTR formName, DWORD* pdwFormId,
                          INT* piWidth, INT* piLength, HMODULE hModule, DWORD dwSprachOffset);
