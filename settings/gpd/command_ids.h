// The command callback ids: the GPD files of data/models/ give them to their commands
// ("*CallbackID:"), and the universal driver hands them to the rendering plug-in's command
// callback. The names are those the callback's trace line shows.
#pragma once

#include "platform.h"

enum CommandCallbackId : DWORD {
  CMDID_START_JOB = 1,
  CMDID_START_DOC = 2,
  CMDID_START_PAGE = 3,
  CMDID_END_PAGE = 4,
  CMDID_END_DOC = 5,
  CMDID_END_JOB = 6,
  CMDID_COPIES = 7,
  CMDID_PORTRAIT = 8,
  CMDID_LANDSCAPE = 9,
  CMDID_YMOVE_ABS = 10,
  CMDID_YMOVE_RELUP = 11,
  CMDID_YMOVE_RELDOWN = 12,
  CMDID_XMOVE_ABS = 13,
  CMDID_XMOVE_RELLEFT = 14,
  CMDID_XMOVE_RELRIGHT = 15,
  CMDID_CR = 16,
  CMDID_LF = 17,
  CMDID_FF = 18,
  CMDID_PAPERSIZE = 19,
  CMDID_CUSTOM_PAPERSIZE = 20,
  CMDID_RIGHT_MODULE = 21,
  CMDID_LEFT_MODULE = 22,
  CMDID_RESOLUTION = 25,
  CMDID_SEND_MAGENTA = 30,
  CMDID_SEND_YELLOW = 31,
  CMDID_SEND_CYAN = 32,
  CMDID_SEND_BLACK = 33,
  CMDID_SEND_RED = 34,
  CMDID_SEND_GREEN = 35,
  CMDID_SEND_BLUE = 36,
  // The memory-card switch; the trace line shows no name for these two.
  CMDID_MEMCARD_OFF = 50,
  CMDID_MEMCARD_ON = 51,
};
