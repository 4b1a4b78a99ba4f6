// The program's entry, the contents loop and the orderly exit.
#pragma once

#include "archive/Tables.h"
#include "machine/Machine.h"

namespace zp {

struct Run;

// Runs the reader on `machine` from start-up to its end; returns the exit code.
int RunReader(machine::Machine& machine, const IssueTables& tables);

// The start values of a new run and the calls the lower layers make upwards
// (the orderly exit, the placing of inline pictures).
void InitialiseRun(Run& run);

[[noreturn]] void ExitProgram(Run& run);
void ContentsLoop(Run& run);

}  // namespace zp
