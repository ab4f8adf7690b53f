#pragma once
// The client's one logger: levelled lines on the engine console, filtered by a process-wide
// threshold. Below its threshold a call builds no text at all.
#include <concepts>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Color.h"
#include "framework/core/LogLevel.h"

namespace detail {

// Any value the logger can print: texts as they are, everything else through its stream form.
template <typename T>
concept LoggableObject = requires(std::ostream& os, const T& v) { os << v; };

template <LoggableObject T>
std::string ToLogText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        if constexpr (std::is_pointer_v<T>) {
            if (value == nullptr) return {};  // a missing text leaves the prefix alone
        }
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else {
        std::ostringstream out;
        out << value;
        return std::move(out).str();
    }
}

}  // namespace detail

class GlobalLogger {
public:
    // The longest line written; the rest of a longer one is left out, with its length.
    static constexpr size_t kMaxLineBytes = 16384;

    // Starts at Log so that everything before the build configuration is applied is written.
    static LogLevel Level;

    template <detail::LoggableObject T>
    static void Log(const T& message) { Write(LogLevel::Log, message); }
    template <detail::LoggableObject T>
    static void Log(const T& message, const Color& color) { Write(LogLevel::Log, message, &color); }

    template <detail::LoggableObject T>
    static void DevLog(const T& message) { Write(LogLevel::Dev, message); }
    template <detail::LoggableObject T>
    static void DevLog(const T& message, const Color& color) { Write(LogLevel::Dev, message, &color); }

    template <detail::LoggableObject T>
    static void LogWarning(const T& message) { Write(LogLevel::Warning, message); }
    template <detail::LoggableObject T>
    static void LogWarning(const T& message, const Color& color) { Write(LogLevel::Warning, message, &color); }

    template <detail::LoggableObject T>
    static void LogError(const T& message) { Write(LogLevel::Error, message); }
    template <detail::LoggableObject T>
    static void LogError(const T& message, const Color& color) { Write(LogLevel::Error, message, &color); }

    // Written whatever the threshold, also when logging is disabled.
    static void LogException(const std::exception& exception);
    static void LogException(const std::exception_ptr& exception);

    // Eight upper-case hex digits: red, green, blue, alpha.
    [[nodiscard]] static std::string ColorToHexString(const Color& color);

    // Whether a line of this kind passes the current threshold.
    [[nodiscard]] static bool IsWritten(LogLevel kind);

private:
    template <typename T>
    static void Write(LogLevel kind, const T& message, const Color* color = nullptr) {
        if (!IsWritten(kind)) return;
        Emit(kind, detail::ToLogText(message), color);
    }
    static void Emit(LogLevel kind, std::string_view message, const Color* color);
};
