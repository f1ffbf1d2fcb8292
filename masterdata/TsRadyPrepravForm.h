#pragma once

#include "masterdata/ForwardingSeriesForm.h"

namespace kvoro {

// "Řady přeprav": the number series of transports, edited in the grid.
class TsRadyPrepravForm : public ForwardingSeriesForm
{
    Q_OBJECT
public:
    explicit TsRadyPrepravForm(QWidget* parent = nullptr);

protected:
    void generatorNotCreated(const QString& error) override;
};

} // namespace kvoro
