/*
 * Checks which log lines reach the console at a given threshold, on which channel and in what
 * shape. The threshold is one static value on GlobalLogger, so a test that changes it relies on
 * the fixture to put it back. The output tests hold a ConsoleCapture while they write through the
 * logger, then compare what it collected. Table rows run in turn under SCOPED_TRACE, so a failure
 * names its row.
 */
#include "framework/core/GlobalLogger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Console.h"

namespace {

class GlobalLoggerTest : public ::testing::Test {
protected:
    // Level outlives each test, so one that left it at Disabled would empty the output the next
    // one expects. TearDown also runs after a failed ASSERT.
    void TearDown() override { GlobalLogger::Level = LogLevel::Log; }

    // Writes one line of each kind and returns what reached the console, in order.
    static std::vector<ConsoleCapture::Line> WriteEachKind() {
        // The capture lives only for this call, so repeated calls don't see each other's lines.
        // The returned vector is built before the capture is destroyed.
        ConsoleCapture capture;
        GlobalLogger::Log("l");
        GlobalLogger::DevLog("d");
        GlobalLogger::LogWarning("w");
        GlobalLogger::LogError("e");
        GlobalLogger::LogException(std::runtime_error("x"));
        return capture.Lines();
    }
    static std::vector<std::string> TextsOf(const std::vector<ConsoleCapture::Line>& lines) {
        std::vector<std::string> texts;
        for (const auto& line : lines) texts.push_back(line.text);
        return texts;
    }
};

TEST_F(GlobalLoggerTest, ThresholdDecidesWhichKindsAreWritten) {
    struct Case {
        const char* name;
        int level;
        std::vector<std::string> written;
    };
    // Levels are plain integers so that the rows can include values outside the enum, such as 9
    // and -1. Zero is not the lowest threshold but the off switch: 1 writes everything, while 0
    // leaves only the exception. The exception text carries no prefix, hence the bare "x".
    const Case cases[] = {
        {"log writes all", 1, {"[Log] :: l", "[DevLog] :: d", "[Warning] :: w", "[Error] :: e", "x"}},
        {"dev drops log", 2, {"[DevLog] :: d", "[Warning] :: w", "[Error] :: e", "x"}},
        {"warning drops log and dev", 3, {"[Warning] :: w", "[Error] :: e", "x"}},
        {"error keeps errors and exceptions", 4, {"[Error] :: e", "x"}},
        {"disabled keeps only exceptions", 0, {"x"}},
        {"above the range behaves as error", 9, {"[Error] :: e", "x"}},
        {"negative behaves as error", -1, {"[Error] :: e", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalLogger::Level = static_cast<LogLevel>(c.level);
        EXPECT_EQ(TextsOf(WriteEachKind()), c.written);
    }
}

TEST_F(GlobalLoggerTest, EachKindUsesItsChannel) {
    // Nothing here touches Level, so the test needs it at Log, where all five kinds are written.
    // Log and DevLog share the Info channel and differ only in their prefix.
    const auto lines = WriteEachKind();
    std::vector<ConsoleChannel> channels;
    for (const auto& line : lines) channels.push_back(line.channel);
    EXPECT_EQ(channels, (std::vector<ConsoleChannel>{ConsoleChannel::Info, ConsoleChannel::Info,
                                                     ConsoleChannel::Warning, ConsoleChannel::Error,
                                                     ConsoleChannel::Exception}));
}

TEST_F(GlobalLoggerTest, MessageShapes) {
    struct Case {
        const char* name;
        void (*write)();
        std::string line;
    };
    // Each lambda captures nothing, which lets it convert to the plain function pointer in Case.
    // In the escape row the control bytes come out as visible text such as \x1b, while the newline
    // passes through unchanged. In the last row the bound applies to the message without its
    // prefix: kMaxLineBytes characters stay and the 10 cut off are counted in the suffix.
    const Case cases[] = {
        {"braces are written as they are", [] { GlobalLogger::Log("a {0} b {1}"); }, "[Log] :: a {0} b {1}"},
        {"object form of the same text", [] { GlobalLogger::Log(std::string("a {0} b {1}")); },
         "[Log] :: a {0} b {1}"},
        {"number object", [] { GlobalLogger::LogWarning(42); }, "[Warning] :: 42"},
        {"missing text leaves the prefix", [] { GlobalLogger::LogError(static_cast<const char*>(nullptr)); },
         "[Error] :: "},
        {"red text", [] { GlobalLogger::Log("hi", Color::Red()); }, "[Log] :: <color=#FF0000FF> hi </color> "},
        {"green object", [] { GlobalLogger::DevLog(7, Color::Green()); },
         "[DevLog] :: <color=#00FF00FF> 7 </color> "},
        {"black error", [] { GlobalLogger::LogError("e", Color::Black()); },
         "[Error] :: <color=#000000FF> e </color> "},
        {"a terminal escape someone sent is shown, not obeyed",
         [] { GlobalLogger::Log("name: \x1b[2J\x1b]0;title\x07\nnext line"); },
         "[Log] :: name: \\x1b[2J\\x1b]0;title\\x07\nnext line"},
        {"a line is cut at its bound", [] { GlobalLogger::Log(std::string(GlobalLogger::kMaxLineBytes + 10, 'z')); },
         "[Log] :: " + std::string(GlobalLogger::kMaxLineBytes, 'z') + "...(10 more bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture capture;
        c.write();
        // An ASSERT, because the next line indexes the first entry. A message with a newline in it
        // still counts as one captured line.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].text, c.line);
    }
}

TEST_F(GlobalLoggerTest, ColorToHexString) {
    struct Case {
        const char* name;
        Color color;
        std::string hex;
    };
    // Each channel is clamped to 0..1, scaled to 255 and rounded: 0.5 gives 127.5, which becomes
    // 128, or 80 in hex. In the last row 2.0 ends as FF and -1.0 as 00.
    const Case cases[] = {
        {"red", Color::Red(), "FF0000FF"},
        {"clear", Color::Clear(), "00000000"},
        {"half grey", Color(0.5f, 0.5f, 0.5f, 0.5f), "80808080"},
        {"out of range is clamped", Color(2.0f, -1.0f, 0.0f, 1.0f), "FF0000FF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GlobalLogger::ColorToHexString(c.color), c.hex);
    }
}

TEST_F(GlobalLoggerTest, ExceptionPointerIsWrittenWhenDisabled) {
    GlobalLogger::Level = LogLevel::Disabled;
    ConsoleCapture capture;
    GlobalLogger::LogException(std::make_exception_ptr(std::runtime_error("boom")));
    // A null pointer adds no line, not even an empty one, so the count below stays at 1.
    GlobalLogger::LogException(std::exception_ptr{});  // nothing to write
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "boom");
}

}  // namespace
