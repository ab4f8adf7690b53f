/*
 * Loads the four font files into memory, hands out opened fonts by face, weight and pixel size,
 * and picks the face for a character. Open has to succeed first, since it fills the byte buffers
 * from which Get opens its sizes. FaceFor asks Provides, which takes a small regular font from Get
 * and remembers the answer per face.
 */
#include "engine/sdl/SdlFonts.h"

#include <algorithm>
#include <fstream>
#include <iterator>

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
    // The order must match IndexOf, as a file's place here becomes its index in bytes.
    const std::string* names[] = {&fonts->files.arabicRegular, &fonts->files.arabicBold, &fonts->files.latinRegular,
                                  &fonts->files.latinBold};
    for (size_t i = 0; i < std::size(names); ++i) {
        const std::string& file = *names[i];
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> contents;
        if (in) contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (contents.empty()) {
            error = "font " + file + ": cannot read the file";
            return nullptr;
        }
        fonts->bytes[i] = std::move(contents);
        // A trial opening at 16 pixels turns away a file that can be read but is not a usable
        // font.
        TTF_Font* probe = fonts->OpenFromMemory(i, 16);
        if (!probe) {
            error = "font " + file + ": " + TTF_GetError();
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

// Latin bold gives 2 + 1 = 3, the last of the four buffers.
size_t SdlFonts::IndexOf(FontFace face, bool bold) { return (face == FontFace::Arabic ? 0 : 2) + (bold ? 1 : 0); }

TTF_Font* SdlFonts::OpenFromMemory(size_t index, int pixelSize) const {
    const std::vector<unsigned char>& data = bytes[index];
    // The stream reads the buffer in place without copying it, so the buffer must outlive the
    // font. The 1 passed below makes SDL_ttf close the stream itself, also when opening fails.
    SDL_RWops* stream = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    return stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
}

TTF_Font* SdlFonts::Get(FontFace face, bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto& slot = fonts[{face, bold, pixelSize}];
    if (!slot) {
        slot.reset(OpenFromMemory(IndexOf(face, bold), pixelSize));
        if (!slot) {
            // The bytes opened at start-up; failing now means memory ran out.
            Console::Error(std::string("SdlFonts: cannot open ") + FileOf(face, bold) + ": " + TTF_GetError());
            // The fallback gives up the face first and the weight second: Latin bold tries Arabic
            // bold, then Arabic regular, and only then gives null.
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
    TTF_Font* font = Get(face, false, 16);
    const bool has = font && TTF_GlyphIsProvided32(font, codePoint) != 0;
    known.emplace(codePoint, has);
    return has;
}

FontFace SdlFonts::FaceFor(char32_t codePoint, const FontFace* previous) {
    if (previous && Provides(*previous, codePoint)) return *previous;
    if (Provides(FontFace::Arabic, codePoint)) return FontFace::Arabic;
    if (Provides(FontFace::Latin, codePoint)) return FontFace::Latin;
    return FontFace::Arabic;
}
