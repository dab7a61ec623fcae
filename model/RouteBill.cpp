/*
 * Turns each pair of neighbouring picket rows into one row of the bill: cell texts are parsed,
 * passed to the section calculation and written back as texts. The parsing helpers return a
 * message instead of throwing, so the same code serves the check of a single cell and the bill,
 * which adds the place and throws. The constructor parses the route's defaults once; pickets and
 * parameters are read from the document at each call. The const methods share a mutable text
 * cache, so calls on one RouteBill from several threads need a lock.
 */
#include "RouteBill.h"

#include "Messages.h"
#include "QuotedText.h"
#include "Text.h"
#include "zemras/numtext.h"

namespace zemras::route {
namespace {

using zemras::PipeFamily;

// A word cell: the word it is, compared case-insensitively after trimming.
bool IsWord(std::string_view text, const char* word) { return EqualIgnoringCase(Trimmed(text), word); }

// A parameter's value, read from its text.
struct Parameter {
    // ReadParameter sets only the field its column calls for; the others keep these initial
    // values, so a caller must choose the field by the same column.
    double number = 0;
    PipeFamily pipe = PipeFamily::Plastic;
    bool wells = false;
};

// Reads a parameter column's (non-empty) text: what is wrong with it, or
// empty when it reads.
std::string ReadParameter(RouteColumn column, std::string_view text, Parameter& value) {
    if (column == RouteColumn::Pipe) {
        if (IsWord(text, kPlasticWord)) value.pipe = PipeFamily::Plastic;
        else if (IsWord(text, kSteelWord)) value.pipe = PipeFamily::Steel;
        else return Quoted(text) + messages::kNoPipeWord;
    } else if (column == RouteColumn::Wells) {
        if (IsWord(text, kYesWord)) value.wells = true;
        else if (IsWord(text, kNoWord)) value.wells = false;
        else return Quoted(text) + messages::kNoWellsWord;
    } else {
        // Every column but Pipe and Wells is read as a number. CellMessage sends Chainage and
        // Depth to readers of their own before it gets here.
        try {
            value.number = zemras::ReadRouteNumber(text);
        } catch (const zemras::Exception& e) {
            return TextErrorMessage(e, text);
        }
    }
    return {};
}

// An empty cell gets its own message before any parsing. On failure at keeps its old value, since
// ParseChainage throws before the assignment.
std::string ReadChainage(std::string_view text, zemras::Chainage& at) {
    if (IsEmptyCell(text)) return messages::kNoPicket;
    try {
        at = zemras::ParseChainage(text);
    } catch (const zemras::Exception& e) {
        return TextErrorMessage(e, text);
    }
    return {};
}

// Unlike a chainage, an empty depth has no message of its own here: it goes to ReadRouteNumber
// like any other text.
std::string ReadDepth(std::string_view text, double& depth) {
    try {
        depth = zemras::ReadRouteNumber(text);
    } catch (const zemras::Exception& e) {
        return TextErrorMessage(e, text);
    }
    return {};
}

}  // namespace

// Runs the same readers as the bill and drops the value read, so a cell passes here by the same
// rules by which the bill reads it.
std::string CellMessage(RouteColumn column, std::string_view text) {
    if (column == RouteColumn::Chainage) {
        zemras::Chainage at{};
        return ReadChainage(text, at);
    }
    if (column == RouteColumn::Depth) {
        double depth = 0;
        return ReadDepth(text, depth);
    }
    return DefaultMessage(column, text);
}

std::string DefaultMessage(RouteColumn column, std::string_view text) {
    // ReadParameter expects some text, so an empty cell is settled first.
    if (IsEmptyCell(text)) return {};
    Parameter value;
    return ReadParameter(column, text, value);
}

// The reference is to the cache's own string, which the next call with another value overwrites:
// copy it to keep it. The valid flag is needed because last starts at 0; without it a first
// request for 0 would return an empty text.
const std::string& RouteBill::TextCache::Text(double value) {
    if (!valid || value != last) {
        last = value;
        text = zemras::FloatToStr(value, kBillSeparator);
        valid = true;
    }
    return text;
}

const std::array<std::string, kBillColumnCount>& BillColumnCaptions() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays good.
    static const std::array<std::string, kBillColumnCount> captions = [] {
        std::array<std::string, kBillColumnCount> c = {
            "№",
            "ПК начала",
            "ПК конца",
            "Длина, м",
            "Глубина в начале, м",
            "Глубина в конце, м",
            "Средняя глубина, м",
            "Ширина по дну, м",
            "Откос",
            "Диаметр, мм",
            "Песок, м",
            "Трубы",
            "Колодцы",
        };
        // The literals above fill places 0 to 12; kBillFirstVolume is 13, so seven volume captions
        // take 13 to 19, the last places of the array.
        for (std::size_t k = 0; k < zemras::RouteVolumeCaptions.size(); ++k)
            c[kBillFirstVolume + k] = zemras::RouteVolumeCaptions[k];
        return c;
    }();
    return captions;
}

// These are the words ReadParameter accepts, so a shown word reads back as the same pipe.
const char* PipeWord(PipeFamily pipe) { return pipe == PipeFamily::Steel ? kSteelWord : kPlasticWord; }

const char* WellsWord(bool wells) { return wells ? kYesWord : kNoWord; }

// Rounds only the text it returns; the section keeps the figure as computed. k is not checked and
// must be below kBillVolumeCount.
std::string BillRow::volumeText(std::size_t k) const {
    const std::string& text = section.VolumeTexts[k];
    return decimals ? RoundedFigure(text, *decimals) : text;
}

// The order here must follow BillColumn, because callers index the result by it. The places past
// the wells start empty and are filled by the loop.
std::array<std::string, kBillColumnCount> BillRow::texts() const {
    std::array<std::string, kBillColumnCount> t = {
        std::to_string(number),   startChainage, endChainage, section.LengthText, startDepth, endDepth,
        section.AverageDepthText, bottomWidth,   slope,       diameter,           sand,       PipeWord(pipe),
        WellsWord(wells),
    };
    for (std::size_t k = 0; k < kBillVolumeCount; ++k) t[kBillFirstVolume + k] = volumeText(k);
    return t;
}

// The document is held by reference and must outlive the bill, while decimals and the parsed
// defaults are copies that later edits to the document do not reach.
RouteBill::RouteBill(const RouteDocument& document) : document_(document), decimals_(document.decimals) {
    for (RouteColumn column : kParameterColumns) {
        const std::string& text = document.defaults[static_cast<std::size_t>(Index(column))];
        Default& d = defaults_[static_cast<std::size_t>(Index(column))];
        if (IsEmptyCell(text)) continue;
        d.given = true;
        Parameter value;
        const std::string message = ReadParameter(column, text, value);
        if (!message.empty()) {
            // Kept, not thrown: a route whose rows all fill in this column never needs the default
            // and can still be computed. parametersOf throws it at the first empty cell that does.
            d.error =
                RouteError(document.fileName, {0, 0, {}, 0, messages::DefaultPlace(RouteColumnName(column))}, message);
        } else if (column == RouteColumn::Pipe) {
            d.pipe = value.pipe;
        } else if (column == RouteColumn::Wells) {
            d.wells = value.wells;
        } else {
            d.number = value.number;
        }
    }
}

// N pickets bound N - 1 sections: 5 rows give 4, while 1 row or none gives 0, never -1.
int RouteBill::sectionCount() const {
    const int rows = static_cast<int>(document_.rows.size());
    return rows < 2 ? 0 : rows - 1;
}

RouteError RouteBill::cellError(int row, RouteColumn column, const std::string& message) const {
    const int line = document_.rows[static_cast<std::size_t>(row)].line;
    RoutePlace place{
        line, document_.fileColumn[static_cast<std::size_t>(Index(column))], RouteColumnName(column), 0, {}};
    if (line == 0) place.other = messages::PicketPlace(row + 1);
    return RouteError(document_.fileName, place, message);
}

// The row must exist; the index is not checked. The chainage is read before the depth, so when
// both are bad the chainage is the one reported.
RouteBill::Picket RouteBill::readPicket(int row, BillRowContent content) const {
    const RowCells& cells = document_.rows[static_cast<std::size_t>(row)].cells;
    Picket p;
    std::string message = ReadChainage(cells[static_cast<std::size_t>(Index(RouteColumn::Chainage))], p.picket.At);
    if (!message.empty()) throw cellError(row, RouteColumn::Chainage, message);
    message = ReadDepth(cells[static_cast<std::size_t>(Index(RouteColumn::Depth))], p.picket.DepthM);
    if (!message.empty()) throw cellError(row, RouteColumn::Depth, message);
    if (content == BillRowContent::AllTexts) {
        p.chainageText = zemras::ChainageText(p.picket.At, kBillSeparator);
        p.depthText = zemras::FloatToStr(p.picket.DepthM, kBillSeparator);
    }
    return p;
}

// For faults of a section as a whole: the line is that of its starting row, and the section number
// is 1-based, so index 0 is section 1.
RouteError RouteBill::sectionError(int index, const std::string& message) const {
    const int line = document_.rows[static_cast<std::size_t>(index)].line;
    return RouteError(document_.fileName, {line, 0, {}, index + 1, {}}, message);
}

// A filled cell wins over the default, even when the default is bad; an empty one falls back on
// it. The columns are taken in the order of kParameterColumns, and the first fault ends the
// reading.
zemras::SectionParameters RouteBill::parametersOf(int index) const {
    const RouteRow& row = document_.rows[static_cast<std::size_t>(index)];
    zemras::SectionParameters parameters;
    for (RouteColumn column : kParameterColumns) {
        const std::size_t k = static_cast<std::size_t>(Index(column));
        const std::string_view text = row.cells[k];
        const Default& d = defaults_[k];
        Parameter value;
        if (IsEmptyCell(text)) {
            if (d.error) throw *d.error;
            if (!d.given) {
                if (column == RouteColumn::Wells) continue;  // no wells unless asked for
                throw sectionError(index, messages::MissingParameter(RouteColumnName(column)));
            }
            // At most one of the three is set, the one the constructor read for this column; the
            // switch below takes that same field.
            if (d.pipe) value.pipe = *d.pipe;
            if (d.wells) value.wells = *d.wells;
            if (d.number) value.number = *d.number;
        } else {
            const std::string message = ReadParameter(column, text, value);
            if (!message.empty()) throw cellError(index, column, message);
        }
        switch (column) {
        case RouteColumn::Pipe: parameters.Pipe = value.pipe; break;
        case RouteColumn::Wells: parameters.Wells = value.wells; break;
        case RouteColumn::BottomWidth: parameters.BottomWidthM = value.number; break;
        case RouteColumn::Slope: parameters.SlopeRatio = value.number; break;
        case RouteColumn::Diameter: parameters.PipeDiameterMm = value.number; break;
        case RouteColumn::Sand: parameters.SandHeightM = value.number; break;
        default: break;
        }
    }
    return parameters;
}

// A throw can leave bill partly written, so a caller must not use the row after an error.
void RouteBill::compute(int index, const zemras::SectionParameters& parameters, const Picket& start, const Picket& end,
                        BillRowContent content, BillRow& bill) const {
    bill.number = index + 1;
    bill.startRow = index;
    bill.startLine = document_.rows[static_cast<std::size_t>(index)].line;
    // The pickets' texts for a message, which a row of figures only has not
    // written.
    const auto chainageText = [](const Picket& p) { return zemras::ChainageText(p.picket.At, kBillSeparator); };
    // Pickets out of order: the picket that breaks the order and the one
    // before it, each by its line where it has one.
    if (zemras::CompareChainages(start.picket.At, end.picket.At) >= 0) {
        const auto lineOf = [&](int row) { return document_.rows[static_cast<std::size_t>(row)].line; };
        throw RouteError(
            document_.fileName, {0, 0, {}, index + 1, {}},
            messages::PicketsOutOfOrder(chainageText(end), lineOf(index + 1), chainageText(start), lineOf(index)));
    }
    try {
        zemras::CalcRouteSection(start.picket, end.picket, parameters, kBillSeparator, bill.section);
    } catch (const zemras::Exception& e) {
        throw sectionError(index, CalculationErrorMessage(e));
    }
    // A volume shown negative is no trench: inputs that do not fit.
    for (std::size_t k = 0; k < kBillVolumeCount; ++k) {
        // The sign is looked for in the unrounded text, not in a number: a volume whose text is
        // "-0,4" is refused even if the document's decimals would show it as 0.
        const std::string& volume = bill.section.VolumeTexts[k];
        if (!volume.starts_with('-')) continue;  // FloatToStr never shows "-0"
        throw RouteError(
            document_.fileName,
            {bill.startLine, 0, {}, index + 1, messages::SectionPickets(chainageText(start), chainageText(end))},
            messages::NegativeVolume(k, volume));
    }
    bill.pipe = parameters.Pipe;
    bill.wells = parameters.Wells;
    bill.decimals = decimals_;
    // The fields below are left as they were, so they are empty only in a row never filled with
    // AllTexts. sections() keeps to one content for all the rows it writes into the same BillRow.
    if (content == BillRowContent::FiguresOnly) return;
    bill.startChainage = start.chainageText;
    bill.endChainage = end.chainageText;
    bill.startDepth = start.depthText;
    bill.endDepth = end.depthText;
    bill.startMetres = zemras::ChainageMetres(start.picket.At);
    bill.endMetres = zemras::ChainageMetres(end.picket.At);
    // Each parameter has its own cache; a shared one would be overwritten by the next parameter in
    // every section. The assignment copies the text out of the cache.
    bill.bottomWidth = texts_[0].Text(parameters.BottomWidthM);
    bill.slope = texts_[1].Text(parameters.SlopeRatio);
    bill.diameter = texts_[2].Text(parameters.PipeDiameterMm);
    bill.sand = texts_[3].Text(parameters.SandHeightM);
}

// The index must be from 0 to sectionCount() - 1. Faults surface in row order: the starting
// picket, its parameters, then the ending picket.
BillRow RouteBill::section(int index) const {
    const Picket start = readPicket(index);
    const zemras::SectionParameters parameters = parametersOf(index);
    BillRow bill;
    compute(index, parameters, start, readPicket(index + 1), BillRowContent::AllTexts, bill);
    return bill;
}

void RouteBill::sections(int first, int end, const std::function<bool(int index)>& wanted,
                         const std::function<void(int index, const BillRow* row)>& sink, BillRowContent content) const {
    // A failed picket becomes an empty value, so it spoils only the sections on either side of it
    // and the run goes on.
    const auto read = [this, content](int row) -> std::optional<Picket> {
        try {
            return readPicket(row, content);
        } catch (const RouteError&) {
            return std::nullopt;
        }
    };
    int heldRow = -1;  // the row whose picket (none: it fails) is held
    std::optional<Picket> held;
    BillRow row;  // one row written over, its texts' storage reused
    for (int i = first; i < end; ++i) {
        if (!wanted(i)) continue;
        // With sections 3, 4 and 7 wanted, section 3 reads pickets 3 and 4, section 4 takes the
        // held picket 4 and reads 5, and section 7 reads 7 and 8. A held failure is reused as
        // well, without a second reading. The moved-from value is replaced on the next line.
        std::optional<Picket> start = heldRow == i ? std::move(held) : read(i);
        held = read(i + 1);
        heldRow = i + 1;
        bool computed = false;
        if (start && held) {
            try {
                compute(i, parametersOf(i), *start, *held, content, row);
                // Set only after compute returns, so a half-written row is never given to sink.
                computed = true;
            } catch (const RouteError&) {
            }
        }
        sink(i, computed ? &row : nullptr);
    }
}

// The first error passes to the caller and the totals are lost with it, but rows already given to
// sink are not taken back.
BillTotals RouteBill::forEach(const std::function<void(const BillRow&)>& sink) const {
    if (sectionCount() == 0) throw RouteError(document_.fileName, {}, messages::kNoSections);
    BillTotals totals(decimals_);
    Picket start = readPicket(0);
    BillRow row;  // one row written over, its texts' storage reused
    for (int i = 0; i < sectionCount(); ++i) {
        // Parameters are read before the ending picket, as in section(), so both report the same
        // fault first.
        const zemras::SectionParameters parameters = parametersOf(i);
        Picket end = readPicket(i + 1);
        compute(i, parameters, start, end, BillRowContent::AllTexts, row);
        totals.add(row);
        sink(row);
        // The ending picket starts the next section, so each picket is parsed once. Moving it is
        // fine here, since compute has already copied its texts into the row.
        start = std::move(end);
    }
    return totals;
}

}  // namespace zemras::route
