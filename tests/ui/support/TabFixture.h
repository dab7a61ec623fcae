// What every tab's widget tests need: the tab shown in a window of its own,
// active, as the main window holds it; its controls by name; typing as a
// person does; and the check of a control against the form's layout table.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QPoint& point, std::ostream* out) { *out << '(' << point.x() << ", " << point.y() << ')'; }

namespace zemras::test {

// What a control shows: a panel's title, a caption, a field's or a list's text.
inline QString TextOf(const QWidget* control) {
    if (auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* field = qobject_cast<const QLineEdit*>(control)) return field->text();
    if (auto* list = qobject_cast<const QComboBox*>(control)) return list->currentText();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(control)) return memo->toPlainText();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    return {};
}

// One control of a form's layout table.
struct LayoutRow {
    const char* name;
    const char* kind;
    const char* parent;
    QRect geometry;
    const char* text;
};

// The control is of its kind, on its parent, with its text, at its place.
// Captions may be wider than given (they grow to fit the face in use),
// never narrower.
inline void ExpectAsInLayout(const QWidget* control, const LayoutRow& row) {
    EXPECT_STREQ(control->metaObject()->className(), row.kind);
    EXPECT_EQ(control->parentWidget()->objectName(), QString::fromUtf8(row.parent));
    EXPECT_EQ(TextOf(control), QString::fromUtf8(row.text));
    const QRect at = control->geometry();
    EXPECT_EQ(at.topLeft(), row.geometry.topLeft());
    EXPECT_EQ(at.height(), row.geometry.height());
    if (qobject_cast<const QLabel*>(control) || qobject_cast<const QCheckBox*>(control) ||
        qobject_cast<const QRadioButton*>(control)) {
        EXPECT_GE(at.width(), row.geometry.width());
        EXPECT_GE(at.width(), control->sizeHint().width()) << "caption clipped";
    } else {
        EXPECT_EQ(at.width(), row.geometry.width());
    }
}

template <class Tab>
class TabFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        tab_ = new Tab(window_.get());
        window_->resize(689, 581);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    template <class T = QWidget>
    T* Control(const QString& name) const {
        T* control = tab_->template findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }

    // The text of a field or of a list's edit part.
    QString Text(const QString& name) const { return TextOf(Control(name)); }
    bool Shown(const QString& name) const { return Control(name)->isVisible(); }

    // The window's focused control by name; a list's edit part counts as
    // the list.
    QString Focused() const {
        QWidget* focused = window_->focusWidget();
        if (!focused) return QStringLiteral("(none)");
        if (auto* list = qobject_cast<QComboBox*>(focused->parentWidget())) return list->objectName();
        return focused->objectName();
    }

    // Click into the field, select what it holds and type over it, key by
    // key (Cyrillic letters too, which QTest::keyClicks cannot type).
    void TypeInto(QWidget* field, const QString& text) {
        QTest::mouseClick(field, Qt::LeftButton);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused, Qt::Key_End);
        QTest::keyClick(focused, Qt::Key_Home, Qt::ShiftModifier);
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, focused, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }

    // Presses on the surface at the point, drags by (30, 20) and lets go;
    // returns how far that moved the window, and puts the window back.
    QPoint DragWindowFrom(QWidget* surface, QPoint at) {
        const QPoint start = window_->pos();
        QTest::mousePress(surface, Qt::LeftButton, {}, at);
        QTest::mouseMove(surface, at + QPoint(30, 20));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, at + QPoint(30, 20));
        QApplication::processEvents();
        const QPoint moved = window_->pos() - start;
        window_->move(start);
        QApplication::processEvents();
        return moved;
    }

    // Every text, tick and shown panel on the tab, to show that something
    // changed nothing.
    QStringList Snapshot() const {
        QStringList state;
        for (QLineEdit* field : tab_->template findChildren<QLineEdit*>())
            if (!qobject_cast<QComboBox*>(field->parentWidget())) state << field->objectName() + '=' + field->text();
        for (QComboBox* list : tab_->template findChildren<QComboBox*>())
            state << list->objectName() + '=' + list->currentText();
        for (QAbstractButton* box : tab_->template findChildren<QAbstractButton*>())
            if (box->isCheckable()) state << box->objectName() + '=' + (box->isChecked() ? "on" : "off");
        for (QGroupBox* panel : tab_->template findChildren<QGroupBox*>())
            state << panel->objectName() + '=' + (panel->isVisible() ? "shown" : "hidden");
        return state;
    }

    std::unique_ptr<QWidget> window_;
    Tab* tab_ = nullptr;
};

}  // namespace zemras::test
