/*
 * Keeps the window bound to one route through opening, saving and recovery. The menu's ways to
 * replace the route ask MaySetAside first; BeginOpening then starts the sheet's load and returns,
 * and LoadFinished binds path, name and title when the sheet reports the end. Saving waits for
 * that end before it writes. While the window is marked modified, moves of the undo stack schedule
 * a recovery copy in this process's own folder, and OfferRecovery restores one left by a process
 * that is gone. What counts as unsaved is the window's modified flag, which can be on while the
 * undo stack is clean.
 */
#include "window/FileActions.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QUndoStack>

#include <cerrno>
#include <utility>

#include <signal.h>

#include "io/QtText.h"
#include "io/RouteIo.h"
#include "window/BillJob.h"
#include "window/WindowBoxes.h"

namespace zemras::route::window {
namespace {

const QString kRouteFilter = QStringLiteral("Трасса ЗЕМРАС (*.zroute)");
const QString kCsvFilter = QStringLiteral("Документ CSV (*.csv)");
constexpr int kRecentLimit = 8;
// A load shows its progress once it has taken this long.
constexpr int kLoadProgressDelayMs = 500;
// The recovery copy waits for a pause in the typing.
constexpr int kRecoveryDelayMs = 1000;

// Recovery copies lie beside the settings, one folder for each window's
// process, the copy named as the route is.
QString RecoveryRoot() {
    return QFileInfo(QSettings().fileName()).absolutePath() + QStringLiteral("/zemras-route-recovery");
}
QString RecoveryKey(qint64 process) { return QStringLiteral("recovery/%1").arg(process); }
// Signal 0 is not delivered, it only tests for the process. ESRCH alone means gone: a refusal with
// EPERM comes from a process that is running under another user, so its copy is left to it.
bool IsGone(qint64 process) { return kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH; }

QMessageBox::StandardButton AskSave(QWidget* parent, const QString& name) {
    QMessageBox box(QMessageBox::Warning, kProgramName,
                    QStringLiteral("Трасса \"%1\" изменена.\nСохранить изменения?").arg(ShownText(name)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    // Plain text, so that a route name holding "<b>" is shown as it is and not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    KeepTitleWhole(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

FileActions::FileActions(QMainWindow* window, RouteSheet* sheet, QUndoStack* undo, WindowHooks hooks)
    : QObject(window), window_(window), sheet_(sheet), undo_(undo), hooks_(std::move(hooks)) {
    BuildLoadIndicator();
    connect(undo_, &QUndoStack::cleanChanged, this, [this](bool clean) { window_->setWindowModified(!clean); });
    recoveryLater_.setSingleShot(true);
    recoveryLater_.setInterval(kRecoveryDelayMs);
    connect(&recoveryLater_, &QTimer::timeout, this, &FileActions::WriteRecovery);
    connect(undo_, &QUndoStack::indexChanged, this, &FileActions::ScheduleRecovery);
    ShowTitle();
}

void FileActions::ShowTitle() {
    // Qt shows its modified mark where "[*]" stands, and setWindowModified needs it there. Both
    // texts go in with one arg call, so a "%2" in a file name stays a part of the name.
    window_->setWindowTitle(
        QStringLiteral("%1[*] — %2").arg(shownName_.isEmpty() ? kUntitled : shownName_, kProgramName));
    // This resets the flag to the undo stack's state. A caller that wants the window modified over
    // a clean stack must set the flag after ShowTitle.
    window_->setWindowModified(!undo_->isClean());
}

// --- File commands ---------------------------------------------------------

bool FileActions::MaySetAside() {
    // Text still in the cell editor is not yet in the route, so it is committed before the
    // modified flag is read.
    hooks_.commitEdit();
    if (!window_->isWindowModified()) return true;
    switch (AskSave(window_, shownName_.isEmpty() ? kUntitled : shownName_)) {
    // A save that fails, or whose file dialog is cancelled, returns false and stops the command
    // just as Cancel does.
    case QMessageBox::Save: return Save();
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

void FileActions::NewRoute() {
    if (!MaySetAside()) return;
    sheet_->Clear();
    // The commands hold edits of the route just dropped, so they go with it. The empty path_ makes
    // the next Save ask for a name.
    undo_->clear();
    path_.clear();
    imported_.clear();
    shownName_.clear();
    ShowTitle();
}

// A CSV chosen here ends as one chosen in ImportCsv does: LoadFinished goes by the suffix, not by
// the command.
void FileActions::OpenRoute() {
    if (!MaySetAside()) return;
    const QString path =
        QFileDialog::getOpenFileName(window_, QStringLiteral("Открыть трассу"), QFileInfo(path_).path(),
                                     kRouteFilter + QStringLiteral(";;") + kCsvFilter);
    if (!path.isEmpty()) BeginOpening(path);
}

void FileActions::ImportCsv() {
    if (!MaySetAside()) return;
    const QString path = QFileDialog::getOpenFileName(window_, QStringLiteral("Импорт трассы из CSV"),
                                                      QFileInfo(path_).path(), kCsvFilter);
    if (!path.isEmpty()) BeginOpening(path);
}

// --- Loading a route -------------------------------------------------------

void FileActions::BuildLoadIndicator() {
    // Made without a parent: the status bar takes ownership in addPermanentWidget, and the layout
    // gives the label, bar and button to this widget.
    loadIndicator_ = new QWidget;
    loadIndicator_->setObjectName(QStringLiteral("LoadIndicator"));
    auto* row = new QHBoxLayout(loadIndicator_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Открытие трассы"));
    loadProgress_ = new QProgressBar;
    loadProgress_->setObjectName(QStringLiteral("LoadProgress"));
    loadProgress_->setAccessibleName(label->text());
    loadProgress_->setFormat(QStringLiteral("%v из %m"));
    loadProgress_->setMaximumWidth(240);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"));
    cancel->setObjectName(QStringLiteral("CancelLoadButton"));
    connect(cancel, &QPushButton::clicked, sheet_, &RouteSheet::CancelLoad);
    row->addWidget(label);
    row->addWidget(loadProgress_);
    row->addWidget(cancel);
    window_->statusBar()->addPermanentWidget(loadIndicator_);
    loadIndicator_->hide();
    showLoadLater_.setSingleShot(true);
    showLoadLater_.setInterval(kLoadProgressDelayMs);
    // The sheet is asked again when the timer fires, so a load done in 300 ms never shows the
    // indicator.
    connect(&showLoadLater_, &QTimer::timeout, this, [this] {
        if (sheet_->Loading()) loadIndicator_->show();
    });
    connect(sheet_, &RouteSheet::loadProgress, this, [this](int counted, int total) {
        // The range goes first, because QProgressBar ignores a value outside the range it has.
        loadProgress_->setRange(0, total);
        loadProgress_->setValue(counted);
    });
    // Connected once, ahead of the connection WaitForLoad makes for its loop. Slots run in the
    // order they were connected, so the route is bound before a waiting caller goes on.
    connect(sheet_, &RouteSheet::loadFinished, this, &FileActions::LoadFinished);
}

void FileActions::BeginOpening(const QString& path, const RouteOptions& given) {
    hooks_.commitEdit();
    // The running load is cancelled before the new path and options are stored; if its end is
    // reported at once, LoadFinished then takes the old load's values and not the new ones.
    sheet_->CancelLoad();
    loadingPath_ = path;
    loadingGiven_ = given;
    // Edits stay off until LoadFinished allows them again, whichever way the load ends.
    hooks_.allowEdits(false);
    loadProgress_->setRange(0, 0);  // reading: no count yet
    showLoadLater_.start();
    // Only the defaults go with the load; the title and decimals wait in loadingGiven_ for
    // LoadFinished.
    sheet_->BeginLoad(path, given.defaults);
}

void FileActions::WaitForLoad() {
    // With no load running there would be no signal to end the loop, hence the early return. The
    // nested loop keeps events flowing, so the window repaints and the cancel button works during
    // the wait.
    if (!sheet_->Loading()) return;
    QEventLoop loop;
    connect(sheet_, &RouteSheet::loadFinished, &loop, &QEventLoop::quit);
    loop.exec();
}

bool FileActions::OpenFile(const QString& path) {
    BeginOpening(path);
    WaitForLoad();
    // LoadFinished has set this by now. False means failed or cancelled, with the former route
    // still in the window.
    return lastLoadBound_;
}

// A route loaded whole is bound to its file, the defaults given put over
// its own by the load, the object's data and the decimals given here.
// Otherwise the window has the route it had, and all that is given goes
// over that one.
void FileActions::LoadFinished(RouteSheet::LoadEnd end, const QString& message, bool defaultsReplaced) {
    showLoadLater_.stop();
    loadIndicator_->hide();
    // Taken out and emptied together, so that options given for this load are not applied again at
    // the end of a later one.
    const QString path = std::exchange(loadingPath_, QString());
    const RouteOptions given = std::exchange(loadingGiven_, RouteOptions{});
    lastLoadBound_ = end == RouteSheet::LoadEnd::Loaded;
    if (lastLoadBound_) {
        Loaded(path, !path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive));
        // Must follow Loaded, whose ShowTitle turns the flag off for the freshly cleared undo
        // stack.
        if (defaultsReplaced) window_->setWindowModified(true);
    }
    hooks_.allowEdits(true);
    if (end == RouteSheet::LoadEnd::Failed) ShowFileError(window_, message);
    if (end == RouteSheet::LoadEnd::Cancelled)
        window_->statusBar()->showMessage(
            QStringLiteral("Открытие отменено: %1").arg(ShownText(QFileInfo(path).fileName())), 5000);
    ApplyDefaults(given);
}

// A route file opened is the file saved to; a CSV imported is saved as a
// route file of its own.
void FileActions::Loaded(const QString& path, bool routeFile) {
    // Cleared before ShowTitle, which reads the stack to set the modified flag.
    undo_->clear();
    path_ = routeFile ? QFileInfo(path).absoluteFilePath() : QString();
    imported_ = routeFile ? QString() : QFileInfo(path).absoluteFilePath();
    shownName_ = QFileInfo(path).fileName();
    RememberRecent(path);
    ShowTitle();
    // An import is in no route file yet, so it counts as unsaved from the start, and its empty
    // path_ sends Save to SaveAs.
    if (!routeFile) window_->setWindowModified(true);
    hooks_.routeReplaced();
}

void FileActions::ApplyDefaults(const RouteOptions& given) {
    const std::pair<RouteColumn, RouteDefault> defaults[] = {
        {RouteColumn::Pipe, RouteDefault::Pipe},   {RouteColumn::BottomWidth, RouteDefault::BottomWidth},
        {RouteColumn::Slope, RouteDefault::Slope}, {RouteColumn::Diameter, RouteDefault::Diameter},
        {RouteColumn::Sand, RouteDefault::Sand},   {RouteColumn::Wells, RouteDefault::Wells},
    };
    for (const auto& [column, which] : defaults) {
        const QString text = ToQString(given.defaults[static_cast<std::size_t>(Index(column))]);
        // An empty text means not given, so options cannot blank a default. An equal one is
        // skipped too: naming the slope the file already has leaves the window unmodified.
        if (text.isEmpty() || text == sheet_->Default(which)) continue;
        sheet_->SetDefault(which, text);
        // No undo command is pushed here, so the flag is set by hand.
        window_->setWindowModified(true);
    }
    for (std::string RouteTitle::*field :
         {&RouteTitle::object, &RouteTitle::customer, &RouteTitle::author, &RouteTitle::checker, &RouteTitle::date}) {
        const QString text = ToQString(given.title.*field);
        if (text.isEmpty() || text == sheet_->TitleText(field)) continue;
        sheet_->SetTitleText(field, text);
        window_->setWindowModified(true);
    }
    // The test is for a value being present, not for its size, so 0 digits counts as given.
    if (given.decimals && given.decimals != sheet_->Decimals()) {
        sheet_->SetDecimals(given.decimals);
        window_->setWindowModified(true);
    }
}

// --- Saving ----------------------------------------------------------------

bool FileActions::Save() {
    hooks_.commitEdit();
    WaitForLoad();
    // The path is read only after the wait, since a load that ends meanwhile may change it.
    return path_.isEmpty() ? SaveAs() : SaveTo(path_);
}

bool FileActions::SaveAs() {
    WaitForLoad();
    QString suggested = path_;
    // A route imported from "line.csv" has no path_ but keeps its name, and is offered as
    // "line.zroute".
    if (suggested.isEmpty() && !shownName_.isEmpty()) suggested = QFileInfo(shownName_).completeBaseName() + ".zroute";
    QString path = QFileDialog::getSaveFileName(window_, QStringLiteral("Сохранить трассу"), suggested, kRouteFilter);
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".zroute");
    return SaveTo(path);
}

bool FileActions::SaveTo(const QString& path) {
    WaitForLoad();
    // On failure nothing below runs, so the window stays bound to its former file and stays
    // modified if it was.
    if (!Attempt(window_, [&] { sheet_->Save(path); })) return false;
    path_ = QFileInfo(path).absoluteFilePath();
    shownName_ = QFileInfo(path).fileName();
    // A stack already clean sends no cleanChanged, as after an import whose flag was set by hand;
    // there it is ShowTitle below that turns the flag off.
    undo_->setClean();
    RememberRecent(path_);
    ShowTitle();
    return true;
}

// --- Recovery copy ---------------------------------------------------------

void FileActions::ScheduleRecovery() {
    if (window_->isWindowModified()) {
        // Starting a running timer begins its wait anew: edits at 0, 400 and 800 ms give one copy,
        // at about 1800 ms.
        recoveryLater_.start();
    } else {
        RemoveRecovery();
    }
}

QString FileActions::RecoveryFile() const {
    // Process 4321 with the route "line.zroute" gets "4321/line.zroute" under the recovery root.
    // OfferRecovery relies on the folder's name being the process number.
    return QStringLiteral("%1/%2/%3.zroute")
        .arg(RecoveryRoot())
        .arg(QCoreApplication::applicationPid())
        .arg(QFileInfo(shownName_.isEmpty() ? kUntitled : shownName_).completeBaseName());
}

// Written as the route file is, whole or not at all; the route's own file
// and name go to the settings, for the window that restores it.
void FileActions::WriteRecovery() {
    recoveryLater_.stop();
    if (!window_->isWindowModified()) return;
    const QString file = RecoveryFile();
    try {
        // Thrown here to reach the handler below, so a folder that can't be made is reported like
        // a failed write: in the status bar, without a box to interrupt the typing.
        if (!QDir().mkpath(QFileInfo(file).path()))
            throw FileError(QFileInfo(file).path(), QStringLiteral("не удалось создать папку"));
        WriteRouteFile(sheet_->Document(), file);
    } catch (const RouteError& error) {
        window_->statusBar()->showMessage(
            QStringLiteral("Резервная копия трассы не записана: %1").arg(ToQString(error.text())));
        return;
    }
    // A changed route name changes the copy's name. The former copy is removed only now that the
    // new one is written; after a failed write it stays, with recoveryFile_ still naming it.
    if (!recoveryFile_.isEmpty() && recoveryFile_ != file) QFile::remove(recoveryFile_);
    recoveryFile_ = file;
    QSettings settings;
    const QString key = RecoveryKey(QCoreApplication::applicationPid());
    settings.setValue(key + QStringLiteral("/path"), path_);
    settings.setValue(key + QStringLiteral("/name"), shownName_);
}

void FileActions::RemoveRecovery() {
    recoveryLater_.stop();
    // Empty until this window has written a copy, so there is then no folder or settings key to
    // remove.
    if (recoveryFile_.isEmpty()) return;
    QDir(QFileInfo(recoveryFile_).path()).removeRecursively();
    QSettings().remove(RecoveryKey(QCoreApplication::applicationPid()));
    recoveryFile_.clear();
}

void FileActions::LeaveRecovery() {
    if (!keepRecovery_) RemoveRecovery();
}

void FileActions::KeepRecovery() {
    // The cell is committed first so that its text gets into the copy. The pending delay is not
    // waited for, and the flag set last makes LeaveRecovery keep the folder, where a later window
    // can find it once this process is gone.
    hooks_.commitEdit();
    AbandonExports();
    WriteRecovery();
    keepRecovery_ = true;
}

bool FileActions::OfferRecovery() {
    // The newest copy of a window that is gone.
    QFileInfo copy;
    qint64 owner = 0;
    for (const QFileInfo& folder : QDir(RecoveryRoot()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 process = folder.fileName().toLongLong(&number);
        // Passed over are folders not named by a number, this process's own, and those of
        // processes still running, whose windows may yet write to them.
        if (!number || process == QCoreApplication::applicationPid() || !IsGone(process)) continue;
        for (const QFileInfo& file : QDir(folder.filePath()).entryInfoList({QStringLiteral("*.zroute")}, QDir::Files)) {
            // An owner of 0 means none found yet, so the first file is taken without comparing
            // dates. One copy is offered a call; older ones stay for the next.
            if (owner == 0 || file.lastModified() > copy.lastModified()) {
                copy = file;
                owner = process;
            }
        }
    }
    if (owner == 0) return false;

    QSettings settings;
    const QString key = RecoveryKey(owner);
    const QString originalPath = settings.value(key + QStringLiteral("/path")).toString();
    const QString originalName = settings.value(key + QStringLiteral("/name")).toString();
    QMessageBox box(QMessageBox::Question, kProgramName, QStringLiteral("Восстановить несохраненную трассу?"),
                    QMessageBox::Yes | QMessageBox::No, window_);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QStringLiteral("%1, изменена %2")
                               .arg(Quoted(originalName.isEmpty() ? kUntitled : originalName),
                                    QLocale().toString(copy.lastModified(), QLocale::ShortFormat)));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Восстановить"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Не восстанавливать"));
    box.setDefaultButton(QMessageBox::Yes);
    KeepTitleWhole(box);
    const int answer = box.exec();
    auto forget = [&] {
        QDir(copy.path()).removeRecursively();
        settings.remove(key);
    };
    if (answer == QMessageBox::No) forget();
    // Only a plain No forgets the copy here. If opening it fails, the copy and its settings stay
    // and can be offered again.
    if (answer != QMessageBox::Yes || !Attempt(window_, [&] { sheet_->Open(copy.filePath()); })) return false;

    undo_->clear();
    // Bound to the original file and not to the copy, so Save writes where the route came from, or
    // asks when it had no file.
    path_ = originalPath;
    imported_.clear();
    shownName_ = originalName;
    ShowTitle();
    // Must come after ShowTitle, which turns the flag off, and before WriteRecovery, which returns
    // at once for an unmodified window.
    window_->setWindowModified(true);
    hooks_.routeReplaced();
    WriteRecovery();  // the copy is this window's now
    forget();
    return true;
}

// --- Recent files ----------------------------------------------------------

QStringList FileActions::RecentFiles() const { return QSettings().value(QStringLiteral("recentFiles")).toStringList(); }

void FileActions::RememberRecent(const QString& path) {
    QStringList recent = RecentFiles();
    const QString full = QFileInfo(path).absoluteFilePath();
    // Removed before it is put in front, so a file opened again moves to the top without a second
    // entry. Absolute paths make a relative and a full spelling match; a ninth file pushes out the
    // oldest.
    recent.removeAll(full);
    recent.prepend(full);
    while (recent.size() > kRecentLimit) recent.removeLast();
    QSettings().setValue(QStringLiteral("recentFiles"), recent);
}

void FileActions::ShowRecent(QMenu* menu) {
    menu->clear();
    const QStringList recent = RecentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        // Copied for the lambda, which runs when the entry is chosen, long after the local list is
        // gone.
        const QString path = recent[i];
        QAction* action = menu->addAction(QStringLiteral("%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] {
            if (MaySetAside()) BeginOpening(path);
        });
    }
    menu->setEnabled(true);
    // An empty list still gets one entry, disabled, so the menu opens with something to show.
    if (recent.isEmpty()) menu->addAction(QStringLiteral("(нет)"))->setEnabled(false);
}

}  // namespace zemras::route::window
