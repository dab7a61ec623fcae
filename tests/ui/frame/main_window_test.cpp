// The main window: its frame, its menu, the information boxes and the two
// exit confirmations, answered as a person would.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QFrame>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>

#include "FrameTestSupport.h"
#include "Unit1.h"
#include "common/AppTitle.h"

namespace zemras::ui {
namespace {

using test::BoxDetails;
using test::CloseBox;
using test::PressEnter;
using test::PressEscape;
using test::RecordNextBox;

// Gives each test its own TForm1, already on screen, and finds the form's parts by object name and
// type. A rename in the form therefore shows up here as a failed lookup, not as a build error.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        // Form1 only points at the form; the unique_ptr member owns it. It is set before show(),
        // so code that reaches the window through the global already finds it while the window
        // opens.
        Form1 = form.get();
        form->show();
        // Clicks, focus and pixel checks need a window that is really mapped. A fatal failure here
        // makes googletest skip the test body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        // The global is cleared before the form is destroyed, so nothing that runs during or after
        // the destruction can reach a half-destroyed form through it.
        Form1 = nullptr;
        form.reset();
    }

    // Searches all descendants, and both the name and the type T must match. A miss is recorded
    // with the name and returns null; it can't end the test, because googletest's ASSERT macros
    // need a function that returns void. A caller that must not go on with null makes its own
    // check.
    template <class T>
    T* Find(const char* name) {
        auto* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QMenuBar* Bar() { return Find<QMenuBar>("MainMenu1"); }
    QMenu* N1() { return Find<QMenu>("N1"); }
    QAction* Action(const char* name) { return Find<QAction>(name); }

    // Brings a control on the screen as a person would see it: its page
    // chosen, the panels around it shown.
    void BringUp(QWidget* control) {
        auto* pages = Find<QTabWidget>("PageControl1");
        // Walks from the control up to the form. A tab page is chosen through the tab widget,
        // since merely showing a page would leave another tab current; any other hidden ancestor
        // is shown directly. isVisibleTo(parent) asks about the widget's own hidden state, so a
        // panel on a page not yet chosen is not mistaken for a hidden one.
        for (QWidget* w = control; w && w != form.get(); w = w->parentWidget()) {
            if (pages->indexOf(w) >= 0) pages->setCurrentWidget(w);
            else if (!w->isVisibleTo(w->parentWidget())) w->show();
        }
        // A fatal failure leaves only this helper: the calling test is marked as failed but
        // carries on with its next statement.
        ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(MainWindow, FrameIsLaidOutAsTheForm) {
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form->windowTitle(), ApplicationTitle());
    QWidget* client = form->centralWidget();
    EXPECT_EQ(client->size(), QSize(714, 658));
    EXPECT_EQ(client->y(), Bar()->height());
    // Fixed size, no maximize button.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    // The client area has a fixed size, while the menu bar's height depends on the style and font,
    // so the total is computed. With a bar 22 pixels high the form would be 714 by 680.
    EXPECT_EQ(form->size(), QSize(714, 658 + Bar()->height()));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The sunken edge around the client area.
    auto* frame = qobject_cast<QFrame*>(client);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameShape(), QFrame::WinPanel);
    EXPECT_EQ(frame->frameShadow(), QFrame::Sunken);

    struct Control {
        const char* name;
        QRect geometry;
    };
    // Geometry is relative to the parent, so the numbers mean something only together with the
    // parent check. Both controls end at the same right edge: 8 + 697 = 705 and 630 + 75 = 705.
    // The page control ends at 16 + 609 = 625, five pixels above the button.
    for (const Control& c : {Control{"PageControl1", {8, 16, 697, 609}}, Control{"Button1", {630, 630, 75, 25}}}) {
        auto* control = Find<QWidget>(c.name);
        EXPECT_EQ(control->parentWidget(), client) << c.name;
        EXPECT_EQ(control->geometry(), c.geometry) << c.name;
    }
    auto* button = Find<QPushButton>("Button1");
    EXPECT_EQ(button->text(), QStringLiteral("ВЫХОД"));
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    // The property keeps the carriage return as the line break; the tooltip test at the end of the
    // file expects a line feed in its place.
    EXPECT_EQ(button->property("hint").toString(),
              QStringLiteral("Выход из программы\rбез сохранения итогов расчетов"));
}

TEST_F(MainWindow, ThreeTabsTheFirstActiveEachWithRoomForItsPanels) {
    auto* pages = Find<QTabWidget>("PageControl1");
    const char* names[] = {"TabSheet1", "TabSheet2", "TabSheet3"};
    const QString captions[] = {QStringLiteral("ТРАНШЕЯ"), QStringLiteral("КОТЛОВАН"),
                                QStringLiteral("ИНЖЕНЕРНЫЕ КОММУНИКАЦИИ")};
    // Fatal, because the loop below indexes the pages and both arrays up to 2.
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->currentIndex(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), QString::fromLatin1(names[i]));
        EXPECT_EQ(pages->tabText(i), captions[i]);
        // The page is made current before it is measured, because a stacked page gets its real
        // size only when it is the one shown. The limits are minimums, as the tab bar and frame
        // take a share that varies with the style: of 697 by 609 they may use at most 8 pixels in
        // width and 32 in height.
        pages->setCurrentIndex(i);
        EXPECT_GE(pages->widget(i)->width(), 689) << names[i];
        EXPECT_GE(pages->widget(i)->height(), 577) << names[i];
    }
}

// The page control comes first in the tab order, "ВЫХОД" second: Tab from a
// tab's caption walks the page's controls, then reaches "ВЫХОД", then the
// caption again; Shift+Tab from the caption goes to "ВЫХОД".
TEST_F(MainWindow, TabFromATabsCaptionWalksThePageThenTheExitButton) {
    auto* pages = Find<QTabWidget>("PageControl1");
    auto* exit = Find<QPushButton>("Button1");
    QWidget* caption = pages->tabBar();
    for (int i = 0; i < pages->count(); ++i) {
        SCOPED_TRACE(pages->tabText(i).toStdString());
        pages->setCurrentIndex(i);
        caption->setFocus(Qt::TabFocusReason);
        // Fatal, since every later key press goes to whichever widget has the focus, and a walk
        // from the wrong start would prove nothing.
        ASSERT_EQ(QApplication::focusWidget(), caption);
        int onPage = 0;
        // Tab is pressed until the focus leaves the page, and the widget it lands on is then
        // checked. The limit of 100 keeps a focus chain that never leaves the page from hanging
        // the test; in that case the check for the exit button fails instead.
        for (int step = 0; step < 100; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            if (!pages->widget(i)->isAncestorOf(focused)) break;
            ++onPage;
        }
        EXPECT_GT(onPage, 0) << "the page's controls come first";
        EXPECT_EQ(QApplication::focusWidget(), exit);
        // Closes the ring in both directions: Tab from the button wraps round to the caption, and
        // Backtab from the caption returns to the button. Qt treats Key_Backtab itself as a step
        // back, so no Shift modifier is needed.
        QTest::keyClick(exit, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), caption);
        QTest::keyClick(caption, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), exit);
    }
}

// Every list of the window: its drop-down shows each item whole, and its
// longest item, picked, shows from its first character, whole.
TEST_F(MainWindow, ListsShowTheirItemsWholeAndAPickedItemFromItsStart) {
    for (QComboBox* list : form->findChildren<QComboBox*>()) {
        // An empty list has no row 0 to measure or to pick.
        if (!list->count()) continue;
        SCOPED_TRACE(list->objectName().toStdString());
        BringUp(list);
        list->showPopup();
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(view->isVisible());
        int longest = 0;
        for (int i = 0; i < list->count(); ++i) {
            const int needed = view->sizeHintForIndex(list->model()->index(i, 0)).width();
            EXPECT_GE(view->viewport()->width(), needed) << list->itemText(i).toStdString();
            // Keeps the row of the widest item, measured in pixels and not in characters. Only a
            // strictly wider item replaces it, so for widths 80, 120, 120 the result is row 1.
            if (needed > view->sizeHintForIndex(list->model()->index(longest, 0)).width()) longest = i;
        }
        const QModelIndex index = list->model()->index(longest, 0);
        // visualRect is in viewport coordinates, so the row must be scrolled into view first or
        // the click would fall outside the visible part of the list.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        ASSERT_EQ(list->currentText(), list->itemText(longest));
        // A line edit scrolls to keep its cursor visible, so a cursor at position 0 means the text
        // is shown from its first character. This needs an editable list, as lineEdit() is null
        // for any other.
        EXPECT_EQ(list->lineEdit()->cursorPosition(), 0) << list->itemText(longest).toStdString();
    }
}

// The 44 fields that carry the key filter, tab by tab.
const char* const kFilteredFields[] = {
    // Trench tab: inputs and results of both pipe modes, the helper panels.
    "Edit2", "Edit3", "Edit4", "ComboBox2", "Edit13", "Edit14", "Edit24", "Edit25", "ComboBox8", "Edit26", "Edit27",
    "Edit28", "Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21", "Edit22", "Edit29", "Edit30", "Edit31",
    "Edit32", "Edit33", "Edit34", "Edit35", "Edit5", "Edit6", "Edit15",
    // Pit tab.
    "Edit36", "Edit37", "Edit38", "Edit39", "Edit40", "ComboBox9",
    // Engineering tab.
    "Edit45", "Edit46", "Edit51", "Edit47", "Edit48", "Edit49", "Edit50", "Edit56", "Edit60"};

// Every field and list of the window, typed into key by key: the listed
// fields discard the letters, every other one keeps them.
TEST_F(MainWindow, ExactlyTheListedFieldsDiscardTypedLetters) {
    QStringList filtered;
    for (const char* name : kFilteredFields) filtered << QString::fromLatin1(name);
    // Ties the table to its stated size: adding or removing a field means changing this number
    // too, so a name can't slip out unnoticed.
    ASSERT_EQ(filtered.size(), 44);
    QStringList typedInto;
    for (QWidget* field : form->findChildren<QWidget*>()) {
        auto* list = qobject_cast<QComboBox*>(field);
        auto* memo = qobject_cast<QPlainTextEdit*>(field);
        auto* edit = qobject_cast<QLineEdit*>(field);
        // An editable list holds a QLineEdit as its child, and findChildren returns both. Without
        // this skip the same text field would be tested again under the inner edit's name instead
        // of the list's.
        if (edit && qobject_cast<QComboBox*>(field->parentWidget())) continue;  // a list's own edit part
        if (!list && !memo && !edit) continue;
        const QString name = field->objectName();
        SCOPED_TRACE(name.toStdString());
        // Edit7 is the one field allowed to be disabled. Any other disabled field fails here, and
        // if it is in the table it fails again at the end, because it never gets into typedInto.
        if (!field->isEnabled()) {  // the depth panel's result takes no typing at all
            EXPECT_EQ(name, "Edit7");
            continue;
        }
        BringUp(field);
        QWidget* typing = list ? list->lineEdit() : field;
        if (list) list->setEditText(QString());
        if (edit) edit->clear();
        if (memo) memo->clear();
        typing->setFocus();
        // Each character travels as the event's text with no key code, so Latin and Cyrillic
        // letters take the same path. The digits on both sides show that the filter drops only the
        // letters and that typing still works after a rejected key: "1zЖ5" leaves "15".
        for (QChar c : QStringLiteral("1zЖ5"))
            QTest::sendKeyEvent(QTest::Click, typing, Qt::Key_unknown, QString(c), Qt::NoModifier);
        const QString shown = list ? list->currentText() : memo ? memo->toPlainText() : edit->text();
        EXPECT_EQ(shown, filtered.contains(name) ? "15" : "1zЖ5");
        typedInto << name;
    }
    // Catches a table entry that matches no field, for example after a rename; the loop above only
    // visits fields that exist and would never notice it.
    for (const QString& name : filtered) EXPECT_TRUE(typedInto.contains(name)) << name.toStdString();
}

// AltGr is Ctrl+Alt: a letter typed with it is still a letter, kept out of
// every filtered field, while Ctrl+A, C, X and V stay the field's commands.
TEST_F(MainWindow, AltGrLettersAreKeptOutOfFilteredFieldsAndCtrlCommandsStillWork) {
    for (const char* name : kFilteredFields) {
        SCOPED_TRACE(name);
        auto* field = Find<QWidget>(name);
        // Find only records a miss, so the test stops here before BringUp dereferences the
        // pointer.
        ASSERT_NE(field, nullptr);
        BringUp(field);
        auto* list = qobject_cast<QComboBox*>(field);
        QLineEdit* edit = list ? list->lineEdit() : qobject_cast<QLineEdit*>(field);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        edit->setFocus();
        const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;
        QTest::keyClicks(edit, QStringLiteral("1"));
        // Covers a lower-case letter, a capital, and a Cyrillic letter without a key code. Ctrl is
        // among the modifiers of all three, so a filter that let everything with Ctrl through
        // would fail here.
        for (auto [key, text] : {std::pair{Qt::Key_Z, "z"}, {Qt::Key_Q, "Q"}, {Qt::Key_unknown, "ж"}})
            QTest::sendKeyEvent(QTest::Click, edit, key, QString::fromUtf8(text), altGr);
        QTest::keyClicks(edit, QStringLiteral("5"));
        EXPECT_EQ(edit->text(), "15");
        // The previous field leaves the same "15" on the clipboard. Clearing it makes sure that
        // the text found after Ctrl+C was copied from this field.
        QApplication::clipboard()->clear();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(edit->selectedText(), "15");
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), "15");
        // Cuts the selection left by Ctrl+A, which copying does not drop. The clipboard still
        // holds "15", so two pastes into the empty field give "1515".
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "");
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "1515");
    }
}

// A helper panel paints its own background in the colour of the page: alone,
// it looks as the auxiliary panel around it, with no patch of another colour.
TEST_F(MainWindow, AHelperPanelsBackgroundIsThePagesColour) {
    auto* depthPanel = Find<QWidget>("GroupBox4");
    // The box is what brings the depth panel on screen; the panel must be visible before the
    // window is grabbed.
    Find<QCheckBox>("CheckBox2")->setChecked(true);
    ASSERT_TRUE(depthPanel->isVisible());
    const QImage window = form->grab().toImage();
    const auto colourAt = [&](QWidget* on, QPoint at) {
        // The grab is in device pixels while widget positions are in logical ones. At a ratio of
        // 2, a point mapped to (300, 200) in the form is read at (600, 400).
        return window.pixelColor(on->mapTo(form.get(), at) * window.devicePixelRatio());
    };
    // Both points have to lie on bare background, so a control moved over either of them would
    // call for another point.
    EXPECT_EQ(colourAt(depthPanel, {230, 180}), colourAt(Find<QWidget>("GroupBox3"), {4, 160}));
}

TEST_F(MainWindow, MenuItemsInOrderCaptionsAsWrittenNoShortcuts) {
    struct Item {
        const char* name;
        const char* caption;
    };
    auto expectItems = [](const QList<QAction*>& actions, std::initializer_list<Item> items) {
        // Checked before the loop, which indexes actions by the position of the expected item. A
        // fatal failure leaves only the lambda, so the other menu is still compared.
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
        int i = 0;
        for (const Item& item : items) {
            QAction* action = actions[i++];
            // A null caption stands for a separator, as with N5.
            if (!item.caption) {
                EXPECT_TRUE(action->isSeparator()) << item.name;
            } else {
                EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
                EXPECT_FALSE(action->text().contains(QLatin1Char('&'))) << item.name;
            }
            // An entry that opens a drop-down carries its name on the QMenu and not on the action
            // that represents it in the bar; N1 is such an entry.
            if (action->menu()) {
                EXPECT_EQ(action->menu()->objectName(), QString::fromLatin1(item.name));
            } else {
                EXPECT_EQ(action->objectName(), QString::fromLatin1(item.name));
            }
            EXPECT_TRUE(action->shortcut().isEmpty()) << item.name;
        }
    };
    expectItems(Bar()->actions(), {{"N1", "Справка"}, {"N6", "Автор"}, {"N8", "Правила пользования"}});
    expectItems(N1()->actions(), {{"N2", "О программе"},
                                  {"N3", "Раздел \"траншея\""},
                                  {"N4", "Раздел \"котлован\""},
                                  {"N5", nullptr},
                                  {"N7", "Выход"}});
    // A native bar is drawn by the platform outside the form, so clicks and grabs based on the
    // bar's own geometry would not reach it.
    EXPECT_FALSE(Bar()->isNativeMenuBar());
}

TEST_F(MainWindow, AuthorItemShowsThePortraitBeforeItsCaptionOnABarOfNormalHeight) {
    QAction* n6 = Action("N6");
    EXPECT_FALSE(n6->icon().isNull());
    // The bar is as high as one with captions alone.
    QMenuBar plain;
    // A reference bar with the same captions in the same order but without icons. Its second
    // action, index 1, is the counterpart of N6, so the comparison holds for whatever font and
    // style are in use.
    for (QAction* action : Bar()->actions()) plain.addAction(action->text());
    EXPECT_EQ(Bar()->sizeHint().height(), plain.sizeHint().height());

    // The item is drawn with the picture in a 16x16 square, then the caption.
    const QRect item = Bar()->actionGeometry(n6);
    const QRect captionOnly = plain.actionGeometry(plain.actions()[1]);
    EXPECT_GE(item.width(), captionOnly.width() + 16);
    const QImage bar = Bar()->grab().toImage();
    const int scale = qRound(bar.devicePixelRatio());
    // Takes an area in logical pixels, scans the matching device pixels of the grab, and adds one
    // for each pixel the test accepts. The limits below are low minimums, so smoothing and scaling
    // of the picture do not matter.
    auto countPixels = [&](QRect area, auto test) {
        int count = 0;
        for (int y = area.top() * scale; y <= area.bottom() * scale; ++y)
            for (int x = area.left() * scale; x <= area.right() * scale; ++x) count += test(bar.pixelColor(x, y));
        return count;
    };
    // Works out where the picture should be. The 20 is the 16-pixel picture plus a gap of 4, and
    // the width left over is split between both sides. For an item 90 wide starting at 0 with a
    // caption of 60, inset is (90 - 80) / 2 = 5, the square covers x from 9 to 24, and the caption
    // area starts at 29.
    const int inset = (item.width() - (captionOnly.width() + 20)) / 2;
    const QRect square(item.left() + inset + 4, item.top() + (item.height() - 16) / 2, 16, 16);
    const QRect caption(square.right() + 5, item.top(), item.right() - square.right() - 5, item.height());
    // The portrait's blue backdrop and its dark jacket, in the square.
    EXPECT_GT(countPixels(square, [](QColor c) { return c.blue() > c.red() + 40; }), 20);
    EXPECT_GT(countPixels(square, [](QColor c) { return c.lightness() < 70; }), 10);
    // The caption's letters to its right.
    EXPECT_GT(countPixels(caption, [](QColor c) { return c.lightness() < 100; }), 20);
}

// One information box and how to open it. The item is both the object name of the action and the
// suffix of the test's name, so it must be unique and made of letters and digits.
struct InfoBox {
    const char* item;
    bool onBar;  // a command on the bar, or an item of "Справка"
    // Joined with line feeds and compared exactly, so trailing spaces and blank lines at the end
    // count as part of the text.
    QStringList lines;
};

class InformationBoxes : public MainWindow, public ::testing::WithParamInterface<InfoBox> {};

TEST_P(InformationBoxes, ShowEveryLineAsPlainTextWithTheApplicationTitle) {
    const InfoBox& box = GetParam();
    // Each box is opened twice, since it has to close by Enter as well as by Esc. Qt lets Esc
    // close a message box that has a single button.
    for (auto answer : {PressEnter, PressEscape}) {
        // Set up before the click: the box comes up and is answered while the click is being
        // handled, and the checks follow straight after it.
        auto details = RecordNextBox(answer);
        QAction* action = Action(box.item);
        if (box.onBar) test::ClickMenuBarItem(Bar(), action);
        else test::ClickMenuItem(Bar(), N1(), action);
        ASSERT_TRUE(details->shown) << box.item;
        EXPECT_EQ(details->title, ApplicationTitle());
        EXPECT_EQ(details->icon, QMessageBox::NoIcon);
        EXPECT_EQ(details->buttons, QStringList{QStringLiteral("OK")});
        EXPECT_EQ(details->text, box.lines.join(QLatin1Char('\n')));
        // text() is only what the box was given, while the label is what the user sees. Checking
        // the label's format as well makes sure the text can't be taken for rich text.
        EXPECT_EQ(details->labelText, box.lines.join(QLatin1Char('\n')));
        EXPECT_EQ(details->labelFormat, Qt::PlainText);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(form->isVisible());
    }
}

// In N3, two lines begin with Cyrillic letters written as escapes, because on screen they can't be
// told from the Latin a and c. Retyping them in Latin would make the comparison fail.
INSTANTIATE_TEST_SUITE_P(
    Menu, InformationBoxes,
    ::testing::Values(InfoBox{"N2",
                              false,
                              {
                                  "Программа \"ЗЕМРАС\" предназначена для подсчета объемов",
                                  "строительных работ применяемых на стадии проектирования",
                                  "или строительства. ",
                                  "Данная программа незаменима для специалистов проектных организации",
                                  "(проектировщиков, сметчиков), инженеров ПТО,а также всех,",
                                  "кто работает в сфере строительства.",
                                  "В программе использованы следующие источники и нормативные документы:",
                                  "1. СНиП 3.02.01-87 \"Земляные сооружения, основания и фундаменты\",",
                                  "2. книга \"Проверка смет\" автор П.П. Петров,",
                                  "3. Справочное пособие \"Шпаргалка сметчику\" автор С.С. Сидоров,",
                                  "4. книга \"Технология строительных процессов\" автор К.К. Кузнецов.",
                                  "",
                                  "Хочется отметить, что правильный подсчет объемов земляных",
                                  "работ дело кропотливое и нелегкое, необходимо учитывать",
                                  "каждую позицию, что занимает огромное время у сметчика",
                                  "или проектировщика",
                                  "Автор не несет ответственность за использование программы",
                                  "при подсчете сложных видов работ,требующих включения многих",
                                  "неучтеных позиции, указанных в СНиП.",
                              }},
                      InfoBox{"N3",
                              false,
                              {
                                  "Раздел \"траншея\" предназначена для расчета объемов",
                                  "земляных работ механизированным способом при укладке трубопроводов.",
                                  "Раздел составлен на основании СНиП 3.02.01-87",
                                  "Расчет объема земляных работ принят по формуле:",
                                  "V = (a+c*h)*h*l, где ",
                                  "\u0430 - ширина траншеи по дну, м;",
                                  "\u0441 - крутизна откоса",
                                  "h - глубина траншеи, м",
                                  "l - протяженность (длина траншеи)",
                                  "",
                                  "Объем доработки грунта вручную принята в размере 3% от общего объема,",
                                  "уширение дна траншеи на трассе трубопроводов при установки колодцев",
                                  "принят в размере 1% к общему объему, а при устройстве камер и ниш",
                                  "при прокладке трубопроводов в каналах учтен 3,5% от общего объема",
                                  "В разделе не учтены следующие работы:",
                                  "1. Объем приямков для монтажа трубопроводов",
                                  "2. Разработка грунта по послойным группам грунтов",
                                  "3. Водотливные работы, с указанием мокрого грунта",
                                  " ",
                                  " ",
                              }},
                      InfoBox{"N6",
                              true,
                              {
                                  "Программа \"ЗЕМРАС\" разработана автором:",
                                  "Иванов Иван Иванович, инженер-сметчик",
                                  "Предложения о приобретении программы присылайте по электронной почте:",
                                  "zemras@example.org",
                                  "+7 (000) 000-00-00",
                                  "Россия, г. Энск",
                              }},
                      InfoBox{"N8",
                              true,
                              {
                                  "Программа \"ЗЕМРАС\" ориентирована на обычного пользователя ПК",
                                  "и не вызовет особых трудностей при работе.",
                                  "Дизайн программы сделан понятным и максимально экономит",
                                  "Ваше время при ознакомлении с программой.",
                                  "",
                                  "Преимущества программы:",
                                  "- для перемещения программы на рабочем столе достаточно",
                                  "  схватить любое свободное место на форме программы при нажатой",
                                  "  левой кнопки \"мышки\" и перетащить на нужное место;",
                                  "- ввод букв в поля исходных и расчетных данных отменена;",
                                  "- при наведении курсора выходит подсказка для указаной строки;",
                                  "Возможные проблемы при расчете:",
                                  "- если при заполнении исходных данных и нажатии на РАСЧЕТ",
                                  "  у Вас выходит следующее сообщение",
                                  "Автором проделана большая работа для",
                                  "максимального упрощения при работе с программой,",
                                  "экономии времени специалистов сметного",
                                  "отдела, и проектировщиков.",
                                  "   ",
                                  " ",
                                  " ",
                                  " ",
                              }}),
    [](const auto& info) { return std::string(info.param.item); });

// Alt alone, then the arrows and Enter, as a person without a mouse would.
TEST_F(MainWindow, MenuBarCommandsAreReachedFromTheKeyboard) {
    // The number of Right presses counts from N1, the first entry on the bar: N6 is one step away
    // and N8 two.
    struct Walk {
        const char* item;
        int rights;
    };
    for (const Walk& walk : {Walk{"N6", 1}, Walk{"N8", 2}}) {
        auto details = RecordNextBox(PressEnter);
        form->activateWindow();
        QTest::keyClick(form.get(), Qt::Key_Alt, Qt::AltModifier);
        // Confirms that Alt put the highlight on the first entry, since the arrow presses are
        // counted from there.
        ASSERT_EQ(Bar()->activeAction(), N1()->menuAction()) << walk.item;
        for (int i = 0; i < walk.rights; ++i) QTest::keyClick(Bar(), Qt::Key_Right);
        EXPECT_EQ(Bar()->activeAction(), Action(walk.item));
        QTest::keyClick(Bar(), Qt::Key_Return);
        EXPECT_TRUE(details->shown) << walk.item;
        EXPECT_EQ(details->title, ApplicationTitle());
    }
}

TEST_F(MainWindow, PitSectionItemOnlyClosesTheMenu) {
    // Must exist before the click. If a box did appear, the watch would close it, so the click
    // could not wait forever for an answer.
    test::NoBoxWatch boxes;
    test::ClickMenuItem(Bar(), N1(), Action("N4"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(boxes.sawBox());
    EXPECT_FALSE(N1()->isVisible());
    EXPECT_TRUE(form->isVisible());
}

// One way to ask for the exit and one way to answer. The flag closes sets two expectations at
// once: that the window disappears and that the program ends.
struct ExitCase {
    const char* name;
    const char* opener;  // Button1 or N7
    void (*answer)(QWidget*);
    bool closes;
};

class ExitConfirmation : public MainWindow, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitConfirmation, AsksOnceAndClosesOnlyOnOk) {
    const ExitCase& c = GetParam();
    // Wrapping the pointer in QByteArray compares the characters; comparing two const char* would
    // compare addresses.
    const bool button = QByteArray(c.opener) == "Button1";
    auto details = RecordNextBox(c.answer);
    // The click runs inside a real event loop because Qt asks the program to quit only through
    // that loop. The result therefore tells a window that was merely hidden from a program that
    // really ended.
    const bool ended = test::EndsTheProgram([&] {
        if (button) QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
        else test::ClickMenuItem(Bar(), N1(), Action("N7"));
    });
    ASSERT_TRUE(details->shown);
    EXPECT_EQ(details->title, button ? QStringLiteral("Confirm") : QStringLiteral("Information"));
    EXPECT_EQ(details->icon, button ? QMessageBox::Question : QMessageBox::Information);
    EXPECT_EQ(details->text, button ? QStringLiteral("Желаете завершить работу с программой \"ЗЕМРАС\"?")
                                    : QStringLiteral("Завершить работу с программой?"));
    EXPECT_EQ(details->buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    EXPECT_EQ(details->defaultButton, QStringLiteral("OK"));
    EXPECT_EQ(details->escapeButton, QStringLiteral("Cancel"));
    EXPECT_EQ(details->labelFormat, Qt::PlainText);
    EXPECT_EQ(form->isVisible(), !c.closes);
    EXPECT_EQ(ended, c.closes);
    if (!c.closes) {
        // Everything as it was: the window still takes input.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(form->isEnabled());
    }
}

// Two openers times three answers. Only Enter closes the window, as it presses the default button
// OK; Esc and the close box both end in Cancel, the escape button.
INSTANTIATE_TEST_SUITE_P(Exit, ExitConfirmation,
                         ::testing::Values(ExitCase{"ButtonEnter", "Button1", PressEnter, true},
                                           ExitCase{"ButtonEscape", "Button1", PressEscape, false},
                                           ExitCase{"ButtonCloseBox", "Button1", CloseBox, false},
                                           ExitCase{"MenuEnter", "N7", PressEnter, true},
                                           ExitCase{"MenuEscape", "N7", PressEscape, false},
                                           ExitCase{"MenuCloseBox", "N7", CloseBox, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindow, CloseBoxEndsTheProgramWithoutAsking) {
    test::NoBoxWatch boxes;
    // close() returns true when the window accepts the request. The form is then gone as the last
    // open window, which makes Qt ask the loop to quit.
    EXPECT_TRUE(test::EndsTheProgram([&] { EXPECT_TRUE(form->close()); }));
    EXPECT_FALSE(boxes.sawBox());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindow, ExitButtonShowsItsHintOnTwoLines) {
    auto* button = Find<QPushButton>("Button1");
    EXPECT_EQ(button->toolTipDuration(), 2500);
    // The event is sent directly, so the test does not wait for the hover delay. It needs the same
    // point twice, in the button's coordinates and in those of the screen.
    QHelpEvent rest(QEvent::ToolTip, QPoint(10, 10), button->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(button, &rest);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Выход из программы\nбез сохранения итогов расчетов"));
    // The tooltip belongs to the application and not to the form, so destroying the form in
    // TearDown is not relied on to remove it.
    QToolTip::hideText();
}

}  // namespace
}  // namespace zemras::ui
