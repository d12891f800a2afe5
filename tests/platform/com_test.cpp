// The COM runtime of a thread: its apartment opened and closed in pairs, the objects of system
// classes made only inside it, and the refusals for unknown classes, contexts and interfaces.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform.h"
#include "platform/sim_ui.h"

namespace {

// Apartment-threaded with one extra option; the first test shows that a later plain
// COINIT_APARTMENTTHREADED call still counts as the same model.
constexpr DWORD kPickerModel = COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE;

// {00000000-0000-0000-0000-0000000000AA}: no class of the system.
constexpr CLSID kUnknownClass = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0xAA}};

// Every test closes what it opened through the count kept by Open. TearDown then requires the
// simulator to report no live COM objects, so each test must release whatever it creates before it
// ends.
class ComTest : public ::testing::Test {
 protected:
  void TearDown() override {
    while (opened_-- > 0) CoUninitialize();
    EXPECT_EQ(xjsim::ui::LiveComObjects(), 0u);
  }

  // CoInitializeEx, undone at the test's end when it succeeded.
  HRESULT Open(DWORD model) {
    const HRESULT result = CoInitializeEx(nullptr, model);
    // S_FALSE is a success too and needs its own CoUninitialize, so it is counted;
    // RPC_E_CHANGED_MODE fails and is not.
    if (SUCCEEDED(result)) ++opened_;
    return result;
  }

  int opened_ = 0;
};

// Traced: S_OK makes opened_ 1, S_FALSE makes it 2, the refused model leaves it at 2, so TearDown
// closes twice.
TEST_F(ComTest, TheApartmentOpensOnceAndCountsFurtherCallsOfItsModel) {
  EXPECT_EQ(Open(kPickerModel), S_OK);
  EXPECT_EQ(Open(COINIT_APARTMENTTHREADED), S_FALSE) << "the same model, options aside";
  EXPECT_EQ(Open(COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
}

TEST_F(ComTest, EachCoInitializeNeedsItsCoUninitialize) {
  // Called directly rather than through Open, so TearDown does not close these two; the test
  // balances them itself.
  ASSERT_EQ(CoInitializeEx(nullptr, kPickerModel), S_OK);
  ASSERT_EQ(CoInitializeEx(nullptr, kPickerModel), S_FALSE);
  CoUninitialize();
  void* object = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IFileOpenDialog, &object),
            S_OK)
      << "one CoInitializeEx is still open";
  // Released before the last close, or the live-object check in TearDown would fail.
  static_cast<IFileOpenDialog*>(object)->Release();
  CoUninitialize();
  EXPECT_EQ(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IFileOpenDialog, &object),
            CO_E_NOTINITIALIZED);
  // Counted by Open, so TearDown closes this third apartment.
  EXPECT_EQ(Open(COINIT_MULTITHREADED), S_OK) << "closed: either model may open it again";
}

TEST_F(ComTest, AnotherThreadHasItsOwnApartment) {
  ASSERT_EQ(Open(kPickerModel), S_OK);
  HRESULT elsewhere = S_OK;
  // The new thread never calls CoInitializeEx, so the main thread's apartment does not cover it;
  // join makes its write to elsewhere visible before the check.
  std::thread([&] {
    void* object = nullptr;
    elsewhere = CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IFileOpenDialog, &object);
  }).join();
  EXPECT_EQ(elsewhere, CO_E_NOTINITIALIZED);
}

struct CreateCase {
  const char* name;
  bool initialized;
  CLSID clsid;
  IUnknown* outer;
  DWORD context;
  IID iid;
  HRESULT result;
};
void PrintTo(const CreateCase& c, std::ostream* out) { *out << c.name; }

class CreateInstanceTest : public ComTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateInstanceTest, MakesTheObjectOrSaysWhyNot) {
  const CreateCase& c = GetParam();
  if (c.initialized) {
    ASSERT_EQ(Open(kPickerModel), S_OK);
  }
  // A non-null start value, so a failure case proves the call wrote nullptr instead of leaving the
  // pointer alone.
  void* object = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(CoCreateInstance(c.clsid, c.outer, c.context, c.iid, &object), c.result);
  if (FAILED(c.result)) {
    EXPECT_EQ(object, nullptr);
    return;
  }
  ASSERT_NE(object, nullptr);
  // Release returning 0 shows the new object held exactly one reference.
  EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u) << "the caller's one reference";
}

// A non-null outer asks for aggregation; the Aggregated case expects CLASS_E_NOAGGREGATION and a
// null object.
IUnknown* const kOuter = reinterpret_cast<IUnknown*>(0x10);

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateInstanceTest,
    ::testing::Values(CreateCase{"Dialog", true, CLSID_FileOpenDialog, nullptr,
                                 CLSCTX_INPROC_SERVER, IID_IFileOpenDialog, S_OK},
                      CreateCase{"DialogAsUnknownInAnyContext", true, CLSID_FileOpenDialog, nullptr,
                                 CLSCTX_ALL, IID_IUnknown, S_OK},
                      CreateCase{"NotInitialized", false, CLSID_FileOpenDialog, nullptr,
                                 CLSCTX_INPROC_SERVER, IID_IFileOpenDialog, CO_E_NOTINITIALIZED},
                      CreateCase{"UnknownClass", true, kUnknownClass, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IUnknown, REGDB_E_CLASSNOTREG},
                      CreateCase{"NotInProcess", true, CLSID_FileOpenDialog, nullptr, 0x4,
                                 IID_IFileOpenDialog, REGDB_E_CLASSNOTREG},
                      CreateCase{"Aggregated", true, CLSID_FileOpenDialog, kOuter,
                                 CLSCTX_INPROC_SERVER, IID_IUnknown, CLASS_E_NOAGGREGATION},
                      CreateCase{"InterfaceItLacks", true, CLSID_FileOpenDialog, nullptr,
                                 CLSCTX_INPROC_SERVER, IID_IClassFactory, E_NOINTERFACE}),
    [](const auto& info) { return std::string(info.param.name); });

// A null out pointer gives E_POINTER, and TearDown's live-object check confirms nothing was made.
TEST_F(ComTest, WithoutAPlaceForTheObjectNothingIsMade) {
  ASSERT_EQ(Open(kPickerModel), S_OK);
  EXPECT_EQ(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IFileOpenDialog, nullptr),
            E_POINTER);
}

}  // namespace
