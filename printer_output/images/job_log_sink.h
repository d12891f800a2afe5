// The job log as the image code sees it. The job's log object implements it; code that runs
// without a job log (the preview, tests that do not look) passes null.
#pragma once

#include "platform.h"

class JobLogSink {
 public:
  // Writes one line of text into the job log; the log adds the line end.
  virtual void WriteLogLine(LPCWSTR line) = 0;

 protected:
  ~JobLogSink() = default;
};
