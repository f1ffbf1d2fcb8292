/*
 * Shared building blocks for the trip windows: an OK/Storno button row, checking of date boxes,
 * preparing a parameterised dataset for a fresh read, and reading and writing a one-row settings
 * relation kept at ID 1. Each database helper catches std::exception, reports it through Chyba
 * with its message and returns false or nullopt instead of throwing. Callers therefore only branch
 * on the result. readSettingsRow and writeSettingsRow take the same column list, so values come
 * back and go in in column order.
 */
#include "trips/WindowParts.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/ValueEdits.h"

#include <QBoxLayout>
#include <QPushButton>

namespace kvoro {

QPushButton* addOkStorno(QBoxLayout* layout, QWidget* window, const std::function<bool()>& accept)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), window);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setAccessibleName(ok->text());
    ok->setDefault(true);
    auto* storno = new QPushButton(QStringLiteral("Storno"), window);
    storno->setObjectName(QStringLiteral("BtnStorno"));
    storno->setAccessibleName(storno->text());
    buttons->addWidget(ok);
    buttons->addWidget(storno);
    layout->addLayout(buttons);
    // accept is captured by value, so the handler keeps its own copy of the callable; a false
    // result leaves the window open for correction.
    QObject::connect(ok, &QPushButton::clicked, window, [window, accept] {
        if (accept())
            window->close();
    });
    QObject::connect(storno, &QPushButton::clicked, window, &QWidget::close);
    return ok;
}

bool takeDates(std::initializer_list<DateEdit*> edits)
{
    // Boxes are taken in list order, so the first refusal stops the loop and later boxes are not
    // taken.
    for (DateEdit* edit : edits) {
        if (!edit->take()) {
            DialogService::instance().warning(edit->refusal());
            edit->setFocus();
            return false;
        }
    }
    return true;
}

bool prepareParams(TMyIBDataSet* data, const QVariantMap& params, const QString& failure)
{
    try {
        // Any exception from closing, starting or setting a parameter skips the remaining steps
        // and ends in the failure message.
        data->close();
        data->transaction()->startIfNeeded();
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            data->setParam(it.key(), it.value());
    } catch (const std::exception& e) {
        Chyba(failure, e);
        return false;
    }
    return true;
}

std::optional<QVariantList> readSettingsRow(FbDatabase& db, const QString& relation, const QStringList& columns, const QString& failure)
{
    try {
        return db.selectRow(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + relation
                            + QStringLiteral(" where ID = 1"));
    } catch (const std::exception& e) {
        Chyba(failure, e);
        return std::nullopt;
    }
}

bool writeSettingsRow(FbDatabase& database, const QString& relation, const QStringList& columns, const QVariantList& values)
{
    FbDatabase* db = &database;
    QStringList markers;
    for (const QString& column : columns)
        markers << QLatin1Char(':') + column;
    try {
        FbTransaction transaction(db);
        transaction.start();
        FbStatement store(db, &transaction);
        store.prepare(QStringLiteral("update or insert into ") + relation + QStringLiteral(" (ID, ") + columns.join(QStringLiteral(", "))
                      + QStringLiteral(") values (1, ") + markers.join(QStringLiteral(", ")) + QStringLiteral(") matching (ID)"));
        // QList::value(i) gives a default QVariant for an index past the end, so a values list
        // shorter than columns still binds every marker.
        for (qsizetype i = 0; i < columns.size(); ++i)
            store.setParameter(columns.at(i), values.value(i));
        store.execute();
        transaction.commit();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze zapsat nastavení."), e);
        return false;
    }
    return true;
}

} // namespace kvoro
