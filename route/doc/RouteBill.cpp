/*
 * Computes the bill of a route: every two neighbouring pickets bound a section, whose parameters
 * come from the row of its first picket or else from the document's defaults. The constructor
 * reads the defaults once; after that section computes one row on demand, and forEach walks the
 * route in order, hands each row to a sink and returns the totals. Both go through readPicket,
 * parametersOf and compute, which turn calculation and number errors into a RouteError naming the
 * place. The const methods write to the shared texts_ caches, so calls on one RouteBill must not
 * overlap in time.
 */
#include "doc/RouteBill.h"

#include "doc/QuotedText.h"
#include "zemras/numtext.h"

namespace zemras::route {
namespace {

using zemras::PipeFamily;

std::string Utf8(const QString& text) { return text.toStdString(); }

// A word cell: the word it is, compared case-insensitively after trimming.
bool IsWord(const QString& text, const char* word) {
    return text.trimmed().compare(QString::fromUtf8(word), Qt::CaseInsensitive) == 0;
}

QString NoPipeWord(const QString& text) { return Quoted(text) + QStringLiteral(" — ожидается «пластик» или «сталь»"); }

QString NoWellsWord(const QString& text) { return Quoted(text) + QStringLiteral(" — ожидается «да» или «нет»"); }

}  // namespace

// Remembers one value and its text, so a run of sections with the same parameter formats it once.
// The reference is good only until a call with another value changes the text, so callers copy it.
// valid covers the first call, when last holds nothing formatted yet.
const std::string& RouteBill::TextCache::Text(double value) {
    if (!valid || value != last) {
        last = value;
        text = zemras::FloatToStr(value, kBillSeparator);
        valid = true;
    }
    return text;
}

const std::array<QString, kBillColumnCount>& BillColumnCaptions() {
    // Built on the first call and shared afterwards, so the returned reference stays good.
    static const std::array<QString, kBillColumnCount> captions = [] {
        std::array<QString, kBillColumnCount> c = {
            QStringLiteral("№"),
            QStringLiteral("ПК начала"),
            QStringLiteral("ПК конца"),
            QStringLiteral("Длина, м"),
            QStringLiteral("Глубина в начале, м"),
            QStringLiteral("Глубина в конце, м"),
            QStringLiteral("Средняя глубина, м"),
            QStringLiteral("Ширина по дну, м"),
            QStringLiteral("Откос"),
            QStringLiteral("Диаметр, мм"),
            QStringLiteral("Песок, м"),
            QStringLiteral("Трубы"),
            QStringLiteral("Колодцы"),
        };
        // The captions above fill columns 0 to 12 and the volumes follow from 13. BillRow::texts
        // and TotalsTexts use the same positions, so a new column has to be put into all three.
        for (std::size_t k = 0; k < zemras::RouteVolumeCaptions.size(); ++k) {
            c[13 + k] = QString::fromUtf8(zemras::RouteVolumeCaptions[k]);
        }
        return c;
    }();
    return captions;
}

// Every family other than Steel is written as plastic.
const char* PipeWord(PipeFamily pipe) { return pipe == PipeFamily::Steel ? kSteelWord : kPlasticWord; }

const char* WellsWord(bool wells) { return wells ? kYesWord : kNoWord; }

// The entries stand in the order of BillColumnCaptions; moving one here without moving its caption
// puts values under the wrong heading.
std::array<std::string, kBillColumnCount> BillRow::texts() const {
    std::array<std::string, kBillColumnCount> t = {
        std::to_string(number), startChainage,  endChainage, section.LengthText, startDepth,
        endDepth,               section.AverageDepthText, bottomWidth, slope,   diameter,
        sand,                   PipeWord(pipe), WellsWord(wells),
    };
    // The seven volumes take columns 13 to 19.
    for (std::size_t k = 0; k < 7; ++k) t[13 + k] = section.VolumeTexts[k];
    return t;
}

// Fills the label in column 0, the length in column 3 and the volumes from 13; the other columns
// stay empty strings, since depths or slopes have no sum.
std::array<std::string, kBillColumnCount> TotalsTexts(const zemras::RouteTotals& totals) {
    std::array<std::string, kBillColumnCount> t;
    t[0] = "Итого";
    t[3] = zemras::TotalText(totals.Length, kBillSeparator);
    for (std::size_t k = 0; k < 7; ++k) t[13 + k] = zemras::TotalText(totals.Volumes[k], kBillSeparator);
    return t;
}

// A default that can't be read does not throw here. Its error is kept in d.error, and parametersOf
// raises it for the first section that needs that default, so a bad default does no harm where
// every section has its own value.
RouteBill::RouteBill(const RouteDocument& document) : document_(document) {
    for (RouteColumn column : kParameterColumns) {
        const QString& text = document.defaults[static_cast<std::size_t>(Index(column))];
        Default& d = defaults_[static_cast<std::size_t>(Index(column))];
        if (IsEmptyCell(text)) continue;
        // Set before the text is read, so a default that fails to read still counts as given and
        // is not reported as missing.
        d.given = true;
        const QString where = QStringLiteral("значение по умолчанию %1").arg(Quoted(RouteColumnName(column)));
        // A default has no line or column in the route's table, so the place is told in words
        // alone.
        auto bad = [&](const QString& message) { d.error = RouteError(document.fileName, {0, 0, {}, 0, where}, message); };
        if (column == RouteColumn::Pipe) {
            if (IsWord(text, kPlasticWord)) d.pipe = PipeFamily::Plastic;
            else if (IsWord(text, kSteelWord)) d.pipe = PipeFamily::Steel;
            else bad(NoPipeWord(text));
        } else if (column == RouteColumn::Wells) {
            if (IsWord(text, kYesWord)) d.wells = true;
            else if (IsWord(text, kNoWord)) d.wells = false;
            else bad(NoWellsWord(text));
        } else {
            try {
                d.number = zemras::ReadRouteNumber(Utf8(text));
            } catch (const zemras::Exception& e) {
                bad(TextErrorMessage(e, text));
            }
        }
    }
}

// The test keeps an empty document from giving -1 sections.
int RouteBill::sectionCount() const {
    const int rows = static_cast<int>(document_.rows.size());
    return rows < 2 ? 0 : rows - 1;
}

RouteError RouteBill::cellError(int row, RouteColumn column, const QString& message) const {
    const int line = document_.rows[static_cast<std::size_t>(row)].line;
    RoutePlace place{line, document_.fileColumn[static_cast<std::size_t>(Index(column))], RouteColumnName(column), 0, {}};
    if (line == 0) place.other = QStringLiteral("пикет %1").arg(row + 1);
    return RouteError(document_.fileName, place, message);
}

// Reads the chainage before the depth, so when both are bad the chainage is the one reported. row
// must be a valid index; it is not checked.
RouteBill::Picket RouteBill::readPicket(int row) const {
    const RouteCells& cells = document_.rows[static_cast<std::size_t>(row)].cells;
    Picket p;
    const QString& chainage = cells[static_cast<std::size_t>(Index(RouteColumn::Chainage))];
    if (IsEmptyCell(chainage)) throw cellError(row, RouteColumn::Chainage, QStringLiteral("нет пикета"));
    try {
        p.picket.At = zemras::ParseChainage(Utf8(chainage));
    } catch (const zemras::Exception& e) {
        throw cellError(row, RouteColumn::Chainage, TextErrorMessage(e, chainage));
    }
    const QString& depth = cells[static_cast<std::size_t>(Index(RouteColumn::Depth))];
    try {
        p.picket.DepthM = zemras::ReadRouteNumber(Utf8(depth));
    } catch (const zemras::Exception& e) {
        throw cellError(row, RouteColumn::Depth, TextErrorMessage(e, depth));
    }
    // The texts are made from the values read, not copied from the cells, so the bill shows one
    // number format whatever the user typed.
    p.chainageText = zemras::ChainageText(p.picket.At, kBillSeparator);
    p.depthText = zemras::FloatToStr(p.picket.DepthM, kBillSeparator);
    return p;
}

// Names the section by its 1-based number and by the line of the row it starts on.
RouteError RouteBill::sectionError(int index, const QString& message) const {
    const int line = document_.rows[static_cast<std::size_t>(index)].line;
    return RouteError(document_.fileName, {line, 0, {}, index + 1, {}}, message);
}

// Merges the cells of the section's first row over the defaults. A section takes nothing from the
// row it ends on, so the parameter cells of the last picket are never used.
zemras::SectionParameters RouteBill::parametersOf(int index) const {
    const RouteRow& row = document_.rows[static_cast<std::size_t>(index)];
    zemras::SectionParameters parameters;
    for (RouteColumn column : kParameterColumns) {
        const std::size_t k = static_cast<std::size_t>(Index(column));
        const QString& text = row.cells[k];
        const Default& d = defaults_[k];
        if (IsEmptyCell(text)) {
            // Reached only when the row's own cell is empty. The stored error goes before the test
            // of given, because a default that failed to read has both.
            if (d.error) throw *d.error;
            if (!d.given) {
                if (column == RouteColumn::Wells) continue;  // no wells unless asked for
                throw sectionError(index, QStringLiteral("не задан параметр %1: ни в строке, ни по умолчанию")
                                       .arg(Quoted(RouteColumnName(column))));
            }
        }
        const bool own = !IsEmptyCell(text);
        switch (column) {
        case RouteColumn::Pipe:
            if (!own) {
                // The checks above leave only a default that was given and read without error, so
                // the optional holds a value here; the same goes for Wells and the numbers below.
                parameters.Pipe = *d.pipe;
            } else if (IsWord(text, kPlasticWord)) {
                parameters.Pipe = PipeFamily::Plastic;
            } else if (IsWord(text, kSteelWord)) {
                parameters.Pipe = PipeFamily::Steel;
            } else {
                throw cellError(index, column, NoPipeWord(text));
            }
            break;
        case RouteColumn::Wells:
            if (!own) {
                parameters.Wells = *d.wells;
            } else if (IsWord(text, kYesWord)) {
                parameters.Wells = true;
            } else if (IsWord(text, kNoWord)) {
                parameters.Wells = false;
            } else {
                throw cellError(index, column, NoWellsWord(text));
            }
            break;
        default: {
            double value = 0;
            if (!own) {
                value = *d.number;
            } else {
                try {
                    value = zemras::ReadRouteNumber(Utf8(text));
                } catch (const zemras::Exception& e) {
                    throw cellError(index, column, TextErrorMessage(e, text));
                }
            }
            // The numeric columns share the reading above and part only here; a new numeric column
            // needs its own line, or its value is read and dropped.
            if (column == RouteColumn::BottomWidth) parameters.BottomWidthM = value;
            if (column == RouteColumn::Slope) parameters.SlopeRatio = value;
            if (column == RouteColumn::Diameter) parameters.PipeDiameterMm = value;
            if (column == RouteColumn::Sand) parameters.SandHeightM = value;
            break;
        }
        }
    }
    return parameters;
}

// Computes one section from values already read. start and end must be the pickets of rows index
// and index + 1, because the errors take their lines from those rows.
BillRow RouteBill::compute(int index, const zemras::SectionParameters& parameters, const Picket& start,
                           const Picket& end) const {
    BillRow bill;
    bill.number = index + 1;
    bill.startRow = index;
    bill.startLine = document_.rows[static_cast<std::size_t>(index)].line;
    // Pickets out of order: the picket that breaks the order and the one
    // before it, each by its line where it has one.
    if (zemras::CompareChainages(start.picket.At, end.picket.At) >= 0) {
        // Gives an empty text for a row without a line, so the message then names the picket by
        // its chainage alone.
        const auto onLine = [&](int row) {
            const int line = document_.rows[static_cast<std::size_t>(row)].line;
            return line > 0 ? QStringLiteral(" в строке %1").arg(line) : QString();
        };
        // Equal chainages are refused too, since such a section would have no length. The place
        // carries the section number but no line, because the message itself names the lines of
        // both pickets.
        throw RouteError(document_.fileName, {0, 0, {}, index + 1, {}},
                         QStringLiteral("пикет %1%2 не дальше предыдущего пикета %3%4: пикеты должны возрастать")
                             .arg(QString::fromStdString(end.chainageText), onLine(index + 1),
                                  QString::fromStdString(start.chainageText), onLine(index)));
    }
    try {
        bill.section = zemras::CalcRouteSection(start.picket, end.picket, parameters, kBillSeparator);
    } catch (const zemras::Exception& e) {
        throw sectionError(index, CalculationErrorMessage(e));
    }
    bill.startChainage = start.chainageText;
    bill.endChainage = end.chainageText;
    bill.startDepth = start.depthText;
    bill.endDepth = end.depthText;
    bill.pipe = parameters.Pipe;
    bill.wells = parameters.Wells;
    bill.startMetres = zemras::ChainageMetres(start.picket.At);
    bill.endMetres = zemras::ChainageMetres(end.picket.At);
    // Each parameter has a cache of its own; in a shared one the four values would push each other
    // out on every row.
    bill.bottomWidth = texts_[0].Text(parameters.BottomWidthM);
    bill.slope = texts_[1].Text(parameters.SlopeRatio);
    bill.diameter = texts_[2].Text(parameters.PipeDiameterMm);
    bill.sand = texts_[3].Text(parameters.SandHeightM);
    return bill;
}

// index must lie between 0 and sectionCount() - 1. The start picket, the parameters and the end
// picket are read in the same order as in forEach, so both report the same fault first for a
// section.
BillRow RouteBill::section(int index) const {
    const Picket start = readPicket(index);
    const zemras::SectionParameters parameters = parametersOf(index);
    return compute(index, parameters, start, readPicket(index + 1));
}

// Rows reach the sink as they are computed: a fault in the fifth section is thrown after four rows
// were handed over, so a caller that needs all or nothing must hold its output back until this
// returns.
zemras::RouteTotals RouteBill::forEach(const std::function<void(const BillRow&)>& sink) const {
    if (sectionCount() == 0) {
        throw RouteError(document_.fileName, {},
                         QStringLiteral("в маршруте меньше двух пикетов: нет ни одного участка"));
    }
    zemras::RouteTotals totals;
    Picket start = readPicket(0);
    for (int i = 0; i < sectionCount(); ++i) {
        const zemras::SectionParameters parameters = parametersOf(i);
        Picket end = readPicket(i + 1);
        const BillRow row = compute(i, parameters, start, end);
        // Added before the sink runs, so the totals cover every row the sink has been given.
        totals.Add(row.section, kBillSeparator);
        sink(row);
        // The end of one section is the start of the next, so each picket is read and formatted
        // once. Moving is fine here because compute has copied the texts into row and end is made
        // anew on each turn.
        start = std::move(end);
    }
    return totals;
}

}  // namespace zemras::route
