// The object's data and the bill's decimals in a .zroute file: written as
// version 2 only when given, read back as written, refused in a version 1
// file and when they are no such data.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/RouteDocument.h"
#include "model/RouteError.h"
#include "model/RouteFile.h"

namespace zemras::route {
namespace {

RouteDocument TwoPickets() {
    RouteDocument d;
    d.rows.push_back({{"ПК0+00", "2"}, 0, {}});
    d.rows.push_back({{"ПК1+00", "2,5"}, 0, {}});
    return d;
}

TEST(RouteFileTitle, ObjectsDataAndDecimalsSurviveTheFile) {
    RouteDocument d = TwoPickets();
    // Any text typed survives: quotes, backslashes, control characters, a
    // byte order mark opening it, characters beyond the BMP.
    d.title = {"\xEF\xBB\xBFСети «Восток», 2-я очередь", "ООО \"Заказчик\" \\ 😀", "Иванов И. И.", "Петров\tП.\x01П.",
               "26.12.2026"};
    d.decimals = 2;
    // The bytes are kept because the document read from them is written again further down and
    // must give the same bytes, so opening and saving a file changes nothing in it.
    const std::string bytes = RouteFileBytes(d);
    EXPECT_TRUE(bytes.starts_with("{\n  \"format\": \"zemras-route\",\n  \"version\": 2,\n  \"title\": {\"Объект\": "))
        << bytes;
    EXPECT_NE(bytes.find("\n  \"decimals\": 2,\n"), std::string::npos) << bytes;
    const RouteDocument read = ParseRouteFile(bytes, "a.zroute");
    EXPECT_EQ(read.title.object, d.title.object);
    EXPECT_EQ(read.title.customer, d.title.customer);
    EXPECT_EQ(read.title.author, d.title.author);
    EXPECT_EQ(read.title.checker, d.title.checker);
    EXPECT_EQ(read.title.date, d.title.date);
    EXPECT_EQ(read.decimals, 2);
    EXPECT_EQ(RouteFileBytes(read), bytes);

    // Either alone makes the file version 2; none leaves it version 1,
    // without the keys.
    for (int which = 0; which < 3; ++which) {
        // A fresh document for each pass: 0 sets one title field, 1 sets the decimals, 2 sets
        // neither, so no pass sees what another one set.
        RouteDocument one = TwoPickets();
        if (which == 0) one.title.checker = "Петров";
        // Zero is a value that was given, not a missing one. A writer that tested the number for
        // being nonzero would drop the key and leave the file at version 1.
        if (which == 1) one.decimals = 0;
        const std::string written = RouteFileBytes(one);
        const bool second = which < 2;
        EXPECT_NE(written.find(second ? "\"version\": 2," : "\"version\": 1,"), std::string::npos) << written;
        // One filled field brings the title in; with all five empty the key must be absent, not
        // written as an empty object.
        EXPECT_EQ(written.find("\"title\"") != std::string::npos, which == 0) << written;
        // Comparing positions checks the value along with the key: had the key been written with
        // another number, the two searches would end at different places.
        EXPECT_EQ(written.find("\"decimals\""), which == 1 ? written.find("\"decimals\": 0,") : std::string::npos);
        const RouteDocument back = ParseRouteFile(written, "b.zroute");
        EXPECT_EQ(back.title.checker, one.title.checker);
        EXPECT_EQ(back.decimals, one.decimals);
    }
}

TEST(RouteFileTitle, WhatIsWrongAndWhere) {
    // The extra text goes in after the rows, just before the closing brace, so each case has to
    // open with its own comma. The rest of the document is valid, which leaves the extra key as
    // the one possible fault.
    const auto file = [](int version, const std::string& more) {
        return R"({"format": "zemras-route", "version": )" + std::to_string(version) +
               R"(, "columns": ["ПК", "Глубина"], "rows": [])" + more + "}";
    };
    const std::pair<std::string, const char*> kBad[] = {
        // A version 1 file knows neither key: a later program's.
        {file(1, R"(, "title": {"Объект": "Сети"})"),
         "f.zroute: ключ «title»: файл записан более новой версией программы."},
        {file(1, R"(, "decimals": 2)"), "f.zroute: ключ «decimals»: файл записан более новой версией программы."},
        {file(2, R"(, "title": {"Телефон": "1"})"),
         "f.zroute: «title», ключ «Телефон»: файл записан более новой версией программы."},
        {file(2, R"(, "title": "Сети")"), "f.zroute: ключ «title»: ожидается объект."},
        {file(2, R"(, "title": {"Объект": 5})"), "f.zroute: «title», ключ «Объект»: ожидается строка."},
        {file(2, R"(, "title": {"Составил": "\ud800И"})"),
         "f.zroute: «title», ключ «Составил»: в тексте половина суррогатной пары: это не символ Unicode."},
        {file(2, R"(, "decimals": 7)"), "f.zroute: ключ «decimals»: знаков после запятой — целое число от 0 до 6."},
        {file(2, R"(, "decimals": -1)"), "f.zroute: ключ «decimals»: знаков после запятой — целое число от 0 до 6."},
        {file(2, R"(, "decimals": 2.5)"), "f.zroute: ключ «decimals»: знаков после запятой — целое число от 0 до 6."},
        {file(2, R"(, "decimals": "2")"), "f.zroute: ключ «decimals»: знаков после запятой — целое число от 0 до 6."},
    };
    for (const auto& [json, message] : kBad) {
        SCOPED_TRACE(json);
        try {
            ParseRouteFile(json, "f.zroute");
            // Reached only when the parser returns normally. Without it a bad file that was
            // accepted would pass unnoticed.
            ADD_FAILURE() << "read";
        } catch (const RouteError& e) {
            // The whole message is compared, so changing the wording, the quotes or the final full
            // stop in the parser means changing the table too.
            EXPECT_EQ(e.text(), std::string(message));
        }
    }
    // The bounds themselves read.
    EXPECT_EQ(ParseRouteFile(file(2, R"(, "decimals": 0)"), "f.zroute").decimals, 0);
    // Whether the number is whole is judged by its value, not its spelling: 6.0 is read as 6,
    // while 2.5 above is refused.
    EXPECT_EQ(ParseRouteFile(file(2, R"(, "decimals": 6.0)"), "f.zroute").decimals, 6);
}

}  // namespace
}  // namespace zemras::route
