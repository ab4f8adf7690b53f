// Whatever the server sends as the wheels' configuration, a spin's reply or its prize, the
// readers end in a value or an error value: nothing escapes and nothing crashes. A configuration
// that reads keeps every segment of the common wheel once ordered, in ascending index.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/core/GlobalLogger.h"
#include "luckywheel/LuckyWheelJson.h"
#include "server/ServerJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlobalLogger::Level = LogLevel::Disabled;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto wheels = ReadServerJson<LuckyWheels>("fuzz", [&] { return LuckyWheelJson::ReadLuckyWheels(text); });
    if (wheels.ok() && wheels.value.Common) {
        LuckyWheel common = *wheels.value.Common;
        LuckyWheelJson::SortByIndex(common);
        if (common.LuckyWheelRewardDats.Count() != wheels.value.Common->LuckyWheelRewardDats.Count()) std::abort();
        int64_t last = INT64_MIN;
        for (const auto& [name, segment] : common.LuckyWheelRewardDats) {
            if (segment.Index < last) std::abort();
            last = segment.Index;
        }
        (void)LuckyWheelJson::ToJson(wheels.value).dump();
    }
    const auto reply = ReadServerJson<StatusTriple>("fuzz", [&] { return LuckyWheelJson::ReadSpinReply(text); });
    if (reply.ok() && reply.value.success) {
        (void)ReadServerJson<LuckyWheelRewardData>("fuzz", [&] { return LuckyWheelJson::ReadRewardDataText(reply.value.message); });
    }
    (void)ReadServerJson<LuckyWheelRewardData>("fuzz", [&] { return LuckyWheelJson::ReadRewardDataText(text); });
    return 0;
}
