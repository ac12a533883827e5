#pragma once
// A file size limit (ulimit -f) ends a process with SIGXFSZ at the write that
// would cross it, in the middle of whatever file it is writing. Ignored, the
// signal becomes a write that fails with EFBIG, as on a full disk: the file
// replacement, the database's transaction or the log line then reports it and
// the old file stays as it was. The program ignores it from its first line.
namespace platform::FileSizeLimit {

void ignoreSignal();

} // namespace platform::FileSizeLimit
