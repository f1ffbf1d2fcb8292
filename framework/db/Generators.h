#pragma once

#include <QString>

namespace kvoro {

class FbDatabase;

// CREATE GENERATOR `identifier` (a plain or quoted SQL name), usable by every login as the
// schema's own generators are: a generator holds no data, and who may store a key or document
// number drawn from it is decided by the rights on the relation. Both in one committed
// transaction; throws FbError (also for a generator that exists already).
void createGenerator(FbDatabase& database, const QString& identifier);

} // namespace kvoro
