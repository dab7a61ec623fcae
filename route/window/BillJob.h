// The bill written out from the window: exports and printing run on a
// worker thread while a progress dialog stands, so the window stays drawn
// and a long job can be cancelled. They use the command line's writers on a
// copy of the document taken when the job starts.
#pragma once

#include <QString>

#include "model/RouteDocument.h"
#include "export/BillExport.h"

class QPrinter;
class QWidget;

namespace zemras::route::window {

// Writes the bill to path, atomically; false when the user cancelled (then
// nothing is written). Raises RouteError.
bool ExportWithProgress(QWidget* parent, const RouteDocument& document, BillFormat format, const QString& path);
// The same for the route document itself as CSV.
bool ExportRouteCsvWithProgress(QWidget* parent, const RouteDocument& document, const QString& path);

// Waits for the jobs the user cancelled to run out; before the window goes.
void WaitForCancelledJobs();
// The exports under way give up, leaving nothing: the program is ending.
void AbandonExports();

// Prints the bill's pages, the PDF's, on the printer. Raises RouteError.
void PrintWithProgress(QWidget* parent, const RouteDocument& document, QPrinter& printer);

}  // namespace zemras::route::window
