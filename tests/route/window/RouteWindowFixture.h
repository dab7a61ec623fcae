// The route window shown and active, as a user has it, with the ways a
// person reaches it: typing into a field or a cell, keys to the window,
// and reading what the tables show.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <ostream>

#include "window/RouteSheet.h"
#include "window/RouteWindow.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace zemras::test {

using route::window::RouteWindow;

class RouteWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Recent files and the recovery copy go to a scratch settings file,
        // never the user's, and each test's to its own: tests run at once
        // would otherwise save into one another's lists.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("zemras-test"));
        QCoreApplication::setApplicationName(QStringLiteral("zemras-route-test"));
        ASSERT_TRUE(dir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsFolder());
        window_ = std::make_unique<RouteWindow>();
        window_->show();
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    void TearDown() override {
        // A window with changes would ask; the test has looked at it already.
        window_->setWindowModified(false);
        window_.reset();
    }

    template <class T = QWidget>
    T* Control(const char* name) const {
        T* control = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QTableView* Pickets() const { return Control<QTableView>("PicketsTable"); }
    QTableView* Bill() const { return Control<QTableView>("BillTable"); }
    QTableView* Totals() const { return Control<QTableView>("TotalsTable"); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Where this test's settings are kept (XDG_CONFIG_HOME for a program it starts).
    QString SettingsFolder() const { return dir_.filePath(QStringLiteral("settings")); }

    // Keys a person types, each to whatever has the focus then (an edit that
    // opens a cell's editor moves the focus into it).
    static void TypeKeys(const QString& text) {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Click into a default's field, select its text and type over it.
    void TypeInto(QWidget* field, const QString& text) {
        QTest::mouseClick(field, Qt::LeftButton);
        Key(Qt::Key_End);
        Key(Qt::Key_Home, Qt::ShiftModifier);
        TypeKeys(text);
    }

    // Go to a cell of the pickets table and type a text into it, then Enter.
    void TypeCell(int row, int column, const QString& text) {
        QTableView* table = Pickets();
        table->setFocus();
        table->setCurrentIndex(table->model()->index(row, column));
        TypeKeys(text);
        Key(Qt::Key_Return);
        QApplication::processEvents();  // the editor commits from the event loop
    }

    // Rows at the end of the route, then their texts typed cell by cell.
    void TypeRows(const QList<QStringList>& rows) {
        const int first = window_->Sheet()->Pickets()->RouteRows();
        for (int r = 0; r < rows.size(); ++r) {
            Pickets()->setFocus();
            Key(Qt::Key_Return, Qt::ControlModifier);  // a row at the end
            for (int c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty()) TypeCell(first + r, c, rows[r][c]);
        }
    }

    void TypeDefaults(const QString& width, const QString& slope, const QString& diameter, const QString& sand) {
        TypeInto(Control("BottomWidthEdit"), width);
        TypeInto(Control<QComboBox>("SlopeList")->lineEdit(), slope);
        TypeInto(Control("DiameterEdit"), diameter);
        TypeInto(Control("SandEdit"), sand);
    }

    static QString Shown(const QTableView* table, int row, int column) {
        return table->model()->index(row, column).data(Qt::DisplayRole).toString();
    }
    static QString TipOf(const QTableView* table, int row, int column) {
        return table->model()->index(row, column).data(Qt::ToolTipRole).toString();
    }

    // Every cell text and every default: to show that something changed
    // nothing, or brought back what was.
    static QStringList SnapshotOf(const RouteWindow& window) {
        QStringList state;
        const QAbstractItemModel* model = window.findChild<QTableView*>(QStringLiteral("PicketsTable"))->model();
        // The route's rows: the empty row to type into is none of them.
        for (int r = 0; r < window.Sheet()->Pickets()->RouteRows(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                state << QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(model->index(r, c).data(Qt::EditRole).toString());
        using route::window::RouteDefault;
        for (RouteDefault which : {RouteDefault::Pipe, RouteDefault::BottomWidth, RouteDefault::Slope,
                                   RouteDefault::Diameter, RouteDefault::Sand, RouteDefault::Wells})
            state << QStringLiteral("default %1=%2").arg(static_cast<int>(which)).arg(window.Sheet()->Default(which));
        state << QStringLiteral("title=") + window.windowTitle();
        return state;
    }
    QStringList Snapshot() const { return SnapshotOf(*window_); }

    // The bill and its totals as shown.
    static QStringList Texts(const QTableView* table) {
        QStringList texts;
        const QAbstractItemModel* model = table->model();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) texts << Shown(table, r, c);
        return texts;
    }

    QTemporaryDir dir_;
    std::unique_ptr<RouteWindow> window_;
};

}  // namespace zemras::test
