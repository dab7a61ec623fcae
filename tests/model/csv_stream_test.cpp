// A route CSV read as it streams gives the bill of the same file read
// whole, in either encoding; a file whose bytes have a fault is left to the
// whole reading, which names it.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/RouteBill.h"
#include "model/RouteCsv.h"
#include "model/RouteCsvStream.h"

namespace zemras::route {
namespace {

OpenBytes BytesOf(const std::string& bytes) {
    return [&bytes] {
        return ByteSource([&bytes, at = std::size_t{0}](char* into, std::size_t most) mutable {
            const std::size_t n = std::min(most, bytes.size() - at);
            bytes.copy(into, n, at);
            at += n;
            return n;
        });
    };
}

RouteCells Defaults() {
    RouteCells defaults;
    defaults[Index(RouteColumn::BottomWidth)] = "1";
    defaults[Index(RouteColumn::Slope)] = "0,5";
    defaults[Index(RouteColumn::Diameter)] = "200";
    defaults[Index(RouteColumn::Sand)] = "0,1";
    defaults[Index(RouteColumn::Pipe)] = kPlasticWord;
    return defaults;
}

std::vector<std::array<std::string, kBillColumnCount>> WholeBill(const std::string& bytes) {
    RouteDocument document = ParseRouteCsv(bytes, "r.csv");
    document.defaults = Defaults();
    std::vector<std::array<std::string, kBillColumnCount>> rows;
    const RouteBill bill(document);
    const auto totals = bill.forEach([&](const BillRow& row) { rows.push_back(row.texts()); });
    rows.push_back(TotalsTexts(totals));
    return rows;
}

TEST(RouteCsvStream, StreamsEitherEncodingAsTheFileReadWhole) {
    // "ПК;Глубина;Трубы" and "сталь" in Windows-1251.
    const std::string header1251 = "\xCF\xCA;\xC3\xEB\xF3\xE1\xE8\xED\xE0;\xD2\xF0\xF3\xE1\xFB";
    const std::string steel1251 = "\xF1\xF2\xE0\xEB\xFC";
    const std::string cases[] = {
        "ПК;Глубина;Трубы\r\nПК0;2;\r\nПК1;2,5;сталь\r\nПК2+50;1,5;\r\n",
        header1251 + "\r\n0;2;\r\n100;2,5;" + steel1251 + "\r\n150;1,5;\r\n",
        // Blank lines before the header, LF, a quoted cell with the delimiter.
        "\n;;\n" + header1251 + "\n0;2;\"" + steel1251 + "\"\n100;2,5;\n",
    };
    for (const std::string& bytes : cases) {
        const std::optional<RouteCsvStream> stream = RouteCsvStream::Check(BytesOf(bytes), "r.csv");
        ASSERT_TRUE(stream.has_value()) << bytes;
        std::vector<std::array<std::string, kBillColumnCount>> rows;
        const auto totals =
            stream->forEachSection(Defaults(), std::nullopt, [&](const BillRow& row) { rows.push_back(row.texts()); });
        rows.push_back(TotalsTexts(totals));
        EXPECT_EQ(rows, WholeBill(bytes)) << bytes;
    }
}

TEST(RouteCsvStream, LeavesAFaultOfTheBytesToTheWholeReading) {
    const std::string header1251 = "\xCF\xCA;\xC3\xEB\xF3\xE1\xE8\xED\xE0";
    const std::string cases[] = {
        header1251 + "\r\n0;2\r\n100;2\x98\r\n",              // a byte Windows-1251 has no character for
        "ПК;Глубина\r\n0;2\r\n100;2\xCF\xCA\r\n",             // a UTF-8 header, a byte that is no UTF-8
        "\xEF\xBB\xBFПК;Глубина\r\n0;2\r\n100;\xC3\xEB\r\n",  // marked as UTF-8, written in Windows-1251
    };
    for (const std::string& bytes : cases) {
        EXPECT_FALSE(RouteCsvStream::Check(BytesOf(bytes), "r.csv").has_value()) << bytes;
        EXPECT_THROW(ParseRouteCsv(bytes, "r.csv"), RouteError) << bytes;
    }
}

}  // namespace
}  // namespace zemras::route
