#pragma once
// The process keeps the memory it frees for its next lists instead of
// handing it back to the system at once. A list of every client or of a
// year's instalments reads a few megabytes at each opening; memory handed
// back and taken again is touched page by page anew, which on a virtual
// machine costs more than reading the rows themselves.
namespace zorva {

void keepFreedMemoryForReuse();

} // namespace zorva
