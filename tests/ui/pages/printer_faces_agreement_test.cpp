// The printer faces the pages know and the faces the rendering plug-in recognises must agree: a
// face the pages offer as a printer font prints in the same printer font.
#include <gtest/gtest.h>

#include <string>

#include "platform/sim_gdi.h"
#include "renderer/page/vector_fonts.h"
#include "renderer/state/job_block.h"
#include "renderer/state/oem_pdev.h"
#include "support/test_support.h"
#include "ui/pages/printer_faces.h"

namespace {

// The renderer's vector font of a plain (not simulated bold) TrueType face in a job that uses the
// printer's vector fonts.
INT RendererFontOf(LPCWSTR face) {
  TREIBERSTRUKTUREN settings{};
  settings.bUseInternalTTF = 1;
  OEM_OP op{};
  op.pTreiberstrukturen = &settings;
  OEMPDEV pdev{};
  pdev.pOp = &op;
  xjsim::TextObjectFields fields;
  fields.text = u"x";
  fields.positions = {{0, 0}};
  fields.faceName = face;
  const xjsim::TextObject object(fields);
  return GetVectorTrueTypeIndex(&pdev, object.Font(), nullptr);
}

// Every face of the pages' text-face table is a face of the renderer's map with the same printer
// font number, the command font (24) and the RFID face (23) among them.
TEST(PrinterFacesAgreementTest, TheRendererPrintsEachTextFaceInItsPrinterFont) {
  for (const TextFontEntry& row : TextFontTable) {
    EXPECT_EQ(RendererFontOf(row.pszFaceName), static_cast<INT>(row.ullFontNumber))
        << xjtest::Narrow(row.pszFaceName);
  }
}

// The installer's printer font table (its faces and numbers) belongs here once it is built: each
// of its text faces must name the same face with the same number in TextFontTable, except the
// command font and the RFID face, which that table numbers 20 and 21 (rows 6 and 7 here: 24, 23).

}  // namespace
