// Finishing the device-font, vector and barcode slots: the pending text with its variable fields
// expanded becomes one object at the slot's position, a barcode text only with two characters or
// more and in the colour of the text that filled it, and every finished slot is emptied.
#include "renderer/page/text_buffers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/text_fixture.h"

namespace {

class SlotTest : public xjtest::TextTest {
 protected:
  void PendingDeviceText(const std::string& text) {
    KVBB_BUFFER& k = Commands();
    Pending(k.szBitmapZeichen, k.dwBitmapSize, text);
    k.ptlBitmapPos = xjtest::kAt;
    k.BitmapDescription = xjtest::DeviceFont(3);
  }
  void PendingBarcode(const std::string& text) {
    KVBB_BUFFER& k = Commands();
    Pending(k.szBarcodeZeichen, k.dwBarcodeSize, text);
    k.ptlBarcodePos = xjtest::kAt;
    k.BarcodeDescription = xjtest::Barcode(30);
    k.dwCurrentFont = kBarcodeFontText;
  }
};

// The date field of the document's settings replaces its marker before the object is made; the
// object sent without field definition lets the next one have its own again.
TEST_F(SlotTest, FinishedDeviceTextBecomesOneObject) {
  std::u16string_view date = u"=CL(0;0;1)<DD.MO.YYYY>";
  std::copy(date.begin(), date.end(), devmode_.szDateString);
  PendingDeviceText(
      "<\xA7"
      "date>");
  Doc().dwDirectWO_AM_BM = 1;
  CheckBuffer_VectorBitmap(&pdev_, &devmode_, kDeviceSlot);
  EXPECT_EQ(xjtest::HexDump(Records()), xjtest::HexDump(xjtest::R("=CL(0;0;1)<DD.MO.YYYY>")));
  EXPECT_EQ(Commands().dwBitmapSize, 0u);
  EXPECT_EQ(std::string(Commands().szBitmapZeichen, 1000), std::string(1000, '\0'));
  EXPECT_EQ(Doc().dwDirectWO_AM_BM, 0u);
  // An empty slot makes nothing.
  CheckBuffer_VectorBitmap(&pdev_, &devmode_, kDeviceSlot);
  EXPECT_EQ(Objects().size(), 1u);
}

TEST_F(SlotTest, FinishedVectorTextBecomesOneObject) {
  KVBB_BUFFER& k = Commands();
  Pending(k.szVektorZeichen, k.dwVektorSize, "Vector");
  k.ptlVektorPos = xjtest::kAt;
  k.VektorDescription = xjtest::VectorFont(3, 10);
  CheckBuffer_VectorBitmap(&pdev_, &devmode_, kVectorSlot);
  EXPECT_EQ(ObjectTexts(), std::vector<std::string>{"Vector"});
  EXPECT_EQ(k.dwVektorSize, 0u);
}

struct BarcodeSlotCase {
  const char* name;
  std::string text;
  DWORD currentFont;
  std::vector<std::string> objects;
  DWORD sizeAfter;
};

class BarcodeSlotTest : public SlotTest, public ::testing::WithParamInterface<BarcodeSlotCase> {};

TEST_P(BarcodeSlotTest, FinishesTheBarcodeText) {
  const BarcodeSlotCase& c = GetParam();
  PendingBarcode(c.text);
  Commands().dwCurrentFont = c.currentFont;
  CheckBarcodeBuffer(&pdev_, &devmode_);
  EXPECT_EQ(ObjectTexts(), c.objects);
  EXPECT_EQ(Commands().dwBarcodeSize, c.sizeAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Barcodes, BarcodeSlotTest,
    ::testing::Values(BarcodeSlotCase{"ThreeCharacters", "123", kBarcodeFontText, {"123"}, 0},
                      BarcodeSlotCase{"TwoCharacters", "12", kBarcodeFontText, {"12"}, 0},
                      BarcodeSlotCase{"OneCharacterIsDropped", "1", kBarcodeFontText, {}, 0},
                      // Only while the barcode was the text handled last.
                      BarcodeSlotCase{"AnotherKindWasLast", "123", kOtherText, {}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A barcode of one character is not printed, and the job log says so.
TEST_F(SlotTest, DroppedBarcodeIsLogged) {
  OpenLog();
  PendingBarcode("7");
  CheckBarcodeBuffer(&pdev_, &devmode_);
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(LogText(), "\r\n [TextOut] barcode of one character not printed: 7\r\n");
}

// The barcode's object takes the colour of the text that filled the slot (yellow, the second
// head's ribbon 2), the text being drawn (blue) keeps its own.
TEST_F(SlotTest, BarcodeTakesTheColourOfItsText) {
  Apply(xjtest::ColourJob);
  Image().ulPrevTextColor = 3;
  Image().ulTextColor = 5;
  PendingBarcode("12345");
  CheckBarcodeBuffer(&pdev_, &devmode_);
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(Objects()[0]->bColorObject, 1u);
  EXPECT_EQ(Image().ulTextColor, 5u);
}

TEST_F(SlotTest, NeedTheSlots) {
  HeapFree(GetProcessHeap(), 0, pdev_.pOp->pKVBBBuffer);
  pdev_.pOp->pKVBBBuffer = nullptr;
  CheckBuffer_VectorBitmap(&pdev_, &devmode_, kDeviceSlot);
  CheckBarcodeBuffer(&pdev_, &devmode_);
  EXPECT_EQ(
      TraceLinesOf("ddiTextOutUni.cpp"),
      (std::vector<std::string>{
          "ERROR UNI(ddiTextOutUni.cpp):  CheckBuffer_VectorBitmap() pKVBBBuffer nicht gesetzt ",
          "ERROR UNI(ddiTextOutUni.cpp):  CheckBarcodeBuffer() pKVBBBuffer nicht gesetzt "}));
}

}  // namespace
