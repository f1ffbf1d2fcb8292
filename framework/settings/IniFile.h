#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace kvoro {

// An ini file as the program has always kept them: Windows-1250 text, sections and keys compared
// without regard to case, their order and any keys the program does not know kept as found.
// Every write goes to disk at once, so two windows never hold different copies.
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
    bool reload();
    // The last read or write failure, empty when none.
    QString errorString() const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // "1"/"0" (also "true"/"false", "T"/"F", "yes"/"no"); anything else gives the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    int readInt(const QString& section, const QString& key, int defaultValue) const;

    // False when the file could not be written (errorString() says why); the value is kept in
    // memory either way.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeBool(const QString& section, const QString& key, bool value); // "1"/"0"
    bool writeInt(const QString& section, const QString& key, int value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;                      // file order, as written
    QStringList keys(const QString& section) const;    // file order, as written
    bool eraseSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace kvoro
