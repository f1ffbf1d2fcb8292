#pragma once

#include "framework/db/FbClient.h"

namespace kvoro::test {

// Creates the SMS server's database as the server itself keeps it: default character set NONE,
// QUEUE with its key from a generator in a trigger, and HISTORY. Throws FbError.
void createSmsDatabase(const FbConnectParams& params);

} // namespace kvoro::test
