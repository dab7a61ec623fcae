/*
 * Turns the route on the sheet into files and printed pages. The commands that ask with a dialog
 * first commit the cell being edited and wait for the load, then hand the chosen path to ExportTo
 * or ExportRouteCsvTo. These wait for the load again, as they can be called on their own, and a
 * path reaches the writer only once MayExportTo has passed it. Printing goes the same way without
 * the path check.
 */
#include "window/ExportActions.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>

#include <optional>

#include "io/QtText.h"
#include "export/BillExport.h"
#include "window/BillJob.h"
#include "window/FileActions.h"
#include "window/RouteSheet.h"
#include "window/WindowBoxes.h"

namespace zemras::route::window {
namespace {

const QString kCsvFilter = QStringLiteral("Документ CSV (*.csv)");

// A4 landscape at the PDF's resolution: the printer gets the PDF's sheets.
void PreparePrinter(QPrinter& printer) {
    printer.setResolution(kBillPdfResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
}

}  // namespace

ExportActions::ExportActions(QMainWindow* window, RouteSheet* sheet, FileActions* files,
                             std::function<void()> commitEdit)
    : QObject(window), window_(window), sheet_(sheet), files_(files), commitEdit_(std::move(commitEdit)) {}

void ExportActions::Ready() {
    commitEdit_();
    files_->WaitForLoad();
}

// Beside the route's file, named as the route is.
QString ExportActions::SuggestedPath(const QString& suffix) const {
    // Only the last suffix is dropped: "a.b.zroute" exported as "pdf" suggests "a.b.pdf".
    const QString base = files_->ShownName().isEmpty() ? kUntitled : QFileInfo(files_->ShownName()).completeBaseName();
    return QFileInfo(files_->FilePath()).absoluteDir().filePath(base + "." + suffix);
}

void ExportActions::Export(const QString& type) {
    Ready();
    const QString filter = QStringLiteral("%1 (*.%2)").arg(type.toUpper(), type);
    QString path =
        QFileDialog::getSaveFileName(window_, QStringLiteral("Экспорт ведомости"), SuggestedPath(type), filter);
    if (path.isEmpty()) return;
    // A name typed without a suffix gets the type's, so "bill" becomes "bill.pdf". A suffix
    // already there stays, and the format still follows the type.
    if (QFileInfo(path).suffix().isEmpty()) path += "." + type;
    ExportTo(path, type);
}

bool ExportActions::MayExportTo(const QString& path) {
    // Both the file saved to and the CSV imported from are protected; either is empty when the
    // route has none.
    for (const QString& route : {files_->FilePath(), files_->ImportedFrom()}) {
        if (route.isEmpty()) continue;
        if (const std::optional<QString> refused = ReplacesRoute(path, route)) {
            ShowFileError(window_, *refused + u'.');
            return false;
        }
    }
    return true;
}

bool ExportActions::ExportTo(const QString& path, const QString& type) {
    files_->WaitForLoad();
    if (!MayExportTo(path)) return false;
    bool written = false;
    // The type must be one BillFormatNamed knows, as its result is dereferenced unasked. An error
    // leaves written false, so no success message follows.
    Attempt(window_, [&] { written = ExportWithProgress(window_, sheet_->Document(), *BillFormatNamed(type), path); });
    if (written) window_->statusBar()->showMessage(QStringLiteral("Ведомость записана: %1").arg(ShownText(path)), 5000);
    return written;
}

void ExportActions::ExportRouteCsv() {
    Ready();
    QString path =
        QFileDialog::getSaveFileName(window_, QStringLiteral("Экспорт трассы в CSV"), SuggestedPath("csv"), kCsvFilter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    ExportRouteCsvTo(path);
}

bool ExportActions::ExportRouteCsvTo(const QString& path) {
    files_->WaitForLoad();
    if (!MayExportTo(path)) return false;
    bool written = false;
    Attempt(window_, [&] { written = ExportRouteCsvWithProgress(window_, sheet_->Document(), path); });
    if (written) window_->statusBar()->showMessage(QStringLiteral("Трасса записана: %1").arg(ShownText(path)), 5000);
    return written;
}

bool ExportActions::PrintTo(QPrinter& printer) {
    files_->WaitForLoad();
    PreparePrinter(printer);
    return Attempt(window_, [&] { PrintWithProgress(window_, sheet_->Document(), printer); });
}

void ExportActions::Print() {
    Ready();
    // Prepared before the dialog so that it opens on A4 landscape; PrintTo prepares the printer
    // again, which puts back the page size, orientation and resolution if the dialog changed them.
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    QPrintDialog dialog(&printer, window_);
    dialog.setWindowTitle(QStringLiteral("Печать ведомости"));
    if (dialog.exec() == QDialog::Accepted) PrintTo(printer);
}

void ExportActions::PrintPreview() {
    Ready();
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    // Each paint request draws the whole bill anew, inside its own Attempt, since an exception
    // must not pass through Qt's signal delivery.
    QPrintPreviewDialog preview(&printer, window_);
    preview.setWindowTitle(QStringLiteral("Предварительный просмотр"));
    // The preview draws its pages at once, as it asks for them.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { Attempt(window_, [&] { DrawBillPages(sheet_->Document(), *target); }); });
    preview.exec();
}

}  // namespace zemras::route::window
