/*
 * Pins the rules of the static service registry: lookup by concrete or base type, registration
 * order, removal, and the difference between Find and TryFind when nothing matches. Small local
 * service types stand for real ones, and the fixture empties the registry around each test because
 * it is shared by the whole process.
 */
#include "framework/core/ServiceLocator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class IWeapon : public IService {};
class Sword : public IWeapon {
public:
    // The id tells two instances of the same type apart.
    explicit Sword(int id) : id(id) {}
    int id;
};
class Shield : public IService {};

class ServiceLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clear comes first because a second Init keeps whatever is registered.
        ServiceLocator::Clear();
        ServiceLocator::Init();
    }
    void TearDown() override { ServiceLocator::Clear(); }
};

TEST_F(ServiceLocatorTest, FirstOfATypeWinsUntilUnregistered) {
    ServiceLocator::Register(std::make_shared<Sword>(1));
    ServiceLocator::Register(std::make_shared<Shield>());
    ServiceLocator::Register(std::make_shared<Sword>(2));
    EXPECT_EQ(ServiceLocator::Find<Sword>()->id, 1);
    // Removes one sword, not both: the second becomes the one found, and it and the shield make
    // the two services left.
    ServiceLocator::UnRegister<Sword>();
    EXPECT_EQ(ServiceLocator::Find<Sword>()->id, 2);
    EXPECT_EQ(ServiceLocator::Services().size(), 2u);
}

TEST_F(ServiceLocatorTest, FindByBaseType) {
    // The shield goes in first, so finding IWeapon has to pass over an entry that doesn't match.
    ServiceLocator::Register(std::make_shared<Shield>());
    ServiceLocator::Register(std::make_shared<Sword>(7));
    auto weapon = ServiceLocator::Find<IWeapon>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Sword>(weapon)->id, 7);
    EXPECT_NE(ServiceLocator::Find<IService>(), nullptr);  // the first one, the shield
}

TEST_F(ServiceLocatorTest, MissingTypeIsAnErrorNamingTheType) {
    struct Case {
        const char* name;
        bool clearFirst;
    };
    for (const auto& c : {Case{"empty registry", false}, Case{"after Clear", true}}) {
        SCOPED_TRACE(c.name);
        if (c.clearFirst) ServiceLocator::Clear();
        try {
            (void)ServiceLocator::Find<Shield>();
            // Reached only when Find returns normally; without it a missing exception would go
            // unnoticed.
            ADD_FAILURE() << "Find did not fail";
        } catch (const ServiceNotFoundError& e) {
            // The text includes the namespace, so moving or renaming Shield changes the expected
            // string.
            EXPECT_STREQ(e.what(), "Service of type '(anonymous namespace)::Shield' could not be found.");
        }
        EXPECT_THROW(ServiceLocator::UnRegister<Shield>(), ServiceNotFoundError);
        // TryFind reports the same absence with null instead of an exception.
        EXPECT_EQ(ServiceLocator::TryFind<Shield>(), nullptr);
    }
}

TEST_F(ServiceLocatorTest, ClearDropsTheRegistryButNotTheServices) {
    auto sword = std::make_shared<Sword>(3);
    ServiceLocator::Register(sword);
    auto held = ServiceLocator::Find<Sword>();
    ServiceLocator::Clear();
    ServiceLocator::Init();
    EXPECT_EQ(ServiceLocator::TryFind<Sword>(), nullptr);
    // The registry shares ownership, so a pointer obtained earlier stays valid after Clear.
    EXPECT_EQ(held->id, 3);
    ServiceLocator::Init();  // a second Init keeps the registry
    ServiceLocator::Register(std::make_shared<Shield>());
    ServiceLocator::Init();
    EXPECT_NE(ServiceLocator::TryFind<Shield>(), nullptr);
}

}  // namespace
