#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace kvoro {

// An ini file as the program has always kept them: Windows-1250 text, sections and keys compared
// without regard to case, their order and any keys the program does not know kept as found.
// Every write goes to disk at once, so two windows never hold different copies.
//
// Values are read the way the older installations read them: trimmed, and one pair of enclosing
// double quotes removed. A value that would not survive that (leading or trailing blanks, or
// enclosed in quotes itself) is written quoted, so it reads back unchanged.
class IniFile
{
public:
    explicit IniFile(const QString& path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    QString path() const;
    // Re-reads the file. A missing file is an empty file. False when the file cannot be read
    // or is not an ini file; errorString() says why and the content read so far stays.
    // Until a later reload() succeeds, writes are refused: saving what was read would destroy
    // the part that was not understood.
    bool reload();
    // The last read or write failure, empty when none.
    QString errorString() const;
    // The last read failed, so writes are refused (see reload()); whoever reported that once
    // need not report every refused write again.
    bool readFailed() const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // "1"/"0" (also "true"/"false", "T"/"F", "yes"/"no"); anything else gives the default.
    // Other whole numbers count as true when not zero, as the older installations read them.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // Decimal, or hexadecimal with "0x" or "$"; anything else gives the default.
    int readInt(const QString& section, const QString& key, int defaultValue) const;

    // False when the file could not be written (errorString() says why); the value is kept in
    // memory either way. A section, key or value the file cannot hold (a character outside
    // Windows-1250, a line break, a key with "=" or starting with ";" or "[") is refused
    // outright: false, and nothing changes.
    bool writeString(const QString& section, const QString& key, const QString& value);
    // Why writeString would refuse this section, key and value; empty when it would not. For
    // callers that must write several values all or nothing.
    static QString checkEntry(const QString& section, const QString& key, const QString& value);
    bool writeBool(const QString& section, const QString& key, bool value); // "1"/"0"
    bool writeInt(const QString& section, const QString& key, int value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const; // file order, as written
    QStringList keys(const QString& section) const; // file order, as written
    bool eraseSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);

    // Several writes saved as one: between beginUpdate() and the matching endUpdate() writes
    // change only the memory, and endUpdate() saves once and returns whether every write of
    // the group reached the disk. Nests.
    void beginUpdate();
    bool endUpdate();
    // Forgets every change not saved yet (back to what the file holds) but keeps errorString(),
    // for a group of writes that must happen all or not at all.
    void discardChanges();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// Holds an IniFile update open for its lifetime; call finish() to learn whether it was saved.
class IniFileUpdate
{
public:
    explicit IniFileUpdate(IniFile& ini) : m_ini(ini) { m_ini.beginUpdate(); }
    ~IniFileUpdate()
    {
        if (!m_finished)
            m_ini.endUpdate();
    }
    bool finish()
    {
        m_finished = true;
        return m_ini.endUpdate();
    }
    IniFileUpdate(const IniFileUpdate&) = delete;
    IniFileUpdate& operator=(const IniFileUpdate&) = delete;

private:
    IniFile& m_ini;
    bool m_finished = false;
};

} // namespace kvoro
