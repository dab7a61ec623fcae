#include "window/BillJob.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>
#include <QThread>
#include <exception>
#include <functional>
#include <memory>

namespace zemras::route::window {
namespace {

// A job the user cancelled runs on to its end, unseen; the program waits for
// such jobs before it ends, as no thread may outlive the application.
QList<QPointer<QThread>>& AbandonedJobs() {
    static QList<QPointer<QThread>> jobs;
    return jobs;
}

// Shows the progress dialog after half a second. Returns false when the user
// cancelled: the job then runs to its end unseen and its result is dropped.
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

void WriteBill(const RouteDocument& document, BillFormat format, QIODevice& out) {
    switch (format) {
    case BillFormat::Csv: WriteBillCsv(document, out); break;
    case BillFormat::Xlsx: WriteBillXlsx(document, out); break;
    case BillFormat::Pdf: WriteBillPdf(document, out); break;
    }
}

}  // namespace

void WaitForCancelledJobs() {
    for (const QPointer<QThread>& job : AbandonedJobs())
        if (job) job->wait();
    AbandonedJobs().clear();
}

// The file is written on the worker into memory, then saved atomically.
static bool SaveWithProgress(QWidget* parent, const QString& path, std::function<void(QIODevice&)> write) {
    auto bytes = std::make_shared<QByteArray>();
    const bool done = RunWithProgress(parent, QStringLiteral("Запись %1…").arg(QFileInfo(path).fileName()), true,
                                      [write = std::move(write), bytes] {
                                          QBuffer buffer(bytes.get());
                                          buffer.open(QIODevice::WriteOnly);
                                          write(buffer);
                                      });
    if (!done) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        throw RouteError(path, {}, QStringLiteral("не удалось записать файл: %1").arg(file.errorString()));
    return true;
}

bool ExportWithProgress(QWidget* parent, const RouteDocument& document, BillFormat format, const QString& path) {
    return SaveWithProgress(parent, path, [document, format](QIODevice& out) { WriteBill(document, format, out); });
}

bool ExportRouteCsvWithProgress(QWidget* parent, const RouteDocument& document, const QString& path) {
    return SaveWithProgress(parent, path, [document](QIODevice& out) { WriteRouteCsv(document, out); });
}

void PrintWithProgress(QWidget* parent, const RouteDocument& document, QPrinter& printer) {
    // Pages already sent cannot be taken back: printing runs to its end.
    RunWithProgress(parent, QStringLiteral("Печать ведомости…"), false,
                    [&document, &printer] { DrawBillPages(document, printer); });
}

}  // namespace zemras::route::window
