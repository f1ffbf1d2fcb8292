#pragma once

namespace kvoro {

class MasterdataHost;

// Makes the windows of this module openable from the menus (FormRegistry); the address book
// reaches the main window through `host`.
void registerMasterdataForms(MasterdataHost& host);

} // namespace kvoro
