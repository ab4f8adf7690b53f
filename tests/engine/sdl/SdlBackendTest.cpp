// The backend as the app uses it: frames drawn from the draw-list source, the last one written
// to PNG, the text measurer and the audio backend installed for its lifetime, SDL's events
// reaching the engine's input.
#include "engine/sdl/SdlBackend.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/Application.h"

#include "SdlTestSupport.h"
#include "engine/Console.h"
#include "engine/input/Input.h"

using namespace sdltest;

namespace {

// Only the fifth frame is green, so a green background in the file shows that the last frame was
// written and not an earlier one. The picture has the size of the reference canvas, which makes
// the box's 10 units 10 pixels: (5, 5) lies inside it and (500, 500) shows the clear colour.
TEST(SdlBackendTest, HeadlessFramesWriteTheLastOneToPng) {
    TempFolder folder;
    const std::string png = folder.File("out.png");
    Headless headless(1080, 1920, png);
    int frames = 0;
    headless.backend->SetDrawListSource([&](DrawList& list) {
        // The list comes cleared each frame; only the last frame's colour may show.
        EXPECT_TRUE(list.Empty());
        ++frames;
        list.clearColor = frames == 5 ? Color::Green() : Color::Red();
        list.Add(DrawSolidRect{{0, 0, 10, 10}, Color::Blue()});
    });
    headless.loop.Run(5);
    EXPECT_EQ(frames, 5);
    // Writes the picture to the path given at the start, so it has to come before the file is
    // loaded.
    ASSERT_TRUE(headless.backend->Finish());
    EXPECT_TRUE(headless.backend->Finish());  // once only; later calls have nothing to do

    Surface image(IMG_Load(png.c_str()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->w, 1080);
    EXPECT_EQ(image->h, 1920);
    EXPECT_TRUE(Near(PixelAt(image.get(), 500, 500), Color::Green()));
    EXPECT_TRUE(Near(PixelAt(image.get(), 5, 5), Color::Blue()));
}

// After StopDrawing the loop still runs five frames, but the source is not called and nothing is
// presented. A sixth picture would have been red, so finding green shows that the first one was
// kept for the screenshot.
TEST(SdlBackendTest, FramesAfterStopDrawingKeepTheLastPicture) {
    TempFolder folder;
    Headless headless(200, 200);
    int frames = 0;
    headless.backend->SetDrawListSource([&](DrawList& list) {
        ++frames;
        list.clearColor = frames == 1 ? Color::Green() : Color::Red();
    });
    headless.loop.Run(1);
    headless.backend->StopDrawing();
    headless.loop.Run(5);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(headless.backend->FramesPresented(), 1u);
    const std::string png = folder.File("last.png");
    ASSERT_TRUE(headless.backend->WriteScreenshot(png));
    Surface image(IMG_Load(png.c_str()));
    ASSERT_TRUE(image);
    EXPECT_TRUE(Near(PixelAt(image.get(), 100, 100), Color::Green()));
}

TEST(SdlBackendTest, AScreenshotThatCannotBeWrittenFailsWithALogLine) {
    TempFolder folder;
    struct Case {
        std::string name;
        std::string path;
        int frames;
        std::string logged;
    };
    // The first case runs zero frames, so there is no picture to write. The second has a picture
    // but a folder that is missing, and the folder is not created for it.
    const std::vector<Case> cases = {
        {"no frame drawn yet", folder.File("early.png"), 0, "no frame drawn yet"},
        {"a folder that does not exist", folder.File("missing/folder/out.png"), 1, "cannot write the screenshot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless headless(100, 100);
        headless.loop.Run(c.frames);
        // Starts after the frames have run, so that the line looked for comes from
        // WriteScreenshot.
        ConsoleCapture console;
        EXPECT_FALSE(headless.backend->WriteScreenshot(c.path));
        EXPECT_TRUE(console.Contains(c.logged));
    }
}

// The measurer and the audio backend are global, so a backend that did not put the earlier ones
// back would leave later tests with pointers to destroyed objects. The addresses are taken before
// the inner scope and compared again after it.
TEST(SdlBackendTest, InstallsTheRealMeasurerAndAudioForItsLifetime) {
    TextMeasurer* before = &TextMeasurer::Current();
    AudioBackend* audioBefore = &AudioBackend::Current();
    {
        // Declared before the backend and therefore destroyed after it, since locals go in reverse
        // order. The backend is created on this loop and must not outlive it.
        MainLoop loop(std::make_unique<VirtualClock>());
        SdlBackendOptions options;
        options.headless = true;
        options.headlessWidth = options.headlessHeight = 64;
        options.audio = true;
        auto created = SdlBackend::Create(loop, options);
        ASSERT_TRUE(created.backend) << created.error;
        EXPECT_EQ(&TextMeasurer::Current(), &created.backend->Measurer());
        // Tests run with SDL's dummy audio driver, which opens like a device.
        EXPECT_TRUE(AudioBackend::Current().HasDevice());
        EXPECT_EQ(loop.TargetFrameRate(), 60);
    }
    EXPECT_EQ(&TextMeasurer::Current(), before);
    EXPECT_EQ(&AudioBackend::Current(), audioBefore);
}

// The audio option is left at its default here, in contrast to the test above, which sets it.
TEST(SdlBackendTest, HeadlessRunsOpenNoAudioDeviceUnlessAsked) {
    MainLoop loop(std::make_unique<VirtualClock>());
    SdlBackendOptions options;
    options.headless = true;
    options.headlessWidth = options.headlessHeight = 64;
    auto created = SdlBackend::Create(loop, options);
    ASSERT_TRUE(created.backend) << created.error;
    EXPECT_FALSE(AudioBackend::Current().HasDevice());
}

// Create reports failure through its result: the backend is empty and the error names the path, so
// whoever starts the program can see which font is missing.
TEST(SdlBackendTest, MissingFontsAreAClearErrorNotACrash) {
    MainLoop loop(std::make_unique<VirtualClock>());
    SdlBackendOptions options;
    options.headless = true;
    options.audio = false;
    options.fonts.latinBold = "/nonexistent/font.ttf";
    auto created = SdlBackend::Create(loop, options);
    EXPECT_FALSE(created.backend);
    EXPECT_NE(created.error.find("/nonexistent/font.ttf"), std::string::npos);
}

// A window on SDL's dummy video driver: the same drawing, plus events from SDL's queue.
TEST(SdlBackendTest, WindowedFramesTakeSdlEventsIntoTheEnginesInput) {
    TempFolder folder;
    MainLoop loop(std::make_unique<VirtualClock>());
    SdlBackendOptions options;
    options.audio = false;
    options.screenshotPath = folder.File("window.png");
    auto created = SdlBackend::Create(loop, options);
    ASSERT_TRUE(created.backend) << created.error;
    InputSystem input(&loop);  // after the backend, so the frame's events are polled first

    // SDL copies the event into its queue and returns 1 when it was added, so the local struct can
    // go away before the frame reads it.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 270;
    press.button.y = 240;  // a quarter down the 540 x 960 window
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    loop.RunFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The 540 x 960 window shows a 1080 x 1920 canvas, so positions double: 270 becomes 540. SDL
    // counts y from the top and the engine from the bottom, hence 1920 - 2 * 240 = 1440.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 540);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 1440);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    loop.RunFrame();
    // The quit event sets a request on the loop; RunFrame still returns normally and the backend
    // stays usable for the screenshot below.
    EXPECT_TRUE(loop.QuitRequested());

    ASSERT_TRUE(created.backend->Finish());
    Surface image(IMG_Load(options.screenshotPath.c_str()));
    ASSERT_TRUE(image);
    // A window's screenshot has the window's pixel size, not that of the reference canvas.
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
}

// Minimising the window pauses the game and restoring it resumes; keeping the screen awake
// follows the application's setting.
TEST(SdlBackendTest, MinimisingPausesAndRestoringResumes) {
    MainLoop loop(std::make_unique<VirtualClock>());
    SdlBackendOptions options;
    options.audio = false;
    auto created = SdlBackend::Create(loop, options);
    ASSERT_TRUE(created.backend) << created.error;
    auto& application = Application::Shared();
    // The application object is shared by the whole process, so state left by an earlier test is
    // cleared before this one listens.
    application.ResetState();
    std::vector<bool> seen;
    auto id = application.pauseChanged.Add([&](bool paused) { seen.push_back(paused); });

    // The assertion inside returns from the lambda alone, which is possible because the lambda
    // returns nothing. The test itself would go on.
    auto push = [](Uint8 windowEvent) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    push(SDL_WINDOWEVENT_MINIMIZED);
    loop.RunFrame();
    EXPECT_TRUE(application.IsPaused());
    push(SDL_WINDOWEVENT_RESTORED);
    loop.RunFrame();
    EXPECT_FALSE(application.IsPaused());
    // One call for each change, in order. A repeated notification for an unchanged state would add
    // an entry and fail here.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // Setting the field has no effect on SDL by itself; the next frame carries it over. That is
    // why a frame runs between each setting and its check.
    application.sleepTimeout = SleepTimeout::NeverSleep;
    loop.RunFrame();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    application.sleepTimeout = SleepTimeout::SystemSetting;
    loop.RunFrame();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    // The listener refers to the local vector seen, while the application outlives this test. Left
    // in place, it would write to a vector that no longer exists.
    application.pauseChanged.Remove(id);
}

}  // namespace

namespace {

// A window on SDL's dummy video driver and a virtual clock, without sound.
struct Window {
    // A constructor cannot use the ASSERT macros, so a failure stays in created and each test
    // checks it before using the backend.
    explicit Window(std::string screenshotPath = {}) {
        SdlBackendOptions options;
        options.audio = false;
        options.screenshotPath = std::move(screenshotPath);
        created = SdlBackend::Create(loop, options);
    }
    // Must stay declared before created. Members are built in this order, so the loop exists when
    // the constructor body passes it to Create, and they are destroyed in reverse, so the backend
    // goes before its loop.
    MainLoop loop{std::make_unique<VirtualClock>()};
    SdlBackend::Created created;
};

// A window showing a still screen draws it once: frames whose draw list is the one on screen
// are neither drawn nor presented, until the picture changes or the window is exposed.
TEST(SdlBackendTest, AStillScreenIsPresentedOnlyWhenItsPictureChanges) {
    Window window;
    ASSERT_TRUE(window.created.backend) << window.created.error;
    SdlBackend& backend = *window.created.backend;
    MainLoop& loop = window.loop;
    float x = 10;
    // The box position is read through a reference on each call, so changing x between frames is
    // what changes the picture.
    backend.SetDrawListSource([&](DrawList& list) { list.Add(DrawSolidRect{{x, 20, 100, 100}, Color::White()}); });
    // Returns how many of the given frames were presented, as a difference, so earlier frames do
    // not count.
    auto framesAfter = [&](int count) {
        const auto before = backend.FramesPresented();
        for (int i = 0; i < count; ++i) loop.RunFrame();
        return backend.FramesPresented() - before;
    };
    // The first of the 30 frames has nothing on screen to compare with and is presented; the other
    // 29 repeat its list and are skipped.
    EXPECT_EQ(framesAfter(30), 1u);
    x = 11;  // something moves
    EXPECT_EQ(framesAfter(30), 1u);
    // The list is the same as before, yet the window has to be presented once more, because what
    // it showed may have been lost while it was covered.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    EXPECT_EQ(framesAfter(30), 1u);
}

// A frame that differs in a few places paints only those again, over the picture kept from the
// frame before, and shows what drawing the whole frame would.
TEST(SdlBackendTest, AWindowPaintsAgainOnlyWhatChangedAndShowsTheWholeFramesPicture) {
    TempFolder folder;
    float boxX = 100;
    std::string turn = "نوبت شما";
    // Reads boxX and turn when called, so both pictures use the same drawing code and differ only
    // through these two values. The full-canvas rect and the line do not change between frames;
    // the line is there as something that a repaint could disturb.
    const auto source = [&](DrawList& list) {
        list.clearColor = Color(0.1f, 0.1f, 0.2f);
        list.Add(DrawSolidRect{{0, 0, 1080, 1920}, Color(0.2f, 0.3f, 0.5f)});
        list.Add(DrawSolidRect{{boxX, 200, 160, 160}, Color(0.9f, 0.2f, 0.2f, 0.8f), 24});
        list.Add(DrawLine{{0, 1000}, {1080, 1100}, 6, Color::White()});
        list.Add(DrawText{turn, {.fontSize = 64, .bold = true}, Color::White(), {200, 1500, 680, 140}});
    };
    // Each picture gets a window and backend of its own, so nothing drawn for one can help the
    // other. Finish writes the file and therefore comes before loading it.
    const auto framePicture = [&](const std::string& name, const std::function<void(SdlBackend&, MainLoop&)>& frames) {
        Window window(folder.File(name));
        auto& backend = window.created.backend;
        EXPECT_TRUE(backend) << window.created.error;
        // The lambda returns a value, so ASSERT cannot be used; an empty surface is returned
        // instead and the test stops at its check of both pictures.
        if (!backend) return Surface();
        backend->SetDrawListSource(source);
        frames(*backend, window.loop);
        EXPECT_TRUE(backend->Finish());
        return Surface(IMG_Load(folder.File(name).c_str()));
    };

    // Has to run before the second picture: it leaves boxX and turn at their new values, and the
    // second window then draws that same state as its first frame.
    Surface painted = framePicture("painted.png", [&](SdlBackend& backend, MainLoop& loop) {
        loop.RunFrame();
        EXPECT_EQ(backend.LastFrameAreas(), 0u) << "the first frame is drawn whole";
        boxX = 700;
        turn = "نوبت آبی";
        loop.RunFrame();
        // The box covers 100 to 260 before and 700 to 860 after. These do not touch and so remain
        // two areas; the label is the third.
        EXPECT_EQ(backend.LastFrameAreas(), 3u) << "where the box was, where it is, and the label";
    });
    Surface whole = framePicture("whole.png", [&](SdlBackend& backend, MainLoop& loop) {
        loop.RunFrame();
        // Zero stands for a frame drawn whole, which makes this picture the reference for the
        // comparison.
        EXPECT_EQ(backend.LastFrameAreas(), 0u);
    });
    ASSERT_TRUE(painted && whole);
    ASSERT_EQ(painted->w, whole->w);
    ASSERT_EQ(painted->h, whole->h);
    // Both pictures are brought to the same 32-bit format, so that a pixel can be compared as one
    // number.
    Surface a(SDL_ConvertSurfaceFormat(painted.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    Surface b(SDL_ConvertSurfaceFormat(whole.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    int differing = 0;
    for (int y = 0; y < a->h; ++y) {
        // The pitch is in bytes and may be larger than the width times four, so rows are found by
        // byte arithmetic before the cast.
        const auto* rowA = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rowB = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) differing += rowA[x] != rowB[x];
    }
    // Not a single pixel may differ. The translucent, rounded box makes this strict: painting it
    // twice over the kept picture would darken or shift its colour.
    EXPECT_EQ(differing, 0);
}

// A frame whose list differs only in what comes out as the same pixels sends nothing: a label
// whose size rounds to the same font size paints no area, and a box whose colour changed by less
// than a step is painted again but not sent.
TEST(SdlBackendTest, AFrameThatComesOutAsThePictureOnScreenSendsNothing) {
    Window window;
    ASSERT_TRUE(window.created.backend) << window.created.error;
    SdlBackend& backend = *window.created.backend;
    MainLoop& loop = window.loop;
    float x = 10, alpha = 0.8f, fontSize = 64;
    backend.SetDrawListSource([&](DrawList& list) {
        list.Add(DrawSolidRect{{x, 20, 100, 100}, Color(0.9f, 0.2f, 0.2f, alpha)});
        list.Add(DrawText{"نوبت شما", {.fontSize = fontSize, .bold = true}, Color::White(), {200, 1500, 680, 140},
                          TextHAlign::Center, TextVAlign::Middle, false});
    });
    loop.RunFrame();
    struct Step {
        std::string name;
        std::function<void()> change;
        size_t areas, sent;
    };
    const std::vector<Step> steps = {
        {"a label at a size of the same font size", [&] { fontSize = 64.2f; }, 0, 0},
        {"a colour closer than a step", [&] { alpha = 0.8001f; }, 1, 0},
        {"a box that moved", [&] { x = 40; }, 1, 1},
        {"a label at another font size", [&] { fontSize = 72; }, 1, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const auto before = backend.FramesPresented();
        loop.RunFrame();
        EXPECT_EQ(backend.FramesPresented(), before + 1);
        EXPECT_EQ(backend.LastFrameAreas(), step.areas);
        EXPECT_EQ(backend.LastFrameAreasSent(), step.sent);
    }
}

// A window whose size changed draws its next frame whole, on the window's new surface where it
// draws by itself, with its labels made again.
TEST(SdlBackendTest, AResizedWindowDrawsItsNextFrameWhole) {
    Window window;
    ASSERT_TRUE(window.created.backend) << window.created.error;
    SdlBackend& backend = *window.created.backend;
    MainLoop& loop = window.loop;
    float x = 10;
    backend.SetDrawListSource([&](DrawList& list) {
        list.Add(DrawSolidRect{{x, 20, 100, 100}, Color::White()});
        list.Add(DrawText{"نوبت شما", {.fontSize = 64}, Color::White(), {200, 1500, 680, 140}});
    });
    loop.RunFrame();
    x = 12;
    loop.RunFrame();
    // The box moves from 10 to 12, and its old and new places overlap, so they form one area. The
    // label did not change and adds none. This shows that frames were being painted in part before
    // the resize.
    EXPECT_EQ(backend.LastFrameAreas(), 1u);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // These are the sizes the window already has, so the event itself has to cause the full
    // redraw, not a difference in numbers.
    resized.window.data1 = 540;
    resized.window.data2 = 960;
    ASSERT_EQ(SDL_PushEvent(&resized), 1);
    const auto before = backend.FramesPresented();
    loop.RunFrame();
    // x has not changed since the last frame, so without the resize this frame would have been
    // skipped as a still picture.
    EXPECT_EQ(backend.FramesPresented(), before + 1);
    EXPECT_EQ(backend.LastFrameAreas(), 0u);
    // Another move after the full frame shows that partial painting resumes with the new picture
    // as its base.
    x = 14;
    loop.RunFrame();
    EXPECT_EQ(backend.LastFrameAreas(), 1u) << "in part again";
}

}  // namespace
