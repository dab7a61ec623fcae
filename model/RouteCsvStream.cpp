#include "RouteCsvStream.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "Csv.h"
#include "Messages.h"
#include "RouteCsv.h"
#include "Text.h"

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

// A Windows-1251 file's bytes as the UTF-8 text it reads as, a piece at a
// time: each byte is one character.
class Windows1251AsUtf8 {
public:
    explicit Windows1251AsUtf8(ByteSource read) : read_(std::move(read)) {}

    std::size_t operator()(char* into, std::size_t most) {
        if (taken_ == text_.size()) {
            bytes_.resize(kChunk);
            const std::size_t got = read_(bytes_.data(), kChunk);
            text_.clear();
            taken_ = 0;
            for (std::size_t k = 0; k < got; ++k)
                AppendUtf8(text_, Windows1251Char(static_cast<unsigned char>(bytes_[k])));
        }
        const std::size_t given = std::min(most, text_.size() - taken_);
        std::memcpy(into, text_.data() + taken_, given);
        taken_ += given;
        return given;
    }

private:
    ByteSource read_;
    std::string bytes_, text_;
    std::size_t taken_ = 0;
};

// The bytes of a Windows-1251 reading's header (its first record that is
// not blank) with the line break that ends it: nullopt while bytes end
// before that.
std::optional<std::size_t> HeaderBytes(std::string_view bytes) {
    std::string text;
    for (char byte : bytes) AppendUtf8(text, Windows1251Char(static_cast<unsigned char>(byte)));
    CsvReader reader(text, DetectCsvDelimiter(text));
    CsvRecord record;
    try {
        while (reader.next(record)) {
            // A record that reached the end of the bytes may go on after them.
            if (reader.position() >= text.size()) return std::nullopt;
            if (!IsBlankRecord(record)) return CodePointCount(std::string_view(text).substr(0, reader.position()));
        }
    } catch (const CsvSyntaxError&) {
    }
    return std::nullopt;
}

// How the file can be read as it streams: UTF-8 when it is so throughout;
// Windows-1251 when its header reads in it and no byte of the file is
// undefined there, as ParseRouteCsv reads the file whole. Any other file
// (a fault of its bytes, a header of neither encoding) is read whole, which
// says what is wrong with it.
std::optional<RouteCsvStream::Encoding> StreamedEncoding(const OpenBytes& open, const std::string& fileName) {
    // A header is a line: anything longer is no route's.
    constexpr std::size_t kLongestHeader = 1 << 24;
    if (Utf8Throughout(open())) return RouteCsvStream::Encoding::Utf8;
    const ByteSource read = open();
    std::string head;
    std::optional<std::size_t> headerEnd;
    std::string buffer(kChunk, '\0');
    for (;;) {
        const std::size_t got = read(buffer.data(), kChunk);
        if (got == 0) break;
        const std::string_view piece(buffer.data(), got);
        if (piece.find('\x98') != std::string_view::npos) return std::nullopt;
        if (!headerEnd) {
            head += piece;
            headerEnd = HeaderBytes(head);
            if (!headerEnd && head.size() > kLongestHeader) return std::nullopt;
        }
    }
    if (!headerEnd) return std::nullopt;
    head.resize(*headerEnd);
    // The header alone, not UTF-8 either, is decoded as the whole file is.
    if (head.starts_with(kByteOrderMark) || IsUtf8(head)) return std::nullopt;
    try {
        ParseRouteCsv(head, fileName);
    } catch (const RouteError&) {
        return std::nullopt;
    }
    return RouteCsvStream::Encoding::Windows1251;
}

}  // namespace

std::optional<RouteCsvStream> RouteCsvStream::Check(OpenBytes open, std::string fileName) {
    const std::optional<Encoding> encoding = StreamedEncoding(open, fileName);
    if (!encoding) return std::nullopt;
    RouteCsvStream stream(std::move(open), std::move(fileName), *encoding);
    RouteDocument header;
    header.fileName = stream.fileName_;
    ChunkedCsvReader reader(stream.text());
    ReadRouteCsvRecords([&](CsvRecord& record) { return reader.next(record); }, header, [](RouteRow&&) {});
    return stream;
}

ByteSource RouteCsvStream::text() const {
    return encoding_ == Encoding::Utf8 ? open_() : ByteSource(Windows1251AsUtf8(open_()));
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
    ChunkedCsvReader reader(text());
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
