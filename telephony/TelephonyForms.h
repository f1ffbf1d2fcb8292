#pragma once

namespace kvoro {

// The telephony and SMS windows, opened by their class names.
void registerTelephonyForms();

} // namespace kvoro
