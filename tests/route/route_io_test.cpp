// The route's files on the disk: written whole or not at all, read back by
// their kind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "io/QtText.h"
#include "io/RouteIo.h"

namespace zemras::route {
namespace {

// A small route goes through WriteRouteFile and back through ReadRoute, each test working in a
// temporary folder that is deleted with its QTemporaryDir. One test covers the round trip and a
// write that must fail, the other the choice of parser by the file's suffix. Failures arrive as a
// RouteError that keeps file and message apart.
RouteDocument Sample() {
    RouteDocument d;
    d.defaults[Index(RouteColumn::Pipe)] = "сталь";
    for (const char* at : {"ПК0", "ПК1", "ПК2+50"}) {
        RouteRow row;
        row.cells.Set(Index(RouteColumn::Chainage), at);
        row.cells.Set(Index(RouteColumn::Depth), "1,5");
        d.rows.push_back(row);
    }
    return d;
}

TEST(RouteFile, WritingIsWholeOrNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("route.zroute");
    WriteRouteFile(Sample(), path);
    const RouteDocument read = ReadRoute(path);
    EXPECT_EQ(read.rows.size(), 3u);
    // The full path as given, in UTF-8, not just the file's name.
    EXPECT_EQ(read.fileName, ToUtf8(path));
    EXPECT_EQ(read.defaults, Sample().defaults);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"route.zroute"}) << "no temporary file left";

    const QString nowhere = dir.filePath("no/such/folder/route.zroute");
    try {
        WriteRouteFile(Sample(), nowhere);
        ADD_FAILURE() << "written";
    } catch (const RouteError& e) {
        EXPECT_EQ(e.file(), ToUtf8(nowhere));
        // The system's own reason follows, so only the beginning is fixed.
        EXPECT_TRUE(e.message().starts_with("не удалось записать файл: ")) << e.text();
    }
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST(RouteFile, AFileIsReadByItsKind) {
    QTemporaryDir dir;
    // Capitals here and in ".ZROUTE" below check that the suffix is matched regardless of case.
    const QString csv = dir.filePath("route.CSV");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ПК;Глубина\nПК0;1\n");
    // Closing flushes the buffered text, which ReadRoute would otherwise not find on the disk.
    file.close();
    EXPECT_EQ(ReadRoute(csv).rows.size(), 1u);
    // The same text under the suffix of a route file is no JSON.
    ASSERT_TRUE(QFile::copy(csv, dir.filePath("route.ZROUTE")));
    EXPECT_THROW(ReadRoute(dir.filePath("route.ZROUTE")), RouteError);
    try {
        ReadRoute(dir.filePath("missing.csv"));
        ADD_FAILURE() << "read";
    } catch (const RouteError& e) {
        EXPECT_TRUE(e.message().starts_with("не удалось открыть файл: ")) << e.text();
    }
}

}  // namespace
}  // namespace zemras::route
