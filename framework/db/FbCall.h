#pragma once

// Internal to the data layer: runs calls of the client library with a throwing status and turns
// its exceptions into FbError. Only .cpp files of framework/db include it.

#include "framework/db/FbClient.h"

#include <firebird/Interface.h>

namespace kvoro::fbcall {

FbError toError(const Firebird::FbException& exception);
// Throws the FbError of the exception; a lost connection is announced on `database` first.
[[noreturn]] void rethrow(const Firebird::FbException& exception, FbDatabase* database);

template <typename Function>
void call(FbDatabase* database, Function&& function)
{
    Firebird::IStatus* raw = fb::master()->getStatus();
    struct Dispose
    {
        Firebird::IStatus* s;
        ~Dispose() { s->dispose(); }
    } dispose{raw};
    Firebird::ThrowStatusWrapper status(raw);
    try {
        function(status);
    } catch (const Firebird::FbException& exception) {
        rethrow(exception, database);
    }
}

} // namespace kvoro::fbcall
