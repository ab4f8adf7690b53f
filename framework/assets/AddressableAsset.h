#pragma once
// One entry of the asset loader's caches: the key, what the load gave and its catalogue handle.
#include <memory>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "framework/core/GlobalLogger.h"

template <typename T>
struct AddressableAsset {
    bool IsLoaded = false;
    std::string Name;
    std::shared_ptr<const T> Tobject;  // empty when the load failed
    AssetHandle<T> OperationHandle;

    // For log lines only.
    [[nodiscard]] std::string ToString(std::string_view typeName) const {
        return "[ IsLoaded : " + std::string(IsLoaded ? "True" : "False") + ", Name : " + Name +
               ", Tobject : " + std::string(typeName) +
               ", OperationHandle Valid : " + std::string(OperationHandle.IsValid() ? "True" : "False") + " ]";
    }
};
