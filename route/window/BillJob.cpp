#include "window/BillJob.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QThread>
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "io/QtText.h"

namespace zemras::route::window {
namespace {

// A job the user cancelled runs on to its end, unseen; the program waits for
// such jobs before it ends, as no thread may outlive the application.
QList<QPointer<QThread>>& AbandonedJobs() {
    static QList<QPointer<QThread>> jobs;
    return jobs;
}

// Shows the progress dialog after half a second. Returns false when the user
// cancelled (or the program is ending): the job is left to end unseen and
// its result is dropped.
// An error of the job is raised here.
bool RunWithProgress(QWidget* parent, const QString& label, bool cancellable, std::function<void()> job) {
    auto error = std::make_shared<std::exception_ptr>();
    QThread* thread = QThread::create([job = std::move(job), error] {
        try {
            job();
        } catch (...) {
            *error = std::current_exception();
        }
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QProgressDialog dialog(label, cancellable ? QStringLiteral("Отмена") : QString(), 0, 0, parent);
    dialog.setWindowTitle(QStringLiteral("ЗЕМРАС — ведомость по трассе"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    if (!cancellable) dialog.setCancelButton(nullptr);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(thread, &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    thread->start();
    dialog.setValue(0);  // starts the dialog's clock: shown if the job is still running then
    loop.exec();
    if (!finished) {
        AbandonedJobs() << thread;
        return false;
    }
    if (*error) std::rethrow_exception(*error);
    return true;
}

// The files of the exports under way, which the user cancels or an ending
// program gives up. Only the window's thread touches the list.
std::vector<std::weak_ptr<AtomicFile>>& ExportFiles() {
    static std::vector<std::weak_ptr<AtomicFile>> files;
    return files;
}

// The file is staged at once (an error there needs no worker), written on
// the worker, and put in place by the window once it is whole. A cancelled
// job gives up at its next write and its staging file goes with it.
bool SaveWithProgress(QWidget* parent, const QString& path, std::function<void(AtomicFile&)> write) {
    auto file = std::make_shared<AtomicFile>(path);
    auto& files = ExportFiles();
    files.erase(std::remove_if(files.begin(), files.end(), [](const auto& f) { return f.expired(); }), files.end());
    files.push_back(file);
    const bool done = RunWithProgress(parent, QStringLiteral("Запись %1…").arg(ShownText(QFileInfo(path).fileName())),
                                      true, [write = std::move(write), file] {
                                          try {
                                              write(*file);
                                          } catch (const AtomicFile::Abandoned&) {
                                          }
                                      });
    if (!done) {
        file->abandon();
        return false;
    }
    try {
        file->commit();
    } catch (const AtomicFile::Abandoned&) {
        return false;  // the program is ending
    }
    return true;
}

}  // namespace

void WaitForCancelledJobs() {
    for (const QPointer<QThread>& job : AbandonedJobs())
        if (job) job->wait();
    AbandonedJobs().clear();
}

void AbandonExports() {
    for (const std::weak_ptr<AtomicFile>& held : ExportFiles())
        if (const std::shared_ptr<AtomicFile> file = held.lock()) file->abandon();
}

bool ExportWithProgress(QWidget* parent, const RouteDocument& document, BillFormat format, const QString& path) {
    return SaveWithProgress(parent, path, [document, format](AtomicFile& out) { WriteBill(document, format, out); });
}

bool ExportRouteCsvWithProgress(QWidget* parent, const RouteDocument& document, const QString& path) {
    return SaveWithProgress(parent, path, [document](AtomicFile& out) { WriteRouteCsv(document, out); });
}

void PrintWithProgress(QWidget* parent, const RouteDocument& document, QPrinter& printer) {
    // Pages already sent cannot be taken back: printing runs to its end.
    RunWithProgress(parent, QStringLiteral("Печать ведомости…"), false,
                    [&document, &printer] { DrawBillPages(document, printer); });
}

}  // namespace zemras::route::window
