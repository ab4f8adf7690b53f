/*
 * Sends each line either to the installed sink or, escaped, to stderr. One mutex covers both
 * writing and replacing the sink, and it stays held while the sink runs, so a sink must not call
 * Console itself. ConsoleCapture installs such a sink, collects lines under its own lock and puts
 * the previous sink back when destroyed; nested captures must therefore end in reverse order of
 * creation.
 */
#include "engine/Console.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "engine/LogText.h"

namespace {

// Built on first use, so it is ready even for logging during static initialisation. Callers hold
// WriteMutex while they use the reference.
Console::Sink& CurrentSink() {
    static Console::Sink sink;
    return sink;
}

const char* ChannelName(ConsoleChannel channel) {
    switch (channel) {
        case ConsoleChannel::Info: return "info";
        case ConsoleChannel::Warning: return "warning";
        case ConsoleChannel::Error: return "error";
        case ConsoleChannel::Exception: return "exception";
    }
    return "info";
}

// A test server's thread may log through the game's code: lines are written one at a time.
std::mutex& WriteMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void Console::Write(ConsoleChannel channel, std::string_view line) {
    std::lock_guard<std::mutex> lock(WriteMutex());
    auto& sink = CurrentSink();
    if (sink) {
        // The sink receives the raw line; escaping applies to the stderr path alone.
        sink(channel, line);
        return;
    }
    // Lines may carry text from outside (server messages, links): the terminal shows their
    // control characters, it does not obey them.
    const std::string shown = LogText::EscapeLine(line);
    std::fprintf(stderr, "%s: %.*s\n", ChannelName(channel), static_cast<int>(shown.size()), shown.data());
}

Console::Sink Console::SetSink(Sink sink) {
    std::lock_guard<std::mutex> lock(WriteMutex());
    auto old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

ConsoleCapture::ConsoleCapture() {
    previous = Console::SetSink([this](ConsoleChannel channel, std::string_view line) {
        std::lock_guard lock(mutex);
        // The text is copied because the view need not stay valid after the call.
        lines.push_back({channel, std::string(line)});
    });
}

ConsoleCapture::~ConsoleCapture() { Console::SetSink(std::move(previous)); }

std::vector<ConsoleCapture::Line> ConsoleCapture::Lines() const {
    std::lock_guard lock(mutex);
    return lines;
}

void ConsoleCapture::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

bool ConsoleCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex);
    for (const auto& line : lines) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}
