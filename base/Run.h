// One run of the reader: the machine it runs on, the issue's tables and every
// piece of program-wide state, reset to its start values. No globals: tests
// run the program many times in one process.
//
// Each program layer (archive, screen, music, ui, frame) keeps its state in
// its own member and touches no other layer's: what it needs of a lower layer
// it asks through that layer's functions. The machine, the tables, WorkBuffer
// and the hooks are shared by all.
#pragma once

#include "base/ArchiveState.h"
#include "base/FrameState.h"
#include "base/IssueTables.h"
#include "base/MusicState.h"
#include "base/ScreenState.h"
#include "base/UiState.h"
#include "base/WorkBuffer.h"
#include "machine/Machine.h"

namespace zp {

struct Run;

// Calls from lower layers up into higher ones, set by the program's entry.
struct RunHooks {
  // The orderly exit (ExitProgram); never returns (it ends in DosExit).
  void (*exitProgram)(Run&) = nullptr;
};

struct Run {
  Run(machine::Machine& m, const IssueTables& t) : machine(m), tables(t) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  machine::Machine& machine;
  const IssueTables& tables;
  RunHooks hooks;
  WorkBuffer workBuffer;
  ArchiveState archive;
  ScreenState screen;
  UiState ui;
  MusicState music;
  FrameState frame;

  [[noreturn]] void ExitProgram() {
    hooks.exitProgram(*this);
    machine.DosExit(0);  // not reached: the hook ends the run itself
  }
};

}  // namespace zp
