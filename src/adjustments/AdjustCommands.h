#pragma once
// The command-line jobs of the yearly adjustment, for scripts and night
// jobs: importing an index file and adjusting a month's rents. They print
// to standard output (the report) and standard error (what went wrong) and
// return the process's exit status.
#include <QString>

namespace zorva {

class Database;

namespace AdjustCommands {

// `zorva --import-index IGPM FILE [--confirm-changes]`: the file's months
// are stored in one transaction. Months whose stored rate differs are listed
// and, without `confirmChanges`, nothing is written (status 1).
int importIndex(Database& db, const QString& index, const QString& file, bool confirmChanges);

// `zorva --adjust-rents YYYY-MM [--dry-run]`: the month's list; without the
// dry run every lease that can be adjusted is applied, each in its own
// transaction. Status 1 when any lease of the month could not be adjusted.
int adjustRents(Database& db, const QString& month, bool dryRun);

} // namespace AdjustCommands
} // namespace zorva
