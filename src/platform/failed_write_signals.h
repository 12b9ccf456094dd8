#pragma once

namespace corvane {

// A write past the file-size limit (ulimit -f) and a write into a pipe or
// socket nobody reads any more end a process by default (SIGXFSZ, SIGPIPE).
// Ignored, each is a failed write (EFBIG, EPIPE) that the writer sees and
// reports like a full disk, whoever writes: our own files, the toolkit's
// settings, the standard error. Set once, first thing at start, for the
// whole life of the process.
void ignore_failed_write_signals();

}  // namespace corvane
