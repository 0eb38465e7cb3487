#pragma once

namespace qltest {

// Makes standard error a pipe nobody reads and has a worker of the global queue write a log
// line longer than the pipe holds: returns once the pipe is full, the worker blocked in its
// write with the log's lock held, as under a paused terminal. False when that cannot be
// arranged. For death tests: the process never gets its stream back.
bool blockStandardErrorInALogLine();

}  // namespace qltest
