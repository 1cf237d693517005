// The program's ways out, as the DOS run-time library had them: a normal end with an exit
// code, and the run-time error stop ("Runtime error N"). Every way out runs the exit hooks
// first (terminal restored, break hook removed), newest first, so that nothing is left
// half done whichever path ends the program.
#pragma once

#include <functional>
#include <string_view>

namespace core {

// Registers an action for every way out; returns an id for RemoveExitHook.
int AddExitHook(std::function<void()> hook);
void RemoveExitHook(int id);

// Runs the exit hooks once (later calls do nothing until a hook is added again).
void RunExitHooks();

// Ends the program with the given exit code after the exit hooks.
[[noreturn]] void Exit(int code);

// The numbers of the run-time error stop: a DOS code passed on, or the run-time's own.
inline constexpr int kStopInvalidHandle = 6;       // DOS: a file used that is not open
inline constexpr int kStopReadFailed = 100;        // also a read past the end
inline constexpr int kStopWriteFailed = 101;       // also a full disk
inline constexpr int kStopNotOpenForInput = 104;   // a text file open for writing read
inline constexpr int kStopNotOpenForOutput = 105;  // a text file open for reading written
// The DOS layer's code for a full disk, which the run-time reports as a failed write.
inline constexpr int kDosDiskFull = 39;

// The run-time error stop: exit hooks, then the line "Runtime error N" on the console
// (the terminal's normal screen by then), exit code N.
[[noreturn]] void RuntimeError(int code);

// The stop with code when failed.
void StopIf(bool failed, int code);
// The stop after a failed DOS call (dosError not 0), with its code; a full disk stops as
// a failed write.
void StopOn(int dosError);

// Writes a line to the plain console after the full-screen session (stdout).
void WritePlainLine(std::string_view text);
// Writes a line to the error stream (stderr), where a script's errors belong.
void WriteErrorLine(std::string_view text);
// Writes bytes to standard output as they are; false when they could not all be written
// (a full disk under a redirection, a closed pipe).
bool WriteOutput(std::string_view bytes);

}  // namespace core
