#pragma once

namespace kvoro {

// Registers the openers of every window this build has (FormRegistry), so the main window's
// entries for them become usable. Called once at start, and by tests that need the windows.
void registerApplicationForms();

} // namespace kvoro
