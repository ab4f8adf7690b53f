#pragma once
// The system clipboard. The desktop one is the engine's: the window's platform layer copies it
// to SDL's clipboard, and without a window the text stays with the application, where a test
// reads it.
#include <string>

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual void SetText(const std::string& text) = 0;
    [[nodiscard]] virtual std::string GetText() const = 0;
};

class DesktopClipboard final : public IClipboard {
public:
    void SetText(const std::string& text) override;
    [[nodiscard]] std::string GetText() const override;
};
