#pragma once
// The file path of an image a draw command shows, shared rather than copied: a sprite's command
// points at its texture's own path, so building a frame's commands allocates nothing for them,
// and comparing two frames' commands compares the pointers before the letters.
#include <memory>
#include <ostream>
#include <string>
#include <utility>

class ImagePath {
public:
    ImagePath() = default;
    // A path of its own (tests, pictures made on the spot).
    ImagePath(std::string path) : path(std::make_shared<const std::string>(std::move(path))) {}  // NOLINT: implicit
    ImagePath(const char* path) : ImagePath(std::string(path)) {}                                 // NOLINT: implicit
    // A path that lives in a longer-lived object (a texture's), kept alive with it.
    explicit ImagePath(std::shared_ptr<const std::string> shared) : path(std::move(shared)) {}

    [[nodiscard]] const std::string& Str() const { return path ? *path : Empty(); }
    operator const std::string&() const { return Str(); }  // NOLINT: implicit
    [[nodiscard]] const char* c_str() const { return Str().c_str(); }
    [[nodiscard]] bool empty() const { return Str().empty(); }

    friend bool operator==(const ImagePath& a, const ImagePath& b) { return a.path == b.path || a.Str() == b.Str(); }
    friend bool operator==(const ImagePath& a, const std::string& b) { return a.Str() == b; }
    friend bool operator==(const ImagePath& a, const char* b) { return a.Str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const ImagePath& image) { return out << image.Str(); }

private:
    static const std::string& Empty() {
        static const std::string none;
        return none;
    }
    std::shared_ptr<const std::string> path;
};
