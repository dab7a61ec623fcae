// A route from a spreadsheet's CSV: a header row naming the columns (see
// RouteDocument.h; "ПК" and "Глубина" required, the parameter columns
// optional, in any order), then one row per picket. Blank rows (nothing but
// delimiters and blanks) are skipped; a row may be shorter than the header,
// and cells past the header must be empty. Unknown, repeated and missing
// columns are errors naming them. Defaults stay empty: the caller sets them.
#pragma once

#include <QByteArray>
#include <QString>

#include "doc/RouteDocument.h"
#include "doc/RouteError.h"

namespace zemras::route {

// fileName is for messages and the document only. Raises RouteError.
RouteDocument ParseRouteCsv(const QByteArray& bytes, const QString& fileName);

}  // namespace zemras::route
