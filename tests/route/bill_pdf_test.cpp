// The PDF bill as a reader of the file finds it: every word's box from
// pdftotext -bbox, against the paint rectangle inside the sheet's margins,
// the body's size, the columns that name a section on every table sheet,
// "Лист N из M" against the file's pages, every cell's text whole, and the
// title and signature blocks.
#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "export/BillExport.h"
#include "model/RouteBill.h"
#include "model/RouteDocument.h"
#include "tests/model/SampleRoutes.h"

namespace zemras::route {
namespace {

// A4 landscape in points, its margins 10 mm.
constexpr double kWidth = 842, kHeight = 595, kMargin = 10 / 25.4 * 72;
// A word's box is its font's ascent and descent high: 1,117 of the size
// for Liberation Sans.
constexpr double kBoxPerPoint = 0.905 + 0.212;

struct Word {
    QString text;
    double left, top, right, bottom;
};
using Page = std::vector<Word>;

std::vector<Page> PdfWords(const QString& path) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(60000));
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    std::vector<Page> pages;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("page")) {
            EXPECT_DOUBLE_EQ(xml.attributes().value("width").toDouble(), kWidth);
            EXPECT_DOUBLE_EQ(xml.attributes().value("height").toDouble(), kHeight);
            pages.emplace_back();
        } else if (xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            const Word word{{},
                            a.value("xMin").toDouble(),
                            a.value("yMin").toDouble(),
                            a.value("xMax").toDouble(),
                            a.value("yMax").toDouble()};
            pages.back().push_back(word);
            pages.back().back().text = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return pages;
}

const Word* Find(const Page& page, const QString& text) {
    for (const Word& word : page)
        if (word.text == text) return &word;
    return nullptr;
}

// The page's words on one line each, in reading order, as pdftotext -layout
// would join them.
QString LineOf(const Page& page, const Word& first) {
    QString line;
    for (const Word& word : page)
        if (std::abs(word.top - first.top) < 1 && word.left >= first.left) line += word.text + u' ';
    return line.trimmed();
}

RouteDocument Route(int sections, double step, const std::string& depthTail = "") {
    return test::SurveyedRoute(sections, step, "/somewhere/route.csv", depthTail);
}

// Figures as long as they come: the table is wider than a sheet at 7 pt.
RouteDocument WideRoute(int sections) {
    RouteDocument d = Route(sections, 37.123456789, "12345678901");
    d.defaults[Index(RouteColumn::Diameter)] = "315,123456789012";
    d.defaults[Index(RouteColumn::BottomWidth)] = "0,812345678901234";
    return d;
}

class BillPdf : public ::testing::Test {
protected:
    std::vector<Page> Export(const RouteDocument& document) {
        const QString path = dir_.filePath(QStringLiteral("bill%1.pdf").arg(++count_));
        ExportBill(document, BillFormat::Pdf, path);
        return PdfWords(path);
    }
    QTemporaryDir dir_;
    int count_ = 0;
};

// Every table sheet: its words inside the margins in the body's size or
// larger, №, ПК начала and ПК конца at its head and a picket on each of its
// rows, every text of every row whole somewhere among the table's words;
// "Лист N из M" on every sheet with M the file's pages.
TEST_F(BillPdf, EverySheetKeepsTheRuleOfPrintedSheets) {
    struct Case {
        const char* name;
        RouteDocument document;
        double points;
        int tableSheets;  // 0: as many as the figures' lengths take
    };
    RouteDocument rounded = Route(60, 50);
    rounded.decimals = 2;
    // 35 sections of 20 m fill the first sheet: Итого and the signatures
    // open the second.
    const Case cases[] = {
        {"plain", Route(60, 50), 7, 2},
        {"rounded", rounded, 8, 0},
        {"wide", WideRoute(70), 7, 4},
        {"filled", Route(35, 20), 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Page> pages = Export(c.document);
        const int count = static_cast<int>(pages.size());
        // The table's sheets come first, each headed by its columns'
        // captions; the drawings' sheets follow.
        const int tableSheets = static_cast<int>(std::count_if(
            pages.begin(), pages.end(), [](const Page& page) { return Find(page, QStringLiteral("№")) != nullptr; }));
        if (c.tableSheets > 0) {
            EXPECT_EQ(tableSheets, c.tableSheets);
        }
        ASSERT_LT(tableSheets, count);
        QStringList tableWords;
        for (int n = 0; n < count; ++n) {
            SCOPED_TRACE("sheet " + std::to_string(n + 1));
            const Page& page = pages[static_cast<std::size_t>(n)];
            for (const Word& word : page) {
                EXPECT_GE(word.left, kMargin - 0.5) << word.text.toStdString();
                EXPECT_GE(word.top, kMargin - 0.5) << word.text.toStdString();
                EXPECT_LE(word.right, kWidth - kMargin + 0.5) << word.text.toStdString();
                EXPECT_LE(word.bottom, kHeight - kMargin + 0.5) << word.text.toStdString();
            }
            const Word* sheet = Find(page, QStringLiteral("Лист"));
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(LineOf(page, *sheet), QStringLiteral("Лист %1 из %2").arg(n + 1).arg(count));
            if (n >= tableSheets) continue;  // the drawings
            for (const Word& word : page) {
                EXPECT_GE(word.bottom - word.top, c.points * kBoxPerPoint - 0.05) << word.text.toStdString();
                tableWords << word.text;
            }
            ASSERT_NE(Find(page, QStringLiteral("№")), nullptr);
            EXPECT_TRUE(page.end() !=
                        std::find_if(page.begin(), page.end(), [](const Word& w) { return w.text == "начала"; }));
            EXPECT_TRUE(page.end() !=
                        std::find_if(page.begin(), page.end(), [](const Word& w) { return w.text == "конца"; }));
            const bool onlyTotals = std::none_of(page.begin(), page.end(), [](const Word& w) {
                return w.text.contains(QRegularExpression(QStringLiteral("^ПК\\d")));
            });
            EXPECT_EQ(onlyTotals, c.name == std::string("filled") && n == tableSheets - 1);
        }
        const RouteBill bill(c.document);
        bill.forEach([&](const BillRow& row) {
            for (const std::string& text : row.texts())
                if (!text.empty()) {
                    EXPECT_TRUE(tableWords.contains(QString::fromStdString(text))) << text;
                }
        });
    }
}

// The object's data over the table, the date as given or today's, and under
// Итого "Составил" and "Проверил" with their names on the table's last sheet.
TEST_F(BillPdf, TitleAndSignatureBlocks) {
    RouteDocument document = WideRoute(10);
    document.title = {"Школа № 5, ул. Ленина", "ООО «Заказчик»", "Иванов И. И.", "Петров П. П.", ""};
    std::vector<Page> pages = Export(document);
    ASSERT_EQ(pages.size(), 3u);
    const Page& first = pages[0];
    for (const QString& line : {QStringLiteral("Объект: Школа № 5, ул. Ленина"),
                                QStringLiteral("Заказчик: ООО «Заказчик»"), QStringLiteral("Трасса: route.csv"),
                                "Дата: " + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))}) {
        const Word* word = Find(first, line.section(u' ', 0, 0));
        ASSERT_NE(word, nullptr) << line.toStdString();
        EXPECT_EQ(LineOf(first, *word), line);
    }
    EXPECT_EQ(Find(first, QStringLiteral("Составил")), nullptr);
    const Page& last = pages[1];
    const Word* totals = Find(last, QStringLiteral("Итого"));
    ASSERT_NE(totals, nullptr);
    const Word* author = Find(last, QStringLiteral("Составил"));
    const Word* checker = Find(last, QStringLiteral("Проверил"));
    ASSERT_NE(author, nullptr);
    ASSERT_NE(checker, nullptr);
    EXPECT_GT(author->top, totals->bottom);
    EXPECT_GT(checker->top, author->bottom);
    EXPECT_EQ(LineOf(last, *author), QStringLiteral("Составил Иванов И. И."));
    EXPECT_EQ(LineOf(last, *checker), QStringLiteral("Проверил Петров П. П."));

    document.title = {};
    document.title.date = "01.02.2027";
    pages = Export(document);
    const Word* date = Find(pages[0], QStringLiteral("Дата:"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(LineOf(pages[0], *date), QStringLiteral("Дата: 01.02.2027"));
    EXPECT_EQ(Find(pages[0], QStringLiteral("Объект:")), nullptr);
    ASSERT_NE(Find(pages[1], QStringLiteral("Составил")), nullptr);
    EXPECT_EQ(LineOf(pages[1], *Find(pages[1], QStringLiteral("Составил"))), QStringLiteral("Составил"));
}

}  // namespace
}  // namespace zemras::route
