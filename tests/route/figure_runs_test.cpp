// Figures set as glyph runs on a PDF page come out as QPainter::drawText
// writes them: the same page content, byte for byte, whatever the face and
// size the bill uses, with texts that are no figures drawn as before.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <zlib.h>

#include <string>
#include <variant>
#include <vector>

#include "drawing/FigureRuns.h"
#include "drawing/RouteDrawing.h"
#include "io/QtText.h"

namespace zemras::route {
namespace {

// The texts of a bill's sheet: figures, chainages and words of every kind,
// and texts of neither kind (Latin letters, a blank, an exponent, a plus
// with no letter) beside them.
const std::vector<std::string> kTexts = {
    "0",      "1",           "11",    "-0,5",     "1234,567", "9876543210", "0.25", "--,,..", "17",     "ПК12+35,5",
    "ПК0+00", "ПК124+11,75", "Итого", "пластик",  "сталь",    "нет",        "да",   "Ёлка-1", "1,5E-7", "1 234",
    "",       "+1",          "Total", "ПК1+00 м", "71,1-1",   "4,44",
};

// The page content streams of a PDF, inflated.
std::vector<QByteArray> PageContents(const QByteArray& pdf) {
    std::vector<QByteArray> pages;
    for (qsizetype at = pdf.indexOf("stream"); at >= 0; at = pdf.indexOf("stream", at + 1)) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") continue;
        qsizetype start = at + 6;
        if (pdf[start] == '\r') ++start;
        if (pdf[start] != '\n') continue;
        ++start;
        const qsizetype end = pdf.indexOf("endstream", start);
        std::vector<unsigned char> out(64 << 20);
        uLongf size = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(pdf.constData() + start),
                       static_cast<uLong>(end - start)) != Z_OK)
            continue;
        const QByteArray content(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(size));
        if (content.contains("BT")) pages.push_back(content);
    }
    return pages;
}

// The texts in each face the bill uses, figures set to the right of
// their boxes as the bill's columns set them.
sheets::Drawing Sheet() {
    sheets::Drawing drawing;
    double top = 200;
    for (const bool bold : {false, true})
        for (const double points : {6.0, 7.0, 8.0}) {
            double left = 100;
            for (const std::string& text : kTexts) {
                sheets::Text item;
                item.text = text;
                item.font = {points, bold};
                item.box = {left, top, 240, 100};
                item.across = left < 1000 ? sheets::Across::Left : sheets::Across::Right;
                drawing.add(item);
                left += 260;
            }
            top += 150;
        }
    return drawing;
}

// A PDF page of the sheet at 600 dpi, painted by paint(painter).
template <class Paint>
QByteArray PdfOf(const Paint& paint) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        QPainter painter(&writer);
        paint(painter);
    }
    return buffer.data();
}

TEST(FigureRuns, APageOfFiguresIsWhatDrawTextWrites) {
    const sheets::Drawing sheet = Sheet();
    const QByteArray shaped = PdfOf([&](QPainter& painter) {
        painter.save();
        painter.setPen(QPen(QBrush(QColor(0, 0, 0)), 0));
        for (const sheets::Primitive& primitive : sheet.items) {
            const auto& text = std::get<sheets::Text>(primitive);
            painter.setFont(SheetFont(text.font));
            const sheets::Point start = sheets::BaselineStart(text, sheets::TextMeasure(text.font, 600));
            painter.drawText(QPointF(start.x, start.y), ToQString(text.text));
        }
        painter.restore();
    });
    const QByteArray runs = PdfOf([&](QPainter& painter) { PaintDrawing(painter, sheet); });
    const std::vector<QByteArray> expected = PageContents(shaped), got = PageContents(runs);
    ASSERT_EQ(expected.size(), 1u);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_GT(got[0].count("Tj"), 6 * 20);
    EXPECT_EQ(got[0], expected[0]);
}

// The faces the bill prints with set both kinds as runs: a font or a Qt
// whose shaping came out otherwise would lose the speed without a word.
TEST(FigureRuns, TheBillsFacesAreSetAsRunsOnAPdfAndNowhereElse) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    QPainter painter(&writer);
    for (const bool bold : {false, true})
        for (const double points : {6.0, 7.0, 8.0}) {
            std::optional<FigureRuns> runs = FigureRuns::For(SheetFont({points, bold}), painter);
            ASSERT_TRUE(runs) << points << (bold ? " bold" : "");
            for (const char* text : {"-1234,5", "ПК1+00", "пластик"})
                EXPECT_TRUE(runs->draw(painter, {100, 100}, text));
            for (const char* other : {"1,5E-7", "1 234", "", "+1", "Total"})
                EXPECT_FALSE(runs->draw(painter, {100, 100}, other));
        }
    painter.end();
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter onImage(&image);
    EXPECT_FALSE(FigureRuns::For(SheetFont({7, false}), onImage));
}

}  // namespace
}  // namespace zemras::route
