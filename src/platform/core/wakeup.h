// The wake-up of key waits. A signal that matters to a waiting program (Ctrl-Break from
// outside, a resize, a continue after a stop) sets its flag and calls Wake; a wait in
// poll() watches WakeFd() besides the keyboard. A signal that came just before the wait
// began still ends it, so waits can sleep without a time limit.
#pragma once

namespace core {

// The end to poll for reading; made on first use, which must come before a handler that
// calls Wake is installed.
int WakeFd();
void Wake();        // async-signal-safe
void DrainWakes();  // takes the pending wake-ups

}  // namespace core
