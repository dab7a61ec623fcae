// The trench tab's fixture: the tab's hints turned into tooltips, and the
// helpers a person's hands need here: typing by name, clicking, ticking,
// picking from a list.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "common/Hints.h"
#include "support/TabFixture.h"
#include "trench/TrenchTab.h"

namespace zemras::test {

class TrenchTabTest : public TabFixture<ui::TrenchTab> {
protected:
    // The tab's hints as the main window turns them into tooltips.
    void SetUp() override {
        TabFixture::SetUp();
        ui::ApplyHintRule(window_.get());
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
        if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Delete);
        else QTest::keyClicks(field, text);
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
};

}  // namespace zemras::test
