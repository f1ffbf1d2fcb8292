#pragma once

namespace kvoro {

// Registers the windows of vehicle costs and analyses under their class names.
void registerCostsForms();

} // namespace kvoro
