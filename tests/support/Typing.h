#pragma once

#include "framework/db/Decimal.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <QVariant>

namespace kvoro::test {

// What a user does to a box and a grid cell, key by key, for tests that drive windows without the
// main window.

// Replaces a box's text and leaves it with Tab.
inline void retype(QLineEdit* edit, const QString& text)
{
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Edits the cell of the row and field (F2), replaces its text and confirms it with Enter.
inline void retypeCell(DataGrid* grid, int row, const QString& field, const QString& text)
{
    QAbstractItemView* view = grid->view();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(grid->viewRow(row), grid->model()->columnOfField(field)));
    QTest::keyClick(view, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeText(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// A numeric column's value as a number: exact decimals come as Decimal, null as 0.
inline double numberOf(const QVariant& value)
{
    return value.canConvert<Decimal>() ? value.value<Decimal>().toDouble() : value.toDouble();
}

inline void settleEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace kvoro::test
