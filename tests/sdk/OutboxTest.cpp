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
    sentry.CaptureMessage(std::string("bad utf-8 \xff\xfe"), SentryLevel::Info);

    std::ifstream in(temp.Path() / "outbox" / "sentry.jsonl");
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["call"], "message");
    EXPECT_EQ(lines[0]["fields"]["level"], "error");
    EXPECT_EQ(lines[0]["fields"]["message"], "first \"quoted\"\nline");
    EXPECT_EQ(lines[1]["fields"]["level"], "info");
}

TEST(FileOutbox, AnUnwritableFolderIsReportedNotFatal) {
    TempFolder temp;
    std::ofstream(temp.Path() / "blocker") << "a file where the folder should be";
    FileOutbox outbox(temp.Path() / "blocker");
    outbox.Record("sentry", "message", {{"message", "x"}});  // must not throw
    SUCCEED();
}

}  // namespace
