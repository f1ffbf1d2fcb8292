#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <initializer_list>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace kvoro {

class DateEdit;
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

} // namespace kvoro
