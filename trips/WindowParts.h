#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <optional>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace kvoro {

class DateEdit;
class FbDatabase;
class TMyIBDataSet;

// "OK" (default) and "Storno" at the right of a new row of `layout`: OK closes the window once
// `accept` says so, Storno closes it. Returns OK.
QPushButton* addOkStorno(QBoxLayout* layout, QWidget* window, const std::function<bool()>& accept);
// Takes what was typed into the date boxes; false after the refusal of the first that is no
// date, focused.
bool takeDates(std::initializer_list<DateEdit*> edits);
// A fresh read of a list over parameters: closed, its transaction started and the parameters set;
// false after `failure` with the reason.
bool prepareParams(TMyIBDataSet* data, const QVariantMap& params, const QString& failure);

// A settings window over a relation of one row (ID = 1): the stored values of `columns` in their
// order, empty while there is no row yet; nullopt after `failure` was told.
std::optional<QVariantList> readSettingsRow(FbDatabase& db, const QString& relation, const QStringList& columns, const QString& failure);
// Writes the row whole, made when it is missing, and commits; false after the failure was told.
bool writeSettingsRow(FbDatabase& db, const QString& relation, const QStringList& columns, const QVariantList& values);

} // namespace kvoro
