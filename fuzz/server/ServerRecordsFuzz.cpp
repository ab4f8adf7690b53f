// Whatever the server sends, the game's readers end in a value or an error value: no exception
// escapes and nothing crashes. A profile that reads back is written and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "server/NakamaExtension.h"
#include "server/OnlineServicesConfig.h"
#include "server/RewardBuilder.h"
#include "server/ServerJson.h"
#include "server/StatusTriple.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlobalLogger::Level = LogLevel::Disabled;
    const std::string text(reinterpret_cast<const char*>(data), size);

    (void)ReadStatusTriple(text, StatusMessages::Action(), "fuzz");
    (void)ReadStatusTriple(text, StatusMessages::TutorialVideoClaim(), "fuzz");

    NakamaUser user;
    user.id = "u";
    user.metadata = text;
    user.createTime = std::chrono::system_clock::now();
    (void)NakamaExtension::GetNakamaUserData(user);
    (void)NakamaExtension::GetNakamaUserData(NakamaMatchUserRecord{"u", "n", "d", "a", text, text});

    (void)OnlineServicesConfig::Build(text, true);

    const auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return 0;
    (void)BuildReward(&parsed);
    auto profile = ReadServerJson<NakamaUserData>("fuzz", [&] { return parsed.get<NakamaUserData>(); });
    if (profile.ok()) {
        const auto again = nlohmann::ordered_json::parse(profile.value.ToString()).get<NakamaUserData>();
        if (!(again == profile.value)) std::abort();
    }
    return 0;
}
