#include "engine/sdl/SdlBackend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/input/Input.h"
#include "engine/render/DrawListDamage.h"
#include "engine/sdl/GraphicsDevice.h"
#include "engine/sdl/SdlMixerAudioBackend.h"

namespace {
// SDL and SDL_ttf count their users; SDL_image does not, so we do.
int imageUsers = 0;

// Whether the renderer's GL driver draws on the CPU (Mesa's llvmpipe or softpipe under a virtual
// X server): its "GPU" copies of a whole window cost more than the CPU drawing only what changed.
bool RasterizesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name == "software") return true;
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    if (!text) return false;
    const std::string gl = reinterpret_cast<const char*>(text);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (gl.find(soft) != std::string::npos) return true;
    }
    return false;
}

// The bytes of `rect` (inside the surface) in `surface`'s pixels, row after row.
void KeepPixels(const SDL_Surface& surface, const SDL_Rect& rect, std::vector<Uint8>& kept) {
    const int bytes = surface.format->BytesPerPixel;
    const auto rowBytes = static_cast<size_t>(rect.w * bytes);
    kept.resize(rowBytes * static_cast<size_t>(rect.h));
    const auto* pixels = static_cast<const Uint8*>(surface.pixels);
    for (int y = 0; y < rect.h; ++y) {
        std::memcpy(kept.data() + static_cast<size_t>(y) * rowBytes,
                    pixels + static_cast<ptrdiff_t>(rect.y + y) * surface.pitch + rect.x * bytes, rowBytes);
    }
}

bool SamePixels(const SDL_Surface& surface, const SDL_Rect& rect, const std::vector<Uint8>& kept) {
    const int bytes = surface.format->BytesPerPixel;
    const auto rowBytes = static_cast<size_t>(rect.w * bytes);
    if (kept.size() != rowBytes * static_cast<size_t>(rect.h)) return false;
    const auto* pixels = static_cast<const Uint8*>(surface.pixels);
    for (int y = 0; y < rect.h; ++y) {
        if (std::memcmp(kept.data() + static_cast<size_t>(y) * rowBytes,
                        pixels + static_cast<ptrdiff_t>(rect.y + y) * surface.pitch + rect.x * bytes, rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace

// The SDL libraries this backend started, stopped in reverse. A second backend (tests make
// several) starts and stops nothing twice.
struct SdlBackend::Libraries {
    Uint32 subsystems = 0;
    bool ttf = false;
    bool image = false;
    std::string error;

    explicit Libraries(bool headless) {
        // Headless runs need no video driver at all: the software renderer draws into memory.
        subsystems = headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
        if (SDL_InitSubSystem(subsystems) != 0) {
            error = std::string("SDL: ") + SDL_GetError();
            subsystems = 0;
            return;
        }
        if (TTF_Init() != 0) {
            error = std::string("SDL_ttf: ") + TTF_GetError();
            return;
        }
        ttf = true;
        if (imageUsers == 0) {
            // Art is PNG; downloaded pictures may be JPEG as well.
            const int formats = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
            if ((formats & IMG_INIT_PNG) == 0) {
                error = std::string("SDL_image: ") + IMG_GetError();
                return;
            }
            if ((formats & IMG_INIT_JPG) == 0) Console::Error("SDL_image cannot read JPEG pictures: " + std::string(IMG_GetError()));
        }
        image = true;
        ++imageUsers;
    }
    ~Libraries() {
        if (image && --imageUsers == 0) IMG_Quit();
        if (ttf) TTF_Quit();
        if (subsystems) SDL_QuitSubSystem(subsystems);
    }
};

SdlBackend::SdlBackend(MainLoop& mainLoop, SdlBackendOptions backendOptions)
    : loop(mainLoop), options(std::move(backendOptions)), mapper(options.windowWidth, options.windowHeight) {}

SdlBackend::Created SdlBackend::Create(MainLoop& loop, SdlBackendOptions options) {
    Created created;
    std::unique_ptr<SdlBackend> backend(new SdlBackend(loop, std::move(options)));
    SdlBackendOptions& o = backend->options;
    backend->libraries = std::make_unique<Libraries>(o.headless);
    if (!backend->libraries->error.empty()) {
        created.error = backend->libraries->error;
        return created;
    }

    if (o.headless) {
        backend->target.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, o.headlessWidth),
                                                             std::max(1, o.headlessHeight), 32,
                                                             SDL_PIXELFORMAT_ARGB8888));
        if (backend->target) backend->sdlRenderer.reset(SDL_CreateSoftwareRenderer(backend->target.get()));
    } else {
        backend->window.reset(SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                               o.windowWidth, o.windowHeight,
                                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!backend->window) {
            created.error = std::string("SDL window: ") + SDL_GetError();
            return created;
        }
        // Without a graphics device (a virtual display, a remote desktop) the window draws with
        // SDL's software renderer into its own pixels, unless SDL_RENDER_DRIVER names another
        // renderer: an accelerated renderer there would load a software OpenGL for nothing. A GL
        // driver that rasterizes in software is treated the same way.
        const char* namedDriver = std::getenv("SDL_RENDER_DRIVER");
        if (!GraphicsDevicePresent() && !(namedDriver && *namedDriver)) {
            Console::Info("SdlBackend: no graphics device; the window draws with the software renderer");
        } else {
            backend->sdlRenderer.reset(SDL_CreateRenderer(backend->window.get(), -1, SDL_RENDERER_ACCELERATED));
        }
        if (!backend->sdlRenderer || RasterizesInSoftware(backend->sdlRenderer.get())) {
            backend->sdlRenderer.reset();
            backend->softwareWindow = true;
            // The window's own pixels, not a texture drawn by a renderer.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            SDL_Surface* surface = SDL_GetWindowSurface(backend->window.get());
            if (surface) backend->sdlRenderer.reset(SDL_CreateSoftwareRenderer(surface));
            if (!backend->sdlRenderer) {
                backend->softwareWindow = false;
                backend->sdlRenderer.reset(SDL_CreateRenderer(backend->window.get(), -1, SDL_RENDERER_SOFTWARE));
            }
        }
        int width = 0, height = 0;
        SDL_GetWindowSize(backend->window.get(), &width, &height);
        backend->mapper.SetWindowSize(width, height);
    }
    if (!backend->sdlRenderer) {
        created.error = std::string("SDL renderer: ") + SDL_GetError();
        return created;
    }

    std::string fontError;
    backend->fonts = SdlFonts::Open(o.fonts, fontError);
    if (!backend->fonts) {
        created.error = fontError;
        return created;
    }
    // Labels drawn into memory (headless, or a window drawn in software) keep their pixels for
    // the renderer's copies.
    backend->text = std::make_unique<SdlTextRenderer>(*backend->fonts, o.headless || backend->softwareWindow);
    SDL_Surface* drawnSurface = backend->softwareWindow ? SDL_GetWindowSurface(backend->window.get()) : backend->target.get();
    backend->renderer = std::make_unique<SdlRenderer>(backend->sdlRenderer.get(), *backend->text, drawnSurface);
    backend->measurerInstallation = std::make_unique<TextMeasurerInstallation>(backend->text->Measurer());

    if (o.audio.value_or(!o.headless)) {
        std::string audioError;
        backend->audio = SdlMixerAudioBackend::Open(audioError);
        if (backend->audio) {
            backend->audioInstallation = std::make_unique<AudioBackendInstallation>(*backend->audio, &loop);
        } else {
            Console::Info("SdlBackend: " + audioError + "; sounds play silently");
        }
    }

    if (o.framesPerSecond > 0) loop.SetTargetFrameRate(o.framesPerSecond);
    SdlBackend* self = backend.get();
    // The hooks die with the backend, before anything they touch.
    if (!o.headless) {
        self->inputHook = loop.AddHook(LoopPhase::Input, [self] { self->PollEvents(); });
        self->clipboardSubscription = Application::Shared().clipboardChanged.Subscribe(
            [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    }
    self->drawHook = loop.AddHook(LoopPhase::Draw, [self] { self->DrawFrame(); });
    created.backend = std::move(backend);
    return created;
}

SdlBackend::~SdlBackend() {
    if (renderer && !Finish()) Console::Error("SdlBackend: the screenshot was not written");
}

void SdlBackend::SetDrawListSource(std::function<void(DrawList&)> source) { drawListSource = std::move(source); }

void SdlBackend::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
            event.type == SDL_RENDER_DEVICE_RESET) {
            redrawNeeded = true;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) windowSurfaceStale = true;
        ApplyWindowState(event);
        for (auto& input : mapper.Map(event)) Input::PushEvent(std::move(input));
    }
    ApplyScreenSleep();
    if (mapper.QuitRequested() && !loop.QuitRequested()) loop.Quit(0);
}

void SdlBackend::ApplyWindowState(const SDL_Event& event) {
    auto& application = Application::Shared();
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            application.NotifyPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            application.NotifyPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                application.NotifyPaused(true);
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                application.NotifyPaused(false);
            }
            break;
        default:
            break;
    }
}

void SdlBackend::ApplyScreenSleep() {
    bool keepAwake = Application::Shared().sleepTimeout == SleepTimeout::NeverSleep;
    if (keepAwake == screenSaverDisabled) return;
    if (keepAwake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
    screenSaverDisabled = keepAwake;
}

void SdlBackend::DrawFrame() {
    nextList.Clear();
    nextList.canvasWidth = DrawList::ReferenceWidth;
    nextList.canvasHeight = DrawList::ReferenceHeight;
    nextList.clearColor = Color::Black();
    if (drawListSource) drawListSource(nextList);
    // A window keeps what it shows: a frame whose draw list is the one on screen is not drawn
    // or presented again (a still screen costs next to nothing), unless the window was exposed,
    // resized or lost its renderer's contents. The loop's frame pacing is unchanged.
    if (window && frameDrawn && !redrawNeeded && nextList == drawList) return;
    if (!window) {
        std::swap(nextList, drawList);
        renderer->Draw(drawList);
        frameDrawn = true;
        ++framesPresented;
        return;
    }
    if (softwareWindow) {
        DrawSoftwareWindowFrame();
        return;
    }
    // A window's back buffer is gone once presented, so the picture is kept in a texture of the
    // window's size: a frame that differs in a small part (a pulsing banner, an emptying timer
    // ring) paints only that part into it, then the whole texture goes to the window.
    SDL_Texture* frame = FrameTexture();
    std::optional<std::vector<DrawRect>> areas;
    if (frame && frameDrawn && !redrawNeeded) {
        areas = ChangedAreas(
            drawList, nextList, [this](const DrawText& label) { return renderer->TextBounds(label); }, 4,
            [this](const DrawText& a, const DrawText& b) { return renderer->SameTextPicture(a, b); });
    }
    std::swap(nextList, drawList);
    redrawNeeded = false;
    if (frame) SDL_SetRenderTarget(sdlRenderer.get(), frame);
    if (areas) {
        for (const DrawRect& area : *areas) renderer->Draw(drawList, &area);
    } else {
        renderer->Draw(drawList);
    }
    // Kept if it will be written (the texture's pixels, read while it is the target).
    if (!options.screenshotPath.empty()) lastFrame.reset(renderer->ReadPixels());
    if (frame) {
        SDL_SetRenderTarget(sdlRenderer.get(), nullptr);
        SDL_RenderSetClipRect(sdlRenderer.get(), nullptr);
        SDL_RenderCopy(sdlRenderer.get(), frame, nullptr, nullptr);
    }
    lastFrameAreas = areas ? areas->size() : 0;
    lastFrameAreasSent = lastFrameAreas;
    frameDrawn = true;
    ++framesPresented;
    SDL_RenderPresent(sdlRenderer.get());
}

void SdlBackend::DrawSoftwareWindowFrame() {
    if (windowSurfaceStale && !MakeSoftwareWindowRenderer()) return;
    std::optional<std::vector<DrawRect>> areas;
    if (frameDrawn && !redrawNeeded) {
        areas = ChangedAreas(
            drawList, nextList, [this](const DrawText& label) { return renderer->TextBounds(label); }, 4,
            [this](const DrawText& a, const DrawText& b) { return renderer->SameTextPicture(a, b); });
    }
    std::swap(nextList, drawList);
    redrawNeeded = false;
    std::vector<SDL_Rect> sent;
    if (areas) {
        // The window's surface holds what the screen shows, so an area painted again exactly as
        // it was (a timer ring that moved by less than a pixel) need not be sent: a frame whose
        // areas all came out the same sends nothing and waits on no reply from the display.
        SDL_Surface* surface = SDL_GetWindowSurface(window.get());
        const bool readable = surface && surface->pixels && !SDL_MUSTLOCK(surface);
        for (const DrawRect& area : *areas) {
            const SDL_Rect before = renderer->AreaPixels(area);
            if (readable && before.w > 0 && before.h > 0) {
                SDL_RenderFlush(sdlRenderer.get());
                KeepPixels(*surface, before, keptPixels);
            }
            renderer->Draw(drawList, &area);
            const SDL_Rect pixels = renderer->AreaPixels(area);
            if (pixels.w <= 0 || pixels.h <= 0) continue;
            if (readable && before.w > 0 && before.h > 0 && SameRect(pixels, before)) {
                SDL_RenderFlush(sdlRenderer.get());
                if (SamePixels(*surface, pixels, keptPixels)) continue;
            }
            sent.push_back(pixels);
        }
    } else {
        renderer->Draw(drawList);
    }
    SDL_RenderFlush(sdlRenderer.get());
    if (!options.screenshotPath.empty()) lastFrame.reset(renderer->ReadPixels());
    // Only the pixels painted again go to the screen; the window's surface keeps the rest.
    if (areas) {
        if (!sent.empty()) SDL_UpdateWindowSurfaceRects(window.get(), sent.data(), static_cast<int>(sent.size()));
    } else {
        SDL_UpdateWindowSurface(window.get());
    }
    lastFrameAreas = areas ? areas->size() : 0;
    lastFrameAreasSent = sent.size();
    frameDrawn = true;
    ++framesPresented;
}

bool SdlBackend::MakeSoftwareWindowRenderer() {
    // Everything made for the old surface's renderer goes before it does.
    text->Clear();
    renderer.reset();
    sdlRenderer.reset();
    SDL_Surface* surface = SDL_GetWindowSurface(window.get());
    if (surface) sdlRenderer.reset(SDL_CreateSoftwareRenderer(surface));
    if (!sdlRenderer) {
        Console::Error(std::string("SdlBackend: no renderer for the resized window: ") + SDL_GetError());
        return false;
    }
    renderer = std::make_unique<SdlRenderer>(sdlRenderer.get(), *text, surface);
    windowSurfaceStale = false;
    redrawNeeded = true;
    return true;
}

SDL_Texture* SdlBackend::FrameTexture() {
    int width = 0, height = 0;
    SDL_SetRenderTarget(sdlRenderer.get(), nullptr);
    if (SDL_GetRendererOutputSize(sdlRenderer.get(), &width, &height) != 0 || width <= 0 || height <= 0) return nullptr;
    if (frameTexture && frameTextureWidth == width && frameTextureHeight == height) return frameTexture.get();
    frameTexture.reset();
    if (!SDL_RenderTargetSupported(sdlRenderer.get()) || frameTextureFailed) return nullptr;
    frameTexture.reset(SDL_CreateTexture(sdlRenderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!frameTexture) {
        // Drawn straight to the window then, whole, as every frame.
        Console::Warning(std::string("SdlBackend: no texture to keep the window's picture in: ") + SDL_GetError());
        frameTextureFailed = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(frameTexture.get(), SDL_BLENDMODE_NONE);
    frameTextureWidth = width;
    frameTextureHeight = height;
    redrawNeeded = true;
    return frameTexture.get();
}

bool SdlBackend::WriteScreenshot(const std::string& path) {
    if (!frameDrawn) {
        Console::Error("SdlBackend: no frame drawn yet to write to " + path);
        return false;
    }
    std::unique_ptr<SDL_Surface, SurfaceCloser> pixels;
    SDL_Surface* frame = nullptr;
    if (window) {
        frame = lastFrame.get();
        if (!frame && renderer) {
            // Asked for without the option: only what is on the renderer now can be read.
            pixels.reset(renderer->ReadPixels());
            frame = pixels.get();
        }
    } else {
        frame = target.get();
    }
    if (!frame || IMG_SavePNG(frame, path.c_str()) != 0) {
        Console::Error("SdlBackend: cannot write the screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    Console::Info("SdlBackend: wrote the screenshot " + path);
    return true;
}

bool SdlBackend::Finish() {
    if (finished || options.screenshotPath.empty()) return true;
    finished = true;
    return WriteScreenshot(options.screenshotPath);
}
