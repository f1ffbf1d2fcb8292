#pragma once

#include <QString>

class QLineEdit;

namespace kvoro {

class FieldBinder;

// Odometer readings and distances are whole kilometres with groups ("129 000") in every list,
// editor and print, whatever decimals their column keeps.
inline const QString kOdometerFormat = QStringLiteral("# ### ### ##0");

// A bound box shows its field in whole grouped kilometres and reads what its field reads
// ("129000", "129 000").
void showWholeKilometres(FieldBinder* binder, QLineEdit* edit);

} // namespace kvoro
