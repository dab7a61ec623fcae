// The trench tab shown in a window of its own, active, as the main window
// holds it, with the helpers a person's hands need: typing, clicking,
// picking from a list.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "common/Hints.h"
#include "common/Look.h"
#include "trench/TrenchTab.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace zemras::test {

class TrenchTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::InstallApplicationLook();  // the program's 11 px face and style
        window_ = std::make_unique<QWidget>();
        tab_ = new ui::TrenchTab(window_.get());
        window_->resize(689, 581);
        ui::ApplyHintRule(window_.get());
        window_->show();
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    template <class T = QWidget>
    T* Control(const QString& name) const {
        T* control = tab_->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }

    // The text of a field or of a list's edit part.
    QString Text(const QString& name) const {
        QWidget* control = Control(name);
        if (auto* list = qobject_cast<QComboBox*>(control)) return list->currentText();
        return static_cast<QLineEdit*>(control)->text();
    }

    // The window's focused control by name; a list's edit part counts as
    // the list.
    QString Focused() const {
        QWidget* focused = window_->focusWidget();
        if (!focused) return QStringLiteral("(none)");
        if (auto* list = qobject_cast<QComboBox*>(focused->parentWidget())) return list->objectName();
        return focused->objectName();
    }

    // Click into the field or list, select what it holds and type over it.
    // (Home, Shift+End: Qt Test gives Ctrl+A the text "a", which the key
    // filter would discard as a letter; a desktop sends no letter with it.)
    void TypeInto(const QString& name, const QString& text) {
        QWidget* field = Control(name);
        if (auto* list = qobject_cast<QComboBox*>(field)) field = list->lineEdit();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

    void Click(const QString& name) { QTest::mouseClick(Control(name), Qt::LeftButton); }

    void Tick(const QString& name, bool checked) {
        auto* box = Control<QCheckBox>(name);
        if (box->isChecked() != checked) QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_EQ(box->isChecked(), checked) << name.toStdString();
    }

    // Open the list and click the item with this text, as a person would.
    void Pick(const QString& name, const QString& item) {
        auto* list = Control<QComboBox>(name);
        const int row = list->findText(item, Qt::MatchExactly);
        ASSERT_GE(row, 0) << item.toStdString();
        list->showPopup();
        QAbstractItemView* view = list->view();
        const QModelIndex index = list->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        ASSERT_EQ(list->currentText(), item);
    }

    bool Shown(const QString& name) const { return Control(name)->isVisible(); }

    // Every text and tick on the tab, to show that something changed nothing.
    QStringList Snapshot() const {
        QStringList state;
        for (QLineEdit* field : tab_->findChildren<QLineEdit*>())
            if (!qobject_cast<QComboBox*>(field->parentWidget())) state << field->objectName() + '=' + field->text();
        for (QComboBox* list : tab_->findChildren<QComboBox*>())
            state << list->objectName() + '=' + list->currentText();
        for (QAbstractButton* box : tab_->findChildren<QAbstractButton*>())
            if (box->isCheckable()) state << box->objectName() + '=' + (box->isChecked() ? "on" : "off");
        for (QGroupBox* panel : tab_->findChildren<QGroupBox*>())
            state << panel->objectName() + '=' + (panel->isVisible() ? "shown" : "hidden");
        return state;
    }

    std::unique_ptr<QWidget> window_;
    ui::TrenchTab* tab_ = nullptr;
};

}  // namespace zemras::test
