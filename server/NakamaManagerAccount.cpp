// NakamaManager's account flags and the display-name change.
#include <nlohmann/json.hpp>

#include "engine/storage/StoredSettings.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"

bool NakamaManager::IsTOSAgreed() const {
    auto& settings = StoredSettings::Shared();
    return settings.HasKey(_TOS_KEY_) && settings.GetInt(_TOS_KEY_) == 1;
}

void NakamaManager::SetIsTOSAgreed(bool agreed) {
    auto& settings = StoredSettings::Shared();
    settings.SetInt(_TOS_KEY_, agreed ? 1 : 0);
    (void)settings.Save();  // a failed save is logged by the store
}

Task<StatusTriple> NakamaManager::ChangeDisplayName(std::string newDisplayName) {
    // The writer encodes the name, so quotes and backslashes in it stay part of the name.
    nlohmann::ordered_json payload{{"display_name", std::move(newDisplayName)}};
    return CallRpcStatus(BackendRPCId::RPCIdChangeDisplayName, std::move(payload), StatusMessages::Action());
}
