// The table's files: which names of a folder belong to a table, and the
// table a short name stands for.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

// Whether name ends with ".db", in any letter case: the table file's own
// extension.
bool EndsWithDb(std::string_view name);

// Whether a directory entry belongs to the table: its name up to the last
// dot equals tableName, character by character as the system compares
// names (System::sameNameCharacter). In tableName "?" stands for one character (a
// UTF-8 sequence, else one byte) or the end of the name, "*" for the rest
// of it; neither stands for a dot.
bool MatchesTableName(std::string_view entryName, std::string_view tableName);

// A table named by the short name of its .db file (CUSTOM~1, as old batch
// jobs still write it) is the table of the long name, since the listing
// matches long names; any other name is itself. The index files' own short
// names are no guide: a "~1" is chosen per file, so CUSTOM~1.XG1 may belong
// to another table. dir is a system path.
std::string LongTableName(const std::string& dir, std::string_view tableName);

}  // namespace morlent
