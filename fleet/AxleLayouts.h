#pragma once

#include <QString>

#include <optional>
#include <span>

namespace kvoro {

// The axle layouts a vehicle can have. The program holds them, not the database: the tyre
// positions of a tyre change depend on the code, so a layout is never added by a user.
struct AxleLayout
{
    const char* code; // stored in DOP_VOZIDLA.TYP_NAPRAV
    bool trailer; // drawn on the trailer side of the picker
    int axles; // POCET_NAPRAV
    int tyres; // POCET_PNEU
};

std::span<const AxleLayout> axleLayouts();

// The layout of a stored code (spaces around it ignored); none for an empty or unknown code.
std::optional<AxleLayout> axleLayout(const QString& code);

// How the editor shows a layout: axles/tyres, " - " and the code ("3/8 - M6"); empty without a
// code. The counts are those stored with the vehicle, so an old row shows what it holds.
QString axleLayoutText(const QVariant& axles, const QVariant& tyres, const QVariant& code);

} // namespace kvoro
