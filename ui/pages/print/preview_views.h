// What the quality view and the colour-print view share: the views beside the preview, whose
// settings change the sample picture while the user edits.
#pragma once

#include "ui/pages/print/print_page_internal.h"

// The ribbon colours of wFarbband 1 to 6 are "active": the colour rules and the colour preview
// apply.
bool RibbonActive(const XJ_DEVMODE& devmode);
// The sheet's printer prints in colour (DOC_FEATURE_COLORPRINT).
bool ColourPrinting(const PrintRecords& records);

// True when the screen point lies within the first width x height pixels of the client area of
// the field, which is shown and enabled (a field the user may not change is not stepped).
bool WheelOverField(HWND hDlg, int id, POINT screen, LONG width, LONG height);

// One wheel notch on a value: up by step for a positive delta when the value is at most
// highestToRise, down by step otherwise when it is at least lowestToFall. The stepped value, or
// the value unchanged.
INT WheelStep(INT value, int delta, INT step, INT highestToRise, INT lowestToFall);

// A setting that the sample picture shows changed: with DOC_FEATURE_QUALITY the picture is freed
// (so it is loaded again), and the preview is repainted.
void PreviewSettingChanged(HWND hDlg, const PrintRecords& records, bool resetFilter);
