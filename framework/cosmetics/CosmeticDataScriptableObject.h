/*
 * Holds the cosmetic names a build knows, read from JSON into one list per kind. The lists are
 * public members of the same type, which lets CosmeticLoader pick one through a pointer to member
 * and share its lookup code between kinds. Entry order matters, because the front entry stands in
 * for unknown names.
 */
#pragma once
// The build's cosmetic name lists, one per kind; the first name of each list is the kind's
// fallback. Stored as the data asset "CosmeticDataScriptableObject".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class CosmeticDataScriptableObject {
public:
    std::vector<std::string> avatarCosmeticNameList;
    std::vector<std::string> frameCosmeticNameList;
    std::vector<std::string> bannerCosmeticNameList;
    std::vector<std::string> logoCosmeticNameList;
    std::vector<std::string> badgeCosmeticNameList;
    std::vector<std::string> lineCosmeticNameList;
    std::vector<std::string> boardCosmeticNameList;
    std::vector<std::string> stickerCosmeticNameList;
    std::vector<std::string> chatCosmeticNameList;

    // The accessors return references into this object, so a caller must keep the object alive
    // while using them.
    [[nodiscard]] const std::vector<std::string>& AvatarCosmeticNameList() const { return avatarCosmeticNameList; }
    [[nodiscard]] const std::vector<std::string>& FrameCosmeticNameList() const { return frameCosmeticNameList; }
    [[nodiscard]] const std::vector<std::string>& BannerrCosmeticNameList() const { return bannerCosmeticNameList; }
    [[nodiscard]] const std::vector<std::string>& LogoCosmeticNameList() const { return logoCosmeticNameList; }
    [[nodiscard]] const std::vector<std::string>& BadgeCosmeticNameList() const { return badgeCosmeticNameList; }
    [[nodiscard]] const std::vector<std::string>& LineCosmeticNameList() const { return lineCosmeticNameList; }
    [[nodiscard]] const std::vector<std::string>& BoardCosmeticNameList() const { return boardCosmeticNameList; }
    [[nodiscard]] const std::vector<std::string>& StickerCosmeticNameList() const { return stickerCosmeticNameList; }
    [[nodiscard]] const std::vector<std::string>& ChatCosmeticNameList() const { return chatCosmeticNameList; }
};

// The JSON library finds this overload by argument type when it converts to
// CosmeticDataScriptableObject. It is inline because the header may be included in several source
// files.
inline void from_json(const nlohmann::json& j, CosmeticDataScriptableObject& data) {
    // A missing field gives an empty list, which leaves that kind without a fallback. A field that
    // is present but is not an array of strings makes the library throw.
    const auto list = [&](const char* field) { return j.value(field, std::vector<std::string>{}); };
    data.avatarCosmeticNameList = list("avatarCosmeticNameList");
    data.frameCosmeticNameList = list("frameCosmeticNameList");
    data.bannerCosmeticNameList = list("bannerCosmeticNameList");
    data.logoCosmeticNameList = list("logoCosmeticNameList");
    data.badgeCosmeticNameList = list("badgeCosmeticNameList");
    data.lineCosmeticNameList = list("lineCosmeticNameList");
    data.boardCosmeticNameList = list("boardCosmeticNameList");
    data.stickerCosmeticNameList = list("stickerCosmeticNameList");
    data.chatCosmeticNameList = list("chatCosmeticNameList");
}
