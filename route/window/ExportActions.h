// The route window's exports and printing: the bill as CSV, XLSX or PDF,
// the pickets as a CSV route document, the bill's pages on a printer and in
// the print preview, each with its progress and never over the route's own
// file.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMainWindow;
class QPrinter;

namespace zemras::route::window {

class FileActions;
class RouteSheet;

class ExportActions : public QObject {
    Q_OBJECT
public:
    // commitEdit writes the cell being edited, before a command the user
    // asks for. Every command waits for the route to be loaded whole.
    ExportActions(QMainWindow* window, RouteSheet* sheet, FileActions* files, std::function<void()> commitEdit);

    // Asked for with a dialog.
    void Export(const QString& type);
    void ExportRouteCsv();
    void Print();
    void PrintPreview();

    // One of "csv", "xlsx", "pdf", with the progress dialog.
    bool ExportTo(const QString& path, const QString& type);
    // The pickets as a CSV route document.
    bool ExportRouteCsvTo(const QString& path);
    // The pages of the PDF, on a printer.
    bool PrintTo(QPrinter& printer);

private:
    // Refuses, with a box, an export that would replace the route's file.
    bool MayExportTo(const QString& path);
    QString SuggestedPath(const QString& suffix) const;
    // The cell being edited written, the route loaded whole.
    void Ready();

    QMainWindow* window_;
    RouteSheet* sheet_;
    FileActions* files_;
    std::function<void()> commitEdit_;
};

}  // namespace zemras::route::window
