#pragma once

class QAction;

namespace kvoro {

class TSabCiselnik;

// What both invoice lists show of an invoice's payment state: every cell of an unpaid invoice
// bold, red from its due date on, an overpaid one bold lime ("Legenda"); with `lockField` a
// locked invoice shows a lock before its document number.
void installPaymentColours(TSabCiselnik& list, const char* lockField = nullptr);
// The legend window of the four colours (one, staying on top).
void showPaymentLegend();
// The toolbar button "Legenda" of an invoice list.
QAction* addLegendAction(TSabCiselnik& list);

} // namespace kvoro
