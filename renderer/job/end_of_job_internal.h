// The steps of END_JOB that keep files beside the job: the backup with the CSV job list, and the
// transfer of a memory-card job.
#pragma once

#include "platform.h"
#include "renderer/state/job_block.h"

// Backs up the job's copy file into the backup folder of the day and adds the job to the CSV job
// list, when the interface record asks for the backup. Needs the settings and the names block;
// every failing file step is traced and the next one goes on. The printer name in the names block
// is made safe for file names on the way.
void BackUpJob(PDEVOBJ pdevobj, OEM_OP& op);

// Sends a memory-card job's copy file to the printer as one card file: the card record, then the
// bytes it announces. A copy that lost a write is not sent (the job log says so); a copy the job
// did not create is neither sent nor deleted. The staging card file and (unless kept) the job's
// copy are deleted. hr keeps its failure, else becomes the result of the last send made.
void TransferMemoryCard(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, OEM_OP& op, HRESULT& hr);
