#include "RouteCsvStream.h"

#include <string_view>
#include <utility>

#include "Csv.h"
#include "Messages.h"
#include "RouteCsv.h"

namespace zemras::route {
namespace {

constexpr std::size_t kChunk = 1 << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool Utf8Throughout(const ByteSource& read) {
    std::string buffer;
    for (;;) {
        const std::size_t kept = buffer.size();
        buffer.resize(kept + kChunk);
        const std::size_t got = read(buffer.data() + kept, kChunk);
        buffer.resize(kept + got);
        if (got == 0) return IsUtf8(buffer);
        // Up to the last ASCII byte, which ends every sequence before it;
        // the rest waits for the bytes that complete it.
        std::size_t cut = buffer.size();
        while (cut > 0 && static_cast<unsigned char>(buffer[cut - 1]) >= 0x80) --cut;
        if (!IsUtf8(std::string_view(buffer).substr(0, cut))) return false;
        buffer.erase(0, cut);
    }
}

// The records of a UTF-8 text that comes a piece at a time: each one read
// by CsvReader from the bytes at hand, read again with more bytes when it
// reached their end before the file's.
class ChunkedCsvReader {
public:
    explicit ChunkedCsvReader(ByteSource read) : read_(std::move(read)) {
        while (!end_ && !holdsFirstLine()) fill();
        if (std::string_view(buffer_).starts_with(kByteOrderMark)) start_ = kByteOrderMark.size();
        delimiter_ = DetectCsvDelimiter(std::string_view(buffer_).substr(start_));
    }

    bool next(CsvRecord& record) {
        for (;;) {
            CsvReader reader(std::string_view(buffer_).substr(start_), delimiter_, line_);
            try {
                const bool read = reader.next(record);
                if (!end_ && (!read || start_ + reader.position() >= buffer_.size())) {
                    fill();
                    continue;
                }
                if (!read) return false;
            } catch (const CsvSyntaxError&) {
                if (end_) throw;
                fill();
                continue;
            }
            start_ += reader.position();
            line_ = reader.line();
            return true;
        }
    }

private:
    void fill() {
        buffer_.erase(0, start_);
        start_ = 0;
        const std::size_t kept = buffer_.size();
        buffer_.resize(kept + kChunk);
        const std::size_t got = read_(buffer_.data() + kept, kChunk);
        buffer_.resize(kept + got);
        end_ = got == 0;
    }

    // The first line's end (outside quotes) is at hand, as DetectCsvDelimiter
    // looks for it.
    bool holdsFirstLine() const {
        bool quoted = false;
        for (char c : buffer_) {
            if (c == '"') quoted = !quoted;
            if (!quoted && (c == '\n' || c == '\r')) return true;
        }
        return false;
    }

    ByteSource read_;
    std::string buffer_;
    std::size_t start_ = 0;  // the first byte not read yet
    bool end_ = false;
    int line_ = 1;
    char delimiter_ = ';';
};

}  // namespace

std::optional<RouteCsvStream> RouteCsvStream::Check(OpenBytes open, std::string fileName) {
    if (!Utf8Throughout(open())) return std::nullopt;
    RouteDocument header;
    header.fileName = fileName;
    ChunkedCsvReader reader(open());
    ReadRouteCsvRecords([&](CsvRecord& record) { return reader.next(record); }, header, [](RouteRow&&) {});
    return RouteCsvStream(std::move(open), std::move(fileName));
}

BillTotals RouteCsvStream::forEachSection(const RouteCells& defaults, std::optional<int> decimals,
                                          const std::function<void(const BillRow&)>& sink) const {
    // The rows of one section at a time; the bill numbers its first section
    // 1, which is the route's section number.
    RouteDocument window;
    window.fileName = fileName_;
    window.defaults = defaults;
    window.decimals = decimals;
    BillTotals totals(decimals);
    int number = 0;
    std::optional<RouteBill> bill;
    ChunkedCsvReader reader(open_());
    ReadRouteCsvRecords([&](CsvRecord& record) { return reader.next(record); }, window,
                        [&](RouteRow&& row) {
                            window.rows.push_back(std::move(row));
                            if (window.rows.size() < 2) return;
                            if (!bill) bill.emplace(window);
                            ++number;
                            BillRow section;
                            try {
                                section = bill->section(0);
                            } catch (const RouteError& e) {
                                if (e.place().section != 1) throw;
                                RoutePlace place = e.place();
                                place.section = number;
                                throw RouteError(e.file(), place, e.message());
                            }
                            section.number = number;
                            section.startRow = number - 1;
                            totals.add(section);
                            sink(section);
                            window.rows.erase(window.rows.begin());
                        });
    if (number == 0) throw RouteError(fileName_, {}, messages::kNoSections);
    return totals;
}

}  // namespace zemras::route
