#pragma once

namespace corvane {

// Gives the file open as `to` the extended attributes of the one open as
// `from`, and no others. POSIX ACLs are kept as such attributes, so they go
// with them. False when that cannot be done: an attribute that cannot be
// read, set or removed, or a file system without them.
bool carry_extended_attributes(int from, int to);

}  // namespace corvane
