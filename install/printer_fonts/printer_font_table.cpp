// The rows of the printer font table.
#include "install/printer_fonts/printer_font_table.h"

namespace PrinterFontTable {

// Each row pairs a face with its file and printer font number; text face numbers run 1, 3, 5, 7,
// 9, then 20 and 21. The array's size is fixed by kTextFaceCount, so an extra row fails to compile
// while a missing row would be left with null names and number 0; the count must change with the
// rows.
const PrinterFontEntry TextFaces[kTextFaceCount] = {
    {TEXT("Swiss 721 Bold LP"), TEXT("TT0005M_.TTF"), 1},
    {TEXT("Zevor 721 AR"), TEXT("TT0003M_.TTF"), 3},
    {TEXT("Swiss 721 Light LP"), TEXT("TT0001M_.TTF"), 5},
    {TEXT("Zevovovavov OR"), TEXT("TT0031M_.TTF"), 7},
    {TEXT("Brush Script LP"), TEXT("TT0199M_.TTF"), 9},
    {TEXT("XJPL Command LP"), TEXT("XJCMDLP.TTF"), 20},
    {TEXT("XJ RFID"), TEXT("xj_rfid.TTF"), 21},
};

// Ratio variants share the symbology's number, as the three Code 39 rows all carry 30 and the
// three PZN8 rows 60. The rows are not in number order, since 47 and 48 for Code 128 A and B come
// before 38. The two GS1 files end in lowercase ".ttf", and that case is part of the file name the
// library matches.
const PrinterFontEntry BarcodeFaces[kBarcodeFaceCount] = {
    {TEXT("XJ Code 39 2:1"), TEXT("code39_2.TTF"), 30},
    {TEXT("XJ Code 39 5:2"), TEXT("code39_5.TTF"), 30},
    {TEXT("XJ Code 39 3:1"), TEXT("code39_3.TTF"), 30},
    {TEXT("XJ Code 2/5 interleaved 2:1"), TEXT("code25_2.TTF"), 31},
    {TEXT("XJ Code 2/5 interleaved 5:2"), TEXT("code25_5.TTF"), 31},
    {TEXT("XJ Code 2/5 interleaved 3:1"), TEXT("code25_3.TTF"), 31},
    {TEXT("XJ EAN 8"), TEXT("ean8.TTF"), 32},
    {TEXT("XJ EAN 13"), TEXT("ean13.TTF"), 33},
    {TEXT("XJ UPC A"), TEXT("upc_a.TTF"), 34},
    {TEXT("XJ UPC E"), TEXT("upc_e.TTF"), 35},
    {TEXT("XJ CODABAR"), TEXT("codabar.TTF"), 36},
    {TEXT("XJ Code 128"), TEXT("code128.TTF"), 37},
    {TEXT("XJ Code 128 A"), TEXT("code128a.TTF"), 47},
    {TEXT("XJ Code 128 B"), TEXT("code128b.TTF"), 48},
    {TEXT("XJ EAN ADD ON"), TEXT("eanaddon.TTF"), 38},
    {TEXT("XJ GS1 128"), TEXT("gs1_128.TTF"), 39},
    {TEXT("XJ Code 93"), TEXT("code93.TTF"), 40},
    {TEXT("XJ PZN-Code 2:1"), TEXT("pzn_2.TTF"), 41},
    {TEXT("XJ PZN-Code 5:2"), TEXT("pzn_5.TTF"), 41},
    {TEXT("XJ PZN-Code 3:1"), TEXT("pzn_3.TTF"), 41},
    {TEXT("XJ Code 39 extended 2:1"), TEXT("code39e2.TTF"), 46},
    {TEXT("XJ Code 39 extended 5:2"), TEXT("code39e5.TTF"), 46},
    {TEXT("XJ Code 39 extended 3:1"), TEXT("code39e3.TTF"), 46},
    {TEXT("XJ Identcode"), TEXT("identcod.TTF"), 44},
    {TEXT("XJ Leitcode"), TEXT("leitcode.TTF"), 43},
    {TEXT("XJ Pharmacode"), TEXT("pharmaco.TTF"), 49},
    {TEXT("XJ PDF417"), TEXT("pdf417.TTF"), 50},
    {TEXT("XJ Maxicode"), TEXT("maxicode.TTF"), 51},
    {TEXT("XJ DataMatrix"), TEXT("datamatr.TTF"), 52},
    {TEXT("XJ Codablock F"), TEXT("codabloc.TTF"), 53},
    {TEXT("XJ GS1 Databar"), TEXT("gs1datab.ttf"), 54},
    {TEXT("XJ ITF 5:2"), TEXT("itf_5.TTF"), 55},
    {TEXT("XJ ITF 2:1"), TEXT("itf_2.TTF"), 56},
    {TEXT("XJ QR Code"), TEXT("qrcode.TTF"), 57},
    {TEXT("XJ ITF 3:1"), TEXT("itf_3.TTF"), 58},
    {TEXT("XJ GS1 Datamatrix"), TEXT("gs1datam.ttf"), 59},
    {TEXT("XJ PZN8 Code 2:1"), TEXT("pzn8-21.TTF"), 60},
    {TEXT("XJ PZN8 Code 5:2"), TEXT("pzn8-52.TTF"), 60},
    {TEXT("XJ PZN8 Code 3:1"), TEXT("pzn8-31.TTF"), 60},
    {TEXT("XJ Aztec"), TEXT("aztec.TTF"), 61},
};

}  // namespace PrinterFontTable
