// The text path as the universal driver drives it: the job of the printer objects (254 dots per
// inch, a label 1000 dots wide, the extended protocol) on a surface of the device, with the
// integrity string of imported settings, the slots' character buffer and the driver's own
// DrvTextOut, which records every text handed back to it. Texts are replayed from recorded runs:
// the glyph origins of each run, the layout flags and the background rectangle, and the font.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "page/object_fixture.h"
#include "platform.h"
#include "platform/sim_gdi.h"
#include "renderer/page/text_output.h"
#include "stored_devmode_fixture.h"

namespace xjtest {

// The faces of the recorded texts.
inline constexpr char16_t kPrinterFace[] = u"XJPL Font 3";
inline constexpr char16_t kCommandFace[] = u"XJPL Command LP";
inline constexpr char16_t kArial[] = u"Arial";

// A recorded text: glyphs every 20 dots to the right from its origin, in one run unless runSize
// splits it, on a background 30 dots high, 24 of them above the baseline.
struct RecordedText {
  std::u16string text;
  POINTL at;
  std::u16string face = kPrinterFace;
  FLONG fontType = FO_TYPE_DEVICE;
  ULONG faceIndex = 3;
  ULONG runSize = 0;
};

inline xjsim::TextObjectFields FieldsOf(const RecordedText& t) {
  xjsim::TextObjectFields fields;
  fields.text = t.text;
  for (size_t i = 0; i < t.text.size(); ++i)
    fields.positions.push_back({t.at.x + static_cast<LONG>(20 * i), t.at.y});
  fields.runSize = t.runSize;
  fields.accel = SO_HORIZONTAL;
  fields.background = {t.at.x, t.at.y - 24, t.at.x + static_cast<LONG>(20 * t.text.size()),
                       t.at.y + 6};
  fields.faceName = t.face;
  fields.fontType = t.fontType;
  fields.faceIndex = t.faceIndex;
  fields.dpi = 254;
  return fields;
}

inline RecordedText DeviceText(std::u16string text, POINTL at, ULONG faceIndex = 3) {
  return {std::move(text), at, kPrinterFace, FO_TYPE_DEVICE, faceIndex};
}
inline RecordedText TrueTypeText(std::u16string text, POINTL at, std::u16string face = kArial) {
  return {std::move(text), at, std::move(face), FO_TYPE_TRUETYPE, 0};
}

class TextTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    handedBack_ = &handedBackTexts_;
    pdev_.pfnUnidrvTextOut = &UnidrvTextOut;
    surface_.dhpdev = reinterpret_cast<DHPDEV>(&devobj_);
    devmode_.wBitmapFontZoom = 1;
    xjsettest::SetPassword(devmode_);
  }
  void TearDown() override {
    handedBack_ = nullptr;
    ObjectTest::TearDown();
  }

  // Draws a recorded text through the hook in the given foreground colour; the hook's answer.
  BOOL Draw(const RecordedText& t, ULONG colour = 0) {
    xjsim::TextObject object(FieldsOf(t));
    BRUSHOBJ brush{colour, nullptr, 0};
    return TextOut(&surface_, object.String(), object.Font(), nullptr, nullptr, nullptr, &brush,
                   nullptr, nullptr, MIX_COPYPEN);
  }

  // Puts a pending text into a slot as its font path leaves it.
  void Pending(char* slot, DWORD& size, const std::string& text) {
    std::copy(text.begin(), text.end(), slot);
    slot[text.size()] = 0;
    size = static_cast<DWORD>(text.size());
  }

  // The texts of the page's objects in drawing order.
  std::vector<std::string> ObjectTexts() {
    std::vector<std::string> texts;
    for (const PRN_OBJECT* o : Objects()) texts.emplace_back(o->pszText);
    return texts;
  }

  // The texts the driver's own DrvTextOut got.
  const std::vector<std::u16string>& HandedBack() const { return handedBackTexts_; }

  SURFOBJ surface_{};

 private:
  static BOOL UnidrvTextOut(SURFOBJ*, STROBJ* pstro, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*,
                            BRUSHOBJ*, POINTL*, MIX) {
    handedBack_->emplace_back(pstro->pwszOrg, pstro->cGlyphs);
    return TRUE;
  }

  inline static std::vector<std::u16string>* handedBack_ = nullptr;
  std::vector<std::u16string> handedBackTexts_;
};

}  // namespace xjtest
