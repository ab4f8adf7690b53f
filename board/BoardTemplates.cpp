/*
 * Registers the recipes from which the board's objects are built in code. Each template key is
 * tied to a function that receives an empty root object, adds components and children to it, and
 * wires them into the presenter's fields. Registering only stores these functions; the board's
 * pictures load when an object is built. The line views and their colliders share one kit of
 * materials, and the board refers to its parts by key, so they are created from the templates
 * registered beside it.
 */
#include "board/BoardTemplates.h"

#include <memory>
#include <string>

#include "board/BadgePresenter.h"
#include "board/BoardPalette.h"
#include "board/BoxPresenter.h"
#include "board/DotPresenter.h"
#include "board/LinePresenter.h"
#include "board/PemtarPresenter.h"
#include "board/SeatTemplates.h"
#include "board/Popup_FinishGame.h"
#include "board/Popup_LeaveMatch.h"
#include "board/Panel_OfflineGame.h"
#include "board/Popup_OfflineOptions.h"
#include "board/TracerParticleController.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldText.h"

namespace {

// Drawing order on the board, back to front. The default badge sits under the lines
// (-5, set by the drawing); other badges stand over them.
constexpr int kBoardOrder = -20;
constexpr int kBoxOrder = -10;
constexpr int kLineOrder = 0;
constexpr int kShineOrder = 1;
constexpr int kHintOrder = 2;
constexpr int kDotOrder = 5;
constexpr int kBadgeOrder = 10;
// Neighbouring layers are derived from these values: the tracer's smoke is drawn at 19, just under
// its head, and the banner at 21, over all effects.
constexpr int kEffectOrder = 20;

// In seat order, and part of the picture keys: seat 0 loads "Board/Box_Red". The order has to
// match BoardPalette's, or a seat's boxes and its tracer smoke would differ in colour.
const char* const kSeatColours[] = {"Red", "Blue", "Green", "Yellow"};

std::shared_ptr<const Sprite> Picture(AssetCatalogue& catalogue, const std::string& key) {
    return catalogue.LoadSprite(key);
}

SpriteRenderer& AddRenderer(GameObject& object, int order) {
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sortingOrder = order;
    return renderer;
}

// The looks every line view shares: writing the shine angle or the fade value to one of them
// shows on every line that uses it.
struct LineMaterials {
    std::shared_ptr<Material> standard = std::make_shared<Material>("Line");
    std::shared_ptr<Material> shine = std::make_shared<Material>("LineShine");
    // Takes the property name from LinePresenter, so the material and the code that uses that
    // constant cannot drift apart.
    std::shared_ptr<Material> fade = [] {
        auto material = std::make_shared<Material>("LineFullGlowDissolveFade");
        material->alphaProperty = LinePresenter::FullGlowDissolveFadeProperty;
        material->SetFloat(LinePresenter::FullGlowDissolveFadeProperty, 1);
        return material;
    }();
};

void BuildDot(GameObject& root) {
    auto& dot = root.AddComponent<DotPresenter>();
    dot.spriteRenderer = &AddRenderer(root, kDotOrder);
    auto& collider = root.AddComponent<BoxCollider2D>();
    // The press area, in the dot's local units.
    collider.size = {0.45f, 0.45f};
    dot.bordCollider2D = &collider;
}

// What every line view shares, loaded with the first line.
struct LineKit {
    AssetCatalogue* catalogue = nullptr;
    LineMaterials materials;
    bool loaded = false;
    std::shared_ptr<const Sprite> horizontalShine, verticalShine;
    void Load() {
        if (loaded) return;
        // Set before the loads, so a picture that cannot be found is not asked for again with
        // every line.
        loaded = true;
        horizontalShine = Picture(*catalogue, "Board/Line_Shine_Horizontal");
        verticalShine = Picture(*catalogue, "Board/Line_Shine_Vertical");
    }
};

// Builds one visible line from two renderers: the line on the root and its shine on a child one
// layer higher. The sprites and materials come from the kit and are shared, so changing one of
// these materials for a single line changes the others too.
void BuildLine(LineKit& kit, GameObject& root) {
    kit.Load();
    const auto* materials = &kit.materials;
    auto& line = root.AddComponent<LinePresenter>();
    line.spriteRenderer = &AddRenderer(root, kLineOrder);
    line.spriteRenderer->sharedMaterial = materials->standard;
    auto& shine = root.CreateChild("Shine");
    line.shineRenderer = &AddRenderer(shine, kShineOrder);
    // The shine starts hidden; only its pictures are prepared here.
    line.shineRenderer->SetEnabled(false);
    line.horizontalShineSprite = kit.horizontalShine;
    line.verticalShineSprite = kit.verticalShine;
    line.defaultMaterial = materials->standard;
    line.shineMaterial = materials->shine;
    line.fullGlowDissolveFadeMaterial = materials->fade;
}

// The touch target for a line, separate from its picture. It has a LinePresenter with the shared
// materials but no renderers, so code that handles both kinds must expect spriteRenderer to be
// unset here. It needs no sprites and therefore does not trigger the kit's load.
void BuildLineCollider(const LineMaterials* materials, GameObject& root) {
    // Scaled by the board to the dot distance and the target's thickness.
    root.AddComponent<BoxCollider2D>().size = {1, 1};
    auto& line = root.AddComponent<LinePresenter>();
    line.defaultMaterial = materials->standard;
    line.shineMaterial = materials->shine;
    line.fullGlowDissolveFadeMaterial = materials->fade;
}

void BuildBox(GameObject& root) { root.AddComponent<BoxPresenter>().spriteRenderer = &AddRenderer(root, kBoxOrder); }

void BuildBadge(GameObject& root) {
    // Pops up from half its size to 1.4 and settles at 1.2.
    root.SetLocalScale({0.5f, 0.5f, 1});
    auto& badge = root.AddComponent<BadgePresenter>();
    badge.spriteRenderer = &AddRenderer(root, kBadgeOrder);
    // Scales with the badge: at the settled size of 1.2 it covers 0.6 units. Presses reach
    // BadgePresenter through this collider.
    root.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
}

// The renderer sits on a child, so a lookup on the root object alone does not find it.
void BuildHintLine(GameObject& root) { AddRenderer(root.CreateChild("Picture"), kHintOrder); }

// The common start for the board's effects. Nothing plays by itself, so whoever owns an effect
// must start it; the drawing order is a default that callers may lower afterwards.
ParticleSystem& AddParticles(GameObject& object, std::shared_ptr<const Sprite> sprite) {
    auto& particles = object.AddComponent<ParticleSystem>();
    particles.sprite = std::move(sprite);
    particles.playOnAwake = false;
    particles.sortingOrder = kEffectOrder;
    return particles;
}

// Builds the three effects of a tracer flight: a glowing head, smoke that hangs on the head and
// moves with it, and a burst on the root beside the head. It is used inside the board and has no
// template key of its own.
void BuildTracer(AssetCatalogue& catalogue, GameObject& root) {
    auto& tracer = root.AddComponent<TracerParticleController>();
    auto& head = root.CreateChild("Head");
    auto& glow = AddParticles(head, Picture(catalogue, "Board/Tracer_Head"));
    // Emits for one flight; each flight plays it again.
    glow.loop = false;
    // Taken from the controller, so emission lasts exactly as long as the movement time set there;
    // the smoke below does the same.
    glow.duration = tracer.movementTime;
    glow.rateOverTime = 40;
    glow.startLifetime = 0.25f;
    glow.startSpeed = 0.1f;
    glow.startSize = {0.55f, 0.7f};
    glow.endSizeMultiplier = 0.4f;
    glow.colorOverLifetimeEnabled = true;
    // Fades to transparent white, so particles thin out instead of vanishing at the end of their
    // life.
    glow.colorOverLifetime = Gradient(Color::White(), Color::White().WithAlpha(0));
    tracer.trailParticle = &glow;
    auto& smokeObject = head.CreateChild("Smoke");
    auto& smoke = AddParticles(smokeObject, Picture(catalogue, "Board/Tracer_Smoke"));
    smoke.sortingOrder = kEffectOrder - 1;
    smoke.loop = false;
    smoke.simulationSpace = ParticleSimulationSpace::World;  // a trail left behind the head
    smoke.duration = tracer.movementTime;
    // With lifetimes of up to 0.8 s, at most about 112 puffs are alive at once (140 x 0.8).
    smoke.rateOverTime = 140;
    smoke.startLifetime = {0.45f, 0.8f};
    smoke.startSpeed = {0.1f, 0.4f};
    smoke.shapeRadius = 0.08f;
    smoke.startSize = {0.35f, 0.5f};
    smoke.endSizeMultiplier = 2.4f;
    tracer.trailSmokeParticle = &smoke;
    auto& burstObject = root.CreateChild("Explosion");
    auto& burst = AddParticles(burstObject, Picture(catalogue, "Board/Tracer_Spark"));
    burst.loop = false;
    burst.duration = 1;
    // No steady stream: all the sparks come from the single burst of 28 at time 0.
    burst.rateOverTime = 0;
    burst.bursts = {{0, 28}};
    burst.startLifetime = {0.35f, 0.6f};
    burst.startSpeed = {2, 4.5f};
    burst.startSize = {0.2f, 0.35f};
    burst.endSizeMultiplier = 0.2f;
    burst.colorOverLifetimeEnabled = true;
    burst.colorOverLifetime = Gradient(Color::White(), Color::White().WithAlpha(0));
    tracer.explosionParticle = &burst;
    // One gradient for each seat, appended in palette order, so the list is indexed by the
    // zero-based seat. Each keeps its colour and only fades, from 0.9 alpha to none.
    for (int seat = 0; seat < 4; ++seat) {
        const Color colour = BoardPalette::Seat(seat);
        tracer.minMaxGradientPlayerId.emplace_back(Gradient(colour.WithAlpha(0.9f), colour.WithAlpha(0)));
    }
}

// Builds the whole board object: the background, an empty parent for each kind of piece, the hint
// effects, the drag line, the win confetti and the banner. The pieces themselves are not made
// here; the board gets only their keys, sprites and parents.
void BuildBoard(AssetCatalogue& catalogue, GameObject& root) {
    auto& board = root.AddComponent<PemtarPresenter>();
    auto& picture = root.CreateChild("Board");
    board.boardSpriteRenderer = &AddRenderer(picture, kBoardOrder);
    // Sliced drawing lets the background be resized without stretching its borders.
    board.boardSpriteRenderer->drawMode = SpriteDrawMode::Sliced;
    board.boxParentTransform = &root.CreateChild("Boxes");
    board.lineParentTransform = &root.CreateChild("Lines");
    board.lineColliderParentTransform = &root.CreateChild("LineColliders");
    board.dotParentTransform = &root.CreateChild("Dots");
    board.badgeParentTransform = &root.CreateChild("Badges");
    // These are template keys, not objects. Each must also be registered in
    // RegisterBoardTemplates, or there is nothing to create the piece from.
    board.dotPrefab = BoardTemplateKeys::Dot;
    board.spriteLinePrefab = BoardTemplateKeys::Line;
    board.lineColliderPrefab = BoardTemplateKeys::LineCollider;
    board.boxPrefab = BoardTemplateKeys::Box;
    board.badgePrefab = BoardTemplateKeys::Badge;
    board.horizontalHintLineSpritePrefab = BoardTemplateKeys::HintLine;
    board.horizontalGraySprite = Picture(catalogue, "Board/Line_Gray_Horizontal");
    board.verticalGraySprite = Picture(catalogue, "Board/Line_Gray_Vertical");
    // Four empty slots, one per seat, so that indexes 0 to 3 are valid before a picture is
    // assigned. The box and arrow lists below are filled straight away instead.
    board.hLineSpriteList.assign(4, nullptr);
    board.vLineSpriteList.assign(4, nullptr);
    board.badgeSpriteList.assign(4, nullptr);
    for (const char* colour : kSeatColours) {
        board.boxSpriteList.push_back(Picture(catalogue, std::string("Board/Box_") + colour));
        board.arrowLineSpriteList.push_back(Picture(catalogue, std::string("Board/Arrow_") + colour));
    }
    // One material instance, also given to the drag line further down, so a change to it shows
    // there too.
    board.arrowLineRendererMaterial = std::make_shared<Material>("ArrowLine");

    auto& glowObject = root.CreateChild("HintGlow");
    auto& glow = AddParticles(glowObject, Picture(catalogue, "Board/Hint_Glow"));
    // Puts the glow at 1: over the drawn lines at 0 and under the hint line at 2.
    glow.sortingOrder = kHintOrder - 1;
    // With a lifetime of 1.2 s this keeps about 12 particles alive.
    glow.rateOverTime = 10;
    glow.startLifetime = 1.2f;
    glow.startSpeed = 0.05f;
    glow.shapeRadius = 0.25f;
    glow.startSize = {0.9f, 1.2f};
    glow.endSizeMultiplier = 1.3f;
    glow.colorOverLifetimeEnabled = true;
    glow.colorOverLifetime = Gradient(Color::White().WithAlpha(0.55f), Color::White().WithAlpha(0));
    board.hintGlowParticlleSystem = &glow;
    BuildTracer(catalogue, root.CreateChild("HintTracer"));
    // Finds the child by the name given in the line above and uses the result directly, so the two
    // names must be changed together.
    board.hintTrailParticleController = root.FindDescendant("HintTracer")->GetComponent<TracerParticleController>();

    auto& drag = root.CreateChild("DragLine");
    board.lineRenderer = &drag.AddComponent<LineRenderer>();
    board.lineRenderer->sharedMaterial = board.arrowLineRendererMaterial;
    board.lineRenderer->startWidth = board.lineRenderer->endWidth = 0.22f;
    board.lineRenderer->sortingOrder = kEffectOrder;
    // Off until there is a drag to draw.
    board.lineRenderer->SetEnabled(false);

    auto& win = root.CreateChild("WinGame");
    auto& confetti = AddParticles(win, Picture(catalogue, "Board/Win_Confetti"));
    // At lifetimes of up to 2.5 s, no more than about 150 pieces are alive at once.
    confetti.rateOverTime = 60;
    confetti.shapeRadius = 4;
    confetti.startLifetime = {1.5f, 2.5f};
    confetti.startSpeed = {1, 3};
    confetti.gravityModifier = 0.15f;
    confetti.startSize = {0.2f, 0.35f};
    board.winGameParticleSystem = &confetti;
    board.winGameGameObject = &win;
    // The whole object is switched off, not just its effect. As AddParticles clears playOnAwake,
    // activating it does not by itself start the confetti.
    win.SetActive(false);

    auto& banner = root.CreateChild("Banner");
    banner.SetLocalPosition({0, 0, -1});
    board.bannerText = &banner.AddComponent<WorldText>();
    board.bannerText->fontSize = 0.9f;
    board.bannerText->sortingOrder = kEffectOrder + 1;
    board.bannerText->bold = true;
    // Drawn lines and boxes pass under the banner: a dark outline keeps its letters apart from them.
    board.bannerText->effect.kind = TextEffect::Kind::Outline;
    board.bannerText->effect.color = Color::FromRGBA8(18, 22, 48, 235);
    board.bannerText->effect.size = 0.07f;
}

}  // namespace

void RegisterBoardTemplates(AssetCatalogue& catalogue) {
    // Captured by both line templates, so the kit lives as long as either of them is kept, and its
    // materials are the same objects for every line and collider.
    auto kit = std::make_shared<LineKit>();
    kit->catalogue = &catalogue;
    // The board and line templates keep this raw pointer and load pictures through it later, so
    // the catalogue must stay at the same address for as long as they can be used.
    AssetCatalogue* source = &catalogue;
    catalogue.RegisterTemplate(BoardTemplateKeys::Board, [source](GameObject& root) { BuildBoard(*source, root); });
    catalogue.RegisterTemplate(BoardTemplateKeys::Dot, [](GameObject& root) { BuildDot(root); });
    catalogue.RegisterTemplate(BoardTemplateKeys::Line,
                               [kit](GameObject& root) { BuildLine(*kit, root); });
    // Passes only the materials; the kit is captured whole to keep them alive.
    catalogue.RegisterTemplate(BoardTemplateKeys::LineCollider,
                               [kit](GameObject& root) { BuildLineCollider(&kit->materials, root); });
    catalogue.RegisterTemplate(BoardTemplateKeys::Box, [](GameObject& root) { BuildBox(root); });
    catalogue.RegisterTemplate(BoardTemplateKeys::Badge, [](GameObject& root) { BuildBadge(root); });
    catalogue.RegisterTemplate(BoardTemplateKeys::HintLine, [](GameObject& root) { BuildHintLine(root); });
    RegisterSeatTemplates(catalogue);
    // The dialogs around a game on the phone.
    catalogue.RegisterTemplate(Panel_OfflineGame::kTemplateKey, &Panel_OfflineGame::BuildTemplate);
    catalogue.RegisterTemplate(Popup_OfflineOptions::kTemplateKey, &Popup_OfflineOptions::BuildTemplate);
    catalogue.RegisterTemplate(Popup_FinishGame::kTemplateKey, &Popup_FinishGame::BuildTemplate);
    catalogue.RegisterTemplate(Popup_LeaveMatch::kTemplateKey, &Popup_LeaveMatch::BuildTemplate);
    catalogue.RegisterTemplate(Popup_LooserMatch::kTemplateKey, &Popup_LooserMatch::BuildTemplate);
}
