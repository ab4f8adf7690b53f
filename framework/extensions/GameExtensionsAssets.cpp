// GameExtensions: instantiating catalogue templates asynchronously.
#include "engine/assets/AssetCatalogue.h"
#include "framework/extensions/GameExtensionsAssets.h"
#include "framework/core/GlobalLogger.h"

namespace {

// The instance when the catalogue built it, else none with the warning.
Task<WeakRef<GameObject>> AwaitInstance(InstanceHandle handle) {
    WeakRef<GameObject> instance = co_await handle.ToTask();
    if (handle.Status() != AsyncOperationStatus::Succeeded || !instance) {
        GlobalLogger::LogWarning("Failed to instantiate asset: " + handle.Error());
        co_return WeakRef<GameObject>{};
    }
    co_return instance;
}

// The catalogue when the key can name a template in it; otherwise none, with the warning.
AssetCatalogue* CatalogueFor(const std::string& key) {
    auto* catalogue = AssetCatalogue::Current();
    if (!catalogue || !AssetCatalogue::IsSafeKey(key)) {
        GlobalLogger::LogWarning("Invalid AssetReference.");
        return nullptr;
    }
    return catalogue;
}

}  // namespace

Task<WeakRef<GameObject>> GameExtensions::InstantiateAssetAsync(std::string key, Vector3 position, Vector3 rotation,
                                                                WeakRef<GameObject> parent) {
    auto* catalogue = CatalogueFor(key);
    if (!catalogue) co_return WeakRef<GameObject>{};
    auto building = AwaitInstance(catalogue->InstantiateAsync(key, parent.Get()));
    WeakRef<GameObject> instance = co_await std::move(building);
    if (auto* object = instance.Get()) {
        object->SetPosition(position);
        object->SetEulerAngles(rotation);
    }
    co_return instance;
}

Task<WeakRef<GameObject>> GameExtensions::InstantiateAssetAsync(std::string key, WeakRef<GameObject> parent,
                                                                bool instantiateInWorldSpace) {
    auto* catalogue = CatalogueFor(key);
    if (!catalogue) co_return WeakRef<GameObject>{};
    // In world space the template is built as a root and then moved under the parent, keeping
    // its world position; otherwise it is built under the parent, its position taken as local.
    auto building = AwaitInstance(catalogue->InstantiateAsync(key, instantiateInWorldSpace ? nullptr : parent.Get()));
    WeakRef<GameObject> instance = co_await std::move(building);
    if (auto* object = instance.Get(); object && instantiateInWorldSpace && parent) {
        object->SetParent(parent.Get(), true);
    }
    co_return instance;
}
