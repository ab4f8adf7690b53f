/*
 * Opens and caches fonts by face, weight and pixel size, and chooses which face draws a character.
 * Open checks the four files up front; Get then loads sizes on demand, and FaceFor relies on the
 * remembered answers of Provides.
 */
#include "engine/sdl/SdlFonts.h"

#include <algorithm>

#include "engine/Console.h"

SdlFontFiles SdlFontFiles::Default() {
    const std::string folder = "/usr/share/fonts/truetype/noto/";
    return {folder + "NotoSansArabic-Regular.ttf", folder + "NotoSansArabic-Bold.ttf",
            folder + "NotoSans-Regular.ttf", folder + "NotoSans-Bold.ttf"};
}

SdlFonts::SdlFonts(SdlFontFiles fontFiles) : files(std::move(fontFiles)) {}

SdlFonts::~SdlFonts() = default;

std::unique_ptr<SdlFonts> SdlFonts::Open(SdlFontFiles files, std::string& error) {
    std::unique_ptr<SdlFonts> fonts(new SdlFonts(std::move(files)));
    // Points into fonts->files because the parameter has been moved from. The first file that
    // fails to open ends the check, and error is set only then.
    for (const std::string* file : {&fonts->files.arabicRegular, &fonts->files.arabicBold, &fonts->files.latinRegular,
                                    &fonts->files.latinBold}) {
        TTF_Font* probe = TTF_OpenFont(file->c_str(), 16);
        if (!probe) {
            error = "font " + *file + ": " + TTF_GetError();
            return nullptr;
        }
        TTF_CloseFont(probe);
    }
    return fonts;
}

const std::string& SdlFonts::FileOf(FontFace face, bool bold) const {
    if (face == FontFace::Arabic) return bold ? files.arabicBold : files.arabicRegular;
    return bold ? files.latinBold : files.latinRegular;
}

TTF_Font* SdlFonts::Get(FontFace face, bool bold, int pixelSize) {
    // Clamped before the lookup, so sizes 600 and 512 share one cache entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto& slot = fonts[{face, bold, pixelSize}];
    if (!slot) {
        slot.reset(TTF_OpenFont(FileOf(face, bold).c_str(), pixelSize));
        if (!slot) {
            // The file opened at start-up; failing now means memory or the file went away.
            Console::Error(std::string("SdlFonts: cannot open ") + FileOf(face, bold) + ": " + TTF_GetError());
            // Bold Latin falls back to bold Arabic, then regular Arabic, then null. The failed
            // slot stays empty, so the next request tries the file again.
            if (face == FontFace::Latin) return Get(FontFace::Arabic, bold, pixelSize);
            if (bold) return Get(face, false, pixelSize);
            return nullptr;
        }
    }
    return slot.get();
}

bool SdlFonts::Provides(FontFace face, char32_t codePoint) {
    auto& known = provided[static_cast<int>(face)];
    if (auto found = known.find(codePoint); found != known.end()) return found->second;
    // The regular weight at size 16 answers for every size and for bold too.
    TTF_Font* font = Get(face, false, 16);
    const bool has = font && TTF_GlyphIsProvided32(font, codePoint) != 0;
    known.emplace(codePoint, has);
    return has;
}

FontFace SdlFonts::FaceFor(char32_t codePoint, const FontFace* previous) {
    // Trying the previous face first keeps characters found in both fonts, such as spaces, in
    // their neighbour's face.
    if (previous && Provides(*previous, codePoint)) return *previous;
    if (Provides(FontFace::Arabic, codePoint)) return FontFace::Arabic;
    if (Provides(FontFace::Latin, codePoint)) return FontFace::Latin;
    return FontFace::Arabic;
}
