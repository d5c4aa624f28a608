// VuDidIvi.exe, the resume stub: at logon it starts the main program again
// from the path the resume key names; with no key left it removes its own Run
// value. Windowless: it has no window and shows
// no message; its log is C:\Windows\VuDidIvi.log.
#include <windows.h>

#include "stub/resume_start.h"
#include "stub/win32/win32_resume_machine.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  quorvel::stub::Win32ResumeMachine machine;
  quorvel::stub::StubLog log(machine, quorvel::stub::kStubLogPath);
  return quorvel::stub::RunStub(machine, log, quorvel::stub::ResumeOptions{});
}
