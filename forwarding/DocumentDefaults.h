#pragma once

#include <QString>

namespace kvoro {

class IniFile;
class TMyIBDataSet;

// What a new consignment or transport takes before the user types anything.

// The series chosen last in this editor (remembered under `section`, key "Rada") into ID_RADA.
void fillRememberedSeries(TMyIBDataSet& data, const IniFile* ini, const QString& section);
// The firm and cost centre the user works in (ID_FIRMY, ID_STREDISKA) and the firm's name (FIRMA).
void fillCurrentFirm(TMyIBDataSet& data);

} // namespace kvoro
