// The route window keeps a user's files safe: a save onto a full disk says
// why and keeps the route unsaved and the old file as it was; an export
// never replaces the route's own file; an unsaved route survives a killed
// window in its recovery copy, which the next start offers.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QUndoStack>

#include <signal.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "../../ui/support/ModalBox.h"
#include "RouteWindowFixture.h"
#include "io/RouteIo.h"
#include "model/RouteFile.h"

namespace zemras::test {
namespace {

constexpr qint64 kPage = 4096;
// The writer's buffer: a smaller file fails only when it is flushed at the
// end, a larger one while it is written.
constexpr qint64 kWriteBuffer = 64 * 1024;

qint64 Pages(qint64 bytes) { return (bytes + kPage - 1) / kPage; }

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

route::RouteDocument RouteOf(int pickets) {
    route::RouteDocument document;
    for (int k = 0; k < pickets; ++k) {
        route::RouteRow row;
        row.cells.Set(0, std::to_string(10 * k));
        row.cells.Set(1, k % 2 ? "1,5" : "2,25");
        document.rows.push_back(row);
    }
    const std::pair<route::RouteColumn, const char*> defaults[] = {{route::RouteColumn::BottomWidth, "1"},
                                                                   {route::RouteColumn::Slope, "0,5"},
                                                                   {route::RouteColumn::Diameter, "200"},
                                                                   {route::RouteColumn::Sand, "0,1"},
                                                                   {route::RouteColumn::Pipe, "пластик"}};
    for (const auto& [column, text] : defaults) document.defaults[route::Index(column)] = text;
    return document;
}

// A small tmpfs in a mount namespace of its own, kept by a sleeping holder
// and reached from here as /proc/<holder>/root/<mount point>.
class SmallDisk {
public:
    explicit SmallDisk(int kib) {
        if (!mountPoint_.isValid()) return;
        holder_.setProgram(QStringLiteral("unshare"));
        holder_.setArguments({QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                              // The holder ends with the test, however that ends.
                              QStringLiteral("mount -t tmpfs -o size=%1k tmpfs \"$0\" && echo ready && "
                                             "while kill -0 $PPID 2>/dev/null; do sleep 1; done")
                                  .arg(kib),
                              mountPoint_.path()});
        holder_.start();
        if (!holder_.waitForReadyRead(10000) || holder_.readLine() != "ready\n") {
            why_ = QString::fromUtf8(holder_.readAllStandardError()).trimmed();
            return;
        }
        folder_ = QStringLiteral("/proc/%1/root%2").arg(holder_.processId()).arg(mountPoint_.path());
        if (!QFileInfo(folder_).isWritable()) folder_.clear();
    }
    ~SmallDisk() {
        holder_.kill();
        holder_.waitForFinished();
    }

    // Empty when there is no disk; why_ says why.
    const QString& Folder() const { return folder_; }
    QString WhyNot() const { return QStringLiteral("no mount namespace for a small disk here: ") + why_; }
    QString Path(const QString& name) const { return folder_ + u'/' + name; }

    qint64 FreeBytes() const {
        struct statvfs status {};
        statvfs(QFile::encodeName(folder_).constData(), &status);
        return static_cast<qint64>(status.f_bavail) * static_cast<qint64>(status.f_frsize);
    }
    // A filler file leaving exactly the pages given free.
    void Fill(qint64 freePages) {
        QFile filler(Path(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(kPage, '\0');
        while (filler.write(page) == kPage) {
        }
        ASSERT_EQ(FreeBytes(), 0);
        ASSERT_TRUE(filler.resize(filler.size() - freePages * kPage));
        filler.close();
        ASSERT_EQ(FreeBytes(), freePages * kPage);
    }

private:
    QTemporaryDir mountPoint_;
    QProcess holder_;
    QString folder_;
    QString why_;
};

class RouteWindowSafetyTest : public RouteWindowTest {
protected:
    void SetUp() override {
        // Settings and recovery copies in a home of this process's own.
        static QTemporaryDir home;
        qputenv("HOME", QFile::encodeName(home.path()));
        RouteWindowTest::SetUp();
        QDir(RecoveryRoot()).removeRecursively();
    }

    // Where recovery copies lie, beside the settings of the program named.
    static QString RecoveryRoot() {
        return QFileInfo(QSettings().fileName()).absolutePath() + QStringLiteral("/zemras-route-recovery");
    }

    // The window active again, as after a box a person has closed.
    void Activate() {
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // Ctrl+S to the window, the box (if one comes) answered with Enter.
    std::shared_ptr<SeenBox> PressSave() {
        auto seen = AnswerNextModal([](QWidget* box) { PressEnter(box); }, 3000);
        Key(Qt::Key_S, Qt::ControlModifier);
        return seen;
    }
};

// --- A full disk -------------------------------------------------------------

TEST_F(RouteWindowSafetyTest, SavingOntoAFullDiskSaysWhyAndKeepsTheRouteUnsavedAndTheOldFile) {
    struct Case {
        int pickets;
        qint64 missingPages;  // 0: exactly the room the file needs
    } cases[] = {{20, 1}, {3000, 1}, {20, 0}, {3000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pickets << " pickets, " << c.missingPages << " page(s) short");
        Activate();
        SmallDisk disk(8192);
        if (disk.Folder().isEmpty()) GTEST_SKIP() << disk.WhyNot().toStdString();
        const QString path = disk.Path(QStringLiteral("r.zroute"));
        route::WriteRouteFile(RouteOf(c.pickets), path);
        const QByteArray old = Bytes(path);
        ASSERT_TRUE(window_->OpenFile(path));
        TypeCell(0, 1, QStringLiteral("3,125"));
        ASSERT_TRUE(window_->isWindowModified());
        const std::string saved = route::RouteFileBytes(window_->Sheet()->Document());
        EXPECT_EQ(saved.size() < kWriteBuffer, c.pickets < 100) << saved.size();
        disk.Fill(Pages(saved.size()) - c.missingPages);

        const auto box = PressSave();
        if (c.missingPages > 0) {
            EXPECT_TRUE(box->shown);
            // The file named (a long name may be shown cut short), then why.
            EXPECT_TRUE(box->text.endsWith(QStringLiteral("r.zroute: не удалось записать файл: нет места на диске.")))
                << box->text.toStdString();
            EXPECT_TRUE(window_->isWindowModified()) << "the route is still unsaved";
            EXPECT_EQ(Bytes(path), old) << "the old file stays byte for byte";
        } else {
            EXPECT_FALSE(box->shown) << box->text.toStdString();
            EXPECT_FALSE(window_->isWindowModified());
            EXPECT_EQ(Bytes(path).toStdString(), saved);
        }
        EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral("filler"), QStringLiteral("r.zroute")}))
            << "no staging file left";
        window_->setWindowModified(false);
    }
}

// --- The route's own file ----------------------------------------------------

TEST_F(RouteWindowSafetyTest, NoExportReplacesTheOpenRouteOrTheImportedCsv) {
    const QString zroute = Path(QStringLiteral("r.zroute"));
    route::WriteRouteFile(RouteOf(4), zroute);
    const QString link = Path(QStringLiteral("link.csv"));
    ASSERT_TRUE(QFile::link(zroute, link));
    const QString csv = Path(QStringLiteral("r.csv"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ПК;Глубина\n0;1,5\n100;2\n");
    }
    struct Case {
        QString open;
        QString out;
        bool bill;  // the bill, or the route as CSV
    } cases[] = {
        {zroute, zroute, true}, {zroute, link, true}, {zroute, zroute, false}, {csv, csv, true}, {csv, csv, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.open + QStringLiteral(" → ") + c.out).toStdString());
        ASSERT_TRUE(window_->OpenFile(c.open));
        const QByteArray before = Bytes(c.open);
        auto box = AnswerNextModal([](QWidget* box) { PressEnter(box); }, 3000);
        EXPECT_FALSE(c.bill ? window_->ExportTo(c.out, QStringLiteral("csv")) : window_->ExportRouteCsvTo(c.out));
        EXPECT_TRUE(box->shown);
        EXPECT_EQ(box->icon, QMessageBox::Critical);
        EXPECT_TRUE(box->text.contains(QStringLiteral("— это сам файл трассы"))) << box->text.toStdString();
        EXPECT_EQ(Bytes(c.open), before);
        window_->setWindowModified(false);
    }
    // Another name is written as ever.
    ASSERT_TRUE(window_->OpenFile(zroute));
    auto box = AnswerNextModal([](QWidget* box) { PressEnter(box); }, 3000);
    EXPECT_TRUE(window_->ExportTo(Path(QStringLiteral("bill.csv")), QStringLiteral("csv")));
    EXPECT_FALSE(box->shown) << box->text.toStdString();
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("bill.csv"))));
}

// --- The recovery copy ---------------------------------------------------------

QStringList CellsOf(const route::RouteDocument& document) {
    QStringList cells;
    for (const route::RouteRow& row : document.rows)
        for (std::size_t k = 0; k < row.cells.size(); ++k) cells << QString::fromStdString(std::string(row.cells[k]));
    for (const std::string& text : document.defaults)
        cells << QStringLiteral("default ") + QString::fromStdString(text);
    return cells;
}

TEST_F(RouteWindowSafetyTest, AnUnsavedRouteIsKeptInARecoveryCopyUntilSavedOrLeft) {
    const QString path = Path(QStringLiteral("r.zroute"));
    route::WriteRouteFile(RouteOf(4), path);
    ASSERT_TRUE(window_->OpenFile(path));
    const QString copy = window_->RecoveryFile();
    EXPECT_TRUE(copy.startsWith(RecoveryRoot() + u'/')) << copy.toStdString();
    EXPECT_FALSE(QFile::exists(copy)) << "nothing to recover yet";

    TypeCell(1, 1, QStringLiteral("2,75"));
    QTRY_VERIFY(QFile::exists(copy));
    EXPECT_EQ(CellsOf(route::ReadRoute(copy)), CellsOf(window_->Sheet()->Document()));
    // Each later edit reaches the copy a moment after it.
    TypeCell(2, 1, QStringLiteral("3,5"));
    QTRY_COMPARE(CellsOf(route::ReadRoute(copy)), CellsOf(window_->Sheet()->Document()));

    PressSave();
    EXPECT_FALSE(window_->isWindowModified());
    EXPECT_FALSE(QFile::exists(copy)) << "saved: nothing to recover";

    TypeCell(1, 1, QStringLiteral("1"));
    QTRY_VERIFY(QFile::exists(copy));
    window_->UndoStack()->undo();  // back to the saved route
    EXPECT_FALSE(QFile::exists(copy));

    TypeCell(1, 1, QStringLiteral("1"));
    QTRY_VERIFY(QFile::exists(copy));
    auto box = AnswerNextModal([](QWidget* box) {
        for (QAbstractButton* button : static_cast<QMessageBox*>(box)->buttons())
            if (button->text() == QStringLiteral("Не сохранять")) QTest::mouseClick(button, Qt::LeftButton);
    });
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(box->shown);
    window_.reset();
    EXPECT_FALSE(QFile::exists(copy)) << "left without saving: nothing to recover";
    EXPECT_EQ(QDir(RecoveryRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    window_ = std::make_unique<RouteWindow>();
}

// The real program in its window, its route changed by an option and so
// unsaved, ended by a signal: the copy it writes on the way out is offered
// by the next window.
TEST_F(RouteWindowSafetyTest, EndingSignalsWriteTheRecoveryCopyThatTheNextStartOffers) {
    // The program keeps its settings under its own names.
    QCoreApplication::setOrganizationName(QStringLiteral("zemras"));
    QCoreApplication::setApplicationName(QStringLiteral("zemras-route"));
    const QString route = Path(QStringLiteral("r.zroute"));
    route::WriteRouteFile(RouteOf(4), route);
    const QByteArray routeBytes = Bytes(route);

    struct Case {
        int signal;
        const char* answer;
    } cases[] = {{SIGTERM, "Восстановить"}, {SIGHUP, "Не восстанавливать"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), SettingsFolder());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZEMRAS_ROUTE_PROGRAM), {QStringLiteral("--slope=0,75"), route});
        ASSERT_TRUE(program.waitForStarted());
        const QString folder = RecoveryRoot() + QStringLiteral("/%1").arg(program.processId());
        const QString copy = folder + QStringLiteral("/r.zroute");
        // The first copy, a moment after start, shows the window is up; gone
        // again, only the signal can bring it back.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 30000);
        ASSERT_TRUE(QFile::remove(copy));
        kill(static_cast<pid_t>(program.processId()), c.signal);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended by the signal";
        ASSERT_TRUE(QFile::exists(copy)) << "written on the way out";
        EXPECT_EQ(route::ReadRoute(copy).defaults[route::Index(route::RouteColumn::Slope)], "0,75");
        EXPECT_EQ(Bytes(route), routeBytes) << "the route itself untouched";

        window_->setWindowModified(false);
        window_ = std::make_unique<RouteWindow>();
        window_->show();
        const QString answer = QString::fromUtf8(c.answer);
        auto box = AnswerNextModal([answer](QWidget* box) {
            for (QAbstractButton* button : static_cast<QMessageBox*>(box)->buttons())
                if (button->text() == answer) QTest::mouseClick(button, Qt::LeftButton);
        });
        const bool restored = window_->OfferRecovery();
        EXPECT_TRUE(box->shown);
        EXPECT_EQ(box->text, QStringLiteral("Восстановить несохраненную трассу?"));
        EXPECT_EQ(box->buttons.size(), 2);
        EXPECT_FALSE(QFileInfo::exists(folder)) << "the copy is the new window's now, or gone";
        if (c.signal == SIGTERM) {
            EXPECT_TRUE(restored);
            EXPECT_EQ(window_->Sheet()->Default(route::window::RouteDefault::Slope), QStringLiteral("0,75"));
            EXPECT_EQ(window_->Sheet()->Document().rows.size(), 4u);
            EXPECT_TRUE(window_->isWindowModified());
            EXPECT_EQ(window_->FilePath(), QFileInfo(route).absoluteFilePath()) << "saved where it came from";
            EXPECT_TRUE(QFile::exists(window_->RecoveryFile()));
        } else {
            EXPECT_FALSE(restored);
            EXPECT_EQ(window_->Sheet()->Document().rows.size(), 0u);
            EXPECT_FALSE(window_->OfferRecovery()) << "nothing more to offer";
        }
    }
}

}  // namespace
}  // namespace zemras::test
