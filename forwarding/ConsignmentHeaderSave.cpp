#include "forwarding/ConsignmentHeaderSave.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/routines/DataRoutines.h"

#include <QDir>
#include <QSaveFile>

namespace kvoro {

ConsignmentHeaderSave::ConsignmentHeaderSave(FbDatabase& database, const QString& generator, Steps steps)
    : m_database(database), m_generator(generator), m_steps(std::move(steps))
{
}

bool ConsignmentHeaderSave::save()
{
    // A number this save proposed earlier and that failed to store is still a proposal, not the
    // user's: it is proposed afresh, since other workstations may have drawn meanwhile.
    const QVariant shown = m_steps.number();
    const bool typed = !shown.isNull() && !(m_proposal > 0 && shown.toLongLong() == m_proposal);
    m_typed = typed;
    bool proposed = false;
    if (!typed) {
        // Only a proposal: the generator is advanced when the record is really stored.
        const qint64 current = ZjistiGEN_ID(m_database, m_generator, 0);
        if (current < 0)
            return false;
        m_proposal = current + 1;
        m_steps.setNumber(m_proposal);
        proposed = true;
    }
    bool changedFirst = false;
    if (!SaveHeader(false, false, &changedFirst))
        return false;
    if (!m_steps.storeDetails())
        return false;
    // A retry already consumed the number it stored; drawing again would skip one.
    if (changedFirst)
        proposed = false;
    bool changedFinal = false;
    const bool stored = SaveHeader(true, proposed, &changedFinal);
    if (stored)
        m_proposal = 0;
    if (stored && typed && (changedFirst || changedFinal))
        DialogService::instance().warning(QString::fromUtf8(kChangedNumberMessage));
    return stored;
}

bool ConsignmentHeaderSave::SaveHeader(bool commit, bool draw, bool* changed)
{
    if (changed)
        *changed = false;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (draw || attempt >= 2) {
            const qint64 value = ZjistiGEN_ID(m_database, m_generator, 1);
            if (value < 0)
                return false;
            // At the first attempt the drawn value is the proposal already in the record.
            if (attempt >= 2) {
                if (changed)
                    *changed = true;
                m_steps.setNumber(value);
            }
        }
        try {
            m_steps.storeHeader(commit);
            return true;
        } catch (const std::exception& e) {
            const QString text = errorText(e);
            const bool collision = text.contains(m_uniqueIndex, Qt::CaseInsensitive);
            if (collision)
                m_log.append(text);
            if (collision && m_typed && !m_retryTyped) {
                Chyba(QStringLiteral("Nelze uložit hlavičku záznamu."), e);
                return false;
            }
            if (attempt == kAttempts) {
                Chyba(QStringLiteral("Záznam nelze uložit"), e);
                return false;
            }
            if (!collision) {
                Chyba(QStringLiteral("Nelze uložit hlavičku záznamu"), e);
                return false;
            }
        }
    }
    return false;
}

bool ConsignmentHeaderSave::writeSaveLog(const QString& folder) const
{
    QSaveFile file(QDir(folder).filePath(QStringLiteral("SaveLog.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    for (const QString& text : m_log) {
        file.write(text.toUtf8());
        file.write("\n");
    }
    return file.commit();
}

} // namespace kvoro
