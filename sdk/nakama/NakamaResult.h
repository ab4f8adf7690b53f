#pragma once
// The outcome of a call to the game server: a value, or a NakamaError saying why there is none.
// Every NakamaClient and NakamaSocket operation gives one; nothing in this layer throws at its
// callers.
#include <type_traits>
#include <utility>

#include "sdk/nakama/NakamaError.h"

template <typename T = void>
struct [[nodiscard]] NakamaResult {
    T value{};          // meaningful only when ok()
    NakamaError error;  // kind None when ok()

    NakamaResult() = default;
    NakamaResult(T v) : value(std::move(v)) {}                 // NOLINT: a value converts to success
    NakamaResult(NakamaError e) : error(std::move(e)) {        // NOLINT: an error converts to failure
        if (error.kind == NakamaErrorKind::None) error.kind = NakamaErrorKind::Transport;
    }

    [[nodiscard]] bool ok() const { return error.kind == NakamaErrorKind::None; }
    explicit operator bool() const { return ok(); }

    // The value, or NakamaException with the error.
    const T& ValueOrThrow() const& {
        if (!ok()) throw NakamaException(error);
        return value;
    }
    T ValueOrThrow() && {
        if (!ok()) throw NakamaException(error);
        return std::move(value);
    }
};

template <>
struct [[nodiscard]] NakamaResult<void> {
    NakamaError error;

    NakamaResult() = default;
    NakamaResult(NakamaError e) : error(std::move(e)) {  // NOLINT: an error converts to failure
        if (error.kind == NakamaErrorKind::None) error.kind = NakamaErrorKind::Transport;
    }

    [[nodiscard]] bool ok() const { return error.kind == NakamaErrorKind::None; }
    explicit operator bool() const { return ok(); }
    void ValueOrThrow() const {
        if (!ok()) throw NakamaException(error);
    }
};
