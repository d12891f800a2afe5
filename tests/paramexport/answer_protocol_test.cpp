// The answer protocol on the error paths of both exports: the size that a first call without a
// buffer reports is the size of the text that a call with that size (or more) then delivers, and a
// buffer too small for it is not written beyond the size its caller gave.
#include <gtest/gtest.h>

#include "export_fixture.h"
#include "support/test_support.h"

namespace {

using xjparamtest::ExportTest;

// The printer a case asks for, in the state the case sets up.
enum class State {
  NoName,         // no printer name
  Unknown,        // neither opened nor found below HKEY_LOCAL_MACHINE
  OlderDriver,    // a printer whose stored DEVMODE is an older driver's
  RegistryOnly,   // not opened, its settings below HKEY_LOCAL_MACHINE
  RegistryOlder,  // the same with an older driver's DEVMODE
  NoParameters,   // the interface record sends no parameters
};

struct ErrorPathCase {
  const char* name;
  bool xml;  // GetDeviceXMLParamString, else GetDeviceParamString (comments on)
  State state;
  INT result;
  std::string expected;  // the delivered text, or a part of it; empty: no answer at all
  bool whole;
};

void PrintTo(const ErrorPathCase& c, std::ostream* out) { *out << c.name; }

// The error comments as the callers receive them: whole, without their last pad character.
const std::string kOpenFailed = "<!-- OpenPrinter ERROR 1801 -->";
const std::string kOlderDriver = "<!-- old driver version -->";
const std::string kWrongName = "<!-- wrong pPrinterName -->";

class ErrorPathTest : public ExportTest, public ::testing::WithParamInterface<ErrorPathCase> {
 protected:
  // The printer of the state with its settings stored.
  static LPCWSTR Arrange(State state) {
    xjparamtest::StoredSettings s = xjparamtest::QuietSettings();
    switch (state) {
      case State::NoName:
        return u"";
      case State::Unknown:
        return u"Missing";
      case State::OlderDriver:
        Store(s);
        StoreValue(xjparamtest::kPrinter, "PrivateDevmode", std::vector<BYTE>(100, 0));
        return xjparamtest::kPrinterW;
      case State::RegistryOnly:
        StoreInMachineKey("Lost Label", s);
        return u"Lost Label";
      case State::RegistryOlder:
        StoreInMachineKey("Lost Label", s, 2100);
        return u"Lost Label";
      case State::NoParameters:
        s.iface.dwSendParam = 2;
        Store(s);
        return xjparamtest::kPrinterW;
    }
    return nullptr;
  }

  // A call with a buffer of bufferSize bytes at the start of a larger block: the text copied (up
  // to its null within the buffer), the size left, and whether the block behind the buffer kept
  // its fill.
  struct Guarded {
    INT result = -1;
    DWORD size = 0;
    std::string text;
    bool behindUntouched = false;
  };
  static Guarded CallGuarded(ExportFunction function, LPCWSTR name, DWORD bufferSize) {
    constexpr size_t kGuard = 256;
    std::vector<char> block(bufferSize + kGuard, '\xbd');
    Guarded call;
    call.size = bufferSize;
    call.result = function(name, block.data(), &call.size, 0, 1);
    const auto end = block.begin() + bufferSize;
    const auto null = std::find(block.begin(), end, '\0');
    if (null != end) call.text.assign(block.begin(), null);
    call.behindUntouched = std::all_of(end, block.end(), [](char c) { return c == '\xbd'; });
    return call;
  }
};

TEST_P(ErrorPathTest, TheSizeOfTheProbeFetchesTheAnswer) {
  const ErrorPathCase& c = GetParam();
  const LPCWSTR printer = Arrange(c.state);
  const ExportFunction function = c.xml ? XmlDocument : CommandString;
  const Answer probe = Call(function, printer, 0, 0, 0, 1);
  EXPECT_EQ(probe.result, c.result);
  if (c.expected.empty()) {
    EXPECT_EQ(probe.size, 0u);
    const Guarded fetched = CallGuarded(function, printer, 500);
    EXPECT_EQ(fetched.size, 0u);
    EXPECT_EQ(fetched.text, "");
    return;
  }
  ASSERT_GT(probe.size, 1u);
  // The size itself, a few bytes more, and far more than any answer.
  for (const DWORD size : {probe.size, probe.size + 1, probe.size + 2, DWORD{12000}}) {
    SCOPED_TRACE(size);
    const Guarded fetched = CallGuarded(function, printer, size);
    EXPECT_EQ(fetched.result, c.result);
    EXPECT_EQ(fetched.text.size() + 1, probe.size) << fetched.text;
    if (c.whole) {
      EXPECT_EQ(fetched.text, c.expected);
    } else {
      EXPECT_NE(fetched.text.find(c.expected), std::string::npos) << fetched.text;
    }
    EXPECT_TRUE(fetched.behindUntouched);
  }
  // Too small by one byte, and far too small: the answer is not copied, its size is told.
  for (const DWORD size : {probe.size - 1, DWORD{1}}) {
    SCOPED_TRACE(size);
    const Guarded small = CallGuarded(function, printer, size);
    EXPECT_EQ(small.size, probe.size);
    EXPECT_TRUE(small.behindUntouched);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ErrorPathTest,
    ::testing::Values(
        ErrorPathCase{"CommandsNoName", false, State::NoName, 1, kWrongName, true},
        // The older format (no stored DEVMODE) cannot read a DEVMODE: both comments.
        ErrorPathCase{"CommandsUnknown", false, State::Unknown, 1,
                      kOpenFailed + " \n<!-- ReadDevmodeSettings ERROR --> ", true},
        ErrorPathCase{"CommandsRegistryOnly", false, State::RegistryOnly, 1,
                      kOpenFailed + "  \n<!-- XJT400-300 --> \n<!-- Devmode --> \n", false},
        // The older format ends with its own record, the label's width (100 mm).
        ErrorPathCase{"CommandsRegistryOlder", false, State::RegistryOlder, 1,
                      xjparamtest::R("FCCO--r0010000-") + "\t// Label Width 100.0 mm  ", false},
        ErrorPathCase{"CommandsNoParameters", false, State::NoParameters, 0, "", true},
        ErrorPathCase{"XmlNoName", true, State::NoName, 1, kWrongName, true},
        ErrorPathCase{"XmlUnknown", true, State::Unknown, 0, kOlderDriver, true},
        ErrorPathCase{"XmlOlderDriver", true, State::OlderDriver, 0, kOlderDriver, true},
        ErrorPathCase{"XmlRegistryOnly", true, State::RegistryOnly, 1,
                      "\t\t<Name>Lost Label</Name>\n\t\t<Id>XJT400-300</Id>\n", false},
        ErrorPathCase{"XmlRegistryOlder", true, State::RegistryOlder, 0, kOlderDriver, true},
        ErrorPathCase{"XmlNoParameters", true, State::NoParameters, 0, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The paths of memory that cannot be had (the DEVMODE's block, the reader's, the answer's ...), on
// a printer that opens and on one known only to the registry with an older driver's DEVMODE: with
// the same allocation failing in the probe and in the fetch, the fetch delivers a text of the size
// the probe reported.
TEST_F(ExportTest, EveryFailedAllocationFetchesTheSizeOfItsProbe) {
  const xjparamtest::StoredSettings s = xjparamtest::QuietSettings();
  Store(s);
  StoreInMachineKey("Lost Label", s, 2100);
  for (const LPCWSTR printer : {xjparamtest::kPrinterW, u"Lost Label"}) {
    for (const ExportFunction function : {CommandString, XmlDocument}) {
      for (DWORD nth = 1; nth <= 120; ++nth) {
        SCOPED_TRACE(nth);
        FailHeapAllocationForTesting(nth);
        const Answer probe = Call(function, printer, 0, 0, 0, 1);
        FailHeapAllocationForTesting(0);
        if (probe.size == 0) continue;
        FailHeapAllocationForTesting(nth);
        const Answer fetched = Call(function, printer, probe.size, probe.size, 0, 1);
        FailHeapAllocationForTesting(0);
        EXPECT_EQ(fetched.result, probe.result);
        EXPECT_EQ(fetched.text.size() + 1, probe.size) << fetched.text;
      }
    }
  }
}

}  // namespace
