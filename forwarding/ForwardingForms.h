#pragma once

namespace kvoro {

// Makes the windows of the forwarding module (consignments) openable from the menus
// (FormRegistry).
void registerForwardingForms();

} // namespace kvoro
