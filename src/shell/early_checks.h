// Checks that the start-up can begin before the pipeline asks for them.
#pragma once

namespace quorvel {

// Starts the hotfix check that the version check will ask first, when the
// catalog beside the running program already settles which one it is on a
// machine of the width the system reports; nothing when it does not.
void StartFirstHotfixCheckEarly();

// Lets go of a check started ahead that nobody asked for (it runs to its end
// on its own), with a trace that says so: its run is in the check program's
// log without a question in the main log. A later rescan starts its own.
void EndEarlyChecks();

}  // namespace quorvel
