// The medium's hotfix check for one update, started before its turn.
//
// Under Wine the check program spends about half a second on its libraries
// and WMI. The start-up starts the check of the catalog's first update while
// the driver tool's second run goes on, and the version check takes that run
// over when it comes to the same question instead of starting the program
// again. Nothing is logged when it starts: the version check writes what it
// always writes, the time counted from this start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "launch/process_handle.h"

namespace quorvel {

// The medium's check program (the I386 folder under root, the running
// program's drive and folder) asked about the update named by argument.
ProcessStart HotfixCheckStart(const std::wstring& root, const std::wstring& argument);

// Starts the check of argument ahead of its turn. False when the program's
// own folder is unknown, it could not be started, or a check started ahead is
// still waiting to be taken over (only one runs ahead at a time).
bool StartHotfixCheckEarly(const std::wstring& argument);

// Takes over the check started ahead when it was started exactly as start
// says, and waits for it at most waitMs; nullopt when there is no such check
// (a check started ahead for another question stays).
std::optional<ProcessOutcome> TakeEarlyHotfixCheck(const ProcessStart& start, uint32_t waitMs);

// Lets go of a check started ahead that nobody took over: it runs to its end
// on its own. True when there was one.
bool DropEarlyHotfixCheck();

}  // namespace quorvel
