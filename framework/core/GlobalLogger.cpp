/*
 * Filters, formats and writes log lines to the engine console. The header's templates ask
 * IsWritten first and build the text when it passes; Emit then cuts and escapes it, adds the
 * prefix and an optional colour tag, and picks the channel. Exceptions go straight to the console,
 * past the Level threshold.
 */
#include "framework/core/GlobalLogger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Console.h"
#include "engine/LogText.h"

LogLevel GlobalLogger::Level = LogLevel::Log;

namespace {

std::string_view PrefixOf(LogLevel kind) {
    switch (kind) {
        case LogLevel::Log: return "[Log] :: ";
        case LogLevel::Dev: return "[DevLog] :: ";
        case LogLevel::Warning: return "[Warning] :: ";
        default: return "[Error] :: ";
    }
}

ConsoleChannel ChannelOf(LogLevel kind) {
    switch (kind) {
        case LogLevel::Warning: return ConsoleChannel::Warning;
        case LogLevel::Error: return ConsoleChannel::Error;
        // Dev lines share this channel with Log lines; their prefix tells them apart.
        default: return ConsoleChannel::Info;
    }
}

unsigned ToByte(float channel) {
    // Out-of-range channels (HDR colours) are clamped rather than wrapped.
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    // Rounds to the nearest step: 0.5 * 255 = 127.5 becomes 128, hex 80.
    return static_cast<unsigned>(std::lround(clamped * 255.0f));
}

}  // namespace

// A higher Level writes less: at Dev (2) Log lines drop out while Dev, Warning and Error pass.
// Disabled is 0, below Log, so each case has to exclude it explicitly.
bool GlobalLogger::IsWritten(LogLevel kind) {
    const auto level = static_cast<int>(Level);
    switch (kind) {
        case LogLevel::Log: return level == 1;
        case LogLevel::Dev: return level == 1 || level == 2;
        case LogLevel::Warning: return level >= 1 && level <= 3;
        case LogLevel::Error: return level != 0;
        case LogLevel::Disabled: return false;
    }
    return false;
}

void GlobalLogger::Emit(LogLevel kind, std::string_view raw, const Color* color) {
    // No line may move the terminal's cursor or colours, whatever text of others it carries, nor
    // flood the log: a line is cut at kMaxLineBytes.
    std::string message = LogText::EscapeLine(raw.substr(0, kMaxLineBytes));
    // Counts raw bytes, before escaping: a text of 20000 keeps 16384 and reports 3616 more.
    if (raw.size() > kMaxLineBytes) message += "...(" + std::to_string(raw.size() - kMaxLineBytes) + " more bytes)";
    std::string line(PrefixOf(kind));
    if (color != nullptr) {
        line += "<color=#";
        line += ColorToHexString(*color);
        line += "> ";
        line += message;
        line += " </color> ";
    } else {
        line += message;
    }
    Console::Write(ChannelOf(kind), line);
}

void GlobalLogger::LogException(const std::exception& exception) {
    Console::Write(ConsoleChannel::Exception, exception.what());
}

void GlobalLogger::LogException(const std::exception_ptr& exception) {
    // Rethrowing a null pointer is undefined behaviour, so it ends here.
    if (!exception) return;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
        Console::Write(ConsoleChannel::Exception, "unknown exception");
    }
}

std::string GlobalLogger::ColorToHexString(const Color& color) {
    // Eight digits and the terminating zero.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%02X%02X%02X%02X", ToByte(color.r), ToByte(color.g), ToByte(color.b),
                  ToByte(color.a));
    return digits;
}
