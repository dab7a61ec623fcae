// Rules every window shares: the default error display, the hint rule, the
// window drag, and the look (face, hint delay, box buttons).
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <QScreen>
#include <QGuiApplication>
#include "FrameTestSupport.h"
#include "support/ModalBox.h"
#include "common/ShowException.h"
#include "common/AppTitle.h"
#include "common/Bind.h"
#include "common/Hints.h"
#include "common/KeyFilter.h"
#include "common/Look.h"
#include "common/Messages.h"
#include "common/WindowDrag.h"
#include "zemras/errors.h"

namespace zemras::ui {
namespace {

using test::PressEnter;
using test::PressEscape;
using test::RecordNextBox;

// One failing handler and the text its error box must show. The instances below differ only in
// what is thrown, so a new message rule needs just another row.
struct ErrorCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and made of
    // letters and digits only, as googletest demands.
    const char* name;
    std::function<void()> fail;
    // UTF-8 text expected in the box, after the period rule has been applied to the thrown
    // message.
    const char* shown;
};

class ErrorDisplay : public ::testing::TestWithParam<ErrorCase> {};

// A handler that fails, bound like every handler, run by a click.
TEST_P(ErrorDisplay, ShowsTheMessageWithThePeriodRuleAsPlainText) {
    const ErrorCase& c = GetParam();
    QWidget window;
    auto* field = new QLineEdit(QStringLiteral("kept"), &window);
    auto* button = new QPushButton(QStringLiteral("РАСЧЕТ"), &window);
    button->move(0, 30);
    bool resumed = false;
    // The exception has to be caught inside what BindClick connects: the click below is an
    // ordinary Qt event, and the test can go on after it only if nothing escapes. The flag set
    // after the failing call shows whether the handler was wrongly continued.
    BindClick(button, &window, [&] {
        field->setText(QStringLiteral("written"));
        c.fail();
        resumed = true;
    });
    window.show();

    // The same click is made twice, closed once with Enter and once with Escape, so both keys must
    // dismiss a box that has only an OK button, and the second failure must be shown just like the
    // first.
    for (auto answer : {PressEnter, PressEscape}) {
        // Armed before the click, because the box opens and is answered while the click is still
        // being handled; the details are read straight afterwards.
        auto details = RecordNextBox(answer);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(details->shown);
        EXPECT_EQ(details->title, ApplicationTitle());
        EXPECT_EQ(details->icon, QMessageBox::Critical);
        EXPECT_EQ(details->buttons, QStringList{QStringLiteral("OK")});
        EXPECT_EQ(details->text, QString::fromUtf8(c.shown));
        EXPECT_EQ(details->textFormat, Qt::PlainText);
        // The label inside the box is checked as well as the box's own properties: with automatic
        // format detection the Markup case would lose its tags and show a bold 1.
        EXPECT_EQ(details->labelText, QString::fromUtf8(c.shown));
        EXPECT_EQ(details->labelFormat, Qt::PlainText);
    }
    // The handler ended where it failed; what it wrote stays written, and the
    // window goes on.
    EXPECT_FALSE(resumed);
    EXPECT_EQ(field->text(), QStringLiteral("written"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The period depends on the last character alone. "Floating point overflow" ends in "w", which
// sorts above ".", and gains one; "'1.' is not a number." ends in the period itself and stays;
// "'x' " ends in a blank, code 32 against 46 for the period, and stays too.
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorDisplay,
    ::testing::Values(
        ErrorCase{"Markup", [] { throw EConvertError("'<b>1</b>' is not a valid floating point value"); },
                  "'<b>1</b>' is not a valid floating point value."},
        ErrorCase{"Empty", [] { throw EConvertError("'' is not a valid floating point value"); },
                  "'' is not a valid floating point value."},
        ErrorCase{"Overflow", [] { throw EOverflow("Floating point overflow"); }, "Floating point overflow."},
        // A last character at or below "." gets no period.
        ErrorCase{"EndsWithPeriod", [] { throw EConvertError("'1.' is not a number."); }, "'1.' is not a number."},
        ErrorCase{"EndsWithBlank", [] { throw EConvertError("'x' "); }, "'x' "}),
    [](const auto& info) { return std::string(info.param.name); });

// Letters typed into a filtered field are discarded; Ctrl shortcuts are
// commands and pass, whatever text the platform attaches to them.
TEST(KeyFilter, LettersAreDiscardedCtrlShortcutsPass) {
    QWidget window;
    auto* field = new QLineEdit(QStringLiteral("12"), &window);
    // The filter is given object names, so the field needs its name before the filter is
    // installed.
    field->setObjectName(QStringLiteral("Edit2"));
    InstallKeyFilter(&window, {"Edit2"});
    window.show();
    field->setFocus();
    // Puts the cursor behind "12" with nothing selected, so that typed characters are appended
    // rather than replacing the text.
    field->end(false);
    // QTest::keyClicks reduces each character to Latin-1, which has no Cyrillic, so these letters
    // are sent as hand-made key events carrying the text. sendEvent delivers at once, which lets
    // the event live on the stack.
    const auto type = [field](const QString& typed) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(field, &press);
    };
    QTest::keyClicks(field, QStringLiteral("a5"));
    type(QStringLiteral("Я"));
    QTest::keyClicks(field, QStringLiteral("z,"));
    type(QStringLiteral("ё"));
    // Step by step: "12" takes the 5 but not the a, Я is dropped, z is dropped and the comma kept,
    // giving "125,". The ё is kept: it lies outside the unbroken Unicode run from А to я, and the
    // expected text pins that.
    EXPECT_EQ(field->text(), QStringLiteral("125,ё"));
    // Select-all is the visible proof that the shortcut got through: the whole text ends up
    // selected and no letter is inserted.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), QStringLiteral("125,ё"));
}

// The rule leaves two results: the stored hint has a carriage return for each @, while the tooltip
// has a line feed, which is what Qt breaks lines on. "a@b@c" is thus stored as "a\rb\rc" and shown
// on three lines. A hint that is not to be shown is still rewritten in the property, but its
// tooltip stays empty.
TEST(HintRule, EveryAtBecomesALineBreakOnceOnlyShownHintsBecomeTooltips) {
    QWidget window;
    struct Control {
        const char* name;
        QVariant hint;
        bool shown;
        QString stored;   // the hint after the rule
        QString tooltip;  // what the pointer shows
    };
    const Control controls[] = {
        {"Two", QStringLiteral("a@b@c"), true, QStringLiteral("a\rb\rc"), QStringLiteral("a\nb\nc")},
        {"Doubled", QStringLiteral("@@x"), true, QStringLiteral("\r\rx"), QStringLiteral("\n\nx")},
        {"NoAt", QStringLiteral("plain hint"), true, QStringLiteral("plain hint"), QStringLiteral("plain hint")},
        {"NotShown", QStringLiteral("kept@here"), false, QStringLiteral("kept\rhere"), QString()},
        {"NoHint", QVariant(), true, QString(), QString()},
    };
    auto* box = new QGroupBox(&window);  // nested controls are reached too
    for (const Control& c : controls) {
        auto* control = new QLabel(QString::fromLatin1(c.name), box);
        control->setObjectName(QString::fromLatin1(c.name));
        // An invalid hint is not set at all, so the NoHint row covers a control that lacks the
        // property, not one with an empty hint.
        if (c.hint.isValid()) control->setProperty("hint", c.hint);
        control->setProperty("showHint", c.shown);
    }
    ApplyHintRule(&window);
    for (const Control& c : controls) {
        auto* control = window.findChild<QLabel*>(QString::fromLatin1(c.name));
        EXPECT_EQ(control->property("hint").toString(), c.stored) << c.name;
        EXPECT_EQ(control->toolTip(), c.tooltip) << c.name;
        if (!c.tooltip.isEmpty()) {
            EXPECT_EQ(control->toolTipDuration(), 2500) << c.name;
        }
    }
}

// The drag on a surface, seen through the move that follows the pointer
// (the offscreen desktop refuses a system move, as some desktops do).
class WindowDrag : public ::testing::Test {
protected:
    // The label and the field lie on the draggable surface, so a press on them is inside its
    // rectangle yet lands on another widget. The window owns all of them through Qt's parent
    // chain, and the raw pointers are never deleted here.
    void SetUp() override {
        window.setGeometry(100, 100, 400, 300);
        surface = new QGroupBox(QStringLiteral("Исходные данные"), &window);
        surface->setGeometry(10, 10, 300, 200);
        label = new QLabel(QStringLiteral("Глубина, м"), surface);
        label->setGeometry(10, 30, 100, 13);
        field = new QLineEdit(surface);
        field->setGeometry(10, 50, 60, 21);
        plain = new QGroupBox(&window);  // a surface without the rule
        plain->setGeometry(320, 10, 70, 70);
        InstallWindowDrag(surface);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Taken only after the window is exposed, when the platform has settled its position.
        start = window.pos();
    }

    // Press at `at` (in `target`), move the pointer by `by`, release.
    QPoint Drag(QWidget* target, QPoint at, QPoint by) {
        // Both points are in the target's own coordinates and the result is the distance the
        // window travelled, so drags can follow one another without putting the window back. The
        // target moves along with the window, so the release at the same local point must not add
        // a second move.
        const QPoint before = window.pos();
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        QTest::mouseMove(target, at + by);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at + by);
        return window.pos() - before;
    }

    QWidget window;
    QGroupBox* surface = nullptr;
    QLabel* label = nullptr;
    QLineEdit* field = nullptr;
    QGroupBox* plain = nullptr;
    QPoint start;
};

TEST_F(WindowDrag, PressOnTheSurfacesFreeAreaMovesTheWholeWindow) {
    EXPECT_EQ(Drag(surface, QPoint(200, 150), QPoint(40, 25)), QPoint(40, 25));
    // And again from the new place, with another button.
    EXPECT_EQ(Drag(surface, QPoint(150, 100), QPoint(-30, 10)), QPoint(-30, 10));
}

TEST_F(WindowDrag, PressOnAControlInsideOrOnAnotherSurfaceDoesNotDrag) {
    EXPECT_EQ(Drag(label, QPoint(5, 5), QPoint(40, 25)), QPoint(0, 0));
    EXPECT_EQ(Drag(field, QPoint(5, 5), QPoint(40, 25)), QPoint(0, 0));
    EXPECT_EQ(Drag(plain, QPoint(30, 30), QPoint(40, 25)), QPoint(0, 0));
    // Compares with the position from SetUp, so small moves cannot add up unnoticed over the three
    // drags.
    EXPECT_EQ(window.pos(), start);
}

TEST(WindowDragRegistration, OneLinePerSurfaceByNameSharingOneRule) {
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto* first = new QGroupBox(&window);
    first->setObjectName(QStringLiteral("GroupBox1"));
    first->setGeometry(0, 0, 100, 100);
    auto* second = new QGroupBox(first);
    second->setObjectName(QStringLiteral("GroupBox4"));
    second->setGeometry(10, 20, 80, 70);
    // The second group box is nested in the first and both carry the rule. A press on the inner
    // one must move the window once: from (40, 40) to (60, 50) is exactly (20, 10).
    InstallWindowDrag(&window, {"GroupBox1", "GroupBox4"});
    InstallWindowDrag(&window, {"GroupBox1"});  // registering twice changes nothing
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint before = window.pos();
    QTest::mousePress(second, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(second, QPoint(60, 50));
    QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(60, 50));
    EXPECT_EQ(window.pos() - before, QPoint(20, 10));
}

TEST(Look, FormsFaceAtElevenPixelsWithItsStandIn) {
    const QFont font = QApplication::font();
    EXPECT_EQ(font.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(font.pixelSize(), 11);
    const QString real = QFontInfo(font).family();
    if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) {
        EXPECT_EQ(real, QStringLiteral("Liberation Sans"));
    }
    EXPECT_EQ(QFontInfo(QLabel().font()).pixelSize(), 11);
}

TEST(Look, HintsWaitHalfASecondAndBoxesShowOkFirstCentred) {
    QStyle* style = QApplication::style();
    EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
    EXPECT_EQ(style->styleHint(QStyle::SH_DialogButtonLayout), QDialogButtonBox::WinLayout);
    EXPECT_TRUE(style->styleHint(QStyle::SH_MessageBox_CenterButtons));
    InstallApplicationLook();  // a second call keeps the same style
    // Setting another application style would delete the old one, so the pointer is only compared
    // here. The look must already be installed when this test starts, since its own call comes
    // last.
    EXPECT_EQ(QApplication::style(), style);
}

// Boxes come up centred on the screen, also when the window that opened
// them has been moved into a corner.
TEST(Messages, BoxesAreCentredOnTheScreen) {
    QWidget window;
    window.setGeometry(0, 0, 200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    for (const std::function<void()>& open : std::vector<std::function<void()>>{
             [] { ShowMessage(QStringLiteral("строка 1\n\rстрока 2")); },
             [] { ShowException(QStringLiteral("Floating point overflow")); },
             [] { MessageDlgOkCancel(QStringLiteral("Завершить работу с программой?"), MsgDlgType::Information); }}) {
        QPoint boxCentre;
        // The centre has to be read while the box is still open, hence inside the answer, which
        // then closes it. Without a box the point stays (0, 0) and the distance check fails.
        test::AnswerNextModal([&](QWidget* box) {
            boxCentre = box->geometry().center();
            PressEscape(box);
        });
        open();
        // The distance is the horizontal and vertical offsets added together, so 8 pixels is the
        // allowance for both.
        EXPECT_LE((boxCentre - screenCentre).manhattanLength(), 8);  // over the window it would be far off
    }
}

// Two pairs in a row give two breaks, hence an empty line, and the blank after the last pair
// survives.
TEST(Messages, EachLineFeedCarriageReturnPairIsOneLineBreak) {
    EXPECT_EQ(ShownLines(QStringLiteral("a\n\rb\n\r\n\r ")), QStringLiteral("a\nb\n\n "));
    EXPECT_EQ(ShownLines(QStringLiteral("no break")), QStringLiteral("no break"));
}

}  // namespace
}  // namespace zemras::ui
