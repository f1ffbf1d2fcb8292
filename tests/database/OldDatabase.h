/*
 * Builds an old-version database file for the upgrade tests and gives helpers that read any
 * database back as comparable text. create() runs all the DDL first, then fills the tables with
 * explicit IDs, and only then sets the generators, so every relation exists before its rows
 * arrive. open() attaches a new connection to the same file. rowsOf turns one select into one
 * pipe-joined line per row inside its own transaction, and generatorValue reads a generator
 * without moving it, so two databases compare as plain string lists.
 */
#pragma once

#include "framework/db/FbClient.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <QStringList>

#include <memory>

namespace kvoro::test {

// A database of an older version, built here rather than shipped: the relations of the current
// schema in an older shape (fewer columns, a column since dropped, no foreign keys, created
// children first), a relation the current schema no longer has, a relation of more than 1000
// rows, text blobs with Czech letters and generators.
struct OldDatabase
{
    // Number of ALL_FIRMY rows the first execute block inserts; the tests compare counts against
    // it.
    static constexpr int kCompanies = 40;
    // Rows put into SK_ACCESS_HISTORY; its generator is later set to this same value, the highest
    // ID inserted.
    static constexpr int kHistoryRows = 2500;

    // Full path of the created file; open() reconnects through it.
    QString path;

    // version is written as DATABASE_VERSION; fileName lets a test create a second old database
    // beside the first in the same folder.
    static OldDatabase create(const QString& folder, int version, const QString& fileName = QStringLiteral("Stara.fdb"))
    {
        OldDatabase old;
        old.path = QDir(folder).filePath(fileName);
        FbDatabase db;
        db.createDatabase(embeddedParams(old.path));
        // None of these tables has a foreign key, which is what lets DOP_STREDISKA and
        // DOP_PARAMETRY point at company 7 and centre 3 further down without any check.
        const QStringList ddl = {
            QStringLiteral("create table ALL_VERSION_INFO (ID integer not null, APPLICATION_NAME varchar(30), DATABASE_VERSION integer)"),
            QStringLiteral("create table DOP_PARAMETRY (ID integer not null primary key, UZIVATEL varchar(30) not null, "
                           "ID_FIRMY_AKTUALNI integer not null, ID_STREDISKA_AKTUALNI integer not null, HLASENI_STK_PREDEM integer)"),
            QStringLiteral("create table DOP_STREDISKA (ID integer not null primary key, ID_FIRMY integer not null, "
                           "CISLO_STREDISKA varchar(10), NAZEV_STREDISKA varchar(40) not null, FLAGDEL varchar(1))"),
            QStringLiteral("create table ALL_FIRMY (ID integer not null primary key, CISLO_FIRMY integer not null, "
                           "NAZEV_FIRMY varchar(80) not null, ADRESA_MESTO varchar(40), ID_BANKY integer, SPLATNOST_FAKTUR smallint, "
                           "POZNAMKA blob sub_type text, STARY_KOD varchar(10), FLAGDEL varchar(1))"),
            QStringLiteral("create table ALL_BANKY (ID integer not null primary key, KOD_BANKY varchar(6) not null, "
                           "NAZEV_BANKY varchar(80) not null)"),
            QStringLiteral("create table SK_ACCESS_HISTORY (ID integer not null primary key, NAZEVPOCITACE varchar(15), "
                           "NAZEVPROGRAMU varchar(15), UZIVATEL varchar(31), PRAVOPRISTUPU varchar(1), DATUMPRISTUPU timestamp not null)"),
            QStringLiteral("create table OLD_POZNAMKY (ID integer, TEXT varchar(40))"),
            QStringLiteral("create generator GEN_ALL_FIRMY_ID"),
            QStringLiteral("create generator GEN_STARY_CITAC"),
            QStringLiteral("create generator GEN_SK_ACCESS_HISTORY_ID"),
        };
        // All DDL runs before any insert, since each insert needs its table to exist.
        for (const QString& statement : ddl)
            db.executeImmediate(statement);

        db.executeImmediate(QStringLiteral("insert into ALL_VERSION_INFO values (1, 'Kvoro', %1)").arg(version));
        db.executeImmediate(QStringLiteral("insert into ALL_BANKY values (1, '0100', 'Komerční banka')"));
        db.executeImmediate(QStringLiteral("insert into ALL_BANKY values (2, '0800', 'Česká spořitelna')"));
        // Loops i from 1 to kCompanies: CISLO_FIRMY is 100 + i, and ID_BANKY is null when i is
        // divisible by 3, otherwise 1 + i mod 2, e.g. i = 1 gives bank 2, i = 2 gives bank 1, i =
        // 3 gives null.
        db.executeImmediate(
            QStringLiteral(
                "execute block as declare i integer = 1; begin while (i <= %1) do begin "
                "insert into ALL_FIRMY values (:i, 100 + :i, 'Dopravní firma č. ' || :i, 'Žďár nad Sázavou', "
                "iif(mod(:i, 3) = 0, null, 1 + mod(:i, 2)), 14, 'Poznámka k firmě ' || :i || ': přeprava štěrku', 'K' || :i, 'F'); "
                "i = i + 1; end end")
                .arg(kCompanies));
        // Gives company 1 a different name and a null POZNAMKA, so one null text blob sits among
        // the filled ones.
        db.executeImmediate(QStringLiteral("update ALL_FIRMY set NAZEV_FIRMY = 'Autodoprava Šťastný', POZNAMKA = null where ID = 1"));
        db.executeImmediate(QStringLiteral("insert into DOP_STREDISKA values (1, 1, '10', 'Ústředí Jihlava', 'F')"));
        db.executeImmediate(QStringLiteral("insert into DOP_STREDISKA values (2, 1, '20', 'Pobočka Třebíč', 'F')"));
        // Centre 3 belongs to company 7 and is the only row with FLAGDEL 'T'.
        db.executeImmediate(QStringLiteral("insert into DOP_STREDISKA values (3, 7, '1', 'Sklad', 'T')"));
        db.executeImmediate(QStringLiteral("insert into DOP_PARAMETRY values (1, 'SYSDBA', 1, 2, 45)"));
        // Second parameter row with a null last column.
        db.executeImmediate(QStringLiteral("insert into DOP_PARAMETRY values (2, 'EVA', 7, 3, null)"));
        // Row i gets the base timestamp plus i minutes, so the values keep their milliseconds and
        // differ row by row; the computer name cycles PC0 to PC6 through mod 7.
        db.executeImmediate(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                           "insert into SK_ACCESS_HISTORY values (:i, 'PC' || mod(:i, 7), 'Kvoro', 'SYSDBA', 'A', "
                                           "dateadd(:i minute to timestamp '2019-03-01 08:15:30.123')); i = i + 1; end end")
                                .arg(kHistoryRows));
        // OLD_POZNAMKY has no primary key and holds a single row.
        db.executeImmediate(QStringLiteral("insert into OLD_POZNAMKY values (1, 'zůstává jen ve staré')"));
        // Generators get distinct non-zero values, so a transfer that resets them instead of
        // carrying them shows up in a comparison.
        db.executeImmediate(QStringLiteral("set generator GEN_ALL_FIRMY_ID to 5000"));
        db.executeImmediate(QStringLiteral("set generator GEN_STARY_CITAC to 77"));
        db.executeImmediate(QStringLiteral("set generator GEN_SK_ACCESS_HISTORY_ID to %1").arg(kHistoryRows));
        return old;
    }

    // Each call returns a new, separately owned connection, so a test can hold one open while the
    // code under test opens its own.
    std::unique_ptr<FbDatabase> open() const
    {
        auto db = std::make_unique<FbDatabase>();
        db->connect(embeddedParams(path));
        return db;
    }
};

// The rows of a select as text, one line per row, so two databases compare in one step.
inline QStringList rowsOf(FbDatabase& db, const QString& select)
{
    // The select runs in a transaction of its own, committed after the last row has been read.
    FbTransaction tx(&db);
    tx.start();
    FbStatement statement(&db, &tx);
    statement.prepare(select);
    QStringList rows;
    {
        // The cursor lives in an inner scope so it is destroyed before the commit below.
        std::unique_ptr<FbResultSet> cursor = statement.openCursor();
        const int columns = int(cursor->columns().size());
        while (cursor->fetchNext()) {
            QStringList row;
            for (int column = 0; column < columns; ++column) {
                const QVariant value = cursor->value(column);
                // Nulls become "<null>" and timestamps ISO text with milliseconds, so a null and
                // an empty string differ and a lost millisecond fails a comparison; for example a
                // history row reads "1|PC1|…|A|" followed by its ISO timestamp.
                row << (cursor->isNull(column)                   ? QStringLiteral("<null>")
                        : value.typeId() == QMetaType::QDateTime ? value.toDateTime().toString(Qt::ISODateWithMs)
                                                                 : value.toString());
            }
            // Columns are joined with '|' into one line per row.
            rows << row.join(QLatin1Char('|'));
        }
    }
    tx.commit();
    return rows;
}

// gen_id with a step of 0 returns the current value without advancing it, e.g. GEN_STARY_CITAC
// reads 77 right after create().
inline qint64 generatorValue(FbDatabase& db, const QString& generator)
{
    return db.selectValue(QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(generator)).toLongLong();
}

} // namespace kvoro::test
