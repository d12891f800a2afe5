// Transactions: the calls of the thread that created one join it; its changes become visible to
// other threads all at once when it commits, and are dropped when it is rolled back or closed.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

constexpr char16_t kKey[] = u"Software\\XJTransactions";

class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xjsim::PinUser(u"anna");
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key_, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(key_);
    SHDeleteKeyW(HKEY_CURRENT_USER, kKey);
    xjsim::PinUser(nullptr);
  }

  void Set(const char16_t* name, DWORD value) {
    ASSERT_EQ(RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof value),
              ERROR_SUCCESS);
  }

  // The two values as another thread reads them: "first second", "-" for a missing one.
  std::string ReadElsewhere() {
    std::string seen;
    std::thread reader([&] {
      xjsim::PinUser(u"anna");
      for (const char16_t* name : {u"First", u"Second"}) {
        DWORD value = 0;
        DWORD size = sizeof value;
        const LSTATUS status =
            RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        seen += (seen.empty() ? "" : " ") +
                (status == ERROR_SUCCESS ? std::to_string(value) : std::string("-"));
      }
    });
    reader.join();
    return seen;
  }

  HKEY key_ = nullptr;
};

// How a transaction with two writes ends, and what other threads see afterwards.
struct EndCase {
  const char* name;
  bool (*end)(HANDLE transaction);
  const char* seen;
};

class TransactionEndTest : public TransactionTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TransactionEndTest, OtherThreadsSeeBothWritesOrNeither) {
  HANDLE transaction = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  ASSERT_NE(transaction, INVALID_HANDLE_VALUE);
  Set(u"First", 1);
  Set(u"Second", 2);
  EXPECT_TRUE(GetParam().end(transaction));
  EXPECT_EQ(ReadElsewhere(), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(
    Transactions, TransactionEndTest,
    ::testing::Values(
        EndCase{"Commit", [](HANDLE t) { return CommitTransaction(t) && CloseHandle(t) != FALSE; },
                "1 2"},
        EndCase{"Rollback",
                [](HANDLE t) { return RollbackTransaction(t) && CloseHandle(t) != FALSE; }, "- -"},
        EndCase{"CloseWithoutCommit", [](HANDLE t) { return CloseHandle(t) != FALSE; }, "- -"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransactionTest, AThreadHasOneAtATime) {
  HANDLE transaction = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  ASSERT_NE(transaction, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_STATE);
  EXPECT_TRUE(CommitTransaction(transaction));
  EXPECT_FALSE(CommitTransaction(transaction));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(CloseHandle(transaction));
  HANDLE next = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  EXPECT_NE(next, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(next));
}

}  // namespace
