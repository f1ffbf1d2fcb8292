#pragma once

namespace kvoro {

// Makes the windows of trip sheets and travel advances openable from the menus (FormRegistry).
void registerTripsForms();

} // namespace kvoro
