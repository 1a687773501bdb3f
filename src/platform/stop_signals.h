// The signals that end the game in order, for the hosts that run on a real terminal or display.
// SIGINT, SIGTERM and SIGQUIT ask the game to stop; SIGHUP says its terminal or display is gone.
// The handlers only set flags, which the host hands to the game as input. The first stop signal
// is passed on; a further one waits while the game is on its way out (it has been told, or its
// exit has begun: nothing interrupts the saves) or has just not looked yet. Only when the first
// has gone unseen for two seconds is the game stuck elsewhere, and then the process ends at once
// by the signal, without the file it may be writing. After an orderly exit the process ends by
// the first signal of any kind, so that shells and scripts see it was interrupted.
#pragma once

#include <signal.h>

namespace zanthe {

// Clears the flags and installs the handlers, keeping the ones they replace. `forcedExit`, when
// not null, runs inside the handler before a stuck game is ended (to give the terminal back,
// say): it must be async-signal-safe.
void InstallStopSignals(void (*forcedExit)());
// Puts back the handlers that InstallStopSignals replaced. The flags stay as they are.
void RemoveStopSignals();

// Adds the four stop signals to `set`, for a host that blocks more of its own with them.
void AddStopSignals(sigset_t& set);
// Blocks the four stop signals; `old` receives the mask before.
void BlockStopSignals(sigset_t& old);

// SIGHUP has come.
bool HangUpSignalled();
// A stop signal has come that the game has not been told of yet.
bool StopRequestWaiting();
// True, once, when a stop signal waits: from then on the game counts as told.
bool TakeStopRequest();
// The orderly exit has begun: further stop signals wait for it.
void StopSignalsExitBegins();
// The first stop signal of any kind (SIGHUP included), or 0: the one the process ends by.
int ExitSignal();

// A host's exit, once the game is stored: the orderly exit begins and `blockSignals` blocks the
// host's signals, the stop signals among them, so that one that comes now waits; `stopHost`
// gives the terminal or window back; the files that could not be stored are told on stderr;
// then the process ends by the first stop signal, so that shells and scripts see it was
// interrupted, else with `code`.
[[noreturn]] void EndHostProcess(int code, void (*blockSignals)(sigset_t& old), void (*stopHost)());

// Delivers the signal with its default action: the handler is removed and the signal unblocked
// before it is raised. Async-signal-safe.
void RaiseByDefault(int signal);
// Ends the process by the signal, so that its parent sees it was interrupted; 128 + signal, the
// status a shell shows for it, in case the default action does not end it. Async-signal-safe.
[[noreturn]] void DieBySignal(int signal);

}  // namespace zanthe
