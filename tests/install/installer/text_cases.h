// Tables of text cases for the installer's text functions: each input and the text expected.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/class_library.h"
#include "support/test_support.h"

struct TextCase {
  const char16_t* input;
  const char16_t* expected;
};

// Checks function(input) against the expected text of every case.
template <typename Function>
void ExpectTexts(std::initializer_list<TextCase> cases, Function function) {
  for (const TextCase& c : cases)
    EXPECT_EQ(std::u16string(function(c.input)), c.expected) << xjtest::Narrow(c.input);
}
