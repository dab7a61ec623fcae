// The route window's messages quote what the user pasted or opened as every
// message of the route program does: short, and with nothing invisible.
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>

#include "RouteWindowFixture.h"
#include "support/ModalBox.h"

namespace zemras::test {
namespace {

// What a label or the terminal would act on instead of showing.
const QRegularExpression kInvisible(
    QStringLiteral("[\\x{0}-\\x{1F}\\x{7F}-\\x{9F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));

TEST_F(RouteWindowTest, APastedCellIsQuotedShortAndVisibleInTooltipsAndTheStatusBar) {
    TypeDefaults("0,8", "0,5", "100", "0,1");
    TypeRows({{"ПК0+00", "1,5"}, {"ПК1+00", "2"}});
    // Copied from somewhere that put an escape sequence and a bidirectional
    // control into the depth.
    QGuiApplication::clipboard()->setText(QStringLiteral("1\x1b[2J\u202e") + QString(60, u'x') + QStringLiteral("end"));
    Pickets()->setFocus();
    Pickets()->setCurrentIndex(Pickets()->model()->index(0, 1));
    Key(Qt::Key_V, Qt::ControlModifier);
    const QString message = QStringLiteral("«1\\x1B[2J\\u202E") + QString(6, u'x') + u'…' + QString(16, u'x') +
                            QStringLiteral("end» — не число.");
    EXPECT_EQ(TipOf(Pickets(), 0, 1), message);
    EXPECT_EQ(TipOf(Bill(), 0, 0), message);
    Pickets()->setCurrentIndex(Pickets()->model()->index(1, 0));
    Pickets()->setCurrentIndex(Pickets()->model()->index(0, 1));
    EXPECT_EQ(window_->statusBar()->currentMessage(), message);
}

TEST_F(RouteWindowTest, AnOpenedFilesKeyIsQuotedShortAndVisibleInTheBox) {
    QFile file(Path(QStringLiteral("key.zroute")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "{\"format\": \"zemras-route\", \"version\": 1, \"columns\": [\"ПК\", \"Глубина\"], \"rows\": [], "
        "\"\\u001b]0;title\\u0007" +
        QByteArray(100, 'k') + "\": 1}");
    file.close();
    auto seen = AnswerNextModal([](QWidget* box) { PressEnter(box); });
    EXPECT_FALSE(window_->OpenFile(file.fileName()));
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_FALSE(kInvisible.match(seen->text).hasMatch()) << seen->text.toStdString();
    const QString key = QStringLiteral("«\\x1B]0;title\\x07") + QString(4, u'k') + u'…' + QString(19, u'k') + u'»';
    EXPECT_TRUE(seen->text.contains(QStringLiteral("key.zroute: ключ ") + key)) << seen->text.toStdString();
}

}  // namespace
}  // namespace zemras::test
