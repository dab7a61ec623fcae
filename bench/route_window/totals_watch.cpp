// Preloaded into zemras-route by bench/route_window/measure.py: watches the
// real window as a user starts it and tells when the "Итого" row is drawn
// with the totals the bench expects. Nothing of it is part of the program.
//
//   ZEMRAS_WATCH_TOTALS  the expected texts of the "Итого" row, tab-separated
//   ZEMRAS_WATCH_PASTE   a file of tab-separated text: once the window has
//                        drawn its totals first, the text is put on the
//                        clipboard and Ctrl+V pressed in the pickets table
//
// When the totals view paints the expected texts, the watch writes to
// standard error "watch: START END" (CLOCK_MONOTONIC nanoseconds; START is
// the moment of Ctrl+V, 0 without a paste) and ends the process at once.
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

long long Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

QString RowTexts(const QAbstractItemModel* model) {
    QStringList texts;
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->index(0, column).data(Qt::DisplayRole).toString();
    return texts.join(QLatin1Char('\t'));
}

class TotalsWatch : public QObject {
public:
    TotalsWatch(QString expected, QString pasteFile)
        : expected_(std::move(expected)), pasteFile_(std::move(pasteFile)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->parent() ||
            watched->parent()->objectName() != QLatin1String("TotalsTable"))
            return false;
        auto* totals = static_cast<QTableView*>(watched->parent());
        if (!pasteFile_.isEmpty() && pasteStart_ == 0 && !pasteScheduled_) {
            pasteScheduled_ = true;
            QTimer::singleShot(0, this, [this, totals] { Paste(totals->window()); });
            return false;
        }
        if (RowTexts(totals->model()) == expected_ && (pasteFile_.isEmpty() || pasteStart_ != 0)) {
            std::fprintf(stderr, "watch: %lld %lld\n", pasteStart_, Now());
            std::fflush(stderr);
            _exit(0);
        }
        return false;
    }

private:
    void Paste(QWidget* window) {
        QFile block(pasteFile_);
        if (!block.open(QIODevice::ReadOnly)) qFatal("watch: cannot read %s", qPrintable(pasteFile_));
        QGuiApplication::clipboard()->setText(QString::fromUtf8(block.readAll()));
        auto* pickets = window->findChild<QTableView*>(QStringLiteral("PicketsTable"));
        if (!pickets) qFatal("watch: no pickets table");
        pickets->setFocus();
        pickets->setCurrentIndex(pickets->model()->index(0, 0));
        pasteStart_ = Now();
        QTest::keyClick(pickets, Qt::Key_V, Qt::ControlModifier);
    }

    QString expected_;
    QString pasteFile_;
    bool pasteScheduled_ = false;
    long long pasteStart_ = 0;
};

// Run by the application object's constructor.
void InstallWatch() {
    const QString expected = qEnvironmentVariable("ZEMRAS_WATCH_TOTALS");
    if (expected.isEmpty()) return;
    QCoreApplication::instance()->installEventFilter(
        new TotalsWatch(expected, qEnvironmentVariable("ZEMRAS_WATCH_PASTE")));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatch)
