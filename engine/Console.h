#pragma once
// The engine's console: four channels (information, warning, error, exception). Lines go to
// stderr by default; a test or a tool can install its own sink to capture them.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

enum class ConsoleChannel { Info, Warning, Error, Exception };

class Console {
public:
    using Sink = std::function<void(ConsoleChannel, std::string_view)>;

    static void Write(ConsoleChannel channel, std::string_view line);
    static void Info(std::string_view line) { Write(ConsoleChannel::Info, line); }
    static void Warning(std::string_view line) { Write(ConsoleChannel::Warning, line); }
    static void Error(std::string_view line) { Write(ConsoleChannel::Error, line); }

    // Replaces the sink; an empty sink restores the default (stderr). Returns the old sink.
    static Sink SetSink(Sink sink);
};

// Installs a sink for the life of the object and collects every line; for tests. A test
// server's thread may write while the test reads: every access takes the capture's lock, and
// Lines() hands out a copy.
class ConsoleCapture {
public:
    struct Line {
        ConsoleChannel channel;
        std::string text;
    };
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    [[nodiscard]] std::vector<Line> Lines() const;
    [[nodiscard]] bool Contains(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<Line> lines;
    Console::Sink previous;
};
