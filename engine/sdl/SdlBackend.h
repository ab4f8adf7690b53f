#pragma once
// The SDL platform of the engine: a resizable portrait window (or, headless, a software
// renderer drawing into memory with no window), the frame's draw list drawn in the loop's Draw
// phase, SDL's events pushed to the engine's input in the Input phase, the real-font text
// measurer and the SDL_mixer audio backend installed for the backend's lifetime, and the last
// frame written to PNG on request.
//
// Create it before the InputSystem, so that each frame's events are polled before the input
// system applies them (hooks of a phase run in the order they were added).
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/MainLoop.h"
#include "engine/audio/AudioBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextMeasurer.h"
#include "engine/sdl/SdlEventMapper.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextRenderer.h"

struct SdlBackendOptions {
    bool headless = false;          // no window, no input, a software renderer
    std::string screenshotPath;     // when set, Finish() writes the last frame here as PNG
    int windowWidth = 540;          // the window at start; the canvas scales to fit it
    int windowHeight = 960;
    int headlessWidth = static_cast<int>(DrawList::ReferenceWidth);  // the image a headless run draws
    int headlessHeight = static_cast<int>(DrawList::ReferenceHeight);
    std::string title = "pemtar";
    // Open the audio device (without one, the null backend stays). Unset: only with a window, as
    // headless runs make no sound.
    std::optional<bool> audio;
    int framesPerSecond = 60;       // set as the loop's target; 0 leaves the loop's setting
    SdlFontFiles fonts = SdlFontFiles::Default();
};

class SdlBackend {
public:
    struct Created {
        std::unique_ptr<SdlBackend> backend;
        std::string error;  // why there is no backend
    };
    [[nodiscard]] static Created Create(MainLoop& loop, SdlBackendOptions options);
    ~SdlBackend();  // calls Finish() if it was not called
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Fills the frame's draw list (handed over cleared) in each Draw phase.
    void SetDrawListSource(std::function<void(DrawList&)> source);

    // Builds the frame's draw list and draws it, as the Draw phase does. A window draws and
    // presents only when the list differs from the one on screen (or the window needs it).
    void DrawFrame();
    // The Draw phase draws nothing more: what was drawn last stays (on screen, and for a
    // screenshot). For the frames a game runs after it has ended.
    void StopDrawing() { drawHook.Reset(); }
    // Frames drawn so far (a window counts only those it presented).
    [[nodiscard]] uint64_t FramesPresented() const { return framesPresented; }
    // How many areas of the window the last presented frame painted again; 0: all of it.
    [[nodiscard]] size_t LastFrameAreas() const { return lastFrameAreas; }
    // How many of those went to the screen: an area painted again exactly as it was is not sent
    // (a window that draws in software).
    [[nodiscard]] size_t LastFrameAreasSent() const { return lastFrameAreasSent; }
    // Writes the last frame drawn to a PNG file; false, with a log line, when it cannot.
    [[nodiscard]] bool WriteScreenshot(const std::string& path);
    // Writes the screenshot the options ask for (once); true when there was none to write.
    [[nodiscard]] bool Finish();

    bool Headless() const { return options.headless; }
    SdlRenderer& Renderer() { return *renderer; }
    SdlTextRenderer& Text() { return *text; }
    TextMeasurer& Measurer() { return text->Measurer(); }
    AudioBackend& Audio() { return AudioBackend::Current(); }
    const DrawList& LastDrawList() const { return drawList; }
    SdlEventMapper& EventMapper() { return mapper; }

private:
    struct Libraries;
    SdlBackend(MainLoop& loop, SdlBackendOptions options);
    void PollEvents();
    // The window's life as the game sees it: minimised or sent to the background is a pause.
    void ApplyWindowState(const SDL_Event& event);
    void ApplyScreenSleep();

    struct WindowCloser {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct RendererCloser {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    struct SurfaceCloser {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };
    struct TextureCloser {
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };
    // The texture that keeps a window's picture between frames, made at the renderer's output
    // size (again after a resize, when the picture is drawn whole); null where targets fail.
    SDL_Texture* FrameTexture();
    // A window drawn by the CPU into the window's own surface, which keeps its picture between
    // frames: chosen where there is no GPU renderer or where the GL driver itself rasterizes in
    // software (a virtual X server), since there a frame that changed in a small part then
    // paints and sends only that part. Made again when the window's size changes.
    bool MakeSoftwareWindowRenderer();
    void DrawSoftwareWindowFrame();

    MainLoop& loop;
    SdlBackendOptions options;
    std::unique_ptr<Libraries> libraries;
    std::unique_ptr<SDL_Window, WindowCloser> window;
    std::unique_ptr<SDL_Surface, SurfaceCloser> target;  // headless: what the renderer draws into
    std::unique_ptr<SDL_Renderer, RendererCloser> sdlRenderer;
    std::unique_ptr<SdlFonts> fonts;
    std::unique_ptr<SdlTextRenderer> text;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<TextMeasurerInstallation> measurerInstallation;
    EventSubscription clipboardSubscription;  // a window's clipboard follows the application's
    std::unique_ptr<AudioBackend> audio;
    std::unique_ptr<AudioBackendInstallation> audioInstallation;
    SdlEventMapper mapper;
    DrawList drawList;  // the frame on screen
    DrawList nextList;  // the frame being built
    std::function<void(DrawList&)> drawListSource;
    std::unique_ptr<SDL_Surface, SurfaceCloser> lastFrame;  // windowed: kept for the screenshot
    std::unique_ptr<SDL_Texture, TextureCloser> frameTexture;  // windowed: the picture on screen
    int frameTextureWidth = 0, frameTextureHeight = 0;
    bool frameTextureFailed = false;
    bool softwareWindow = false;
    bool windowSurfaceStale = false;  // the window was resized: its surface is a new one
    bool frameDrawn = false;
    bool redrawNeeded = true;
    uint64_t framesPresented = 0;
    size_t lastFrameAreas = 0;
    size_t lastFrameAreasSent = 0;
    std::vector<Uint8> keptPixels;  // software window: an area's pixels before it is painted again
    bool finished = false;
    bool screenSaverDisabled = false;
    LoopHook inputHook;
    LoopHook drawHook;
};
