// The bits of the supported-feature words of SUPP_FEATURES (word indexes FEATURE_INTERFACE ... in
// settings/records/printer_records.h). Each bit is one item of its word's block in the settings XML
// group "Features"; the names follow the items.
#pragma once

#include "platform.h"

// FEATURE_INTERFACE ("Interface").
inline constexpr DWORD INTERFACEFLAG_COMPRESSION = 0x1;          // "Compression"
inline constexpr DWORD INTERFACEFLAG_EXTENDED_PROT = 0x2;        // "Extended_Prot"
inline constexpr DWORD INTERFACEFLAG_QUEUE_JOB = 0x4;            // "Queue_Job"
inline constexpr DWORD INTERFACEFLAG_JOBNAME = 0x8;              // "Jobname"
inline constexpr DWORD INTERFACEFLAG_CODEPAGE = 0x10;            // "Codepage"
inline constexpr DWORD INTERFACEFLAG_CLEAR_PRINT_MEM = 0x20;     // "Clear_Print_Mem"
inline constexpr DWORD INTERFACEFLAG_CONTLABEL = 0x40;           // "ContLabel"
inline constexpr DWORD INTERFACEFLAG_USERDEF_SOHETB = 0x80;      // "Userdef_SOHETB": own framing
inline constexpr DWORD INTERFACEFLAG_EXTENDED_CODEPAGE = 0x100;  // "Extended_Codepage"
inline constexpr DWORD INTERFACEFLAG_FW_JOBNAME = 0x200;         // "FW_Jobname"

// FEATURE_PRINT ("Print").
inline constexpr DWORD PRINTFLAG_Y_OFFSET = 0x1;        // "Y_Offset"
inline constexpr DWORD PRINTFLAG_X_OFFSET = 0x2;        // "X_Offset"
inline constexpr DWORD PRINTFLAG_TEAROFF_OFFSET = 0x4;  // "Tearoff_Offset"
inline constexpr DWORD PRINTFLAG_CONTRAST = 0x8;        // "Contrast"
inline constexpr DWORD PRINTFLAG_SPEED = 0x10;          // "Speed"
inline constexpr DWORD PRINTFLAG_SPEED_STEPS10 = 0x20;  // "Speed_10_Step"
inline constexpr DWORD PRINTFLAG_LABELCHANGE = 0x40;    // "Labelchange"

// FEATURE_PHOTOCELL ("Photocell").
inline constexpr DWORD PHOTOCELLFLAG_TYPE = 0x1;            // "Type"
inline constexpr DWORD PHOTOCELLFLAG_RIBBON_CONTROL = 0x2;  // "Ribbon_Control"
inline constexpr DWORD PHOTOCELLFLAG_SENSIBILITY = 0x4;     // "Sensibility"
inline constexpr DWORD PHOTOCELLFLAG_SCANPOSITION = 0x8;    // "Scanposition"
inline constexpr DWORD PHOTOCELLFLAG_RIBBON_CONT_2 = 0x10;  // "Ribbon_Cont_2": on or off only
inline constexpr DWORD PHOTOCELLFLAG_NORMAL_2 = 0x20;       // "Normal_2"
inline constexpr DWORD PHOTOCELLFLAG_ULTRASONIC = 0x40;     // "Ultrasonic"
inline constexpr DWORD PHOTOCELLFLAG_REFLEXION = 0x80;      // "Reflexion"

// FEATURE_DISPENSER ("Dispenser").
inline constexpr DWORD DISPENSERFLAG_ON = 0x1;                // "On"
inline constexpr DWORD DISPENSERFLAG_IO_STATIC = 0x2;         // "IO_Static"
inline constexpr DWORD DISPENSERFLAG_IO_DYNAMIC = 0x4;        // "IO_Dynamic"
inline constexpr DWORD DISPENSERFLAG_PHOTOCELL = 0x8;         // "Photocell"
inline constexpr DWORD DISPENSERFLAG_CONTINOUS = 0x10;        // "Continous"
inline constexpr DWORD DISPENSERFLAG_SEPARATE_OFFSET = 0x20;  // "Separate_Offset"
inline constexpr DWORD DISPENSERFLAG_NO_OFFSET = 0x40;        // "No_Offset"
inline constexpr DWORD DISPENSERFLAG_NO_LEVEL = 0x80;         // "No_Level"

// FEATURE_CUTTER ("Cutter").
inline constexpr DWORD CUTTERFLAG_MODE = 0x1;             // "Mode"
inline constexpr DWORD CUTTERFLAG_DOUBLE_CUT = 0x2;       // "Double_Cut"
inline constexpr DWORD CUTTERFLAG_CUT_WIDTH = 0x4;        // "Cut_Width"
inline constexpr DWORD CUTTERFLAG_SEPARATE_OFFSET = 0x8;  // "Separate_Offset"
inline constexpr DWORD CUTTERFLAG_CONTROL = 0x10;         // "Control"

// FEATURE_SCANNER ("Scanner").
inline constexpr DWORD SCANNERFLAG_MODE = 0x1;     // "Mode"
inline constexpr DWORD SCANNERFLAG_PORTS_2 = 0x2;  // "Ports_2"

// FEATURE_RZT ("RZT", the i-type print module); bits 0x2 and 0x4 have no item.
inline constexpr DWORD RZTFLAG_SERVICEPNT = 0x1;       // "ServicePnt"
inline constexpr DWORD RZTFLAG_BACKSPEED = 0x8;        // "Backspeed"
inline constexpr DWORD RZTFLAG_MODE = 0x10;            // "Mode"
inline constexpr DWORD RZTFLAG_CONDITION = 0x20;       // "Condition"
inline constexpr DWORD RZTFLAG_CYCLE = 0x40;           // "Cycle"
inline constexpr DWORD RZTFLAG_OFFSET = 0x80;          // "Offset"
inline constexpr DWORD RZTFLAG_RIBBONSPEED = 0x100;    // "Ribbonspeed"
inline constexpr DWORD RZTFLAG_PRINTPOSITION = 0x200;  // "Printposition"

// FEATURE_RZTC ("RZTC", the c-type print module).
inline constexpr DWORD RZTCFLAG_IO_STATIC = 0x1;   // "IO_Static"
inline constexpr DWORD RZTCFLAG_IO_DYNAMIC = 0x2;  // "IO_Dynamic"
inline constexpr DWORD RZTCFLAG_CONTINOUS = 0x4;   // "Continous"
inline constexpr DWORD RZTCFLAG_OFFSET = 0x8;      // "Offset"
inline constexpr DWORD RZTCFLAG_CYCLE = 0x10;      // "Cycle"

// FEATURE_APPLICATOR ("Applicator").
inline constexpr DWORD APPLICATORFLAG_MODE = 0x1;  // "Mode"

// FEATURE_SHIFTOPTIM ("Shiftoptim").
inline constexpr DWORD SHIFTOPTIMFLAG_MODE = 0x1;         // "Mode"
inline constexpr DWORD SHIFTOPTIMFLAG_RCORRECTION = 0x2;  // "RCorrection"
inline constexpr DWORD SHIFTOPTIMFLAG_XSHIFT = 0x4;       // "XShift"
inline constexpr DWORD SHIFTOPTIMFLAG_YSHIFT = 0x8;       // "YShift"
inline constexpr DWORD SHIFTOPTIMFLAG_LANES = 0x10;       // "Lanes"
inline constexpr DWORD SHIFTOPTIMFLAG_RSHIFT = 0x20;      // "RShift"

// FEATURE_FENWOLD (the partner print module; no settings XML block). The partner block of the
// private DEVMODE marks the values to send with the same bits (fw_dwSend).
inline constexpr DWORD FENWOLDFLAG_CONTRAST = 0x1;
inline constexpr DWORD FENWOLDFLAG_HEAD_DOWN = 0x2;
inline constexpr DWORD FENWOLDFLAG_RIBBON_START = 0x4;
inline constexpr DWORD FENWOLDFLAG_X_OFFSET = 0x8;
inline constexpr DWORD FENWOLDFLAG_LABEL_OFFSET = 0x10;  // first label offset
inline constexpr DWORD FENWOLDFLAG_GAP = 0x20;
inline constexpr DWORD FENWOLDFLAG_LANES = 0x40;
