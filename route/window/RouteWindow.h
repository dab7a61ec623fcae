// The route window of zemras-route: the route defaults, the pickets table,
// the bill with its "Итого" row and the longitudinal profile, all following
// every edit at once; undo and redo; the route file, CSV import, exports and
// printing.
#pragma once

#include <QAbstractItemView>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include "model/RouteDocument.h"
#include "window/RouteSheet.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPrinter;
class QProgressBar;
class QRadioButton;
class QTableView;
class QUndoStack;

namespace zemras::route::window {

class ProfileView;

class RouteWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit RouteWindow(QWidget* parent = nullptr);
    ~RouteWindow() override;

    // Opens a route file (.zroute) or imports a CSV route document, the
    // route defaults given standing over the file's; returns at once. The
    // route shows as soon as it is read, its totals once its sections are
    // counted; meanwhile the window answers but takes no edits, and after
    // half a second the status bar shows the progress with "Отмена". On an
    // error a box names its place. Only a route loaded whole is bound to its
    // file: a load cancelled or failed leaves the window as it was.
    void BeginOpening(const QString& path, const RouteCells& givenDefaults = {});
    // Waits, the window answering, until no route is loading: the route
    // file commands act on the route loaded whole.
    void WaitForLoad();
    // BeginOpening, then WaitForLoad; returns whether the file was loaded.
    bool OpenFile(const QString& path);
    // The route defaults given on the command line, over the file's.
    void ApplyDefaults(const RouteCells& defaults);
    // Writes the route file; returns false (after a box) when it could not.
    bool SaveTo(const QString& path);
    // One of "csv", "xlsx", "pdf", with the progress dialog.
    bool ExportTo(const QString& path, const QString& type);
    // The pickets as a CSV route document.
    bool ExportRouteCsvTo(const QString& path);
    // The pages of the PDF, on a printer.
    bool PrintTo(QPrinter& printer);

    // The recovery copy of an unsaved route, kept beside the settings a
    // moment after each edit and removed once the route is saved or left:
    // a window that was killed offers its copy at the next start. Returns
    // whether a route was restored.
    bool OfferRecovery();
    // The program is being ended from outside (a signal): the recovery copy
    // is written now and kept, and the exports under way give up.
    void KeepRecovery();
    // The file of this window's recovery copy (it exists only while the
    // route is unsaved).
    QString RecoveryFile() const;

    QString FilePath() const { return path_; }
    RouteSheet* Sheet() const { return sheet_; }
    QUndoStack* UndoStack() const { return undo_; }
    QStringList RecentFiles() const;

    // The edit commands, as the menu runs them.
    void CopyBlock();
    void PasteBlock();
    void InsertRows();
    void AppendRow();
    void DeleteRows();
    void ClearCells();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildDefaults(QWidget* panel);
    void BuildTables(QWidget* area);
    void BuildMenus();
    void BindDefaults();
    void ShowDefaults();
    void EditDefault(RouteDefault which, const QString& text);
    void CommitEdit();
    void ShowCurrentMessage();
    void SetCurrentSection(int section);
    void ShowTitle();
    void FitColumns(bool afresh);
    void LoadFinished(RouteSheet::LoadEnd end, const QString& message, bool defaultsReplaced);
    void BuildLoadIndicator();
    // No edits while a route loads; the route file commands wait for it.
    void AllowEdits(bool allowed);

    // File commands.
    void NewRoute();
    void OpenRoute();
    bool Save();
    bool SaveAs();
    void ImportCsv();
    void ExportRouteCsv();
    void Export(const QString& type);
    void Print();
    void PrintPreview();
    // Save / Discard / Cancel when there are unsaved changes; true to go on.
    bool MaySetAside();
    void Loaded(const QString& path, bool routeFile);
    void RememberRecent(const QString& path);
    void ShowRecent();
    // Refuses, with a box, an export that would replace the route's file.
    bool MayExportTo(const QString& path);
    void ScheduleRecovery();
    void WriteRecovery();
    void RemoveRecovery();

    RouteSheet* sheet_;
    QUndoStack* undo_;
    QString path_;       // the route file being edited; empty until saved
    QString imported_;   // the CSV the route was imported from
    QString shownName_;  // the name the title shows
    bool showingDefaults_ = false;

    QRadioButton* pipePlastic_ = nullptr;
    QRadioButton* pipeSteel_ = nullptr;
    QLineEdit* bottomWidth_ = nullptr;
    QComboBox* slope_ = nullptr;
    QLineEdit* diameter_ = nullptr;
    QLineEdit* sand_ = nullptr;
    QCheckBox* wells_ = nullptr;
    QTableView* pickets_ = nullptr;
    QTableView* bill_ = nullptr;
    QTableView* totals_ = nullptr;
    ProfileView* profile_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QTimer fitLater_;
    // The route loading: its file and the defaults given over the file's.
    QString loadingPath_;
    RouteCells loadingDefaults_;
    bool lastLoadBound_ = false;
    QTimer showLoadLater_;
    QWidget* loadIndicator_ = nullptr;
    QProgressBar* loadProgress_ = nullptr;
    QAbstractItemView::EditTriggers editTriggers_;  // the pickets' own, while loading
    QTimer recoveryLater_;
    QString recoveryFile_;  // the copy written last, empty when none
    bool keepRecovery_ = false;
};

}  // namespace zemras::route::window
