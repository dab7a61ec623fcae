// Preloaded into zemras-route by bench/route_window/measure.py: watches the
// real window as a user starts it and tells when the "Итого" row is drawn
// with the totals the bench expects. Nothing of it is part of the program.
//
//   ZEMRAS_WATCH_TOTALS  the expected texts of the "Итого" row, tab-separated
//   ZEMRAS_WATCH_PASTE   a file of tab-separated text: once the window has
//                        drawn its totals first, the text is put on the
//                        clipboard and Ctrl+V pressed in the pickets table
//   ZEMRAS_WATCH_EDIT    "ROW<tab>DEPTH<tab>TOTALS...": once the window has
//                        drawn the totals TOTALS (the route loaded), the
//                        depth is typed into the pickets' row ROW (0-based)
//                        and Return pressed, as a user edits a cell
//
// When the totals view paints the expected texts, the watch writes to
// standard error "watch: START END" (CLOCK_MONOTONIC nanoseconds; START is
// the moment of Ctrl+V or of Return, 0 without either) and ends the
// process at once.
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
    TotalsWatch(QString expected, QString pasteFile, QString edit)
        : expected_(std::move(expected)), pasteFile_(std::move(pasteFile)) {
        if (edit.isEmpty()) return;
        QStringList parts = edit.split(QLatin1Char('\t'));
        editRow_ = parts.takeFirst().toInt();
        editDepth_ = parts.takeFirst();
        editAfter_ = parts.join(QLatin1Char('\t'));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->parent() ||
            watched->parent()->objectName() != QLatin1String("TotalsTable"))
            return false;
        auto* totals = static_cast<QTableView*>(watched->parent());
        if (!pasteFile_.isEmpty() && start_ == 0 && !actionScheduled_) {
            actionScheduled_ = true;
            QTimer::singleShot(0, this, [this, totals] { Paste(totals->window()); });
            return false;
        }
        const QString shown = RowTexts(totals->model());
        if (!editAfter_.isEmpty() && start_ == 0) {
            if (shown == editAfter_ && !actionScheduled_) {
                actionScheduled_ = true;
                QTimer::singleShot(0, this, [this, totals] { Edit(totals->window()); });
            }
            return false;
        }
        if (shown == expected_ && ((pasteFile_.isEmpty() && editAfter_.isEmpty()) || start_ != 0)) {
            std::fprintf(stderr, "watch: %lld %lld\n", start_, Now());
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
        start_ = Now();
        QTest::keyClick(pickets, Qt::Key_V, Qt::ControlModifier);
    }

    // A depth typed into its cell, then Return: the moment of Return is the
    // start. The cell is gone to and the text typed a moment before, each
    // drawn, as a person does it.
    void Edit(QWidget* window) {
        auto* pickets = window->findChild<QTableView*>(QStringLiteral("PicketsTable"));
        if (!pickets) qFatal("watch: no pickets table");
        pickets->setFocus();
        pickets->setCurrentIndex(pickets->model()->index(editRow_, 1));
        QTimer::singleShot(200, this, [this] {
            for (QChar c : editDepth_)
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(c.toUpper().unicode()),
                                    QString(c), Qt::NoModifier);
            QTimer::singleShot(200, this, [this] {
                start_ = Now();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
        });
    }

    QString expected_;
    QString pasteFile_;
    int editRow_ = 0;
    QString editDepth_;
    QString editAfter_;  // the totals to see before the edit
    bool actionScheduled_ = false;
    long long start_ = 0;
};

// Run by the application object's constructor.
void InstallWatch() {
    const QString expected = qEnvironmentVariable("ZEMRAS_WATCH_TOTALS");
    if (expected.isEmpty()) return;
    QCoreApplication::instance()->installEventFilter(new TotalsWatch(
        expected, qEnvironmentVariable("ZEMRAS_WATCH_PASTE"), qEnvironmentVariable("ZEMRAS_WATCH_EDIT")));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatch)
