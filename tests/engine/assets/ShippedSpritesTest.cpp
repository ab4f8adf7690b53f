// The pictures shipped in assets/sprites: every key the data names is there, and every side file
// gives settings the picture can hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

#include "engine/Scene.h"
#include "engine/assets/AssetCatalogue.h"

namespace {

// Matching ignores case, so "avatarSprite" and "spriteList" both count.
bool NamesSprites(const std::string& field) {
    std::string lower = field;
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // plain char can hold for non-ASCII text.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // "spriteLinePrefab" and the like name a template, not a picture.
    return lower.find("sprite") != std::string::npos && lower.find("prefab") == std::string::npos;
}

// Strings under a field whose name speaks of sprites ("avatarSprite", "spriteList", "sprites"),
// and anything naming a cosmetic picture.
void CollectSpriteKeys(const nlohmann::json& j, bool underSpriteField, std::set<std::string>& keys) {
    if (j.is_object()) {
        // The flag is passed down and never cleared, so every string below a sprite field is
        // collected. In {"spriteList": [{"id": "A"}]} the key A is found although "id" says
        // nothing of sprites.
        for (const auto& [field, value] : j.items()) CollectSpriteKeys(value, underSpriteField || NamesSprites(field), keys);
    } else if (j.is_array()) {
        for (const auto& value : j) CollectSpriteKeys(value, underSpriteField, keys);
    } else if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        // rfind with position 0 can match only at the start, so this is a prefix test. Empty
        // strings are skipped because they name no picture.
        if (!text.empty() && (underSpriteField || text.rfind("Cosmetics/", 0) == 0)) keys.insert(text);
    }
}

class ShippedSpritesTest : public ::testing::Test {
protected:
    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    // Unlike the throwaway folder of the catalogue's own tests, this is the real asset root, so a
    // failure here points at the shipped files.
    AssetCatalogue catalogue{AssetCatalogue::DefaultRoot()};
};

TEST_F(ShippedSpritesTest, EverySpriteKeyTheDataNamesHasItsPicture) {
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(catalogue.Root() / "data")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // A data file that doesn't parse throws here and fails the test, so it can't silently drop
        // its keys from the set.
        CollectSpriteKeys(nlohmann::json::parse(in), false, keys);
    }
    // Without this check a wrong folder or a renamed field would leave the loop below with nothing
    // to test, and the test would pass.
    ASSERT_FALSE(keys.empty()) << "the cosmetic data names pictures";
    // The set has already merged repeated keys, so a picture named by many records is loaded once
    // here.
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_NE(catalogue.LoadSprite(key), nullptr);
    }
}

TEST_F(ShippedSpritesTest, TheInterfaceKitIsComplete) {
    // These keys are listed by hand because the scan above sees only names found in data files. A
    // picture added to the kit has to be added here too.
    const char* kit[] = {
        "UI/DialogCard", "UI/DialogRibbon", "UI/Panel", "UI/Row", "UI/Toast", "UI/Field", "UI/Button_Primary",
        "UI/Button_Secondary", "UI/Button_Danger", "UI/Button_Success", "UI/Button_Disabled", "UI/Button_Icon",
        "UI/Icon_Close", "UI/Icon_Back", "UI/Icon_Settings", "UI/Icon_Plus", "UI/Icon_Check", "UI/Icon_Lock",
        "UI/Icon_Star", "UI/Icon_StarEmpty", "UI/Icon_Info", "UI/Icon_Warning", "UI/TabBar", "UI/Tab_Selected",
        "UI/TabIcon_Home", "UI/TabIcon_Group", "UI/TabIcon_Friends", "UI/TabIcon_Inventory", "UI/TabIcon_Shop",
        "UI/RedDot", "UI/Toggle_On", "UI/Toggle_Off", "UI/Toggle_Knob", "UI/Slider_Track", "UI/Slider_Fill",
        "UI/Slider_Knob", "UI/Progress_Track", "UI/Progress_Fill", "UI/Spinner", "UI/Glow", "UI/Logo",
        "UI/Background_Main", "UI/White", "UI/Level_Badge", "UI/Presence_Dot", "Currency/Coin", "Currency/Gem",
        "Currency/XP"};
    for (const char* key : kit) {
        SCOPED_TRACE(key);
        EXPECT_NE(catalogue.LoadSprite(key), nullptr);
    }
}

TEST_F(ShippedSpritesTest, EverySideFileFitsItsPicture) {
    auto sprites = catalogue.Root() / "sprites";
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sprites)) {
        if (entry.path().extension() != ".json") continue;
        // Turns a path back into a catalogue key: sprites/UI/Panel.json becomes UI/Panel, with
        // forward slashes on every platform.
        auto key = std::filesystem::relative(entry.path(), sprites).replace_extension().generic_string();
        SCOPED_TRACE(key);
        std::ifstream in(entry.path());
        auto side = nlohmann::json::parse(in);  // a broken side file would quietly fall back to defaults
        auto sprite = catalogue.LoadSprite(key);
        ASSERT_NE(sprite, nullptr) << "a side file without its picture";
        const auto& b = sprite->Border();
        const auto& rect = sprite->TextureRect();
        if (side.contains("border")) {
            EXPECT_FALSE(b.Empty());
            // The comparison is strict because the middle strip needs at least one pixel: on a
            // picture 64 wide, borders of 32 and 32 would leave 0.
            EXPECT_LT(b.left + b.right, rect.width) << "nothing is left to stretch across";
            EXPECT_LT(b.bottom + b.top, rect.height) << "nothing is left to stretch upwards";
        }
        ++checked;
    }
    // Guards against passing without having looked at a single side file.
    EXPECT_GT(checked, 0);
}

}  // namespace
