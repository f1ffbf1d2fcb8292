/*
 * Tests the rights subsystem end to end against a real embedded database. Before every test,
 * init() builds a fresh database in a new program folder, a test dialog recorder, an administrator
 * connection, two roles with one member each, a rights item holding two code lists, and a main
 * window. cleanup() deletes every open form and then releases those objects in reverse order.
 * Tests set rights as the administrator through rightsadmin and check the effect in three ways:
 * separate connections that ask the server for rights, statements whose refusal text is matched,
 * and real windows opened after a login through the main form. Helpers pump the event loop so that
 * queued work lands before each assertion.
 */
#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "framework/core/Rights.h"
#include "framework/db/FbServices.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabEdit.h"
#include "framework/grid/DataGrid.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/DocumentNumbering.h"
#include "masterdata/TaMestaForm.h"
#include "masterdata/TdKodyPoplatkuForm.h"
#include "rights/RightsAdmin.h"
#include "rights/ServerRights.h"
#include "rights/TFBUsersEditFrm.h"
#include "rights/TaPravaRelaceForm.h"
#include "rights/TaPravaSkupinyForm.h"
#include "rights/TaRoleEditForm.h"
#include "rights/TaUzivateleForm.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>
#include <future>
#include <thread>
#include <type_traits>

using namespace kvoro;

// Builds a service user record that carries only the name; the password is passed to addUser
// separately, and every other field keeps its default.
static FbServices::User userNamed(const QString& name)
{
    FbServices::User user;
    user.name = name;
    return user;
}

// Users, roles and rights over a real embedded database restored from the shipped backup: real
// SQL roles and grants, the real main window and rights windows.
class TstRights : public QObject
{
    Q_OBJECT

private:
    // Program folder of the test: the database and the embedded security database both live in it,
    // and cleanup() releases it after every window and connection.
    std::unique_ptr<test::TestProgramFolder> m_folder;
    // Records the messages the program shows and hands out queued answers to its questions; tests
    // read it through showed() and messages() and fill it with queueAnswer().
    std::unique_ptr<test::TestDialogs> m_dialogs;
    // Main window. Each loginAs() goes through it, and the tests read the session's connection,
    // parameters and menu actions from its data module.
    std::unique_ptr<TaMainForm> m_main;
    // SYSDBA connection used to set up roles, items and rows, and to read back what the server
    // stored after each step.
    std::unique_ptr<FbDatabase> m_admin;
    // Path of this test's database; every connectAs() and loginAs() attaches to it.
    QString m_path;
    int m_codeLists = 0; // the rights item holding the two code lists

    // Valid only between init() and cleanup(), which create and reset the connection.
    FbDatabase& admin() { return *m_admin; }

    // Opens an embedded connection as the given user, separate from the main window's session, so
    // each check sees what a new attachment of that user and role may do. An empty role attaches
    // without one. The caller owns the result, and it closes when the pointer goes out of scope.
    std::unique_ptr<FbDatabase> connectAs(const QString& user, const QString& role = {})
    {
        auto db = std::make_unique<FbDatabase>();
        FbConnectParams params = test::embeddedParams(m_path, user);
        params.role = role;
        db->connect(params);
        return db;
    }

    // Logs in through the main window's connectWith(), then settles so that enabled actions and
    // labels reflect the new session before the caller asserts. Returns connectWith's result
    // unchanged.
    bool loginAs(const QString& user, const QString& role = {})
    {
        LoginValues values;
        values.user = user;
        values.role = role;
        values.databasePath = m_path;
        const bool ok = m_main->connectWith(values);
        settle();
        return ok;
    }

    // Several passes, because events delivered in one pass can post further events that only a
    // later pass delivers.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Creates and shows a form and returns it unowned; cleanup() deletes whatever TSabForm windows
    // are still open. Forms derived from TSabCiselnik get TypFormulare set to 1 before show(), so
    // the value is already in place when the form first appears.
    template <typename Form>
    Form* openForm()
    {
        auto* form = new Form;
        if constexpr (std::is_base_of_v<TSabCiselnik, Form>)
            form->TypFormulare = 1;
        form->show();
        settle();
        return form;
    }

    // Returns the first visible top-level widget that casts to Form, or nullptr. Used for windows
    // the program opens itself from menu actions, which the test holds no pointer to.
    template <typename Form>
    Form* findOpen()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<Form*>(w); form && form->isVisible())
                return form;
        }
        return nullptr;
    }

    // Finds the form's action by object name and reports whether the session's rights left it
    // enabled.
    bool enabled(TSabCiselnik* list, const char* action) { return list->findChild<QAction*>(QString::fromLatin1(action))->isEnabled(); }

    // Opens a new connection as that user and role and returns what queryRights reports for the
    // relation. Tests compare the result with fixed values, so the same stored rights text must
    // always yield the same number.
    int rightsOf(const QString& user, const QString& role, const QString& relation)
    {
        auto db = connectAs(user, role);
        return queryRights(*db, user, role, relation);
    }

    // Reads the rights letters stored for a role on an item, such as "SUD", so tests can compare
    // them letter for letter with what was set or clicked.
    QString storedRights(const QString& role, int item)
    {
        return admin()
            .selectValue(QStringLiteral("select PRAVO from PRAVA_ROLE where ROLE_NAME = :R and ID_PRAVA_SKUPINY = :I"),
                         {{QStringLiteral("R"), role}, {QStringLiteral("I"), item}})
            .toString();
    }

    // Counts privilege rows of user type 13 on the relation. The tests expect zero after the
    // relation is unassigned or its item is deleted, proving the grants were withdrawn rather than
    // just hidden.
    int roleGrants(const QString& relation)
    {
        return admin()
            .selectValue(QStringLiteral("select count(*) from RDB$USER_PRIVILEGES where RDB$USER_TYPE = 13 and RDB$RELATION_NAME = :R"),
                         {{QStringLiteral("R"), relation}})
            .toInt();
    }

    // Runs one statement and returns the server's error text, or an empty string on success. Tests
    // match parts of the message, such as "no permission for INSERT access to TABLE …", rather
    // than an error code.
    QString serverError(FbDatabase& db, const QString& sql)
    {
        try {
            db.executeImmediate(sql);
        } catch (const FbError& e) {
            return e.text();
        }
        return {};
    }

    // Runs a query in a transaction of its own on the administrator connection and returns every
    // row as trimmed strings. Trimming drops the padding of fixed-length system-table columns, so
    // procedure and table names compare equal to plain strings. Parameters are bound by name from
    // the map.
    QList<QStringList> rows(const QString& sql, const QVariantMap& params = {})
    {
        QList<QStringList> result;
        FbTransaction tx(&admin());
        tx.start();
        FbStatement statement(&admin(), &tx);
        statement.prepare(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            statement.setParameter(it.key(), it.value());
        auto cursor = statement.openCursor();
        while (cursor->fetchNext()) {
            QStringList row;
            for (int c = 0; c < int(statement.outputColumns().size()); ++c)
                row << cursor->value(c).toString().trimmed();
            result << row;
        }
        // The cursor is closed before the commit, so the transaction ends with nothing open on it.
        cursor->close();
        tx.commit();
        return result;
    }

    // Every procedure of the schema that writes, told from what it is made of rather than from
    // its grants: its source inserts, updates, deletes or runs a statement it builds, or it runs
    // a procedure that does. Each with the number of its inputs.
    QMap<QString, int> writingProcedures()
    {
        static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/|--[^\n]*"), QRegularExpression::DotMatchesEverythingOption);
        // Groups 1 to 4 capture the target table of insert into, delete from, merge into and
        // update … set; the update form allows one alias word before set. Group 5 matches execute
        // statement, which names no table and so always counts as a write.
        static const QRegularExpression writes(
            QStringLiteral(
                "\\b(?:insert\\s+into\\s+(\\w+)|delete\\s+from\\s+(\\w+)|merge\\s+into\\s+(\\w+)|update\\s+(\\w+)(?:\\s+\\w+)?\\s+set|"
                "(execute\\s+statement))\\b"),
            QRegularExpression::CaseInsensitiveOption);
        // Writing into a global temporary table writes the caller's own scratch rows only.
        QSet<QString> temporary;
        // Names are upper-cased here and at lookup, so a source that writes a temporary table in
        // lower case still matches.
        for (const QStringList& row : rows(QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS where RDB$RELATION_TYPE in (4, 5)")))
            temporary.insert(row.at(0).toUpper());
        // Returns true at the first match that is an execute statement or targets a table that is
        // not temporary. A source whose every write goes to temporary tables stays false. Example:
        // with TMP_X temporary, "insert into TMP_X" is passed over, and a later "update ALL_MESTA
        // set" returns true.
        auto writesData = [&temporary](const QString& source) {
            for (auto match = writes.globalMatch(source); match.hasNext();) {
                const QRegularExpressionMatch m = match.next();
                QString target;
                // Each match fills only one of the four table groups; the loop stops at the first
                // non-empty one.
                for (int group = 1; group <= 4 && target.isEmpty(); ++group)
                    target = m.captured(group);
                if (!m.captured(5).isEmpty() || !temporary.contains(target.toUpper()))
                    return true;
            }
            return false;
        };
        QMap<QString, int> writing;
        // Holds every user procedure with its input count, including non-writing ones, so the call
        // closure below can add callers that only write through a procedure they call.
        QMap<QString, int> inputs;
        // Only user procedures outside packages are read. The subquery counts the parameters of
        // type 0, which gives each procedure's input count.
        for (const QStringList& row :
             rows(QStringLiteral("select RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE, (select count(*) from RDB$PROCEDURE_PARAMETERS A "
                                 "where A.RDB$PROCEDURE_NAME = P.RDB$PROCEDURE_NAME and A.RDB$PARAMETER_TYPE = 0) from RDB$PROCEDURES P "
                                 "where coalesce(P.RDB$SYSTEM_FLAG, 0) = 0 and P.RDB$PACKAGE_NAME is null"))) {
            inputs.insert(row.at(0), row.at(2).toInt());
            // remove() works in place on a non-const string, hence the copy of the source before
            // the comments are stripped.
            if (writesData(QString(row.at(1)).remove(comments)))
                writing.insert(row.at(0), row.at(2).toInt());
        }
        // Every procedure-to-procedure dependency, as dependent and depended-on names.
        const QList<QStringList> calls = rows(QStringLiteral("select RDB$DEPENDENT_NAME, RDB$DEPENDED_ON_NAME from RDB$DEPENDENCIES "
                                                             "where RDB$DEPENDENT_TYPE = 5 and RDB$DEPENDED_ON_TYPE = 5"));
        // Repeats until a pass adds nothing, so writing spreads up call chains of any depth.
        // Starting before at -1 forces the first pass. Example: if only C writes, B calls C and A
        // calls B, one pass adds B, and A follows in the same pass or the next depending on row
        // order; the pass after that adds nothing and the loop ends.
        for (qsizetype before = -1; before != writing.size();) {
            before = writing.size();
            for (const QStringList& call : calls) {
                // Only callers known to inputs are added, which keeps triggers and other
                // non-procedure dependents out; re-inserting a key that is already present leaves
                // the size unchanged.
                if (writing.contains(call.at(1)) && inputs.contains(call.at(0)))
                    writing.insert(call.at(0), inputs.value(call.at(0)));
            }
        }
        return writing;
    }

    // Runs the procedure with empty inputs and takes nothing back: the server's refusal, if any.
    static QString executeProcedure(FbDatabase& db, const QString& procedure, int inputs)
    {
        FbTransaction tx(&db);
        tx.start();
        QString error;
        try {
            FbStatement statement(&db, &tx);
            // One null per input, or no parentheses when there are none. Example: three inputs
            // give "execute procedure NAME(null,null,null)".
            statement.prepare(
                QStringLiteral("execute procedure ") + procedure
                + (inputs > 0 ? QLatin1Char('(') + QStringList(inputs, QStringLiteral("null")).join(QLatin1Char(',')) + QLatin1Char(')')
                              : QString()));
            statement.execute();
        } catch (const FbError& e) {
            error = e.text();
        }
        // Rolled back whether the call succeeded or failed, so a procedure the user may run leaves
        // no change behind for later checks.
        tx.rollback();
        return error;
    }

    // Only the server's permission message naming this exact procedure counts. Any other failure,
    // such as one caused by the null inputs, means the procedure was allowed to run.
    static bool refused(const QString& error, const QString& procedure)
    {
        return error.contains(QStringLiteral("no permission for EXECUTE access to PROCEDURE ") + procedure);
    }

private slots:
    // Runs once for the whole test run, before any test creates a form.
    void initTestCase() { registerApplicationForms(); }

    // Runs before every test, so no test sees another test's roles, users, rights or rows.
    void init()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_path = test::freshDatabase(m_folder->path());
        // The administrator connection is opened first, because every rightsadmin call below works
        // through it.
        m_admin = connectAs(QStringLiteral("SYSDBA"));
        // A warehouse role that reads the code lists, a role for accountants; EVA is a storekeeper.
        rightsadmin::createRole(admin(), QStringLiteral("SKLAD"));
        rightsadmin::createRole(admin(), QStringLiteral("UCETNI"));
        rightsadmin::setMembership(admin(), QStringLiteral("EVA"), QStringLiteral("SKLAD"), true);
        rightsadmin::setMembership(admin(), QStringLiteral("JANA"), QStringLiteral("UCETNI"), true);
        // Parent 0 makes this a top-level item; its id is kept because most tests set rights on
        // it.
        m_codeLists = rightsadmin::addItem(admin(), 0, QStringLiteral("Číselníky"));
        // Both code-list tables are assigned with type T. Rights later set on the item reach both
        // of them at once, which the first test checks relation by relation.
        rightsadmin::assignRelation(admin(), m_codeLists, {0, QStringLiteral("ALL_MESTA"), QStringLiteral("T")});
        rightsadmin::assignRelation(admin(), m_codeLists, {0, QStringLiteral("DOP_KODY_POPLATKU"), QStringLiteral("T")});
        // One row in each table, so the browsing windows have exactly one record to show and
        // count.
        admin().executeImmediate(
            QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (1, 1, 'Dálniční poplatek')"));
        admin().executeImmediate(QStringLiteral("insert into ALL_MESTA (ID, NAZEV_MESTA, PSC) values (1, 'Brno', '60200')"));
        // The main window starts without its startup login; each test logs in through loginAs()
        // when it needs a session.
        m_main = std::make_unique<TaMainForm>();
        m_main->setStartUpLogin(false);
        m_main->show();
    }

    // Open forms are collected as QPointers first. If deleting one form also destroys another,
    // that pointer is null by the time its turn comes, and deleting null does nothing.
    void cleanup()
    {
        QList<QPointer<QWidget>> forms;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<TSabForm*>(w))
                forms.append(w);
        }
        for (const QPointer<QWidget>& form : forms)
            delete form.data();
        // The main window goes before the administrator connection, and the program folder goes
        // last, after everything that used files in it.
        m_main.reset();
        m_admin.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    // Each row gives a stored rights text and the value queryRights must report for a member
    // logged in with the role and for an outsider naming it. The outsider gets 0 in every row.
    void itemRightsBecomeTheRolesPrivileges_data()
    {
        QTest::addColumn<QString>("pravo");
        QTest::addColumn<int>("member");
        QTest::addColumn<int>("outsider");
        QTest::newRow("none") << "" << 0 << 0;
        QTest::newRow("select") << "S" << 1 << 0;
        QTest::newRow("select and insert") << "SI" << 3 << 0;
        QTest::newRow("without insert") << "SUD" << 13 << 0;
        QTest::newRow("all four") << "SIUD" << 31 << 0;
    }

    void itemRightsBecomeTheRolesPrivileges()
    {
        QFETCH(QString, pravo);
        QFETCH(int, member);
        QFETCH(int, outsider);
        // The text is stored and read back unchanged, then checked through separate connections on
        // both relations of the item.
        rightsadmin::setItemRights(admin(), QStringLiteral("SKLAD"), m_codeLists, ItemRights::fromText(pravo));
        QCOMPARE(storedRights(QStringLiteral("SKLAD"), m_codeLists), pravo);
        for (const QString& relation : {QStringLiteral("ALL_MESTA"), QStringLiteral("DOP_KODY_POPLATKU")}) {
            QCOMPARE(rightsOf(QStringLiteral("EVA"), QStringLiteral("SKLAD"), relation), member);
            // Naming a role one does not belong to gives nothing of it.
            QCOMPARE(rightsOf(QStringLiteral("PETR"), QStringLiteral("SKLAD"), relation), outsider);
            // Nor does holding the role without logging in with it.
            QCOMPARE(rightsOf(QStringLiteral("EVA"), QString(), relation), 0);
        }
        // Asking about the role's own name returns the membership right, and only to a member.
        QCOMPARE(rightsOf(QStringLiteral("EVA"), QStringLiteral("SKLAD"), QStringLiteral("SKLAD")), int(RightMembership));
        QCOMPARE(rightsOf(QStringLiteral("PETR"), QStringLiteral("SKLAD"), QStringLiteral("SKLAD")), 0);
        // What PUBLIC holds counts for everyone.
        QCOMPARE(rightsOf(QStringLiteral("PETR"), QString(), QStringLiteral("DOP_PARAMETRY")), 7);
        // The administrator login, in lower case, and the Administrator name both get the full
        // value 127 on a table without naming any role.
        QCOMPARE(rightsOf(QStringLiteral("sysdba"), QString(), QStringLiteral("ALL_MESTA")), 127);
        QCOMPARE(rightsOf(QStringLiteral("Administrator"), QString(), QStringLiteral("ALL_MESTA")), 127);
    }

    void relationsFollowTheirItem()
    {
        rightsadmin::setItemRights(admin(), QStringLiteral("SKLAD"), m_codeLists, ItemRights::fromText(QStringLiteral("SU")));
        rightsadmin::setItemRights(admin(), QStringLiteral("UCETNI"), m_codeLists, ItemRights::fromText(QStringLiteral("S")));
        // unassignedRelations lists relations that belong to no item: ALL_BANKY is among them,
        // ALL_MESTA is not, because init() gave it to the code-list item.
        const QList<rightsadmin::Relation> free = rightsadmin::unassignedRelations(admin());
        QVERIFY(
            std::any_of(free.cbegin(), free.cend(), [](const rightsadmin::Relation& r) { return r.name == QLatin1String("ALL_BANKY"); }));
        QVERIFY(
            std::none_of(free.cbegin(), free.cend(), [](const rightsadmin::Relation& r) { return r.name == QLatin1String("ALL_MESTA"); }));

        // A relation assigned later gets the item's rights for every role at once.
        rightsadmin::assignRelation(admin(), m_codeLists, {0, QStringLiteral("ALL_BANKY"), QStringLiteral("T")});
        // With SU for SKLAD and S for UCETNI on the item, the newly assigned relation shows 5 and
        // 1, the same values those texts give on the item's other relations.
        QCOMPARE(rightsOf(QStringLiteral("EVA"), QStringLiteral("SKLAD"), QStringLiteral("ALL_BANKY")), 5);
        QCOMPARE(rightsOf(QStringLiteral("JANA"), QStringLiteral("UCETNI"), QStringLiteral("ALL_BANKY")), 1);
        // A relation belongs to one item only.
        const int other = rightsadmin::addItem(admin(), 0, QStringLiteral("Adresář"));
        QVERIFY_THROWS_EXCEPTION(FbError,
                                 rightsadmin::assignRelation(admin(), other, {0, QStringLiteral("ALL_BANKY"), QStringLiteral("T")}));

        // Taken off its item, it keeps no role's privileges.
        int row = 0;
        // Finds the assignment row of ALL_BANKY, because unassignRelation takes that row id rather
        // than the relation name.
        for (const rightsadmin::Relation& r : rightsadmin::assignedRelations(admin(), m_codeLists))
            row = r.name == QLatin1String("ALL_BANKY") ? r.id : row;
        QVERIFY(row > 0);
        rightsadmin::unassignRelation(admin(), row);
        QCOMPARE(roleGrants(QStringLiteral("ALL_BANKY")), 0);
        QCOMPARE(rightsOf(QStringLiteral("EVA"), QStringLiteral("SKLAD"), QStringLiteral("ALL_BANKY")), 0);
        // The item's other relation keeps its rights; only the unassigned one lost them.
        QCOMPARE(rightsOf(QStringLiteral("EVA"), QStringLiteral("SKLAD"), QStringLiteral("ALL_MESTA")), 5);

        // Deleting the item (with a child) takes its relations and their privileges along.
        const int child = rightsadmin::addItem(admin(), m_codeLists, QStringLiteral("Města"));
        // The two top-level items plus the new child make 3.
        QCOMPARE(rightsadmin::items(admin(), QStringLiteral("SKLAD")).size(), 3);
        rightsadmin::deleteItem(admin(), QStringLiteral("SKLAD"), m_codeLists);
        const QList<rightsadmin::Item> left = rightsadmin::items(admin(), QStringLiteral("SKLAD"));
        QCOMPARE(left.size(), 1);
        // Only the other top-level item remains; the child went with its deleted parent.
        QCOMPARE(left.first().id, other);
        QVERIFY(left.first().id != child);
        QCOMPARE(roleGrants(QStringLiteral("ALL_MESTA")), 0);
        QCOMPARE(roleGrants(QStringLiteral("DOP_KODY_POPLATKU")), 0);
    }

    // A procedure that writes lends no one a right: a user without rights is refused every one
    // of them, a rights group that may write everything it writes runs it, and loses it with
    // the rights. Its execute right follows the relations, so the rights items do not offer it.
    void writingProceduresFollowTheRightsOnWhatTheyWrite()
    {
        // Writes the caller's own reminders only, as every user may, and is run at every login.
        const QStringList ownRowsOnly{QStringLiteral("DOP_KONTROLA_ALL")};
        // Checks the source parser itself against procedures known to write and one known only to
        // read. If its patterns stopped matching, every later loop would run over an empty map and
        // pass without testing anything.
        const QMap<QString, int> writing = writingProcedures();
        for (const char* known : {"SPE_VAZEBNI_ZASPRE_ZAS_IUD", "SPE_VAZEBNI_ZASPRE_PRE_IUD", "SPE_ZASILKA_RECALC", "SPE_PREPRAVA_RECALC",
                                  "DOP_SUM_DIETY", "DOP_FIRMA_DRUHY_VOZIDEL_IU", "PRAVA_NASTAVENI"})
            QVERIFY2(writing.contains(QString::fromLatin1(known)), known);
        QVERIFY(!writing.contains(QStringLiteral("SPE_SEL_ZASILKA")));

        // A user who holds no role and no rights at all.
        auto nobody = connectAs(QStringLiteral("PETR"));
        for (auto it = writing.cbegin(); it != writing.cend(); ++it) {
            if (ownRowsOnly.contains(it.key()))
                continue;
            const QString error = executeProcedure(*nobody, it.key(), it.value());
            // On failure, the message names the procedure and the server's actual error.
            QVERIFY2(refused(error, it.key()), qPrintable(it.key() + QStringLiteral(": ") + error));
        }
        // Reading procedures stay open to everyone.
        QCOMPARE(executeProcedure(*nobody, QStringLiteral("SPE_SEL_ZASILKA"), 1), QString());

        // Each relation still free for assignment is checked against the detector's map; none of
        // them may be a writing procedure.
        QList<rightsadmin::Relation> free = rightsadmin::unassignedRelations(admin());
        for (const rightsadmin::Relation& relation : std::as_const(free))
            QVERIFY2(!writing.contains(relation.name), qPrintable(relation.name));
        QVERIFY(std::any_of(free.cbegin(), free.cend(), [](const auto& r) { return r.name == QLatin1String("SPE_SEL_ZASILKA"); }));

        // A group with every right on every table runs each procedure whose writes the schema
        // grants it; what writes by statements it builds (the rights administration) stays the
        // administrators'.
        const int everything = rightsadmin::addItem(admin(), 0, QStringLiteral("Vše"));
        // Relations of type P are left off the item, so whatever the role may execute below can
        // come only from its rights on the tables.
        for (const rightsadmin::Relation& relation : std::as_const(free)) {
            if (relation.type != QLatin1String("P"))
                rightsadmin::assignRelation(admin(), everything, relation);
        }
        rightsadmin::setItemRights(admin(), QStringLiteral("SKLAD"), everything, ItemRights::fromText(QStringLiteral("SIUD")));
        auto eva = connectAs(QStringLiteral("EVA"), QStringLiteral("SKLAD"));
        for (auto it = writing.cbegin(); it != writing.cend(); ++it) {
            // Any row that PRAVA_ZAPISY_PROCEDURY returns for the procedure counts as granted.
            const bool granted =
                admin()
                    .selectValue(QStringLiteral("select count(*) from PRAVA_ZAPISY_PROCEDURY(:P)"), {{QStringLiteral("P"), it.key()}})
                    .toInt()
                > 0;
            const QString error = executeProcedure(*eva, it.key(), it.value());
            // For each writing procedure, refusal must be the exact opposite of granted: a granted
            // one runs or fails for other reasons, and an ungranted one is refused by name.
            QVERIFY2(refused(error, it.key()) != granted, qPrintable(it.key() + QStringLiteral(": ") + error));
            // A granted procedure must not fail on any other permission either, such as access to
            // a table it touches.
            QVERIFY2(!error.contains(QStringLiteral("no permission")) || !granted, qPrintable(it.key() + QStringLiteral(": ") + error));
        }

        // A link deleted through the transport editor's procedure: refused without the rights,
        // done with them, refused again once they are taken.
        admin().executeImmediate(QStringLiteral("insert into SPE_DODACI_PODMINKY (ID, NAZEV, POPIS) values (5, 'EXW', 'Ze závodu')"));
        admin().executeImmediate(QStringLiteral("insert into SPE_ZASILKY (ID, CISLO_ZASILKY, ID_DODACI_PODMINKY) values (10, 'Z1', 5)"));
        admin().executeImmediate(QStringLiteral("insert into SPE_PREPRAVY (ID, CISLO_PREPRAVY) values (20, 'P1')"));
        admin().executeImmediate(QStringLiteral("insert into SPE_VAZEBNI_ZAS_PRE (ID, ID_ZASILKA, ID_PREPRAVA) values (30, 10, 20)"));
        // The statement below supplies the first two inputs itself, so the procedure needs more
        // than two.
        const int inputs = writing.value(QStringLiteral("SPE_VAZEBNI_ZASPRE_ZAS_IUD"));
        QVERIFY(inputs > 2);
        // Passes 'D' and link id 30, then null for every remaining input. With five inputs the
        // statement reads "execute procedure SPE_VAZEBNI_ZASPRE_ZAS_IUD('D', 30, null, null,
        // null)".
        const QString deleteLink = QStringLiteral("execute procedure SPE_VAZEBNI_ZASPRE_ZAS_IUD('D', 30")
                                   + QStringList(inputs - 2, QStringLiteral(", null")).join(QString()) + QLatin1Char(')');
        QVERIFY(serverError(*nobody, deleteLink).contains(QStringLiteral("no permission for EXECUTE")));
        // Without the insert right the procedure stays refused even for a delete, because its
        // execute right needs every kind of write it can make. A new connection is opened after
        // each change, so every check sees the rights as they stand now.
        rightsadmin::setItemRights(admin(), QStringLiteral("SKLAD"), everything, ItemRights::fromText(QStringLiteral("SUD")));
        QVERIFY(serverError(*connectAs(QStringLiteral("EVA"), QStringLiteral("SKLAD")), deleteLink)
                    .contains(QStringLiteral("no permission for EXECUTE")));
        // The refused call left the link in place.
        QCOMPARE(admin().selectValue(QStringLiteral("select count(*) from SPE_VAZEBNI_ZAS_PRE")).toInt(), 1);
        rightsadmin::setItemRights(admin(), QStringLiteral("SKLAD"), everything, ItemRights::fromText(QStringLiteral("SIUD")));
        QCOMPARE(serverError(*connectAs(QStringLiteral("EVA"), QStringLiteral("SKLAD")), deleteLink), QString());
        QCOMPARE(admin().selectValue(QStringLiteral("select count(*) from SPE_VAZEBNI_ZAS_PRE")).toInt(), 0);
        // With select alone, the execute right goes away again.
        rightsadmin::setItemRights(admin(), QStringLiteral("SKLAD"), everything, ItemRights::fromText(QStringLiteral("S")));
        QVERIFY(refused(executeProcedure(*connectAs(QStringLiteral("EVA"), QStringLiteral("SKLAD")),
                                         QStringLiteral("SPE_VAZEBNI_ZASPRE_ZAS_IUD"), inputs),
                        QStringLiteral("SPE_VAZEBNI_ZASPRE_ZAS_IUD")));
        // Taking the relation off its item takes the procedure along.
        rightsadmin::setItemRights(admin(), QStringLiteral("SKLAD"), everything, ItemRights::fromText(QStringLiteral("SIUD")));
        int row = 0;
        for (const rightsadmin::Relation& r : rightsadmin::assignedRelations(admin(), everything))
            row = r.name == QLatin1String("SPE_VAZEBNI_ZAS_PRE") ? r.id : row;
        rightsadmin::unassignRelation(admin(), row);
        QVERIFY(refused(executeProcedure(*connectAs(QStringLiteral("EVA"), QStringLiteral("SKLAD")),
                                         QStringLiteral("SPE_VAZEBNI_ZASPRE_ZAS_IUD"), inputs),
                        QStringLiteral("SPE_VAZEBNI_ZASPRE_ZAS_IUD")));
    }

    void readOnlyUserGetsReadOnlyWindows()
    {
        rightsadmin::setItemRights(admin(), QStringLiteral("SKLAD"), m_codeLists, ItemRights::fromText(QStringLiteral("S")));
        // With select only on the code lists, the users list stays available but the rights
        // administration does not.
        QVERIFY(loginAs(QStringLiteral("EVA"), QStringLiteral("SKLAD")));
        QVERIFY(m_main->menuAction(QStringLiteral("actUzivatele"))->isEnabled());
        QVERIFY(!m_main->menuAction(QStringLiteral("actPrava"))->isEnabled());

        auto* cities = openForm<TaMestaForm>();
        // The single city seeded in init().
        QCOMPARE(cities->IBData()->recordCount(), 1);
        // With select only, the data set has no insert, modify or delete statement, so nothing can
        // be posted even if an action were forced.
        QVERIFY(cities->IBData()->insertSql().isEmpty());
        QVERIFY(cities->IBData()->modifySql().isEmpty());
        QVERIFY(cities->IBData()->deleteSql().isEmpty());
        QVERIFY(!enabled(cities, "ActionInsert"));
        QVERIFY(!enabled(cities, "ActionEdit"));
        QVERIFY(!enabled(cities, "ActionDelete"));
        QVERIFY(enabled(cities, "ActionRefresh"));
        QVERIFY(!dataGrid(cities->Grid())->isEditable());
        // Calling the edit handler directly still leaves the data set browsing.
        cities->EditExecute();
        QCOMPARE(cities->IBData()->state(), TMyIBDataSet::State::Browse);

        auto* fees = openForm<TdKodyPoplatkuForm>();
        QVERIFY(!enabled(fees, "ActionInsert"));
        QVERIFY(!enabled(fees, "ActionDelete"));
        // The row can still be looked at in its editor, which offers no saving.
        QVERIFY(enabled(fees, "ActionEdit"));
        fees->EditExecute();
        settle();
        // The editor that EditExecute opened, kept so the test can check that it refuses to save.
        TSabEdit* editor = fees->lastEditor();
        QVERIFY(editor);
        QVERIFY(editor->IBDataEdit()->modifySql().isEmpty());
        QVERIFY(!editor->BtnZapsat()->isEnabled());
        QVERIFY(!editor->BtnZapsatDalsi()->isEnabled());
        // Zapsat returns false because the editor's data set has no modify statement.
        QVERIFY(!editor->Zapsat());

        // Forced past the client, the server refuses the write itself.
        FbDatabase& eva = *m_main->dataModule().database();
        QVERIFY(serverError(eva, QStringLiteral("insert into ALL_MESTA (ID, NAZEV_MESTA) values (2, 'Kolín')"))
                    .contains(QStringLiteral("no permission for INSERT access to TABLE ALL_MESTA")));
        QVERIFY(serverError(eva, QStringLiteral("delete from DOP_KODY_POPLATKU"))
                    .contains(QStringLiteral("no permission for DELETE access to TABLE DOP_KODY_POPLATKU")));
        // Both refused writes left the seeded row count unchanged.
        QCOMPARE(admin().selectValue(QStringLiteral("select count(*) from ALL_MESTA")).toInt(), 1);

        // The insert right takes effect with the next login.
        rightsadmin::setItemRights(admin(), QStringLiteral("SKLAD"), m_codeLists, ItemRights::fromText(QStringLiteral("SI")));
        // The old session's forms and editor are deleted before logging in again, so the checks
        // below see only forms opened under the new rights.
        delete cities;
        delete editor;
        delete fees;
        QVERIFY(loginAs(QStringLiteral("EVA"), QStringLiteral("SKLAD")));
        cities = openForm<TaMestaForm>();
        // With SI, only the insert statement appears. The grid becomes editable for new rows while
        // Edit and Delete stay disabled.
        QVERIFY(!cities->IBData()->insertSql().isEmpty());
        QVERIFY(cities->IBData()->modifySql().isEmpty());
        QVERIFY(enabled(cities, "ActionInsert"));
        QVERIFY(!enabled(cities, "ActionEdit"));
        QVERIFY(dataGrid(cities->Grid())->isEditable());
        QVERIFY(!enabled(cities, "ActionDelete"));
        fees = openForm<TdKodyPoplatkuForm>();
        QVERIFY(enabled(fees, "ActionInsert"));
        QVERIFY(!enabled(fees, "ActionDelete"));
        // The new session may now insert the row it was refused before.
        QVERIFY(serverError(*m_main->dataModule().database(), QStringLiteral("insert into ALL_MESTA (ID, NAZEV_MESTA) values (2, 'Kolín')"))
                    .isEmpty());
    }

    // A role name matches in any case. A non-member is refused with a message naming both user and
    // role. The administrator may name a role without belonging to it, and an empty role connects.
    void loginChecksTheRole_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("member") << "EVA"
                                << "SKLAD" << true << QString();
        QTest::newRow("member typing lower case") << "EVA"
                                                  << "sklad" << true << QString();
        QTest::newRow("not a member") << "PETR"
                                      << "SKLAD" << false << "Uživatel PETR nepatří do skupiny práv SKLAD";
        QTest::newRow("member of another role") << "JANA"
                                                << "SKLAD" << false << "Uživatel JANA nepatří do skupiny práv SKLAD";
        QTest::newRow("administrator without membership") << "sysdba"
                                                          << "UCETNI" << true << QString();
        QTest::newRow("no role at all") << "PETR"
                                        << "" << true << QString();
    }

    void loginChecksTheRole()
    {
        QFETCH(QString, user);
        QFETCH(QString, role);
        QFETCH(bool, connected);
        QFETCH(QString, shown);
        // loginAs's result and the data module's connection state must both match the expected
        // outcome, so a refused login leaves no session open.
        QCOMPARE(loginAs(user, role), connected);
        QCOMPARE(m_main->dataModule().isConnected(), connected);
        // Either the exact refusal was shown or nothing was shown at all; on failure the assertion
        // lists every message recorded.
        if (!shown.isEmpty())
            QVERIFY2(m_dialogs->showed(shown), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        else
            QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
    }

    void parametersBelongToTheirUser()
    {
        auto eva = connectAs(QStringLiteral("EVA"));
        auto petr = connectAs(QStringLiteral("PETR"));
        // The generated insert of the first login writes the name as typed.
        eva->executeImmediate(QStringLiteral("insert into DOP_PARAMETRY (UZIVATEL) values ('eva')"));
        petr->executeImmediate(QStringLiteral("insert into DOP_PARAMETRY (UZIVATEL) values ('PETR')"));
        // The row inserted as 'eva' is found under 'EVA', so the record matches the login whatever
        // case was typed.
        QCOMPARE(admin().selectValue(QStringLiteral("select count(*) from DOP_PARAMETRY where UZIVATEL = 'EVA'")).toInt(), 1);

        // The server's own refusal text, which every blocked write below must contain.
        const QString refusal = QStringLiteral("Parametry jiného uživatele nelze měnit.");
        // Three ways of touching another user's parameters are refused: updating that user's row,
        // inserting a row for another name, and renaming one's own row to another user.
        QVERIFY(
            serverError(*eva, QStringLiteral("update DOP_PARAMETRY set HLASENI_STK_PREDEM = 1 where UZIVATEL = 'PETR'")).contains(refusal));
        QVERIFY(serverError(*eva, QStringLiteral("insert into DOP_PARAMETRY (UZIVATEL) values ('KAREL')")).contains(refusal));
        QVERIFY(serverError(*eva, QStringLiteral("update DOP_PARAMETRY set UZIVATEL = 'KAREL' where UZIVATEL = 'EVA'")).contains(refusal));
        QCOMPARE(serverError(*eva, QStringLiteral("update DOP_PARAMETRY set HLASENI_STK_PREDEM = 7 where UZIVATEL = 'EVA'")), QString());
        // PETR's row still holds 30, the value left by his insert that named only UZIVATEL, so the
        // refused update changed nothing.
        QCOMPARE(admin().selectValue(QStringLiteral("select HLASENI_STK_PREDEM from DOP_PARAMETRY where UZIVATEL = 'PETR'")).toInt(), 30);
        QCOMPARE(admin().selectValue(QStringLiteral("select HLASENI_STK_PREDEM from DOP_PARAMETRY where UZIVATEL = 'EVA'")).toInt(), 7);
        // The administrator keeps everyone's.
        admin().executeImmediate(QStringLiteral("update DOP_PARAMETRY set HLASENI_STK_PREDEM = 14 where UZIVATEL = 'PETR'"));
        QCOMPARE(admin().selectValue(QStringLiteral("select HLASENI_STK_PREDEM from DOP_PARAMETRY where UZIVATEL = 'PETR'")).toInt(), 14);

        // A whole login as EVA creates and reads her own record.
        admin().executeImmediate(QStringLiteral("delete from DOP_PARAMETRY where UZIVATEL = 'EVA'"));
        QVERIFY(loginAs(QStringLiteral("EVA")));
        QCOMPARE(m_main->dataModule().parameters().firmId, 1);
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
    }

    void roleUsersDrawDocumentNumbers()
    {
        // The administrator makes the series' generators: one as the series window does, one on
        // the fly by the first look at an invoice series, one bare as older databases hold them.
        QVERIFY(createSeriesGenerator(admin(), SeriesKind::Consignments, 5));
        // The new invoice-series generator has drawn nothing yet, so it reports 0.
        QCOMPARE(ZjistiGEN_ID(admin(), seriesGenerator(SeriesKind::IssuedInvoices, 9), 0), 0);
        admin().executeImmediate(QStringLiteral("CREATE GENERATOR GEN_SPE_RADA_PREPRAV_CISLO_3"));
        // Handing out rights makes the older one usable too.
        rightsadmin::setItemRights(admin(), QStringLiteral("SKLAD"), m_codeLists, ItemRights::fromText(QStringLiteral("SIUD")));

        auto eva = connectAs(QStringLiteral("EVA"), QStringLiteral("SKLAD"));
        // Number drawing works on the role user's connection, not the administrator's.
        DocumentNumber number(*eva);
        for (const QString& generator : {seriesGenerator(SeriesKind::Consignments, 5), seriesGenerator(SeriesKind::IssuedInvoices, 9),
                                         QStringLiteral("GEN_SPE_RADA_PREPRAV_CISLO_3")}) {
            // For each generator, the role user can select it, sees 1 as the next number, and
            // draws 1 itself.
            QVERIFY(number.setGenerator(generator));
            QCOMPARE(number.preview(), 1);
            // The save draws so (framework/documents/DocumentStore).
            QCOMPARE(eva->generatorValue(generator, 1), 1);
            // No warning may appear while drawing; the failure text names the generator.
            QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(generator + m_dialogs->messages().join(QLatin1Char('|'))));
        }
    }

    void simultaneousFirstLoginsKeepOneRecord()
    {
        // Another workstation's first login of EVA has written her record and not committed it
        // yet when this login finds none and writes its own.
        std::promise<void> written;
        // The promise tells the main thread that the other workstation's row is written and not
        // yet committed.
        std::future<void> ready = written.get_future();
        // The thread inserts EVA's record, signals, then keeps the transaction open for half a
        // second, so the login below runs while that row is still uncommitted.
        std::thread other([&] {
            bool signalled = false;
            try {
                FbDatabase db;
                db.connect(test::embeddedParams(m_path, QStringLiteral("EVA")));
                FbTransaction tx(&db);
                tx.start();
                FbStatement insert(&db, &tx);
                insert.prepare(QStringLiteral("insert into DOP_PARAMETRY (UZIVATEL, HLASENI_STK_PREDEM) values ('EVA', 12)"));
                insert.execute();
                written.set_value();
                signalled = true;
                QThread::msleep(500);
                tx.commit();
            } catch (...) {
                if (!signalled)
                    written.set_exception(std::current_exception());
            }
        });
        ready.wait();
        // This login runs while the other transaction is still open and must end with one record,
        // not two.
        const bool loggedIn = loginAs(QStringLiteral("EVA"));
        // Joined before any assertion, so the thread never outlives the locals it captured by
        // reference.
        other.join();
        // Rethrows a failure the thread reported before it signalled.
        ready.get();
        QVERIFY(loggedIn);
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        QCOMPARE(admin().selectValue(QStringLiteral("select count(*) from DOP_PARAMETRY where UZIVATEL = 'EVA'")).toInt(), 1);
        // The record read is the other login's.
        QCOMPARE(admin().selectValue(QStringLiteral("select HLASENI_STK_PREDEM from DOP_PARAMETRY where UZIVATEL = 'EVA'")).toInt(), 12);
        // The parameters the login loaded are complete even though the record came from the other
        // transaction.
        QCOMPARE(m_main->dataModule().parameters().firmId, 1);
    }

    void accessHistoryIsWrittenByTheServer()
    {
        auto eva = connectAs(QStringLiteral("EVA"));
        // A key of her choice ahead of the generator is not hers to give: the next login would
        // draw it and fail to be recorded.
        const qint64 next = admin().generatorValue(QStringLiteral("GEN_SK_ACCESS_HISTORY_ID"), 0) + 1;
        // EVA asks for ID next+1, which is 43 in that example.
        eva->executeImmediate(QStringLiteral("insert into SK_ACCESS_HISTORY (ID, NAZEVPOCITACE) values (%1, '2')").arg(next + 1));
        // The row gets next (42), not the key she gave, so the server assigned it from the
        // generator.
        QCOMPARE(admin().selectValue(QStringLiteral("select ID from SK_ACCESS_HISTORY where NAZEVPOCITACE = '2'")).toLongLong(), next);
        QVERIFY(loginAs(QStringLiteral("PETR")));
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        // PETR's login then draws next+1 (43) and is recorded under it without a key clash.
        QCOMPARE(admin().selectValue(QStringLiteral("select ID from SK_ACCESS_HISTORY where UZIVATEL = 'PETR'")).toLongLong(), next + 1);

        // EVA writes a row that claims another user, right X and an old timestamp.
        eva->executeImmediate(QStringLiteral("insert into SK_ACCESS_HISTORY (ID, NAZEVPOCITACE, NAZEVPROGRAMU, UZIVATEL, PRAVOPRISTUPU, "
                                             "DATUMPRISTUPU) values (900, '1', 'Kvoro', 'SYSDBA', 'X', '2001-01-01 08:00')"));
        // The server stored her own name and right A in place of what she wrote.
        QCOMPARE(
            admin()
                .selectValue(QStringLiteral("select UZIVATEL || '/' || PRAVOPRISTUPU from SK_ACCESS_HISTORY where NAZEVPOCITACE = '1'"))
                .toString(),
            QStringLiteral("EVA/A"));
        // The timestamp was also replaced, with one after the given date and no later than now.
        QVERIFY(admin()
                    .selectValue(QStringLiteral("select count(*) from SK_ACCESS_HISTORY where NAZEVPOCITACE = '1' and "
                                                "DATUMPRISTUPU > '2001-01-02' and DATUMPRISTUPU <= CURRENT_TIMESTAMP"))
                    .toInt()
                == 1);
    }

    void embeddedUsersLiveInTheProgramFolder()
    {
        QVERIFY(loginAs(QStringLiteral("SYSDBA")));
        FbServiceParams params;
        // Fills params with the service connection of the logged-in session; the test then checks
        // that it points into the program folder.
        QVERIFY(m_main->dataModule().PripojitSecurityService(params));
        QCOMPARE(params.securityDatabase, m_folder->filePath(QStringLiteral("security3.fdb")));
        QVERIFY(QFile::exists(params.securityDatabase));
        FbServices services(params);
        // Sorted, so the comparisons do not depend on the order the service lists users in.
        const auto names = [&] {
            QStringList list;
            for (const FbServices::User& user : services.users())
                list << user.name;
            list.sort();
            return list;
        };
        // The fresh program folder's security database starts with no listed users.
        QCOMPARE(names(), QStringList());

        services.addUser(userNamed(QStringLiteral("tom")), QStringLiteral("Tajné-heslo-42"));
        services.addUser(userNamed(QStringLiteral("JAN")), QStringLiteral("jine-heslo"));
        // Names read back upper-cased: "tom" is listed as TOM.
        QCOMPARE(names(), (QStringList{QStringLiteral("JAN"), QStringLiteral("TOM")}));
        // A name with a space never reaches the service: nothing is created or deleted.
        QVERIFY_THROWS_EXCEPTION(FbError, services.addUser(userNamed(QStringLiteral("JAN NOVAK")), QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(FbError, services.deleteUser(QStringLiteral("TOM ANYTHING")));
        // Deleting a user that does not exist throws as well.
        QVERIFY_THROWS_EXCEPTION(FbError, services.deleteUser(QStringLiteral("NIKDO")));
        QCOMPARE(names(), (QStringList{QStringLiteral("JAN"), QStringLiteral("TOM")}));
        // Deletion accepts the name in lower case.
        services.deleteUser(QStringLiteral("tom"));
        QCOMPARE(names(), QStringList{QStringLiteral("JAN")});

        // Only a verifier of the password is kept, never its text.
        QFile file(params.securityDatabase);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(!content.contains("jine-heslo"));
    }

    void administrationWindowKeepsRolesAndRights()
    {
        QVERIFY(loginAs(QStringLiteral("SYSDBA")));
        FbServiceParams params;
        QVERIFY(m_main->dataModule().PripojitSecurityService(params));
        // The users are added through separate service objects before the rights window opens, so
        // it lists both when it loads.
        FbServices(params).addUser(userNamed(QStringLiteral("EVA")), QStringLiteral("eva-heslo"));
        FbServices(params).addUser(userNamed(QStringLiteral("PETR")), QStringLiteral("petr-heslo"));

        QAction* open = m_main->menuAction(QStringLiteral("actPrava"));
        QVERIFY(open->isEnabled());
        open->trigger();
        settle();
        auto* window = findOpen<TaPravaSkupinyForm>();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Nastavení práv"));
        QCOMPARE(window->users()->count(), 2);
        // The first user, EVA, is focused when the window opens.
        QCOMPARE(window->currentUser(), QStringLiteral("EVA"));
        QCOMPARE(window->roles()->count(), 2);

        // The focused user's roles are bold; a double-click toggles membership.
        window->setCurrentUser(QStringLiteral("PETR"));
        window->setCurrentRole(QStringLiteral("SKLAD"));
        QVERIFY(!window->roles()->currentItem()->font().bold());
        // Each toggle changes the role's grant at once, as the separate connection's membership
        // right shows.
        window->toggleMembership();
        QVERIFY(window->roles()->currentItem()->font().bold());
        QCOMPARE(rightsOf(QStringLiteral("PETR"), QStringLiteral("SKLAD"), QStringLiteral("SKLAD")), int(RightMembership));
        window->toggleMembership();
        QVERIFY(!window->roles()->currentItem()->font().bold());
        QCOMPARE(rightsOf(QStringLiteral("PETR"), QStringLiteral("SKLAD"), QStringLiteral("SKLAD")), 0);

        // The boxes toggle one letter each: "SD" with "Opravy" becomes "SUD".
        window->setCurrentItem(m_codeLists);
        QVERIFY(window->rightBox(QLatin1Char('S'))->isEnabled());
        // Each click writes the stored text immediately, as the read-back after the second click
        // shows.
        window->rightBox(QLatin1Char('S'))->click();
        window->rightBox(QLatin1Char('D'))->click();
        QCOMPARE(storedRights(QStringLiteral("SKLAD"), m_codeLists), QStringLiteral("SD"));
        window->rightBox(QLatin1Char('U'))->click();
        QCOMPARE(storedRights(QStringLiteral("SKLAD"), m_codeLists), QStringLiteral("SUD"));
        // Saving leaves the focus on the same item.
        QCOMPARE(window->currentItemId(), m_codeLists);
        QVERIFY(window->rightBox(QLatin1Char('U'))->isChecked());
        QVERIFY(!window->rightBox(QLatin1Char('I'))->isChecked());
        // "SUD" gives 13 here, the same value as in the first test's data.
        QCOMPARE(rightsOf(QStringLiteral("EVA"), QStringLiteral("SKLAD"), QStringLiteral("ALL_MESTA")), 13);

        // New items, named in the tree; rights for all items at once.
        window->action(QStringLiteral("actNovaPolozka"))->trigger();
        const int added = window->currentItemId();
        QVERIFY(added > 0 && added != m_codeLists);
        // Renaming the tree node writes the name to PRAVA_SKUPINY.
        window->tree()->currentItem()->setText(0, QStringLiteral("Fakturace"));
        QCOMPARE(admin()
                     .selectValue(QStringLiteral("select NAZEV from PRAVA_SKUPINY where ID = :ID"), {{QStringLiteral("ID"), added}})
                     .toString(),
                 QStringLiteral("Fakturace"));
        window->action(QStringLiteral("actNovaPodrizenaPolozka"))->trigger();
        QCOMPARE(window->tree()->currentItem()->parent()->text(0), QStringLiteral("Fakturace"));
        // Gives the current role SIUD on all three items: the code lists, the new item and its
        // child.
        window->action(QStringLiteral("actVsechnaPravaVsem"))->trigger();
        QCOMPARE(
            admin().selectValue(QStringLiteral("select count(*) from PRAVA_ROLE where ROLE_NAME = 'SKLAD' and PRAVO = 'SIUD'")).toInt(), 3);
        window->setCurrentItem(m_codeLists);
        // Clears the focused item's rights, which removes the role's privileges on its tables too.
        window->action(QStringLiteral("actZadnePravo"))->trigger();
        QCOMPARE(storedRights(QStringLiteral("SKLAD"), m_codeLists), QString());
        QCOMPARE(rightsOf(QStringLiteral("EVA"), QStringLiteral("SKLAD"), QStringLiteral("ALL_MESTA")), 0);

        // The relations window moves relations between the focused item and the rest.
        window->setCurrentItem(added);
        window->action(QStringLiteral("actRelace"))->trigger();
        settle();
        TaPravaRelaceForm* relations = window->relationsWindow();
        QVERIFY(relations);
        // The header names the item the relations window is showing.
        QCOMPARE(relations->assigned()->headerItem()->text(0), QStringLiteral("Relace skupiny Fakturace"));
        QCOMPARE(relations->assigned()->topLevelItemCount(), 0);
        QVERIFY(relations->assign(QStringLiteral("ALL_BANKY")));
        QCOMPARE(relations->assigned()->topLevelItemCount(), 1);
        QVERIFY(relations->unassigned()->findItems(QStringLiteral("ALL_BANKY"), Qt::MatchExactly).isEmpty());
        // The new item has SIUD from the all-rights action, so the assigned relation gives 31.
        QCOMPARE(rightsOf(QStringLiteral("EVA"), QStringLiteral("SKLAD"), QStringLiteral("ALL_BANKY")), 31);
        QVERIFY(relations->unassign(QStringLiteral("ALL_BANKY")));
        QCOMPARE(relations->assigned()->topLevelItemCount(), 0);
        QCOMPARE(rightsOf(QStringLiteral("EVA"), QStringLiteral("SKLAD"), QStringLiteral("ALL_BANKY")), 0);
        // Refocusing the rights window switches the open relations window to the code lists' two
        // relations.
        window->setCurrentItem(m_codeLists);
        QCOMPARE(relations->assigned()->topLevelItemCount(), 2);

        // Deleting an item takes its child along; the relations window follows the new focus.
        window->setCurrentItem(added);
        // Answers the confirmation question with Yes before the delete asks it.
        m_dialogs->queueAnswer(BtnYes);
        window->action(QStringLiteral("actSmazatPolozku"))->trigger();
        // Only the code-list item is left; the new item's child went with it.
        QCOMPARE(admin().selectValue(QStringLiteral("select count(*) from PRAVA_SKUPINY")).toInt(), 1);
        // The focus moves to the remaining item, and the relations window shows its two relations.
        QCOMPARE(window->currentItemId(), m_codeLists);
        QCOMPARE(relations->assigned()->topLevelItemCount(), 2);

        // A deleted role takes its stored rights and its members along.
        window->setCurrentRole(QStringLiteral("SKLAD"));
        m_dialogs->queueAnswer(BtnYes);
        window->action(QStringLiteral("actSmazatRoli"))->trigger();
        settle();
        QCOMPARE(rightsadmin::roles(admin()), QStringList{QStringLiteral("UCETNI")});
        QCOMPARE(window->roles()->count(), 1);
        QCOMPARE(admin().selectValue(QStringLiteral("select count(*) from PRAVA_ROLE where ROLE_NAME = 'SKLAD'")).toInt(), 0);
        // No privilege on the role's name remains, so its former members hold nothing through it.
        QCOMPARE(admin().selectValue(QStringLiteral("select count(*) from RDB$USER_PRIVILEGES where RDB$RELATION_NAME = 'SKLAD'")).toInt(),
                 0);
    }

    // The editor upper-cases what is typed, so "dispecer" becomes DISPECER. A name that already
    // exists passes the client checks and fails when the role is created.
    void roleEditorRefusesBadNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty") << ""
                               << "Název role musí být zadán.";
        QTest::newRow("digits") << "SKLAD2"
                                << "Název role může obsahovat pouze písmena abecedy bez diakritiky";
        QTest::newRow("space") << "HLAVNI SKLAD"
                               << "Název role může obsahovat pouze písmena abecedy bez diakritiky";
        QTest::newRow("accents") << QStringLiteral("DISPEČER") << "Název role může obsahovat pouze písmena abecedy bez diakritiky";
        QTest::newRow("existing") << "SKLAD"
                                  << "Chyba při vytváření role.";
        QTest::newRow("good") << "dispecer" << QString();
    }

    void roleEditorRefusesBadNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, warning);
        QVERIFY(loginAs(QStringLiteral("SYSDBA")));
        m_main->menuAction(QStringLiteral("actPrava"))->trigger();
        settle();
        auto* window = findOpen<TaPravaSkupinyForm>();
        QVERIFY(window);
        window->action(QStringLiteral("actNovaRole"))->trigger();
        settle();
        QPointer<TaRoleEditForm> editor = findOpen<TaRoleEditForm>();
        QVERIFY(editor);
        // The owner label shows the logged-in user.
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("LabelVlastnik"))->text(), QStringLiteral("SYSDBA"));
        test::typeText(editor->nameEdit(), name);
        // Text typed into the name field appears upper-cased.
        QCOMPARE(editor->nameEdit()->text(), name.toUpper());
        // Ulozit succeeds exactly when no warning is expected.
        QCOMPARE(editor->Ulozit(), warning.isEmpty());
        settle();
        // Two roles from init(), plus one on success.
        QCOMPARE(rightsadmin::roles(admin()).size(), warning.isEmpty() ? 3 : 2);
        if (warning.isEmpty()) {
            // On success the editor closes and is deleted, so the QPointer reads null; on failure
            // it stays open for correction.
            QVERIFY(!editor);
            // The broadcast of the change brings the new role into the open window.
            QCOMPARE(window->roles()->count(), 3);
            QVERIFY(!window->roles()->findItems(QStringLiteral("DISPECER"), Qt::MatchExactly).isEmpty());
        } else {
            QVERIFY2(m_dialogs->showed(warning), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
            QVERIFY(editor);
        }
    }

    void userEditorAddsChangesAndDeletes()
    {
        QVERIFY(loginAs(QStringLiteral("SYSDBA")));
        m_main->menuAction(QStringLiteral("actPrava"))->trigger();
        settle();
        auto* window = findOpen<TaPravaSkupinyForm>();
        QVERIFY(window);
        // The fresh security database has no users to list.
        QCOMPARE(window->users()->count(), 0);
        FbServiceParams params;
        QVERIFY(m_main->dataModule().PripojitSecurityService(params));
        // Reads a user's stored SRP verifier straight from the security database, so a password
        // change can be seen without knowing the password.
        const auto verifier = [&](const QString& user) {
            FbDatabase security;
            security.connect(test::embeddedParams(params.securityDatabase));
            return security.selectValue(QStringLiteral("select PLG$VERIFIER from PLG$SRP where PLG$USER_NAME = :U"),
                                        {{QStringLiteral("U"), user}});
        };

        window->action(QStringLiteral("actNovyUzivatel"))->trigger();
        settle();
        QPointer<TFBUsersEditFrm> editor = findOpen<TFBUsersEditFrm>();
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Přidání uživatelského přihlášení"));
        QCOMPARE(editor->passwordEdit()->echoMode(), QLineEdit::Password);
        test::typeText(editor->userEdit(), QStringLiteral("jan novak"));
        test::typeText(editor->passwordEdit(), QStringLiteral("heslo-1"));
        // A name with a space is refused by the editor; the service is never called, and no user
        // is created.
        QVERIFY(!editor->Ulozit());
        QVERIFY(m_dialogs->showed(QStringLiteral("Neplatné uživatelské jméno.")));
        QVERIFY(FbServices(params).users().isEmpty());

        editor->userEdit()->clear();
        // Lower-case input is saved as NOVAK, and the new user becomes the window's focus.
        test::typeText(editor->userEdit(), QStringLiteral("novak"));
        QVERIFY(editor->Ulozit());
        settle();
        QVERIFY(!editor);
        QCOMPARE(window->users()->count(), 1);
        QCOMPARE(window->currentUser(), QStringLiteral("NOVAK"));
        const QVariant first = verifier(QStringLiteral("NOVAK"));
        QVERIFY(first.isValid());

        window->action(QStringLiteral("actEditaceUzivatele"))->trigger();
        settle();
        editor = findOpen<TFBUsersEditFrm>();
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Oprava uživatelského přihlášení"));
        // When editing, the name is fixed and only the password can change.
        QVERIFY(editor->userEdit()->isReadOnly());
        test::typeText(editor->passwordEdit(), QStringLiteral("heslo-2"));
        QVERIFY(editor->Ulozit());
        settle();
        // A new password stores a different verifier.
        QVERIFY(verifier(QStringLiteral("NOVAK")) != first);

        // Answers the delete confirmation with Yes.
        m_dialogs->queueAnswer(BtnYes);
        window->action(QStringLiteral("actSmazatUzivatele"))->trigger();
        QCOMPARE(window->users()->count(), 0);
        QVERIFY(FbServices(params).users().isEmpty());
    }

    void profilesFollowInTheMainWindow()
    {
        QVERIFY(loginAs(QStringLiteral("SYSDBA")));
        QAction* open = m_main->menuAction(QStringLiteral("actUzivatele"));
        QVERIFY(open->isEnabled());
        open->trigger();
        settle();
        auto* list = findOpen<TaUzivateleForm>();
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("Uživatelé"));
        QVERIFY(enabled(list, "ActionInsert"));
        // Adds a profile row for the logged-in user through the users list.
        list->InsertExecute();
        list->IBData()->setValue(QStringLiteral("PRIHLASOVACI_JMENO"), QStringLiteral("SYSDBA"));
        list->IBData()->setValue(QStringLiteral("JMENO_PRIJMENI"), QStringLiteral("Jiří Správce"));
        list->IBData()->setValue(QStringLiteral("MAIL"), QStringLiteral("spravce@doprava.cz"));
        QVERIFY(list->UlozitZaznam());
        settle();
        // The saved row is stored with FLAGDEL 'F'.
        QCOMPARE(admin().selectValue(QStringLiteral("select FLAGDEL from ALL_UZIVATELE where PRIHLASOVACI_JMENO = 'SYSDBA'")).toString(),
                 QStringLiteral("F"));
        // Saving the current user's profile updates the session parameters and the status label
        // straight away, without a new login.
        QCOMPARE(m_main->dataModule().parameters().userFullName, QStringLiteral("Jiří Správce"));
        QCOMPARE(m_main->dataModule().parameters().mail, QStringLiteral("spravce@doprava.cz"));
        QCOMPARE(m_main->findChild<QLabel*>(QStringLiteral("lblUzivatel"))->text(), QStringLiteral("Jiří Správce  "));
    }
};

// Entry point of the test executable; the moc include follows because the test class is declared
// in this source file.
KVORO_GUI_TEST_MAIN(TstRights)
#include "tst_rights.moc"
