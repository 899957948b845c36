// SIGINT and SIGTERM end a headless run between two frames instead of killing
// it, so that it ends as any run does: the recording and the report are
// written, the store is flushed and a replay's temporary folder is removed.
#pragma once

// From here on the two signals only ask the run to stop.
void CatchStopSignals();
// The signal that asked the run to stop, or 0.
int StopSignal();
