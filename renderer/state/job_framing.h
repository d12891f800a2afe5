// The framing characters of a job: chosen at the start of the job from the printer's interface
// record and kept in the job's print state for every record after.
#pragma once

#include "platform.h"
#include "renderer/state/job_block.h"
#include "settings/records/printer_records.h"
#include "xjpl/xjpl_record.h"

// The framing of a job by the interface record's dwSohEtb: 0 SOH and ETB, 1 '^' and '_', any other
// value the low bytes of the own characters when the model allows own characters, else '^' and '_'.
XjplFraming FramingOf(const PRN_INTERFACE& iface, const SUPP_FEATURES& features);

// The framing kept in the job's print state, or SOH and ETB without one.
XjplFraming FramingOfJob(const OEM_OP* pOp);
