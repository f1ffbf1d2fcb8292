/*
 * Wraps a failure of the data layer together with the server's text, its SQL code and its status
 * code, and sorts the status code into a Kind. Callers then branch on that Kind, and errorText
 * gives the text to show for any exception.
 */
#include "framework/db/FbError.h"

#include <ibase.h>

namespace kvoro {

// Delegates to the full constructor with the kind derived from gdsCode, so the default code 0
// yields Kind::Other.
FbError::FbError(const QString& text, int sqlCode, long gdsCode) : FbError(kindOfCode(gdsCode), text, sqlCode, gdsCode)
{
}

// what() carries the same text as a UTF-8 std::string.
FbError::FbError(Kind kind, const QString& text, int sqlCode, long gdsCode)
    : std::runtime_error(text.toStdString()), m_text(text), m_sqlCode(sqlCode), m_gdsCode(gdsCode), m_kind(kind)
{
}

// Several status codes map to one kind. Any code not listed here, zero included, falls to Other.
FbError::Kind FbError::kindOfCode(long gdsCode)
{
    switch (gdsCode) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_connect_err:
    case isc_lost_db_connection:
    case isc_att_shutdown:
    case isc_shutdown:
    case isc_conn_lost:
    case isc_bad_db_handle:
        return Kind::ConnectionLost;
    case isc_login:
        return Kind::LoginFailed;
    case isc_deadlock:
    case isc_update_conflict:
    case isc_lock_conflict:
        return Kind::UpdateConflict;
    case isc_unique_key_violation:
    case isc_no_dup:
        return Kind::UniqueKey;
    case isc_foreign_key:
        return Kind::ForeignKey;
    case isc_transliteration_failed:
        return Kind::Transliteration;
    case isc_string_truncation:
        return Kind::StringTruncation;
    case isc_numeric_out_of_range:
        return Kind::NumericOverflow;
    case isc_not_valid:
        return Kind::InvalidValue;
    case isc_no_priv:
        return Kind::NoPermission;
    case isc_dsql_relation_err:
    case isc_dsql_procedure_err:
    case isc_dsql_field_err:
        return Kind::UnknownObject;
    default:
        return Kind::Other;
    }
}

// A thrown FbError yields its stored QString. Any other exception has its what() read as UTF-8.
QString errorText(const std::exception& exception)
{
    if (const auto* fbError = dynamic_cast<const FbError*>(&exception))
        return fbError->text();
    return QString::fromUtf8(exception.what());
}

} // namespace kvoro
