#pragma once

namespace kvoro {

// The schema version this build creates, ships (kvoro<version>.fbk) and works with; an older
// database is upgraded to it.
inline constexpr int kDatabaseVersion = 289;

} // namespace kvoro
