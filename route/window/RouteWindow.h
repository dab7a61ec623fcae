// The route window of zemras-route: the route defaults, the pickets table,
// the bill with its "Итого" row and the longitudinal profile, all following
// every edit at once; undo and redo; the route file, CSV import, exports and
// printing. The window composes its parts: the defaults' panel, the file
// actions and the export and print actions; it keeps the tables, the menus
// and the status bar's messages.
#pragma once

#include <QAbstractItemView>
#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include "model/RouteDocument.h"
#include "window/ExportActions.h"
#include "window/FileActions.h"
#include "window/RouteSheet.h"

class QMenu;
class QPrinter;
class QTableView;
class QUndoStack;

namespace zemras::route::window {

class DefaultsPanel;
class ProfileView;

class RouteWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit RouteWindow(QWidget* parent = nullptr);
    ~RouteWindow() override;

    // The file actions (see FileActions).
    void BeginOpening(const QString& path, const RouteOptions& given = {}) { files_->BeginOpening(path, given); }
    void WaitForLoad() { files_->WaitForLoad(); }
    bool OpenFile(const QString& path) { return files_->OpenFile(path); }
    void ApplyDefaults(const RouteOptions& given) { files_->ApplyDefaults(given); }
    bool SaveTo(const QString& path) { return files_->SaveTo(path); }
    bool OfferRecovery() { return files_->OfferRecovery(); }
    void KeepRecovery() { files_->KeepRecovery(); }
    QString RecoveryFile() const { return files_->RecoveryFile(); }
    QString FilePath() const { return files_->FilePath(); }
    QStringList RecentFiles() const { return files_->RecentFiles(); }

    // The export and print actions (see ExportActions).
    bool ExportTo(const QString& path, const QString& type) { return exports_->ExportTo(path, type); }
    bool ExportRouteCsvTo(const QString& path) { return exports_->ExportRouteCsvTo(path); }
    bool PrintTo(QPrinter& printer) { return exports_->PrintTo(printer); }

    RouteSheet* Sheet() const { return sheet_; }
    QUndoStack* UndoStack() const { return undo_; }

    // The edit commands, as the menu runs them.
    void CopyBlock();
    void CutBlock();
    void PasteBlock();
    void InsertRows();
    void AppendRow();
    void DeleteRows();
    void ClearCells();

    // What the status bar says on a route with no rows.
    static QString HowToBegin();
    // What it says of the route's text columns: kept, left out of the bill.
    static QString TextColumnsNotice(const std::vector<std::string>& names);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildTables(QWidget* area);
    void BuildMenus();
    void CommitEdit();
    // Return in the pickets table, as in a spreadsheet: the cell below
    // becomes current; under the last row, the typing row.
    void MoveDown();
    void ShowCurrentMessage();
    void SetCurrentSection(int section);
    void FitColumns(bool afresh);
    void FitEdited();
    void FitNow();
    void FitTotals();
    void HoldBill();
    void ShowBill();
    int CaptionWidth(const QTableView* table, int column);
    // The pickets pane as wide as all its columns, the bill keeping at
    // least a third of the window.
    void ShowAllPicketsColumns();
    // No edits while a route loads; the route file commands wait for it.
    void AllowEdits(bool allowed);
    // Another route stands in the sheet: its first cell current, its
    // columns fitted afresh.
    void ShowNewRoute();

    RouteSheet* sheet_;
    QUndoStack* undo_;
    DefaultsPanel* defaults_ = nullptr;
    FileActions* files_ = nullptr;
    ExportActions* exports_ = nullptr;

    QTableView* pickets_ = nullptr;
    QTableView* bill_ = nullptr;
    QTableView* totals_ = nullptr;
    QHash<QString, int> captionWidths_;  // CaptionWidth's
    ProfileView* profile_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QTimer fitLater_;
    QTimer billHeld_;  // while the bill waits for a recount (HoldBill)
    bool picketsColumnsChanged_ = false;
    int rowsPutIn_ = 0;  // the most by one change since the columns were fitted
    // Said in the status bar until the current cell moves, when nothing
    // else is: what the last paste or the route opened brought.
    QString notice_;
    QAbstractItemView::EditTriggers editTriggers_;  // the pickets' own, while loading
};

}  // namespace zemras::route::window
