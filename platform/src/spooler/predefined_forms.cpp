// The system's predefined paper forms: the forms a fresh system's form list starts with, in the
// order of the platform's paper-size numbers 1 to 118, so that a predefined form's 1-based
// position in the list is its paper-size number (Letter 1, A4 9, "Envelope #9" 19).
#include <iterator>

#include "platform/sim_spooler.h"
#include "spooler/spooler_internal.h"

namespace xj::spl {
namespace {

// A predefined form: its name and its size in tenths of a millimetre, as the platform's
// documentation gives the paper sizes in millimetres (sizes given in inches converted and rounded
// to a tenth).
struct PredefinedForm {
  // UTF-16 name stored as the form's name; the two placeholder entries carry names of the form
  // "Reserved 48".
  const char16_t* name;
  // Width in tenths of a millimetre, for example 2159 for Letter's 215.9 mm; landscape and rotated
  // entries such as Ledger or "A4 Rotated" list the longer side here.
  LONG width;
  // Length in tenths of a millimetre; each rotated entry swaps width and length of its upright
  // twin, as in A4 2100 x 2970 against "A4 Rotated" 2970 x 2100.
  LONG length;
};

// Paper-size numbers 48 and 49 are reserved and name no paper; the two placeholders keep every
// later form at its number. They have the size of Letter, which comes first in any search by size.
constexpr PredefinedForm kPredefinedForms[] = {
    {u"Letter", 2159, 2794},                          // 1
    {u"Letter Small", 2159, 2794},                    // 2
    {u"Tabloid", 2794, 4318},                         // 3
    {u"Ledger", 4318, 2794},                          // 4
    {u"Legal", 2159, 3556},                           // 5
    {u"Statement", 1397, 2159},                       // 6
    {u"Executive", 1842, 2667},                       // 7
    {u"A3", 2970, 4200},                              // 8
    {u"A4", 2100, 2970},                              // 9
    {u"A4 Small", 2100, 2970},                        // 10
    {u"A5", 1480, 2100},                              // 11
    {u"B4 (JIS)", 2570, 3640},                        // 12
    {u"B5 (JIS)", 1820, 2570},                        // 13
    {u"Folio", 2159, 3302},                           // 14
    {u"Quarto", 2150, 2750},                          // 15
    {u"10x14", 2540, 3556},                           // 16
    {u"11x17", 2794, 4318},                           // 17
    {u"Note", 2159, 2794},                            // 18
    {u"Envelope #9", 984, 2254},                      // 19
    {u"Envelope #10", 1048, 2413},                    // 20
    {u"Envelope #11", 1143, 2635},                    // 21
    {u"Envelope #12", 1207, 2794},                    // 22
    {u"Envelope #14", 1270, 2921},                    // 23
    {u"C size sheet", 4318, 5588},                    // 24
    {u"D size sheet", 5588, 8636},                    // 25
    {u"E size sheet", 8636, 11176},                   // 26
    {u"Envelope DL", 1100, 2200},                     // 27
    {u"Envelope C5", 1620, 2290},                     // 28
    {u"Envelope C3", 3240, 4580},                     // 29
    {u"Envelope C4", 2290, 3240},                     // 30
    {u"Envelope C6", 1140, 1620},                     // 31
    {u"Envelope C65", 1140, 2290},                    // 32
    {u"Envelope B4", 2500, 3530},                     // 33
    {u"Envelope B5", 1760, 2500},                     // 34
    {u"Envelope B6", 1760, 1250},                     // 35
    {u"Envelope", 1100, 2300},                        // 36
    {u"Envelope Monarch", 984, 1905},                 // 37
    {u"6 3/4 Envelope", 921, 1651},                   // 38
    {u"US Std Fanfold", 3778, 2794},                  // 39
    {u"German Std Fanfold", 2159, 3048},              // 40
    {u"German Legal Fanfold", 2159, 3302},            // 41
    {u"B4 (ISO)", 2500, 3530},                        // 42
    {u"Japanese Postcard", 1000, 1480},               // 43
    {u"9x11", 2286, 2794},                            // 44
    {u"10x11", 2540, 2794},                           // 45
    {u"15x11", 3810, 2794},                           // 46
    {u"Envelope Invite", 2200, 2200},                 // 47
    {u"Reserved 48", 2159, 2794},                     // 48
    {u"Reserved 49", 2159, 2794},                     // 49
    {u"Letter Extra", 2413, 3048},                    // 50
    {u"Legal Extra", 2413, 3810},                     // 51
    {u"Tabloid Extra", 2969, 4572},                   // 52
    {u"A4 Extra", 2355, 3223},                        // 53
    {u"Letter Transverse", 2159, 2794},               // 54
    {u"A4 Transverse", 2100, 2970},                   // 55
    {u"Letter Extra Transverse", 2413, 3048},         // 56
    {u"Super A", 2270, 3560},                         // 57
    {u"Super B", 3050, 4870},                         // 58
    {u"Letter Plus", 2159, 3223},                     // 59
    {u"A4 Plus", 2100, 3300},                         // 60
    {u"A5 Transverse", 1480, 2100},                   // 61
    {u"B5 (JIS) Transverse", 1820, 2570},             // 62
    {u"A3 Extra", 3220, 4450},                        // 63
    {u"A5 Extra", 1740, 2350},                        // 64
    {u"B5 (ISO) Extra", 2010, 2760},                  // 65
    {u"A2", 4200, 5940},                              // 66
    {u"A3 Transverse", 2970, 4200},                   // 67
    {u"A3 Extra Transverse", 3220, 4450},             // 68
    {u"Japanese Double Postcard", 2000, 1480},        // 69
    {u"A6", 1050, 1480},                              // 70
    {u"Japanese Envelope Kaku #2", 2400, 3320},       // 71
    {u"Japanese Envelope Kaku #3", 2160, 2770},       // 72
    {u"Japanese Envelope Chou #3", 1200, 2350},       // 73
    {u"Japanese Envelope Chou #4", 900, 2050},        // 74
    {u"Letter Rotated", 2794, 2159},                  // 75
    {u"A3 Rotated", 4200, 2970},                      // 76
    {u"A4 Rotated", 2970, 2100},                      // 77
    {u"A5 Rotated", 2100, 1480},                      // 78
    {u"B4 (JIS) Rotated", 3640, 2570},                // 79
    {u"B5 (JIS) Rotated", 2570, 1820},                // 80
    {u"Japanese Postcard Rotated", 1480, 1000},       // 81
    {u"Double Japan Postcard Rotated", 1480, 2000},   // 82
    {u"A6 Rotated", 1480, 1050},                      // 83
    {u"Japan Envelope Kaku #2 Rotated", 3320, 2400},  // 84
    {u"Japan Envelope Kaku #3 Rotated", 2770, 2160},  // 85
    {u"Japan Envelope Chou #3 Rotated", 2350, 1200},  // 86
    {u"Japan Envelope Chou #4 Rotated", 2050, 900},   // 87
    {u"B6 (JIS)", 1280, 1820},                        // 88
    {u"B6 (JIS) Rotated", 1820, 1280},                // 89
    {u"12x11", 3048, 2794},                           // 90
    {u"Japan Envelope You #4", 1050, 2350},           // 91
    {u"Japan Envelope You #4 Rotated", 2350, 1050},   // 92
    {u"PRC 16K", 1460, 2150},                         // 93
    {u"PRC 32K", 970, 1510},                          // 94
    {u"PRC 32K(Big)", 970, 1510},                     // 95
    {u"PRC Envelope #1", 1020, 1650},                 // 96
    {u"PRC Envelope #2", 1020, 1760},                 // 97
    {u"PRC Envelope #3", 1250, 1760},                 // 98
    {u"PRC Envelope #4", 1100, 2080},                 // 99
    {u"PRC Envelope #5", 1100, 2200},                 // 100
    {u"PRC Envelope #6", 1200, 2300},                 // 101
    {u"PRC Envelope #7", 1600, 2300},                 // 102
    {u"PRC Envelope #8", 1200, 3090},                 // 103
    {u"PRC Envelope #9", 2290, 3240},                 // 104
    {u"PRC Envelope #10", 3240, 4580},                // 105
    {u"PRC 16K Rotated", 2150, 1460},                 // 106
    {u"PRC 32K Rotated", 1510, 970},                  // 107
    {u"PRC 32K(Big) Rotated", 1510, 970},             // 108
    {u"PRC Envelope #1 Rotated", 1650, 1020},         // 109
    {u"PRC Envelope #2 Rotated", 1760, 1020},         // 110
    {u"PRC Envelope #3 Rotated", 1760, 1250},         // 111
    {u"PRC Envelope #4 Rotated", 2080, 1100},         // 112
    {u"PRC Envelope #5 Rotated", 2200, 1100},         // 113
    {u"PRC Envelope #6 Rotated", 2300, 1200},         // 114
    {u"PRC Envelope #7 Rotated", 2300, 1600},         // 115
    {u"PRC Envelope #8 Rotated", 3090, 1200},         // 116
    {u"PRC Envelope #9 Rotated", 3240, 2290},         // 117
    {u"PRC Envelope #10 Rotated", 4580, 3240},        // 118
};
// Keeps the table at exactly the count the simulator declares, so dropping or adding an entry,
// which would shift every later paper-size number, fails to compile.
static_assert(std::size(kPredefinedForms) == xjsim::kPredefinedFormCount);

}  // namespace

// Seeds an empty form list with the table, adding the forms one by one in array order so that each
// form's position in the list can equal its paper-size number. It refuses to run on a list that
// already holds any form, since appending after existing forms would break that numbering.
DWORD AddPredefinedForms(sqlite3* db) {
  std::vector<FormRecord> existing;
  // The current forms are read first only to learn whether the list is empty; a failure to list
  // them is returned as is and nothing is added.
  if (const DWORD error = ListForms(db, existing); error != ERROR_SUCCESS) return error;
  // Any existing form, predefined or user-made, makes the call fail with ERROR_ALREADY_EXISTS and
  // leaves the list untouched.
  if (!existing.empty()) return ERROR_ALREADY_EXISTS;
  for (const PredefinedForm& predefined : kPredefinedForms) {
    FormRecord form;
    form.name = predefined.name;
    // Table values in tenths of a millimetre are scaled by 100 into thousandths of a millimetre:
    // Letter's 2159 x 2794 becomes 215900 x 279400.
    form.size = SIZEL{predefined.width * 100, predefined.length * 100};
    // The imageable area covers the whole sheet, from the origin to the full width and length, so
    // predefined forms have no margins.
    form.imageableArea = RECTL{0, 0, form.size.cx, form.size.cy};
    // Marks the form as a built-in one rather than one a user added.
    form.flags = FORM_BUILTIN;
    // Stops at the first form the store rejects and returns that error, so later entries of the
    // table are not attempted.
    if (const DWORD error = AddForm(db, form); error != ERROR_SUCCESS) return error;
  }
  return ERROR_SUCCESS;
}

}  // namespace xj::spl
