#pragma once

namespace kvoro {

// Registers the windows of issued invoices and their code lists by class name.
void registerInvoicingForms();

} // namespace kvoro
