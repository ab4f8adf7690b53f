/*
 * Turns a scene into a list of draw commands and compares their rectangles, colours and order with
 * values worked out by hand. The fixture sets up a camera at a round scale; a test adds sprites,
 * lines, particles or text, calls Draw for a fresh list and reads the commands by type. World y
 * points up while draw-list y points down, so a higher object gets a smaller y. The particle
 * system tests at the end need no camera: they step the simulation by hand and count particles.
 */
#include "engine/world/WorldRenderer.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldText.h"

namespace {
class WorldRendererTest : public ::testing::Test {
protected:
    WorldRendererTest() {
        auto& object = scene.CreateObject("Main Camera");
        object.SetLocalPosition({0, 0, -10});
        camera = &object.AddComponent<Camera>();
        // The view is 2 x 9.6 = 19.2 units high on a 1920 pixel screen, hence 1920 / 19.2 = 100.
        // The pixel values expected in this fixture's tests rest on this scale.
        camera->orthographicSize = 9.6f;  // 100 screen pixels per unit
    }
    SpriteRenderer& AddSprite(const char* name, Vector3 position, Vector2 pivot = {0.5f, 0.5f}) {
        auto& object = scene.CreateObject(name);
        object.SetLocalPosition(position);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        // 200 x 100 texture pixels at 100 per unit make a sprite of 2 x 1 units. The pivot is a
        // fraction of the picture counted from its bottom-left corner.
        renderer.sprite = Sprite::Create(texture, Rect(0, 0, 200, 100), pivot, 100, {}, name);
        return renderer;
    }
    DrawList Draw() {
        // A new list for each call, so commands from an earlier draw cannot mix into the counts.
        DrawList list;
        WorldRenderer::Draw(*camera, list);
        return list;
    }

    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    Camera* camera = nullptr;
    std::shared_ptr<Texture2D> texture = std::make_shared<Texture2D>(Texture2D{"sprites/dot.png", 200, 100});
};

// 1920 / 19.2 is not exact in floats: compare to a hundredth of a pixel.
void ExpectRect(const DrawRect& actual, const DrawRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}
}  // namespace

TEST_F(WorldRendererTest, ASpriteLandsWhereTheCameraMapsItsPivot) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector2 pivot;
        Vector3 scale;
        DrawRect dest;
        bool flipX;
    };
    // World (0, 0) is screen (540, 960), which is draw-list (540, 960); 2 x 1 units are 200 x 100 px.
    const Case cases[] = {
        {"centred pivot at the origin", {0, 0, 0}, {0.5f, 0.5f}, {1, 1, 1}, {440, 910, 200, 100}, false},
        {"one unit up is 100 px higher on screen", {0, 1, 0}, {0.5f, 0.5f}, {1, 1, 1}, {440, 810, 200, 100}, false},
        {"a bottom-left pivot puts the corner on the position", {1, 0, 0}, {0, 0}, {1, 1, 1}, {640, 860, 200, 100}, false},
        {"scale doubles the size about the pivot", {0, 0, 0}, {0, 0}, {2, 2, 1}, {540, 760, 400, 200}, false},
        {"a mirrored object flips and mirrors the pivot", {0, 0, 0}, {0, 0}, {-1, 1, 1}, {340, 860, 200, 100}, true},
    };
    // With the bottom-left pivot at world x = 1 the left edge is at 540 + 100 = 640 and the
    // picture rises 100 px from 960, so its top is 860. Mirrored about the same pivot at the
    // origin it extends to the left instead: 540 - 200 = 340.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& renderer = AddSprite(c.name, c.position, c.pivot);
        renderer.GetGameObject().SetLocalScale(c.scale);
        DrawList list = Draw();
        ASSERT_EQ(list.Size(), 1u);
        // std::get throws when the command is of another kind, so this also checks that a sprite
        // was drawn.
        const auto& sprite = std::get<DrawSprite>(list.Commands()[0]);
        ExpectRect(sprite.dest, c.dest);
        EXPECT_EQ(sprite.flipX, c.flipX);
        EXPECT_EQ(sprite.image, "sprites/dot.png");
        // Objects of earlier cases stay in the scene; switching them off keeps the next case at
        // one command.
        renderer.GetGameObject().SetActive(false);
    }
}

TEST_F(WorldRendererTest, SortingLayerThenOrderThenFartherFirstThenEnableOrder) {
    auto& popup = AddSprite("popup", {0, 0, 0});
    // The popup keeps the default order while "high" gets 5, so its last place shows that the
    // layer is compared before the order.
    popup.sortingLayerName = "Popup";
    auto& high = AddSprite("high", {0, 0, 0});
    high.sortingOrder = 5;
    auto& near = AddSprite("near", {0, 0, -1});
    auto& far = AddSprite("far", {0, 0, 3});
    auto& later = AddSprite("later", {0, 0, -1});
    // Told apart by their alphas.
    popup.color = Color(1, 1, 1, 0.1f);
    high.color = Color(1, 1, 1, 0.2f);
    near.color = Color(1, 1, 1, 0.3f);
    far.color = Color(1, 1, 1, 0.4f);
    later.color = Color(1, 1, 1, 0.5f);
    DrawList list = Draw();
    std::vector<float> alphas;
    // Commands are listed in drawing order, so later ones cover earlier ones. Far (z = 3) comes
    // first, then near and later, which share z = -1 and keep the order they were enabled in, then
    // high by its order and popup by its layer.
    for (const auto& c : list.Commands()) alphas.push_back(std::get<DrawSprite>(c).color.a);
    EXPECT_EQ(alphas, (std::vector<float>{0.4f, 0.3f, 0.5f, 0.2f, 0.1f}));
}

TEST_F(WorldRendererTest, ASlicedSpriteStretchesToItsSizeAndKeepsItsBordersAtTheSpritesScale) {
    auto& renderer = AddSprite("card", {0, 0, 0});
    // The borders are given as left, bottom, right, top, as the four slice checks below show. The
    // 50 pixels per unit differ from the camera's 100 on purpose: equal values would hide a mix-up
    // of the two in the slice scale.
    renderer.sprite = Sprite::Create(texture, Rect(0, 0, 200, 100), {0.5f, 0.5f}, 50, {20, 10, 30, 40}, "card");
    renderer.drawMode = SpriteDrawMode::Sliced;
    // In sliced mode this size replaces the picture's own 4 x 2 units. The object's scale still
    // applies: 6 x 3 becomes 12 x 6 units, or 1200 x 600 px, centred on (540, 960).
    renderer.size = {6, 3};
    renderer.GetGameObject().SetLocalScale({2, 2, 1});
    DrawList list = Draw();
    ASSERT_EQ(list.Size(), 1u);
    const auto& sprite = std::get<DrawSprite>(list.Commands()[0]);
    ExpectRect(sprite.dest, {540 - 600, 960 - 300, 1200, 600});
    EXPECT_EQ(sprite.slice.left, 20);
    EXPECT_EQ(sprite.slice.top, 40);
    EXPECT_EQ(sprite.slice.right, 30);
    EXPECT_EQ(sprite.slice.bottom, 10);
    // 100 screen pixels per unit, 50 texture pixels per unit, scale 2: four screen pixels each.
    EXPECT_FLOAT_EQ(sprite.sliceScale, 4);
    // Bounds are in world units and include the object's scale: 6 x 2 = 12.
    EXPECT_NEAR(renderer.Bounds().width, 12, 1e-4f);
}

TEST_F(WorldRendererTest, ParticlesInWorldSpaceStayBehindTheMovingObject) {
    struct Case {
        const char* name;
        ParticleSimulationSpace space;
        float expectedX;  // screen x of the particle once the object has moved 2 units right
    };
    const Case cases[] = {
        {"local: the particle moves with its object", ParticleSimulationSpace::Local, 740},
        {"world: it stays where it was emitted", ParticleSimulationSpace::World, 540},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& object = scene.CreateObject(c.name);
        auto& particles = object.AddComponent<ParticleSystem>();
        particles.playOnAwake = false;
        // Without speed the particle stays where it was emitted, so any shift on screen comes from
        // moving the object. The lifetime of 10 keeps it alive for the drawing.
        particles.startSpeed = 0;
        particles.startLifetime = 10;
        particles.simulationSpace = c.space;
        // Emitted while the object is at the origin, screen x 540. The move of 2 units that
        // follows is 200 px, which a local particle takes along and a world one ignores.
        particles.Emit(1);
        object.SetPosition({2, 0, 0});
        DrawList list = Draw();
        ASSERT_EQ(list.Size(), 1u);
        const auto& dot = std::get<DrawSolidRect>(list.Commands()[0]);
        // The middle of the rectangle is compared, so the particle's size does not matter.
        EXPECT_NEAR(dot.rect.x + dot.rect.width / 2, c.expectedX, 0.01f);
        object.SetActive(false);
    }
}

TEST_F(WorldRendererTest, ASharedMaterialTintsEveryRendererAndItsFadeTakesTheAlpha) {
    auto material = std::make_shared<Material>("fade");
    // This names the float that acts as the material's alpha. The later SetFloat on the same name
    // then reaches both renderers, since they hold the same material object.
    material->alphaProperty = "_FullGlowDissolveFade";
    auto& a = AddSprite("a", {0, 0, 0});
    auto& b = AddSprite("b", {1, 0, 0});
    a.sharedMaterial = material;
    b.sharedMaterial = material;
    // Set after both renderers were assigned, so a renderer that had copied the value at
    // assignment would still draw opaque.
    material->SetFloat("_FullGlowDissolveFade", 0.25f);
    DrawList list = Draw();
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_FLOAT_EQ(std::get<DrawSprite>(list.Commands()[0]).color.a, 0.25f);
    EXPECT_FLOAT_EQ(std::get<DrawSprite>(list.Commands()[1]).color.a, 0.25f);
    material->SetFloat("_FullGlowDissolveFade", 0);
    EXPECT_TRUE(Draw().Empty()) << "a fully faded sprite draws nothing";
}

TEST_F(WorldRendererTest, SpriteBoundsCoverTheTurnedPicture) {
    auto& renderer = AddSprite("line", {1, 1, 0}, {0, 0.5f});
    renderer.GetGameObject().SetLocalEulerAngles({0, 0, 90});
    // Unturned, the picture would span x 1 to 3 and y 0.5 to 1.5. A quarter turn about the pivot
    // at (1, 1) makes it x 0.5 to 1.5 and y 1 to 3, so the rectangle starts at its lowest corner
    // (0.5, 1).
    Rect bounds = renderer.Bounds();
    EXPECT_NEAR(bounds.x, 0.5f, 1e-4f);
    EXPECT_NEAR(bounds.y, 1, 1e-4f);
    EXPECT_NEAR(bounds.width, 1, 1e-4f);
    EXPECT_NEAR(bounds.height, 2, 1e-4f);
}

TEST_F(WorldRendererTest, ATwoPointLineIsSolidOrTexturedAlongItsPoints) {
    auto& object = scene.CreateObject("drag line");
    auto& line = object.AddComponent<LineRenderer>();
    line.startWidth = line.endWidth = 0.5f;
    line.SetPosition(0, {0, 0, 0});
    line.SetPosition(1, {0, 1, 0});
    line.SetPosition(2, {9, 9, 9});  // ignored: the line has two points
    DrawList list = Draw();
    ASSERT_EQ(list.Size(), 1u);
    const auto& solid = std::get<DrawLine>(list.Commands()[0]);
    // One unit up is 100 px less in y, so the line runs from 960 to 860, and a width of 0.5 units
    // becomes 50 px.
    EXPECT_EQ(solid.from, (DrawPoint{540, 960}));
    EXPECT_NEAR(solid.to.y, 860, 0.01f);
    EXPECT_NEAR(solid.width, 50, 0.01f);

    // A material with a main texture switches the output from a line command to a turned sprite
    // command.
    line.sharedMaterial = std::make_shared<Material>();
    line.sharedMaterial->mainTexture = Sprite::Create(texture, Rect(0, 0, 200, 100));
    list = Draw();
    const auto& textured = std::get<DrawSprite>(list.Commands()[0]);
    // The rectangle is given before rotation: as long as the line (100) and as high as its width
    // (50), centred on the midpoint (540, 910). The separate angle then stands it upright.
    ExpectRect(textured.dest, {490, 885, 100, 50});
    EXPECT_FLOAT_EQ(textured.rotationDegrees, 90);

    // Both points now coincide, so the line has no length and no direction to turn a picture
    // along.
    line.SetPosition(1, {0, 0, 0});
    EXPECT_TRUE(Draw().Empty()) << "a collapsed drag line shows nothing";
}

TEST_F(WorldRendererTest, AWorldTextIsCentredOnItsObjectAtTheCameraScale) {
    auto& object = scene.CreateObject("banner");
    object.SetLocalPosition({1, 0, 0});
    auto& text = object.AddComponent<WorldText>();
    text.text = "نوبت شما";
    text.fontSize = 0.5f;
    DrawList list = Draw();
    ASSERT_EQ(list.Size(), 1u);
    const auto& label = std::get<DrawText>(list.Commands()[0]);
    // The font size is in world units: 0.5 x 100 = 50 px. The label's centre is compared rather
    // than its corner, because the width depends on the measured text.
    EXPECT_NEAR(label.style.fontSize, 50, 0.01f);
    EXPECT_NEAR(label.rect.x + label.rect.width / 2, 640, 0.01f);
    EXPECT_FLOAT_EQ(label.rect.y + label.rect.height / 2, 960);
    EXPECT_GT(label.rect.width, 0);
    EXPECT_FALSE(label.wrap);
}

TEST(ParticleSystemTest, EmissionBurstsStopAndLife) {
    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    ParticleSystem* made = nullptr;
    {
        // The batch must end before the system is used, which is why the pointer is declared
        // outside this block.
        auto batch = scene.DeferCreation();  // as a template sets its fields before OnCreated
        made = &scene.CreateObject("glow").AddComponent<ParticleSystem>();
        made->playOnAwake = false;
    }
    auto& system = *made;
    system.loop = false;
    system.duration = 1;
    system.rateOverTime = 10;
    system.bursts = {{0.5f, 7}};
    system.startLifetime = 2;
    EXPECT_FALSE(system.IsAlive());

    system.Play();
    // 10 a second for 0.25 s is 2.5 particles, of which two whole ones appear. The next step must
    // bring the total to 5, so the remaining half may not be dropped between calls.
    system.Simulate(0.25f);
    EXPECT_EQ(system.ParticleCount(), 2);
    system.Simulate(0.25f);
    EXPECT_EQ(system.ParticleCount(), 5 + 7) << "the burst at 0.5 s";
    // This takes the time to 1.1 s, past the duration of 1 s. The oldest particles, born by 0.25 s
    // with a lifetime of 2 s, are still there at 1.6 s, so the count can stay unchanged over the
    // next step.
    system.Simulate(0.6f);
    EXPECT_FALSE(system.IsEmitting()) << "a cycle that does not loop ends its emission";
    EXPECT_TRUE(system.IsAlive()) << "its particles still live";
    int count = system.ParticleCount();
    system.Simulate(0.5f);
    EXPECT_EQ(system.ParticleCount(), count) << "no more are emitted";
    // At 3.6 s even a particle born at the end of the cycle, at 1 s, has outlived its 2 seconds.
    system.Simulate(2);
    EXPECT_FALSE(system.IsAlive());

    system.Emit(3);
    EXPECT_EQ(system.ParticleCount(), 3) << "Emit works while not playing";
    // The argument true clears the living particles as well as ending the emission.
    system.Stop(true);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST(ParticleSystemTest, ColourOverLifetimeFollowsThePickedGradient) {
    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    auto& system = scene.CreateObject("smoke").AddComponent<ParticleSystem>();
    system.colorOverLifetimeEnabled = true;
    system.colorOverLifetime = Gradient(Color::Red(), Color::Red().WithAlpha(0));
    system.startLifetime = 1;
    // Drops whatever the system may have started by itself, so that the particle at index 0 is the
    // one emitted on the next line.
    system.Stop(true);
    system.Emit(1);
    // Half of the lifetime of 1 s puts the colour midway along the gradient: the alpha goes from 1
    // to 0 and reads 0.5, while red stays at 1.
    system.Simulate(0.5f);
    Color c = system.ColorOf(system.Particles().at(0));
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.g, 0);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
}
