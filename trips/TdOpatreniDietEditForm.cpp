/*
 * Edits one decree of per diem rates, domestic or foreign, in ALL_OPATRENI_VYSE_DIET. The number,
 * name, validity and rates are bound fields. The start and end of the three time bands are plain
 * text edits, converted to and from the dataset by loadBandTexts and writeBands. On OK,
 * PovinnePolozky commits the binder, checks the required values and ends in writeBands. Ulozit may
 * then open the states' rates for a foreign decree, while the "sazby" switch is kept in a per-user
 * ini file.
 */
#include "trips/TdOpatreniDietEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/routines/Times.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"
#include "trips/BandTime.h"
#include "trips/TdZahrDietyEditForm.h"

#include "framework/routines/ValueEdits.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace kvoro {

namespace {

const QString kSection = QStringLiteral("aOpatreniDietEdit");
const QString kCheckSazby = QStringLiteral("CheckSazby");

// Returns an empty path when there is no FormHost or the user settings folder cannot be created.
// Callers then keep the switch's default and write nothing.
QString settingsFile()
{
    FormHost* host = FormHost::instance();
    if (!host)
        return {};
    const UserSettingsFolder folder = host->userSettings();
    if (!folder.ensureFolder(UserSettingsFolder::Kind::UserSettings))
        return {};
    return folder.filePath(UserSettingsFolder::Kind::UserSettings, QStringLiteral("TdOpatreniDietEditForm"));
}

// The limits a new decree proposes, in minutes of the day.
constexpr std::array<int, 3> kDefaultStart{60, 5 * 60, 18 * 60};
// Band 1 runs from 1:00 to 4:59 (minutes 60 to 299), band 2 from 5:00 to 17:59 (300 to 1079), and
// band 3 from 18:00 (1080) to the end of the day.
constexpr std::array<int, 3> kDefaultEnd{4 * 60 + 59, 17 * 60 + 59, kMinutesPerDay};

} // namespace

TdOpatreniDietEditForm::TdOpatreniDietEditForm(bool foreign, QWidget* parent) : TSabEdit(parent), m_foreign(foreign)
{
    setObjectName(QStringLiteral("TdOpatreniDietEditForm"));
    const QString name = foreign ? QStringLiteral("Zahraniční sazby stravného") : QStringLiteral("Tuzemské sazby stravného");
    setRecordCaptions(name + QStringLiteral(" - nový záznam"), name + QStringLiteral(" -oprava záznamu"));
    setRelation(QStringLiteral("ALL_OPATRENI_VYSE_DIET"));
    GeneratorID = QStringLiteral("GEN_ALL_OPATRENI_VYSE_DIET_ID");
    ZpravaAktualizace = ALL_OPATRENI_VYSE_DIET_CHANGE;

    addText(QStringLiteral("CISLO_OPATRENI"), QStringLiteral("Číslo:"));
    addText(QStringLiteral("OZNACENI_MF"), QStringLiteral("Označení:"), 40);
    m_validFrom = addDate(QStringLiteral("PLATNOST_OD"), QStringLiteral("Platnost od:"));
    addDate(QStringLiteral("PLATNOST_DO"), QStringLiteral("do:"));

    const QString unit = foreign ? QStringLiteral("%") : QStringLiteral("Kč");
    for (int i = 0; i < 3; ++i) {
        const int band = i + 1;
        const QString bandName = QStringLiteral("%1.časové pásmo").arg(band);
        auto* row = new QWidget(Panel());
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        // Builds one band limit edit. It holds at most five characters, a finished edit goes to
        // limitLeft, and typing marks the record changed unless a load is in progress.
        auto limit = [&](const QString& field, const QString& accessible) {
            auto* edit = new QLineEdit(row);
            edit->setObjectName(QStringLiteral("ed") + field);
            edit->setAccessibleName(accessible);
            edit->setMaxLength(5);
            edit->setFixedWidth(60);
            connect(edit, &QLineEdit::editingFinished, this, [this, edit] { limitLeft(edit); });
            connect(edit, &QLineEdit::textEdited, this, [this] {
                if (!Otevirani)
                    Zmeneno = true;
            });
            layout->addWidget(edit);
            return edit;
        };
        m_start[size_t(i)] = limit(QStringLiteral("CAS%1_OD").arg(band), bandName + QStringLiteral(" od"));
        layout->addWidget(new QLabel(QStringLiteral("-"), row));
        m_end[size_t(i)] = limit(QStringLiteral("CAS%1_DO").arg(band), bandName + QStringLiteral(" do"));
        // The rate and the proportional flag are bound through the binder, unlike the limits.
        auto* value = new QLineEdit(row);
        value->setObjectName(QStringLiteral("edHODNOTA%1").arg(band));
        value->setAccessibleName(QStringLiteral("Sazba v %1.časovém pásmu").arg(band));
        value->setFixedWidth(90);
        binder()->bind(value, QStringLiteral("HODNOTA%1").arg(band));
        m_value[size_t(i)] = value;
        layout->addWidget(value);
        // The unit is per cent for a foreign decree, where the tooltip calls the value a
        // reduction, and Kč for a domestic one.
        auto* unitLabel = new QLabel(unit, row);
        unitLabel->setObjectName(QStringLiteral("lblJednotka%1").arg(band));
        if (foreign)
            unitLabel->setToolTip(QStringLiteral("Krácení stravného"));
        layout->addWidget(unitLabel);
        auto* proportional = new QCheckBox(QStringLiteral("Počítat poměrem hodin"), row);
        proportional->setObjectName(QStringLiteral("chbPOCITAT_POMERNE%1").arg(band));
        proportional->setAccessibleName(proportional->text() + QStringLiteral(" (%1.pásmo)").arg(band));
        binder()->bind(proportional, QStringLiteral("POCITAT_POMERNE%1").arg(band));
        m_proportional[size_t(i)] = proportional;
        layout->addWidget(proportional);
        layout->addStretch(1);
        // The label names the row; the start of the band is what it focuses.
        addRow(QStringLiteral("%1. časové pásmo:").arg(band), row)->setBuddy(m_start[size_t(i)]);
    }
    // The third band runs to the end of the day.
    m_end[2]->setReadOnly(true);
    // The field is also taken out of the focus chain, so focus never lands on it.
    m_end[2]->setFocusPolicy(Qt::NoFocus);

    m_pocket = addText(QStringLiteral("KAPESNE_PROCENTA"), QStringLiteral("Zahraniční kapesné:"));
    m_sazby = new QCheckBox(QStringLiteral("sazby"), Panel());
    m_sazby->setObjectName(QStringLiteral("CheckSazby"));
    m_sazby->setToolTip(QStringLiteral("Po zapsání zadávat sazby ve státech"));
    m_sazby->setAccessibleName(m_sazby->toolTip());
    formLayout()->addRow(QString(), m_sazby);
    const QString file = settingsFile();
    // The switch defaults to on when no settings file is available or the key is missing.
    m_sazby->setChecked(file.isEmpty() ? true : IniFile(file).readBool(kSection, kCheckSazby, true));
    connect(m_sazby, &QCheckBox::toggled, this, &TdOpatreniDietEditForm::saveRatesSwitch);
    // Pocket money and the states' rates belong to foreign decrees only.
    if (!foreign) {
        formLayout()->setRowVisible(m_pocket, false);
        formLayout()->setRowVisible(m_sazby, false);
    }
    resize(640, 330);
}

void TdOpatreniDietEditForm::saveRatesSwitch()
{
    const QString file = settingsFile();
    if (!file.isEmpty())
        IniFile(file).writeBool(kSection, kCheckSazby, m_sazby->isChecked());
}

void TdOpatreniDietEditForm::fillNewRecord()
{
    // Proposes a new decree: the default band limits, the area's default rates, no proportional
    // counting, pocket money of 40 abroad and 0 at home, validity from the first of January of the
    // current year, and the next decree number.
    TMyIBDataSet* data = IBDataEdit();
    static const char* const domestic[] = {"58", "88", "139"};
    static const char* const foreign[] = {"25", "50", "100"};
    for (int i = 0; i < 3; ++i) {
        const int band = i + 1;
        data->setValue(QStringLiteral("CAS%1_OD").arg(band), bandDateTime(kDefaultStart[size_t(i)]));
        data->setValue(QStringLiteral("CAS%1_DO").arg(band), bandDateTime(kDefaultEnd[size_t(i)]));
        data->setValue(QStringLiteral("HODNOTA%1").arg(band),
                       QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(m_foreign ? foreign[i] : domestic[i]))));
        data->setValue(QStringLiteral("POCITAT_POMERNE%1").arg(band), QStringLiteral("F"));
    }
    data->setValue(QStringLiteral("KAPESNE_PROCENTA"), QVariant::fromValue(Decimal::fromInt(m_foreign ? 40 : 0)));
    data->setValue(QStringLiteral("ZAHRANICNI"), m_foreign ? QStringLiteral("T") : QStringLiteral("F"));
    data->setValue(QStringLiteral("PLATNOST_OD"), QDate(today().year(), 1, 1));
    try {
        // The number is the highest one in the same area plus one. With no decree yet, MAX returns
        // null, which gives 0 + 1 = 1. On a database error the message is shown and the number
        // stays empty, so writeBands tries again on save.
        const QVariant highest = data->database()->selectValue(
            QStringLiteral("Select MAX(CISLO_OPATRENI) from ALL_OPATRENI_VYSE_DIET where ZAHRANICNI = :ZAHRANICNI"),
            {{QStringLiteral("ZAHRANICNI"), m_foreign ? QStringLiteral("T") : QStringLiteral("F")}});
        data->setValue(QStringLiteral("CISLO_OPATRENI"), highest.toLongLong() + 1);
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Nelze zjistit číslo opatření."), e);
    }
}

QWidget* TdOpatreniDietEditForm::firstControl() const
{
    // Focus starts at the validity date rather than at the number, which fillNewRecord fills in.
    return m_validFrom;
}

bool TdOpatreniDietEditForm::FirstShow()
{
    if (!TSabEdit::FirstShow())
        return false;
    // The band texts are loaded after the base has loaded the record, both here on the first show
    // and in beginNext for each next record.
    loadBandTexts();
    return true;
}

bool TdOpatreniDietEditForm::beginNext()
{
    if (!TSabEdit::beginNext())
        return false;
    loadBandTexts();
    return true;
}

void TdOpatreniDietEditForm::loadBandTexts()
{
    // Otevirani is raised for the load and then restored to its previous value, so limitLeft and
    // the change flag ignore the filling. The record counts as unchanged afterwards.
    const bool was = Otevirani;
    Otevirani = true;
    TMyIBDataSet* data = IBDataEdit();
    for (int i = 0; i < 3; ++i) {
        const int band = i + 1;
        const auto start = bandMinutes(data->value(QStringLiteral("CAS%1_OD").arg(band)));
        const auto end = bandMinutes(data->value(QStringLiteral("CAS%1_DO").arg(band)));
        m_start[size_t(i)]->setText(start ? bandTimeText(*start) : QString());
        m_end[size_t(i)]->setText(end ? bandTimeText(*end) : QString());
    }
    // The last end always shows the end of the day, whatever is stored.
    m_end[2]->setText(bandTimeText(kMinutesPerDay));
    Otevirani = was;
    Zmeneno = false;
}

void TdOpatreniDietEditForm::limitLeft(QLineEdit* edit)
{
    if (Otevirani || edit->isReadOnly())
        return;
    QString text = edit->text();
    // TimeValid may rewrite the text into its normal form, which is then shown. Invalid text is
    // left as typed, and writeBands refuses it on save.
    if (!TimeValid(text))
        return;
    if (text != edit->text())
        edit->setText(text);
    // Only the starts of bands 2 and 3 move an end: the previous band then ends one minute
    // earlier. For example, a band 2 start of 6:00 sets band 1's end to 5:59. A start of 0:00 is
    // skipped, because it would give minute -1.
    for (int i = 1; i < 3; ++i) {
        if (edit != m_start[size_t(i)] || text.isEmpty())
            continue;
        const auto start = bandMinutesOfText(text);
        if (!start || *start == 0)
            continue;
        const QString end = bandTimeText(*start - 1);
        if (m_end[size_t(i - 1)]->text() != end) {
            m_end[size_t(i - 1)]->setText(end);
            Zmeneno = true;
        }
    }
}

bool TdOpatreniDietEditForm::PovinnePolozky()
{
    // The binder is committed first, so the dataset values checked below reflect what is typed.
    binder()->commit();
    QString message;
    if (QWidget* bad = binder()->validate(&message)) {
        DialogService::instance().information(message);
        focusField(bad);
        return false;
    }
    TMyIBDataSet* data = IBDataEdit();
    auto refuse = [this](const QString& text, QWidget* control) {
        DialogService::instance().information(text);
        focusField(control);
        return false;
    };
    // The checks run in form order and stop at the first gap, focusing its control. Pocket money
    // is required for foreign decrees only.
    if (data->value(QStringLiteral("PLATNOST_OD")).isNull())
        return refuse(QStringLiteral("Platnost od musí být zadána."), m_validFrom);
    for (int i = 0; i < 3; ++i) {
        if (m_start[size_t(i)]->text().trimmed().isEmpty())
            return refuse(QStringLiteral("%1.časové pásmo musí být zadáno.").arg(i + 1), m_start[size_t(i)]);
    }
    // Each band has a whole sentence, because the preposition differs between the first band and
    // the others.
    static const char* const valueMessages[] = {"Sazba v 1.časovém pásmu musí být zadána.", "Sazba ve 2.časovém pásmu musí být zadána.",
                                                "Sazba ve 3.časovém pásmu musí být zadána."};
    for (int i = 0; i < 3; ++i) {
        if (data->value(QStringLiteral("HODNOTA%1").arg(i + 1)).isNull())
            return refuse(QString::fromUtf8(valueMessages[i]), m_value[size_t(i)]);
    }
    if (m_foreign && data->value(QStringLiteral("KAPESNE_PROCENTA")).isNull())
        return refuse(QStringLiteral("Zahraniční kapesné musí být zadáno."), m_pocket);
    return writeBands();
}

bool TdOpatreniDietEditForm::writeBands()
{
    TMyIBDataSet* data = IBDataEdit();
    std::array<int, 3> start{};
    std::array<int, 3> end{};
    for (int i = 0; i < 3; ++i) {
        // Every editable limit must pass TimeValid, and its normalized text is written back.
        // PovinnePolozky has already required every start to be non-empty before this runs.
        for (QLineEdit* edit : {m_start[size_t(i)], m_end[size_t(i)]}) {
            // The end of the last band is the end of the day, which is no time of day.
            if (edit->isReadOnly())
                continue;
            QString text = edit->text();
            if (!TimeValid(text)) {
                focusField(edit);
                return false;
            }
            edit->setText(text);
        }
        start[size_t(i)] = *bandMinutesOfText(m_start[size_t(i)]->text());
    }
    // An end left empty closes its band where the next one starts.
    for (int i = 0; i < 2; ++i) {
        const auto typed = bandMinutesOfText(m_end[size_t(i)]->text());
        // For example, if band 2 starts at 5:00, an empty band 1 end becomes 4:59. A next start of
        // 0:00 is clamped to 0 rather than -1. The computed end is shown back in the edit.
        end[size_t(i)] = typed ? *typed : std::max(start[size_t(i + 1)] - 1, 0);
        m_end[size_t(i)]->setText(bandTimeText(end[size_t(i)]));
    }
    // The stored end of band 3 is always the end of the day.
    end[2] = kMinutesPerDay;
    // The dataset enters edit state only if it is not already in it, so the values the binder
    // committed stay in place.
    if (!data->isEditing())
        data->edit();
    for (int i = 0; i < 3; ++i) {
        data->setValue(QStringLiteral("CAS%1_OD").arg(i + 1), bandDateTime(start[size_t(i)]));
        data->setValue(QStringLiteral("CAS%1_DO").arg(i + 1), bandDateTime(end[size_t(i)]));
        const QString flag = QStringLiteral("POCITAT_POMERNE%1").arg(i + 1);
        // Any flag other than T, null included, is stored as F.
        if (data->value(flag).toString() != QLatin1String("T"))
            data->setValue(flag, QStringLiteral("F"));
    }
    data->setValue(QStringLiteral("ZAHRANICNI"), m_foreign ? QStringLiteral("T") : QStringLiteral("F"));
    // A domestic decree always stores 0 pocket money, whatever the hidden field held.
    if (!m_foreign)
        data->setValue(QStringLiteral("KAPESNE_PROCENTA"), QVariant::fromValue(Decimal::fromInt(0)));
    // A number cleared by hand is given the next one of the area, as a new decree would be.
    if (data->value(QStringLiteral("CISLO_OPATRENI")).isNull()) {
        // Unlike in fillNewRecord, a failure to get the number here refuses the save.
        try {
            const QVariant highest = data->database()->selectValue(
                QStringLiteral("Select MAX(CISLO_OPATRENI) from ALL_OPATRENI_VYSE_DIET where ZAHRANICNI = :ZAHRANICNI"),
                {{QStringLiteral("ZAHRANICNI"), m_foreign ? QStringLiteral("T") : QStringLiteral("F")}});
            data->setValue(QStringLiteral("CISLO_OPATRENI"), highest.toLongLong() + 1);
        } catch (const FbError& e) {
            Chyba(QStringLiteral("Nelze zjistit číslo opatření."), e);
            return false;
        }
    }
    return true;
}

bool TdOpatreniDietEditForm::Ulozit()
{
    if (!TSabEdit::Ulozit())
        return false;
    // The states' rates window opens only after the base save has succeeded, and only for a
    // foreign decree with the switch on. It gets the id of the saved record.
    if (m_foreign && m_sazby->isChecked()) {
        auto* rates = new TdZahrDietyEditForm(idRecord.toLongLong());
        rates->show();
    }
    return true;
}

} // namespace kvoro
