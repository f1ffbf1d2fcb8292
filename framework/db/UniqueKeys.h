#pragma once

#include <QString>

#include <vector>

// The schema's unique keys in the words of their users: a duplicate says which field and which
// record already holds the value ("Osobní číslo 27 už má řidič Novák Jan."), and the server's
// English goes only under "Více".
namespace kvoro {

class FbDatabase;

struct UniqueKeyText
{
    const char* key; // the constraint or unique index the server names
    const char* relation;
    const char* label; // the field as its editor calls it
    const char* owner; // what holds the value: "řidič", "faktura"
    const char* shown; // SQL over the other row (alias A): the value as the user knows it
    const char* name; // SQL over the other row (alias A): what names that record
    const char* expression = nullptr; // an index over an expression: that expression
};

// Every unique key of the schema that a user's value can repeat.
const std::vector<UniqueKeyText>& uniqueKeyTexts();
const UniqueKeyText* uniqueKeyText(const QString& key);

// The key a duplicate's server text names; empty when it names none.
QString duplicateKeyName(const QString& serverText);

// The sentence for a duplicate the server refused: which field, which value and which record
// has it, read from the database. Empty when the key is not known or the record is not found.
QString duplicateSentence(FbDatabase& database, const QString& serverText);

} // namespace kvoro
