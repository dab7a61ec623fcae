// The route window's file actions: a new route, a route file opened (or a
// CSV route imported) while the window answers, saved, the recent files,
// the title naming the file, and the recovery copy of an unsaved route.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "export/BillExport.h"
#include "model/RouteDocument.h"
#include "window/RouteSheet.h"

class QMainWindow;
class QMenu;
class QProgressBar;
class QUndoStack;

namespace zemras::route::window {

class FileActions : public QObject {
    Q_OBJECT
public:
    // What the window does for them.
    struct WindowHooks {
        std::function<void()> commitEdit;      // writes the cell being edited
        std::function<void(bool)> allowEdits;  // no edits while a route loads
        std::function<void()> routeReplaced;   // another route stands in the sheet
    };
    FileActions(QMainWindow* window, RouteSheet* sheet, QUndoStack* undo, WindowHooks hooks);

    // Opens a route file (.zroute) or imports a CSV route document, the
    // route defaults given standing over the file's; returns at once. The
    // route shows as soon as it is read, its totals once its sections are
    // counted; meanwhile the window answers but takes no edits, and after
    // half a second the status bar shows the progress with "Отмена". On an
    // error a box names its place. Only a route loaded whole is bound to its
    // file: a load cancelled or failed leaves the window as it was.
    void BeginOpening(const QString& path, const RouteOptions& given = {});
    // Waits, the window answering, until no route is loading: the route
    // file commands act on the route loaded whole.
    void WaitForLoad();
    // BeginOpening, then WaitForLoad; returns whether the file was loaded.
    bool OpenFile(const QString& path);
    // The route defaults, the object's data and the decimals given on the
    // command line, over the file's.
    void ApplyDefaults(const RouteOptions& given);
    // Writes the route file; returns false (after a box) when it could not.
    bool SaveTo(const QString& path);

    // The menu's commands.
    void NewRoute();
    void OpenRoute();
    bool Save();
    bool SaveAs();
    void ImportCsv();
    // Fills the recent files' menu, as it is about to show.
    void ShowRecent(QMenu* menu);
    // Save / Discard / Cancel when there are unsaved changes; true to go on.
    bool MaySetAside();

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
    // The window's modified mark changed: the copy is written or removed.
    void ScheduleRecovery();
    // The window closes: its copy goes, unless it is to be kept.
    void LeaveRecovery();

    QString FilePath() const { return path_; }  // empty until saved
    QString ImportedFrom() const { return imported_; }
    QString ShownName() const { return shownName_; }  // the name the title shows
    QStringList RecentFiles() const;

private:
    void BuildLoadIndicator();
    void LoadFinished(RouteSheet::LoadEnd end, const QString& message, bool defaultsReplaced);
    void Loaded(const QString& path, bool routeFile);
    void RememberRecent(const QString& path);
    void ShowTitle();
    void WriteRecovery();
    void RemoveRecovery();

    QMainWindow* window_;
    RouteSheet* sheet_;
    QUndoStack* undo_;
    WindowHooks hooks_;
    QString path_;       // the route file being edited; empty until saved
    QString imported_;   // the CSV the route was imported from
    QString shownName_;  // the name the title shows
    // The route loading: its file and what is given over the file's.
    QString loadingPath_;
    RouteOptions loadingGiven_;
    bool lastLoadBound_ = false;
    QTimer showLoadLater_;
    QWidget* loadIndicator_ = nullptr;
    QProgressBar* loadProgress_ = nullptr;
    QTimer recoveryLater_;
    QString recoveryFile_;  // the copy written last, empty when none
    bool keepRecovery_ = false;
};

}  // namespace zemras::route::window
