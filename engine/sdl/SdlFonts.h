#pragma once
// The label fonts: Noto Sans Arabic for Persian (and digits, which it has), Noto Sans for Latin
// letters and the punctuation the Arabic face lacks. Each file is read into memory once, and
// opened from there once per pixel size, so drawing glyphs never reads the disk.
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

enum class FontFace { Arabic, Latin };

struct SdlFontFiles {
    std::string arabicRegular;
    std::string arabicBold;
    std::string latinRegular;
    std::string latinBold;

    // Debian's fonts-noto-core.
    static SdlFontFiles Default();
};

class SdlFonts {
public:
    // Opens every file once to check it; the error names the first file that fails.
    [[nodiscard]] static std::unique_ptr<SdlFonts> Open(SdlFontFiles files, std::string& error);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // Never null once Open succeeded: sizes are clamped to 1..512 pixels.
    TTF_Font* Get(FontFace face, bool bold, int pixelSize);

    // The face a code point is drawn with. A character the previous face has stays in it, so
    // spaces and punctuation do not split runs; otherwise the first face that has it, Arabic
    // first; a character neither has falls to the Arabic face (and draws as its blank glyph).
    FontFace FaceFor(char32_t codePoint, const FontFace* previous);
    [[nodiscard]] bool Provides(FontFace face, char32_t codePoint);

private:
    explicit SdlFonts(SdlFontFiles files);
    const std::string& FileOf(FontFace face, bool bold) const;
    static size_t IndexOf(FontFace face, bool bold);
    // A font of that file and size read from its bytes in memory; null when FreeType refuses it.
    TTF_Font* OpenFromMemory(size_t index, int pixelSize) const;

    struct FontCloser {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    SdlFontFiles files;
    // The files' contents, in the order arabic regular, arabic bold, latin regular, latin bold;
    // the opened fonts read them, so they are declared (and outlive) before those.
    std::vector<unsigned char> bytes[4];
    std::map<std::tuple<FontFace, bool, int>, std::unique_ptr<TTF_Font, FontCloser>> fonts;
    std::unordered_map<char32_t, bool> provided[2];  // per face; the same for every size and weight
};
