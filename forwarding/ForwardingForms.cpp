#include "forwarding/ForwardingForms.h"

namespace kvoro {

void registerForwardingForms()
{
    // The consignment windows register here as they land; the numbering and the save order they
    // build on are widget-free units of this library.
}

} // namespace kvoro
