/*
 * Keeps the one installed FormHost in a file-local pointer, null until setInstance is called.
 */
#include "framework/forms/FormHost.h"

namespace kvoro {

namespace {
FormHost* g_host = nullptr;
}

FormHost* FormHost::instance()
{
    return g_host;
}

void FormHost::setInstance(FormHost* host)
{
    g_host = host;
}

} // namespace kvoro
