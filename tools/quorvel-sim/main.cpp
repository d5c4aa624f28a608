// quorvel-sim: runs the installer's core against a simulated machine, so a
// catalog author can see what a medium offers without a Windows machine.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalog_command.h"
#include "evaluate_command.h"
#include "fleet_command.h"
#include "fleet_processes.h"
#include "install_command.h"
#include "lint_command.h"
#include "report_command.h"

namespace {

// The caller chooses the stream: standard output when help was asked for, standard error when the
// call was wrong, so that usage text does not mix with results a script reads.
void PrintUsage(FILE* out) {
  // The pieces join into one string when compiled, so each must carry its own line end; fputs adds
  // none. Because fputs does not read formats, a percent sign in the text would need no doubling.
  // The defaults given here, such as 20 restarts or language 0409, are plain text: changing one in
  // a command does not change it here.
  std::fputs(
      "usage: quorvel-sim catalog --medium DIR [--root DIR] [--model NAME] [--bits 32|64]\n"
      "                           [--lang HEX4] [--os WNT_x.y_EDITION]\n"
      "       quorvel-sim evaluate --medium DIR --machine FILE --root DIR [--record-log-writes FILE]\n"
      "                            [WORD...]\n"
      "       quorvel-sim install --medium DIR --machine FILE --root DIR [--tick N,...] [--untick N,...]\n"
      "                           [--answer-install yes|no] [--answer-reboot yes|no] [--max-restarts K]\n"
      "                           [--record-log-writes FILE] [WORD...]\n"
      "       quorvel-sim lint --medium DIR [--json]\n"
      "       quorvel-sim report [--format text|html|json] [--out FILE] PATH...\n"
      "       quorvel-sim fleet --medium DIR (--machines DIR | --matrix AXES) [--baseline DIR] [--install]\n"
      "                         [--jobs N] [--format text|markdown|html|csv|json] [--out FILE] [--shard I/N]\n"
      "                         [--root DIR]\n"
      "       quorvel-sim fleet merge [--format F] [--out FILE] FILE...\n"
      "\n"
      "  catalog   load the medium's catalog as the program does at start and list the items\n"
      "            that suit the model, word size, OS and language, grouped by software catalog,\n"
      "            then those the OS or language rules leave out, with the reason; the machine's\n"
      "            hardware, installed versions and the dependency rules are not looked at\n"
      "            (evaluate does)\n"
      "\n"
      "  --medium  folder holding the program's medium (Lib\\Omnirun.ini, ...); it is drive D:\n"
      "  --root    folder for the simulated drives (logs land in ROOT/C/Windows); default: a new\n"
      "            temporary folder\n"
      "  --model   baseboard model; default: the first model the medium names\n"
      "  --bits    word size of Windows; default 64\n"
      "  --lang    user-interface language identifier; default 0409\n"
      "  --os      OS version string; default WNT_6.1_PROFESSIONAL\n"
      "\n"
      "  evaluate  start the program on the machine that the profile FILE describes (see\n"
      "            docs/machine-profile.md): the window's construction and start-up, with the\n"
      "            logs under ROOT as on Windows; prints what the program learnt about the\n"
      "            machine and each catalog item as JSON. WORDs are the program's command-line\n"
      "            words (ShowOS, ShowErrorMessage, ShowItemStatus, ShowItemVersionStatus).\n"
      "            --record-log-writes: FILE gets the byte length of every write made to the main\n"
      "            log, one a line (a line written in pieces makes one write per piece)\n"
      "\n"
      "  install   rehearse an installation on that machine: the program starts, the rows of the\n"
      "            item numbers given are clicked in the SELECTALL view (--tick: exactly these\n"
      "            end ticked; --untick: these are taken from the default selection; disabled\n"
      "            rows are not clicked), INSTALL is pressed when it is enabled and its question\n"
      "            answered (default yes); a start that resumes by itself is not clicked; the\n"
      "            installation runs, and at each restart the machine keeps its disks and\n"
      "            registry and the logon brings the program back, until a start ends without a\n"
      "            restart or K restarts happened\n"
      "            (default 20). The final restart question is answered by --answer-reboot\n"
      "            (default no). Prints every start, the programs run and the machine's final\n"
      "            state as JSON; one main log under ROOT for all the starts;\n"
      "            --record-log-writes as for evaluate, for all the starts. Exit code 1, with\n"
      "            the reason on standard error, when the installation did not run to its end\n"
      "            (refused machine, INSTALL disabled, a restart that brought nothing back, K\n"
      "            restarts)\n"
      "\n"
      "  lint      check the medium's catalog, software catalogs, programs, check programs and\n"
      "            interface texts for an author's mistakes; one line per finding (--json: a JSON\n"
      "            report); exit code 1 when there are errors\n"
      "\n"
      "  fleet     evaluate the medium on many machines at once, each in a process of its own (--jobs,\n"
      "            default the cores): every profile of --machines DIR, or the machines --matrix makes\n"
      "            from a base profile (base=FILE model=A,B os=2000,xp,xp-sp2,vista,7,8 bits=32,64\n"
      "            lang=0409,...); per machine the gate's answer and what the window shows of each\n"
      "            item (--install: how the rehearsed installation ended); --baseline DIR: only what\n"
      "            changes from that medium; --shard I/N: every N-th machine from the I-th, whose\n"
      "            JSON reports fleet merge joins; see docs/fleet.md. Exit code 0 only when every\n"
      "            machine ran\n",
      out);
}

// The commands a fleet's machine process runs.
int RunMachineCommand(const std::vector<std::string>& args) {
  // RunFleetSteps receives this function as an argument, so the commands it can start through it
  // are fixed here. An empty list is ruled out before args[0] is read, since an empty vector has
  // no first element. The braces build a new vector from the range after the name: {install,
  // --medium, m} hands {--medium, m} to the install command.
  if (!args.empty() && args[0] == "evaluate") return quorvel::sim_tool::RunEvaluateCommand({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "install") return quorvel::sim_tool::RunInstallCommand({args.begin() + 1, args.end()});
  // For an empty list the message shows '' in place of a name, again without reading args[0].
  std::fprintf(stderr, "quorvel-sim fleet-steps: not a machine's command: '%s'\n", args.empty() ? "" : args[0].c_str());
  // The same code as main gives for an unknown command, and different from the 1 with which
  // install and lint report a bad outcome.
  return 2;
}

}  // namespace

// Only the first word picks the command. The rest is handed on without being looked at, so each
// command reads its own options, and its result becomes the exit code of the process.
int main(int argc, char** argv) {
  // The range starts after argv[0], the program's name, so args[0] is the command.
  std::vector<std::string> args(argv + 1, argv + argc);
  // The test for an empty list must come first, because the other two read args[0]. Help is
  // recognised only as the first word: in "lint --help" the second word goes to the lint command.
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    PrintUsage(args.empty() ? stderr : stdout);
    // No words at all is a wrong call and gives 2; a request for help gives 0.
    return args.empty() ? 2 : 0;
  }
  // Names are compared whole and with regard to case, so "Catalog" ends as an unknown command. As
  // a word can equal only one of these names, the order of the tests does not matter.
  if (args[0] == "catalog") return quorvel::sim_tool::RunCatalogCommand({args.begin() + 1, args.end()});
  if (args[0] == "evaluate") return quorvel::sim_tool::RunEvaluateCommand({args.begin() + 1, args.end()});
  if (args[0] == "install") return quorvel::sim_tool::RunInstallCommand({args.begin() + 1, args.end()});
  // Not for users: the process of one of a fleet's machines.
  if (args[0] == "fleet-steps") return quorvel::sim_tool::RunFleetSteps({args.begin() + 1, args.end()}, RunMachineCommand);
  // The whole-word comparison keeps fleet-steps out of this branch. The merge of "fleet merge" is
  // not a command of its own here: it arrives as the first element of the vector passed on.
  if (args[0] == "fleet") return quorvel::sim_tool::RunFleetCommand({args.begin() + 1, args.end()});
  if (args[0] == "report") return quorvel::sim_tool::RunReportCommand({args.begin() + 1, args.end()});
  if (args[0] == "lint") return quorvel::sim_tool::RunLintCommand({args.begin() + 1, args.end()});
  // A mistyped name such as "instal" ends here. The word is named before the long usage text, and
  // both go to standard error, so standard output stays empty.
  std::fprintf(stderr, "quorvel-sim: unknown command '%s'\n", args[0].c_str());
  PrintUsage(stderr);
  return 2;
}
