/*
 * Checks that every amount box in five document editors accepts typed numbers. The data rows pair
 * each editor with each of four typed strings, giving 20 rows. Each row starts a session, seeds
 * one currency and one VAT rate row, and opens the editor. numberBoxes() then picks the boxes
 * bound to decimal fields, and the test types into each box key by key and tabs away. No message
 * may appear, and the field must equal the expected exact value.
 */
#include "app/AppForms.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "framework/core/DialogService.h"
#include "framework/db/Decimal.h"
#include "framework/forms/FieldBinder.h"
#include "framework/routines/ValueEdits.h"
#include "invoicing/TaFakturyVydaneEditForm.h"
#include "tests/support/EditorTestKit.h"
#include "trips/TdEvidenceDietEditForm.h"
#include "trips/TdStazkyEditAForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <functional>

using namespace kvoro;

// Every money and quantity box of the document editors takes a number as it is typed, key by
// key: nothing is rewritten while the keys arrive, and what was typed is what the record holds
// once the box is left.
class TstNumberEntry : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // Each entry is a row name paired with a factory that returns a new editor. The data column
    // stores the index into this list, because a std::function cannot travel as test data.
    static const std::vector<std::pair<const char*, std::function<TSabEdit*()>>>& editors()
    {
        static const std::vector<std::pair<const char*, std::function<TSabEdit*()>>> list = {
            {"transport", [] { return new TsPrepravyEditForm; }},    {"consignment", [] { return new TsZasilkyEditForm; }},
            {"trip sheet", [] { return new TdStazkyEditAForm; }},    {"issued invoice", [] { return new TaFakturyVydaneEditForm; }},
            {"per diem", [] { return new TdEvidenceDietEditForm; }},
        };
        return list;
    }

    // The boxes of amounts and quantities the user types into.
    static QList<QLineEdit*> numberBoxes(TSabEdit* editor)
    {
        QList<QLineEdit*> boxes;
        FieldBinder* binder = editor->binder();
        for (QLineEdit* edit : editor->findChildren<QLineEdit*>()) {
            // An unbound widget, or an editor without a binder, gives an empty field name and is
            // skipped.
            const QString field = binder ? binder->fieldOf(edit) : QString();
            const DataField* f = field.isEmpty() ? nullptr : binder->dataset()->findField(field);
            // Only decimal fields count: a Numeric of scale 2 or more, or a Double. For example, a
            // Numeric(15,2) qualifies, while integer and scale-0 fields do not.
            const bool amount = f && ((f->type == FbType::Numeric && f->scale >= 2) || f->type == FbType::Double);
            // ValueEdit boxes, and boxes the user cannot type into because they are read-only or
            // disabled, are left out.
            if (amount && !qobject_cast<ValueEdit*>(edit) && !edit->isReadOnly() && edit->isEnabled())
                boxes.append(edit);
        }
        return boxes;
    }

private slots:
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        QVERIFY(startSession());
        // These rows are inserted again after each startSession(), because cleanup() ends the
        // session.
        exec(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, TUZEMSKA_MENA, MNOZSTVI_MENY) values ('CZK', 'T', 1)"));
        exec(QStringLiteral("insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values ('2000-01-01', 0, 12, 21)"));
    }

    void cleanup() { endSession(); }

    void typedAmount_data()
    {
        QTest::addColumn<int>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value"); // as an exact decimal
        // Each pair is typed text and the exact value it must store. "1 200,50" uses a space for
        // thousands and a comma for decimals, "1200.50" uses a dot, and both give 1200.5.
        const std::pair<const char*, const char*> cases[] = {
            {"800", "800"}, {"1 200,50", "1200.5"}, {"1200.50", "1200.5"}, {"-21,5", "-21.5"}};
        // Row names read like "transport: 1 200,50", so a failure names both the editor and the
        // input.
        for (int e = 0; e < int(editors().size()); ++e) {
            for (const auto& [typed, value] : cases)
                QTest::newRow(
                    qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(editors()[size_t(e)].first), QString::fromLatin1(typed))))
                    << e << QString::fromLatin1(typed) << QString::fromLatin1(value);
        }
    }

    void typedAmount()
    {
        QFETCH(int, editor);
        QFETCH(QString, typed);
        QFETCH(QString, value);
        TSabEdit* form = show(editors()[size_t(editor)].second());
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QVERIFY(form->binder());
        const QList<QLineEdit*> boxes = numberBoxes(form);
        QVERIFY(!boxes.isEmpty());
        // The expected strings are valid decimals, so the result of fromString is dereferenced
        // without a check.
        const Decimal expected = *Decimal::fromString(value);
        for (QLineEdit* box : boxes) {
            const QString field = form->binder()->fieldOf(box);
            // Reach the box as a user does: it may stand on a page not in front.
            for (QWidget* w = box->parentWidget(); w && w != form; w = w->parentWidget()) {
                if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                    tabs->setCurrentWidget(w);
            }
            // The kit installs a recording dialog service. Counting its messages first means any
            // message raised by leaving this box fails the row and names the field.
            auto& dialogs = static_cast<RecordingDialogService&>(DialogService::instance());
            const qsizetype said = dialogs.messages().size();
            box->setFocus();
            // Selects whatever the box already holds, so the typed text replaces it.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            // The case strings are Latin-1 only, so each character maps to one key.
            for (const QChar c : typed)
                QTest::keyClick(box, c.toLatin1());
            QCOMPARE(box->text(), typed); // nothing rewritten while typing
            QTest::keyClick(box, Qt::Key_Tab);
            // Lets deferred work from the focus change finish before the record is read.
            settle();
            QVERIFY2(dialogs.messages().size() == said, qPrintable(field + QStringLiteral(": ") + lastMessage()));
            const QVariant stored = form->binder()->dataset()->value(field);
            // The value is compared as a double. Every expected value, such as 1200.5 or -21.5,
            // converts to a double exactly.
            QVERIFY2(num(stored) == expected.toDouble(), qPrintable(field + QStringLiteral(" = ") + stored.toString()));
        }
        form->Zmeneno = false;
        form->close();
    }
};

KVORO_GUI_TEST_MAIN(TstNumberEntry)
#include "tst_numberentry.moc"
