// The floor of the route bill's PDF: QPdfWriter and QPainter alone drawing
// as many texts, lines and pages as the bill draws, so that bench/route/run
// can say how far the program's PDF export is above what Qt costs.
//
//   route_pdf_floor BILL.csv TABLE_PAGES PARTS PAGES TEXTS LINES OUT.pdf
//
// The cells of a CSV bill (as the program exports it) are read beforehand;
// then, timed: an A4 landscape PDF at 600 dpi of PAGES pages. The table
// goes on TABLE_PAGES pages in PARTS parts, each part its share of the
// columns led by the first three (as the bill repeats №, ПК начала and ПК
// конца), the rows in blocks, a part a page; each page headed by its
// captions and footed by one line of text; each row's non-empty cells drawn
// as texts at their column and its frame (a bottom line and the column
// rules) as the thinnest lines in one call. The pages after the table (the
// bill's drawings) get the rest of TEXTS and LINES (depths, and lines in
// one call a page) and a polyline each, as the profile. One font, set once;
// no measuring, no alignment.
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPdfWriter>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // Fonts without a display, as the program's exports have them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 8) {
        std::fprintf(stderr, "usage: route_pdf_floor BILL.csv TABLE_PAGES PARTS PAGES TEXTS LINES OUT.pdf\n");
        return 2;
    }
    QFile bill(QString::fromLocal8Bit(argv[1]));
    if (!bill.open(QIODevice::ReadOnly)) return 1;
    QList<QStringList> rows;
    for (const QByteArray& line : bill.readAll().split('\n')) {
        QString text = QString::fromUtf8(line).remove(QChar(0xFEFF)).remove(QLatin1Char('\r'));
        if (!text.isEmpty()) rows << text.split(QLatin1Char(';'));
    }
    if (rows.size() < 2) return 1;
    const QStringList captions = rows.takeFirst();
    const int parts = std::max(1, std::atoi(argv[3]));
    const int tablePages = std::max(parts, std::atoi(argv[2]) / parts * parts);
    const int pages = std::max(tablePages + 1, std::atoi(argv[4]));
    const long wantedTexts = std::atol(argv[5]), wantedLines = std::atol(argv[6]);
    const qsizetype blocks = tablePages / parts;
    const qsizetype rowsPerBlock = (rows.size() + blocks - 1) / blocks;
    // Each part: the three leading columns, then its share of the others.
    constexpr qsizetype kLeading = 3;
    QList<QList<qsizetype>> columnsOfPart(parts);
    for (qsizetype k = kLeading; k < captions.size(); ++k) {
        columnsOfPart[(k - kLeading) * parts / (captions.size() - kLeading)] << k;
    }
    for (QList<qsizetype>& columns : columnsOfPart) {
        for (qsizetype k = kLeading - 1; k >= 0; --k) columns.prepend(k);
    }

    const auto start = std::chrono::steady_clock::now();
    long texts = 0, lines = 0;
    {
        QPdfWriter writer(QString::fromLocal8Bit(argv[7]));
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(7);
        painter.setFont(font);
        // The thinnest line the device draws, as the bill's frame.
        painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 0));
        const QRect page = writer.pageLayout().paintRectPixels(writer.logicalDpiX());
        const double rowHeight = (page.height() * 0.8) / rowsPerBlock;
        QList<QLineF> frame;
        int pagesDrawn = 0;
        for (qsizetype first = 0; first < rows.size(); first += rowsPerBlock) {
            for (const QList<qsizetype>& columns : columnsOfPart) {
                if (pagesDrawn++ > 0) writer.newPage();
                const double columnWidth = double(page.width()) / columns.size();
                for (qsizetype c = 0; c < columns.size(); ++c)
                    painter.drawText(QPointF(c * columnWidth, rowHeight), captions[columns[c]]);
                texts += columns.size();
                for (qsizetype r = first; r < std::min(rows.size(), first + rowsPerBlock); ++r) {
                    const double y = rowHeight * double(r - first + 2);
                    const QStringList& cells = rows[r];
                    for (qsizetype c = 0; c < columns.size(); ++c) {
                        if (columns[c] >= cells.size() || cells[columns[c]].isEmpty()) continue;
                        painter.drawText(QPointF(c * columnWidth + 20, y - rowHeight * 0.3), cells[columns[c]]);
                        ++texts;
                    }
                    frame.clear();
                    frame << QLineF(0, y, page.width(), y);
                    for (qsizetype c = 0; c <= columns.size(); ++c)
                        frame << QLineF(c * columnWidth, y - rowHeight, c * columnWidth, y);
                    painter.drawLines(frame);
                    lines += frame.size();
                }
                painter.drawText(QPointF(page.width() - 600, page.height() - 20), QStringLiteral("Лист"));
                ++texts;
            }
        }
        // The drawings' pages: the texts (short figures, as the profile's
        // labels) and lines left, shared out evenly.
        const int drawingPages = pages - pagesDrawn;
        const long textsLeft = std::max(0L, wantedTexts - texts), linesLeft = std::max(0L, wantedLines - lines);
        for (int p = 0; p < drawingPages; ++p) {
            writer.newPage();
            const long pageTexts = textsLeft * (p + 1) / drawingPages - textsLeft * p / drawingPages;
            const long pageLines = linesLeft * (p + 1) / drawingPages - linesLeft * p / drawingPages;
            for (long t = 0; t < pageTexts; ++t) {
                const qsizetype r = (p * pageTexts + t) % rows.size();
                painter.drawText(QPointF(page.width() * double(t) / std::max(1L, pageTexts), page.height() * 0.4),
                                 rows[r][4]);
            }
            texts += pageTexts;
            frame.clear();
            for (long l = 0; l < pageLines; ++l) {
                const double x = page.width() * double(l) / std::max(1L, pageLines);
                frame << QLineF(x, page.height() * 0.1, x, page.height() * 0.5);
            }
            painter.drawLines(frame);
            lines += frame.size();
            QPolygonF profile;
            for (int k = 0; k <= 50; ++k)
                profile << QPointF(page.width() * k / 50.0, page.height() * (0.2 + (k % 3) * 0.05));
            painter.drawPolyline(profile);
        }
        painter.end();
        pagesDrawn += drawingPages;
        std::setlocale(LC_NUMERIC, "C");  // figures with a point, whatever the locale
        std::printf("floor_pages %d\n", pagesDrawn);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("floor_texts %ld\nfloor_lines %ld\nfloor_pdf_seconds %.6f\n", texts, lines, seconds);
    return 0;
}
