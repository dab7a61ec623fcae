// What Qt itself says in the route window: no warning on its start and in
// its boxes, and Qt's own dialogs (file dialogs, the print preview) in
// Russian under the Russian locale.
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "RouteWindowFixture.h"
#include "common/Look.h"
#include "window/QtTranslations.h"
#include "window/WindowBoxes.h"

namespace zemras::test {
namespace {

QStringList* gQtMessages = nullptr;

void KeepQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) gQtMessages->append(text);
}

// Qt's warnings while the window starts, as the program starts it (its look,
// then the window), and shows a message box.
TEST(RouteWindowQtTexts, StartAndBoxesPrintNoQtWarning) {
    QStringList messages;
    gQtMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(KeepQtMessage);
    {
        zemras::ui::InstallApplicationLook();
        RouteWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A file command's box, answered with Enter as a person would.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
        });
        route::window::ShowFileError(&window, QStringLiteral("Файл не найден."));
        window.setWindowModified(false);
    }
    qInstallMessageHandler(previous);
    gQtMessages = nullptr;
    // The offscreen platform's own notices are not the window's.
    messages.removeIf(
        [](const QString& m) { return m.contains("propagateSizeHints") || m.contains("XDG_RUNTIME_DIR"); });
    EXPECT_EQ(messages, QStringList());
}

bool HasCyrillic(const QString& text) { return text.contains(QRegularExpression(QStringLiteral("[а-яА-Я]"))); }

class RouteWindowQtDialogs : public ::testing::Test {
protected:
    // A Russian user's locale, whatever the test's environment has.
    static void SetUpTestSuite() {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        ASSERT_TRUE(route::window::LoadQtTranslations(QCoreApplication::instance()));
    }
};

TEST_F(RouteWindowQtDialogs, AFileDialogIsInRussian) {
    QFileDialog dialog(nullptr, QStringLiteral("Открыть трассу"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QLabel* fileName = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(fileName, nullptr);
    EXPECT_TRUE(fileName->text().remove(u'&').contains(QStringLiteral("Имя файла"))) << fileName->text().toStdString();
    const QLabel* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_TRUE(HasCyrillic(lookIn->text())) << lookIn->text().toStdString();
    const QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    ASSERT_FALSE(buttons->buttons().isEmpty());
    for (const QAbstractButton* button : buttons->buttons())
        EXPECT_TRUE(HasCyrillic(button->text())) << button->text().toStdString();
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Отмена"));
}

TEST_F(RouteWindowQtDialogs, ThePrintPreviewsToolbarIsInRussian) {
    QPrintPreviewDialog preview;
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    QStringList english;
    int named = 0;
    for (const QAction* action : preview.findChildren<QAction*>()) {
        if (action->isSeparator() || action->text().isEmpty()) continue;
        ++named;
        if (!HasCyrillic(action->text())) english << action->text();
    }
    EXPECT_GT(named, 10);
    EXPECT_EQ(english, QStringList());
}

}  // namespace
}  // namespace zemras::test
