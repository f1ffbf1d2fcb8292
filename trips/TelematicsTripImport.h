#pragma once

#include "trips/TelematicsImport.h"

#include <QString>

namespace kvoro {

class TdStazkyEditAForm;

// "Import z O2 Car Control..." of the trip-sheet editor's back side: a vehicle tracking export
// becomes the sheet's legs, and its first and last trips complete the header's readings and
// times. Everything goes in or nothing does: a row the editor refuses takes back the rows and
// header values put in before it. Nothing is stored until the user saves the sheet.
class TelematicsTripImport
{
public:
    // The file dialog ("O2 Car Control  (*.csv)", starting in [STAZKY] ImportDirectory), then the
    // import of the chosen file. Cancelling the dialog does nothing.
    static void run(TdStazkyEditAForm& editor);
    // Reads the file and puts its trips into the editor; false (reported) when nothing went in.
    static bool importFile(TdStazkyEditAForm& editor, const QString& path);
    // Puts the trips of a file read into the editor; false (reported) when nothing went in.
    static bool insert(TdStazkyEditAForm& editor, const TelematicsFile& file);
};

} // namespace kvoro
