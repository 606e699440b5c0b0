// The records tables' files.
#pragma once

#include "trainer/RecordTypes.h"
#include "vcl/sysutils.h"

// The table of the current range: UserFolder + RangeText + "record.config".
AnsiString RecordsFile();
// Its rewrite copy: UserFolder + RangeText + "record.new".
AnsiString RecordsNewFile();
// Hundredths of a second per point, the fraction dropped; score is 1 or more.
int32_t TimePerPoint(int32_t seconds, int32_t score);
// "dd-mm-yyyy hh:mm:ss" of a local time.
AnsiString EndTimeText(const TClockTime& time);
// A records table or its rewrite copy that could not be written or deleted;
// the message says which file, what became of the entry and why.
class ERecordsTableError : public Exception {
    using Exception::Exception;
};
// Adds the entry at the end of the current range's table, replacing the table
// in one step under the table's lock, and writes the rewrite copy anew beside
// it. Throws ERecordsTableError: the table untouched when it could not be
// written, or the entry stored when only the copy could not be.
void AppendRecordsEntry(const RecordsEntry& entry);
// Deletes the current range's table under its lock; throws ERecordsTableError
// when a table is left.
void ResetRecordsTable();

// Rewrites one older table "<stem>.conf" of the folder (ending in a backslash)
// in the current form, after the entries of a current table of that stem. Its
// entries are merged exactly once, also when the conversion is cut short at
// any step: the next writer of the table finishes it. Throws EInOutError.
void ConvertOldRecords(const AnsiString& folder, const AnsiString& fileName);
// Finishes the merges that a trainer ended during its conversion left, then
// converts every older table of the user folder.
void ConvertOldTables();
