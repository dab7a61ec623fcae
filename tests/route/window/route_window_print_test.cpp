// The window's printing and its print preview give the PDF's sheets: the
// same pages with the same texts, for a route whose table goes on in parts.
#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>

#include "RouteWindowFixture.h"
#include "tests/model/SampleRoutes.h"
#include "io/RouteIo.h"
#include "support/ModalBox.h"

namespace zemras::test {
namespace {

// The text of each page, as pdftotext reads it.
QStringList PdfPages(const QString& path) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Figures as long as they come: the table is wider than a sheet and goes
// on in parts.
void WriteWideRoute(const QString& path, int sections) {
    route::RouteDocument document =
        RouteWithDefaults({}, {.bottomWidth = "0,812345678901234", .diameter = "315,123456789012"});
    for (int i = 0; i <= sections; ++i) {
        route::RouteRow row;
        row.cells.Set(0, std::to_string(37 * i) + ",123456789");
        row.cells.Set(1, i % 2 ? "1,512345678901" : "2,2512345678901");
        document.rows.push_back(row);
    }
    route::WriteRouteFile(document, path);
}

TEST_F(RouteWindowTest, PrintAndPreviewGiveThePdfsSheets) {
    WriteWideRoute(Path("wide.zroute"), 70);
    ASSERT_TRUE(window_->OpenFile(Path("wide.zroute")));
    ASSERT_TRUE(window_->ExportTo(Path("bill.pdf"), QStringLiteral("pdf")));
    const QStringList pdf = PdfPages(Path("bill.pdf"));
    // Two blocks of rows in two parts each, then the drawings.
    ASSERT_GT(pdf.size(), 4);
    for (int n = 0; n < 4; ++n) {
        EXPECT_TRUE(pdf[n].contains(QStringLiteral("ПК начала"))) << n;
        EXPECT_TRUE(pdf[n].contains(QStringLiteral("Лист %1 из %2").arg(n + 1).arg(pdf.size()))) << n;
    }

    // The window's print path, to a PDF printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path("printed.pdf"));
    ASSERT_TRUE(window_->PrintTo(printer));
    EXPECT_EQ(PdfPages(Path("printed.pdf")), pdf);

    // The preview as the menu opens it: its pages, and what its own print
    // command sends to its printer.
    int previewPages = -1;
    auto seen = AnswerNextModal([&](QWidget* dialog) {
        QApplication::processEvents();
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        previewPages = preview->pageCount();
        QPrinter* target = static_cast<QPrintPreviewDialog*>(dialog)->printer();
        target->setOutputFormat(QPrinter::PdfFormat);
        target->setOutputFileName(Path("previewed.pdf"));
        preview->print();
        dialog->close();
    });
    QAction* command = nullptr;
    for (QAction* action : window_->findChildren<QAction*>())
        if (action->text().remove(u'&') == "Предварительный просмотр…") command = action;
    ASSERT_NE(command, nullptr);
    command->trigger();
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(previewPages, pdf.size());
    EXPECT_EQ(PdfPages(Path("previewed.pdf")), pdf);
}

}  // namespace
}  // namespace zemras::test
