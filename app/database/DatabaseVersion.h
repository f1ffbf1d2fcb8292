#pragma once

namespace kvoro {

// The schema version this build creates, ships (kvoro<version>.fbk) and works with; an older
// database is upgraded to it.
inline constexpr int kDatabaseVersion = 289;

// Raised with every change of the schema scripts that keeps the version: a database of this
// version but an older revision lacks relations, procedures or grants of this build and is
// upgraded like an older version. A database from before revisions has none and counts as 0.
// db/schema-revision.txt records the scripts' digest of this revision; tst_schemarevision
// fails until both are raised after a schema change.
inline constexpr int kSchemaRevision = 2;

} // namespace kvoro
