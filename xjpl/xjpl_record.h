// The printer's command language XJPL: the framing characters of records, the comment-line rule,
// the catalogue of every record the driver sends (as format strings), and the buffer a record is
// formatted into before it is sent. Formatting a record needs no job: the settings core's command
// builder, both plug-ins and the parameter export format their records here.
//
// In a format the first "%c" is the start character and the last "%c" the end character (where the
// record is framed). A command record is the start character, the code padded with '-' to six
// characters and 'r', the value, and the end character; a fixed-width value has eight characters
// at its smallest, so such a record is 17 bytes unless a number needs more digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "platform.h"

// The start and end character of every framed record of a job.
struct XjplFraming {
  char cSoh;
  char cEtb;
};
inline constexpr XjplFraming kSohEtbFraming{0x01, 0x17};
inline constexpr XjplFraming kCaretFraming{'^', '_'};

// What stands for a framing character inside a text of the job (its name, an object's text), so
// that the text cannot end its record or start another: '_', or '#' where '_' frames the records,
// or '~' where both do.
char NeutralCharacter(XjplFraming f);

// True for a control byte or a framing character: it would end or break the record it stands in.
inline bool BreaksRecord(DWORD c, XjplFraming f) {
  return c < 0x20 || c == 0x7F || c == static_cast<BYTE>(f.cSoh) || c == static_cast<BYTE>(f.cEtb);
}

// Writes the neutral character over every character of a narrow or wide text that would break
// its record.
template <typename Char>
void NeutraliseRecordText(Char* text, XjplFraming f) {
  const char neutral = NeutralCharacter(f);
  for (; *text != 0; ++text) {
    if (BreaksRecord(static_cast<std::make_unsigned_t<Char>>(*text), f))
      *text = static_cast<Char>(neutral);
  }
}

// Comment lines follow the commands when dwPrnFileComment is 1 or 3, or bEnableBackup is 1.
bool CommentLinesWanted(DWORD dwPrnFileComment, DWORD bEnableBackup);

// A comment line with its CR LF holds at most kCommentLineSize - 1 characters.
inline constexpr size_t kCommentLineSize = 100;

enum class XjplRecord {
  // Job and page control
  FJDTS,
  FCIB,
  FCIA,
  FCGD,
  RD,
  FCDL_0,
  FCDL_1,
  FCDL_2,
  FBF,
  FGA,
  FBE,
  FBE_8,
  FBG,
  FBEB_SpacePage,
  FBEB_Page,
  FBEB_SpaceHash,
  FBEB_Hash,
  FBEB,
  FCCN,
  FCCN_2Digits,
  FCDH_1,
  FCDH_0,
  FBA,
  FBAA,
  FBBA,
  FBBE,
  FBH,
  FBH_1To,
  FBC,
  FE,
  EC,
  FBM_1,
  FBM_2,
  // Label, layout and print parameters
  FCCL,
  FCCM,
  FCCM_0,
  FCCO,
  EE,
  FCCJ,
  FCCHA,
  FCCHA_1,
  FCCHB,
  FCCD,
  FCCE,
  FCAA,
  FCAB,
  FCAB_2,
  FCDA,
  FCDNC,
  FCDN,
  FCDN_1,
  FCDO,
  FCDND,
  // Device settings, photocell and shift optimisation
  FCDEA,
  FCSDFC,
  FCCG,
  FCDE,
  FCDB,
  FCDJ,
  FCDEB,
  FCDRFC,
  FCDRSX,
  FCDRSY,
  FCDRSR,
  FCDRSZ,
  // Mounted options
  FCDC,
  FCCF,
  FCCC,
  FCSDA,
  FCDD,
  FCDD_1,
  FBBD,
  FCSCA,
  FCSCB,
  FCSCC,
  FCSCD,
  FCDM,
  FCDMA,
  FCDMB,
  FCDMC,
  FCDMD,
  FCDME,
  FCPA,
  FCPB,
  FCPC,
  FCPD,
  FCPE,
  FCPF,
  FCPG,
  FCPH,
  FCPK,
  FCPL,
  FCPM,
  FCPN,
  FCPO,
  // Print modules
  FCADD,
  FCADG,
  FCADH,
  FCADI,
  FCADK,
  FCADL,
  FCADLA_0,
  FCADLA,
  FCADM,
  FCADO_0,
  FCADO_1,
  FCNB,
  FCNA,
  FCCM_Partner,
  // The user-interface plug-in's commands and its command builder's unpadded forms
  FCMAC,
  FCB,
  FCMQ,
  FF,
  FX,
  FCDE_0,
  FCDE_1,
  FCDA_0,
  FCDB_00,
  FBC_NoValue,
  FBAA_14,
  FBAA_17,
  FCADD_Builder,
  FCADK_Builder,
  FCADLA_Builder,
  FCADG_Builder,
  FCADH_Builder,
  FCADI_Builder,
  FCADL_Builder,
  FCADM_Builder,
  // Other framed records
  MA_Standard,
  MA,
  PageStart,
  D_Bitmap,
  D_Band,
  AX,
  A_LengthField,
  // Printer objects in the extended protocol: the field definition (AM) and the parameters of each
  // object kind behind it, the field content (BM) and the extra records (AC)
  AM,
  AM_Text,
  AM_BasePoint,
  AM_Linear,
  AM_PDF417,
  AM_Maxicode,
  AM_DataMatrix,
  AM_CodablockF,
  AM_GS1Databar,
  AM_ITF,
  AM_QRCode,
  AM_GS1DataMatrix,
  AM_Aztec,
  BM,
  BM_Scanner,
  AC_ITF,
  AC_Colour,
  // Records of the command font's lines: field records renumbered to the page's field count, and
  // the
  // field definitions of its barcode lines (field, Y, X, readable line, then the code's values)
  AM_Field,
  AM_FieldAt,
  AC_Field,
  AM_LinePDF417,
  AM_LineMaxicode,
  AM_LineDataMatrix,
  AM_LineCodablockF,
  AM_LineGS1DataMatrix,
  AM_LineGS1Databar,
  AM_LineQRCode,
  AM_LineITF14,
  AM_LineAztec,
  AM_LineLinear,
  // Printer objects in the short protocol
  AB_Barcode,
  AB_Text,
  B,
  C,
  // An object's text sent as a record of its own
  DirectObject,
  // Unframed sequences
  XJPLStartStop,
  XJPLStartStop_Reset,
};

// How a record is laid out: a command with a value of eight characters at its smallest, a command
// with a value of any length, or another form.
enum class XjplForm { Fixed, Free, Other };

struct XjplCatalogueEntry {
  XjplRecord id;
  XjplForm form;
  const char* code;
  const char* format;
};

// clang-format off
inline constexpr XjplCatalogueEntry kXjplCatalogue[] = {
  {XjplRecord::FJDTS, XjplForm::Fixed, "FJDTS", "%cFJDTS-r--------%c"},            // data transfer start
  {XjplRecord::FCIB, XjplForm::Fixed, "FCIB", "%cFCIB--r%02u%02u%02u--%c"},        // PC time
  {XjplRecord::FCIA, XjplForm::Fixed, "FCIA", "%cFCIA--r%02u%02u%02u--%c"},        // PC date
  {XjplRecord::FCGD, XjplForm::Fixed, "FCGD", "%cFCGD--r%u-------%c"},             // data memory
  {XjplRecord::RD, XjplForm::Other, "RD", "%cRD----r0-------%c%cRD----r2-------%c"},  // abort of an old job
  {XjplRecord::FCDL_0, XjplForm::Fixed, "FCDL", "%cFCDL--r0-------%c"},            // print-head modes
  {XjplRecord::FCDL_1, XjplForm::Fixed, "FCDL", "%cFCDL--r1-------%c"},
  {XjplRecord::FCDL_2, XjplForm::Fixed, "FCDL", "%cFCDL--r2-------%c"},
  {XjplRecord::FBF, XjplForm::Free, "FBF", "%cFBF---r%c"},                         // multi-page job start
  {XjplRecord::FGA, XjplForm::Fixed, "FGA", "%cFGA---r--------%c"},                // delete print memory
  {XjplRecord::FBE, XjplForm::Free, "FBE", "%cFBE---r%s%c"},                       // job name
  {XjplRecord::FBE_8, XjplForm::Free, "FBE", "%cFBE---r%8.8s%c"},
  {XjplRecord::FBG, XjplForm::Free, "FBG", "%cFBG---r%u%c"},                       // page number
  {XjplRecord::FBEB_SpacePage, XjplForm::Free, "FBEB", "%cFBEB--r PAGE%u%c"},      // job id of the page
  {XjplRecord::FBEB_Page, XjplForm::Free, "FBEB", "%cFBEB--rPAGE%u%c"},
  {XjplRecord::FBEB_SpaceHash, XjplForm::Free, "FBEB", "%cFBEB--r # %u%c"},
  {XjplRecord::FBEB_Hash, XjplForm::Free, "FBEB", "%cFBEB--r# %u%c"},
  {XjplRecord::FBEB, XjplForm::Free, "FBEB", "%cFBEB--r%u%c"},
  {XjplRecord::FCCN, XjplForm::Fixed, "FCCN", "%cFCCN--r%01lu-------%c"},          // printer code page
  {XjplRecord::FCCN_2Digits, XjplForm::Fixed, "FCCN", "%cFCCN--r%02lu------%c"},
  {XjplRecord::FCDH_1, XjplForm::Fixed, "FCDH", "%cFCDH--r1-------%c"},            // inverse print on, off
  {XjplRecord::FCDH_0, XjplForm::Fixed, "FCDH", "%cFCDH--r0-------%c"},
  {XjplRecord::FBA, XjplForm::Fixed, "FBA", "%cFBA---r%02u------%c"},              // objects of the page
  {XjplRecord::FBAA, XjplForm::Free, "FBAA", "%cFBAA--r%u%c"},                     // field count
  {XjplRecord::FBBA, XjplForm::Fixed, "FBBA", "%cFBBA--r%05u---%c"},               // copies
  {XjplRecord::FBBE, XjplForm::Fixed, "FBBE", "%cFBBE--r%05u---%c"},               // copies of this page
  {XjplRecord::FBH, XjplForm::Free, "FBH", "%cFBH---r%s%c"},                       // pages to print
  {XjplRecord::FBH_1To, XjplForm::Free, "FBH", "%cFBH---r1-%u%c"},
  {XjplRecord::FBC, XjplForm::Fixed, "FBC", "%cFBC---r%c-------%c"},               // print start
  {XjplRecord::FE, XjplForm::Fixed, "FE", "%cFE----r--------%c"},                  // form feed
  {XjplRecord::EC, XjplForm::Other, "EC", "%cEC000000%c"},                         // single cut
  {XjplRecord::FBM_1, XjplForm::Fixed, "FBM", "%cFBM---r1-------%c"},              // image record modes
  {XjplRecord::FBM_2, XjplForm::Fixed, "FBM", "%cFBM---r2-------%c"},

  {XjplRecord::FCCL, XjplForm::Fixed, "FCCL", "%cFCCL--r%07u-%c"},                 // label length, 0.01 mm
  {XjplRecord::FCCM, XjplForm::Fixed, "FCCM", "%cFCCM--r%05u---%c"},               // gap, 0.01 mm
  {XjplRecord::FCCM_0, XjplForm::Fixed, "FCCM", "%cFCCM--r00000---%c"},
  {XjplRecord::FCCO, XjplForm::Fixed, "FCCO", "%cFCCO--r%07u-%c"},                 // label width, 0.01 mm
  {XjplRecord::EE, XjplForm::Other, "EE", "%cEE%02u%04u%c"},                       // gap and length in mm
  {XjplRecord::FCCJ, XjplForm::Fixed, "FCCJ", "%cFCCJ--r%u-------%c"},             // alignment
  {XjplRecord::FCCHA, XjplForm::Fixed, "FCCHA", "%cFCCHA-r%u-------%c"},           // label columns
  {XjplRecord::FCCHA_1, XjplForm::Fixed, "FCCHA", "%cFCCHA-r1-------%c"},
  {XjplRecord::FCCHB, XjplForm::Fixed, "FCCHB", "%cFCCHB-r%03u-----%c"},           // column pitch
  {XjplRecord::FCCD, XjplForm::Fixed, "FCCD", "%cFCCD--r%c%03ld----%c"},           // Y offset
  {XjplRecord::FCCE, XjplForm::Fixed, "FCCE", "%cFCCE--r%c%03ld----%c"},           // X offset
  {XjplRecord::FCAA, XjplForm::Fixed, "FCAA", "%cFCAA--r%03lu-----%c"},            // print speed
  {XjplRecord::FCAB, XjplForm::Fixed, "FCAB", "%cFCAB--r%03lu-----%c"},            // contrast
  {XjplRecord::FCAB_2, XjplForm::Fixed, "FCAB-2", "%cFCAB-2r%03lu-----%c"},        // contrast of the colour print
  {XjplRecord::FCDA, XjplForm::Fixed, "FCDA", "%cFCDA--r%d-------%c"},             // label type
  {XjplRecord::FCDNC, XjplForm::Fixed, "FCDNC", "%cFCDNC-r%04u----%c"},            // material number
  {XjplRecord::FCDN, XjplForm::Fixed, "FCDN", "%cFCDN--r%c-------%c"},             // label rotated
  {XjplRecord::FCDN_1, XjplForm::Fixed, "FCDN", "%cFCDN--r1-------%c"},
  {XjplRecord::FCDO, XjplForm::Fixed, "FCDO", "%cFCDO--r%c-------%c"},             // label mirrored
  {XjplRecord::FCDND, XjplForm::Fixed, "FCDND", "%cFCDND-r%01u-------%c"},         // rotation in quarter turns

  {XjplRecord::FCDEA, XjplForm::Fixed, "FCDEA", "%cFCDEA-r%02lu------%c"},         // photocell scan position
  {XjplRecord::FCSDFC, XjplForm::Fixed, "FCSDFC", "%cFCSDFCr%d-------%c"},         // label change
  {XjplRecord::FCCG, XjplForm::Fixed, "FCCG", "%cFCCG--r+%03ld----%c"},            // tear-off offset
  {XjplRecord::FCDE, XjplForm::Fixed, "FCDE", "%cFCDE--r%1lu-------%c"},           // photocell type
  {XjplRecord::FCDB, XjplForm::Fixed, "FCDB", "%cFCDB--r%d%d------%c"},            // ribbon control
  {XjplRecord::FCDJ, XjplForm::Fixed, "FCDJ", "%cFCDJ--r%u-------%c"},             // ribbon save
  {XjplRecord::FCDEB, XjplForm::Fixed, "FCDEB", "%cFCDEB-r%03u-----%c"},           // photocell PWM value
  {XjplRecord::FCDRFC, XjplForm::Fixed, "FCDRFC", "%cFCDRFCr%c%04ld---%c"},        // R correction
  {XjplRecord::FCDRSX, XjplForm::Fixed, "FCDRSX", "%cFCDRSXr%c%05d--%c"},          // X shift
  {XjplRecord::FCDRSY, XjplForm::Fixed, "FCDRSY", "%cFCDRSYr%c%05d--%c"},          // Y shift
  {XjplRecord::FCDRSR, XjplForm::Fixed, "FCDRSR", "%cFCDRSRr%06d--%c"},            // lanes
  {XjplRecord::FCDRSZ, XjplForm::Fixed, "FCDRSZ", "%cFCDRSZr%c%05d--%c"},          // R shift

  {XjplRecord::FCDC, XjplForm::Fixed, "FCDC", "%cFCDC--r%1lu-------%c"},           // dispenser mode
  {XjplRecord::FCCF, XjplForm::Fixed, "FCCF", "%cFCCF--r+%02lu-----%c"},           // dispenser photocell level
  {XjplRecord::FCCC, XjplForm::Fixed, "FCCC", "%cFCCC--r+%03ld----%c"},            // dispenser and cutter offset
  {XjplRecord::FCSDA, XjplForm::Fixed, "FCSDA", "%cFCSDA-r+%03ld----%c"},          // dispenser offset
  {XjplRecord::FCDD, XjplForm::Fixed, "FCDD", "%cFCDD--r%1lu-------%c"},           // cutter mode
  {XjplRecord::FCDD_1, XjplForm::Fixed, "FCDD", "%cFCDD--r1-------%c"},            // end cut
  {XjplRecord::FBBD, XjplForm::Fixed, "FBBD", "%cFBBD--r%04lu----%c"},             // cutter interval
  {XjplRecord::FCSCA, XjplForm::Fixed, "FCSCA", "%cFCSCA-r+%03ld----%c"},          // cutter offset
  {XjplRecord::FCSCB, XjplForm::Fixed, "FCSCB", "%cFCSCB-r+%03ld----%c"},          // double cut
  {XjplRecord::FCSCC, XjplForm::Fixed, "FCSCC", "%cFCSCC-r%03ld-----%c"},          // cut width
  {XjplRecord::FCSCD, XjplForm::Fixed, "FCSCD", "%cFCSCD-r%lu-------%c"},          // cutter control
  {XjplRecord::FCDM, XjplForm::Fixed, "FCDM", "%cFCDM--r%1lu%1lu%1lu%1lu----%c"},  // scanner
  {XjplRecord::FCDMA, XjplForm::Fixed, "FCDMA", "%cFCDMA-r%04lu----%c"},           // scan offset
  {XjplRecord::FCDMB, XjplForm::Fixed, "FCDMB", "%cFCDMB-r%04lu----%c"},           // scan length
  {XjplRecord::FCDMC, XjplForm::Fixed, "FCDMC", "%cFCDMC-r%1lu-------%c"},         // scan mode
  {XjplRecord::FCDMD, XjplForm::Fixed, "FCDMD", "%cFCDMD-r%04lu----%c"},           // scan delay
  {XjplRecord::FCDME, XjplForm::Fixed, "FCDME", "%cFCDME-r%04lu----%c"},           // scan timeout
  {XjplRecord::FCPA, XjplForm::Fixed, "FCPA", "%cFCPA--r%u-------%c"},             // applicator
  {XjplRecord::FCPB, XjplForm::Fixed, "FCPB", "%cFCPB--r%u-------%c"},
  {XjplRecord::FCPC, XjplForm::Fixed, "FCPC", "%cFCPC--r%04u----%c"},
  {XjplRecord::FCPD, XjplForm::Fixed, "FCPD", "%cFCPD--r%04u----%c"},
  {XjplRecord::FCPE, XjplForm::Fixed, "FCPE", "%cFCPE--r%u-------%c"},
  {XjplRecord::FCPF, XjplForm::Fixed, "FCPF", "%cFCPF--r%04u----%c"},
  {XjplRecord::FCPG, XjplForm::Fixed, "FCPG", "%cFCPG--r%u-------%c"},
  {XjplRecord::FCPH, XjplForm::Fixed, "FCPH", "%cFCPH--r%04u----%c"},
  {XjplRecord::FCPK, XjplForm::Fixed, "FCPK", "%cFCPK--r%04u----%c"},
  {XjplRecord::FCPL, XjplForm::Fixed, "FCPL", "%cFCPL--r%04u----%c"},
  {XjplRecord::FCPM, XjplForm::Fixed, "FCPM", "%cFCPM--r%01u-------%c"},
  {XjplRecord::FCPN, XjplForm::Fixed, "FCPN", "%cFCPN--r%04u----%c"},
  {XjplRecord::FCPO, XjplForm::Fixed, "FCPO", "%cFCPO--r%04u----%c"},

  {XjplRecord::FCADD, XjplForm::Fixed, "FCADD", "%cFCADD-r%04lu----%c"},           // i-type service position
  {XjplRecord::FCADG, XjplForm::Fixed, "FCADG", "%cFCADG-r%03lu-----%c"},          // i-type back speed
  {XjplRecord::FCADH, XjplForm::Fixed, "FCADH", "%cFCADH-r%lu-------%c"},          // i-type mode
  {XjplRecord::FCADI, XjplForm::Fixed, "FCADI", "%cFCADI-r%02lu------%c"},         // cycle
  {XjplRecord::FCADK, XjplForm::Fixed, "FCADK", "%cFCADK-r%05lu---%c"},            // i-type print position
  {XjplRecord::FCADL, XjplForm::Fixed, "FCADL", "%cFCADL-r%04lu----%c"},           // i-type offset
  {XjplRecord::FCADLA_0, XjplForm::Fixed, "FCADLA", "%cFCADLAr%05lu--0%c"},        // offset with unit digit
  {XjplRecord::FCADLA, XjplForm::Fixed, "FCADLA", "%cFCADLAr%05lu--%lu%c"},
  {XjplRecord::FCADM, XjplForm::Fixed, "FCADM", "%cFCADM-r%03lu-----%c"},          // i-type ribbon speed
  {XjplRecord::FCADO_0, XjplForm::Fixed, "FCADO", "%cFCADO-r0-------%c"},          // product-family module type
  {XjplRecord::FCADO_1, XjplForm::Fixed, "FCADO", "%cFCADO-r1-------%c"},
  {XjplRecord::FCNB, XjplForm::Fixed, "FCNB", "%cFCNB--r%05lu0--%c"},              // partner module first-label offset
  {XjplRecord::FCNA, XjplForm::Fixed, "FCNA", "%cFCNA--r%02lu------%c"},           // partner module lanes
  {XjplRecord::FCCM_Partner, XjplForm::Fixed, "FCCM", "%cFCCM--r%05lu---%c"},      // partner module gap

  {XjplRecord::FCMAC, XjplForm::Fixed, "FCMAC", "%cFCMAC-r%03u-----%c"},           // photocell threshold
  {XjplRecord::FCB, XjplForm::Fixed, "FCB", "%cFCB---r--------%c"},                // measure the label
  {XjplRecord::FCMQ, XjplForm::Fixed, "FCMQ", "%cFCMQ--r0-------%c"},              // status
  {XjplRecord::FF, XjplForm::Fixed, "FF", "%cFF----r--------%c"},                  // test print
  {XjplRecord::FX, XjplForm::Fixed, "FX", "%cFX----r0-------%c"},                  // send and save the settings
  {XjplRecord::FCDE_0, XjplForm::Fixed, "FCDE", "%cFCDE--r0-------%c"},
  {XjplRecord::FCDE_1, XjplForm::Fixed, "FCDE", "%cFCDE--r1-------%c"},
  {XjplRecord::FCDA_0, XjplForm::Fixed, "FCDA", "%cFCDA--r0-------%c"},
  {XjplRecord::FCDB_00, XjplForm::Fixed, "FCDB", "%cFCDB--r00------%c"},
  {XjplRecord::FBC_NoValue, XjplForm::Fixed, "FBC", "%cFBC---r--------%c"},
  {XjplRecord::FBAA_14, XjplForm::Free, "FBAA", "%cFBAA--r14%c"},
  {XjplRecord::FBAA_17, XjplForm::Free, "FBAA", "%cFBAA--r17%c"},
  {XjplRecord::FCADD_Builder, XjplForm::Free, "FCADD", "%cFCADD-r%lu%c"},
  {XjplRecord::FCADK_Builder, XjplForm::Free, "FCADK", "%cFCADK-r%05lu%c"},
  {XjplRecord::FCADLA_Builder, XjplForm::Free, "FCADLA", "%cFCADLAr%05lu--%lu%c"},
  {XjplRecord::FCADG_Builder, XjplForm::Free, "FCADG", "%cFCADG-r%lu%c"},
  {XjplRecord::FCADH_Builder, XjplForm::Free, "FCADH", "%cFCADH-r%lu%c"},
  {XjplRecord::FCADI_Builder, XjplForm::Free, "FCADI", "%cFCADI-r%lu%c"},
  {XjplRecord::FCADL_Builder, XjplForm::Free, "FCADL", "%cFCADL-r%04lu%c"},
  {XjplRecord::FCADM_Builder, XjplForm::Free, "FCADM", "%cFCADM-r%03lu%c"},

  {XjplRecord::MA_Standard, XjplForm::Other, "MA", "%cMA:\\STANDARD\\%s*%d%c"},   // memory-card file, long name
  {XjplRecord::MA, XjplForm::Other, "MA", "%cMA:\\%s*%d%c"},                       // memory-card file
  {XjplRecord::PageStart, XjplForm::Other, "#05", "%c#0500001B0004AY%c%c%c"},      // page start without graphics
  {XjplRecord::D_Bitmap, XjplForm::Other, "D", "%cD%04d%03d%03d"},                 // raster line of a bitmap
  {XjplRecord::D_Band, XjplForm::Other, "D", "%cD%04u%03d%03u"},                   // raster line of a band
  {XjplRecord::AX, XjplForm::Other, "AX", "%cAX000%06d%06d1%c"},                   // PCX image
  {XjplRecord::A_LengthField, XjplForm::Other, "A", "%cA%02u%03u-000-00000000000%c%cB%02u%c"},  // empty field carrying a continuous label's length (mm)

  {XjplRecord::AM, XjplForm::Other, "AM", "AM[%u]%d;%u;0;%u;"},                  // field, Y, X, object type
  {XjplRecord::AM_Text, XjplForm::Other, "AM", "%u;%u;%u;%u;%u"},                // rotation, font, height, width, distance
  {XjplRecord::AM_BasePoint, XjplForm::Other, "AM", ";%u"},                      // base point of a text or linear code
  {XjplRecord::AM_Linear, XjplForm::Other, "AM", "%u;%u;%u;%u;%u;%u"},           // rotation, height, wide, narrow, check digit, readable line
  {XjplRecord::AM_PDF417, XjplForm::Other, "AM", "%d;%d;%d;%d;%d;%d;%d;%d;%d"},
  {XjplRecord::AM_Maxicode, XjplForm::Other, "AM", "%d;%d;%d;%d;%d;%d;%d;"},
  {XjplRecord::AM_DataMatrix, XjplForm::Other, "AM", "%d;%d;%d;%d;%d;%d;%d"},
  {XjplRecord::AM_CodablockF, XjplForm::Other, "AM", "%d;%d;%d;%d;%d;%d;%d"},
  {XjplRecord::AM_GS1Databar, XjplForm::Other, "AM", "%d;%d;%d;%d;%d;%d;"},
  {XjplRecord::AM_ITF, XjplForm::Other, "AM", "%d;%d;%d;%d;%d;%d;%d"},
  {XjplRecord::AM_QRCode, XjplForm::Other, "AM", "%d;%d;%c;%d;%d;%c;%d"},
  {XjplRecord::AM_GS1DataMatrix, XjplForm::Other, "AM", "%d;%d;%d;%d;%d;%d;%d"},
  {XjplRecord::AM_Aztec, XjplForm::Other, "AM", "%d;%d;%d;%d;%d;0;%d"},
  {XjplRecord::BM, XjplForm::Other, "BM", "BM[%u]%s"},                           // field content
  {XjplRecord::BM_Scanner, XjplForm::Other, "BM", "BM[%u]=SV(1;%d)%s"},          // content the scanner verifies
  {XjplRecord::AC_ITF, XjplForm::Other, "AC", "AC[%d]BT=%d;BW=%d;QZ=%d"},        // bearer bar, its width, quiet zone
  {XjplRecord::AC_Colour, XjplForm::Other, "AC", "AC[%u]PH=2"},                  // printed by the second head
  {XjplRecord::AM_Field, XjplForm::Other, "AM", "AM[%d]"},
  {XjplRecord::AM_FieldAt, XjplForm::Other, "AM", "AM[%d]%d;%d;"},
  {XjplRecord::AC_Field, XjplForm::Other, "AC", "AC[%d]"},
  {XjplRecord::AM_LinePDF417, XjplForm::Other, "AM", "AM[%d]%d;%d;%d;50;%d;%d;%d;%d;%d;%d;%d;%d;%d"},
  {XjplRecord::AM_LineMaxicode, XjplForm::Other, "AM", "AM[%d]%d;%d;%d;51;%d;0;%d;%d;%d;0;%d"},
  {XjplRecord::AM_LineDataMatrix, XjplForm::Other, "AM", "AM[%d]%d;%d;%d;52;%d;%d;%d;%d;%d;%d;%d"},
  {XjplRecord::AM_LineCodablockF, XjplForm::Other, "AM", "AM[%d]%d;%d;%d;53;%d;%d;%d;%d;%d;%d;%d"},
  {XjplRecord::AM_LineGS1DataMatrix, XjplForm::Other, "AM", "AM[%d]%d;%d;%d;59;%d;%d;%d;%d;%d;%d;%d"},
  {XjplRecord::AM_LineGS1Databar, XjplForm::Other, "AM", "AM[%d]%d;%d;%d;54;%d;%d;%d;%d;%d;0;%d"},
  {XjplRecord::AM_LineQRCode, XjplForm::Other, "AM", "AM[%d]%d;%d;%d;57;%d;%d;%c;%d;%d;%c;%d"},
  {XjplRecord::AM_LineITF14, XjplForm::Other, "AM", "AM[%d]%d;%d;%d;56;%d;%d;%d;%d;%d;%d;%d"},
  {XjplRecord::AM_LineAztec, XjplForm::Other, "AM", "AM[%d]%d;%d;%d;61;%d;%d;%d;%d;%d;0;%d"},
  {XjplRecord::AM_LineLinear, XjplForm::Other, "AM", "AM[%d]%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d"},
  {XjplRecord::AB_Barcode, XjplForm::Other, "AB", "%cAB%02u%04u-%04u0%01u%02u%02u--------%c%s"},
  {XjplRecord::AB_Text, XjplForm::Other, "AB", "%cAB%02u%04u-%04u0%01u%02u%02u%03u%03u%02u%c%s"},
  {XjplRecord::B, XjplForm::Other, "B", "%cB%02u%s%c%s"},                         // field content
  {XjplRecord::C, XjplForm::Other, "C", "%cC%02u%c%02u%02u%01u%c%s"},             // barcode options
  {XjplRecord::DirectObject, XjplForm::Other, "direct", "%c%s%c%s"},

  {XjplRecord::XJPLStartStop, XjplForm::Other, "XJPLStartStop", "XJPLStartStop%02X%02X"},  // own framing
  {XjplRecord::XJPLStartStop_Reset, XjplForm::Other, "XJPLStartStop", "XJPLStartStop----"},
};
// clang-format on

// ---------------------------------------------------------------------------
// Proofs over the catalogue and over the arguments a record is formatted with.

namespace xjpl_detail {

// One conversion of a format: its type character (0 for none, '?' for one we do not know) and the
// fewest characters it writes.
struct Conversion {
  char type;
  size_t minWidth;
  size_t end;  // index just behind it
};

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The conversion or literal character at format[i].
constexpr Conversion ConversionAt(std::string_view format, size_t i) {
  if (format[i] != '%') return {0, 1, i + 1};
  ++i;
  if (i < format.size() && format[i] == '%') return {0, 1, i + 1};
  while (i < format.size() &&
         (format[i] == '-' || format[i] == '+' || format[i] == '0' || format[i] == ' '))
    ++i;
  size_t width = 0;
  while (i < format.size() && IsDigit(format[i]))
    width = width * 10 + static_cast<size_t>(format[i++] - '0');
  if (i < format.size() && format[i] == '.') {
    ++i;
    while (i < format.size() && IsDigit(format[i])) ++i;
  }
  if (i < format.size() && format[i] == 'l') ++i;
  if (i >= format.size()) return {'?', 0, i};
  const char type = format[i];
  switch (type) {
    case 'c':
      return {type, 1, i + 1};
    case 'd':
    case 'u':
    case 'X':
      return {type, width > 1 ? width : 1, i + 1};
    case 's':
      return {type, width, i + 1};
    default:
      return {'?', 0, i + 1};
  }
}

// The fewest characters format[begin, end) writes; SIZE_MAX when it holds a conversion we do not
// know.
constexpr size_t MinWidth(std::string_view format, size_t begin, size_t end) {
  size_t width = 0;
  for (size_t i = begin; i < end;) {
    const Conversion conversion = ConversionAt(format, i);
    if (conversion.type == '?') return SIZE_MAX;
    width += conversion.minWidth;
    i = conversion.end;
  }
  return width;
}

// A command's name: the code padded with '-' to six characters, then 'r', behind the start
// character.
constexpr bool HasCommandName(std::string_view format, std::string_view code) {
  if (format.size() < 11 || format.substr(0, 2) != "%c" || format.substr(format.size() - 2) != "%c")
    return false;
  if (code.size() > 6 || format[8] != 'r' || format.substr(2, code.size()) != code) return false;
  for (size_t i = 2 + code.size(); i < 8; ++i) {
    if (format[i] != '-') return false;
  }
  return true;
}

constexpr bool EntryIsSound(const XjplCatalogueEntry& entry) {
  const std::string_view format = entry.format;
  if (MinWidth(format, 0, format.size()) == SIZE_MAX) return false;
  switch (entry.form) {
    case XjplForm::Fixed:
      return HasCommandName(format, entry.code) && MinWidth(format, 9, format.size() - 2) == 8;
    case XjplForm::Free:
      return HasCommandName(format, entry.code);
    case XjplForm::Other:
      return true;
  }
  return false;
}

// Every row sits at the index of its id and is well formed for its form.
constexpr bool CatalogueIsSound() {
  for (size_t i = 0; i < std::size(kXjplCatalogue); ++i) {
    if (static_cast<size_t>(kXjplCatalogue[i].id) != i || !EntryIsSound(kXjplCatalogue[i]))
      return false;
  }
  return true;
}

// What an argument may be: a 32-bit (or smaller) integer for %c, %d, %u and %X, narrow text for %s.
template <typename T>
constexpr char ArgumentKind() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool> && sizeof(U) <= 4) return 'i';
  if constexpr (std::is_same_v<U, char*> || std::is_same_v<U, const char*>) return 's';
  return '?';
}

// The arguments match the format's conversions in number and kind.
template <typename... Args>
constexpr bool ArgumentsMatch(std::string_view format) {
  constexpr char kinds[] = {ArgumentKind<Args>()..., 0};
  size_t next = 0;
  for (size_t i = 0; i < format.size();) {
    const Conversion conversion = ConversionAt(format, i);
    i = conversion.end;
    if (conversion.type == 0) continue;
    if (next == sizeof...(Args) || kinds[next++] != (conversion.type == 's' ? 's' : 'i'))
      return false;
  }
  return next == sizeof...(Args);
}

}  // namespace xjpl_detail

static_assert(xjpl_detail::CatalogueIsSound(), "a catalogue row is out of place or malformed");

constexpr const XjplCatalogueEntry& XjplEntryOf(XjplRecord id) {
  return kXjplCatalogue[static_cast<size_t>(id)];
}

// ---------------------------------------------------------------------------
// A record being built: formatted into kXjplRecordSize bytes (with room for the formatter's null)
// and sent with its exact length. A record that does not fit is marked so and keeps no bytes; the
// send path refuses it rather than send it cut short.

inline constexpr size_t kXjplRecordSize = 60;

class XjplRecordBuffer {
 public:
  // Formats the record from the catalogue's format, with the framing characters among the
  // arguments where the format has them. The argument kinds are checked when compiling.
  template <XjplRecord id, typename... Args>
  void Format(Args... args) {
    static_assert(
        xjpl_detail::ArgumentsMatch<Args...>(kXjplCatalogue[static_cast<size_t>(id)].format),
        "the arguments do not match the record's format");
    FormatFrom(XjplEntryOf(id).code, XjplEntryOf(id).format, args...);
  }

  // Appends a text behind the record (a comment with its line end).
  void Append(LPCSTR text);

  const char* Data() const { return text_; }
  DWORD Size() const { return cb_; }
  bool Fits() const { return fits_; }
  const char* Code() const { return code_; }

 private:
  void FormatFrom(const char* code, const char* format, ...);

  char text_[kXjplRecordSize] = {};
  DWORD cb_ = 0;
  bool fits_ = true;
  const char* code_ = "";
};
