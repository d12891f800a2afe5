// A page whose command list the tests fill as the command-font text path does, on the job of the
// printer objects (1000 by 800 dots at 254 dots per inch: 10000 by 8000 in 1/100 mm, extended
// protocol, SOH and ETB, no comment lines), sent with SendCommands.
#pragma once

#include <string>

#include "page/object_fixture.h"
#include "renderer/page/special_commands.h"
#include "renderer/page/text_buffers.h"

namespace xjtest {

// Where the tests' command lines stand: printer (2000, 3000) in 1/100 mm.
inline constexpr POINTL kLineAt = {2000, 3000};

class CommandLineTest : public ObjectTest {
 protected:
  // One entry of the list, as the text path stores it, in the text colour given.
  void AddLine(const std::string& text, POINTL at = kLineAt, WORD colour = 0) {
    const DWORD index = Commands().nCommands;
    ASSERT_TRUE(AppendCommandEntry(*pdev_.pOp, text.c_str(), at));
    Commands().wCommandColor[index] = colour;
  }

  HRESULT Send() { return SendCommands(&devobj_, &uniDrv_); }
};

}  // namespace xjtest
