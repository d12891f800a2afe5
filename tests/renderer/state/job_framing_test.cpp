// The framing characters of a job: each framing mode of the interface record, and the characters a
// job's print state keeps.
#include "renderer/state/job_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform.h"
#include "settings/records/feature_bits.h"
#include "support/test_support.h"
#include "xjpl/xjpl_record.h"

namespace {

// One framing mode of the interface record, together with the feature bits, and the data transfer
// start record that the resulting characters frame.
struct FramingCase {
  const char* name;
  // The mode: 0 gives SOH and ETB (0x01, 0x17), 1 gives "^" and "_", and 2 as well as any other
  // value (7 in the cases) gives the own characters, if allowed.
  DWORD dwSohEtb;
  DWORD dwOwnSoh;
  DWORD dwOwnEtb;
  // Only INTERFACEFLAG_USERDEF_SOHETB matters. Without it, mode 2 falls back to "^" and "_", as
  // the case OwnNotAllowed shows.
  DWORD featureInterface;
  std::string_view expected;  // the data transfer start record
};

class XjplFramingTest : public ::testing::TestWithParam<FramingCase> {};

// Any framing mode runs through the same record format, so only the first and last bytes differ
// between cases.
TEST_P(XjplFramingTest, FramesTheRecord) {
  const FramingCase& c = GetParam();
  PRN_INTERFACE iface{};
  iface.dwSohEtb = c.dwSohEtb;
  iface.dwOwnSoh = c.dwOwnSoh;
  iface.dwOwnEtb = c.dwOwnEtb;
  SUPP_FEATURES features{};
  features.dwFeature[FEATURE_INTERFACE] = c.featureInterface;
  // Only the low byte of each own character is used: 0x1223 gives 0x23 "#", and 0x4524 gives 0x24
  // "$".
  const XjplFraming framing = FramingOf(iface, features);
  XjplRecordBuffer record;
  record.Format<XjplRecord::FJDTS>(framing.cSoh, framing.cEtb);
  // Comparing hex dumps shows the control characters readably when a case fails.
  EXPECT_EQ(xjtest::HexDump(std::string_view(record.Data(), record.Size())),
            xjtest::HexDump(c.expected));
}

// INTERFACEFLAG_USERDEF_SOHETB of FEATURE_INTERFACE allows own characters.
INSTANTIATE_TEST_SUITE_P(
    Modes, XjplFramingTest,
    ::testing::Values(FramingCase{.name = "SohEtb",
                                  .dwSohEtb = 0,
                                  .dwOwnSoh = 0x02,
                                  .dwOwnEtb = 0x03,
                                  .featureInterface = INTERFACEFLAG_USERDEF_SOHETB,
                                  .expected = "\x01"
                                              "FJDTS-r--------"
                                              "\x17"},
                      FramingCase{.name = "Caret",
                                  .dwSohEtb = 1,
                                  .dwOwnSoh = 0x02,
                                  .dwOwnEtb = 0x03,
                                  .featureInterface = INTERFACEFLAG_USERDEF_SOHETB,
                                  .expected = "^FJDTS-r--------_"},
                      FramingCase{.name = "Own",
                                  .dwSohEtb = 2,
                                  .dwOwnSoh = 0x02,
                                  .dwOwnEtb = 0x03,
                                  .featureInterface = INTERFACEFLAG_USERDEF_SOHETB,
                                  .expected = "\x02"
                                              "FJDTS-r--------"
                                              "\x03"},
                      FramingCase{.name = "OwnForAnyOtherMode",
                                  .dwSohEtb = 7,
                                  .dwOwnSoh = '<',
                                  .dwOwnEtb = '>',
                                  .featureInterface = INTERFACEFLAG_USERDEF_SOHETB |
                                                      INTERFACEFLAG_QUEUE_JOB,
                                  .expected = "<FJDTS-r-------->"},
                      FramingCase{.name = "OwnLowBytes",
                                  .dwSohEtb = 2,
                                  .dwOwnSoh = 0x1223,
                                  .dwOwnEtb = 0x4524,
                                  .featureInterface = INTERFACEFLAG_USERDEF_SOHETB,
                                  .expected = "#FJDTS-r--------$"},
                      FramingCase{.name = "OwnNotAllowed",
                                  .dwSohEtb = 2,
                                  .dwOwnSoh = 0x02,
                                  .dwOwnEtb = 0x03,
                                  .featureInterface = 0xFF & ~INTERFACEFLAG_USERDEF_SOHETB,
                                  .expected = "^FJDTS-r--------_"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XjplFraming, TheJobsCharactersOrSohAndEtbWithoutAPrintState) {
  // Without a job block the framing is SOH 0x01 and ETB 0x17.
  EXPECT_EQ(FramingOfJob(nullptr).cSoh, 0x01);
  EXPECT_EQ(FramingOfJob(nullptr).cEtb, 0x17);
  OEM_OP op{};
  // A job block without print state gives the same defaults.
  EXPECT_EQ(FramingOfJob(&op).cSoh, 0x01);
  DRUCKDATEN druckDaten{};
  druckDaten.cSoh = '^';
  druckDaten.cEtb = '_';
  op.pDruckDaten = &druckDaten;
  // Once the print state is there, its characters are taken as they are, whatever mode produced
  // them.
  EXPECT_EQ(FramingOfJob(&op).cSoh, '^');
  EXPECT_EQ(FramingOfJob(&op).cEtb, '_');
}

}  // namespace
