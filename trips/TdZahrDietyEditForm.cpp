/*
 * Edits the foreign per-diem rates of one decree, given by its ID. The constructor builds only the
 * frame: the validity label, a scrolling panel and the Zapsat and Storno buttons. FirstShow checks
 * the database and calls build, which reads the decree's validity, the currencies, the non-home
 * states and the rates stored so far, and lays out one label, rate field, currency box and payout
 * box per state. Ulozit walks the states in one transaction: a cleared rate deletes the state's
 * row, an incomplete line is warned about and skipped, and any other line is stored with
 * update-or-insert. After the commit it posts a refresh for the decree.
 */
#include "trips/TdZahrDietyEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/forms/FormHost.h"
#include "framework/routines/Lookups.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace kvoro {

namespace {

// Tooltip of every payout box: the currency the employee is paid in, to which the per diem is
// converted by the exchange-rate list; with no payout currency the per diem stays in the rate's
// own currency.
const QString kPayoutHint = QStringLiteral(
    "Měna ve které se stravné vyplácí zaměstnanci\r\nNa tuto měnu bude dieta přepočítána podle kurzovního lístku a bude na výsledných "
    "sestavách\r\nPokud nebude tato měna zadaná, bude se dieta vypočítávat v měně pro kterou stravné náleží");

// A stored rate as people type it: decimal comma, no trailing zeros ("45", "12,5").
QString rateText(const QVariant& value)
{
    // A null or non-numeric value gives an empty field.
    const auto amount = toDecimal(value);
    if (!amount)
        return {};
    QString text = amount->toString();
    // Zeros are stripped only after a decimal point: "12.50" becomes "12.5" and then "12,5",
    // "45.00" becomes "45." and then "45", and "450" is left untouched.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString dateText(const QVariant& value)
{
    // A null bound gives an empty side of the range in the validity label.
    return value.isNull() ? QString() : value.toDate().toString(QStringLiteral("d.M.yyyy"));
}

} // namespace

TdZahrDietyEditForm::TdZahrDietyEditForm(qint64 decreeId, QWidget* parent)
    : TSabForm(parent), m_decreeId(decreeId), m_db(FormHost::instance() ? FormHost::instance()->database() : nullptr)
{
    setObjectName(QStringLiteral("TdZahrDietyEditForm"));
    setWindowTitle(QStringLiteral("Sazby stravného v zahraničí"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    m_validity = new QLabel(this);
    m_validity->setObjectName(QStringLiteral("lblPlatnost"));
    layout->addWidget(m_validity);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    m_linesPanel = new QWidget(scroll);
    m_linesPanel->setObjectName(QStringLiteral("PanelStaty"));
    scroll->setWidget(m_linesPanel);
    layout->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnZapsat = new QPushButton(QStringLiteral("Zapsat"), this);
    m_btnZapsat->setObjectName(QStringLiteral("BtnZapsat"));
    m_btnStorno = new QPushButton(QStringLiteral("Storno"), this);
    m_btnStorno->setObjectName(QStringLiteral("BtnStorno"));
    buttons->addWidget(m_btnZapsat);
    buttons->addWidget(m_btnStorno);
    layout->addLayout(buttons);
    // The window closes only when every line was stored; after any refusal it stays open with the
    // typed values in place.
    connect(m_btnZapsat, &QPushButton::clicked, this, [this] {
        if (Ulozit())
            close();
    });
    connect(m_btnStorno, &QPushButton::clicked, this, &QWidget::close);
    resize(620, 480);
}

bool TdZahrDietyEditForm::FirstShow()
{
    if (!requireConnectedDatabase(m_db))
        return false;
    return build();
}

bool TdZahrDietyEditForm::build()
{
    try {
        const QVariantList decree =
            m_db->selectRow(QStringLiteral("Select PLATNOST_OD, PLATNOST_DO from ALL_OPATRENI_VYSE_DIET where ID = :ID"),
                            {{QStringLiteral("ID"), m_decreeId}});
        // A missing decree is turned into an exception so that it takes the same message and
        // return-false path as a read error.
        if (decree.isEmpty())
            throw FbError(QStringLiteral("Opatření neexistuje."));
        m_validity->setText(dateText(decree.value(0)) + QStringLiteral(" - ") + dateText(decree.value(1)));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze přečíst master záznam."), e);
        return false;
    }
    try {
        for (const QVariantList& row :
             m_db->selectRows(QStringLiteral("Select ID, ZKRATKA_MENY from ALL_MENY where FLAGDEL<>'T' order by ID")))
            m_currencies.append({row.value(0).toLongLong(), row.value(1).toString().trimmed()});
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam měn."), e);
        return false;
    }
    try {
        // Deleted states and the home state are left out, so the home state's rates are never
        // shown or changed here.
        const QList<QVariantList> states = m_db->selectRows(
            QStringLiteral("Select ID, ZKRATKA_STATU, NAZEV_STATU from ALL_STATY where (FLAGDEL<>'T') and (DOMACI_STAT<>'T') order by ID"));
        for (const QVariantList& row : states) {
            Line line;
            line.stateId = row.value(0).toLongLong();
            line.stateCode = row.value(1).toString().trimmed();
            line.stateName = row.value(2).toString().trimmed();
            m_lines.append(line);
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam států."), e);
        return false;
    }
    struct Stored
    {
        QVariant rate;
        QString currency;
        QString payout;
    };
    QHash<qint64, Stored> stored;
    const QString ratesSql =
        QStringLiteral("Select ID_STATY, CASTKA, ZKRATKA_MENY, ZKRATKA_MENY_PREPOCET from ALL_SEL_ZAHR_DIETY(:ID_OPATRENI)");
    try {
        // Stored rates are keyed by state ID; if the procedure returns one state twice, the later
        // row replaces the earlier one.
        for (const QVariantList& row : m_db->selectRows(ratesSql, {{QStringLiteral("ID_OPATRENI"), m_decreeId}}))
            stored.insert(row.value(0).toLongLong(), {row.value(1), row.value(2).toString().trimmed(), row.value(3).toString().trimmed()});
    } catch (const std::exception& e) {
        // This message carries the SQL text as well, unlike the other read errors.
        Chyba(QStringLiteral("Záznam nelze otevřít."), errorText(e) + QStringLiteral("\r") + QStringLiteral("SQL: ") + ratesSql);
        return false;
    }

    // With no states the window still opens and build returns true, but Zapsat is disabled, so
    // Ulozit saves nothing.
    if (m_lines.isEmpty()) {
        DialogService::instance().information(QStringLiteral("Nemáte zadané žádné státy. Zadejte státy v číselníku států."));
        m_btnZapsat->setEnabled(false);
        return true;
    }
    try {
        // The leading empty entry lets a box show no currency.
        QStringList codes{QString()};
        for (const auto& currency : std::as_const(m_currencies))
            codes.append(currency.second);
        auto* grid = new QGridLayout(m_linesPanel);
        // Two states side by side keep the window short for the usual thirty-odd states.
        const int perColumn = (int(m_lines.size()) + 1) / 2;
        for (int i = 0; i < m_lines.size(); ++i) {
            Line& line = m_lines[i];
            const int row = i % perColumn;
            // Each block uses four grid columns, and the fifth, column 4, stays empty as a gap
            // that is given a minimum width below.
            const int column = (i / perColumn) * 5;
            line.label = new QLabel(line.stateCode, m_linesPanel);
            line.label->setToolTip(line.stateName);
            line.rate = new QLineEdit(m_linesPanel);
            line.rate->setObjectName(QStringLiteral("edSazba_") + line.stateCode);
            line.rate->setToolTip(QStringLiteral("Výše stravného ve státě ") + line.stateName);
            line.rate->setAccessibleName(line.rate->toolTip());
            line.label->setBuddy(line.rate);
            auto combo = [&](const QString& prefix, const QString& hint, const QString& accessible) {
                auto* box = new QComboBox(m_linesPanel);
                box->setObjectName(prefix + line.stateCode);
                box->setEditable(true);
                box->addItems(codes);
                box->setToolTip(hint);
                box->setAccessibleName(accessible + QStringLiteral(" ") + line.stateName);
                return box;
            };
            line.currency =
                combo(QStringLiteral("cbMena_"), QStringLiteral("Měna ve které stravné náleží"), QStringLiteral("Měna stravného ve státě"));
            line.payout = combo(QStringLiteral("cbMenaPrepocet_"), kPayoutHint, QStringLiteral("Měna výplaty stravného ve státě"));
            // The boxes are editable, so setCurrentText shows a stored code even when it is no
            // longer among the currencies that are not deleted.
            if (const auto it = stored.constFind(line.stateId); it != stored.constEnd()) {
                line.rate->setText(rateText(it->rate));
                line.currency->setCurrentText(it->currency);
                line.payout->setCurrentText(it->payout);
            } else {
                line.currency->setCurrentText(QString());
                line.payout->setCurrentText(QString());
            }
            grid->addWidget(line.label, row, column);
            grid->addWidget(line.rate, row, column + 1);
            grid->addWidget(line.currency, row, column + 2);
            grid->addWidget(line.payout, row, column + 3);
        }
        grid->setColumnMinimumWidth(4, 16);
        // The stretch row under the last row keeps the rows packed at the top of the panel.
        grid->setRowStretch(perColumn, 1);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při vytváření komponent"), e);
        return false;
    }
    if (!m_lines.isEmpty())
        m_lines.first().rate->setFocus();
    return true;
}

// The search is linear and ignores case, and the first match wins; 0 means "not found", which
// Ulozit relies on for its refusals.
qint64 TdZahrDietyEditForm::currencyOf(const QString& code) const
{
    for (const auto& currency : m_currencies) {
        if (currency.second.compare(code, Qt::CaseInsensitive) == 0)
            return currency.first;
    }
    return 0;
}

bool TdZahrDietyEditForm::Ulozit()
{
    // A disabled Zapsat means build found no states, so nothing is written.
    if (!m_btnZapsat->isEnabled() || !requireConnectedDatabase(m_db))
        return false;
    DialogService& dialogs = DialogService::instance();
    bool allStored = true;
    // Both statements run in this one transaction, so all deletes and stores are committed
    // together or rolled back together.
    FbTransaction transaction(m_db);
    transaction.start();
    FbStatement store(m_db, &transaction);
    FbStatement remove(m_db, &transaction);
    // current names the line being processed, so a database error can say which state failed and
    // move the focus to its rate.
    const Line* current = nullptr;
    try {
        // The matching on decree and state keeps one row per state under each decree, so saving
        // again updates it instead of adding a second one.
        store.prepare(
            QStringLiteral("update or insert into ALL_ZAHR_DIETY (ID_OPATRENI_VYSE_DIET, ID_STATY, CASTKA, ID_MENY, ID_MENY_PREPOCET) "
                           "values (:ID_OPATRENI_VYSE_DIET, :ID_STATY, :CASTKA, :ID_MENY, :ID_MENY_PREPOCET) "
                           "matching (ID_OPATRENI_VYSE_DIET, ID_STATY)"));
        remove.prepare(
            QStringLiteral("delete from ALL_ZAHR_DIETY where ID_OPATRENI_VYSE_DIET = :ID_OPATRENI_VYSE_DIET and ID_STATY = :ID_STATY"));
        for (const Line& line : std::as_const(m_lines)) {
            current = &line;
            const QString rateTyped = line.rate->text().trimmed();
            const QString currencyTyped = line.currency->currentText().trimmed();
            const QString payoutTyped = line.payout->currentText().trimmed();
            // The delete also runs when the state had no stored row; then it simply removes
            // nothing.
            if (rateTyped.isEmpty()) {
                // A cleared rate: the state has none under this decree.
                remove.setParameter(QStringLiteral("ID_OPATRENI_VYSE_DIET"), m_decreeId);
                remove.setParameter(QStringLiteral("ID_STATY"), line.stateId);
                remove.execute();
                continue;
            }
            // A line that cannot be stored whole keeps what the state had: a rate without its
            // currency would be a rate nobody can pay.
            auto refuse = [&](const QString& message) {
                dialogs.warning(message);
                allStored = false;
            };
            const auto amount = Decimal::fromString(rateTyped);
            if (!amount) {
                refuse(line.stateCode + QStringLiteral(" - Sazba ") + rateTyped
                       + QStringLiteral(" není platné číslo! Záznam nebude uložen."));
                continue;
            }
            if (currencyTyped.isEmpty()) {
                refuse(line.stateCode + QStringLiteral(" - Není zadána měna! Záznam nebude uložen."));
                continue;
            }
            const qint64 currency = currencyOf(currencyTyped);
            if (!currency) {
                refuse(line.stateCode + QStringLiteral(" - Nebyla lokalizována měna ") + currencyTyped
                       + QStringLiteral("! Záznam nebude uložen."));
                continue;
            }
            // An empty payout box leaves payout as a null QVariant, so the row is stored with no
            // payout currency.
            QVariant payout;
            if (!payoutTyped.isEmpty()) {
                const qint64 found = currencyOf(payoutTyped);
                if (!found) {
                    refuse(line.stateCode + QStringLiteral(" - Nebyla lokalizována měna ") + payoutTyped
                           + QStringLiteral("! Záznam nebude uložen."));
                    continue;
                }
                payout = found;
            }
            store.setParameter(QStringLiteral("ID_OPATRENI_VYSE_DIET"), m_decreeId);
            store.setParameter(QStringLiteral("ID_STATY"), line.stateId);
            store.setParameter(QStringLiteral("CASTKA"), QVariant::fromValue(*amount));
            store.setParameter(QStringLiteral("ID_MENY"), currency);
            store.setParameter(QStringLiteral("ID_MENY_PREPOCET"), payout);
            store.execute();
        }
        // With current cleared, a failed commit is reported without naming a state.
        current = nullptr;
        transaction.commit();
    } catch (const std::exception& e) {
        // A failure of the rollback itself is swallowed, so the message shows the original error.
        try {
            transaction.rollback();
        } catch (const std::exception&) {
        }
        if (current) {
            Chyba(QStringLiteral("Záznam pro stát ") + current->stateCode + QStringLiteral(" nelze uložit."), e);
            current->rate->setFocus();
        } else {
            Chyba(QStringLiteral("Záznam nelze uložit."), e);
        }
        return false;
    }
    // The refresh is posted even when some lines were refused, since the other lines were
    // committed; the false return then keeps the window open.
    PostRefreshEvent(objectName(), ALL_OPATRENI_VYSE_DIET_CHANGE, m_decreeId, handle());
    return allStored;
}

} // namespace kvoro
