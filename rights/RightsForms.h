#pragma once

namespace kvoro {

// Makes the rights windows openable from the menus and installs the server's rights check for
// the connection of the main window.
void registerRightsForms();

} // namespace kvoro
