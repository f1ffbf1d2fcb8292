/*
 * Exercises the forms layer's widget-free helpers first: hot-key code conversion and defaults,
 * toolbar button hints, and composing, previewing and parsing number patterns. It then drives the
 * `TSabEditCisloFrm` pattern editor through the same rules. Each `_data` slot feeds the slot of
 * the same name, per QtTest's naming. `consignmentKinds` is shared by the parsing test and both
 * editors, so the kinds a pattern can name are the same everywhere.
 */
#include "framework/forms/HotKeys.h"
#include "framework/forms/NumberPattern.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabEditCisloFrm.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace kvoro;

// Widget-free rules of the templates, and the number-pattern editor.
class TstTemplates : public QObject
{
    Q_OBJECT

private:
    // Five pattern kinds; `parsePattern` recognises a piece by matching its format against these
    // formats, as the "D°P°" tail in `patterns` shows, and the editor gets one `AddField` per kind
    // in this order.
    static QList<PatternKind> consignmentKinds()
    {
        return {{QStringLiteral("statický text"), QStringLiteral("S"), true, false, QStringLiteral("-")},
                {QStringLiteral("číselná řada"), QStringLiteral("D"), true, false, QStringLiteral("ZZK")},
                {QStringLiteral("číslo v řadě"), QStringLiteral("CCCCC"), true, true, QStringLiteral("234")},
                {QStringLiteral("rok"), QStringLiteral("RRRR"), true, true, QStringLiteral("2003")},
                {QStringLiteral("dodací podmínky"), QStringLiteral("P"), true, false, QStringLiteral("EXW")}};
    }

private slots:
    void hotKeyCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QKeySequence>("sequence");
        // Each row pairs a stored integer code with the sequence it must stand for; `hotKeyCodes`
        // checks the pair in both directions.
        QTest::newRow("F3") << 114 << QKeySequence(Qt::Key_F3);
        QTest::newRow("Ctrl+Del") << 16430 << QKeySequence(Qt::CTRL | Qt::Key_Delete);
        QTest::newRow("Ctrl+Alt+F") << 49222 << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F);
        QTest::newRow("Enter") << 13 << QKeySequence(Qt::Key_Return);
        QTest::newRow("Ctrl+Shift+Enter") << 24589 << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return);
        QTest::newRow("Ctrl+Space") << 16416 << QKeySequence(Qt::CTRL | Qt::Key_Space);
    }

    void hotKeyCodes()
    {
        QFETCH(int, code);
        QFETCH(QKeySequence, sequence);
        // Converting both ways means a code that decodes correctly but encodes to another number
        // still fails.
        QCOMPARE(shortcutFromCode(code), sequence);
        QCOMPARE(codeFromShortcut(sequence), code);
    }

    void defaultHotKeysWithoutConfiguration()
    {
        // With no configuration object, `readHotKey` must fall back to its built-in default for
        // each key.
        QCOMPARE(readHotKey(nullptr, HotKey::New), QKeySequence(Qt::Key_F3));
        QCOMPARE(readHotKey(nullptr, HotKey::Zapsat), QKeySequence(Qt::CTRL | Qt::Key_Return));
        // A code with no mapping gives an empty sequence rather than some arbitrary key.
        QVERIFY(shortcutFromCode(255).isEmpty());
        // A key with Enter answers the keypad's Enter too; others keep their one sequence.
        QAction save, create;
        applyHotKey(&save, nullptr, HotKey::Zapsat);
        // The list comparison is ordered: the main Ctrl+Return sequence comes first, and the
        // keypad Enter with Control plus Keypad modifiers second.
        QCOMPARE(save.shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Return),
                                      QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter))}));
        applyHotKey(&create, nullptr, HotKey::New);
        QCOMPARE(create.shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_F3)});
    }

    void buttonHints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::newRow("new") << "BtnNew"
                             << "Nový záznam";
        QTest::newRow("delete") << "BtnVymaz"
                                << "Smazání záznamu";
        QTest::newRow("preview before print") << "BtnNahledTisku"
                                              << "Náhled tisku";
        QTest::newRow("print") << "BtnTisk"
                               << "Tisk..";
        QTest::newRow("all records") << "BtnVsechnyZaznamy"
                                     << "Zrušit filrování dat";
        // A button name without a hint yields an empty string, not a failure.
        QTest::newRow("unknown") << "BtnCosi"
                                 << "";
    }

    void buttonHints()
    {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        QCOMPARE(hintForButtonName(name), hint);
    }

    void patterns()
    {
        // The third row is an unused kind with empty format and sample; composing must skip it,
        // and previewing must ignore it.
        const QList<PatternRow> rows = {{QStringLiteral("statický text"), QStringLiteral("S"), QStringLiteral("ZK-")},
                                        {QStringLiteral("číslo v řadě"), QStringLiteral("CCCC"), QStringLiteral("234")},
                                        {kUnusedPatternKind, QString(), QString()},
                                        {QStringLiteral("rok"), QStringLiteral("RR"), QStringLiteral("2003")}};
        const QString pattern = composePattern(rows);
        // Static text contributes its format letter and its text; the other kinds contribute only
        // their format. Each piece ends in '°': "S"+"ZK-"+"°", then "CCCC°", then "RR°".
        QCOMPARE(pattern, QStringLiteral("SZK-°CCCC°RR°"));
        // The preview is "ZK-" as typed, then sample 234 padded to the four C's as 0234, then the
        // last two digits of 2003 for "RR", giving "ZK-023403".
        QCOMPARE(previewPattern(rows), QStringLiteral("ZK-023403"));
        // Two more pieces are appended, giving five. The unused row was never written, so index 2
        // is the year and index 3 is the series recognised from "D".
        const QList<PatternRow> parsed = parsePattern(pattern + QStringLiteral("D°P°"), consignmentKinds());
        QCOMPARE(parsed.size(), 5);
        QCOMPARE(parsed[0].sample, QStringLiteral("ZK-"));
        QCOMPARE(parsed[1].format, QStringLiteral("CCCC"));
        QCOMPARE(parsed[2].format, QStringLiteral("RR"));
        QCOMPARE(parsed[3].kind, QStringLiteral("číselná řada"));
        // Composing the parsed rows must reproduce the input exactly, so parse and compose are
        // inverses.
        QCOMPARE(composePattern(parsed), pattern + QStringLiteral("D°P°"));
    }

    void patternEditorRecomputesLive()
    {
        // Fields are added before `show`, so every row's combo offers all five kinds.
        TSabEditCisloFrm editor;
        for (const PatternKind& k : consignmentKinds())
            editor.AddField(k.name, k.format, k.formatShown, k.formatEditable, k.sample, k.sampleShown, k.sampleEditable);
        editor.show();
        editor.kindBox(0)->setCurrentText(QStringLiteral("statický text"));
        editor.sampleEdit(0)->setText(QStringLiteral("ZK-"));
        editor.kindBox(1)->setCurrentText(QStringLiteral("číslo v řadě"));
        // Choosing "číslo v řadě" makes that row's format box writable, while the static-text
        // row's format box stays read-only.
        QVERIFY(!editor.formatEdit(1)->isReadOnly());
        QVERIFY(editor.formatEdit(0)->isReadOnly());
        editor.formatEdit(1)->setText(QStringLiteral("CCCC"));
        editor.kindBox(2)->setCurrentText(QStringLiteral("rok"));
        editor.formatEdit(2)->setText(QStringLiteral("RR"));
        // Nothing is called to refresh: typing into the boxes alone must update both the resulting
        // template and the `lblNahled` label.
        QCOMPARE(editor.NacistVyslednouSablonu(), QStringLiteral("SZK-°CCCC°RR°"));
        QCOMPARE(editor.findChild<QLabel*>(QStringLiteral("lblNahled"))->text(), QStringLiteral("ZK-023403"));

        TSabEditCisloFrm loaded;
        for (const PatternKind& k : consignmentKinds())
            loaded.AddField(k.name, k.format, k.formatShown, k.formatEditable, k.sample, k.sampleShown, k.sampleEditable);
        // Loading a template fills the rows in order; the template has four pieces, so the fifth
        // row is left at the unused kind.
        loaded.NastavitVychoziSablonu(QStringLiteral("D°S/°CCCCCC°RRRR°"));
        QCOMPARE(loaded.kindBox(0)->currentText(), QStringLiteral("číselná řada"));
        QCOMPARE(loaded.formatEdit(2)->text(), QStringLiteral("CCCCCC"));
        QCOMPARE(loaded.kindBox(4)->currentText(), kUnusedPatternKind);
        QCOMPARE(loaded.NacistVyslednouSablonu(), QStringLiteral("D°S/°CCCCCC°RRRR°"));
        // The preview is "ZZK" from the series sample, then the typed "/", then 234 padded to six
        // digits (000234), then the full year 2003.
        QCOMPARE(loaded.preview(), QStringLiteral("ZZK/0002342003"));
    }
};

KVORO_GUI_TEST_MAIN(TstTemplates)
#include "tst_templates.moc"
