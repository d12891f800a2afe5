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

// A read in a transaction sees what the transaction wrote right before, however often the same
// value, key or list of values was read before it; after a rollback the next read sees the values
// as they were.
TEST_F(TransactionTest, EachReadSeesTheWritesBeforeIt) {
  Set(u"First", 1);
  const auto read = [this](const char16_t* name) -> std::string {
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS status =
        RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    return status == ERROR_SUCCESS ? std::to_string(value) : "-";
  };
  const auto valueCount = [this] {
    DWORD values = 0;
    EXPECT_EQ(RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                               nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    return values;
  };
  const auto subkeyOpens = [this] {
    HKEY sub = nullptr;
    const LSTATUS status = RegOpenKeyExW(key_, u"Sub", 0, KEY_READ, &sub);
    if (status == ERROR_SUCCESS) RegCloseKey(sub);
    return status == ERROR_SUCCESS;
  };

  HANDLE transaction = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  ASSERT_NE(transaction, INVALID_HANDLE_VALUE);
  for (int again = 0; again < 2; ++again) {
    EXPECT_EQ(read(u"First"), "1");
    EXPECT_EQ(read(u"Second"), "-");
    EXPECT_EQ(valueCount(), 1u);
    EXPECT_FALSE(subkeyOpens());
  }
  Set(u"First", 5);
  Set(u"Second", 2);
  HKEY sub = nullptr;
  ASSERT_EQ(RegCreateKeyExW(key_, u"Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(sub);
  EXPECT_EQ(read(u"First"), "5");
  EXPECT_EQ(read(u"Second"), "2");
  EXPECT_EQ(valueCount(), 2u);
  EXPECT_TRUE(subkeyOpens());
  ASSERT_EQ(RegDeleteValueW(key_, u"First"), ERROR_SUCCESS);
  EXPECT_EQ(read(u"First"), "-");
  EXPECT_EQ(valueCount(), 1u);

  EXPECT_TRUE(RollbackTransaction(transaction));
  EXPECT_TRUE(CloseHandle(transaction));
  EXPECT_EQ(read(u"First"), "1");
  EXPECT_EQ(read(u"Second"), "-");
  EXPECT_EQ(valueCount(), 1u);
  EXPECT_FALSE(subkeyOpens());
}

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
