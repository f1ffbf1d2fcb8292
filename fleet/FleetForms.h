#pragma once

namespace kvoro {

// Makes the windows of the fleet register (drivers and their records, the vehicle code lists)
// openable from the menus (FormRegistry).
void registerFleetForms();

} // namespace kvoro
