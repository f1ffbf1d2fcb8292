#pragma once

#include "framework/forms/TSabEditCiselnik.h"
#include "framework/routines/DocumentNumbering.h"

namespace kvoro {

// A number series list of forwarding, edited in the grid: name, description and the cost centre
// of the current firm the series belongs to. A new row gets the generator that will count its
// documents; deleting retires a series (its generator stays for the documents numbered in it).
class ForwardingSeriesForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    // The cost centres offered: "number - name" of the current firm's.
    const QList<QPair<QVariant, QString>>& costCentres() const { return m_costCentres; }

protected:
    ForwardingSeriesForm(SeriesKind kind, const QString& relation, const QString& caption, int message, QWidget* parent);

    void fillNewRow() override;
    void beforeNewRowPosted() override;
    void afterOpen() override;
    // What a failed creation of the generator does: ignored unless the subclass says more.
    virtual void generatorNotCreated(const QString& /*error*/) {}

private:
    void loadCostCentres();

    SeriesKind m_kind;
    QList<QPair<QVariant, QString>> m_costCentres;
};

} // namespace kvoro
