// Ctrl-Break. The keyboard (Ctrl+C in the terminal) or SIGINT only raise a flag; the
// installed handler runs when the program next waits for a key, so a break never cuts an
// operation in half (a catalogue file being rewritten, a directory being changed).
#pragma once

#include <functional>

namespace core {

void RequestBreak();  // async-signal-safe
bool BreakRequested();
void ClearBreak();

// The action taken on a break; none installed means the break is ignored and cleared.
void SetBreakHandler(std::function<void()> handler);
void ClearBreakHandler();

// Runs the handler if a break is pending (called at every key wait).
void PollBreak();

// Makes SIGINT raise the flag instead of ending the process.
void CatchInterruptSignal();

}  // namespace core
