// The local game server answers the game: the online-services document points at it, a device
// login gets a starting wallet, and every procedure of the table has a JSON reply.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "framework/GameExtensions.h"
#include "sdk/nakama/HttpTransport.h"
#include "server/BackendRPCId.h"
#include "server/OnlineServicesConfig.h"
#include "tests/server/ServerTestFixture.h"
#include "tools/testserver/LocalGameServer.h"

namespace {

std::filesystem::path Fixtures() {
    const char* source = std::getenv("PEMTAR_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tools" / "testserver" / "fixtures";
}

TEST_F(ServerTest, TheLocalGameServerAnswersEveryProcedure) {
    LocalGameServerOptions options;
    options.port = 0;
    options.fixtures = Fixtures();
    options.seed = 7;
    LocalGameServer local(options);

    HttpTransport transport(&loop);
    const auto document =
        Await(GameExtensions::GetRequest(local.Server().HttpUrl() + "/OnlineServicesConfig.json", 5, transport));
    ASSERT_TRUE(document.has_value());
    auto config = OnlineServicesConfig::Build(*document, true);
    ASSERT_TRUE(config.ok()) << config.error.ToString();
    EXPECT_EQ(config.value.connection.Port, local.Server().Port());

    nakama->SetConnection(config.value.connection);
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    EXPECT_EQ(nakama->Wallet->Coins, 2500);
    EXPECT_EQ(nakama->selfNakamaUserData->Level, 1);
    for (const auto& [name, id] : BackendRPCId::All()) {
        SCOPED_TRACE(std::string(name));
        auto reply = Await(nakama->CallRpc(std::string(id), std::nullopt));
        EXPECT_TRUE(reply.is_object());
    }
    EXPECT_GT(Await(nakama->CallRpc(BackendRPCId::RPCIdTimeUnix, std::nullopt)).value("time", int64_t{0}), 0);
    EXPECT_EQ(Await(nakama->ChangeDisplayName("مهمان")), (StatusTriple{true, 200, ""}));
    Await(nakama->GetCustomAccountData());
    EXPECT_TRUE(nakama->IsChangeDisplayNameFreeUsed);
    EXPECT_EQ(Await(nakama->GetSelfNakamaUserData())->DisplayName, "مهمان");
}

}  // namespace
