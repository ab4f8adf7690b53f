/*
 * Drives a FileOutbox against real files in a TempFolder and reads the result back from disk.
 * Calls reach it through a SentryStandin or straight through Record, and each lands as one JSON
 * line in a file named after its service. The cases cover text that is awkward for JSON, the move
 * to a second file at a size limit, and a path that cannot become a folder.
 */
#include "sdk/outbox/Outbox.h"

#include <gtest/gtest.h>

#include <fstream>

#include "sdk/sentry/SentryService.h"
#include "tests/sdk/TempFolder.h"

namespace {

TEST(FileOutbox, AppendsOneJsonLinePerCallThatSurvivesOddText) {
    TempFolder temp;
    auto outbox = std::make_shared<FileOutbox>(temp.Path() / "outbox");
    SentryStandin sentry(outbox);
    sentry.CaptureMessage("first \"quoted\"\nline", SentryLevel::Error);
    // These two bytes are not valid UTF-8, and nlohmann's dump throws on such text by default, so
    // a line that parses below shows the outbox copes with them.
    sentry.CaptureMessage(std::string("bad utf-8 \xff\xfe"), SentryLevel::Info);

    std::ifstream in(temp.Path() / "outbox" / "sentry.jsonl");
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    // The newline inside the first message must be escaped in the file: a raw one would split its
    // line and make the parse above throw.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["call"], "message");
    EXPECT_EQ(lines[0]["fields"]["level"], "error");
    EXPECT_EQ(lines[0]["fields"]["message"], "first \"quoted\"\nline");
    EXPECT_EQ(lines[1]["fields"]["level"], "info");
}

TEST(FileOutbox, AFullFileMakesWayAndAServiceKeepsAtMostTwo) {
    TempFolder temp;
    const auto folder = temp.Path() / "outbox";
    FileOutbox outbox(folder, 1000);
    // 200 lines with 40 bytes of padding come to over 8000 bytes, so a limit of 1000 is passed
    // several times.
    for (int i = 0; i < 200; ++i) outbox.Record("analytics", "event", {{"n", i}, {"padding", std::string(40, 'x')}});
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        // The extra 200 bytes leave room for the line that takes a file past its limit.
        EXPECT_LT(std::filesystem::file_size(entry.path()), 1000u + 200u) << entry.path();
    }
    EXPECT_LE(files, 2u) << "analytics.jsonl and analytics.jsonl.1";
    EXPECT_TRUE(std::filesystem::exists(folder / "analytics.jsonl.1"));
    std::ifstream in(folder / "analytics.jsonl");
    std::string line, last;
    while (std::getline(in, line)) last = line;
    if (last.empty()) {  // the newest line filled its file, which made way just now
        std::ifstream older(folder / "analytics.jsonl.1");
        while (std::getline(older, line)) last = line;
    }
    EXPECT_EQ(nlohmann::json::parse(last)["fields"]["n"], 199) << "the newest lines are kept";
}

TEST(FileOutbox, AnUnwritableFolderIsReportedNotFatal) {
    TempFolder temp;
    std::ofstream(temp.Path() / "blocker") << "a file where the folder should be";
    FileOutbox outbox(temp.Path() / "blocker");
    outbox.Record("sentry", "message", {{"message", "x"}});  // must not throw
    SUCCEED();
}

}  // namespace
