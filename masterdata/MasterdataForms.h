#pragma once

namespace kvoro {

// Makes the windows of this module openable from the menus (FormRegistry).
void registerMasterdataForms();

} // namespace kvoro
